#include <gtest/gtest.h>

#include <string>

#include "dropfile/drop_test_util.h"
#include "dropfile/text_drop_files.h"
#include "platform/text.h"

namespace lintel {
namespace {

using testing::ExpectFields;
using testing::FaultOf;
using testing::Join;
using testing::kNow;
using testing::Lines;
using testing::Text;

// An SFDOORS.DAT as the BBS writes it, line numbers in the comments.
// clang-format off
const Lines kSfDoors = {
    /*  1 */ "17", "JOHN Q PUBLIC", "SECRET", "JOHN",
    /*  5 */ "19200", "2", "45", "1440",
    /*  9 */ "C:\\SF\\", "TRUE", "30", "12",
    /* 13 */ "34", "60", "41400", "43200",
    /* 17 */ "FALSE", "FALSE", "TRUE", "FALSE",
    /* 21 */ "TRUE", "FALSE", "C:\\SF\\TEMP\\", "3",
    /* 25 */ "7", "3", "1024", "120",
    /* 29 */ "500", "700", "217-555-1234", "SPRINGFIELD, IL",
    /* 33 */ "38400",
};
// clang-format on

CallerRecord Parse(const Lines& lines, const std::string& end = "\r\n") {
  // A new record for each call matters, because the reader sets AnsiMode, ColorMode and
  // ErrorCorrected when their line says TRUE and otherwise leaves them alone.
  CallerRecord rec;
  ParseSfDoors(Join(lines, end), kNow, rec);
  return rec;
}

TEST(ParseSfDoorsTest, FieldByField) {
  CallerRecord rec = Parse(kSfDoors);
  const CallerRecord::SfDoorsKept& kept = rec.SfDoors;
  ExpectFields({
      {"UserRecord", Text(rec.UserRecord), "17"},
      {"UserName", rec.UserName, "JOHN Q PUBLIC"},
      {"Password", rec.Password, "SECRET"},
      {"FirstName", rec.FirstName, "JOHN"},
      {"ConnectSpeed", rec.ConnectSpeed, "19200"},
      {"ComPort", Text(rec.ComPort), "2"},
      {"MinutesAllowed", Text(rec.MinutesAllowed), "45"},
      {"line 8", Text(kept.Line8Value), "1440"},
      {"line 9", kept.Line9, "C:\\SF\\"},
      {"line 10", kept.Line10, "TRUE"},
      {"AnsiMode", Text(rec.AnsiMode), "-1"},
      {"ColorMode", Text(rec.ColorMode), "-1"},
      {"SecurityLevel", Text(rec.SecurityLevel), "30"},
      {"Uploads", Text(rec.Uploads), "12"},
      {"Downloads", Text(rec.Downloads), "34"},
      {"DailyTimeLimit", Text(rec.DailyTimeLimit), "60"},
      {"logon seconds", Text(kept.LogonSeconds), "41400"},
      {"LogonTime", rec.LogonTime, "11:30"},
      {"LogonMinute", Text(rec.LogonMinute), "604"},  // the door's start, not 11:30
      {"line 16", Text(kept.Line16Value), "43200"},
      {"line 17", kept.Line17, "FALSE"},
      {"line 19", kept.Line19, "TRUE"},
      {"ErrorCorrected", Text(rec.ErrorCorrected), "1"},
      {"line 23", kept.Line23, "C:\\SF\\TEMP\\"},
      {"NodeNumber", Text(rec.NodeNumber), "3"},
      {"line 25", Text(kept.Line25Value), "7"},
      {"FilesToday", Text(rec.FilesToday), "3"},
      {"DailyKLimit", Text(rec.DailyKLimit), "1024"},
      {"DailyK", Text(rec.DailyK), "120"},
      {"UploadK", Text(rec.UploadK), "500"},
      {"DownloadK", Text(rec.DownloadK), "700"},
      {"HomePhone", rec.HomePhone, "217-555-1234"},
      {"City", rec.City, "SPRINGFIELD, IL"},
      {"line 33", kept.Line33, "38400"},
      {"LocalDisplay", Text(rec.LocalDisplay), "-1"},
      {"LastCallDate", rec.LastCallDate, "12-23-95"},
      {"TimesOn", Text(rec.TimesOn), "1"},
  });
}

TEST(ParseSfDoorsTest, SpeedLogonAndSwitchCases) {
  // The reader takes a speed as local unless its size is above 0.5, so 0.4 counts as 0 and an
  // empty line does too.
  for (const char* speed : {"0", "", "0.4"}) {
    Lines lines = kSfDoors;
    lines[4] = speed;
    EXPECT_EQ(Parse(lines).ConnectSpeed, "LOCAL") << speed;
  }
  Lines lines = kSfDoors;
  lines[4] = "2400";
  EXPECT_EQ(Parse(lines).ConnectSpeed, "2400");

  lines = kSfDoors;
  // 32700 seconds are 9 hours and 300 seconds, that is 5 minutes; neither number is padded with a
  // zero.
  lines[14] = "32700";
  EXPECT_EQ(Parse(lines).LogonTime, "9:5");

  lines = kSfDoors;
  lines[9] = "true";
  lines[20] = "True";
  CallerRecord rec = Parse(lines);
  EXPECT_EQ(rec.AnsiMode, kTrue);
  EXPECT_EQ(rec.ErrorCorrected, 1);
  lines[9] = "FALSE";
  lines[20] = "FALSE";
  rec = Parse(lines);
  EXPECT_EQ(rec.AnsiMode, kFalse);
  EXPECT_EQ(rec.ColorMode, kFalse);
  EXPECT_EQ(rec.ErrorCorrected, 0);

  lines = kSfDoors;
  lines[5] = "99";  // no range test on the port
  EXPECT_EQ(Parse(lines).ComPort, 99);
  lines[6] = "32768";
  EXPECT_EQ(FaultOf([&] { Parse(lines); }), kFaultOverflow);
}

TEST(FormatSfDoorsTest, RoundTripChangesOnlyWhatTheVisitChanged) {
  for (const std::string end : {"\r\n", "\n"}) {
    SCOPED_TRACE(end == "\n" ? "LF" : "CR LF");
    CallerRecord rec = Parse(kSfDoors, end);
    rec.TimeLeft = 30;
    rec.SecurityLevel = 31;
    Lines expected = kSfDoors;
    expected[6] = "30";
    expected[10] = "31";
    EXPECT_EQ(FormatSfDoors(rec), Join(expected, end));
  }
}

TEST(FormatSfDoorsTest, LineCountLocalSpeedAndTheBbsLines) {
  Lines lines(kSfDoors.begin(), kSfDoors.begin() + 32);
  lines[4] = "0";
  lines[20] = "FALSE";
  CallerRecord rec = Parse(lines);
  Lines out = SplitLines(FormatSfDoors(rec));
  ASSERT_EQ(out.size(), 32u);
  EXPECT_EQ(out[4], "0");
  EXPECT_EQ(out[20], "FALSE");

  // A 39-line file: all 33 lines, then the BBS's six as they were.
  lines = kSfDoors;
  lines[32] = "";
  // The blanks around these texts show that lines after the 33rd come back untrimmed, although the
  // reader trims the ones it interprets.
  for (int n = 34; n <= 39; ++n) lines.push_back(" line " + std::to_string(n) + " ");
  rec = Parse(lines, "\n");
  rec.TimeLeft = 45;
  EXPECT_EQ(FormatSfDoors(rec), Join(lines, "\n"));
}

}  // namespace
}  // namespace lintel

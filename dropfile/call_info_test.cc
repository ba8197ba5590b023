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
using testing::Lines;
using testing::Text;

// A CALLINFO.BBS as the BBS writes it, line numbers in the comments.
// clang-format off
const Lines kCallInfo = {
    /*  1 */ "JOHN Q PUBLIC", "3", "SPRINGFIELD, IL", "10",
    /*  5 */ "45", "COLOR", "SECRET", "17",
    /*  9 */ "5", "21:25", "21:25 07/15/96", "1,2,5",
    /* 13 */ "3", "1024", "120", "7",
    /* 17 */ "217-555-1234", "07/14/96 20:15", "NOVICE", "Z",
    /* 21 */ "07/10/96", "42", "24", "0",
    /* 25 */ "12", "34", "8", "REMOTE",
    /* 29 */ "COM2", "01/02/70", "38400", "FALSE",
    /* 33 */ "ARQ/MNP", "N", "3", "0",
};
// clang-format on

CallerRecord Parse(const Lines& lines, const std::string& end = "\r\n") {
  // A fresh record for every parse, so fields that a short file does not set show their defaults.
  CallerRecord rec;
  ParseCallInfo(Join(lines, end), rec);
  return rec;
}

TEST(ParseCallInfoTest, FieldByField) {
  CallerRecord rec = Parse(kCallInfo);
  const CallerRecord::CallInfoKept& kept = rec.CallInfo;
  // Some values are derived, not copied: speed code "3" gives 9600, 21:25 gives 21 x 60 + 25 =
  // 1285 minutes, and the slashes of the last call's date become dashes. Flags set to kTrue read
  // as -1, whereas LocalMode uses 0 and 1.
  ExpectFields({
      {"UserName", rec.UserName, "JOHN Q PUBLIC"},
      {"ConnectSpeed", rec.ConnectSpeed, "9600"},
      {"City", rec.City, "SPRINGFIELD, IL"},
      {"SecurityLevel", Text(rec.SecurityLevel), "10"},
      {"MinutesAllowed", Text(rec.MinutesAllowed), "45"},
      {"GraphicsText", rec.GraphicsText, "COLOR"},
      {"ColorMode", Text(rec.ColorMode), "-1"},
      {"Password", rec.Password, "SECRET"},
      {"UserRecord", Text(rec.UserRecord), "17"},
      {"MinutesUsed", Text(rec.MinutesUsed), "5"},
      {"line 10", kept.Line10, "21:25"},
      {"line 11", kept.Line11, "21:25 07/15/96"},
      {"LogonTime", rec.LogonTime, "21:25"},
      {"LogonMinute", Text(rec.LogonMinute), "1285"},
      {"Conferences", rec.Conferences, "1,2,5"},
      {"FilesToday", Text(rec.FilesToday), "3"},
      {"DailyKLimit", Text(rec.DailyKLimit), "1024"},
      {"DailyK", Text(rec.DailyK), "120"},
      {"line 16", Text(kept.Line16Value), "7"},
      {"HomePhone", rec.HomePhone, "217-555-1234"},
      {"line 18", kept.Line18, "07/14/96 20:15"},
      {"LastCallDate", rec.LastCallDate, "07-14-96"},
      {"ExpertMode", rec.ExpertMode, "NOVICE"},
      {"Protocol", rec.Protocol, "Z"},
      {"LastScanDate", rec.LastScanDate, "07/10/96"},
      {"TimesOn", Text(rec.TimesOn), "42"},
      {"PageLength", Text(rec.PageLength), "24"},
      {"line 24", kept.Line24, "0"},
      {"Uploads", Text(rec.Uploads), "12"},
      {"Downloads", Text(rec.Downloads), "34"},
      {"line 27", kept.Line27, "8"},
      {"line 28", kept.Line28, "REMOTE"},
      {"ComPortText", rec.ComPortText, "COM2"},
      {"ComPort", Text(rec.ComPort), "2"},
      {"LocalMode", Text(rec.LocalMode), "0"},
      {"BirthDate", rec.BirthDate, "01/02/70"},
      {"LockedSpeed", rec.LockedSpeed, "38400"},
      {"line 32", kept.Line32, "FALSE"},
      {"line 33", kept.Line33, "ARQ/MNP"},
      {"ErrorCorrected", Text(rec.ErrorCorrected), "-1"},
      {"line 34", kept.Line34, "N"},
      {"NodeNumber", Text(rec.NodeNumber), "3"},
      {"line 36", kept.Line36, "0"},
      {"LocalDisplay", Text(rec.LocalDisplay), "-1"},
      {"DropLineEnd", rec.DropLineEnd, "\r\n"},
  });
}

TEST(ParseCallInfoTest, SpeedPortAndNodeCases) {
  struct Case {
    const char* what;
    size_t line;
    const char* text;
    const char* speed;
    int16_t port;
    int16_t local;
  } cases[] = {
      {"code 5 is local even with a port", 2, "5", "LOCAL", 2, 1},
      {"a speed without a code stays", 2, "14400", "14400", 2, 0},
      {"code 4", 2, "4", "19200", 2, 0},
      {"line 28 local in any case", 28, "Local", "LOCAL", 2, 1},
      {"a bare port number", 29, "1", "9600", 1, 0},
      {"port 0 is local", 29, "COM0", "LOCAL", 0, 1},
      {"port 16 is local", 29, "COM16", "LOCAL", 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Lines lines = kCallInfo;
    // `c.line` is the file's line number, hence the minus one.
    lines[c.line - 1] = c.text;
    CallerRecord rec = Parse(lines);
    EXPECT_EQ(rec.ConnectSpeed, c.speed);
    EXPECT_EQ(rec.ComPort, c.port);
    EXPECT_EQ(rec.LocalMode, c.local);
  }
}

TEST(ParseCallInfoTest, ShortFileAndLateLines) {
  CallerRecord rec = Parse(Lines(kCallInfo.begin(), kCallInfo.begin() + 30));
  EXPECT_EQ(rec.NodeNumber, 1);
  EXPECT_EQ(rec.LockedSpeed, "");
  EXPECT_EQ(rec.ErrorCorrected, 0);

  Lines lines = kCallInfo;
  lines[34] = "0";  // a node below 1 is node 1
  lines[32] = "V.42";
  rec = Parse(lines);
  EXPECT_EQ(rec.NodeNumber, 1);
  EXPECT_EQ(rec.ErrorCorrected, 0);
}

TEST(ParseCallInfoTest, BadInputIsAFault) {
  Lines lines = kCallInfo;
  // An empty port is not taken as all digits, so it goes to PortFromText and not to the
  // bare-number path; the result is a fault, not a local caller.
  lines[28] = "";
  EXPECT_EQ(FaultOf([&] { Parse(lines); }), kFaultIllegalFunctionCall);
  EXPECT_EQ(FaultOf([&] { Parse({}); }), kFaultIllegalFunctionCall);
  lines = kCallInfo;
  lines[21] = "40000";
  EXPECT_EQ(FaultOf([&] { Parse(lines); }), kFaultOverflow);
}

TEST(FormatCallInfoTest, RoundTripChangesOnlyWhatTheVisitChanged) {
  for (const std::string end : {"\r\n", "\n"}) {
    SCOPED_TRACE(end == "\n" ? "LF" : "CR LF");
    Lines lines = kCallInfo;
    // A line past the 36 that are parsed has to come back too, in its place at the end.
    lines.push_back("a line of the BBS after the 36th");
    CallerRecord rec = Parse(lines, end);
    rec.TimeLeft = 30;
    rec.MinutesUsed = 20;
    rec.SecurityLevel = 11;

    Lines expected = lines;
    expected[3] = "11";
    expected[4] = "30";
    expected[8] = "20";
    EXPECT_EQ(FormatCallInfo(rec), Join(expected, end));
  }
}

// The codes run from 0 for 2400 to 5 for LOCAL. A speed without a code is written as it stands,
// and the match is case-sensitive, so "Local" stays text.
TEST(FormatCallInfoTest, SpeedGoesBackAsItsCode) {
  struct Case {
    const char* speed;
    const char* line2;
  } cases[] = {{"2400", "0"},  {"300", "1"},   {"1200", "2"},      {"9600", "3"},
               {"19200", "4"}, {"LOCAL", "5"}, {"14400", "14400"}, {"Local", "Local"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    CallerRecord rec = Parse(kCallInfo);
    rec.ConnectSpeed = c.speed;
    Lines out = SplitLines(FormatCallInfo(rec));
    // An ASSERT, not an EXPECT, because the next line indexes `out`.
    ASSERT_EQ(out.size(), 36u);
    EXPECT_EQ(out[1], c.line2);
  }
}

}  // namespace
}  // namespace lintel

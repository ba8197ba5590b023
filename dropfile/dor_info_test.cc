/*
 * Checks the DORINFOx.DEF reader and writer on a 13-line sample. Parse sets the path, joins the
 * lines and runs ParseDorInfo on a fresh record; the tests then look at single fields, at the
 * fault raised, or at the text that FormatDorInfo makes from the record. The path matters although
 * no file is opened, because the node number comes from the file's name. As lines[n - 1] is line
 * n, lines[3] is the port and lines[11] the minutes.
 */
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

// A DORINFO1.DEF as the BBS writes it.
// clang-format off
const Lines kDorInfo = {
    "BRAMWELL TEST BBS", "JOE", "SYSOP", "COM1", "19200 BAUD,N,8,1", " 0", "JOHN", "PUBLIC",
    "SPRINGFIELD, IL",   "1",   "30",    "45",   "-1",
};
// clang-format on

CallerRecord Parse(const Lines& lines, const std::string& path = "C:\\BBS\\DORINFO1.DEF",
                   const std::string& end = "\r\n") {
  CallerRecord rec;
  // Has to be set before parsing, which reads the node from it.
  rec.DropFilePath = path;
  ParseDorInfo(Join(lines, end), kNow, rec);
  return rec;
}

TEST(ParseDorInfoTest, FieldByField) {
  CallerRecord rec = Parse(kDorInfo);
  ExpectFields({
      {"DropBbsName", rec.DropBbsName, "BRAMWELL TEST BBS"},
      {"sysop first name", rec.DorInfo.SysopFirstName, "JOE"},
      {"sysop last name", rec.DorInfo.SysopLastName, "SYSOP"},
      {"ComPortText", rec.ComPortText, "COM1"},
      {"speed line", rec.DorInfo.SpeedLine, "19200 BAUD,N,8,1"},
      {"ConnectSpeed", rec.ConnectSpeed, "19200"},
      {"ComPort", Text(rec.ComPort), "1"},
      {"LocalMode", Text(rec.LocalMode), "0"},
      {"record-locking line", rec.DoorSys.RecordLockingLine, "0"},
      {"FirstName", rec.FirstName, "JOHN"},
      {"LastName", rec.LastName, "PUBLIC"},
      {"UserName", rec.UserName, "JOHN PUBLIC"},
      {"City", rec.City, "SPRINGFIELD, IL"},
      {"GraphicsText", rec.GraphicsText, "1"},
      {"ColorMode", Text(rec.ColorMode), "-1"},
      {"SecurityLevel", Text(rec.SecurityLevel), "30"},
      {"MinutesAllowed", Text(rec.MinutesAllowed), "45"},
      {"last line", rec.DorInfo.LastLine, "-1"},
      {"NodeNumber", Text(rec.NodeNumber), "1"},
      {"LocalDisplay", Text(rec.LocalDisplay), "-1"},
      {"LockedSpeed", rec.LockedSpeed, "19200"},
      {"LogonTime", rec.LogonTime, "10:04"},
      {"LogonMinute", Text(rec.LogonMinute), "604"},
      {"TimesOn", Text(rec.TimesOn), "1"},
      {"LastCallDate", rec.LastCallDate, "01-01-80"},
  });
}

// The node is the 8th of the path's last 12 characters. "DORINFO.DEF" has only 11, so its 8th is
// the dot, which gives 0 and is raised to 1, as are "A" and "0". The extension plays no part:
// DORINFO9.TXT is node 9.
TEST(ParseDorInfoTest, NodeFromTheFileName) {
  struct Case {
    const char* path;
    int16_t node;
  } cases[] = {{"C:\\BBS\\DORINFO1.DEF", 1}, {"/bbs/node5/DORINFO5.DEF", 5},
               {"DORINFOA.DEF", 1},          {"DORINFO.DEF", 1},
               {"DORINFO0.DEF", 1},          {"C:\\DORINFO9.TXT", 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(Parse(kDorInfo, c.path).NodeNumber, c.node);
  }
}

TEST(ParseDorInfoTest, PortSpeedAndGraphicsCases) {
  Lines lines = kDorInfo;
  lines[4] = "9600";  // no blank: no speed
  CallerRecord rec = Parse(lines);
  EXPECT_EQ(rec.ConnectSpeed, "");
  EXPECT_EQ(rec.LocalMode, 0);

  lines = kDorInfo;
  lines[3] = "COM0";
  rec = Parse(lines);
  EXPECT_EQ(rec.ComPort, 0);
  EXPECT_EQ(rec.LocalMode, 1);
  EXPECT_EQ(rec.ConnectSpeed, "LOCAL");
  // LockedSpeed is copied after the port is judged, so it also says "LOCAL" and not 19200.
  EXPECT_EQ(rec.LockedSpeed, "LOCAL");

  // Only "0" turns colour off; "2" counts as colour just as "1" does.
  for (const char* graphics : {"0", "2"}) {
    lines = kDorInfo;
    lines[9] = graphics;
    EXPECT_EQ(Parse(lines).ColorMode, graphics[0] == '0' ? kFalse : kTrue) << graphics;
  }
}

TEST(ParseDorInfoTest, BadInputIsAFault) {
  Lines lines = kDorInfo;
  lines[3] = "";
  EXPECT_EQ(FaultOf([&] { Parse(lines); }), kFaultIllegalFunctionCall);
  EXPECT_EQ(FaultOf([&] { Parse({}); }), kFaultIllegalFunctionCall);
  lines = kDorInfo;
  lines[11] = "99999";
  EXPECT_EQ(FaultOf([&] { Parse(lines); }), kFaultOverflow);
}

TEST(FormatDorInfoTest, RoundTripWritesNumbersAsSignedTexts) {
  for (const std::string end : {"\r\n", "\n"}) {
    SCOPED_TRACE(end == "\n" ? "LF" : "CR LF");
    CallerRecord rec = Parse(kDorInfo, "DORINFO1.DEF", end);
    rec.TimeLeft = 40;
    rec.SecurityLevel = 31;
    Lines expected = kDorInfo;
    expected[5] = "0";  // trimmed as read
    // A number that is not negative gets a blank where the minus sign would stand, so 31 becomes "
    // 31".
    expected[10] = " 31";
    expected[11] = " 40";
    EXPECT_EQ(FormatDorInfo(rec), Join(expected, end));
  }
}

TEST(FormatDorInfoTest, LocalPortTwelveLinesAndTheBbsLines) {
  Lines lines(kDorInfo.begin(), kDorInfo.begin() + 12);
  lines[3] = "COM0";
  CallerRecord rec = Parse(lines);
  rec.LocalMode = 1;
  Lines out = SplitLines(FormatDorInfo(rec));
  ASSERT_EQ(out.size(), 12u);
  EXPECT_EQ(out[3], "COM0");

  // A 16-line file: line 13 goes out even when empty, so that 14 to 16 keep their numbers.
  lines = kDorInfo;
  lines[12] = "";
  lines.insert(lines.end(), {"  EXTRA 14", "EXTRA 15", ""});
  lines.push_back("EXTRA 17");
  rec = Parse(lines);
  out = SplitLines(FormatDorInfo(rec));
  ASSERT_EQ(out.size(), 17u);
  EXPECT_EQ(out[12], "");
  // Lines after the 13th are not trimmed, so the leading blanks survive.
  EXPECT_EQ(out[13], "  EXTRA 14");
  EXPECT_EQ(out[15], "");
  EXPECT_EQ(out[16], "EXTRA 17");
}

}  // namespace
}  // namespace lintel

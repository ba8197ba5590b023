/*
 * Checks the USERINFO.DAT reader and writer on text in memory. The reader works over a record that
 * DOOR.SYS has already filled, so the helper parses both texts in that order, and the tests look
 * at which file each value came from and whose line ends the writer uses.
 */
#include <gtest/gtest.h>

#include <string>

#include "dropfile/door_sys.h"
#include "dropfile/drop_test_util.h"
#include "dropfile/text_drop_files.h"
#include "platform/text.h"

namespace lintel {
namespace {

using testing::ExpectFields;
using testing::Join;
using testing::kNow;
using testing::Lines;
using testing::Text;

// A USERINFO.DAT as the BBS writes it beside its DOOR.SYS.
// clang-format off
const Lines kUserInfo = {
    /*  1 */ "JOHN Q PUBLIC", "14400", "ANSI", "N",
    /*  5 */ "Y", "21:30:15", "07/15/96", "45",
    /*  9 */ "1", "3", "5", "0",
    /* 13 */ "7", "C:\\BBS\\", "JQP", "English",
    /* 17 */ "100000", "2000", "07/10/96",
};
// The DOOR.SYS beside it: port, speed, node, security level.
const Lines kDoorSys = {"COM2:", "9600", "8", "4", "38400", "Y", "N", "N", "N", "DOOR NAME",
                        "TOWN", "1", "2", "PW", "110", "5", "01/02/96", "600", "30"};
// clang-format on

CallerRecord Parse(const Lines& lines, const std::string& end = "\r\n") {
  CallerRecord rec;
  // DOOR.SYS has to come first: parsed second, it would overwrite values that USERINFO.DAT should
  // have the last word on, such as the speed.
  ParseDoorSys(Join(kDoorSys), kNow, rec);
  ParseUserInfo(Join(lines, end), rec);
  return rec;
}

TEST(ParseUserInfoTest, FieldByFieldOverTheDoorSys) {
  CallerRecord rec = Parse(kUserInfo);
  const CallerRecord::UserInfoKept& kept = rec.UserInfo;
  ExpectFields({
      {"UserName", rec.UserName, "JOHN Q PUBLIC"},
      {"ConnectSpeed", rec.ConnectSpeed, "14400"},
      {"line 3", kept.Line3, "ANSI"},
      {"line 4", kept.Line4, "N"},
      {"ErrorCorrected", Text(rec.ErrorCorrected), "1"},
      {"line 6", kept.Line6, "21:30:15"},
      {"LogonTime", rec.LogonTime, "21:30"},
      {"LogonMinute", Text(rec.LogonMinute), "1290"},
      {"line 7", kept.Line7, "07/15/96"},
      {"MinutesAllowed", Text(rec.MinutesAllowed), "45"},
      {"line 9", kept.Line9, "1"},
      {"LastConference", Text(rec.LastConference), "3"},
      {"line 11", Text(kept.Line11Value), "5"},
      {"line 12", kept.Line12, "0"},
      {"line 13", Text(kept.Line13Value), "7"},
      {"line 14", kept.Line14, "C:\\BBS\\"},
      {"Alias", rec.Alias, "JQP"},
      {"line 16", kept.Line16, "English"},
      {"line 17", Text(kept.Line17Value), "100000"},
      {"line 18", Text(kept.Line18Value), "2000"},
      {"LastScanDate", rec.LastScanDate, "07/10/96"},
      // From the DOOR.SYS: USERINFO.DAT has no such lines.
      {"SecurityLevel", Text(rec.SecurityLevel), "110"},
      {"NodeNumber", Text(rec.NodeNumber), "4"},
      {"ComPort", Text(rec.ComPort), "2"},
      {"City", rec.City, "TOWN"},
  });
}

TEST(FormatUserInfoTest, RoundTripWithItsOwnLineEnds) {
  Lines lines = kUserInfo;
  lines.push_back("the BBS's line 20");
  CallerRecord rec = Parse(lines, "\n");  // DOOR.SYS had CR LF
  rec.TimeLeft = 30;
  Lines expected = lines;
  expected[7] = "30";
  EXPECT_EQ(FormatUserInfo(rec), Join(expected, "\n"));

  rec.ErrorCorrected = kTrue;  // only 1, as this reader stores it, is "Y"
  // The visit may set a date with blanks around it; the writer trims it.
  rec.LastScanDate = " 07/11/96 ";
  Lines out = SplitLines(FormatUserInfo(rec));
  EXPECT_EQ(out[4], "N");
  EXPECT_EQ(out[18], "07/11/96");
}

}  // namespace
}  // namespace lintel

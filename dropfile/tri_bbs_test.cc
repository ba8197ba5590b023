#include <gtest/gtest.h>

#include <string>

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

// A TRIBBS.SYS as the BBS writes it.
// clang-format off
const Lines kTriBbs = {
    "17",       "John Q Public", "SECRET",          "30",    "N",     "Y",
    "45",       "217-555-1234",  "Springfield, IL", "01/02/70", "3",  "2",
    "14400",    "38400",         "MNP",             "Y",     "Bramwell Test BBS", "Joe Sysop",
};
// clang-format on

CallerRecord Parse(const Lines& lines, const std::string& end = "\r\n") {
  CallerRecord rec;
  rec.SysopName = "From Config";
  rec.SysopFirstName = "From";
  rec.SysopLastName = "Config";
  ParseTriBbs(Join(lines, end), kNow, rec);
  return rec;
}

TEST(ParseTriBbsTest, FieldByField) {
  CallerRecord rec = Parse(kTriBbs);
  ExpectFields({
      {"UserRecord", Text(rec.UserRecord), "17"},
      {"UserName", rec.UserName, "John Q Public"},
      {"FirstName", rec.FirstName, "John"},
      {"Password", rec.Password, "SECRET"},
      {"SecurityLevel", Text(rec.SecurityLevel), "30"},
      {"ExpertMode", rec.ExpertMode, "N"},
      {"AnsiMode", Text(rec.AnsiMode), "-1"},
      {"MinutesAllowed", Text(rec.MinutesAllowed), "45"},
      {"HomePhone", rec.HomePhone, "217-555-1234"},
      {"City", rec.City, "Springfield, IL"},
      {"BirthDate", rec.BirthDate, "01/02/70"},
      {"NodeNumber", Text(rec.NodeNumber), "3"},
      {"ComPort", Text(rec.ComPort), "2"},
      {"ConnectSpeed", rec.ConnectSpeed, "14400"},
      {"LockedSpeed", rec.LockedSpeed, "38400"},
      {"line 15", rec.TriBbsLine15, "MNP"},
      {"ErrorCorrected", Text(rec.ErrorCorrected), "-1"},
      {"DropBbsName", rec.DropBbsName, "Bramwell Test BBS"},
      {"SysopName", rec.SysopName, "Joe Sysop"},
      {"SysopFirstName", rec.SysopFirstName, "Joe"},
      {"SysopLastName", rec.SysopLastName, "Sysop"},
      {"ColorMode", Text(rec.ColorMode), "0"},
      {"LocalDisplay", Text(rec.LocalDisplay), "-1"},
      {"LogonTime", rec.LogonTime, "10:04"},
      {"TimesOn", Text(rec.TimesOn), "1"},
      {"LastCallDate", rec.LastCallDate, "01-01-80"},
  });
}

TEST(ParseTriBbsTest, BlanksLocalSpeedsAndOneWordSysop) {
  Lines lines = kTriBbs;
  // The name is not trimmed, so its first blank is at position 0 and the first name comes out
  // empty.
  lines[1] = " John Q Public ";
  lines[4] = " N ";
  lines[5] = " Y ";
  lines[12] = "0";
  lines[13] = "0";
  lines[17] = " Joe ";
  CallerRecord rec = Parse(lines);
  EXPECT_EQ(rec.UserName, " John Q Public ");  // taken as it stands
  EXPECT_EQ(rec.FirstName, "");
  EXPECT_EQ(rec.ExpertMode, "N");
  EXPECT_EQ(rec.AnsiMode, kTrue);
  EXPECT_EQ(rec.ConnectSpeed, "LOCAL");
  EXPECT_EQ(rec.LockedSpeed, "LOCAL");
  EXPECT_EQ(rec.SysopName, "Joe");
  EXPECT_EQ(rec.SysopFirstName, "From");
  EXPECT_EQ(rec.SysopLastName, "Config");
}

TEST(FormatTriBbsTest, RoundTripWithTheAliasLine) {
  for (const std::string end : {"\r\n", "\n"}) {
    SCOPED_TRACE(end == "\n" ? "LF" : "CR LF");
    Lines lines = kTriBbs;
    // The reader interprets 18 lines; this one must come back after them unchanged.
    lines.push_back("JQP");  // line 19, the alias of newer versions
    CallerRecord rec = Parse(lines, end);
    rec.TimeLeft = 30;
    rec.SecurityLevel = 31;
    Lines expected = lines;
    expected[3] = "31";
    expected[6] = "30";
    EXPECT_EQ(FormatTriBbs(rec), Join(expected, end));
  }
}

TEST(FormatTriBbsTest, LocalVisitAndAnsiAtExit) {
  Lines lines = kTriBbs;
  lines[5] = "N";
  lines[12] = "0";
  lines[13] = "0";
  CallerRecord rec = Parse(lines);
  rec.AnsiMode = kTrue;  // the terminal test found ANSI
  Lines out = SplitLines(FormatTriBbs(rec));
  ASSERT_EQ(out.size(), 18u);
  EXPECT_EQ(out[5], "Y");
  EXPECT_EQ(out[12], "0");
  EXPECT_EQ(out[13], "0");
}

}  // namespace
}  // namespace lintel

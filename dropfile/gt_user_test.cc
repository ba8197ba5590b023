#include <gtest/gtest.h>

#include <string>

#include "dropfile/drop_test_util.h"
#include "dropfile/text_drop_files.h"

namespace lintel {
namespace {

using testing::ExpectFields;
using testing::FaultOf;
using testing::kNow;
using testing::Text;

// A GTUSER.BBS line as the BBS writes it: the security code, the name, the speed, the
// terminal, the last call, the two time limits and the logon time.
const char kGtUser[] = "5 JOHN PUBLIC 17 38400,14400 ANSI  07-15-96 60 45 x 10:00\r\n";

CallerRecord Parse(const std::string& content, const LocalTime& now = kNow) {
  CallerRecord rec;
  ParseGtUser(content, now, rec);
  return rec;
}

TEST(ParseGtUserTest, FieldByField) {
  CallerRecord rec = Parse(kGtUser);
  ExpectFields({
      {"SecurityLevel", Text(rec.SecurityLevel), "57"},
      {"FirstName", rec.FirstName, "JOHN"},
      {"LastName", rec.LastName, "PUBLIC"},
      {"UserName", rec.UserName, "JOHN PUBLIC"},
      {"LockedSpeed", rec.LockedSpeed, "38400"},
      {"ConnectSpeed", rec.ConnectSpeed, "14400"},
      {"LocalMode", Text(rec.LocalMode), "0"},
      {"ColorMode", Text(rec.ColorMode), "-1"},
      {"LastCallDate", rec.LastCallDate, "07-15-96"},
      {"LogonTime", rec.LogonTime, "10:00"},
      {"LogonMinute", Text(rec.LogonMinute), "600"},
      {"MinutesAllowed", Text(rec.MinutesAllowed), "41"},  // 45 less the 4 minutes since 10:00
      {"LocalDisplay", Text(rec.LocalDisplay), "-1"},
  });
}

TEST(ParseGtUserTest, SecurityCodes) {
  struct Case {
    char code;
    int32_t level;
  } cases[] = {{'0', 62}, {'9', 53}, {'A', 52}, {'Z', 27}, {'a', 26}, {'z', 1}, {'~', 63}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    std::string line = kGtUser;
    line[0] = c.code;
    EXPECT_EQ(Parse(line).SecurityLevel, c.level);
  }
}

TEST(ParseGtUserTest, WordsSpeedsAndTime) {
  // A local caller, a last name of ";" and a speed without a comma.
  CallerRecord rec =
      Parse("A JOHN ; 17 LOCAL TTY  07-15-96 60 45 x 21:00", {1996, 7, 15, 21, 10, 0});
  EXPECT_EQ(rec.LastName, " ");
  EXPECT_EQ(rec.UserName, "JOHN  ");
  EXPECT_EQ(rec.ConnectSpeed, "LOCAL");
  EXPECT_EQ(rec.LocalMode, 1);
  EXPECT_EQ(rec.LockedSpeed, "");
  EXPECT_EQ(rec.ColorMode, kFalse);
  EXPECT_EQ(rec.MinutesAllowed, 35);

  // Logged on before midnight, the door started after it: 10 minutes since logon, not -1430.
  rec = Parse("A JOHN DOE 17 2400 ANSI  07-15-96 60 45 x 23:55", {1996, 7, 16, 0, 5, 0});
  EXPECT_EQ(rec.MinutesAllowed, 35);
}

TEST(ParseGtUserTest, BadLinesAreFaults) {
  struct Case {
    const char* what;
    const char* content;
    int fault;
  } cases[] = {
      {"empty file", "", kFaultIllegalFunctionCall},
      {"blank line", "   \r\n", kFaultIllegalFunctionCall},
      {"too few words", "5 JOHN PUBLIC 17 38400 ANSI", kFaultIllegalFunctionCall},
      {"one word", "5", kFaultIllegalFunctionCall},
      {"limit too large", "5 J P 17 2400 ANSI  07-15-96 99999 99999 x 10:00", kFaultOverflow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(FaultOf([&] { Parse(c.content); }), c.fault);
  }
}

}  // namespace
}  // namespace lintel

/*
 * Checks the record that SetLocalCaller fills for a visit at the console, and how
 * ApplyFinishingRules derives the first name and LocalMode. Both tests walk a table of cases and
 * build a new CallerRecord for each, so a value left by one case cannot hide an assignment missing
 * in the next.
 */
#include "dropfile/local_caller.h"

#include <gtest/gtest.h>

namespace lintel {
namespace {

// The minutes follow from the time: 21:30 is 21 * 60 + 30 = 1290 and 09:05 is 9 * 60 + 5 = 545.
// The second case also shows that leading zeros stay in the time and date.
TEST(SetLocalCallerTest, LocalDefaults) {
  struct Case {
    LocalTime now;
    const char* logon_time;
    int16_t logon_minute;
    const char* last_call_date;
  } cases[] = {
      {{1996, 7, 15, 21, 30, 5}, "21:30", 1290, "071596"},
      {{2005, 1, 2, 9, 5, 0}, "09:05", 545, "010205"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.last_call_date);
    CallerRecord rec;
    SetLocalCaller(c.now, rec);
    EXPECT_EQ(rec.UserName, "SysOp");
    EXPECT_EQ(rec.FirstName, "SysOp");
    EXPECT_EQ(rec.MinutesAllowed, 999);
    EXPECT_EQ(rec.TimesOn, 1);
    EXPECT_EQ(rec.BbsName, "Local");
    EXPECT_EQ(rec.ComPort, 1);
    EXPECT_EQ(rec.LocalMode, 1);
    EXPECT_EQ(rec.NodeNumber, 1);
    EXPECT_EQ(rec.LocalDisplay, kTrue);
    EXPECT_EQ(rec.LogonTime, c.logon_time);
    EXPECT_EQ(rec.LogonMinute, c.logon_minute);
    EXPECT_EQ(rec.LastCallDate, c.last_call_date);
    EXPECT_EQ(rec.ConnectSpeed, "LOCAL");
    EXPECT_EQ(rec.LockedSpeed, "LOCAL");
    EXPECT_EQ(rec.AnsiMode, kTrue);
    EXPECT_EQ(rec.ColorMode, kTrue);
    // No drop file and no configuration line was read.
    EXPECT_EQ(rec.DropFileKind, kDropNone);
    EXPECT_EQ(rec.SysopName, "");
  }
}

// SYSOP has no blank to cut at, so its first name stays empty.
TEST(ApplyFinishingRulesTest, FirstNameAndLocalMode) {
  struct Case {
    const char* user_name;
    const char* first_name;
    const char* connect_speed;
    const char* want_first_name;
    int16_t want_local_mode;
  } cases[] = {
      {"JOHN Q PUBLIC", "", "LOCAL", "JOHN", 1},
      {"ANN SMITH", "", "2400", "ANN", 0},
      {"JOHN SMITH", "Jack", "LOCAL", "Jack", 1},  // a first name from the file stays
      {"SYSOP", "", "19200", "", 0},
      {"ANN SMITH", "", "Local", "ANN", 0},  // only the exact upper-case text is local
      {"", "", "", "", 0},
  };
  for (const Case& c : cases) {
    // ANN SMITH occurs twice, so the speed is added to tell the cases apart.
    SCOPED_TRACE(std::string(c.user_name) + "/" + c.connect_speed);
    CallerRecord rec;
    rec.UserName = c.user_name;
    rec.FirstName = c.first_name;
    rec.ConnectSpeed = c.connect_speed;
    rec.LocalMode = 1 - c.want_local_mode;  // the rule sets it either way
    ApplyFinishingRules(rec);
    EXPECT_EQ(rec.FirstName, c.want_first_name);
    EXPECT_EQ(rec.LocalMode, c.want_local_mode);
  }
}

}  // namespace
}  // namespace lintel

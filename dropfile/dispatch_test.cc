/*
 * Checks which format a path selects, going by the end of the path alone. No file is opened and no
 * reader or writer runs; the tests look only at the returned kind, fault code and, for DOOR32.SYS,
 * the missing writer.
 */
#include "dropfile/dispatch.h"

#include <gtest/gtest.h>

namespace lintel {
namespace {

TEST(ChooseDropFormatTest, FirstMatchingRowOfTheTable) {
  struct Case {
    const char* path;
    int16_t kind;
    int fault_code;
  } cases[] = {
      {"C:\\PCB\\PCBOARD.SYS", kDropPcboardSys, 50},
      {"C:\\PCB\\USERS.SYS", kDropUsersSys, 0},
      {"C:\\BBS\\DOOR.SYS", kDropDoorSys, 30},
      {"DOOR.SYS", kDropDoorSys, 30},
      {"C:\\WC\\CALLINFO.BBS", kDropCallInfo, 20},
      {"X\\DORINFO1.DEF", kDropDorInfo, 40},
      {"DORINFO.DEF", kDropDorInfo, 40},
      {"DORINFO1.TXT", kDropDorInfo, 40},
      {"C:\\SF\\SFDOORS.DAT", kDropSfDoors, 120},
      {"C:\\DOORS\\USERINFO.DAT", kDropUserInfo, 30},
      {"C:\\GT\\GTUSER.BBS", kDropGtUser, 45},
      {"C:\\TRI\\TRIBBS.SYS", kDropTriBbs, 73},
      {"C:\\BBS\\CHAIN.TXT", kDropNone, 0},
      {"C:\\BBS\\DOOR.SYS.BAK", kDropNone, 0},
      // "DORINFO" must lie within the last 12 characters.
      {"C:\\DORINFO\\X.DEF", kDropNone, 0},
      {"SYS", kDropNone, 0},
      {"", kDropNone, 0},
  };
  // Code 0 belongs both to USERS.SYS and to a path without a match, so only the kind tells them
  // apart. In "C:\DORINFO\X.DEF" the last 12 characters are "ORINFO\X.DEF", which cut off the D.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    DropFormat format = ChooseDropFormat(c.path);
    EXPECT_EQ(format.kind, c.kind);
    EXPECT_EQ(format.fault_code, c.fault_code);
  }
}

// DOOR32.SYS has a row of its own: the DOOR.SYS test does not take it, and it takes no other.
TEST(ChooseDropFormatTest, Door32SysAndTheNamesNextToIt) {
  struct Case {
    const char* path;
    int16_t kind;
  } cases[] = {
      {"/HOME/BBS/NODE1/DOOR32.SYS", kDropDoor32Sys},
      {"DOOR32.SYS", kDropDoor32Sys},
      {"C:\\DORINFO1\\DOOR32.SYS", kDropDoor32Sys},
      {"/BBS/TEMP1/DOOR.SYS", kDropDoorSys},
      {"DOOR332.SYS", kDropNone},
      {"DOOR32.SYS.BAK", kDropNone},
      {"OOR32.SYS", kDropNone},
  };
  // The DORINFO row is tried earlier but sees only "1\DOOR32.SYS" of the third path. "DOOR332.SYS"
  // fails because its last ten characters are "OOR332.SYS".
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    DropFormat format = ChooseDropFormat(c.path);
    EXPECT_EQ(format.kind, c.kind);
    if (c.kind == kDropDoor32Sys) {
      EXPECT_EQ(format.fault_code, 32);
      EXPECT_EQ(format.write, nullptr);  // never written back
    }
  }
}

}  // namespace
}  // namespace lintel

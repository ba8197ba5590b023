/*
 * Checks what StatusLine draws on rows 24 and 25 and the times it computes. The fixture gives a
 * remote caller fixed values and a fixed clock, so the expected minutes can be worked out by hand.
 * The tests change fields of door, call StatusLine again and then read the screen's rows, colours
 * and cursor, or the computed fields. Field positions are tested through one table of cases, the
 * width of the minutes through another. The last test turns the local display off to show that the
 * computing doesn't depend on the drawing.
 */
#include "door/status_line.h"

#include <gtest/gtest.h>

#include <string>

#include "door/testing/door_fixture.h"

namespace lintel {
namespace {

// An 80-column row with texts placed at 1-based columns.
class Row {
 public:
  // Overwrites as many characters as text has, so the row stays 80 wide as long as text ends by
  // column 80; a longer one would make the string grow and no screen row could equal it.
  Row& At(int col, const std::string& text) {
    row_.replace(static_cast<size_t>(col - 1), text.size(), text);
    return *this;
  }
  const std::string& text() const { return row_; }

 private:
  // Columns without a placed text are expected to be blank, so stray output there fails the
  // comparison.
  std::string row_ = std::string(80, ' ');
};

class StatusLineTest : public DoorTest {
 protected:
  StatusLineTest() {
    RemoteAnsiCaller();
    // The clock stands at minute 10 * 60 + 4 = 604: 604 - 600 = 4 minutes in the door, 604 - 590 =
    // 14 since logon.
    clock.Set(LocalTime{1995, 12, 23, 10, 4, 9});
    door.st.DoorStartMinute = 600;  // 10:00
    door.caller.LogonMinute = 590;  // 09:50
    door.caller.LogonTime = "09:50";
    door.caller.NodeNumber = 3;
    door.caller.ErrorCorrected = -1;
    door.caller.UserName = "JOHN DOE";
    // Set only so that a test can look for it on the screen and not find it.
    door.caller.Password = "SECRET";
    door.caller.LastCallDate = "12-20-1995";
    door.caller.SecurityLevel = 110;
    door.caller.TimesOn = 5;
    door.caller.Uploads = 3;
    door.caller.Downloads = 17;
    // The next flag below is drawn only for a PCBoard kind of drop file.
    door.caller.DropFileKind = kDropPcboardSys;
    door.caller.SysopNextFlag = "X";
    door.st.CurRow = 7;
    door.st.CurCol = 9;
  }
};

TEST_F(StatusLineTest, DrawsBothLinesBlackOnWhite) {
  // Both start opposite to what is expected afterwards, so the checks on HelpShown and the cursor
  // can't pass by themselves.
  door.st.HelpShown = 1;
  screen.SetCursorVisible(false);
  StatusLine(door);

  EXPECT_EQ(screen.RowText(24),
            Row().At(1, "3 (19200E) JOHN DOE").At(33, "BRAMQUIZ v2.5").At(71, " 14X09:50").text());
  EXPECT_EQ(screen.RowText(25), Row()
                                    .At(1, "G (12-20-1995)Sec(0)=110")
                                    .At(27, "Times On= 5   Up:Dn=3:17")
                                    .At(60, "HOME=Help")
                                    .At(71, " 56 10:04")
                                    .text());
  EXPECT_EQ(screen.Dump().find("SECRET"), std::string::npos);

  // The node number is yellow on red, and the next flag in column 74 blinks.
  EXPECT_EQ(screen.at(24, 1).attr, Attr(14, 4));
  EXPECT_EQ(screen.at(24, 74).attr, Attr(0, 7, true));
  for (int row = 24; row <= 25; ++row) {
    for (int col = 1; col <= 80; ++col) {
      if ((row == 24 && col == 1) || (row == 24 && col == 74)) continue;
      EXPECT_EQ(screen.at(row, col).attr, Attr(0, 7)) << row << "," << col;
    }
  }
  EXPECT_EQ(door.st.HelpShown, 0);
  EXPECT_EQ(screen.window_top(), 1);
  EXPECT_EQ(screen.window_bottom(), 23);
  EXPECT_EQ(screen.text_attr(), Attr(15, 0));
  EXPECT_EQ(screen.cursor_row(), 7);
  EXPECT_EQ(screen.cursor_col(), 9);
  EXPECT_TRUE(screen.cursor_visible());
  EXPECT_EQ(line.send_calls, 0);  // the status lines are the sysop's alone
}

TEST_F(StatusLineTest, FieldsMoveWithTheirValues) {
  // The program name starts at column 33 while the user name leaves room. After "3 (19200E) " the
  // user name begins at column 12: 20 letters end at 31, 21 end at 32 and touch the program name,
  // 22 end at 33 and push it to column 36, after two blanks.
  struct {
    const char* name;
    int node, kind, ansi, local_mode, times_on;
    std::string user;
    int row;
    int col;
    std::string expect;
  } cases[] = {
      {"node 3 is followed by a blank", 3, 1, -1, 0, 5, "A", 24, 1, "3 (19200E) A"},
      {"node 12 is not", 12, 1, -1, 0, 5, "A", 24, 1, "12(19200E) A"},
      {"no E for a local visit", 12, 1, -1, 1, 5, "A", 24, 1, "12(19200) A "},
      {"next flag only for PCBoard", 3, kDropDoorSys, -1, 0, 5, "A", 24, 71, " 14 09:50"},
      {"USERS.SYS counts as PCBoard", 3, kDropUsersSys, -1, 0, 5, "A", 24, 71, " 14X09:50"},
      {"no ANSI", 3, 1, 0, 0, 5, "A", 25, 1, "A ("},
      {"two-digit TimesOn", 3, 1, -1, 0, 12, "A", 25, 27, "Times On=12  Up:Dn="},
      {"three-digit TimesOn", 3, 1, -1, 0, 123, "A", 25, 27, "Times On=123  Up:Dn="},
      {"four-digit TimesOn", 3, 1, -1, 0, 1234, "A", 25, 27, "Times On=1,234  Up:Dn="},
      {"five-digit TimesOn", 3, 1, -1, 0, 12345, "A", 25, 27, "Times On=12,345  Up:Dn="},
      {"program name centred", 3, 1, -1, 0, 5, std::string(20, 'N'), 24, 30, "NN BRAMQUIZ v2.5"},
      {"name up to the program name", 3, 1, -1, 0, 5, std::string(21, 'N'), 24, 31,
       "NNBRAMQUIZ v2.5"},
      {"long name pushes the program name", 3, 1, -1, 0, 5, std::string(22, 'N'), 24, 32,
       "NN  BRAMQUIZ v2.5"},
  };
  // Each case sets all six varied fields, so nothing carries over from the case before.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    door.caller.NodeNumber = static_cast<int16_t>(c.node);
    door.caller.DropFileKind = static_cast<int16_t>(c.kind);
    door.caller.AnsiMode = static_cast<int16_t>(c.ansi);
    door.caller.LocalMode = static_cast<int16_t>(c.local_mode);
    door.caller.TimesOn = static_cast<int16_t>(c.times_on);
    door.caller.UserName = c.user;
    StatusLine(door);
    EXPECT_EQ(screen.RowText(c.row).substr(static_cast<size_t>(c.col - 1), c.expect.size()),
              c.expect);
  }
}

TEST_F(StatusLineTest, TheErrorCorrectionMarkFollowsASpeedNumberOnly) {
  struct {
    std::string speed;
    std::string expect;
  } cases[] = {
      {"19200", "3 (19200E) JOHN DOE"},
      {"LOCAL", "3 (LOCAL) JOHN DOE"},  // a driver-line caller whose DOOR.SYS says COM0:
      {"", "3 () JOHN DOE"},
      {"38400/ARQ", "3 (38400/ARQ) JOHN DOE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.speed);
    door.caller.ConnectSpeed = c.speed;
    StatusLine(door);
    // The extra blank shows that the name ends there, with nothing left from a longer line drawn
    // before.
    EXPECT_EQ(screen.RowText(24).substr(0, c.expect.size() + 1), c.expect + " ");
  }
}

// 604 - 1045 + 1440 = 999 minutes used, and 1003 - 4 = 999 left. Both numbers end at column 73, so
// a fourth digit takes column 70 and the flag stays in column 74.
TEST_F(StatusLineTest, MinutesRightAlignedAndWiderAbove999) {
  struct {
    int logon_minute, allowed;
    std::string at_70;
  } cases[] = {
      // Now is minute 604 and the door started at 600; a logon "after" now was yesterday.
      {1045, 1003, " 999"},
      {1044, 1004, "1000"},
      {604, 4, "   0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.at_70);
    door.caller.LogonMinute = static_cast<int16_t>(c.logon_minute);
    door.caller.MinutesAllowed = static_cast<int16_t>(c.allowed);
    StatusLine(door);
    EXPECT_EQ(screen.RowText(24).substr(69, 5), c.at_70 + "X");
    EXPECT_EQ(screen.RowText(25).substr(69, 5), c.at_70 + " ");
  }
}

TEST_F(StatusLineTest, ComputesTheCallersTimeEvenWhenNotShown) {
  // Time left is allowed - door_minutes - adjust, held between 0 and 32767: 60 - 4 + 10 = 66, 60 -
  // 90 gives 0, and 32767 - 4 + 10 is cut to 32767. The minutes since logon don't enter into it. A
  // start later than now gets a day added: 5 - 1430 + 1440 = 15.
  struct {
    const char* name;
    int hour, minute, door_start, logon, allowed, adjust;
    int door_minutes, used, left;
  } cases[] = {
      {"plain", 10, 4, 600, 590, 60, 0, 4, 14, 56},
      {"sysop gave ten minutes", 10, 4, 600, 590, 60, -10, 4, 14, 66},
      {"sysop took time", 10, 4, 600, 590, 60, 5, 4, 14, 51},
      {"past midnight", 0, 5, 1430, 1420, 60, 0, 15, 25, 45},
      {"logon before midnight, door after", 0, 5, 2, 1420, 60, 0, 3, 25, 57},
      {"time used up", 11, 30, 600, 590, 60, 0, 90, 100, 0},
      {"exactly one minute left", 10, 59, 600, 590, 60, 0, 59, 69, 1},
      {"given time beyond the field", 10, 4, 600, 590, 32767, -10, 4, 14, 32767},
  };
  door.caller.LocalDisplay = 0;
  const std::string before = screen.Dump();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    clock.Set(LocalTime{1995, 12, 23, c.hour, c.minute, 0});
    door.st.DoorStartMinute = static_cast<int16_t>(c.door_start);
    door.caller.LogonMinute = static_cast<int16_t>(c.logon);
    door.caller.MinutesAllowed = static_cast<int16_t>(c.allowed);
    door.caller.SysopTimeAdjust = static_cast<int16_t>(c.adjust);
    StatusLine(door);
    EXPECT_EQ(door.st.DoorMinutes, c.door_minutes);
    EXPECT_EQ(door.caller.MinutesUsed, c.used);
    EXPECT_EQ(door.caller.TimeLeft, c.left);
  }
  // Still the dump taken before the first case: with the display off, no call drew anything.
  EXPECT_EQ(screen.Dump(), before);
}

}  // namespace
}  // namespace lintel

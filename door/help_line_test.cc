/*
 * Exercises the sysop's key help, which HelpLine draws over the two status lines on rows 24 and 25
 * of the local screen. HelpShown is the state the tests share: each HelpLine call flips it, and
 * StatusLine clears it. Row 24 varies with the node number and the drop file kind, while row 25
 * carries the marks that ApplySysopKey switches.
 */
#include <gtest/gtest.h>

#include <string>

#include "door/status_line.h"
#include "door/sysop_keys.h"
#include "door/testing/door_fixture.h"

namespace lintel {
namespace {

class HelpLineTest : public DoorTest {
 protected:
  HelpLineTest() {
    RemoteAnsiCaller();
    door.caller.NodeNumber = 3;
    door.caller.UserName = "JOHN DOE";
    door.st.CurRow = 7;
    door.st.CurCol = 9;
  }
};

const std::string kFunctionKeys =
    "  F3=Print[N]  F4=Page[N]  F5=Shell  F7=Alarm[N]  F8=Dump  F9=Display  F10=Chat ";

TEST_F(HelpLineTest, KeyTextsForPcboardAndOtherKindsWithArrowGlyphs) {
  // clang-format off
  struct Case {
    int kind;
    std::string row24;
  } cases[] = {
      {kDropPcboardSys, "3 ALT-N = NEXT   ALT-X = DOS    \x18 = Time+   \x19 = Time-   "
                        "\x1a = Level+   \x1b = Level- "},
      {kDropUsersSys, "3 ALT-N = NEXT   ALT-X = DOS    \x18 = Time+   \x19 = Time-   "
                      "\x1a = Level+   \x1b = Level- "},
      {kDropDoorSys, "3  \x18 = Add Time     \x19 = Subtract Time     \x1a = Add Level     "
                     "\x1b = Subtract Level  "},
      {kDropTriBbs, "3  \x18 = Add Time     \x19 = Subtract Time     \x1a = Add Level     "
                    "\x1b = Subtract Level  "},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    door.caller.DropFileKind = static_cast<int16_t>(c.kind);
    // HelpLine toggles, so without this reset the second case would take the help down instead of
    // drawing it.
    door.st.HelpShown = 0;
    // Hidden beforehand, so that the visibility check below proves HelpLine turns the cursor on.
    screen.SetCursorVisible(false);
    HelpLine(door);
    EXPECT_EQ(door.st.HelpShown, 1);
    ASSERT_EQ(c.row24.size(), 80u);
    EXPECT_EQ(screen.RowText(24), c.row24);
    EXPECT_EQ(screen.RowText(25), kFunctionKeys);
    EXPECT_EQ(screen.at(24, 1).attr, Attr(kYellow, kRed));
    for (int row = 24; row <= 25; ++row) {
      // Column 1 of row 24 is left out because it holds the node digit in its own colours.
      for (int col = row == 24 ? 2 : 1; col <= 80; ++col) {
        ASSERT_EQ(screen.at(row, col).attr, Attr(kBlack, kWhite)) << row << "," << col;
      }
    }
    EXPECT_EQ(screen.window_bottom(), 23);
    EXPECT_EQ(screen.text_attr(), Attr(15, 0));
    // Drawing on rows 24 and 25 must leave the cursor at the tracked CurRow and CurCol, 7 and 9
    // from the fixture.
    EXPECT_EQ(screen.cursor_row(), 7);
    EXPECT_EQ(screen.cursor_col(), 9);
    EXPECT_TRUE(screen.cursor_visible());
  }
  EXPECT_EQ(line.send_calls, 0);
}

TEST_F(HelpLineTest, NodeAboveNineIsFollowedByTheTextsDirectly) {
  door.caller.NodeNumber = 12;
  door.caller.DropFileKind = kDropDoorSys;
  HelpLine(door);
  // The second digit takes the blank in column 2, so the arrow stays in column 4 as with node 3.
  EXPECT_EQ(screen.RowText(24).substr(0, 4), "12 \x18");
  EXPECT_EQ(screen.at(24, 2).attr, Attr(kYellow, kRed));
}

TEST_F(HelpLineTest, SwitchKeysShowTheirMarks) {
  struct Case {
    int key;
    int col;
  } cases[] = {{kKeyF3, 12}, {kKeyF4, 24}, {kKeyF7, 47}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.col);
    ApplySysopKey(door, c.key);
    EXPECT_EQ(screen.at(25, c.col).ch, 'Y');
    EXPECT_EQ(screen.at(25, c.col - 1).ch, '[');
    // Pressed again, the switch goes off and the help stays.
    ApplySysopKey(door, c.key);
    EXPECT_EQ(screen.at(25, c.col).ch, 'N');
    EXPECT_EQ(door.st.HelpShown, 1);
  }
  door.caller.PrinterOn = 1;  // a drop file's odd value counts as off and toggles to on
  ApplySysopKey(door, kKeyF3);
  EXPECT_EQ(door.caller.PrinterOn, -1);
}

TEST_F(HelpLineTest, SecondCallAndAnyStatusRefreshBringTheStatusLinesBack) {
  HelpLine(door);
  HelpLine(door);
  EXPECT_EQ(door.st.HelpShown, 0);
  // Offset 59 is column 60, where the help would show F9=Display.
  EXPECT_EQ(screen.RowText(25).substr(59, 9), "HOME=Help");
  HelpLine(door);
  // GetInput makes this call on the half minute; a flag left at 1 would make the next HelpLine
  // call remove help that is already gone.
  StatusLine(door);
  EXPECT_EQ(door.st.HelpShown, 0);
  EXPECT_EQ(screen.RowText(25).substr(59, 9), "HOME=Help");
}

TEST_F(HelpLineTest, WithTheLocalDisplayOffOnlyTheFlagChanges) {
  door.caller.LocalDisplay = 0;
  const std::string before = screen.Dump();
  HelpLine(door);
  EXPECT_EQ(door.st.HelpShown, 1);
  HelpLine(door);
  EXPECT_EQ(door.st.HelpShown, 0);
  EXPECT_EQ(screen.Dump(), before);
}

}  // namespace
}  // namespace lintel

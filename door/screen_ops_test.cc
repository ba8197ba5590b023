/*
 * Checks that clearing and line-end operations keep two screens in step: the bytes sent to a
 * remote caller and the cells, window and cursor of the local screen. The tests set the caller
 * record and the tracked position, run an operation, then compare the sent bytes, the screen
 * contents and CurRow and CurCol. That tracked pair is separate from the local screen's own
 * cursor, so some tests set or check both. ScreenOpsTest makes the caller remote in its
 * constructor, while the tests built directly on DoorTest do it themselves.
 */
#include "door/screen_ops.h"

#include <gtest/gtest.h>

#include <string>

#include "door/testing/door_fixture.h"

namespace lintel {
namespace {

const std::string E = "\x1b";

class ScreenOpsTest : public DoorTest {
 protected:
  ScreenOpsTest() {
    RemoteAnsiCaller();
    door.caller.NodeNumber = 1;
  }

  // Fills a local row with a letter in a known attribute.
  void FillRow(int row, char ch) { screen.PutText(row, 1, std::string(80, ch), Attr(2, 0)); }
};

// Only the background modulo 8 counts, and the DOS colour order becomes the ANSI one: 12 and 20
// both reduce to 4, red, sent as 41; 32 reduces to 0, sent as 40; 3, cyan, is sent as 46.
TEST_F(ScreenOpsTest, ClearScreenFoldsTheBackgroundIntoTheSequence) {
  struct {
    int bg;
    std::string sent;
  } cases[] = {
      {0, E + "[1;37;40m" + E + "[2J"},  {12, E + "[1;37;41m" + E + "[2J"},
      {20, E + "[1;37;41m" + E + "[2J"}, {31, E + "[1;37;47m" + E + "[2J"},
      {32, E + "[1;37;40m" + E + "[2J"}, {3, E + "[1;37;46m" + E + "[2J"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bg);
    // Starts away from the top left corner, so that the reset to 1, 1 shows.
    door.st.CurRow = 9;
    door.st.CurCol = 9;
    ClearScreen(door, c.bg);
    EXPECT_EQ(Visible(TakeSent()), Visible(c.sent));
    EXPECT_EQ(door.st.CurRow, 1);
    EXPECT_EQ(door.st.CurCol, 1);
  }
}

TEST_F(ScreenOpsTest, ClearScreenClearsTheWindowAndRedrawsTheStatusLines) {
  for (int row = 1; row <= 25; ++row) FillRow(row, 'x');
  ClearScreen(door, 12);
  for (int row = 1; row <= 23; ++row) {
    EXPECT_EQ(screen.RowText(row), std::string(80, ' ')) << row;
    EXPECT_EQ(screen.at(row, 40).attr, Attr(15, 4)) << row;
  }
  // Row 24 was filled with x, so this text proves that the status line was drawn again after the
  // clear.
  EXPECT_EQ(screen.RowText(24).substr(0, 9), "1 (19200)");
  EXPECT_EQ(screen.at(24, 1).attr, Attr(14, 4));
  EXPECT_EQ(screen.window_top(), 1);
  EXPECT_EQ(screen.window_bottom(), 23);
  EXPECT_EQ(screen.cursor_row(), 1);
  EXPECT_EQ(screen.cursor_col(), 1);
}

TEST_F(ScreenOpsTest, ClearScreenWithoutAnsiSendsAFormFeed) {
  door.caller.AnsiMode = 0;
  for (int row = 1; row <= 25; ++row) FillRow(row, 'x');
  ClearScreen(door, 0);
  // Without ANSI no colour can be sent, so the form feed is the whole output.
  EXPECT_EQ(TakeSent(), "\f");
  for (int row = 1; row <= 23; ++row) EXPECT_EQ(screen.RowText(row), std::string(80, ' ')) << row;
  EXPECT_EQ(screen.RowText(24).substr(0, 9), "1 (19200)");
}

TEST_F(ScreenOpsTest, ClearScreenLocallyOrHidden) {
  door.caller.LocalMode = 1;
  ClearScreen(door, 0);
  EXPECT_EQ(line.send_calls, 0);

  door.caller.LocalMode = 0;
  door.caller.LocalDisplay = 0;
  FillRow(5, 'x');
  const std::string before = screen.Dump();
  ClearScreen(door, 0);
  EXPECT_EQ(screen.Dump(), before);
  // The exact match also shows that the local-mode clear above left no bytes behind to be sent
  // now.
  EXPECT_EQ(TakeSent(), E + "[1;37;40m" + E + "[2J");
}

TEST_F(ScreenOpsTest, ClrEolClearsToTheEndOfTheLineOnBothScreens) {
  FillRow(5, 'x');
  door.st.CurRow = 2;
  door.st.CurCol = 2;
  ClrEol(door, 5, 10, 1);
  // The move to row 5, column 10 is sent before the erase and again after it, so the caller's
  // cursor ends where the clear began.
  const std::string empty_at = E + "[5;10f" + E + "[0;30;40m" + E + "[0m";
  EXPECT_EQ(Visible(TakeSent()), Visible(empty_at + E + "[1;37;44m" + E + "[0K" + empty_at));
  EXPECT_EQ(screen.RowText(5), std::string(9, 'x') + std::string(71, ' '));
  EXPECT_EQ(screen.at(5, 10).attr, Attr(15, 1));
  EXPECT_EQ(screen.cursor_row(), 5);
  EXPECT_EQ(screen.cursor_col(), 10);
  EXPECT_EQ(door.st.CurRow, 5);
  EXPECT_EQ(door.st.CurCol, 10);
}

// Column plus count may reach 80 at most: 70 + 10 clears columns 70 to 79 and leaves the x in
// column 80. A count of 11 is refused whole, not shortened.
TEST_F(ScreenOpsTest, ClrMolClearsCountCellsButNeverColumn80) {
  FillRow(7, 'x');
  ClrMol(door, 7, 70, 10, 0);
  const std::string empty_at = E + "[7;70f" + E + "[0;30;40m" + E + "[0m";
  EXPECT_EQ(Visible(TakeSent()),
            Visible(empty_at + E + "[1;37;40m" + std::string(10, ' ') + empty_at));
  EXPECT_EQ(screen.RowText(7), std::string(69, 'x') + std::string(10, ' ') + "x");
  EXPECT_EQ(door.st.CurCol, 70);
}

TEST_F(ScreenOpsTest, OutOfRangeClearsDoNothing) {
  struct {
    const char* name;
    int row, col, count;  // count < 0: ClrEol
  } cases[] = {
      {"ClrEol row 24", 24, 1, -1}, {"ClrEol row 0", 0, 1, -1},     {"ClrEol col 0", 5, 0, -1},
      {"ClrEol col 81", 5, 81, -1}, {"ClrMol count 11", 7, 70, 11}, {"ClrMol row 24", 24, 1, 5},
      {"ClrMol col 0", 7, 0, 5},
  };
  // The rows aimed at hold text, so a clear that slipped through would change the dump.
  FillRow(24, 'x');
  FillRow(7, 'x');
  const std::string before = screen.Dump();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    door.st.CurRow = 3;
    door.st.CurCol = 4;
    if (c.count < 0) {
      ClrEol(door, c.row, c.col, 0);
    } else {
      ClrMol(door, c.row, c.col, c.count, 0);
    }
    EXPECT_EQ(line.send_calls, 0);
    EXPECT_EQ(screen.Dump(), before);
    EXPECT_EQ(door.st.CurRow, 3);
    EXPECT_EQ(door.st.CurCol, 4);
  }
}

// From row 22 the first line end only reaches row 23 and is sent once; the other two start at the
// bottom and are sent twice, 1 + 2 + 2 = 5. Only a last input of exactly one carriage return drops
// the extras, leaving 3.
TEST_F(ScreenOpsTest, NewLinesAtTheBottomSendAnExtraLineUnlessTheCallerPressedEnter) {
  struct {
    std::string last_input, sent;
  } cases[] = {
      {"", "\r\n\r\n\r\n\r\n\r\n"},
      {"Y", "\r\n\r\n\r\n\r\n\r\n"},
      {"\r\r", "\r\n\r\n\r\n\r\n\r\n"},
      {"\r", "\r\n\r\n\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Visible(c.last_input));
    door.st.LastInput = c.last_input;
    door.st.CurRow = 22;
    door.st.CurCol = 40;
    NewLines(door, 3);
    EXPECT_EQ(Visible(TakeSent()), Visible(c.sent));
    EXPECT_EQ(door.st.CurRow, 23);
    EXPECT_EQ(door.st.CurCol, 1);
  }
}

TEST_F(ScreenOpsTest, NewLinesScrollTheLocalWindowAndKeepTheStatusRows) {
  FillRow(22, 'a');
  FillRow(23, 'b');
  FillRow(24, 's');
  screen.SetCursor(22, 40);
  door.st.CurRow = 22;
  NewLines(door, 3);
  EXPECT_EQ(screen.cursor_row(), 23);
  EXPECT_EQ(screen.cursor_col(), 1);
  // Three line ends from row 22 scroll the local window by two, so the a row moves from 22 to 20
  // and the b row from 23 to 21.
  EXPECT_EQ(screen.RowText(20), std::string(80, 'a'));
  EXPECT_EQ(screen.RowText(21), std::string(80, 'b'));
  EXPECT_EQ(screen.RowText(22), std::string(80, ' '));
  EXPECT_EQ(screen.RowText(23), std::string(80, ' '));
  EXPECT_EQ(screen.RowText(24), std::string(80, 's'));
}

TEST_F(ScreenOpsTest, NewLinesCountBelowOneAndLocalMode) {
  door.st.CurRow = 5;
  door.st.CurCol = 9;
  NewLines(door, 0);
  NewLines(door, -2);
  EXPECT_EQ(line.send_calls, 0);
  EXPECT_EQ(door.st.CurRow, 5);
  EXPECT_EQ(door.st.CurCol, 9);

  door.caller.LocalMode = 1;
  door.st.CurRow = 23;
  NewLines(door, 2);
  EXPECT_EQ(line.send_calls, 0);
  // The tracked row stops at 23 however many line ends follow, while the column still returns to
  // 1.
  EXPECT_EQ(door.st.CurRow, 23);
  EXPECT_EQ(door.st.CurCol, 1);
}

}  // namespace
}  // namespace lintel

namespace lintel {
namespace {

// Clearing the last caller row must not scroll the local window: the top row stays.
TEST_F(DoorTest, ClrEolOnTheLastRowKeepsTheLocalTopRow) {
  RemoteAnsiCaller();
  screen.PutText(1, 1, "TOP ROW", kAttrNormal);
  screen.PutText(23, 1, "BOTTOM", kAttrNormal);
  ClrEol(door, 23, 1, 0);
  EXPECT_EQ(screen.RowText(1).substr(0, 7), "TOP ROW");
  EXPECT_EQ(screen.RowText(23), std::string(80, ' '));
  ClrMol(door, 23, 1, 10, 0);
  EXPECT_EQ(screen.RowText(1).substr(0, 7), "TOP ROW");
}

TEST_F(DoorTest, ClrMolRefusesCountsPastColumn79) {
  RemoteAnsiCaller();
  // Count 80 from column 1 is just past the limit of 79. The largest int guards the range check
  // itself, since adding the column to it would overflow.
  for (int count : {80, 2147483647}) {
    SCOPED_TRACE(count);
    ClrMol(door, 1, 1, count, 0);
    EXPECT_EQ(TakeSent(), "");
  }
}

}  // namespace
}  // namespace lintel

/*
 * Drives a Screen through its BIOS-like calls and reads the cells, cursor and window back, with no
 * terminal involved. The tests work on the fixture's screen s, apart from the first, which makes
 * its own to see the starting state. Teletype output moves the cursor and scrolls; direct writes
 * must leave it where it was.
 */
#include "platform/screen.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/testing/screen_fixture.h"

namespace lintel {
namespace {

using ScreenTest = ScreenFixture;

// --- BIOS-like services ---

TEST_F(ScreenTest, StartsBlankInNormalAttribute) {
  Screen fresh;
  EXPECT_EQ(fresh.Dump(), BlankDump());
  EXPECT_EQ(fresh.at(25, 80), (Screen::Cell{' ', kAttrNormal}));
  EXPECT_EQ(fresh.window_top(), 1);
  EXPECT_EQ(fresh.window_bottom(), 25);
}

TEST_F(ScreenTest, TeletypeWritesInTextAttributeAndActsOnControls) {
  s.SetTextAttr(Attr(14, 1));
  s.SetCursor(3, 1);
  // Five letters put the cursor on column 6; two backspaces take it to 4 without erasing, so XY
  // replaces lo. After the carriage return J replaces H, and the line feed keeps column 2, where K
  // lands.
  for (char c : std::string("Hello\b\bXY\a\rJ\nK")) s.Teletype(static_cast<uint8_t>(c));
  EXPECT_EQ(s.RowText(3), Pad("JelXY"));
  EXPECT_EQ(s.RowText(4), Pad(" K"));
  EXPECT_EQ(s.at(3, 4), (Screen::Cell{'X', Attr(14, 1)}));
  EXPECT_EQ(s.bells(), 1);
  EXPECT_EQ(s.cursor_row(), 4);
  EXPECT_EQ(s.cursor_col(), 3);
}

TEST_F(ScreenTest, TeletypeBackspaceStopsAtColumnOne) {
  s.SetCursor(5, 2);
  s.Teletype('\b');
  s.Teletype('\b');
  EXPECT_EQ(s.cursor_col(), 1);
  EXPECT_EQ(s.cursor_row(), 5);
}

TEST_F(ScreenTest, TeletypeWrapsAtColumn80) {
  s.SetCursor(7, 80);
  s.Teletype('X');
  // The wrap comes with the write to column 80 itself, not with the next character.
  EXPECT_EQ(s.cursor_row(), 8);
  EXPECT_EQ(s.cursor_col(), 1);
  s.Teletype('Y');
  EXPECT_EQ(s.at(7, 80).ch, 'X');
  EXPECT_EQ(s.at(8, 1).ch, 'Y');
}

TEST_F(ScreenTest, TeletypeScrollsOnlyTheWindow) {
  DrawStatusRows();
  s.PutText(1, 1, "first", kAttrNormal);
  s.PutText(23, 1, "bottom", kAttrNormal);
  s.SetTextAttr(Attr(7, 4));
  s.SetCursor(23, 7);
  s.Teletype('\n');
  EXPECT_EQ(s.RowText(1), Pad(""));  // "first" scrolled off the top
  EXPECT_EQ(s.RowText(22), Pad("bottom"));
  EXPECT_EQ(s.RowText(23), Pad(""));
  EXPECT_EQ(s.at(23, 1).attr, Attr(7, 4));  // the new row in the text attribute
  EXPECT_EQ(s.cursor_row(), 23);
  EXPECT_EQ(s.cursor_col(), 7);
  ExpectStatusRowsIntact();
}

TEST_F(ScreenTest, WindowAndCursorAreClamped) {
  s.SetCursor(0, 99);
  EXPECT_EQ(s.cursor_row(), 1);
  EXPECT_EQ(s.cursor_col(), 80);
  s.SetCursor(30, -4);
  EXPECT_EQ(s.cursor_row(), 25);
  EXPECT_EQ(s.cursor_col(), 1);
  s.SetWindow(5, 10);  // the cursor is brought inside
  EXPECT_EQ(s.cursor_row(), 10);
  s.SetWindow(0, 40);
  EXPECT_EQ(s.window_top(), 1);
  EXPECT_EQ(s.window_bottom(), 25);
  // The bottom is clamped to the top, not swapped with it: a window of one row.
  s.SetWindow(20, 3);
  EXPECT_EQ(s.window_top(), 20);
  EXPECT_EQ(s.window_bottom(), 20);
}

TEST_F(ScreenTest, DirectWritesDoNotMoveTheCursor) {
  s.SetCursor(2, 2);
  // Columns 75 to 80 take six characters, 0 to 5.
  s.PutText(24, 75, "0123456789", Attr(0, 7));  // cut at the end of the row
  s.PutCell(25, 80, 'Z', Attr(15, 4));
  s.PutCell(26, 1, 'Q', kAttrNormal);  // off the screen: ignored
  s.PutCell(1, 0, 'Q', kAttrNormal);
  // The letters a and b fall on columns -1 and 0, so c is the first one written, at column 1.
  s.PutText(3, -1, "abcd", kAttrNormal);  // starts off the left edge
  EXPECT_EQ(s.RowText(24), Pad(std::string(74, ' ') + "012345"));
  EXPECT_EQ(s.at(24, 80).attr, Attr(0, 7));
  EXPECT_EQ(s.at(25, 80), (Screen::Cell{'Z', Attr(15, 4)}));
  EXPECT_EQ(s.RowText(3), Pad("cd"));
  EXPECT_EQ(s.RowText(1), Pad(""));
  EXPECT_EQ(s.cursor_row(), 2);
  EXPECT_EQ(s.cursor_col(), 2);
}

TEST_F(ScreenTest, ClearRowsFillsInAttribute) {
  FillWith('x');
  // Row 30 is cut to 25.
  s.ClearRows(24, 30, Attr(0, 7));
  EXPECT_EQ(s.RowText(23), std::string(80, 'x'));
  EXPECT_EQ(s.RowText(24), Pad(""));
  EXPECT_EQ(s.at(25, 80), (Screen::Cell{' ', Attr(0, 7)}));
  EXPECT_EQ(s.at(23, 80).attr, kAttrNormal);
}

TEST_F(ScreenTest, DumpHasRawBytesOf25Rows) {
  s.PutCell(1, 1, 219, kAttrNormal);
  s.PutCell(25, 80, 0x01, kAttrNormal);
  std::string dump = s.Dump();
  // 25 rows of 80 and 24 line ends between them; none follows the last row, so back() is cell (25,
  // 80).
  ASSERT_EQ(dump.size(), 25u * 80u + 24u);
  EXPECT_EQ(static_cast<uint8_t>(dump[0]), 219);
  EXPECT_EQ(dump[80], '\n');
  EXPECT_EQ(dump.back(), '\x01');
}

}  // namespace
}  // namespace lintel

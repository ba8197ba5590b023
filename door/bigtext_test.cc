/*
 * Checks the local screen's drawing and attribute routines by calling them through the fixture's
 * door and reading cells, row text and cursor back from its screen. The big letters are compared
 * with the font table itself, so a separate test looks for blank or repeated glyphs in that table.
 * Rows and columns count from 1, but row strings and saved cells are indexed from 0.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "door/screen_ops.h"
#include "door/testing/door_fixture.h"

namespace lintel {
namespace {

class LocalScreenTest : public DoorTest {};

TEST_F(LocalScreenTest, BigTextSetsExactlyTheGlyphCells) {
  uint8_t attr = 0;
  MakeAttr(31, 4, attr);
  // Foreground 31 is colour 15 plus 16 for blink, so the byte is 128 + 4 * 16 + 15 = 207.
  ASSERT_EQ(attr, 207);
  const std::string text = "ERROR!";
  BigText(door, text, "#", 8, 20, attr);

  // The whole screen is compared, so a stray cell outside the text fails too. At row 8, column 29,
  // r is 0 and x is 9: the second letter's top row, bit 0x40.
  for (int row = 1; row <= 25; ++row) {
    for (int col = 1; col <= 80; ++col) {
      int r = row - 8, x = col - 20;
      bool set = false;
      if (r >= 0 && r < 8 && x >= 0 && x < 8 * static_cast<int>(text.size())) {
        uint8_t bits = FontGlyph(static_cast<unsigned char>(text[x / 8]))[r];
        set = (bits & (0x80 >> (x % 8))) != 0;
      }
      const Screen::Cell want = set ? Screen::Cell{'#', 207} : Screen::Cell{};
      EXPECT_EQ(screen.at(row, col), want) << row << "," << col;
    }
  }
  // The top of the "E": a bar across the glyph.
  EXPECT_EQ(screen.RowText(8).substr(19, 8), "######  ");
  // Drawing cell by cell must leave the cursor where it was.
  EXPECT_EQ(screen.cursor_row(), 1);
  EXPECT_EQ(screen.cursor_col(), 1);
}

TEST_F(LocalScreenTest, BigTextFillsWithABlockByDefaultAndLeavesClearBitsAlone) {
  // With the text starting on row 1, row 3 meets a glyph row without set bits, so the letters put
  // here must survive.
  screen.PutText(3, 1, std::string(80, 'z'), Attr(2, 0));
  BigText(door, "-", "", 1, 1, Attr(14, 1));
  // The "-" glyph has one bar on its fourth row.
  EXPECT_EQ(screen.RowText(3), std::string(80, 'z'));
  const std::string row4 = screen.RowText(4);
  EXPECT_EQ(row4.substr(0, 8), "\xDB\xDB\xDB\xDB\xDB\xDB  ");
  EXPECT_EQ(screen.at(4, 1).attr, Attr(14, 1));
  EXPECT_EQ(screen.at(4, 7), Screen::Cell{});
}

TEST_F(LocalScreenTest, BigTextClipsAtTheScreenEdges) {
  const std::string before = screen.Dump();
  // Only columns 75 to 80 of the first letter and rows 22 to 25 fit; the second letter would start
  // at column 83.
  BigText(door, "WWWWWWWWWWWWWWWWWWWW", "#", 22, 75, 7);
  for (int row = 1; row <= 21; ++row) EXPECT_EQ(screen.RowText(row), std::string(80, ' '));
  EXPECT_NE(screen.RowText(22).substr(74), std::string(6, ' '));
  // Row 1 shows the glyph's fifth row; the two letters cover columns -5 to 10.
  BigText(door, "WW", "#", -3, -5, 7);
  EXPECT_NE(screen.RowText(1).substr(0, 11), std::string(11, ' '));
  BigText(door, "WW", "#", 30000, 30000, 7);
  BigText(door, "WW", "#", -30000, -30000, 7);
  BigText(door, "\x80\xFF", "#", 10, 10, 7);  // the upper half has no glyphs
  EXPECT_EQ(screen.RowText(10), std::string(80, ' '));
  EXPECT_NE(screen.Dump(), before);
}

TEST_F(LocalScreenTest, FontHasADistinctGlyphForEveryPrintableCharacter) {
  std::set<std::array<uint8_t, 8>> seen;
  for (int ch = 33; ch <= 126; ++ch) {
    SCOPED_TRACE(ch);
    const auto& glyph = FontGlyph(static_cast<unsigned char>(ch));
    EXPECT_NE(glyph, (std::array<uint8_t, 8>{})) << "blank glyph";
    // The insertion reports false when an equal glyph is already in the set.
    EXPECT_TRUE(seen.insert(glyph).second) << "same glyph as another character";
  }
  EXPECT_EQ(FontGlyph(' '), (std::array<uint8_t, 8>{}));
  EXPECT_EQ(FontGlyph(200), (std::array<uint8_t, 8>{}));
}

// The blank keeps the erased cell's own attribute, as BIOS teletype output writes only the
// character, whatever the current text colour.
TEST_F(LocalScreenTest, LocalBackspaceErasesTheCellToTheLeft) {
  struct {
    int row, col, want_row, want_col;
  } cases[] = {
      {5, 10, 5, 9},
      {5, 1, 4, 80},
      {1, 1, 1, 1},
      {23, 80, 23, 79},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.col));
    // Refilled for each case, since the previous one left a blank behind.
    for (int row = 1; row <= 23; ++row) screen.PutText(row, 1, std::string(80, 'x'), Attr(14, 2));
    screen.SetTextAttr(Attr(3, 1));
    screen.SetCursor(c.row, c.col);
    int row = 0, col = 0;
    LocalBackspace(door, row, col);
    EXPECT_EQ(row, c.want_row);
    EXPECT_EQ(col, c.want_col);
    EXPECT_EQ(screen.cursor_row(), c.want_row);
    EXPECT_EQ(screen.cursor_col(), c.want_col);
    EXPECT_EQ(screen.at(c.want_row, c.want_col), (Screen::Cell{' ', Attr(14, 2)}));
    // Only at the top left corner is the starting cell itself the one erased.
    EXPECT_EQ(screen.at(c.row, c.col).ch, c.row == 1 && c.col == 1 ? ' ' : 'x');
  }
}

TEST_F(LocalScreenTest, MakeAttrAndSplitAttrRoundTrip) {
  for (int fg = 0; fg <= 31; ++fg) {
    for (int bg = 0; bg <= 7; ++bg) {
      uint8_t attr = 0;
      MakeAttr(fg, bg, attr);
      EXPECT_EQ(attr, Attr(fg & 15, bg, fg >= 16)) << fg << "," << bg;
      int fg_out = -1, bg_out = -1;
      SplitAttr(fg_out, bg_out, attr);
      EXPECT_EQ(fg_out, fg);
      EXPECT_EQ(bg_out, bg);
    }
  }
  uint8_t attr = 0;
  MakeAttr(2, 12, attr);  // a background above 7 reaches the blink bit
  // 12 * 16 + 2 = 194, which is 0xC2.
  EXPECT_EQ(attr, 0xC2);
}

TEST_F(LocalScreenTest, ScrSaveCopiesCellsInReadingOrder) {
  screen.PutCell(1, 1, 'A', Attr(14, 4));
  screen.PutCell(2, 80, 'B', Attr(1, 7, true));
  screen.PutCell(25, 80, 'C', 0x1F);
  SavedScreen saved{};
  ScrSave(door, saved, 0, 1);
  EXPECT_EQ(saved[0], 0x4E41);
  // Index (2 - 1) * 80 + 79 = 159; the attribute is the high byte, the character the low one.
  EXPECT_EQ(saved[159], 0xF142);
  EXPECT_EQ(saved[1999], 0x1F43);
  // An untouched cell is saved as a space with attribute 7, not as zero.
  EXPECT_EQ(saved[1], 0x0720);
}

}  // namespace
}  // namespace lintel

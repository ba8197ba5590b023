#include "game/screens/screen_art.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "game/screens/testing/draw_check.h"
#include "platform/screen.h"

namespace bramwell {

using lintel::Attr;
using lintel::kAttrNormal;
using lintel::Screen;

namespace {

// The cells of the rendering against the picture's: a blank shows only its background.
void ExpectShows(const Screen& screen, const Picture& picture) {
  for (int row = 1; row <= Picture::kRows; ++row) {
    for (int col = 1; col <= Picture::kCols; ++col) {
      const Screen::Cell& want = picture.at(row, col);
      const Screen::Cell& got = screen.at(row, col);
      SCOPED_TRACE(testing::Message() << "row " << row << ", column " << col);
      ASSERT_EQ(got.ch, want.ch);
      if (want.ch == ' ') {
        ASSERT_EQ(got.attr & 0x70, want.attr & 0x70);
      } else {
        ASSERT_EQ(got.attr, want.attr);
      }
    }
  }
}

Picture Read(const std::string& source) {
  Picture picture;
  std::string error;
  EXPECT_TRUE(ReadPicture(source, "test.screen", picture, error)) << error;
  return picture;
}

TEST(ScreenArtTest, SourceGivesGlyphsAndColoursCellForCell) {
  Picture picture = Read(
      "# a comment\r\n"
      "\r\n"
      "[picture]\r\n"
      "╔═╗ Hi\r\n"
      "\r\n"
      "  █░\r\n"
      "[background]\n"
      "   1\n"
      "\n"
      "  4\n"
      "[foreground]\n"
      "9 B e\n"
      "\n"
      " fF7\n");
  EXPECT_EQ(picture.at(1, 1), (Screen::Cell{0xC9, Attr(9, 0)}));
  EXPECT_EQ(picture.at(1, 2), (Screen::Cell{0xCD, Attr(7, 0)}));  // a blank colour is grey
  EXPECT_EQ(picture.at(1, 3), (Screen::Cell{0xBB, Attr(11, 0)}));
  EXPECT_EQ(picture.at(1, 4), (Screen::Cell{' ', Attr(7, 1)}));
  EXPECT_EQ(picture.at(1, 5), (Screen::Cell{'H', Attr(14, 0)}));
  EXPECT_EQ(picture.at(1, 6), (Screen::Cell{'i', Attr(7, 0)}));  // past the colour row
  EXPECT_EQ(picture.at(3, 3), (Screen::Cell{0xDB, Attr(15, 4)}));
  EXPECT_EQ(picture.at(3, 4), (Screen::Cell{0xB0, Attr(7, 0)}));
  EXPECT_EQ(picture.at(23, 80), (Screen::Cell{' ', Attr(7, 0)}));
}

TEST(ScreenArtTest, FaultsInTheSourceNameTheirLine) {
  const std::string wide(81, 'x');
  struct Case {
    std::string source;
    std::string error;
  } cases[] = {
      {"hello\n[picture]\n", "test.screen:1: text outside the sections"},
      {"[foreground]\n1\n", "test.screen:2: no [picture] section"},
      {"[picture]\nok\n[picture]\n", "test.screen:3: a second [picture]"},
      {"[picture]\n" + wide + "\n", "test.screen:2: 81 characters wide, more than 80"},
      {"[picture]\n╔══ € ══╗\n",
       "test.screen:2: column 5: a character that code page 437 cannot hold"},
      {"[picture]\nab\tc\n", "test.screen:2: column 3: a character that code page 437 cannot hold"},
      {"[picture]\n\n[foreground]\n\n12G\n",
       "test.screen:5: column 3: \"G\" is not a text colour 0-F"},
      {"[picture]\n[background]\n 8\n",
       "test.screen:3: column 2: \"8\" is not a background colour 0-7"},
      {"[picture]\n[foreground]\n" + wide + "\n", "test.screen:3: 81 cells wide, more than 80"},
      {"[picture]\n" + std::string(23, '\n') + "x\n", "test.screen:25: beyond row 23"},
      {"[picture]\n" + std::string(22, '\n') + std::string(79, ' ') + "x\n",
       "test.screen:24: row 23, column 80: the last cell of the picture stays blank on black"},
      {"[picture]\n[background]\n" + std::string(22, '\n') + std::string(79, ' ') + "1\n",
       "test.screen:25: row 23, column 80: the last cell of the picture stays blank on black"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    Picture picture;
    std::string error;
    EXPECT_FALSE(ReadPicture(c.source, "test.screen", picture, error));
    EXPECT_EQ(error, c.error);
  }
  // Blank rows past row 23 are only the end of the file.
  Picture picture;
  std::string error;
  EXPECT_TRUE(ReadPicture("[picture]\n" + std::string(26, '\n') + "   \n", "t", picture, error));
}

// Drawn pictures show every cell again, and the cursor never leaves rows 1 to 23 on the way:
// no line end, no wrap below the picture, so a caller's terminal never scrolls.
TEST(ScreenArtTest, DrawnPictureShowsEveryCellWithoutLeavingItsRows) {
  std::mt19937 random(437);
  const uint8_t glyphs[] = {' ',  ' ',  ' ',  ' ',  'A',  'z',  '5',
                            0xDB, 0xDC, 0xDF, 0xB0, 0xC4, 0xFF, 0x80};
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    Picture picture;
    uint8_t attr = kAttrNormal;
    for (Screen::Cell& cell : picture.cells) {
      // Runs of one colour, as in real art, with every kind of change between them.
      if (random() % 6 == 0) attr = static_cast<uint8_t>(random() % 128);
      cell = Screen::Cell{glyphs[random() % sizeof glyphs], attr};
    }
    picture.at(23, 80) = Screen::Cell{' ', Attr(7, 0)};

    Screen screen;
    ASSERT_EQ(DrawKeepingToRows(screen, DrawAnsi(picture)), "");
    ExpectShows(screen, picture);
    EXPECT_EQ(screen.text_attr(), kAttrNormal);
    EXPECT_EQ(screen.cursor_row(), 23);
    EXPECT_EQ(screen.cursor_col(), 1);
  }
}

TEST(ScreenArtTest, DrawingSkipsWhatAClearedScreenShowsAlready) {
  Picture picture = Read("[picture]\n\n  ab          c\n[background]\n\n     1\n");
  // The blank row is left out, the blank on blue is drawn, the long gap is a cursor move.
  EXPECT_EQ(DrawAnsi(picture), "\x1b[0m\x1b[2;3Hab \x1b[44m \x1b[8C\x1b[40mc\x1b[0m\x1b[23;1H\x1a");
  Screen screen;
  EXPECT_EQ(DrawKeepingToRows(screen, DrawAnsi(picture)), "");
  ExpectShows(screen, picture);
  EXPECT_EQ(DrawAnsi(Read("[picture]\n")), "\x1b[0m\x1b[0m\x1b[23;1H\x1a");
}

}  // namespace
}  // namespace bramwell

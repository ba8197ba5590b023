/*
 * Feeds byte strings to an AnsiInterpreter and checks what they leave on the Screen: cell
 * contents, cursor position, text attribute and bell count. Cases that must start clean build
 * their own Screen and interpreter, while the other tests write through the fixture's pair. That
 * matters because the parser state, saved cursor and text attribute persist from one Write to the
 * next. Several tests also fill or draw the rows below the text window first, to show that
 * clearing, scrolling and positioning leave them alone.
 */
#include "platform/ansi_interpreter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/testing/screen_fixture.h"

namespace lintel {
namespace {

class AnsiInterpreterTest : public ScreenFixture {
 protected:
  // Bound to the base fixture's screen, which is constructed before this member and destroyed
  // after it, as the interpreter's reference needs.
  AnsiInterpreter console{s};
};

// The expected absolute cursor position after the input, starting from row 10, column 10 in a
// window of rows 1 to 23.
struct MoveCase {
  const char* input;
  int row, col;
};

TEST_F(AnsiInterpreterTest, ConsoleCursorSequencesStayInWindow) {
  // Values are capped while being read and clamped when used: the row 99999999999 stops at 9999,
  // then becomes 23. In the last case the 17th parameter exceeds kMaxParams, so the parser enters
  // kCsiIgnore and the H moves nothing.
  static const MoveCase kCases[] = {
      {"\x1b[5;10H", 5, 10},
      {"\x1b[5;10f", 5, 10},
      {"\x1b[H", 1, 1},
      {"\x1b[;7H", 1, 7},
      {"\x1b[12H", 12, 1},
      {"\x1b[0;0H", 1, 1},
      {"\x1b[24;1H", 23, 1},
      {"\x1b[30;100f", 23, 80},
      {"\x1b[99999999999;5H", 23, 5},
      {"\x1b[A", 9, 10},
      {"\x1b[3A", 7, 10},
      {"\x1b[0A", 9, 10},
      {"\x1b[99A", 1, 10},
      {"\x1b[B", 11, 10},
      {"\x1b[99B", 23, 10},
      {"\x1b[5C", 10, 15},
      {"\x1b[99C", 10, 80},
      {"\x1b[4D", 10, 6},
      {"\x1b[99D", 10, 1},
      {"\x1b[s\x1b[20;30H\x1b[u", 10, 10},
      {"\r", 10, 1},
      {"\n", 11, 10},
      {"\b", 10, 9},
      {"\x1b[=7h", 10, 10},
      {"\x1b[?7l", 10, 10},
      {"\x1b[6n", 10, 10},
      {"\x1b[2Z", 10, 10},
      {"\x1b[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17H", 10, 10},
  };
  for (const MoveCase& c : kCases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.input)));
    Screen t;
    AnsiInterpreter t_console(t);
    t.SetWindow(1, 23);
    // Starting away from the edges and from home makes a move in any direction visible, and tells
    // a dropped sequence from one that homes the cursor.
    t.SetCursor(10, 10);
    t_console.Write(c.input);
    EXPECT_EQ(t.cursor_row(), c.row);
    EXPECT_EQ(t.cursor_col(), c.col);
    EXPECT_EQ(t.Dump(), BlankDump());  // no sequence leaves a trace of itself
  }
}

// SCP stores the position as it stands, and RCP clamps it against the window in force at the
// restore: the saved row 25 becomes 23, while column 4 is kept.
TEST_F(AnsiInterpreterTest, ConsoleRestoreComesBackIntoTheWindow) {
  s.SetWindow(1, 25);
  console.Write("\x1b[25;4H\x1b[s");
  s.SetWindow(1, 23);
  console.Write("\x1b[u");
  EXPECT_EQ(s.cursor_row(), 23);
  EXPECT_EQ(s.cursor_col(), 4);
}

struct SgrCase {
  const char* input;
  uint8_t attr;
};

TEST_F(AnsiInterpreterTest, ConsoleSgrSetsPcAttribute) {
  // Parameters apply from left to right. For 1;5;33;44 the attribute goes 0x07, 0x0F, 0x8F, 0x8E,
  // 0x9E; for 1;34;7 it goes 0x0F, 0x09, then 0x18, because reverse swaps the colours but leaves
  // the bright bit in place.
  static const SgrCase kCases[] = {
      {"\x1b[1m", 0x0F},          {"\x1b[5m", 0x87},
      {"\x1b[31m", 0x04},         {"\x1b[32m", 0x02},
      {"\x1b[33m", 0x06},         {"\x1b[34m", 0x01},
      {"\x1b[35m", 0x05},         {"\x1b[36m", 0x03},
      {"\x1b[30;47m", 0x70},      {"\x1b[1;31m", 0x0C},
      {"\x1b[1m\x1b[32m", 0x0A},  {"\x1b[45m", 0x57},
      {"\x1b[1;5;33;44m", 0x9E},  {"\x1b[1;31;44m\x1b[0m", 0x07},
      {"\x1b[1;31m\x1b[m", 0x07}, {"\x1b[1;31;0m", 0x07},
      {"\x1b[5;1;m", 0x07},       {"\x1b[7m", 0x70},
      {"\x1b[1;34;7m", 0x18},     {"\x1b[8m", 0x07},
  };
  for (const SgrCase& c : kCases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.input)));
    Screen t;
    AnsiInterpreter t_console(t);
    t_console.Write(c.input);
    EXPECT_EQ(t.text_attr(), c.attr);
  }
}

TEST_F(AnsiInterpreterTest, ConsoleTextTakesTheAttribute) {
  console.Write("\x1b[1;33;44mHi\x1b[0m!");
  EXPECT_EQ(s.at(1, 1), (Screen::Cell{'H', 0x1E}));
  EXPECT_EQ(s.at(1, 2), (Screen::Cell{'i', 0x1E}));
  EXPECT_EQ(s.at(1, 3), (Screen::Cell{'!', kAttrNormal}));
}

TEST_F(AnsiInterpreterTest, ConsoleEraseDisplayClearsWindowInColour) {
  FillWith('x');
  s.SetCursor(5, 10);
  // The 44 only changes the background, giving grey on blue, and the erase then fills with that
  // attribute up to the window's last cell.
  console.Write("\x1b[44m\x1b[2J");
  for (int row = 1; row <= 23; ++row) EXPECT_EQ(s.RowText(row), Pad("")) << row;
  EXPECT_EQ(s.at(23, 80).attr, Attr(7, 1));
  EXPECT_EQ(s.RowText(24), std::string(80, 'x'));
  EXPECT_EQ(s.RowText(25), std::string(80, 'x'));
  EXPECT_EQ(s.cursor_row(), 1);
  EXPECT_EQ(s.cursor_col(), 1);
}

TEST_F(AnsiInterpreterTest, ConsoleEraseLineForms) {
  struct {
    const char* input;
    std::string row;
  } cases[] = {
      {"\x1b[K", std::string(77, 'x') + "   "},
      {"\x1b[0K", std::string(77, 'x') + "   "},
      {"\x1b[1K", std::string(78, ' ') + "xx"},
      {"\x1b[2K", std::string(80, ' ')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.input)));
    FillWith('x');
    // The screen and interpreter are shared by all the cases, so each one refills the screen and
    // puts the cursor back. From column 78, mode 0 blanks columns 78 to 80 and mode 1 blanks 1 to
    // 78, cursor cell included.
    console.Write("\x1b[1;31m\x1b[3;78H");
    console.Write(c.input);
    EXPECT_EQ(s.RowText(3), c.row);
    // Column 78 lies in the erased range of every mode, so this one cell can check the colour for
    // all of them.
    EXPECT_EQ(s.at(3, 78).attr, Attr(12, 0));
    EXPECT_EQ(s.RowText(2), std::string(80, 'x'));
    EXPECT_EQ(s.RowText(4), std::string(80, 'x'));
    EXPECT_EQ(s.cursor_col(), 78);
  }
}

TEST_F(AnsiInterpreterTest, ConsoleFormFeedClearsWindowAndHomes) {
  FillWith('x');
  s.SetTextAttr(Attr(7, 2));
  s.SetCursor(9, 9);
  console.Write("\f");
  EXPECT_EQ(s.RowText(23), Pad(""));
  EXPECT_EQ(s.at(1, 1).attr, Attr(7, 2));
  EXPECT_EQ(s.RowText(24), std::string(80, 'x'));
  EXPECT_EQ(s.cursor_row(), 1);
  EXPECT_EQ(s.cursor_col(), 1);
}

TEST_F(AnsiInterpreterTest, ConsoleControlsAndTabs) {
  // The tab after "ab" writes blanks in columns 3 to 8, so X lands in column 9. A tab at column 1
  // already stands on a stop and still advances eight columns. The backspace only moves the
  // cursor; Z then overwrites Q.
  console.Write("ab\tX\r\n\tY\aQ\bZ");
  EXPECT_EQ(s.RowText(1), Pad("ab      X"));
  EXPECT_EQ(s.RowText(2), Pad("        YZ"));
  EXPECT_EQ(s.bells(), 1);
}

TEST_F(AnsiInterpreterTest, ConsoleDropsStrayEscapeButKeepsTheText) {
  // The first ESC is dropped and q printed; of the two in a row, the second keeps the parser in
  // kEscape, so the "[" still opens a sequence.
  console.Write("\x1bqZ\x1b\x1b[1;2HW");
  EXPECT_EQ(s.RowText(1), Pad("qW"));  // "qZ", then W at (1,2) over the Z
}

TEST_F(AnsiInterpreterTest, ConsoleScrollsInsideWindowLeavingStatusRows) {
  DrawStatusRows();
  // Two scrolls happen here: the line feed lifts "last" to row 22, then the wrap after column 80
  // lifts it to 21 and "new" to 22.
  console.Write("\x1b[23;1Hlast\r\nnew\x1b[23;78HABCDE");
  EXPECT_EQ(s.RowText(21), Pad("last"));
  EXPECT_EQ(s.RowText(22), Pad("new" + std::string(74, ' ') + "ABC"));
  EXPECT_EQ(s.RowText(23), Pad("DE"));
  EXPECT_EQ(s.cursor_row(), 23);
  EXPECT_EQ(s.cursor_col(), 3);
  ExpectStatusRowsIntact();
}

TEST_F(AnsiInterpreterTest, ConsoleWritesIntoWindowWhenCursorStandsBelowIt) {
  DrawStatusRows();
  s.SetCursor(24, 5);  // the status-line drawing left the cursor there
  // Write first pulls the cursor from row 24 to 23, so A lands in the window; the CUP to row 25 is
  // clamped the same way.
  console.Write("A\x1b[25;1HB\x1b[2J");
  EXPECT_EQ(s.cursor_row(), 1);
  ExpectStatusRowsIntact();
  s.SetCursor(25, 1);
  console.Write("C");
  EXPECT_EQ(s.at(23, 1).ch, 'C');
  ExpectStatusRowsIntact();
}

TEST_F(AnsiInterpreterTest, ConsoleWrapsAtColumn80) {
  console.Write("\x1b[5;79HABC");
  EXPECT_EQ(s.at(5, 79).ch, 'A');
  EXPECT_EQ(s.at(5, 80).ch, 'B');
  EXPECT_EQ(s.at(6, 1).ch, 'C');
}

TEST_F(AnsiInterpreterTest, ConsoleSequencesSplitAcrossWrites) {
  const std::string input =
      "\x1b[2J\x1b[1;33;44mTitle\x1b[0m\x1b[10;20Hmid\x1b[s\x1b[3A\x1b[K\x1b[u"
      "\x1b[5m*\x1b[=7h\x1b[23;75Hwrap around\r\nscroll";
  Screen whole, bytewise;
  AnsiInterpreter whole_console(whole), bytewise_console(bytewise);
  whole.SetWindow(1, 23);
  bytewise.SetWindow(1, 23);
  whole_console.Write(input);
  // One byte per Write cuts every sequence at every possible point, so the results agree only if
  // nothing is lost between calls.
  for (char c : input) bytewise_console.Write(std::string(1, c));
  EXPECT_EQ(bytewise.cells(), whole.cells());
  EXPECT_EQ(bytewise.cursor_row(), whole.cursor_row());
  EXPECT_EQ(bytewise.cursor_col(), whole.cursor_col());
  EXPECT_EQ(bytewise.text_attr(), whole.text_attr());
  // "mid*" was written in row 10; the wrap and the line feed in row 23 scrolled it up twice.
  EXPECT_EQ(whole.RowText(8), Pad(std::string(19, ' ') + "mid*"));
  EXPECT_EQ(whole.at(8, 23), (Screen::Cell{'*', 0x87}));
  EXPECT_EQ(whole.RowText(21), Pad(std::string(74, ' ') + "wrap a"));
  EXPECT_EQ(whole.RowText(22), Pad("round"));
  EXPECT_EQ(whole.RowText(23), Pad("scroll"));
}

// A write that ends inside a sequence (a screen file cut short, a block boundary) leaves the
// device inside it: the next write goes on with it, unless it starts with an ESC of its own.
TEST_F(AnsiInterpreterTest, ConsoleStateCarriesOverToTheNextWrite) {
  struct {
    const char* first;
    const char* second;
    int row, col;  // where the X stands
    uint8_t attr;
  } cases[] = {
      {"\x1b[10;2", "5HX", 10, 25, kAttrNormal}, {"\x1b[10;2", "\x1b[3;4HX", 3, 4, kAttrNormal},
      {"\x1b", "[5;6HX", 5, 6, kAttrNormal},     {"\x1b[1;3", "1mX", 1, 1, Attr(kLightRed, kBlack)},
      {"\x1b[7;2", "HX", 7, 2, kAttrNormal},  // a text's first letter ends the sequence
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.first) + c.second));
    Screen t;
    AnsiInterpreter t_console(t);
    t.SetWindow(1, 23);
    t_console.Write(c.first);
    // Confirms that the first piece really stops inside a sequence, so that the second piece
    // exercises the carry-over.
    EXPECT_NE(t_console.state(), AnsiInterpreter::State::kGround);
    t_console.Write(c.second);
    EXPECT_EQ(t.at(c.row, c.col), (Screen::Cell{'X', c.attr}));
    EXPECT_EQ(t_console.state(), AnsiInterpreter::State::kGround);
  }
}

TEST_F(AnsiInterpreterTest, ConsoleSurvivesGarbage) {
  DrawStatusRows();
  std::string garbage;
  uint32_t x = 12345;
  for (int i = 0; i < 200000; ++i) {
    // A fixed seed and wrapping unsigned arithmetic give the same bytes on each run, so a failure
    // can be repeated.
    x = x * 1103515245u + 12345u;
    uint8_t b = static_cast<uint8_t>(x >> 16);
    // Lean towards the bytes that drive the interpreter.
    static const char kHot[] = "\x1b[;0123456789HfABCDJKmsu?=\r\n\b\f\t";
    // Odd bytes are replaced by one from kHot; the subtraction keeps its terminating NUL out of
    // the choice.
    if (b & 1) b = static_cast<uint8_t>(kHot[(b >> 1) % (sizeof kHot - 1)]);
    garbage.push_back(static_cast<char>(b));
  }
  // Exceeds both limits at once: the long number stays at 9999, and the run of separators opens
  // too many parameters, so the final m is ignored.
  garbage += "\x1b[" + std::string(5000, '9') + ";" + std::string(5000, ';') + "m";
  garbage += "\x1b[" + std::string(100000, '7');  // left unfinished
  console.Write(garbage);
  ExpectStatusRowsIntact();
  EXPECT_GE(s.cursor_row(), 1);
  EXPECT_LE(s.cursor_row(), 23);
  // Whatever state the garbage left, a new sequence is understood.
  console.Write("\x1b[0m\x1b[2;3HZ");
  EXPECT_EQ(s.at(2, 3), (Screen::Cell{'Z', kAttrNormal}));
}

}  // namespace
}  // namespace lintel

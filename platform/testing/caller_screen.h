// Whole screens for tests: what a caller's terminal shows of the bytes the door sends, read back
// as rows of text and as a colour map, and compared with expected multi-line texts.
//
// A dump has one line for each row, each line ended by "\n" and without its blanks at the end;
// the text is in UTF-8 (code page 437 glyphs: "═", "█"). The colour map has one character a
// cell: a blank on black shows as a blank (whatever its colour, since nothing of it is seen),
// every other cell as the letter of its attribute, or "?" when the legend has none (the map then
// ends with a line for each such attribute, which no expected map holds).
// The default legend gives each of the 16 colours on black a letter: dark ones in lower case,
// bright ones in upper case (k black, b blue, g green, c cyan, r red, m magenta, y brown,
// w white; K dark grey, B, G, C, R, M, Y yellow, W bright white). A test adds letters of its own
// for other attributes; they are looked up first.
//
// Expected screens are raw literals that start on the line after the opening quote:
//   EXPECT_TRUE(SameScreen(ScreenAfter(sent), Shot(R"(
//   first row
//   ...
//   )", R"(
//   WWWWW WWW
//   ...
//   )")));
#ifndef PLATFORM_TESTING_CALLER_SCREEN_H_
#define PLATFORM_TESTING_CALLER_SCREEN_H_

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ansi_interpreter.h"
#include "platform/screen.h"

namespace lintel {

struct ColourLetter {
  char letter;
  uint8_t attr;
};
using Legend = std::vector<ColourLetter>;

// Rows first..last of a screen as text, and as a colour map with `extra` letters before the
// default legend.
std::string ScreenText(const Screen& screen, int first, int last);
std::string ColourMap(const Screen& screen, int first, int last, const Legend& extra = {});

// Compares a dump with the expected one. On a difference: each differing row, numbered, both
// ways, then the whole dump to paste in; `what` names the dump in the message ("text").
::testing::AssertionResult RowsAre(std::string_view what, const std::string& actual,
                                   std::string_view expected);

// The caller's screen: the 23 rows the door writes to, fed through the console device as the
// door's own mirror shows them (a line end on row 23 scrolls rows 1 to 23).
class CallerScreen {
 public:
  static constexpr int kRows = 23;

  explicit CallerScreen(Legend extra = {});

  void Feed(std::string_view bytes) { console_.Write(bytes); }
  std::string Text() const { return ScreenText(screen_, 1, kRows); }
  std::string Colours() const { return ColourMap(screen_, 1, kRows, extra_); }
  const Screen& screen() const { return screen_; }

 private:
  Screen screen_;
  AnsiInterpreter console_{screen_};
  Legend extra_;
};

// A caller's screen at one moment: its text and its colour map.
struct ScreenShot {
  std::string text;
  std::string colours;
};

// An expected screen shot from two literals (a line end right after each opening quote is
// dropped).
ScreenShot Shot(std::string_view text, std::string_view colours);

// `text` written over row `row` of an expected shot from column `col` on, its characters in
// colour `letter` (a blank stays a blank in the map), or with the letters `colours` from `col`
// on: a screen that differs from another in a few values. SetRow replaces a whole row. For
// rows of ASCII text.
void Put(ScreenShot& shot, int row, int col, std::string_view text, char letter);
void Put(ScreenShot& shot, int row, int col, std::string_view text, std::string_view colours);
void SetRow(ScreenShot& shot, int row, std::string_view text, std::string_view colours);

// The caller's screen each time the bytes, fed from the start, reach the end of an occurrence
// of `marker` (the prompt that the door shows before it waits).
std::vector<ScreenShot> ScreensAt(std::string_view bytes, std::string_view marker,
                                  const Legend& extra = {});
// The caller's screen once all the bytes are shown.
ScreenShot ScreenAfter(std::string_view bytes, const Legend& extra = {});

// A shot against the expected one, and a series of shots against the expected series (as many,
// each the same); on a difference, RowsAre's report of each dump that differs.
::testing::AssertionResult SameScreen(const ScreenShot& got, const ScreenShot& want);
::testing::AssertionResult SameScreens(const std::vector<ScreenShot>& got,
                                       const std::vector<ScreenShot>& want);

}  // namespace lintel

#endif  // PLATFORM_TESTING_CALLER_SCREEN_H_

// RestoreScreen: the caller's rows of a saved screen replayed through Display, so that the
// caller's screen and the local one both get them back, in runs of cells of one colour.
#include <string>

#include "door/display.h"
#include "door/screen_rows.h"
#include "door/sysop_console.h"

namespace lintel {

namespace {

constexpr int kCols = 80;

// A cell's colour as Display takes it.
struct CellColour {
  int fg;
  int bg;
  int blink;
  bool operator==(const CellColour&) const = default;
};

CellColour ColourOf(uint16_t cell) {
  CellColour colour;
  SplitAttr(colour.fg, colour.bg, static_cast<uint8_t>(cell >> 8));
  colour.blink = colour.fg >= 16 ? 1 : 0;
  if (colour.fg >= 16) colour.fg -= 16;
  return colour;
}

void Show(Door& door, const std::string& text, const CellColour& colour) {
  if (text.empty()) return;  // an empty run would only send colour sequences
  Display(door, text, {.fg = colour.fg, .bg = colour.bg, .blink = colour.blink});
}

}  // namespace

void RestoreScreen(Door& door, const SavedScreen& buffer) {
  ClearScreen(door, kBlack);
  CellColour previous = ColourOf(buffer[0]);
  std::string run;
  for (int row = 1; row <= kCallerRows; ++row) {
    for (int col = 1; col <= kCols; ++col) {
      const uint16_t cell = buffer[static_cast<size_t>((row - 1) * kCols + (col - 1))];
      const char ch = static_cast<char>(cell & 0xFF);
      const CellColour colour = ColourOf(cell);
      if (colour == previous) {
        run.push_back(ch);
        continue;
      }
      Show(door, run, previous);
      Show(door, std::string(1, ch), colour);
      run.clear();
      previous = colour;
    }
    Show(door, run, previous);
    run.clear();
    // The row reached column 80, and both screens wrapped to the next row: that is its new
    // line, and a CR LF on top of it would leave an empty row and scroll at the bottom.
    if (row < kCallerRows) {
      door.st.CurRow = static_cast<int16_t>(row + 1);
      door.st.CurCol = 1;
    }
  }
}

}  // namespace lintel

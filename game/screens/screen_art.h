// The door's screens as editable art. Each screen has a source file in UTF-8 text: a picture
// of rows 1 to 23 of 80 columns drawn with the glyphs of code page 437, and beside it one colour
// map for the text colour and one for the background, cell for cell:
//
//   # comment lines (outside the sections)
//   [picture]
//   ╔══════ ... rows of the picture, at most 80 characters each
//   [foreground]
//   9999999 ... one hex digit a cell, 0-F (a blank or a missing cell: 7, light grey)
//   [background]
//   1111111 ... one digit a cell, 0-7 (a blank or a missing cell: 0, black)
//
// Every line of a section is a row, from row 1 on; a section ends at the next section line.
// The last cell of row 23 stays blank on black: a terminal that writes it moves its cursor
// below the picture.
// DrawAnsi turns a picture into the bytes of a screen file the door sends as they are.
#ifndef GAME_SCREENS_SCREEN_ART_H_
#define GAME_SCREENS_SCREEN_ART_H_

#include <array>
#include <string>
#include <string_view>

#include "platform/screen.h"

namespace bramwell {

// Rows 1 to 23 of the caller's screen, each cell a code page 437 character and an attribute.
// Rows 24 and 25 are the sysop's status lines: no screen draws there.
struct Picture {
  static constexpr int kRows = 23;
  static constexpr int kCols = 80;
  std::array<lintel::Screen::Cell, kRows * kCols> cells;

  lintel::Screen::Cell& at(int row, int col) { return cells[(row - 1) * kCols + (col - 1)]; }
  const lintel::Screen::Cell& at(int row, int col) const {
    return cells[(row - 1) * kCols + (col - 1)];
  }
};

// Reads the source of a screen. On a fault in it, returns false with `error` naming the line
// ("NAME:LINE: problem").
bool ReadPicture(std::string_view source, const std::string& name, Picture& picture,
                 std::string& error);

// The screen file of a picture: for each row that shows anything, a cursor position and the
// row's cells from its first to its last visible one, with a colour sequence wherever the
// colour changes. Blank cells on black are skipped (the door clears the screen before it shows
// one). It writes no line end, so no terminal scrolls or wraps because of it, leaves the colour
// reset and the cursor at row 23, column 1, and ends with the DOS end-of-file mark (26).
std::string DrawAnsi(const Picture& picture);

}  // namespace bramwell

#endif  // GAME_SCREENS_SCREEN_ART_H_

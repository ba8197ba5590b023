// Where the 80 by 25 local screen stands on the sysop's terminal, for the terminal's size:
//  - 80 by 25 or larger: the whole screen, at the top left;
//  - 80 columns by 24 rows: the two status lines on the last two rows and 22 of the caller's 23
//    rows above them: rows 1 to 22, or rows 2 to 23 while the cursor stands on row 23, so that
//    the cursor's row is always in view (the view moves up by one row when the caller's
//    cursor reaches the bottom, as a terminal would scroll);
//  - anything smaller: no screen, a notice of the size the door needs instead.
#ifndef PLATFORM_SCREEN_LAYOUT_H_
#define PLATFORM_SCREEN_LAYOUT_H_

#include <array>
#include <string>

#include "platform/screen.h"

namespace lintel {

inline constexpr int kLeastTerminalRows = 24;
inline constexpr int kLeastTerminalCols = Screen::kCols;

struct ScreenLayout {
  // False when the terminal is too small for the screen: the notice stands instead.
  bool fits = false;
  // The screen row (1-25) shown on each terminal row (0-based), 0 for a terminal row that
  // shows none.
  std::array<int, Screen::kRows> screen_row_on{};
  bool operator==(const ScreenLayout&) const = default;

  // The terminal row (0-based) that shows screen row `row`, or -1 when it is not in view.
  int TerminalRowOf(int row) const;
};

ScreenLayout LayoutFor(int terminal_rows, int terminal_cols, int cursor_row);

// The notice a terminal too small for the screen shows.
std::string TooSmallNotice(int terminal_rows, int terminal_cols);

}  // namespace lintel

#endif  // PLATFORM_SCREEN_LAYOUT_H_

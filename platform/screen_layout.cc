/*
 * LayoutFor fills a table from terminal row to screen row, which TerminalRowOf searches for the
 * reverse answer; a terminal too small keeps the table all zero.
 */
#include "platform/screen_layout.h"

namespace lintel {

int ScreenLayout::TerminalRowOf(int row) const {
  for (int t = 0; t < Screen::kRows; ++t) {
    // Zero marks a terminal row that shows nothing, so it must not count as a match.
    if (screen_row_on[t] == row && row != 0) return t;
  }
  return -1;
}

ScreenLayout LayoutFor(int terminal_rows, int terminal_cols, int cursor_row) {
  ScreenLayout layout;
  if (terminal_rows < kLeastTerminalRows || terminal_cols < kLeastTerminalCols) return layout;
  layout.fits = true;
  if (terminal_rows >= Screen::kRows) {
    for (int t = 0; t < Screen::kRows; ++t) layout.screen_row_on[t] = t + 1;
    return layout;
  }
  // One row short: the caller's rows give up their first or their last one.
  constexpr int kCallerRowsShown = kLeastTerminalRows - 2;
  // Cursor on row 23: terminal rows 0 to 21 show rows 2 to 23, and row 1 drops out.
  const int first = cursor_row == 23 ? 2 : 1;
  for (int t = 0; t < kCallerRowsShown; ++t) layout.screen_row_on[t] = first + t;
  layout.screen_row_on[kCallerRowsShown] = 24;
  layout.screen_row_on[kCallerRowsShown + 1] = 25;
  return layout;
}

std::string TooSmallNotice(int terminal_rows, int terminal_cols) {
  return "The door needs a terminal of at least " + std::to_string(kLeastTerminalCols) + " x " +
         std::to_string(kLeastTerminalRows) + "; this one is " + std::to_string(terminal_cols) +
         " x " + std::to_string(terminal_rows) + ".";
}

}  // namespace lintel

// The BIOS side of the local screen: text window, cursor, teletype output, direct cell writes
// and reading the model back. The console device's ANSI interpreter is in ansi_interpreter.cc.
#include "platform/screen.h"

#include <algorithm>

namespace lintel {

Screen::Screen() = default;

void Screen::SetWindow(int top, int bottom) {
  top = std::clamp(top, 1, kRows);
  bottom = std::clamp(bottom, top, kRows);
  window_top_ = top;
  window_bottom_ = bottom;
  cursor_row_ = std::clamp(cursor_row_, window_top_, window_bottom_);
}

void Screen::SetCursor(int row, int col) {
  cursor_row_ = std::clamp(row, 1, kRows);
  cursor_col_ = std::clamp(col, 1, kCols);
}

void Screen::Teletype(uint8_t ch) {
  switch (ch) {
    case '\r':
      cursor_col_ = 1;
      return;
    case '\n':
      break;  // the line feed below
    case '\b':
      if (cursor_col_ > 1) --cursor_col_;
      return;
    case '\a':
      Bell();
      return;
    default:
      cells_[Index(cursor_row_, cursor_col_)] = Cell{ch, text_attr_};
      if (++cursor_col_ <= kCols) return;
      cursor_col_ = 1;  // wrapped past column 80: on to the next row
      break;
  }
  // Next row; at the window's last row the window scrolls instead. A cursor that stands below
  // the window (the status rows) moves down without scrolling anything.
  if (cursor_row_ == window_bottom_) {
    ScrollWindowUp();
  } else if (cursor_row_ < kRows) {
    ++cursor_row_;
  }
}

void Screen::PutCell(int row, int col, uint8_t ch, uint8_t attr) {
  if (row < 1 || row > kRows || col < 1 || col > kCols) return;
  cells_[Index(row, col)] = Cell{ch, attr};
}

void Screen::PutText(int row, int col, std::string_view text, uint8_t attr) {
  if (row < 1 || row > kRows) return;
  for (size_t i = 0; i < text.size(); ++i) {
    long c = col + static_cast<long>(i);
    if (c > kCols) break;
    if (c >= 1) cells_[Index(row, static_cast<int>(c))] = Cell{static_cast<uint8_t>(text[i]), attr};
  }
}

void Screen::ClearRows(int top, int bottom, uint8_t attr) {
  top = std::max(top, 1);
  bottom = std::min(bottom, kRows);
  if (top > bottom) return;
  std::fill(cells_.begin() + Index(top, 1), cells_.begin() + Index(bottom, kCols) + 1,
            Cell{' ', attr});
}

void Screen::ScrollWindowUp() {
  auto first = cells_.begin() + Index(window_top_, 1);
  auto last_row = cells_.begin() + Index(window_bottom_, 1);
  std::copy(first + kCols, last_row + kCols, first);
  std::fill(last_row, last_row + kCols, Cell{' ', text_attr_});
}

std::string Screen::RowText(int row) const {
  std::string text;
  if (row < 1 || row > kRows) return text;
  text.reserve(kCols);
  for (int col = 1; col <= kCols; ++col) text.push_back(static_cast<char>(at(row, col).ch));
  return text;
}

std::string Screen::Dump() const {
  std::string dump;
  dump.reserve(kRows * (kCols + 1));
  for (int row = 1; row <= kRows; ++row) {
    if (row > 1) dump.push_back('\n');
    dump += RowText(row);
  }
  return dump;
}

}  // namespace lintel

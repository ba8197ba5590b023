// Feeds any bytes to the console device, as a screen file from anywhere or a door's output
// would reach it. The first byte picks the text window (rows 1-23 of a visit, or all 25 while a
// screen file is shown) and where the bytes are cut into two writes. Whatever they hold:
//  - the cursor ends inside the window and the rows below the window are untouched;
//  - two writes draw what one write of the same bytes draws (the parser's state carries over);
//  - a new sequence afterwards is understood, whatever state the bytes left.
// A crash, a sanitizer report or a broken invariant is a bug.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/ansi_interpreter.h"
#include "platform/screen.h"

namespace {

using lintel::AnsiInterpreter;
using lintel::Attr;
using lintel::Screen;

void Check(bool ok) {
  if (!ok) std::abort();
}

bool SameScreen(const Screen& a, const Screen& b) {
  return a.cells() == b.cells() && a.cursor_row() == b.cursor_row() &&
         a.cursor_col() == b.cursor_col() && a.text_attr() == b.text_attr() &&
         a.bells() == b.bells();
}

void Prepare(Screen& screen, int bottom) {
  for (int row = bottom + 1; row <= Screen::kRows; ++row) {
    screen.PutText(row, 1, std::string(Screen::kCols, 'S'), Attr(0, 7));
  }
  screen.SetWindow(1, bottom);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const int bottom = (data[0] & 1) != 0 ? Screen::kRows : 23;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const size_t cut = bytes.size() * (data[0] >> 1) / 128;

  Screen whole;
  Prepare(whole, bottom);
  const Screen untouched = whole;
  AnsiInterpreter whole_console(whole);
  whole_console.Write(bytes);

  Screen split;
  Prepare(split, bottom);
  AnsiInterpreter split_console(split);
  split_console.Write(bytes.substr(0, cut));
  split_console.Write(bytes.substr(cut));
  Check(SameScreen(whole, split));
  Check(whole_console.state() == split_console.state());

  Check(whole.cursor_row() >= 1 && whole.cursor_row() <= bottom);
  Check(whole.cursor_col() >= 1 && whole.cursor_col() <= Screen::kCols);
  for (int row = bottom + 1; row <= Screen::kRows; ++row) {
    for (int col = 1; col <= Screen::kCols; ++col) {
      Check(whole.at(row, col) == untouched.at(row, col));
    }
  }

  whole_console.Write("\x1b[0m\x1b[2;3HZ");
  Check(whole.at(2, 3) == (Screen::Cell{'Z', lintel::kAttrNormal}));
  Check(whole_console.state() == AnsiInterpreter::State::kGround);
  return 0;
}

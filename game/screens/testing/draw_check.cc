/*
 * Feeds a screen file to an ANSI interpreter one byte at a time and stops at the first fault, so
 * that the offset in the message names the very byte that caused it.
 */
#include "game/screens/testing/draw_check.h"

#include <cstdint>

#include "platform/ansi_interpreter.h"

namespace bramwell {

using lintel::AnsiInterpreter;
using lintel::Screen;

std::string DrawKeepingToRows(Screen& screen, const std::string& ans) {
  constexpr char kEndOfFile = 0x1A;
  constexpr int kPictureRows = 23;
  if (ans.empty() || ans.back() != kEndOfFile) return "no end-of-file mark at the end";
  const int top = screen.window_top();
  const int bottom = screen.window_bottom();
  screen.SetWindow(1, Screen::kRows);
  AnsiInterpreter console(screen);
  std::string fault;
  // The loop ends before the last byte, the mark already checked, so a 0x1A earlier in the file is
  // reported as control byte 26.
  for (size_t i = 0; i + 1 < ans.size() && fault.empty(); ++i) {
    const uint8_t byte = static_cast<uint8_t>(ans[i]);
    if (byte < 0x20 && byte != 0x1B) {
      fault = "control byte " + std::to_string(byte) + " at offset " + std::to_string(i);
      break;
    }
    console.Write(ans.substr(i, 1));
    if (screen.cursor_row() > kPictureRows) {
      fault = "the cursor left the picture's rows at offset " + std::to_string(i);
    }
  }
  screen.SetWindow(top, bottom);
  return fault;
}

}  // namespace bramwell

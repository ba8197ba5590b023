// The caller-side screen operations beside Display: clearing the screen, clearing part of a
// line and new lines. Each keeps both screens and the tracked cursor CurRow/CurCol together.
#include "door/screen_ops.h"

#include <string>

#include "door/display.h"
#include "door/screen_rows.h"
#include "door/serial.h"
#include "door/status_line.h"

namespace lintel {

namespace {

constexpr char kEsc = '\x1b';
constexpr std::string_view kCrLf = "\r\n";
constexpr int kLastCol = 80;

// The shared steps of ClrEol and ClrMol once the request is in range: the local console
// device erases, the caller is positioned and erases, and both cursors end at the tracked one.
void ClearPart(Door& door, int row, int col, const std::string& erase) {
  Screen& screen = door.os.screen;
  if (door.caller.LocalDisplay != 0) {
    screen.SetCursor(row, col);
    // The line end only moves the local cursor on, and the cursor is put back below. On the
    // window's last row it would scroll the caller's rows up and lose the top one, so there
    // the erase goes alone.
    if (row < screen.window_bottom()) {
      door.os.console.Write(erase + std::string(kCrLf));
    } else {
      door.os.console.Write(erase);
    }
  }
  if (door.caller.LocalMode == 0) {
    Display(door, "", {.row = row, .col = col});
    SerialSend(door, erase);
  }
  Display(door, "", {.row = door.st.CurRow, .col = door.st.CurCol});
  if (door.caller.LocalDisplay != 0) screen.SetCursor(door.st.CurRow, door.st.CurCol);
}

}  // namespace

void ClearScreen(Door& door, int bg) {
  door.st.CurRow = 1;
  door.st.CurCol = 1;
  // Backgrounds fold into 0-7 as the caller's terminal has only those.
  if (bg >= 32 || bg < 0) {
    bg = 0;
  } else {
    bg %= 8;
  }
  const std::string clear = AnsiColor(door, kBrightWhite, bg) + kEsc + "[2J";

  if (door.caller.LocalMode == 0) SerialSend(door, door.caller.AnsiMode != 0 ? clear : "\f");

  if (door.caller.LocalDisplay != 0) {
    Screen& screen = door.os.screen;
    screen.SetCursor(1, 1);
    if (door.caller.AnsiMode != 0) {
      door.os.console.Write(clear + std::string(kCrLf));
    } else {
      screen.ClearRows(1, kCallerRows, Attr(kBrightWhite, bg));
    }
    StatusLine(door);
  }
}

void ClrEol(Door& door, int row, int col, int bg) {
  if (row < 1 || row > kCallerRows || col < 1 || col > kLastCol) return;
  ClearPart(door, row, col, AnsiColor(door, kBrightWhite, bg) + kEsc + "[0K");
}

void ClrMol(Door& door, int row, int col, int count, int bg) {
  // Column 80 is never cleared: a blank there would wrap the caller's cursor.
  // (count > 80 - col rather than col + count > 80: a huge count must not overflow the test.)
  if (row < 1 || row > kCallerRows || col < 1 || col > kLastCol || count > kLastCol - col) return;
  std::string blanks(static_cast<size_t>(count > 0 ? count : 0), ' ');
  ClearPart(door, row, col, AnsiColor(door, kBrightWhite, bg) + blanks);
}

void NewLines(Door& door, int count) {
  if (count < 1) return;
  Screen& screen = door.os.screen;
  for (int i = 0; i < count; ++i) {
    if (door.caller.LocalMode == 0) SerialSend(door, kCrLf);
    if (door.caller.LocalDisplay != 0) {
      // Teletype output scrolls the window from its last row; the status rows stay.
      if (screen.window_top() != 1 || screen.window_bottom() != kCallerRows) {
        screen.SetWindow(1, kCallerRows);
      }
      screen.Teletype('\r');
      screen.Teletype('\n');
    }
    if (door.st.CurRow + 1 > kCallerRows) {
      door.st.CurRow = kCallerRows;
      // At the bottom the caller's terminal gets one more line, unless the caller's own CR
      // already moved it.
      if (door.st.LastInput != "\r" && door.caller.LocalMode == 0) SerialSend(door, kCrLf);
    } else {
      ++door.st.CurRow;
    }
  }
  door.st.CurCol = 1;
}

}  // namespace lintel

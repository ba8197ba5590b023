// ShowFile: a prepared screen file (an ANSI picture) sent to the caller as it is and mirrored
// on the local console device. Every byte of the picture is sent; a DOS end-of-file mark (26)
// ends it, so the record that drawing programs append after the mark (SAUCE) stays unsent.
#include <array>
#include <memory>
#include <string>

#include "door/caller_keys.h"
#include "door/display.h"
#include "door/dosutil.h"
#include "door/input.h"
#include "door/screen_ops.h"
#include "door/screen_rows.h"
#include "door/serial.h"
#include "door/terminal.h"
#include "platform/text.h"

namespace lintel {

namespace {

// A display that keys may stop goes in the small blocks between which it looks for them; one
// that runs to its end goes in large ones, fewer sends.
constexpr size_t kStoppableBlock = 256;
constexpr size_t kBlockSize = 4096;
constexpr char kEndOfFile = 26;

// The caller's keys that stop a display: Q, X and the blank.
bool IsStopByte(int byte) {
  return byte == 'Q' || byte == 'q' || byte == 'X' || byte == 'x' || byte == ' ';
}

// Holds the local text window open to all 25 rows for a picture, and puts the caller's 23
// rows back however the display ends. A picture may clear the whole screen (much BBS art
// starts with ESC "[2J") or draw on rows 24 and 25, which belong to the sysop: the lines that
// stood there (status or help lines) are put back as they were, so that they stand whenever
// the door next waits.
class FullWindow {
 public:
  explicit FullWindow(Screen& screen) : screen_(screen) {
    for (int col = 1; col <= Screen::kCols; ++col) {
      sysop_rows_[0][col - 1] = screen_.at(kFirstStatusRow, col);
      sysop_rows_[1][col - 1] = screen_.at(kSecondStatusRow, col);
    }
    screen_.SetWindow(1, Screen::kRows);
  }
  ~FullWindow() {
    for (int col = 1; col <= Screen::kCols; ++col) {
      const Screen::Cell& a = sysop_rows_[0][col - 1];
      const Screen::Cell& b = sysop_rows_[1][col - 1];
      screen_.PutCell(kFirstStatusRow, col, a.ch, a.attr);
      screen_.PutCell(kSecondStatusRow, col, b.ch, b.attr);
    }
    screen_.SetWindow(1, kCallerRows);
  }
  FullWindow(const FullWindow&) = delete;
  FullWindow& operator=(const FullWindow&) = delete;

 private:
  Screen& screen_;
  std::array<std::array<Screen::Cell, Screen::kCols>, 2> sysop_rows_;
};

void SendPicture(Door& door, const std::string& name, int no_interrupt) {
  Platform& os = door.os;
  FullWindow window(os.screen);
  std::unique_ptr<InputFile> file = os.files.OpenInput(name);
  std::string block(no_interrupt == 0 ? kStoppableBlock : kBlockSize, '\0');
  for (;;) {
    if (no_interrupt == 0 && door.caller.LocalMode == 0 && IsStopByte(ReadCallerKey(door))) {
      return;
    }
    // A key pressed during the display is consumed in any case.
    if (!os.keyboard.ReadKey().empty() && no_interrupt == 0) return;

    size_t n = file->Read(block.data(), block.size());
    if (n == 0) return;
    std::string_view bytes(block.data(), n);
    size_t eof = bytes.find(kEndOfFile);
    const bool last = eof != std::string_view::npos;
    if (last) bytes = bytes.substr(0, eof);

    if (door.caller.LocalDisplay != 0) os.console.Write(bytes);
    if (door.caller.LocalMode == 0) {
      SerialSend(door, bytes);
      // A display that keys may stop goes to the caller block by block, so that a stop comes
      // at most a block after what the caller has seen; one that runs to its end is gathered.
      if (no_interrupt == 0) SerialFlush(door);
    }
    TakeUpEvents(door);  // a caller who hung up mid-picture ends the visit now
    if (last) return;
  }
}

// Mode 2: waits for a local key, or for Q, X or a blank from the caller.
void WaitForKey(Door& door) {
  Platform& os = door.os;
  for (;;) {
    TakeUpEvents(door);
    bool read_something = false;
    if (door.caller.LocalMode == 0) {
      if (SerialCarrierLost(door)) LostCarrier(door);
      int byte = ReadCallerKey(door);
      if (IsStopByte(byte)) return;
      read_something = byte != 0 || SerialDataWaiting(door);
    }
    if (!os.keyboard.ReadKey().empty()) return;
    if (!read_something) WaitForEvents(door, 1000, WaitFor::kInput);
  }
}

}  // namespace

void ShowFile(Door& door, std::string& name, int mode, int no_interrupt) {
  name = Trim(name);
  if (!FileExists(door, name)) {
    NewLines(door, 1);
    Display(door, "File not found!", {.fg = kLightRed, .beep = 1, .centre = 1, .newline = 1});
    Delay(door, 2);
    return;
  }
  SendPicture(door, name, no_interrupt);
  if (mode == 1) {
    Pause(door);
  } else if (mode == 2) {
    WaitForKey(door);
  }
}

}  // namespace lintel

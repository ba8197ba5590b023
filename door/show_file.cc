// ShowFile: a prepared screen file (an ANSI picture) sent to the caller as it is and mirrored
// on the local console device. Every byte of the picture is sent; a DOS end-of-file mark (26)
// ends it, so the record that drawing programs append after the mark (SAUCE) stays unsent.
#include <memory>
#include <string>

#include "door/display.h"
#include "door/dosutil.h"
#include "door/input.h"
#include "door/screen_ops.h"
#include "door/serial.h"
#include "door/terminal.h"
#include "dropfile/conversions.h"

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
// rows back however the display ends.
class FullWindow {
 public:
  explicit FullWindow(Screen& screen) : screen_(screen) { screen_.SetWindow(1, 25); }
  ~FullWindow() { screen_.SetWindow(1, 23); }
  FullWindow(const FullWindow&) = delete;
  FullWindow& operator=(const FullWindow&) = delete;

 private:
  Screen& screen_;
};

void SendPicture(Door& door, const std::string& name, int no_interrupt) {
  Platform& os = door.os;
  FullWindow window(os.screen);
  std::unique_ptr<InputFile> file = os.files.OpenInput(name);
  std::string block(no_interrupt == 0 ? kStoppableBlock : kBlockSize, '\0');
  for (;;) {
    if (no_interrupt == 0 && door.caller.LocalMode == 0 && IsStopByte(SerialReadByte(door))) {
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

    if (door.caller.LocalDisplay != 0) os.screen.WriteConsole(bytes);
    if (door.caller.LocalMode == 0) SerialSend(door, bytes);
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
      int byte = SerialReadByte(door);
      if (IsStopByte(byte)) return;
      read_something = byte != 0;
    }
    if (!os.keyboard.ReadKey().empty()) return;
    if (!read_something) {
      os.presenter.Present(os.screen);
      os.waiter.Wait(1000, WaitFor::kInput);
    }
  }
}

}  // namespace

void ShowFile(Door& door, std::string& name, int mode, int no_interrupt) {
  name = Trim(name);
  if (!FileExists(door, name)) {
    NewLines(door, 1);
    Display(door, "File not found!",
            {.fg = kLightRed, .beep = 1, .centre = 1, .newline = 1});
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

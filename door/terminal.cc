// DetectAnsi: the caller's terminal is asked for its cursor position; any answer holding "["
// (ESC "[" row ";" column "R") within two seconds shows that it takes ANSI sequences.
#include "door/terminal.h"

#include "door/dosutil.h"
#include "door/serial.h"

namespace lintel {

namespace {

constexpr int kTries = 2;
constexpr char kCursorPositionRequest[] = "\x1b[6n";

}  // namespace

void DetectAnsi(Door& door) {
  if (door.caller.LocalMode != 0) {
    door.caller.AnsiMode = kTrue;  // the sysop's console always takes ANSI
    return;
  }
  for (int attempt = 0; attempt < kTries; ++attempt) {
    SerialPurgeInput(door);
    SerialSend(door, kCursorPositionRequest);
    Delay(door, 2);  // a caller hanging up meanwhile ends the visit here
    while (SerialDataWaiting(door)) {
      if (SerialReadByte(door) == '[') {
        door.caller.AnsiMode = kTrue;
        SerialPurgeInput(door);
        return;
      }
    }
  }
  // No answer: AnsiMode keeps what the drop file said.
}

}  // namespace lintel

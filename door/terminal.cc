// DetectAnsi: the caller's terminal is asked for its cursor position; any answer holding "["
// (ESC "[" row ";" column "R") within two seconds of a request shows that it takes ANSI
// sequences. Each try ends as soon as the complete answer is in, and reads no more than an
// answer can hold, so that a caller who floods the line cannot hold the door in its reading;
// the carrier is watched throughout. An answer that comes after the wait is over is the
// caller's decoder's to take off the line (door/caller_keys.h).
#include "door/terminal.h"

#include <cstddef>

#include "door/dosutil.h"
#include "door/serial.h"
#include "platform/clock.h"

namespace lintel {

namespace {

constexpr int kTries = 2;
constexpr int kUnitsPerTry = 2;
constexpr char kCursorPositionRequest[] = "\x1b[6n";
// ESC "[" row ";" column "R" with numbers of up to five digits each.
constexpr size_t kMaxAnswerBytes = 14;

// Follows the bytes of a terminal's answer: whether a "[" came, and whether a complete cursor
// position report (ESC "[" digits ";" digits "R") stands.
class AnswerScan {
 public:
  void Add(int byte) {
    ++taken_;
    if (byte == '[') bracket_ = true;
    switch (state_) {
      case State::kEsc:
        state_ = byte == '[' ? State::kRow : State::kGround;
        break;
      case State::kRow:
        if (byte == ';') {
          state_ = State::kColumn;
        } else if (!IsDigit(byte)) {
          state_ = State::kGround;
        }
        break;
      case State::kColumn:
        if (byte == 'R') complete_ = true;
        if (!IsDigit(byte)) state_ = State::kGround;
        break;
      case State::kGround:
        break;
    }
    if (byte == 0x1b) state_ = State::kEsc;
  }
  bool bracket() const { return bracket_; }
  bool complete() const { return complete_; }
  bool full() const { return taken_ >= kMaxAnswerBytes; }

 private:
  static bool IsDigit(int byte) { return byte >= '0' && byte <= '9'; }
  enum class State { kGround, kEsc, kRow, kColumn };
  State state_ = State::kGround;
  size_t taken_ = 0;
  bool bracket_ = false;
  bool complete_ = false;
};

// One request and the wait for its answer: up to kUnitsPerTry units, over as soon as the
// complete answer is in. True when a "[" came.
bool AskOnce(Door& door) {
  Platform& os = door.os;
  SerialPurgeInput(door);
  SerialSend(door, kCursorPositionRequest);
  const int64_t deadline = os.clock.MonotonicMillis() + MillisFromTicks(int64_t{kUnitsPerTry} * 18);
  AnswerScan answer;
  for (;;) {
    if (WaitEndsOnHangUp(door)) break;
    while (!answer.full() && SerialDataWaiting(door)) {
      const int byte = SerialReadByte(door);
      // The caller's decoder follows the answer too: should the wait end inside it, the rest
      // that comes later is taken off the line as the end of a sequence, not read as keys.
      if (byte != 0) door.st.CallerKeys.Take(byte, os.clock.MonotonicMillis());
      answer.Add(byte);
    }
    if (answer.complete()) break;
    const int64_t left = deadline - os.clock.MonotonicMillis();
    if (left <= 0) break;
    // Once an answer's worth is read, further bytes wait unread: only a hang-up ends the wait.
    WaitForEvents(door, left, answer.full() ? WaitFor::kHangUp : WaitFor::kLine);
  }
  return answer.bracket();
}

}  // namespace

void DetectAnsi(Door& door) {
  if (door.caller.LocalMode != 0) {
    door.caller.AnsiMode = kTrue;  // the sysop's console always takes ANSI
    return;
  }
  for (int attempt = 0; attempt < kTries; ++attempt) {
    if (AskOnce(door)) {
      door.caller.AnsiMode = kTrue;
      SerialPurgeInput(door);
      return;
    }
  }
  // No answer: AnsiMode keeps what the drop file said.
}

}  // namespace lintel

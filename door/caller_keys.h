// The caller's keys as the caller's terminal sends them. A terminal sends its cursor, function
// and editing keys as control sequences, and answers the door's questions (the cursor position
// report that DetectAnsi asks for) the same way, at any time later on a slow link. Each such
// sequence is taken off the line as one unit and gives no key: none of its bytes enters a text,
// answers a question or counts as a key for the inactivity limit.
//
// The sequences taken, by their first bytes after ESC:
//   "["  parameters (digits ";" "?" ...) and a final byte: ANSI and xterm keys with their
//        modifiers (ESC "[A", ESC "[1;5A", ESC "[15~"), vt220 ESC "[" n "~", rxvt's
//        ESC "[" n "^" and ESC "[" n "$", cursor position reports;
//   "[[" a final byte: the Linux console's F1 to F5 (ESC "[[A" to ESC "[[E");
//   "O"  parameters and a final byte: application cursor keys, F1 to F4 (ESC "OP"), rxvt's
//        ESC "Oa".
// A control byte (CR, BS, ...) inside a sequence ends it and is a key. A lone ESC gives no key;
// the byte after it is a key unless it opens a sequence. A sequence left unfinished while the
// line stays silent for kSettleMillis is given up, so that a lone ESC never swallows the keys
// typed after it.
//
// Line ends: CR is Enter; LF is Enter too (a raw client's line end), except right after a CR,
// where CR LF is one Enter. A NUL never reaches here (the line's reader gives 0 for none), so
// CR NUL is one Enter as well. DEL, which most terminals send for their Backspace key, is BS.
#ifndef DOOR_CALLER_KEYS_H_
#define DOOR_CALLER_KEYS_H_

#include <cstdint>

namespace lintel {

struct Door;

class CallerKeyDecoder {
 public:
  // A partial sequence is given up after this long without a byte.
  static constexpr int64_t kSettleMillis = 1000;

  // The key that the caller's byte `byte` (1 to 255), read at `now_ms` on the monotonic
  // clock, gives: the byte itself, CR for a line end, BS for DEL, or 0 when it is part of a
  // sequence (or the LF of CR LF).
  int Take(int byte, int64_t now_ms);
  // The line has nothing to read at `now_ms`: a partial sequence whose last byte came
  // kSettleMillis ago or more is given up.
  void Settle(int64_t now_ms);
  // Milliseconds from `now_ms` until Settle gives the partial sequence up; -1 when none stands.
  int64_t MillisToSettle(int64_t now_ms) const;

 private:
  int Key(int byte);

  enum class State { kGround, kEscape, kCsiStart, kCsi, kConsoleFunction, kSs3 };
  State state_ = State::kGround;
  int64_t last_sequence_byte_ms_ = 0;
  bool after_cr_ = false;
};

// The caller's next key from the line through the door's decoder (door.st.CallerKeys): 0 when
// no byte waits or the byte read gave no key, so more may wait behind a 0 (SerialDataWaiting).
int ReadCallerKey(Door& door);

}  // namespace lintel

#endif  // DOOR_CALLER_KEYS_H_

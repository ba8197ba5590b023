// The caller's key decoder: a small table of states over the bytes from the line.
#include "door/caller_keys.h"

#include <algorithm>

#include "door/door.h"
#include "door/serial.h"
#include "platform/clock.h"

namespace lintel {

namespace {

constexpr int kBs = 0x08;
constexpr int kLf = 0x0a;
constexpr int kCr = 0x0d;
constexpr int kEsc = 0x1b;
constexpr int kDel = 0x7f;

bool IsParameter(int byte) { return byte >= 0x30 && byte <= 0x3f; }
bool IsIntermediate(int byte) { return byte >= 0x20 && byte <= 0x2f; }
bool IsFinal(int byte) { return byte >= 0x40 && byte <= 0x7e; }

}  // namespace

int CallerKeyDecoder::Take(int byte, int64_t now_ms) {
  if (byte == kDel) byte = kBs;
  if (byte == kEsc) {
    state_ = State::kEscape;
    last_sequence_byte_ms_ = now_ms;
    after_cr_ = false;
    return 0;
  }
  // Each state either keeps the byte as part of the sequence (continue or end it) or, for a
  // byte that cannot stand there, leaves the sequence and reads the byte as a key.
  bool part = false;
  State next = State::kGround;
  switch (state_) {
    case State::kGround:
      break;
    case State::kEscape:
      if (byte == '[') {
        part = true;
        next = State::kCsiStart;
      } else if (byte == 'O') {
        part = true;
        next = State::kSs3;
      }
      break;
    case State::kCsiStart:
      if (byte == '[') {  // the Linux console's function keys
        part = true;
        next = State::kConsoleFunction;
        break;
      }
      [[fallthrough]];
    case State::kCsi:
      if (IsParameter(byte) || (IsIntermediate(byte) && byte != '$')) {
        part = true;
        next = State::kCsi;
      } else if (IsFinal(byte) || byte == '$') {  // rxvt ends its shifted keys with "$"
        part = true;
      }
      break;
    case State::kConsoleFunction:
      part = IsFinal(byte);
      break;
    case State::kSs3:
      if (IsParameter(byte)) {
        part = true;
        next = State::kSs3;
      } else {
        part = IsFinal(byte);
      }
      break;
  }
  state_ = next;
  if (!part) return Key(byte);
  last_sequence_byte_ms_ = now_ms;
  after_cr_ = false;
  return 0;
}

int CallerKeyDecoder::Key(int byte) {
  const bool after_cr = after_cr_;
  after_cr_ = byte == kCr;
  if (byte == kLf) return after_cr ? 0 : kCr;
  return byte;
}

void CallerKeyDecoder::Settle(int64_t now_ms) {
  if (MillisToSettle(now_ms) == 0) state_ = State::kGround;
}

int64_t CallerKeyDecoder::MillisToSettle(int64_t now_ms) const {
  if (state_ == State::kGround) return -1;
  return std::max<int64_t>(last_sequence_byte_ms_ + kSettleMillis - now_ms, 0);
}

int ReadCallerKey(Door& door) {
  const int byte = SerialReadByte(door);
  CallerKeyDecoder& keys = door.st.CallerKeys;
  const int64_t now = door.os.clock.MonotonicMillis();
  if (byte == 0) {
    keys.Settle(now);
    return 0;
  }
  return keys.Take(byte, now);
}

}  // namespace lintel

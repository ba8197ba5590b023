// The telnet filter as a table: for each state and each kind of byte, what becomes of the byte
// and the state that follows.
#include "platform/telnet_filter.h"

namespace lintel {

namespace {

using State = TelnetFilter::State;

// The bytes the protocol gives a meaning to; every other byte is kOther.
enum Kind : uint8_t { kOther, kCr, kNul, kLf, kSe, kSb, kVerb, kIac, kKinds };

constexpr uint8_t kSeByte = 240;    // end of a sub-negotiation
constexpr uint8_t kSbByte = 250;    // start of a sub-negotiation
constexpr uint8_t kWillByte = 251;  // WILL, WONT (252), DO (253), DONT (254): an option follows

Kind KindOf(uint8_t byte) {
  switch (byte) {
    case '\r':
      return kCr;
    case '\0':
      return kNul;
    case '\n':
      return kLf;
    case kSeByte:
      return kSe;
    case kSbByte:
      return kSb;
    case TelnetFilter::kIac:
      return kIac;
    default:
      return byte >= kWillByte ? kVerb : kOther;
  }
}

enum class Act : uint8_t {
  kPass,      // the byte is data
  kDrop,      // the byte is protocol
  kBeginSub,  // the byte opens a sub-negotiation
  kInSub,     // the byte is inside one, and counts against its bound
};

struct Step {
  Act act;
  State next;
};

constexpr Step P(State next) { return {Act::kPass, next}; }
constexpr Step X(State next) { return {Act::kDrop, next}; }
constexpr Step S(State next) { return {Act::kInSub, next}; }

constexpr State D = State::kData;
constexpr State Cr = State::kAfterCr;
constexpr State Cmd = State::kCommand;
constexpr State Opt = State::kOption;
constexpr State Sub = State::kSub;
constexpr State SubCmd = State::kSubCommand;

// Rows by state, columns by kind: other, CR, NUL, LF, SE, SB, WILL..DONT, IAC.
constexpr Step kSteps[][kKinds] = {
    // kData: CR is Enter; IAC starts a command; everything else is data (240 to 254 too).
    {P(D), P(Cr), P(D), P(D), P(D), P(D), P(D), X(Cmd)},
    // kAfterCr: the NUL or LF that completes CR's Enter is dropped.
    {P(D), P(Cr), X(D), X(D), P(D), P(D), P(D), X(Cmd)},
    // kCommand: IAC IAC is a 255; SB opens a sub-negotiation; a verb wants its option; any
    // other byte is a command of its own (a stray SE too).
    {X(D), X(D), X(D), X(D), X(D), {Act::kBeginSub, Sub}, X(Opt), P(D)},
    // kOption: the option of WILL, WONT, DO or DONT.
    {X(D), X(D), X(D), X(D), X(D), X(D), X(D), X(D)},
    // kSub: the sub-negotiation's bytes, up to an IAC.
    {S(Sub), S(Sub), S(Sub), S(Sub), S(Sub), S(Sub), S(Sub), S(SubCmd)},
    // kSubCommand: IAC SE ends it; IAC IAC (an escaped 255) and anything else go on in it.
    {S(Sub), S(Sub), S(Sub), S(Sub), X(D), S(Sub), S(Sub), S(Sub)},
};

}  // namespace

int TelnetFilter::Take(uint8_t byte) {
  const Step& step = kSteps[static_cast<int>(state_)][KindOf(byte)];
  state_ = step.next;
  switch (step.act) {
    case Act::kPass:
      return byte;
    case Act::kDrop:
      return -1;
    case Act::kBeginSub:
      sub_bytes_ = 0;
      return -1;
    case Act::kInSub:
      if (++sub_bytes_ > kMaxSubNegotiation) state_ = State::kData;
      return -1;
  }
  return -1;
}

void TelnetFilter::Take(std::string_view bytes, std::string& out) {
  for (char c : bytes) {
    int data = Take(static_cast<uint8_t>(c));
    if (data >= 0) out.push_back(static_cast<char>(data));
  }
}

void TelnetFilter::Escape(std::string_view bytes, std::string& out) {
  size_t from = 0;
  for (size_t at = bytes.find(static_cast<char>(kIac)); at != std::string_view::npos;
       at = bytes.find(static_cast<char>(kIac), from)) {
    out.append(bytes.substr(from, at + 1 - from));
    out.push_back(static_cast<char>(kIac));
    from = at + 1;
  }
  out.append(bytes.substr(from));
}

}  // namespace lintel

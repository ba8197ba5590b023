// The telnet protocol on a caller's raw connection, taken off the caller's bytes and put on the
// door's. The door negotiates nothing (the BBS did before it started the door); it only keeps
// the protocol's bytes out of the caller's keys:
//  - IAC IAC is one data byte 255;
//  - every other command (IAC and one byte), every option request (IAC WILL, WONT, DO or DONT
//    and the option) and every sub-negotiation (IAC SB ... IAC SE) is dropped;
//  - CR NUL and CR LF are one CR (Enter); the CR comes out at once, the byte after it is
//    dropped when it comes;
//  - on the way out a data byte 255 is doubled.
// The filter keeps no bytes: its state is where in a command the stream stands, so a command
// split across reads is taken up where the last read ended. A sub-negotiation that runs on past
// kMaxSubNegotiation bytes without its end is given up and the stream is data again, so that
// nothing a caller sends can hold the caller's keys back for good.
#ifndef PLATFORM_TELNET_FILTER_H_
#define PLATFORM_TELNET_FILTER_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lintel {

class TelnetFilter {
 public:
  static constexpr size_t kMaxSubNegotiation = 512;

  // Takes one byte of the caller's stream; returns the data byte it gives, or -1 when it is
  // (part of) the protocol.
  int Take(uint8_t byte);
  // Appends the data bytes of `bytes` to `out`.
  void Take(std::string_view bytes, std::string& out);

  // Appends `bytes` to `out` as the caller's stream carries them: 255 doubled.
  static void Escape(std::string_view bytes, std::string& out);
  // How many bytes of the caller's stream the data byte `byte` takes.
  static size_t EscapedSize(uint8_t byte) { return byte == kIac ? 2 : 1; }

  static constexpr uint8_t kIac = 255;

  enum class State : uint8_t { kData, kAfterCr, kCommand, kOption, kSub, kSubCommand };
  State state() const { return state_; }

 private:
  State state_ = State::kData;
  size_t sub_bytes_ = 0;  // bytes of the running sub-negotiation
};

}  // namespace lintel

#endif  // PLATFORM_TELNET_FILTER_H_

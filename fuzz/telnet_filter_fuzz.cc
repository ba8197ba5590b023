// Feeds any bytes to the telnet filter as a caller's stream, in reads of every size. A crash, a
// sanitizer report or a broken invariant is a bug:
//  - the door never gets more bytes than came, and the reads' sizes change nothing;
//  - what the door sends comes back as it was through the caller's side.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/caller_stream.h"
#include "platform/telnet_filter.h"

using lintel::TelnetFilter;
using lintel::fuzz::CheckStream;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const lintel::fuzz::CallerStream stream = lintel::fuzz::StreamOf(data, size);

  TelnetFilter whole;
  std::string keys;
  whole.Take(stream.bytes, keys);
  CheckStream(keys.size() <= stream.bytes.size());
  TelnetFilter in_reads;
  CheckStream(lintel::fuzz::TakeInReads(in_reads, stream) == keys);
  CheckStream(in_reads.state() == whole.state());

  // The stream as the door's own bytes, without CR (whose NUL or LF the caller's side drops).
  std::string sent;
  for (char c : stream.bytes) {
    if (c != '\r') sent.push_back(c);
  }
  std::string escaped;
  TelnetFilter::Escape(sent, escaped);
  TelnetFilter caller_side;
  std::string back;
  caller_side.Take(escaped, back);
  CheckStream(back == sent);
  CheckStream(caller_side.state() == TelnetFilter::State::kData);
  return 0;
}

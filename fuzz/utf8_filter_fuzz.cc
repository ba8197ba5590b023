// Feeds any bytes to the UTF-8 filter as a caller's stream, in reads of every size, against the
// whole-text decoder of the PC character set (platform/cp437.h). A crash, a sanitizer report or
// a broken invariant is a bug:
//  - the door gets exactly the PC bytes of the well-formed characters that have one (ASCII as
//    it is), whatever the reads' sizes, and nothing for the rest;
//  - what the door sends comes back as it was through the caller's side.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/caller_stream.h"
#include "platform/cp437.h"
#include "platform/utf8_filter.h"

using lintel::Utf8Filter;
using lintel::fuzz::CheckStream;

namespace {

// The PC bytes of the stream's well-formed characters that have one; every byte where no
// well-formed character starts is skipped.
std::string Expected(std::string_view stream) {
  std::string out;
  for (size_t pos = 0; pos < stream.size();) {
    std::optional<char32_t> code = lintel::DecodeUtf8(stream, pos);
    if (!code) {
      ++pos;
      continue;
    }
    int pc = *code < 0x80 ? static_cast<int>(*code) : lintel::UnicodeToCp437(*code);
    if (pc >= 0) out.push_back(static_cast<char>(pc));
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const lintel::fuzz::CallerStream stream = lintel::fuzz::StreamOf(data, size);

  Utf8Filter filter;
  const std::string keys = lintel::fuzz::TakeInReads(filter, stream);
  CheckStream(keys.size() <= stream.bytes.size());
  CheckStream(keys == Expected(stream.bytes));

  std::string utf8;
  Utf8Filter::Encode(stream.bytes, utf8);
  size_t sizes = 0;
  for (char c : stream.bytes) sizes += Utf8Filter::EncodedSize(static_cast<uint8_t>(c));
  CheckStream(sizes == utf8.size());
  Utf8Filter caller_side;
  std::string back;
  caller_side.Take(utf8, back);
  CheckStream(back == stream.bytes);
  return 0;
}

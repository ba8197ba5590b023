// What the fuzz targets of the line's filters share: the input as a caller's stream read in
// reads of one size (its first byte chooses the size, 1 to 7), taken through a filter.
#ifndef FUZZ_CALLER_STREAM_H_
#define FUZZ_CALLER_STREAM_H_

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace lintel::fuzz {

inline void CheckStream(bool ok) {
  if (!ok) std::abort();
}

struct CallerStream {
  size_t read_size;
  std::string_view bytes;
};

// The stream of a fuzz input of at least one byte.
inline CallerStream StreamOf(const uint8_t* data, size_t size) {
  return {static_cast<size_t>(data[0] % 7 + 1),
          std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1)};
}

// What `filter` gives the door of the stream, read by read.
template <typename Filter>
std::string TakeInReads(Filter& filter, const CallerStream& stream) {
  std::string keys;
  for (size_t at = 0; at < stream.bytes.size(); at += stream.read_size) {
    filter.Take(stream.bytes.substr(at, stream.read_size), keys);
  }
  return keys;
}

}  // namespace lintel::fuzz

#endif  // FUZZ_CALLER_STREAM_H_

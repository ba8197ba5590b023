// The caller's stream read by read through a fresh line filter (platform/telnet_filter.h,
// platform/utf8_filter.h): what the door gets of each read.
#ifndef PLATFORM_TESTING_FILTER_READS_H_
#define PLATFORM_TESTING_FILTER_READS_H_

#include <string>
#include <vector>

namespace lintel {

// Each read of the caller's stream and what the door gets of it, read by read.
struct FilterCase {
  const char* name;
  std::vector<std::string> reads;
  std::vector<std::string> keys;
};

template <typename Filter>
std::vector<std::string> KeysOfEachRead(const std::vector<std::string>& reads) {
  Filter filter;
  std::vector<std::string> keys(reads.size());
  for (size_t i = 0; i < reads.size(); ++i) filter.Take(reads[i], keys[i]);
  return keys;
}

}  // namespace lintel

#endif  // PLATFORM_TESTING_FILTER_READS_H_

// What a caller reads of the bytes the door sends: the text without its control sequences,
// for tests that look for a message whatever colours and places surround it.
#ifndef PLATFORM_TESTING_CALLER_TEXT_H_
#define PLATFORM_TESTING_CALLER_TEXT_H_

#include <string>

namespace lintel {

inline std::string CallerText(const std::string& bytes) {
  std::string out;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\x1b') {
      out.push_back(bytes[i]);
      continue;
    }
    // ESC, then parameters up to the final byte (@ to ~, the "[" that opens them excepted).
    while (i < bytes.size() && !(bytes[i] >= '@' && bytes[i] <= '~' && bytes[i] != '[')) ++i;
  }
  return out;
}

}  // namespace lintel

#endif  // PLATFORM_TESTING_CALLER_TEXT_H_

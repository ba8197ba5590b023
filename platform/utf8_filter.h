// A caller's line in UTF-8 for a door that speaks code page 437. On the way out every byte the
// door sends from 128 up becomes its character's UTF-8 form (box lines, blocks, accented
// letters); bytes below 128 are ASCII and stay as they are, control bytes and ESC sequences
// included. On the way in a character typed in UTF-8 becomes its code page 437 byte. What is
// not well-formed UTF-8 (an overlong form, a surrogate, a lone continuation byte, a character
// broken off by a byte that cannot continue it) and every character the PC set has no byte for
// from 128 up is dropped, never guessed into another key; the byte that broke a character off
// starts afresh. A character split across reads waits for its rest: the filter keeps at most
// the three bytes of one character, as its state.
#ifndef PLATFORM_UTF8_FILTER_H_
#define PLATFORM_UTF8_FILTER_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lintel {

class Utf8Filter {
 public:
  // Takes one byte of the caller's stream; returns the code page 437 byte of the character it
  // completes, or -1 when it completes none.
  int Take(uint8_t byte);
  // Appends the code page 437 bytes of `bytes` to `out`.
  void Take(std::string_view bytes, std::string& out);

  // Appends the code page 437 text `text` to `out` in UTF-8.
  static void Encode(std::string_view text, std::string& out);
  // The size of the UTF-8 form of the code page 437 byte `byte`: 1 to 3.
  static size_t EncodedSize(uint8_t byte);

 private:
  uint8_t need_ = 0;  // continuation bytes still to come
  uint8_t low_ = 0;   // the range the next continuation byte must lie in
  uint8_t high_ = 0;
  char32_t code_ = 0;
};

}  // namespace lintel

#endif  // PLATFORM_UTF8_FILTER_H_

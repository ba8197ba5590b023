#include "platform/utf8_filter.h"

#include <array>

#include "platform/cp437.h"

namespace lintel {

namespace {

// The bytes that start a character of more than one byte: how many continuation bytes follow,
// and the range of the first of them. The narrow ranges leave out overlong forms (E0, F0),
// surrogates (ED) and codes past U+10FFFF (F4); C0, C1 and F5 to FF start nothing.
struct Lead {
  uint8_t first;
  uint8_t last;
  uint8_t need;
  uint8_t low;
  uint8_t high;
};

constexpr Lead kLeads[] = {
    {0xC2, 0xDF, 1, 0x80, 0xBF}, {0xE0, 0xE0, 2, 0xA0, 0xBF}, {0xE1, 0xEC, 2, 0x80, 0xBF},
    {0xED, 0xED, 2, 0x80, 0x9F}, {0xEE, 0xEF, 2, 0x80, 0xBF}, {0xF0, 0xF0, 3, 0x90, 0xBF},
    {0xF1, 0xF3, 3, 0x80, 0xBF}, {0xF4, 0xF4, 3, 0x80, 0x8F},
};

// The payload bits of a lead byte, by the number of continuation bytes after it.
constexpr uint8_t kLeadBits[] = {0x7F, 0x1F, 0x0F, 0x07};

// The UTF-8 form of each code page 437 byte, made once from the PC character set's glyphs.
struct Form {
  uint8_t size;
  char bytes[3];
};

const std::array<Form, 256>& Forms() {
  static const std::array<Form, 256> forms = [] {
    std::array<Form, 256> made{};
    for (int code = 0; code < 256; ++code) {
      std::string utf8;
      if (code < 0x80) {
        utf8.push_back(static_cast<char>(code));
      } else {
        AppendUtf8(utf8, Cp437ToUnicode(static_cast<uint8_t>(code)));
      }
      made[code].size = static_cast<uint8_t>(utf8.size());
      for (size_t i = 0; i < utf8.size(); ++i) made[code].bytes[i] = utf8[i];
    }
    return made;
  }();
  return forms;
}

}  // namespace

int Utf8Filter::Take(uint8_t byte) {
  if (need_ > 0) {
    if (byte >= low_ && byte <= high_) {
      code_ = (code_ << 6) | (byte & 0x3Fu);
      low_ = 0x80;
      high_ = 0xBF;
      if (--need_ > 0) return -1;
      // Only the PC set's characters from 128 up: the glyphs of its control codes are no keys.
      return UnicodeToCp437(code_);
    }
    need_ = 0;  // broken off: dropped, and this byte starts afresh
  }
  if (byte < 0x80) return byte;
  for (const Lead& lead : kLeads) {
    if (byte < lead.first || byte > lead.last) continue;
    need_ = lead.need;
    low_ = lead.low;
    high_ = lead.high;
    code_ = byte & kLeadBits[lead.need];
    return -1;
  }
  return -1;  // a lone continuation byte, or a byte that starts nothing
}

void Utf8Filter::Take(std::string_view bytes, std::string& out) {
  for (char c : bytes) {
    int pc = Take(static_cast<uint8_t>(c));
    if (pc >= 0) out.push_back(static_cast<char>(pc));
  }
}

void Utf8Filter::Encode(std::string_view text, std::string& out) {
  const std::array<Form, 256>& forms = Forms();
  size_t from = 0;  // the start of the run of ASCII not yet appended
  for (size_t i = 0; i < text.size(); ++i) {
    const uint8_t byte = static_cast<uint8_t>(text[i]);
    if (byte < 0x80) continue;
    out.append(text.substr(from, i - from));
    out.append(forms[byte].bytes, forms[byte].size);
    from = i + 1;
  }
  out.append(text.substr(from));
}

size_t Utf8Filter::EncodedSize(uint8_t byte) { return Forms()[byte].size; }

}  // namespace lintel

// UTF-8 in and out, one character at a time, through the code page 437 table.
#include "questions/source_text.h"

#include <cstdint>
#include <cstdio>
#include <optional>

#include "platform/cp437.h"

namespace bramques {

using lintel::AppendUtf8;
using lintel::Cp437ToUnicode;
using lintel::DecodeUtf8;
using lintel::UnicodeToCp437;

namespace {

// Takes both cases of letter. The -1 for any other character lies outside the digit values 0 to
// 15, so callers need only test the sign.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

// Each pass takes one escape or one UTF-8 character from `text` and adds one byte to `pc`. On
// failure `pc` keeps what was converted before the bad place; on success `problem` is left as it
// was.
bool SourceTextToCp437(std::string_view text, std::string& pc, std::string& problem) {
  pc.clear();
  size_t pos = 0;
  while (pos < text.size()) {
    if (text[pos] == '\\') {
      // Tested before "\x", and both backslashes are passed over together, so that the second
      // cannot start an escape of its own.
      if (pos + 1 < text.size() && text[pos + 1] == '\\') {
        pc += '\\';
        pos += 2;
        continue;
      }
      // The length test covers both digits, and the second is looked at only when the first is
      // good. So `low` is negative for each kind of bad escape: no "x", too short, or either digit
      // wrong.
      int high = pos + 3 < text.size() && text[pos + 1] == 'x' ? HexDigit(text[pos + 2]) : -1;
      int low = high >= 0 ? HexDigit(text[pos + 3]) : -1;
      if (low < 0) {
        problem = "a backslash starts neither \"\\\\\" nor \"\\xHH\" (two hex digits)";
        return false;
      }
      // For "\xB0" this is 11 * 16 + 0 = 176.
      pc += static_cast<char>(high * 16 + low);
      pos += 4;
      continue;
    }
    // Decoding moves `pos` past the character; its start is kept so that the message can quote its
    // bytes.
    size_t start = pos;
    std::optional<char32_t> decoded = DecodeUtf8(text, pos);
    if (!decoded) {
      problem = "the text is not valid UTF-8";
      return false;
    }
    const char32_t cp = *decoded;
    int code = UnicodeToCp437(cp);
    if (code < 0) {
      char hex[16];
      std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(cp));
      // A control character is named by number only, as in U+0009 for a tab, since quoting it
      // would put it raw into the message.
      if (cp < 0x20 || cp == 0x7F) {
        problem = std::string("a control character (") + hex + ") is not text; write it as \\xHH";
      } else {
        problem = "the character \"" + std::string(text.substr(start, pos - start)) + "\" (" + hex +
                  ") is not in code page 437";
      }
      return false;
    }
    pc += static_cast<char>(code);
  }
  return true;
}

std::string Cp437ToSourceText(std::string_view pc) {
  std::string out;
  for (char c : pc) {
    // Where char is signed, bytes from 0x80 up are negative; compared as they are, they would pass
    // for control codes below 0x20.
    auto code = static_cast<uint8_t>(c);
    if (c == '\\') {
      out += "\\\\";
    } else if (code < 0x20 || code == 0x7F || code == 0xFF) {
      static const char kHex[] = "0123456789ABCDEF";
      out += "\\x";
      // The high half and then the low half, always two digits: 0x7F gives "7" and "F".
      out += kHex[code >> 4];
      out += kHex[code & 0x0F];
    } else {
      AppendUtf8(out, Cp437ToUnicode(code));
    }
  }
  return out;
}

}  // namespace bramques

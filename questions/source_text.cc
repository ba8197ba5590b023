// UTF-8 in and out, one character at a time, through the code page 437 table.
#include "questions/source_text.h"

#include <cstdint>
#include <cstdio>

#include "platform/cp437.h"

namespace lintel {
namespace {

// Decodes one UTF-8 character at `pos`, advancing it; -1 on a malformed sequence.
int32_t NextCodePoint(std::string_view text, size_t& pos) {
  auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  uint8_t lead = byte(pos);
  int extra;
  int32_t cp;
  int32_t least;
  if (lead < 0x80) {
    ++pos;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    extra = 1, cp = lead & 0x1F, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, cp = lead & 0x0F, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, cp = lead & 0x07, least = 0x10000;
  } else {
    return -1;
  }
  if (pos + static_cast<size_t>(extra) >= text.size()) return -1;
  for (int i = 1; i <= extra; ++i) {
    uint8_t next = byte(pos + static_cast<size_t>(i));
    if ((next & 0xC0) != 0x80) return -1;
    cp = (cp << 6) | (next & 0x3F);
  }
  if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
  pos += static_cast<size_t>(extra) + 1;
  return cp;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

bool SourceTextToCp437(std::string_view text, std::string& pc, std::string& problem) {
  pc.clear();
  size_t pos = 0;
  while (pos < text.size()) {
    if (text[pos] == '\\') {
      if (pos + 1 < text.size() && text[pos + 1] == '\\') {
        pc += '\\';
        pos += 2;
        continue;
      }
      int high = pos + 3 < text.size() && text[pos + 1] == 'x' ? HexDigit(text[pos + 2]) : -1;
      int low = high >= 0 ? HexDigit(text[pos + 3]) : -1;
      if (low < 0) {
        problem = "a backslash starts neither \"\\\\\" nor \"\\xHH\" (two hex digits)";
        return false;
      }
      pc += static_cast<char>(high * 16 + low);
      pos += 4;
      continue;
    }
    size_t start = pos;
    int32_t cp = NextCodePoint(text, pos);
    if (cp < 0) {
      problem = "the text is not valid UTF-8";
      return false;
    }
    int code = UnicodeToCp437(static_cast<char32_t>(cp));
    if (code < 0) {
      char hex[16];
      std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(cp));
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
    auto code = static_cast<uint8_t>(c);
    if (c == '\\') {
      out += "\\\\";
    } else if (code < 0x20 || code == 0x7F || code == 0xFF) {
      static const char kHex[] = "0123456789ABCDEF";
      out += "\\x";
      out += kHex[code >> 4];
      out += kHex[code & 0x0F];
    } else {
      AppendUtf8(out, Cp437ToUnicode(code));
    }
  }
  return out;
}

}  // namespace lintel

/*
 * Trims, changes case, blanks control bytes and splits lines, all byte by byte and without the
 * locale. The trimming functions return views into the caller's text, which must outlive them; the
 * others return copies.
 */
#include "platform/text.h"

namespace lintel {

std::string_view TrimStart(std::string_view text, std::string_view chars) {
  size_t first = text.find_first_not_of(chars);
  return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

std::string_view TrimEnd(std::string_view text, std::string_view chars) {
  size_t last = text.find_last_not_of(chars);
  return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

std::string Trim(std::string_view text) { return std::string(TrimEnd(TrimStart(text))); }

std::string UpperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

std::string LowerCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::string ControlsAsBlanks(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    // Without the cast, bytes from 128 up would be negative where char is signed, and would be
    // blanked as well.
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = ' ';
  }
  return out;
}

std::string NumberText(int64_t value) { return std::to_string(value); }

std::string SignedText(int64_t value) {
  return value >= 0 ? " " + std::to_string(value) : std::to_string(value);
}

std::vector<std::string> SplitLines(std::string_view content, size_t max_lines,
                                    std::string* line_end) {
  std::vector<std::string> lines;
  std::string first_end;
  size_t start = 0;
  // A DOS end-of-file mark ends the text: editors and BBSes of that world append one.
  content = content.substr(0, content.find('\x1a'));
  const size_t n = content.size();
  // A line end at the very end adds no empty line, but one in the middle does: "a\n\nb\n" gives
  // "a", "" and "b".
  while (start < n && (max_lines == 0 || lines.size() < max_lines)) {
    size_t end = content.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.emplace_back(content.substr(start));  // not empty: start < n
      break;
    }
    // CR LF counts as one end of two bytes; taken singly, it would put an empty line after each
    // line of a DOS file.
    size_t end_len = content[end] == '\r' && end + 1 < n && content[end + 1] == '\n' ? 2 : 1;
    if (first_end.empty()) first_end = std::string(content.substr(end, end_len));
    lines.emplace_back(content.substr(start, end - start));
    start = end + end_len;
  }
  if (line_end != nullptr) *line_end = first_end.empty() ? "\r\n" : first_end;
  return lines;
}

}  // namespace lintel

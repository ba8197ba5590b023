// The configuration file's writer and the game's item reader.
#include "doordir/config_file.h"

#include <algorithm>
#include <cstdint>

#include "platform/fault.h"
#include "platform/text.h"

namespace bramwell {

namespace {

constexpr char kEofMark = 26;

// A cursor over the file's content that ends at its end or at a DOS end-of-file mark.
class ItemReader {
 public:
  explicit ItemReader(std::string_view content)
      : text_(content.substr(0, content.find(kEofMark))) {}

  // The next item; throws Fault 62 when the file ends before it begins.
  std::string Next() {
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
    if (pos_ >= text_.size())
      throw lintel::Fault(lintel::kFaultInputPastEnd, 0, "configuration file has too few items");
    return text_[pos_] == '"' ? Quoted() : Plain();
  }

  // True when every byte of the content has been taken.
  bool AtEnd() const { return pos_ >= text_.size(); }

 private:
  bool AtLineEnd() const { return text_[pos_] == '\r' || text_[pos_] == '\n'; }

  // Consumes a line end at the cursor: CR with a following LF, CR alone or LF alone.
  void ConsumeLineEnd() {
    if (text_[pos_++] == '\r' && pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
  }

  std::string Quoted() {
    size_t close = text_.find('"', pos_ + 1);
    if (close == std::string_view::npos) {
      // No closing quote: the item is the rest of the file.
      std::string item(text_.substr(pos_ + 1));
      pos_ = text_.size();
      return item;
    }
    std::string item(text_.substr(pos_ + 1, close - pos_ - 1));
    pos_ = close + 1;
    while (pos_ < text_.size() && text_[pos_] != ',' && !AtLineEnd()) ++pos_;
    if (pos_ < text_.size()) {
      if (text_[pos_] == ',') {
        ++pos_;
      } else {
        ConsumeLineEnd();
      }
    }
    return item;
  }

  std::string Plain() {
    std::string item;
    while (pos_ < text_.size() && text_[pos_] != ',' && !AtLineEnd()) {
      if (text_[pos_] != '\0') item += text_[pos_];
      ++pos_;
    }
    if (pos_ < text_.size()) {
      if (text_[pos_] == ',') {
        ++pos_;
      } else {
        ConsumeLineEnd();
      }
    }
    return std::string(lintel::TrimEnd(item));
  }

  std::string_view text_;
  size_t pos_ = 0;
};

}  // namespace

std::string ConfigFileText(const ConfigEntries& entries) {
  std::string text;
  for (const std::string* line :
       {&entries.drop_file_path, &entries.bbs_name, &entries.sysop_first_name,
        &entries.sysop_last_name, &entries.questions_per_day}) {
    text += *line;
    text += "\r\n";
  }
  return text;
}

bool IsOneItem(std::string_view entry) {
  const bool quoted = !entry.empty() && entry.front() == '"';
  if (quoted && (entry.size() < 2 || entry.back() != '"')) return false;
  const std::string line = std::string(entry) + "\r\n";
  ItemReader reader(line);
  const std::string item = reader.Next();
  return reader.AtEnd() && item == (quoted ? entry.substr(1, entry.size() - 2) : entry);
}

std::vector<std::string> ReadConfigItems(std::string_view content, size_t count) {
  ItemReader reader(content);
  std::vector<std::string> items;
  items.reserve(count);
  while (items.size() < count) items.push_back(reader.Next());
  return items;
}

int16_t ItemNumber(std::string_view item) {
  size_t i = 0;
  const size_t n = item.size();
  auto digit = [&](size_t at) { return at < n && item[at] >= '0' && item[at] <= '9'; };
  while (i < n && item[i] == ' ') ++i;
  bool negative = false;
  if (i < n && (item[i] == '+' || item[i] == '-')) negative = item[i++] == '-';

  // The whole part, held just past the 16-bit range: anything beyond it overflows anyway.
  constexpr int32_t kPastRange = 32769;
  int32_t whole = 0;
  for (; digit(i); ++i) whole = std::min(kPastRange, whole * 10 + (item[i] - '0'));
  // Rounded on the decimal digits as written: the first one decides, unless it is a 5 with
  // nothing but zeros after it, an exact half, which goes to the even neighbour.
  if (i < n && item[i] == '.' && digit(i + 1)) {
    const char first = item[++i];
    bool beyond_half = false;
    for (++i; digit(i); ++i) beyond_half = beyond_half || item[i] != '0';
    if (first > '5' || (first == '5' && (beyond_half || whole % 2 == 1))) {
      whole = std::min(kPastRange, whole + 1);
    }
  }
  const int32_t value = negative ? -whole : whole;
  if (value < INT16_MIN || value > INT16_MAX) {
    throw lintel::Fault(lintel::kFaultOverflow, 0,
                        "Overflow: the questions per day \"" + std::string(item) +
                            "\" do not fit a 16-bit counter");
  }
  return static_cast<int16_t>(value);
}

}  // namespace bramwell

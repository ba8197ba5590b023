// The three top-ten files written from the list: the plain bulletin, the data file and the
// ANSI bulletin, in that order, each replaced whole.
//
// Plain bulletin (columns from 1): the centred title and "Last updated on" lines, 79 "=", then
// one line per entry with ' 1. Name' from column 11 (' 10. Name' from column 10, so the dots
// line up) and the score right-aligned in ten columns from column 57, and 79 "=" again. A name
// too long to leave column 57 free puts its score on a line of its own, at column 57.
// ANSI bulletin: the same lines placed with cursor-forward moves and coloured, entry 1 in light
// red and the others in light cyan, the scores from column 61; its colour is never reset.
#include <cstdint>
#include <string>
#include <string_view>

#include "game/top_ten.h"
#include "platform/clock.h"
#include "platform/fault.h"
#include "platform/files.h"
#include "platform/text.h"

namespace bramwell {

using lintel::Door;

namespace {

constexpr char kCrLf[] = "\r\n";
constexpr char kEsc = '\x1b';
constexpr size_t kSeparatorWidth = 79;
constexpr unsigned char kDoubleLine = 205;  // the double horizontal line of code page 437
// Column where the plain bulletin's score field starts, and that field's width.
constexpr size_t kPlainScoreColumn = 57;
constexpr size_t kScoreWidth = 10;

std::string Ansi(std::string_view params) {
  return std::string(1, kEsc) + "[" + std::string(params);
}

std::string CursorForward(int64_t n) { return Ansi(lintel::NumberText(n) + "C"); }

// Blanks that centre `text` on 80 columns (none for a text of 80 or more).
size_t CentrePad(const std::string& text) { return text.size() < 80 ? (80 - text.size()) / 2 : 0; }

std::string RightAligned(int32_t score, size_t width) {
  std::string digits = lintel::NumberText(score);
  return digits.size() < width ? std::string(width - digits.size(), ' ') + digits : digits;
}

// ' 1. A Caller': the entry number as a number is printed, ". " and the name.
std::string EntryText(size_t number, const std::string& name) {
  return lintel::SignedText(static_cast<int64_t>(number)) + ". " + name;
}

}  // namespace

std::string AnsiBulletinPath(std::string_view plain_path) {
  size_t cut = plain_path.find_last_of("\\/");
  size_t name_start = cut == std::string_view::npos ? 0 : cut + 1;
  std::string dir(plain_path.substr(0, name_start));
  std::string_view name = plain_path.substr(name_start);
  size_t dot = name.find('.');
  std::string ansi;
  if (dot == 8) {  // an eight-character name before its extension
    ansi = std::string(name.substr(0, 7)) + "G" + std::string(name.substr(dot));
  } else if (dot != std::string_view::npos) {
    ansi = std::string(name.substr(0, dot)) + "G" + std::string(name.substr(dot));
  } else if (name.size() < 8) {
    ansi = std::string(name) + "G";
  } else {
    ansi = std::string(name.substr(0, 7)) + "G";
  }
  return dir + ansi;
}

void WriteTopTen(Door& door, const TopTen& list) {
  if (list.bulletin_path.empty()) {
    throw lintel::Fault(lintel::kFaultBadFileName, 0, "top-ten bulletin path is empty");
  }
  const lintel::LocalTime now = door.os.clock.Now();
  const std::string title = door.id.ProgramName + " Top Ten Scores";
  const std::string updated =
      "Last updated on " + lintel::DateText(now) + " at " + lintel::TimeText(now);
  const size_t title_pad = CentrePad(title);
  const size_t updated_pad = CentrePad(updated);

  std::string plain;
  std::string ansi;
  plain += std::string(title_pad, ' ') + title + kCrLf;
  plain += std::string(updated_pad, ' ') + updated + kCrLf;
  const std::string plain_separator = std::string(kSeparatorWidth, '=') + kCrLf;
  plain += plain_separator;

  ansi += Ansi("1;37;40m") + CursorForward(static_cast<int64_t>(title_pad)) + title + kCrLf;
  ansi += Ansi("1;32;40m") + CursorForward(static_cast<int64_t>(updated_pad)) + updated + kCrLf;
  const std::string ansi_separator =
      Ansi("1;33;40m") + std::string(kSeparatorWidth, static_cast<char>(kDoubleLine)) + kCrLf;
  ansi += ansi_separator;

  for (size_t i = 0; i < list.entries.size(); ++i) {
    const TopTenEntry& entry = list.entries[i];
    const size_t number = i + 1;
    const bool last = number == list.entries.size();

    const std::string text = EntryText(number, entry.name);
    const std::string score = RightAligned(entry.score, kScoreWidth);

    // Plain: entries 1 to 9 from column 11, entry 10 from column 10; then to column 57, on a
    // new line when the text has already passed it.
    std::string line = std::string(last ? 9 : 10, ' ') + text;
    if (line.size() > kPlainScoreColumn - 1) {
      plain += line + kCrLf;
      line.clear();
    }
    line.resize(kPlainScoreColumn - 1, ' ');
    plain += line + score + kCrLf;

    // ANSI: the text from column 12 (entry 10: 11), the score from column 61. A text that
    // reaches past column 60 gets a move of 1 in place of a negative count, which no terminal
    // reads; a move of 0 is written as it is (terminals move one column for it as well).
    const std::string colour = Ansi(number == 1 ? "1;31;40m" : "1;36;40m");
    const int64_t gap = (last ? 50 : 49) - static_cast<int64_t>(text.size());
    ansi += colour + Ansi(last ? "10C" : "11C") + text;
    ansi += colour + CursorForward(gap < 0 ? 1 : gap) + score + kCrLf;
  }
  plain += plain_separator;
  ansi += ansi_separator;

  lintel::Files& files = door.os.files;
  // The bulletins are made again from the data file at every game: only the data file, which
  // nothing else can rebuild, is flushed to the disk, and only its content, before it takes
  // the old one's place (a crash leaves the old list or the new one, whole). Its new name is
  // made lasting after the lock is let go (AddToTopTen): the other nodes wait for one flush.
  files.Replace(list.bulletin_path, plain, lintel::Files::Flush::kNone);
  files.Replace(TopTenDataFile(door), TopTenDataText(list), lintel::Files::Flush::kContent);
  files.Replace(AnsiBulletinPath(list.bulletin_path), ansi, lintel::Files::Flush::kNone);
}

}  // namespace bramwell

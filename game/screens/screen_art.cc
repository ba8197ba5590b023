// Reading a screen's source into a picture, and drawing a picture as a screen file.
#include "game/screens/screen_art.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/cp437.h"
#include "platform/text.h"

namespace bramwell {

using lintel::AnsiColourOfPc;
using lintel::Attr;
using lintel::kAttrNormal;
using lintel::kBlack;
using lintel::kWhite;
using lintel::Screen;
using lintel::SplitLines;
using lintel::Utf8ToCp437;

namespace {

constexpr int kForegroundDefault = kWhite;

// The values index SourceReader::seen_, so a new section needs a larger array there.
enum class Section { kNone, kPicture, kForeground, kBackground };

struct SectionName {
  std::string_view line;
  Section section;
};
constexpr SectionName kSections[] = {
    {"[picture]", Section::kPicture},
    {"[foreground]", Section::kForeground},
    {"[background]", Section::kBackground},
};

// The value of a colour-map digit, or nothing when it is not one below `limit`.
std::optional<int> ColourDigit(char c, int limit) {
  // Stays -1 for a character that is no hex digit. The limit then refuses digits too high for the
  // map: '8' is 8, which a background (limit 8) cannot take.
  int value = -1;
  if (c >= '0' && c <= '9') value = c - '0';
  if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
  if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
  if (value < 0 || value >= limit) return std::nullopt;
  return value;
}

// Reads one source, line by line, into the caller's picture. Characters go straight into the cells
// while colours gather in two maps, since the sections may come in any order. It keeps references
// to the caller's objects and its state is never reset, so a reader serves for one Read.
class SourceReader {
 public:
  SourceReader(const std::string& name, Picture& picture, std::string& error)
      : name_(name), picture_(picture), error_(error) {}

  bool Read(std::string_view source) {
    // Defaults come first, so short rows and missing colour maps need no handling later.
    picture_.cells.fill(Screen::Cell{' ', Attr(kForegroundDefault, kBlack)});
    fg_.fill(kForegroundDefault);
    bg_.fill(kBlack);
    std::vector<std::string> lines = SplitLines(source);
    for (size_t i = 0; i < lines.size(); ++i) {
      line_number_ = static_cast<int>(i) + 1;
      if (!ReadLine(lines[i])) return false;
    }
    // The line number is still that of the last line read, so a missing section is reported at the
    // end of the source.
    if (!seen_[static_cast<int>(Section::kPicture)]) return Fail("no [picture] section");
    for (size_t i = 0; i < picture_.cells.size(); ++i) {
      picture_.cells[i].attr = Attr(fg_[i], bg_[i]);
    }
    // A terminal moves the cursor below row 23 once its last cell is written, and one whose
    // screen ends there scrolls the picture away.
    const Screen::Cell& last = picture_.at(Picture::kRows, Picture::kCols);
    // The text colour does not matter here, as a blank shows only its background.
    if (last.ch != ' ' || bg_.back() != 0) {
      // Names the line that holds row 23 of the section at fault; the picture comes first if both
      // are.
      line_number_ = last.ch != ' ' ? last_row_line_[0] : last_row_line_[1];
      return Fail("row 23, column 80: the last cell of the picture stays blank on black");
    }
    return true;
  }

 private:
  // Returns false so that a caller can report and leave in one statement.
  bool Fail(const std::string& problem) {
    error_ = name_ + ":" + std::to_string(line_number_) + ": " + problem;
    return false;
  }

  // A section line must match exactly. Comments are known only before the first section: after it,
  // a line starting with # is a row like any other.
  bool ReadLine(std::string_view line) {
    for (const SectionName& s : kSections) {
      if (line != s.line) continue;
      if (seen_[static_cast<int>(s.section)]) return Fail("a second " + std::string(s.line));
      seen_[static_cast<int>(s.section)] = true;
      section_ = s.section;
      // The section line itself is no row; the next line raises this to 1.
      row_ = 0;
      return true;
    }
    if (section_ == Section::kNone) {
      if (line.empty() || line.front() == '#') return true;
      return Fail("text outside the sections");
    }
    ++row_;
    // Blank lines at the end of a section are harmless, so only text past row 23 is a fault.
    if (row_ > Picture::kRows) {
      if (line.find_first_not_of(' ') == std::string_view::npos) return true;
      return Fail("beyond row " + std::to_string(Picture::kRows));
    }
    // Kept for Read, which checks the last cell after the line number has moved on.
    if (row_ == Picture::kRows && section_ == Section::kPicture) last_row_line_[0] = line_number_;
    if (row_ == Picture::kRows && section_ == Section::kBackground) {
      last_row_line_[1] = line_number_;
    }
    switch (section_) {
      case Section::kPicture:
        return ReadPictureRow(line);
      case Section::kForeground:
        return ReadColourRow(line, 16, fg_, "a text colour 0-F");
      case Section::kBackground:
        return ReadColourRow(line, 8, bg_, "a background colour 0-7");
      case Section::kNone:
        break;
    }
    return true;
  }

  // Converts before it measures: in UTF-8 a box-drawing character takes three bytes but fills one
  // cell.
  bool ReadPictureRow(std::string_view line) {
    size_t bad_at = 0;
    std::optional<std::string> pc = Utf8ToCp437(line, &bad_at);
    if (!pc) {
      // The text before `bad_at` converts, and its converted length gives the column: four
      // characters before the bad one make it column 5, however many bytes they took.
      return Fail("column " + std::to_string(Utf8ToCp437(line.substr(0, bad_at))->size() + 1) +
                  ": a character that code page 437 cannot hold");
    }
    if (pc->size() > Picture::kCols) {
      return Fail(std::to_string(pc->size()) + " characters wide, more than " +
                  std::to_string(Picture::kCols));
    }
    for (size_t i = 0; i < pc->size(); ++i) {
      picture_.at(row_, static_cast<int>(i) + 1).ch = static_cast<uint8_t>((*pc)[i]);
    }
    return true;
  }

  bool ReadColourRow(std::string_view line, int limit,
                     std::array<int, Picture::kRows * Picture::kCols>& map,
                     const std::string& what) {
    if (line.size() > Picture::kCols) {
      return Fail(std::to_string(line.size()) + " cells wide, more than " +
                  std::to_string(Picture::kCols));
    }
    for (size_t i = 0; i < line.size(); ++i) {
      // Must come before ColourDigit, which would refuse a blank; the cell keeps its default
      // colour.
      if (line[i] == ' ') continue;
      std::optional<int> value = ColourDigit(line[i], limit);
      if (!value) {
        return Fail("column " + std::to_string(i + 1) + ": \"" + std::string(1, line[i]) +
                    "\" is not " + what);
      }
      // The same order as Picture::cells, so Read can join them by index: row 3, column 3 is 2 *
      // 80 + 2 = 162.
      map[(row_ - 1) * Picture::kCols + i] = *value;
    }
    return true;
  }

  const std::string& name_;
  Picture& picture_;
  std::string& error_;
  std::array<int, Picture::kRows * Picture::kCols> fg_{};
  std::array<int, Picture::kRows * Picture::kCols> bg_{};
  bool seen_[4] = {};
  Section section_ = Section::kNone;
  int row_ = 0;
  int line_number_ = 0;
  int last_row_line_[2] = {};  // the lines of row 23 in the picture and in the background map
};

// --- drawing ---

constexpr std::string_view kCsi = "\x1b[";
// Blank runs at least this long are skipped by a cursor move instead of blanks.
constexpr int kMinSkip = 5;

// An attribute holds the text colour in bits 0-2, brightness in bit 3, the background in bits 4-6
// and blink in bit 7: 0x1E is bright colour 6 on background 1.
bool Bright(uint8_t attr) { return (attr & 0x08) != 0; }
bool Blinks(uint8_t attr) { return (attr & 0x80) != 0; }
int Base(uint8_t attr) { return attr & 0x07; }
int Background(uint8_t attr) { return (attr >> 4) & 0x07; }

// A blank on black shows nothing over a cleared screen.
bool Invisible(const Screen::Cell& cell) { return cell.ch == ' ' && Background(cell.attr) == 0; }

// The shortest colour sequence that turns attribute `from` into `to`: brightness and blink can
// only be turned off by a reset, after which the colour is built up again.
std::string ColourChange(uint8_t from, uint8_t to) {
  std::vector<int> params;
  // From 0x1F to 0x17 brightness goes off, so the reset also loses the background, and the
  // sequence becomes 0;44.
  if ((Bright(from) && !Bright(to)) || (Blinks(from) && !Blinks(to))) {
    params.push_back(0);
    from = kAttrNormal;
  }
  if (Bright(to) && !Bright(from)) params.push_back(1);
  if (Blinks(to) && !Blinks(from)) params.push_back(5);
  // The PC and ANSI number their colours differently: PC blue is 1, ANSI blue 4, hence 44 for a
  // blue background.
  if (Base(to) != Base(from)) params.push_back(30 + AnsiColourOfPc(Base(to)));
  if (Background(to) != Background(from)) params.push_back(40 + AnsiColourOfPc(Background(to)));
  // Equal attributes would give an empty list and so "\x1b[m", which is a reset; DrawRow calls
  // this only when they differ.
  std::string seq(kCsi);
  for (size_t i = 0; i < params.size(); ++i) {
    if (i > 0) seq += ';';
    seq += std::to_string(params[i]);
  }
  return seq + "m";
}

// `attr` is the colour in force on the terminal. It carries over from row to row, so it must
// follow each sequence sent.
void DrawRow(const Picture& picture, int row, uint8_t& attr, std::string& out) {
  int first = 1;
  int last = Picture::kCols;
  while (first <= last && Invisible(picture.at(row, first))) ++first;
  while (last >= first && Invisible(picture.at(row, last))) --last;
  if (first > last) return;
  // An absolute position, so the row does not depend on where the one before left the cursor.
  out += std::string(kCsi) + std::to_string(row) + ";" + std::to_string(first) + "H";
  for (int col = first; col <= last;) {
    const Screen::Cell& cell = picture.at(row, col);
    if (Invisible(cell)) {
      // The cell at `last` is visible, so the count stops there at the latest.
      int run = 0;
      while (Invisible(picture.at(row, col + run))) ++run;
      // Blanks would be painted in the background in force, so on a coloured one even a single
      // cell is skipped by a move.
      if (run < kMinSkip && Background(attr) == 0) {
        out.append(static_cast<size_t>(run), ' ');
      } else {
        out += std::string(kCsi) + std::to_string(run) + "C";
      }
      col += run;
      continue;
    }
    // For a blank, with 0x0E in force and 0x17 wanted, this becomes 0x1E: only the background
    // changes, and brightness needs no reset.
    uint8_t want = cell.attr;
    // A blank shows only its background: the text colour stays as it is.
    if (cell.ch == ' ') want = static_cast<uint8_t>((want & ~0x0F) | (attr & 0x0F));
    if (want != attr) {
      out += ColourChange(attr, want);
      attr = want;
    }
    out.push_back(static_cast<char>(cell.ch));
    ++col;
  }
}

}  // namespace

bool ReadPicture(std::string_view source, const std::string& name, Picture& picture,
                 std::string& error) {
  return SourceReader(name, picture, error).Read(source);
}

// The reset at the start makes the terminal match the `attr` that the first row begins with.
std::string DrawAnsi(const Picture& picture) {
  std::string out = std::string(kCsi) + "0m";
  uint8_t attr = kAttrNormal;
  for (int row = 1; row <= Picture::kRows; ++row) DrawRow(picture, row, attr, out);
  out += std::string(kCsi) + "0m";
  out += std::string(kCsi) + std::to_string(Picture::kRows) + ";1H";
  out.push_back('\x1a');
  return out;
}

}  // namespace bramwell

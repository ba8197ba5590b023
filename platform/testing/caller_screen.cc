/*
 * Bytes sent by the door are played into an emulated screen, which is then dumped as two texts,
 * one of characters and one of colour letters. Expected shots are built from literals and patched
 * with Put and SetRow, which keep the dump form: one line a row, trailing blanks cut, each line
 * ended. Because both sides share that form, comparing is plain string equality, and splitting
 * into rows serves only the report of a difference. ScreensAt and ScreenAfter each start from a
 * fresh screen, so a shot depends on nothing but the bytes and legend given.
 */
#include "platform/testing/caller_screen.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <sstream>
#include <utility>

#include "platform/cp437.h"

namespace lintel {

namespace {

const Legend kColoursOnBlack = {
    {'k', Attr(kBlack, kBlack)},      {'b', Attr(kBlue, kBlack)},
    {'g', Attr(kGreen, kBlack)},      {'c', Attr(kCyan, kBlack)},
    {'r', Attr(kRed, kBlack)},        {'m', Attr(kMagenta, kBlack)},
    {'y', Attr(kBrown, kBlack)},      {'w', Attr(kWhite, kBlack)},
    {'K', Attr(kDarkGrey, kBlack)},   {'B', Attr(kLightBlue, kBlack)},
    {'G', Attr(kLightGreen, kBlack)}, {'C', Attr(kLightCyan, kBlack)},
    {'R', Attr(kLightRed, kBlack)},   {'M', Attr(kLightMagenta, kBlack)},
    {'Y', Attr(kYellow, kBlack)},     {'W', Attr(kBrightWhite, kBlack)},
};

// For a line of blanks alone find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
// line is erased.
void TrimRight(std::string& line) { line.erase(line.find_last_not_of(' ') + 1); }

// The letter of a cell; blanks on black are not seen, whatever their colour.
char LetterOf(const Screen::Cell& cell, const Legend& extra) {
  // Codes 0, 32 and 255 all show as an empty cell in code page 437.
  const bool blank = cell.ch == ' ' || cell.ch == 0 || cell.ch == 255;
  // Bits 4 to 6 are the background. A blank with attribute 0x0F is therefore unseen, while one
  // with 0x1F lies on blue and needs a letter.
  if (blank && (cell.attr & 0x70) == 0) return ' ';
  // `extra` is searched first, so a test's letter wins over the default one for the same
  // attribute.
  for (const Legend* legend : {&extra, &kColoursOnBlack}) {
    for (const ColourLetter& entry : *legend) {
      if (entry.attr == cell.attr) return entry.letter;
    }
  }
  return '?';
}

// Splits a dump into rows without their line ends. "a\n\nb\n" gives "a", "" and "b": an empty row
// in the middle counts, but the last line end opens no further row.
std::vector<std::string> Lines(std::string_view dump) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < dump.size()) {
    size_t end = dump.find('\n', start);
    if (end == std::string_view::npos) end = dump.size();
    lines.emplace_back(dump.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

}  // namespace

std::string ScreenText(const Screen& screen, int first, int last) {
  std::string dump;
  for (int row = first; row <= last; ++row) {
    std::string line = Cp437ToUtf8(screen.RowText(row));
    TrimRight(line);
    dump += line + "\n";
  }
  return dump;
}

std::string ColourMap(const Screen& screen, int first, int last, const Legend& extra) {
  std::string dump;
  std::string unknown;  // where each attribute without a letter is first found
  std::set<uint8_t> told;
  for (int row = first; row <= last; ++row) {
    std::string line;
    for (int col = 1; col <= Screen::kCols; ++col) {
      const Screen::Cell& cell = screen.at(row, col);
      const char letter = LetterOf(cell, extra);
      line.push_back(letter);
      // The insert succeeds once for each attribute, so only the first cell that has it is noted,
      // however many cells show "?".
      if (letter == '?' && told.insert(cell.attr).second) {
        char note[64];
        std::snprintf(note, sizeof note, "? = attribute 0x%02X (row %d, column %d)\n", cell.attr,
                      row, col);
        unknown += note;
      }
    }
    TrimRight(line);
    dump += line + "\n";
  }
  return dump + unknown;
}

::testing::AssertionResult RowsAre(std::string_view what, const std::string& actual,
                                   std::string_view expected) {
  if (actual == expected) return ::testing::AssertionSuccess();
  const std::vector<std::string> got = Lines(actual);
  const std::vector<std::string> want = Lines(expected);
  std::ostringstream message;
  message << what << " differs:\n";
  for (size_t i = 0; i < std::max(got.size(), want.size()); ++i) {
    // Past the end of the shorter dump the pointer is null. The row then counts as different and
    // is printed as (none), which keeps a missing row apart from an empty one.
    const std::string* g = i < got.size() ? &got[i] : nullptr;
    const std::string* w = i < want.size() ? &want[i] : nullptr;
    if (g != nullptr && w != nullptr && *g == *w) continue;
    message << "  row " << i + 1 << "\n";
    message << "    want: " << (w != nullptr ? "\"" + *w + "\"" : "(none)") << "\n";
    message << "    got:  " << (g != nullptr ? "\"" + *g + "\"" : "(none)") << "\n";
  }
  message << "the whole " << what << ":\nR\"(\n" << actual << ")\"";
  return ::testing::AssertionFailure() << message.str();
}

// The window of rows 1 to kRows confines scrolling to the rows that Text and Colours read.
CallerScreen::CallerScreen(Legend extra) : extra_(std::move(extra)) { screen_.SetWindow(1, kRows); }

ScreenShot Shot(std::string_view text, std::string_view colours) {
  // Only one line end goes, so a literal whose first row is empty still keeps that row.
  if (!text.empty() && text.front() == '\n') text.remove_prefix(1);
  if (!colours.empty() && colours.front() == '\n') colours.remove_prefix(1);
  return {std::string(text), std::string(colours)};
}

void Put(ScreenShot& shot, int row, int col, std::string_view text, char letter) {
  std::string colours;
  // Blanks stay blank because the map shows a blank on black that way. Text on a coloured
  // background needs the overload that takes a colour string.
  for (char c : text) colours.push_back(c == ' ' ? ' ' : letter);
  Put(shot, row, col, text, colours);
}

// Text and map get the same edit: split into rows, overwrite, trim, join again. Rows and columns
// count from 1, and a column is one byte here, so a multi-byte glyph earlier in the row would
// shift the place.
void Put(ScreenShot& shot, int row, int col, std::string_view text, std::string_view colours) {
  for (auto [dump, part] : {std::pair{&shot.text, text}, {&shot.colours, colours}}) {
    std::vector<std::string> lines = Lines(*dump);
    if (lines.size() < static_cast<size_t>(row)) lines.resize(static_cast<size_t>(row));
    std::string& line = lines[static_cast<size_t>(row - 1)];
    const size_t from = static_cast<size_t>(col - 1);
    // Trimmed rows may end before the target. Writing "X" at column 6 of "abc" first pads the row
    // to six characters and gives "abc  X".
    if (line.size() < from + part.size()) line.resize(from + part.size(), ' ');
    line.replace(from, part.size(), part);
    TrimRight(line);
    dump->clear();
    for (const std::string& l : lines) *dump += l + "\n";
  }
}

void SetRow(ScreenShot& shot, int row, std::string_view text, std::string_view colours) {
  const std::string blank(Screen::kCols, ' ');
  // Put overwrites only as many columns as its text has. Without this blanking, "Hi" over "Score
  // 10" would leave "Hiore 10".
  Put(shot, row, 1, blank, blank);
  Put(shot, row, 1, text, colours);
}

std::vector<ScreenShot> ScreensAt(std::string_view bytes, std::string_view marker,
                                  const Legend& extra) {
  std::vector<ScreenShot> shots;
  CallerScreen caller(extra);
  size_t from = 0;
  // An empty marker would be found at the same place again and again without moving `from`, so it
  // yields no shots instead.
  for (size_t at = bytes.find(marker); !marker.empty() && at != std::string_view::npos;
       at = bytes.find(marker, from)) {
    const size_t end = at + marker.size();
    // One screen takes all the pieces, so each shot builds on the earlier ones. With "ab>cd>e" and
    // marker ">" it is fed "ab>" and then "cd>"; the "e" after the last marker is not shown in a
    // shot.
    caller.Feed(bytes.substr(from, end - from));
    shots.push_back({caller.Text(), caller.Colours()});
    from = end;
  }
  return shots;
}

ScreenShot ScreenAfter(std::string_view bytes, const Legend& extra) {
  CallerScreen caller(extra);
  caller.Feed(bytes);
  return {caller.Text(), caller.Colours()};
}

::testing::AssertionResult SameScreen(const ScreenShot& got, const ScreenShot& want) {
  ::testing::AssertionResult text_same = RowsAre("text", got.text, want.text);
  ::testing::AssertionResult colours_same = RowsAre("colours", got.colours, want.colours);
  // Both comparisons have run by now, so a failure can report text and colours together.
  if (text_same && colours_same) return ::testing::AssertionSuccess();
  ::testing::AssertionResult failure = ::testing::AssertionFailure();
  if (!text_same) failure << text_same.message() << "\n";
  if (!colours_same) failure << colours_same.message();
  return failure;
}

::testing::AssertionResult SameScreens(const std::vector<ScreenShot>& got,
                                       const std::vector<ScreenShot>& want) {
  std::ostringstream message;
  // A different count is a failure by itself, even when all the shots that can be paired are the
  // same.
  if (got.size() != want.size()) {
    message << got.size() << " screens where " << want.size() << " were expected\n";
  }
  for (size_t i = 0; i < std::min(got.size(), want.size()); ++i) {
    ::testing::AssertionResult same = SameScreen(got[i], want[i]);
    if (!same)
      message << "screen " << i + 1 << " of " << want.size() << ": " << same.message() << "\n";
  }
  // Surplus shots have no partner to compare with and are printed whole. With 5 got and 3 wanted
  // these are screens 4 and 5; when shots are lacking, only the count line tells.
  for (size_t i = want.size(); i < got.size(); ++i) {
    message << "screen " << i + 1 << ", not expected:\ntext:\nR\"(\n"
            << got[i].text << ")\"\ncolours:\nR\"(\n"
            << got[i].colours << ")\"\n";
  }
  // The message doubles as the verdict: each kind of difference writes to it, so an empty one
  // means that the series agree.
  if (message.str().empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << message.str();
}

}  // namespace lintel

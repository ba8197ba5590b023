// Reading a text drop file by line numbers and writing it back line by line.
#include "dropfile/drop_lines.h"

#include <utility>

#include "dropfile/conversions.h"
#include "platform/text.h"
#include "platform/text_file.h"

namespace lintel {

// Divides a drop file's text into the format's numbered lines and the surplus behind them, and
// later joins the two again. DropLines holds the split until KeepLayout hands the line end, line
// count and surplus to the caller record; a LineWriter built on that record uses them to end its
// lines and finish the text. The logon helpers fill in for formats that carry no call history.
DropLines::DropLines(std::string_view content, size_t max_lines, Blanks blanks) {
  std::vector<std::string> all = SplitLines(content, 0, &line_end_);
  for (size_t i = 0; i < all.size(); ++i) {
    if (i >= max_lines) {
      extra_.push_back(std::move(all[i]));
    } else {
      lines_.push_back(blanks == Blanks::kTrim ? Trim(all[i]) : std::move(all[i]));
    }
  }
}

const std::string& DropLines::operator[](size_t number) const {
  static const std::string kEmpty;
  // Testing for 0 first keeps number - 1 from wrapping around.
  return number >= 1 && number <= lines_.size() ? lines_[number - 1] : kEmpty;
}

int16_t DropLines::Num16(size_t number) const { return NumberOf16((*this)[number]); }
int32_t DropLines::Num32(size_t number) const { return NumberOf32((*this)[number]); }

void DropLines::KeepLayout(CallerRecord& rec) {
  rec.DropLineEnd = line_end_;
  // Surplus lines are not counted: 20 lines read with a limit of 13 give 13, the figure
  // WritesOptional compares with.
  rec.DropLinesRead = lines_.size();
  rec.ExtraLines = std::move(extra_);
  extra_.clear();
}

std::string ReadDropText(Files& files, const std::string& path, size_t max_lines) {
  return ReadTextHead(files, path, max_lines + kMaxExtraLines);
}

void LogOnNow(const LocalTime& now, CallerRecord& rec) {
  rec.LogonTime = TimeText(now).substr(0, 5);
  rec.LogonMinute = MinuteOfDay(rec.LogonTime);
}

void NoCallHistory(const LocalTime& now, CallerRecord& rec) {
  rec.LocalDisplay = kTrue;
  LogOnNow(now, rec);
  rec.TimesOn = 1;
  rec.LastCallDate = "01-01-80";
}

// The record is held by reference, so it must outlive the writer.
LineWriter::LineWriter(const CallerRecord& rec)
    : rec_(rec), line_end_(rec.DropLineEnd.empty() ? "\r\n" : rec.DropLineEnd) {}

void LineWriter::Text(std::string_view text) {
  out_ += text;
  out_ += line_end_;
}

void LineWriter::Number(int64_t value) { Text(NumberText(value)); }
void LineWriter::Signed(int64_t value) { Text(SignedText(value)); }

bool LineWriter::WritesOptional(const std::string& text, size_t number) const {
  return !text.empty() || !rec_.ExtraLines.empty() || rec_.DropLinesRead >= number;
}

std::string LineWriter::Take() {
  for (const std::string& line : rec_.ExtraLines) Text(line);
  // The text is moved out, so Take is the writer's last call.
  return std::move(out_);
}

}  // namespace lintel

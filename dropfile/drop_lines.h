// The numbered lines of a text drop file as its reader takes them, and the writer that puts
// them back. A reader reads up to its format's number of lines; lines after that belong to the
// BBS and go back unchanged after the format's own lines. The lines are written with the line
// end of the file that was read (the end of its first line), so that a BBS on Linux that writes
// LF alone gets LF back.
#ifndef DROPFILE_DROP_LINES_H_
#define DROPFILE_DROP_LINES_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dropfile/caller_record.h"
#include "platform/clock.h"
#include "platform/files.h"

namespace lintel {

class DropLines {
 public:
  enum class Blanks { kTrim, kKeep };

  // The first `max_lines` lines of `content` (blanks removed at both ends with kTrim); the
  // lines after them are kept as they are.
  DropLines(std::string_view content, size_t max_lines, Blanks blanks);

  // Line `number` (from 1); a line the file does not have is empty.
  const std::string& operator[](size_t number) const;
  bool Yes(size_t number) const { return (*this)[number] == "Y"; }
  int16_t Num16(size_t number) const;
  int32_t Num32(size_t number) const;

  // Gives the record the file's line end and the lines after the format's own, for the writer.
  void KeepLayout(CallerRecord& rec);

 private:
  std::vector<std::string> lines_;
  std::vector<std::string> extra_;
  std::string line_end_;
};

// The most lines of the BBS's own after a format's last that go back with it; a file with more
// loses the rest.
inline constexpr size_t kMaxExtraLines = 256;

// The text of a drop file of `max_lines` lines as a reader takes it: those lines and the BBS's
// lines after them, up to kMaxExtraLines, each line cut as a text file's lines are
// (platform/text_file.h). Faults as Files::OpenInput.
std::string ReadDropText(Files& files, const std::string& path, size_t max_lines);

// LogonTime and LogonMinute of a caller whose file gives no logon time: the door's start.
void LogOnNow(const LocalTime& now, CallerRecord& rec);

// What a format without the caller's history gives: the local display on, the logon at the
// door's start, one call, and a last call of 01-01-80.
void NoCallHistory(const LocalTime& now, CallerRecord& rec);

// Collects the lines of a drop file that is written back, each ended as the file that was read
// ended its lines.
class LineWriter {
 public:
  explicit LineWriter(const CallerRecord& rec);
  void Text(std::string_view text);
  void Number(int64_t value);
  void Signed(int64_t value);  // a leading blank for 0 or more
  void YesNo(bool yes) { Text(yes ? "Y" : "N"); }
  // Whether line `number`, which the format writes only when it is not empty, goes out: it
  // also does when the file read had that line (the BBS gets back the lines it wrote) or lines
  // after the format's own (so that those keep their numbers).
  bool WritesOptional(const std::string& text, size_t number) const;
  // The lines written, followed by the BBS's lines after the format's own.
  std::string Take();

 private:
  const CallerRecord& rec_;
  std::string line_end_;
  std::string out_;
};

}  // namespace lintel

#endif  // DROPFILE_DROP_LINES_H_

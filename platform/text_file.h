// Text files read by lines in bounded memory, whatever the file holds. A line ends at CR, at LF
// or at CR LF (one end); a DOS end-of-file mark (26) ends the text, as editors and BBSes of that
// world append one. A line longer than kMaxTextLine keeps its first kMaxTextLine bytes and the
// rest is skipped up to its end, so that a file of one endless line costs no more memory than a
// short one. Readers of formats with a fixed number of lines stop after their last line and
// never read further.
#ifndef PLATFORM_TEXT_FILE_H_
#define PLATFORM_TEXT_FILE_H_

#include <cstddef>
#include <memory>
#include <string>

#include "platform/files.h"

namespace lintel {

// The most of one line a reader keeps (the length of the longest Linux path).
inline constexpr size_t kMaxTextLine = 4096;

class LineReader {
 public:
  explicit LineReader(std::unique_ptr<InputFile> file);
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // The next line without its end, cut to kMaxTextLine bytes; `end` (when given) receives the
  // line's end as the file has it ("\r\n", "\n", "\r", or empty for a last line without one).
  // False at the end of the text. Throws the file's faults; an end signal during the skip of a
  // long line throws EndSignalled.
  bool Next(std::string& line, std::string* end = nullptr);

 private:
  // Refills the buffer; false at the end of the file.
  bool Fill();
  // The next byte without taking it, or -1 at the end of the text.
  int Peek();

  std::unique_ptr<InputFile> file_;
  bool at_end_ = false;
  size_t pos_ = 0;
  size_t len_ = 0;
  char buf_[8192];
};

// The first `max_lines` lines of the text file `path`, each followed by its end as the file
// has it, with long lines cut as LineReader cuts them: what a reader of a format of that many
// lines takes of the file. Faults as Files::OpenInput.
std::string ReadTextHead(Files& files, const std::string& path, size_t max_lines);

// The first `max_bytes` bytes of the regular file `path`, or all of a shorter one: for a
// reader whose items may run across lines, and end well within that much. Faults as
// Files::OpenInput.
std::string ReadHead(Files& files, const std::string& path, size_t max_bytes);

}  // namespace lintel

#endif  // PLATFORM_TEXT_FILE_H_

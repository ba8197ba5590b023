/*
 * Reads a file through a fixed buffer and hands it out line by line, or takes just its beginning.
 * Next looks for line ends in the buffer, Peek looks one byte ahead, and both call Fill when the
 * buffer is used up. Once at_end_ is set, it stays set and no more is read.
 */
#include "platform/text_file.h"

#include <utility>

#include "platform/fault.h"
#include "platform/signals.h"

namespace lintel {

namespace {

constexpr char kEndOfFile = 26;

}  // namespace

LineReader::LineReader(std::unique_ptr<InputFile> file) : file_(std::move(file)) {}

bool LineReader::Fill() {
  if (at_end_) return false;
  pos_ = 0;
  len_ = file_->Read(buf_, sizeof buf_);
  if (len_ == 0) at_end_ = true;
  return len_ > 0;
}

int LineReader::Peek() {
  if (pos_ >= len_ && !Fill()) return -1;
  char c = buf_[pos_];
  if (c == kEndOfFile) {
    at_end_ = true;
    // Emptying the buffer hides whatever follows the mark: the next call goes to Fill, which now
    // refuses.
    pos_ = len_ = 0;
    return -1;
  }
  return static_cast<unsigned char>(c);
}

bool LineReader::Next(std::string& line, std::string* end) {
  line.clear();
  if (end != nullptr) end->clear();
  if (Peek() < 0) return false;
  for (;;) {
    if (pos_ >= len_ && !Fill()) return true;
    // The bytes up to the next line end or mark, in one piece.
    size_t stop = pos_;
    while (stop < len_ && buf_[stop] != '\r' && buf_[stop] != '\n' && buf_[stop] != kEndOfFile) {
      ++stop;
    }
    size_t room = kMaxTextLine - line.size();
    // Bytes beyond kMaxTextLine are dropped but still consumed, so the next call starts at the
    // next line, not in the rest of this one.
    size_t take = stop - pos_ < room ? stop - pos_ : room;
    line.append(buf_ + pos_, take);
    if (take < stop - pos_ && HangUpSignalled()) {
      throw EndSignalled("read of a long line");  // a file of one endless line
    }
    pos_ = stop;
    if (stop == len_) continue;
    if (buf_[stop] == kEndOfFile) {
      Peek();  // ends the text
      return true;
    }
    char first = buf_[pos_++];
    if (end != nullptr) end->assign(1, first);
    // Peek may refill the buffer, so a CR and LF split between two reads still make one line end;
    // `first` was copied because the refill overwrites it.
    if (first == '\r' && Peek() == '\n') {
      ++pos_;
      if (end != nullptr) *end += '\n';
    }
    return true;
  }
}

std::string ReadTextHead(Files& files, const std::string& path, size_t max_lines) {
  LineReader reader(files.OpenInput(path));
  std::string head, line, end;
  for (size_t n = 0; n < max_lines && reader.Next(line, &end); ++n) {
    head += line;
    head += end;
  }
  return head;
}

std::string ReadHead(Files& files, const std::string& path, size_t max_bytes) {
  std::unique_ptr<InputFile> file = files.OpenInput(path);
  std::string head(max_bytes, '\0');
  size_t have = 0;
  // A read may return fewer bytes than asked for, so only 0 ends the loop early.
  while (have < max_bytes) {
    size_t got = file->Read(head.data() + have, max_bytes - have);
    if (got == 0) break;
    have += got;
  }
  head.resize(have);
  return head;
}

}  // namespace lintel

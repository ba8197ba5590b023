#include "platform/filtered_line.h"

namespace lintel {

void FilteredLine::Close() {
  pending_ = -1;
  line_.Close();
}

size_t FilteredLine::Send(std::string_view bytes) {
  std::string_view stream = bytes;
  if (utf8_) {
    encoded_.clear();
    Utf8Filter::Encode(stream, encoded_);
    stream = encoded_;
  }
  if (telnet_ && stream.find(static_cast<char>(TelnetFilter::kIac)) != std::string_view::npos) {
    escaped_.clear();
    TelnetFilter::Escape(stream, escaped_);
    stream = escaped_;
  }
  const size_t sent = line_.Send(stream);
  if (sent >= stream.size()) return bytes.size();
  size_t whole = 0;
  for (size_t done = 0; whole < bytes.size(); ++whole) {
    done += StreamSize(static_cast<uint8_t>(bytes[whole]));
    if (done > sent) break;
  }
  return whole;
}

size_t FilteredLine::StreamSize(uint8_t byte) const {
  // A UTF-8 form never holds the byte 255, so only a byte that stays itself is doubled.
  if (utf8_) return Utf8Filter::EncodedSize(byte);
  return telnet_ ? TelnetFilter::EscapedSize(byte) : 1;
}

int FilteredLine::Filter(int byte) {
  if (telnet_) byte = telnet_filter_.Take(static_cast<uint8_t>(byte));
  if (utf8_ && byte >= 0) byte = utf8_filter_.Take(static_cast<uint8_t>(byte));
  return byte;
}

bool FilteredLine::Pull() {
  while (pending_ < 0) {
    int byte = line_.ReadByte();
    if (byte < 0) return false;
    pending_ = Filter(byte);
  }
  return true;
}

int FilteredLine::ReadByte() {
  if (!Pull()) return -1;
  int byte = pending_;
  pending_ = -1;
  return byte;
}

void FilteredLine::PurgeInput() {
  pending_ = -1;
  // The purged bytes still pass the filters, so that they stay in step with the caller's
  // stream: a purge that took the end of a sub-negotiation away would otherwise leave the
  // filter in it, swallowing the caller's next keys.
  for (size_t taken = 0; taken < kMaxPurgeBytes; ++taken) {
    int byte = line_.ReadByte();
    if (byte < 0) break;
    Filter(byte);
  }
  line_.PurgeInput();
}

}  // namespace lintel

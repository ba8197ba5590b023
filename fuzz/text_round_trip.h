// The check shared by the fuzz targets of the line-by-line drop files: whatever the bytes, the
// reader either takes them or answers with a fault; what the writer makes of a record that was
// read reads back without a fault, with the same line end and the same lines of the BBS after
// the format's own; and from there on, reading and writing give the same file again. (The
// first writing may still change a line: a TRIBBS.SYS line 14 of "LOCAL" goes back as "0",
// which reads back as the connect speed.)
#ifndef FUZZ_TEXT_ROUND_TRIP_H_
#define FUZZ_TEXT_ROUND_TRIP_H_

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "dropfile/caller_record.h"
#include "platform/fault.h"

namespace lintel::fuzz {

inline const LocalTime kNow = {1995, 12, 23, 10, 4, 9};

inline void Check(bool ok) {
  if (!ok) std::abort();
}

// `fresh` gives the record a reader starts from; `parse` reads a text into it; `format`
// writes it back.
template <typename Fresh, typename Parse, typename Format>
void TextRoundTrip(const uint8_t* data, size_t size, Fresh fresh, Parse parse, Format format) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  CallerRecord rec = fresh();
  try {
    parse(input, rec);
  } catch (const Fault&) {
    return;
  }
  const std::string written = format(rec);
  CallerRecord again = fresh();
  try {
    parse(written, again);
  } catch (const Fault&) {
    std::abort();  // the door could not read back the file it wrote
  }
  Check(again.DropLineEnd == rec.DropLineEnd);
  Check(again.ExtraLines == rec.ExtraLines);
  const std::string rewritten = format(again);
  CallerRecord third = fresh();
  parse(rewritten, third);
  Check(format(third) == rewritten);
}

}  // namespace lintel::fuzz

#endif  // FUZZ_TEXT_ROUND_TRIP_H_

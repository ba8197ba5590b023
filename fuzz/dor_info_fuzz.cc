// Feeds any bytes to the DORINFOx.DEF reader and writes the result
// back (fuzz/text_round_trip.h).
#include "dropfile/text_drop_files.h"
#include "fuzz/text_round_trip.h"

namespace {

// The node comes from the file's name.
lintel::CallerRecord DorInfoRecord() {
  lintel::CallerRecord rec;
  rec.DropFilePath = "C:\\BBS\\DORINFO3.DEF";
  return rec;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace lintel;  // NOLINT: a harness of one call
  fuzz::TextRoundTrip(
      data, size, [] { return DorInfoRecord(); },
      [](const std::string& text, CallerRecord& rec) { ParseDorInfo(text, fuzz::kNow, rec); },
      [](const CallerRecord& rec) { return FormatDorInfo(rec); });
  return 0;
}

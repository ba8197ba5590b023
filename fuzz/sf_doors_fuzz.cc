// Feeds any bytes to the SFDOORS.DAT reader and writes the result
// back (fuzz/text_round_trip.h).
#include "dropfile/text_drop_files.h"
#include "fuzz/text_round_trip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace lintel;  // NOLINT: a harness of one call
  fuzz::TextRoundTrip(
      data, size, [] { return CallerRecord(); },
      [](const std::string& text, CallerRecord& rec) { ParseSfDoors(text, fuzz::kNow, rec); },
      [](const CallerRecord& rec) { return FormatSfDoors(rec); });
  return 0;
}

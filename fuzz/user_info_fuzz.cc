// Feeds any bytes to the USERINFO.DAT reader and writes the result
// back (fuzz/text_round_trip.h).
#include "dropfile/door_sys.h"
#include "dropfile/text_drop_files.h"
#include "fuzz/text_round_trip.h"

namespace {

// USERINFO.DAT is read over what the DOOR.SYS beside it gave.
lintel::CallerRecord DoorSysRecord() {
  static const lintel::CallerRecord from_door_sys = [] {
    lintel::CallerRecord rec;
    lintel::ParseDoorSys("COM2:\r\n19200\r\n8\r\n3\r\n38400\r\nY\r\n", lintel::fuzz::kNow, rec);
    return rec;
  }();
  return from_door_sys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace lintel;  // NOLINT: a harness of one call
  fuzz::TextRoundTrip(
      data, size, [] { return DoorSysRecord(); },
      [](const std::string& text, CallerRecord& rec) { ParseUserInfo(text, rec); },
      [](const CallerRecord& rec) { return FormatUserInfo(rec); });
  return 0;
}

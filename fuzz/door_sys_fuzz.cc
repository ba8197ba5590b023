// Feeds any bytes to the DOOR.SYS reader and writes the result back. A fault is the door's
// expected answer to a bad file; anything else that goes wrong is a bug. What the writer
// produced must read back without a fault and write out the same again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "dropfile/caller_record.h"
#include "dropfile/door_sys.h"
#include "platform/fault.h"
#include "platform/text.h"

namespace {

const lintel::LocalTime kNow = {1995, 12, 23, 10, 4, 9};

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  lintel::CallerRecord rec;
  try {
    lintel::ParseDoorSys(input, kNow, rec);
  } catch (const lintel::Fault&) {
    return 0;
  }
  const std::string written = lintel::FormatDoorSys(rec);
  const std::vector<std::string> lines = lintel::SplitLines(written);
  // 32, 33 or 52 lines, or all 52 and then the BBS's lines after them.
  Check(lines.size() == 32 || lines.size() == 33 || lines.size() >= 52);
  Check(lines.size() <= 52 || lines.size() == 52 + rec.ExtraLines.size());

  lintel::CallerRecord again;
  try {
    lintel::ParseDoorSys(written, kNow, again);
  } catch (const lintel::Fault&) {
    std::abort();  // the door could not read back the file it wrote
  }
  Check(again.DropLineEnd == rec.DropLineEnd);
  Check(lintel::FormatDoorSys(again) == written);
  return 0;
}

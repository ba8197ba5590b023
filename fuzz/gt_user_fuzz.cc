// Feeds any bytes to the GTUSER.BBS reader, which is never written back: it takes the line or
// answers with a fault, and what it takes stays inside the line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "dropfile/text_drop_files.h"
#include "platform/fault.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  lintel::CallerRecord rec;
  try {
    lintel::ParseGtUser(input, {1995, 12, 23, 10, 4, 9}, rec);
  } catch (const lintel::Fault&) {
    return 0;
  }
  if (rec.LogonTime.size() > 5 || rec.UserName.size() > size + 1) std::abort();
  return 0;
}

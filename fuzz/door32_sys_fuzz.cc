// Feeds any bytes to the DOOR32.SYS reader, which is never written back: whatever a host
// wrote, it takes without a fault, the node is at least 1, the texts it takes stay inside the
// input, and only a serial caller has a port.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "dropfile/text_drop_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  lintel::CallerRecord rec;
  lintel::ParseDoor32Sys(input, {1995, 12, 23, 10, 4, 9}, rec);  // a fault aborts the run
  if (rec.NodeNumber < 1) std::abort();
  if (rec.UserName.size() > size || rec.Alias.size() > size) std::abort();
  if (rec.ConnectSpeed != "LOCAL" && rec.CommType != 1 && rec.CommType != 2) std::abort();
  if (rec.ComPort != (rec.CommType == 1 ? 1 : 0)) std::abort();
  return 0;
}

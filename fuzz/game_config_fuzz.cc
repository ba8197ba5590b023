// Feeds any bytes to the game's reading of "bramwell.cfg", as a sysop's editor might leave the
// file: five items by the item rule and the fifth one's number. Fault 62 (the file ends before
// the fifth item) and fault 6 (a number beyond a counter) are expected answers; a crash, a
// sanitizer report or a broken invariant is a bug.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "doordir/config_file.h"
#include "platform/fault.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view content(reinterpret_cast<const char*>(data), size);
  try {
    std::vector<std::string> items = bramwell::ReadConfigItems(content, 5);
    if (items.size() != 5) std::abort();
    for (const std::string& item : items) {
      // An item is never longer than the file.
      if (item.size() > size) std::abort();
    }
    bramwell::ItemNumber(items[4]);
  } catch (const lintel::Fault& f) {
    if (f.number() != lintel::kFaultInputPastEnd && f.number() != lintel::kFaultOverflow) {
      std::abort();
    }
  }
  return 0;
}

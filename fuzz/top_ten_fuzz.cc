// Feeds any bytes to the top-ten data-file reader, as a sysop's editor or a damaged disk might
// leave the file. A list that reads must survive a round trip through the text the door writes,
// before and after a score is entered under any name. Faults are expected answers; a crash, a
// sanitizer report or a broken invariant is a bug.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/top_ten.h"
#include "platform/fault.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

bool Same(const bramwell::TopTen& a, const bramwell::TopTen& b) {
  if (a.bulletin_path != b.bulletin_path) return false;
  for (size_t i = 0; i < a.entries.size(); ++i) {
    if (a.entries[i].score != b.entries[i].score || a.entries[i].name != b.entries[i].name) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first byte gives the length of a caller name at the end of the input; the rest before
  // it is the data file.
  if (size == 0) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  const size_t name_length = data[0] < rest.size() ? data[0] : rest.size();
  const std::string_view content = rest.substr(0, rest.size() - name_length);
  const std::string_view name = rest.substr(rest.size() - name_length);

  bramwell::TopTen list;
  try {
    list = bramwell::ParseTopTen(content);
  } catch (const lintel::Fault& f) {
    Check(f.number() == lintel::kFaultInputPastEnd);
    return 0;
  }
  Check(Same(bramwell::ParseTopTen(bramwell::TopTenDataText(list)), list));
  bramwell::AnsiBulletinPath(list.bulletin_path);

  const int32_t score = static_cast<int32_t>(name_length * 997) - 1000;
  bramwell::EnterScore(list, score, name);
  Check(Same(bramwell::ParseTopTen(bramwell::TopTenDataText(list)), list));
  return 0;
}

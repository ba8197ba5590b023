// Feeds any bytes to the shared conversions: the number reader, its rounding into 16- and
// 32-bit fields, the time and port texts, and the line splitter. Faults are expected answers;
// a crash, a sanitizer report or a broken invariant is a bug.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "dropfile/conversions.h"
#include "platform/fault.h"
#include "platform/text.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

template <typename Call>
void AllowFault(Call call) {
  try {
    call();
  } catch (const lintel::Fault&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte chooses the line cap; the rest is the text.
  const size_t max_lines = data[0] % 8;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

  Check(!std::isnan(lintel::NumberValue(text)));
  AllowFault([&] { lintel::NumberOf16(text); });
  AllowFault([&] { lintel::NumberOf32(text); });
  AllowFault([&] { lintel::MinuteOfDay(text); });
  AllowFault([&] { lintel::PortFromText(text); });

  std::string line_end;
  const std::vector<std::string> lines = lintel::SplitLines(text, max_lines, &line_end);
  Check(line_end == "\r\n" || line_end == "\n" || line_end == "\r");
  Check(max_lines == 0 || lines.size() <= max_lines);
  size_t total = 0;
  for (const std::string& line : lines) {
    Check(line.find_first_of("\r\n") == std::string::npos);
    total += line.size();
  }
  Check(total <= text.size());
  if (max_lines == 0) {
    // Every line end is one or two bytes: the lines and their ends make up the whole text.
    Check(total + lines.size() <= text.size() + 1);
  }
  return 0;
}

/*
 * Forms the data file's name by trimming the base's outer blanks.
 */
#include "doordir/top_ten_file.h"

namespace bramwell {

std::string TopTenDataFileName(std::string_view bulletin_base) {
  const size_t first = bulletin_base.find_first_not_of(' ');
  // An empty or all-blank base leaves just the extension.
  if (first == std::string_view::npos) return ".BUL";
  const size_t last = bulletin_base.find_last_not_of(' ');
  return std::string(bulletin_base.substr(first, last - first + 1)) + ".BUL";
}

}  // namespace bramwell

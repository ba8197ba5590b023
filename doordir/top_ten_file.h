// The name of the top-ten data file in a door directory. The file holds, in CR LF lines, the
// path of the plain bulletin and the ten best scores; the door reads, updates and writes it
// (game/top_ten.h).
#ifndef DOORDIR_TOP_TEN_FILE_H_
#define DOORDIR_TOP_TEN_FILE_H_

#include <string>
#include <string_view>

namespace bramwell {

// The data file of the bulletin base `bulletin_base` (the game's is "BRAMWEL"): the base
// without its outer blanks, then ".BUL" (BRAMWEL.BUL).
std::string TopTenDataFileName(std::string_view bulletin_base);

}  // namespace bramwell

#endif  // DOORDIR_TOP_TEN_FILE_H_

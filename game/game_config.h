// The game's reading of the configuration file "bramwell.cfg": its first five items by the
// item rule below, and the fifth taken as the number of questions per day. (The framework's
// start-up reads the same file's first lines whole; that reading is its own.)
//
// Item rule: blanks before an item are skipped. An item that begins with a double quote runs to
// the next double quote, line ends included; after it, everything up to the next comma or line
// end is skipped and that comma or line end consumed. Any other item runs up to the next comma
// or line end, without it; zero bytes in it are dropped and trailing blanks removed. A line end
// is CR, CR LF or a lone LF (files edited on Linux). An empty line is an empty item. The end of
// the file (or a DOS end-of-file mark, 26) before an item begins is fault 62 "Input Past End".
#ifndef GAME_GAME_CONFIG_H_
#define GAME_GAME_CONFIG_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "door/door.h"

namespace bramwell {

inline constexpr char kConfigFileName[] = "bramwell.cfg";
// What a day's count below 1 counts as: the set-up program's default.
inline constexpr int16_t kDefaultQuestionsPerDay = 20;

// The first `count` items of a configuration file's content. Throws Fault 62 when the content
// ends before the last of them begins.
std::vector<std::string> ReadConfigItems(std::string_view content, size_t count);

// The number an item gives: its leading decimal number (blanks before it skipped, a sign
// allowed, then digits with at most one decimal point; 0 without one) rounded to the nearest
// whole number exactly on its decimal digits, a half to the even neighbour. Nothing else
// counts as part of the number: "12e1" and "12d6" are 12. Fault 6 "Overflow" beyond a 16-bit
// counter.
int16_t ItemNumber(std::string_view item);

// Questions for today: reads "bramwell.cfg" in the door's directory and takes its fifth item's
// number; a count below 1 counts as kDefaultQuestionsPerDay, so a game always ends. A missing
// file, or one with fewer than five items, is a fault.
int16_t QuestionsPerDay(lintel::Door& door);

}  // namespace bramwell

#endif  // GAME_GAME_CONFIG_H_

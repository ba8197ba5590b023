// The configuration file "bramwell.cfg" of a door directory: the set-up program writes its five
// entries, one a line, each ended by CR LF, in this order:
//
//   1  the full path of the BBS's drop file
//   2  the BBS name
//   3  the sysop's first name
//   4  the sysop's last name
//   5  the number of questions per day
//
// (A sixth line, the node number, is the sysop's own to add.) The door reads the file twice:
// its start-up takes lines 1 to 4 whole (door/startup.h); the game reads its first five items
// by the item rule below and takes the fifth as the number of questions per day.
//
// Item rule: blanks before an item are skipped. An item that begins with a double quote runs to
// the next double quote, line ends included; after it, everything up to the next comma or line
// end is skipped and that comma or line end consumed. Any other item runs up to the next comma
// or line end, without it; zero bytes in it are dropped and trailing blanks removed. A line end
// is CR, CR LF or a lone LF (files edited on Linux). An empty line is an empty item. The end of
// the file (or a DOS end-of-file mark, 26) before an item begins is fault 62 "Input Past End".
#ifndef DOORDIR_CONFIG_FILE_H_
#define DOORDIR_CONFIG_FILE_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bramwell {

inline constexpr char kConfigFileName[] = "bramwell.cfg";
// The set-up program's default for the questions per day, as it writes it and as a number; the
// game also takes a day's count below 1 as this.
inline constexpr char kDefaultQuestionsEntry[] = "20";
inline constexpr int16_t kDefaultQuestionsPerDay = 20;

// The five entries, in the order of their lines.
struct ConfigEntries {
  std::string drop_file_path;
  std::string bbs_name;
  std::string sysop_first_name;
  std::string sysop_last_name;
  std::string questions_per_day;
};

// The bytes of the configuration file: the five entries, each followed by CR LF.
std::string ConfigFileText(const ConfigEntries& entries);

// True when an entry written as a line reads back by the item rule as the one item of its line,
// and that item is the entry's text: an entry without blanks at its ends that holds no comma
// and does not start with a double quote, or one enclosed whole in one pair of double quotes
// (the text inside them is the item).
bool IsOneItem(std::string_view entry);

// The first `count` items of a configuration file's content. Throws Fault 62 when the content
// ends before the last of them begins.
std::vector<std::string> ReadConfigItems(std::string_view content, size_t count);

// The number an item gives: its leading decimal number (blanks before it skipped, a sign
// allowed, then digits with at most one decimal point; 0 without one) rounded to the nearest
// whole number exactly on its decimal digits, a half to the even neighbour. Nothing else
// counts as part of the number: "12e1" and "12d6" are 12. Fault 6 "Overflow" beyond a 16-bit
// counter.
int16_t ItemNumber(std::string_view item);

}  // namespace bramwell

#endif  // DOORDIR_CONFIG_FILE_H_

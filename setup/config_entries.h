// The five entries of the set-up form and the configuration file "bramwell.cfg" they make: one
// line each, in the order the door reads them (drop-file path, BBS name, the sysop's first and
// last name, questions per day), each ended by CR LF.
//
// The door's game reads the file item by item, where a comma also ends an item and a double
// quote at an item's start runs to the next double quote. So an entry is written only when it
// reads back as the one item of its line: it holds no comma and does not start with a quote,
// or it is enclosed whole in one pair of double quotes.
//
// The door's start-up reads lines 1 to 4 whole, quotes and all, so quotes are kept only where
// the game needs them: an entry enclosed in quotes that holds no comma is saved without them.
// The drop-file path can hold no comma at all: the start-up would take the quotes that the
// game needs around it as part of the path.
#ifndef SETUP_CONFIG_ENTRIES_H_
#define SETUP_CONFIG_ENTRIES_H_

#include <optional>
#include <string>
#include <string_view>

namespace lintel {

inline constexpr char kConfigFileName[] = "bramwell.cfg";
// What an empty questions entry becomes.
inline constexpr char kDefaultQuestionsPerDay[] = "20";

struct ConfigEntries {
  std::string drop_file_path;
  std::string bbs_name;
  std::string sysop_first_name;
  std::string sysop_last_name;
  std::string questions_per_day;
};

// True when the (trimmed) entry reads back as one item (see above).
bool IsOneItem(std::string_view entry);
// What a typed entry is saved as (trimmed, and enclosing quotes dropped where the text inside
// holds no comma; see above), or nothing when it cannot be saved and must be typed again: it
// is not one item, or it holds a comma where `comma_allowed` is false.
std::optional<std::string> SavedEntry(std::string_view typed, bool comma_allowed);
// True when none of the four text entries is empty (the questions entry has its default).
bool TextEntriesComplete(const ConfigEntries& entries);
// The bytes of the configuration file.
std::string ConfigFileText(const ConfigEntries& entries);

}  // namespace lintel

#endif  // SETUP_CONFIG_ENTRIES_H_

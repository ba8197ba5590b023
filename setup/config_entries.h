// The five entries of the set-up form as they are saved in the configuration file
// "bramwell.cfg" (its format: doordir/config_file.h), one line each.
//
// The door's game reads the file item by item, where a comma also ends an item and a double
// quote at an item's start runs to the next double quote. So an entry is written only when it
// reads back as the one item of its line (bramwell::IsOneItem): it holds no comma and does not
// start with a quote, or it is enclosed whole in one pair of double quotes.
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

#include "doordir/config_file.h"

namespace bramcfg {

// What a typed entry is saved as (trimmed, and enclosing quotes dropped where the text inside
// holds no comma; see above), or nothing when it cannot be saved and must be typed again: it
// is not one item, or it holds a comma where `comma_allowed` is false.
std::optional<std::string> SavedEntry(std::string_view typed, bool comma_allowed);
// True when none of the four text entries is empty (the questions entry has its default).
bool TextEntriesComplete(const bramwell::ConfigEntries& entries);

}  // namespace bramcfg

#endif  // SETUP_CONFIG_ENTRIES_H_

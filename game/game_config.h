// The game's reading of the configuration file "bramwell.cfg" (its format and item rule:
// doordir/config_file.h): the fifth item taken as the number of questions per day. (The
// framework's start-up reads the same file's first lines whole; that reading is its own.)
#ifndef GAME_GAME_CONFIG_H_
#define GAME_GAME_CONFIG_H_

#include <cstdint>

#include "door/door.h"
#include "doordir/config_file.h"

namespace bramwell {

// Questions for today: reads "bramwell.cfg" in the door's directory and takes its fifth item's
// number; a count below 1 counts as kDefaultQuestionsPerDay, so a game always ends. A missing
// file, or one with fewer than five items, is a fault.
int16_t QuestionsPerDay(lintel::Door& door);

}  // namespace bramwell

#endif  // GAME_GAME_CONFIG_H_

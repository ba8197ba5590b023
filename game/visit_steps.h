// Two steps of the visit that the game uses throughout: showing a screen file and the end of
// the visit.
#ifndef GAME_VISIT_STEPS_H_
#define GAME_VISIT_STEPS_H_

#include <cstdint>
#include <string_view>

#include "door/door.h"

namespace bramwell {

// The screen cleared, then the screen file `name` of the door's directory shown whole.
void ShowScreen(lintel::Door& door, std::string_view name);
// The score into the top ten, the caller offered the list, the screen cleared and the goodbye
// (ExitDoor "Y"). Does not return.
[[noreturn]] void EndOfVisit(lintel::Door& door, int32_t score);

}  // namespace bramwell

#endif  // GAME_VISIT_STEPS_H_

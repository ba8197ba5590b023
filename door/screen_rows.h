// How the door shares out the rows of the screen: the caller's screen is rows 1 to 23, the last
// of them the pause prompt's; rows 24 and 25 of the local screen hold the sysop's status lines
// (or the key help), where nothing of the caller's is ever placed.
#ifndef DOOR_SCREEN_ROWS_H_
#define DOOR_SCREEN_ROWS_H_

#include "platform/screen.h"

namespace lintel {

inline constexpr int kCallerRows = 23;         // the caller's rows, 1 to 23
inline constexpr int kPauseRow = kCallerRows;  // " Press <ENTER> to Continue "
inline constexpr int kFirstStatusRow = 24;
inline constexpr int kSecondStatusRow = 25;
static_assert(kSecondStatusRow == Screen::kRows, "the status lines are the screen's last rows");

}  // namespace lintel

#endif  // DOOR_SCREEN_ROWS_H_

// The sysop's status lines on rows 24 and 25 of the local screen, which also compute the
// caller's remaining time.
#ifndef DOOR_STATUS_LINE_H_
#define DOOR_STATUS_LINE_H_

#include "door/door.h"

namespace lintel {

// Computes DoorMinutes, MinutesUsed and TimeLeft, and draws the status lines when the local
// display is on.
void StatusLine(Door& door);

}  // namespace lintel

#endif  // DOOR_STATUS_LINE_H_

// The sysop's console actions beside the status and help lines: the local display switch (F9),
// the chat with the caller (F10), the shell (F5), and RestoreScreen, which puts the caller's
// screen back after them. The chat and the shell run inside the GetInput that took their key
// and return to it.
#ifndef DOOR_SYSOP_CONSOLE_H_
#define DOOR_SYSOP_CONSOLE_H_

#include "door/door.h"
#include "door/screen_ops.h"

namespace lintel {

// Switches the local display off (the local screen cleared, nothing more shown on it, not even
// the status lines) or back on (the status lines drawn again; rows 1 to 23 stay blank until new
// output arrives).
void ToggleLocalDisplay(Door& door);

// The chat: caller and sysop type into one line, Enter starts the next, Esc on the local
// keyboard ends it. The chat's minutes are given back to the caller. Afterwards the caller's
// screen, the cursor and LastInput come back after a Pause.
void SysopChat(Door& door);

// The shell: the caller is told, the sysop's command interpreter runs on the sysop's terminal
// until the sysop leaves it, then the caller's screen, the cursor and LastInput come back after
// a Pause. The time in the shell counts against the caller's. A caller who hangs up (or an end
// signal) meanwhile ends the shell and the visit (LostCarrier); an interpreter that cannot be
// started is a fault (Fault, for the error report).
void SysopShell(Door& door);

// Repaints rows 1 to 23 of both screens from a saved screen, in runs of one colour. Each row
// comes back where it was: a replayed row fills all 80 columns, and its wrap is its new line.
void RestoreScreen(Door& door, const SavedScreen& buffer);

}  // namespace lintel

#endif  // DOOR_SYSOP_CONSOLE_H_

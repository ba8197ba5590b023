// Terminal detection and screen files.
#ifndef DOOR_TERMINAL_H_
#define DOOR_TERMINAL_H_

#include <string>

#include "door/door.h"

namespace lintel {

// Asks the caller's terminal for its cursor position; an answer sets AnsiMode.
void DetectAnsi(Door& door);
// Sends a screen file to the caller and the local screen. mode 0: nothing after; 1: Pause;
// 2: wait for a key. no_interrupt 1: keys do not stop the display. `name` is trimmed in place.
void ShowFile(Door& door, std::string& name, int mode, int no_interrupt);

}  // namespace lintel

#endif  // DOOR_TERMINAL_H_

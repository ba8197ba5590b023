// The sysop's status lines on rows 24 and 25 of the local screen, which also compute the
// caller's remaining time, and the key help that the sysop can show in their place.
#ifndef DOOR_STATUS_LINE_H_
#define DOOR_STATUS_LINE_H_

#include <functional>

#include "door/door.h"

namespace lintel {

// Computes DoorMinutes, MinutesUsed and TimeLeft, and draws the status lines when the local
// display is on.
void StatusLine(Door& door);
// Toggles rows 24 and 25 between the sysop's key help and the status lines. HelpShown says
// which stand; with the local display off only HelpShown changes.
void HelpLine(Door& door);

// The frame of every drawing on the sysop's rows 24 and 25 (the status lines, the help lines):
// the local cursor hidden, the text window open to 25 rows, both rows blanked black on white;
// then `draw` writes its fields (Screen::PutText); then the window back to rows 1-23, the text
// colour to bright white on black and the cursor visible at the tracked one.
void DrawSysopRows(Door& door, const std::function<void()>& draw);
// The node number at row 24, column 1, yellow on red, as both kinds of lines start; returns
// the column after it (one blank more below node 10).
int DrawNodeNumber(Door& door);

}  // namespace lintel

#endif  // DOOR_STATUS_LINE_H_

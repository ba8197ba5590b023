// Input, pauses and time limits. GetInput is the door's only polling loop: it reads the
// caller's and the sysop's keys, echoes and edits the text, wraps long lines and, while it
// waits, enforces the inactivity limit, the caller's time and the carrier. A pass that finds
// nothing to read blocks in the platform's Waiter until a key arrives or the next check is due.
#ifndef DOOR_INPUT_H_
#define DOOR_INPUT_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "door/door.h"

namespace lintel {

// Seconds since midnight on the door's clock.
int32_t SecondsNow(Door& door);
// A key text as a 16-bit code: an ordinary key its character, an extended key scan code x 256.
int KeyCode(std::string_view key);
// Seconds from `earlier` to `later`, two SecondsNow values; a span over midnight counts the
// seconds really elapsed.
int32_t SecondsBetween(int32_t earlier, int32_t later);

// Reads a text; returns it (also left in LastInput). "-1" on time-out; ESC when the sysop ended
// a chat.
const std::string& GetInput(Door& door, int max_length, int32_t timeout, int echo_fg,
                            int echo_bg, int auto_return, std::string_view prompt,
                            int prompt_fg, int prompt_bg, int prompt_row, int prompt_col,
                            int echo);
// Enforces the inactivity limit and the caller's time, and refreshes the serial line at 50-55
// and 110-115 seconds of inactivity. May end the visit.
void CheckLimits(Door& door, int32_t& last_key_time);
// Seconds from now until CheckLimits next has something to do for an input idle since
// `last_key_time`: the inactivity limit, a refresh window of the line (every second inside
// one), or the end of the caller's time (at once). At least 1; a large number when nothing
// is ahead.
int32_t SecondsToNextLimit(Door& door, int32_t last_key_time);
// " Press <ENTER> to Continue " and a wait for Enter.
void Pause(Door& door);
// The caller hung up: a local notice, then ExitDoor "N". Does not return.
[[noreturn]] void LostCarrier(Door& door);

}  // namespace lintel

#endif  // DOOR_INPUT_H_

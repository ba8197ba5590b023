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

// What a GetInput call reads and how it shows it. Every field is 0 (the prompt empty) unless
// the call names it, so a call reads as the limits, the colours and the place it sets:
//   GetInput(door, {.max_length = 1, .echo_fg = kBrightWhite, .auto_return = 1,
//                   .prompt_fg = kBrightWhite, .prompt_row = 13, .prompt_col = 21});
// Designated initializers must follow the order of the fields below.
struct InputArgs {
  int max_length = 0;            // greater than 0: the most characters of the text; 0: no limit
  int32_t timeout = 0;           // seconds after which the call returns "-1"; 0: none; sign ignored
  int echo_fg = 0;               // colour of the echoed keys
  int echo_bg = 0;               // background of the echoed keys
  int auto_return = 0;           // 1: the input ends at max_length; 0: keys past it beep
  std::string_view prompt = "";  // shown before the wait, colour markup interpreted
  int prompt_fg = 0;             // colour of the prompt
  int prompt_bg = 0;             // background of the prompt
  int prompt_row = 0;            // 1-23; 0 stays at the tracked cursor's row
  int prompt_col = 0;            // 1-80; 0 stays at the tracked cursor's column
  int echo = 0;                  // 1: typed characters are shown; other values: they are not
};

// Reads a text as `args` says; returns it (also left in LastInput). "-1" on time-out; ESC when
// the sysop ended a chat.
const std::string& GetInput(Door& door, const InputArgs& args);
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

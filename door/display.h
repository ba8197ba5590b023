// DISPLAY: the one output routine of the door, its colour fragments and the markup cleaner.
//
// Colour markup: a pair of one of "~`@^|{}" colours the text between them (9 to 15); a "*"
// directly before the opening character dims it (colour minus 8), a "%" makes it blink.
#ifndef DOOR_DISPLAY_H_
#define DOOR_DISPLAY_H_

#include <string>
#include <string_view>

#include "door/door.h"

namespace lintel {

// The colour sequence of a pair: the foreground fragment (ESC "[1;31;") followed by the
// background fragment ("40m"); bright white on black for every pair when the caller takes no
// colour.
std::string AnsiColor(const Door& door, int fg, int bg);
// The blink treatment of a colour sequence for colour `fg`.
std::string BlinkSequence(const std::string& seq, int fg);
// Removes markup prefixes with the markup character after them, as the plain copy needs.
void StripCodes(std::string& text);

// How a Display call places and treats its text. Every field is 0 unless the call names it,
// so a call reads as the text, the colour, the place and the flags it sets:
//   Display(door, "Please come back ...", {.fg = kLightRed, .row = 14, .centre = 1,
//                                         .markup = 1, .newline = 1});
// Designated initializers must follow the order of the fields below.
struct DisplayArgs {
  int fg = 0;        // text colour 0-15
  int bg = 0;        // background colour 0-7
  int blink = 0;     // non-zero: the text blinks
  int beep = 0;      // non-zero: a bell goes to the caller after the text
  int row = 0;       // 1-23; 0 continues at the tracked cursor's row
  int col = 0;       // 1-80; 0 continues at the tracked cursor's column
  int centre = 0;    // 1 centres the text on 80 columns
  int textcase = 0;  // 1 upper-cases the text, -1 lower-cases it
  int markup = 0;    // non-zero interprets the colour markup
  int newline = 0;   // non-zero ends the text with one new line
};

// Shows a text to the caller and on the local screen, as `args` says.
void Display(Door& door, std::string_view text, const DisplayArgs& args);

}  // namespace lintel

#endif  // DOOR_DISPLAY_H_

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

// PC text colours.
enum Colour : int {
  kBlack = 0, kBlue = 1, kGreen = 2, kCyan = 3, kRed = 4, kMagenta = 5, kBrown = 6, kWhite = 7,
  kDarkGrey = 8, kLightBlue = 9, kLightGreen = 10, kLightCyan = 11, kLightRed = 12,
  kLightMagenta = 13, kYellow = 14, kBrightWhite = 15,
};

// The colour sequence of a pair: the foreground fragment (ESC "[1;31;") followed by the
// background fragment ("40m"); bright white on black for every pair when the caller takes no
// colour.
std::string AnsiColor(const Door& door, int fg, int bg);
// The blink treatment of a colour sequence for colour `fg`.
std::string BlinkSequence(const std::string& seq, int fg);
// Removes markup prefixes with the markup character after them, as the plain copy needs.
void StripCodes(std::string& text);

// Shows a text to the caller and on the local screen. row/col 0 continue at the tracked cursor;
// newline != 0 ends with one new line; centre 1 centres on 80 columns; textcase 1 upper-cases,
// -1 lower-cases; markup != 0 interprets the colour markup.
void Display(Door& door, std::string_view text, int fg, int bg, int blink, int beep, int row,
             int col, int newline, int centre, int textcase, int markup);

}  // namespace lintel

#endif  // DOOR_DISPLAY_H_

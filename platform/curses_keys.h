// How keys read from the sysop's terminal through ncurses become PC keys: an ordinary key as
// its character, an extended key as a zero byte and its scan code (platform/keyboard.h).
// Pure functions, so that the table is tested without a terminal.
#ifndef PLATFORM_CURSES_KEYS_H_
#define PLATFORM_CURSES_KEYS_H_

#include <span>
#include <string>

namespace lintel {

// The PC key of an ncurses function-key code (KEY_UP, KEY_HOME, KEY_F(1), KEY_ENTER, ...): the
// arrows, Home, End, PgUp, PgDn, Ins, Del and F1 to F10 give their extended keys, the keypad's
// Enter gives CR and the Backspace key BS. Empty for a key the door does not know.
std::string PcKeyFromCurses(int code);

// The PC key of a character typed on the terminal (a Unicode code point). Control and ASCII
// characters are themselves, except that LF (the Enter of some terminals) gives CR and DEL
// gives BS; other characters give their code page 437 byte, or nothing when it has none.
std::string PcKeyFromChar(char32_t ch);

// The PC key of ESC followed at once by this character: Alt with the letter, as an extended
// key. Empty when the character is not a letter (ESC and the character are then separate keys).
std::string PcAltKey(char32_t ch);

// Escape sequences that terminals send for the door's keys whatever their terminfo entry says:
// cursor keys in both cursor modes, the Home and End forms, and F1 to F4 of the VT100 and VT220
// kinds. The terminal teaches them to ncurses (define_key) so a sysop's key is never split into
// ESC and letters.
struct KeySequence {
  const char* bytes;
  int code;  // the ncurses key code
};
std::span<const KeySequence> ExtraKeySequences();

}  // namespace lintel

#endif  // PLATFORM_CURSES_KEYS_H_

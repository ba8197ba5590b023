// The PC character set, code page 437, against Unicode: how the sysop's terminal shows a
// screen cell, and how a character typed on a UTF-8 terminal becomes a PC key.
#ifndef PLATFORM_CP437_H_
#define PLATFORM_CP437_H_

#include <cstdint>

namespace lintel {

// The glyph of a PC character. Codes 0 to 31 and 127 are the screen's glyphs (smileys, card
// suits, arrows, house), not control characters; 0 and 255 show as blanks.
char32_t Cp437ToUnicode(uint8_t ch);

// The PC character showing this glyph, or -1 when the PC character set has none. Codes 32 to
// 126 are themselves; the control glyphs of codes 0 to 31 and 127 are not typed, so they are
// not found.
int UnicodeToCp437(char32_t ch);

// A printable ASCII stand-in for a PC character, for a terminal without Unicode: box lines
// become "+", "-" and "|", shades and blocks "#", accented letters their base letter.
char Cp437ToAscii(uint8_t ch);

}  // namespace lintel

#endif  // PLATFORM_CP437_H_

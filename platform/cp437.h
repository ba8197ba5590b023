// The PC character set, code page 437, against Unicode: how the sysop's terminal shows a
// screen cell, and how a character typed on a UTF-8 terminal becomes a PC key.
#ifndef PLATFORM_CP437_H_
#define PLATFORM_CP437_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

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

// One character of well-formed UTF-8 from `pos` on, which moves past it; nothing (and `pos`
// unchanged) for a truncated, overlong or surrogate sequence, a stray continuation byte or a
// code past U+10FFFF.
std::optional<char32_t> DecodeUtf8(std::string_view text, size_t& pos);
// Appends one character of the basic plane in UTF-8.
void AppendUtf8(std::string& out, char32_t code);

// A UTF-8 text in code page 437, one byte a character: for the texts of the door's files that
// are kept in the repository as UTF-8 (screens, questions). Nothing when the text is not
// well-formed UTF-8 or holds a character the PC set has no code for (control characters
// included); `bad_at` then receives the byte offset of the first such character.
std::optional<std::string> Utf8ToCp437(std::string_view utf8, size_t* bad_at = nullptr);

// A text of code page 437 in UTF-8, each byte its glyph as Cp437ToUnicode gives it. Codes 32
// to 126 and 128 to 255 come back whole through Utf8ToCp437; 0 becomes a blank, and the
// screen glyphs of 1 to 31 and 127 are not taken back.
std::string Cp437ToUtf8(std::string_view text);

}  // namespace lintel

#endif  // PLATFORM_CP437_H_

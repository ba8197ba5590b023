// Text helpers that every part of the system may use: blanks trimmed, letters upper-cased,
// numbers as the door writes them, a text file cut into lines, and the order in which ANSI
// numbers the PC's eight base colours. Texts are byte strings in code page 437: only the
// letters a-z change case, every other byte stays as it is.
#ifndef PLATFORM_TEXT_H_
#define PLATFORM_TEXT_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lintel {

// The text without the characters of `chars` at its start, or at its end.
std::string_view TrimStart(std::string_view text, std::string_view chars = " ");
std::string_view TrimEnd(std::string_view text, std::string_view chars = " ");
// Blanks (32) removed at both ends.
std::string Trim(std::string_view text);
// Letters a-z upper-cased, or A-Z lower-cased.
std::string UpperCase(std::string_view text);
std::string LowerCase(std::string_view text);
// Bytes below 32 and 127 made blanks: a text from outside (a caller's name) that is shown to
// callers then moves no cursor, starts no control sequence and keeps to its line of a file.
std::string ControlsAsBlanks(std::string_view text);
// Decimal text of a number without blanks, and with a leading blank for 0 or more.
std::string NumberText(int64_t value);
std::string SignedText(int64_t value);

// The lines of a text file, at most `max_lines` of them (0: all). A line ends at CR LF, at LF
// alone or at CR alone; the text after the last line end is a last line when it is not empty.
// A DOS end-of-file mark (26) ends the text. `line_end`, when given, receives the first line
// end found ("\r\n" when there is none).
std::vector<std::string> SplitLines(std::string_view content, size_t max_lines = 0,
                                    std::string* line_end = nullptr);

// ANSI numbers the base colours black, red, green, yellow, blue, magenta, cyan, white (30 + n
// for the text, 40 + n for the background); the PC black, blue, green, cyan, red, magenta,
// brown, white. The exchange is its own inverse, so one table turns either into the other.
inline constexpr int kAnsiPcColourSwap[8] = {0, 4, 2, 6, 1, 5, 3, 7};
// The ANSI colour number of PC colour `pc`, 0 to 7.
constexpr int AnsiColourOfPc(int pc) { return kAnsiPcColourSwap[pc & 7]; }
// The PC colour of ANSI colour number `ansi`, 0 to 7.
constexpr int PcColourOfAnsi(int ansi) { return kAnsiPcColourSwap[ansi & 7]; }

}  // namespace lintel

#endif  // PLATFORM_TEXT_H_

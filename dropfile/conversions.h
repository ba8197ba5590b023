// Conversions shared by every drop-file reader and writer: numbers at the start of a text,
// times of day, port names, and the splitting of a text file into lines.
#ifndef DROPFILE_CONVERSIONS_H_
#define DROPFILE_CONVERSIONS_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lintel {

// The value of the number at the start of a text: blanks skipped, then an optional sign, digits,
// a decimal point with more digits and an exponent; 0 when the text starts with no number.
double NumberValue(std::string_view text);
// NumberValue rounded to the nearest integer (a half to the even neighbour) for a field of the
// given width; a value outside the field's range is fault 6 "Overflow".
int16_t NumberOf16(std::string_view text);
int32_t NumberOf32(std::string_view text);
// Rounds half to even and checks the range of a 16- or 32-bit field (fault 6 outside it).
int16_t RoundTo16(double value);
int32_t RoundTo32(double value);

// Minute of the day of "hh:mm": NumberOf(first two characters) x 60 + NumberOf(last two).
int16_t MinuteOfDay(std::string_view time_text);
// The port number of a text such as "COM2:": NumberOf of the text without its first three
// characters. A text shorter than three characters is fault 5 "Illegal Function Call".
int16_t PortFromText(std::string_view port_text);

// Up to `count` characters of a text from `first` (0-based): what the text has of them.
std::string_view PartOf(std::string_view text, size_t first, size_t count);

// Blanks (32) removed at both ends, and letters a-z upper-cased.
std::string Trim(std::string_view text);
std::string UpperCase(std::string_view text);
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

}  // namespace lintel

#endif  // DROPFILE_CONVERSIONS_H_

// Conversions shared by every drop-file reader and writer: numbers at the start of a text,
// times of day and port names. The text helpers they use are in platform/text.h.
#ifndef DROPFILE_CONVERSIONS_H_
#define DROPFILE_CONVERSIONS_H_

#include <cstdint>
#include <string>
#include <string_view>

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

}  // namespace lintel

#endif  // DROPFILE_CONVERSIONS_H_

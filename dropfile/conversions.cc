// Conversions shared by the drop-file readers and writers. Drop files are outside input: every
// routine here stays inside the text it is given and turns a bad number into a Fault, never
// into undefined behaviour.
#include "dropfile/conversions.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "platform/fault.h"

namespace lintel {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The number at the start of a text, taken apart by the scan so that it can be converted
// without a library routine that reads more than we recognised (hex, "inf", locale points).
struct NumberParts {
  bool negative = false;
  std::string_view int_digits;
  std::string_view frac_digits;
  bool exp_negative = false;
  std::string_view exp_digits;
};

// Scans blanks, sign, digits, "." digits and an exponent (E, e, D or d) that counts only when
// digits follow it. Returns false when the text starts with no number.
bool ScanNumber(std::string_view text, NumberParts& parts) {
  size_t i = 0;
  const size_t n = text.size();
  while (i < n && text[i] == ' ') ++i;
  if (i < n && (text[i] == '+' || text[i] == '-')) {
    parts.negative = text[i] == '-';
    ++i;
  }
  size_t start = i;
  while (i < n && IsDigit(text[i])) ++i;
  parts.int_digits = text.substr(start, i - start);
  if (i < n && text[i] == '.') {
    start = ++i;
    while (i < n && IsDigit(text[i])) ++i;
    parts.frac_digits = text.substr(start, i - start);
  }
  if (parts.int_digits.empty() && parts.frac_digits.empty()) return false;
  if (i < n && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    size_t j = i + 1;
    bool exp_negative = false;
    if (j < n && (text[j] == '+' || text[j] == '-')) {
      exp_negative = text[j] == '-';
      ++j;
    }
    start = j;
    while (j < n && IsDigit(text[j])) ++j;
    if (j > start) {
      parts.exp_negative = exp_negative;
      parts.exp_digits = text.substr(start, j - start);
    }
  }
  return true;
}

// The power of ten of the first significant digit, with the exponent clamped far outside the
// range of a double, or INT64_MIN when every digit is zero.
int64_t LeadingMagnitude(const NumberParts& parts, int64_t exponent) {
  size_t lead = parts.int_digits.find_first_not_of('0');
  if (lead != std::string_view::npos) {
    return exponent + static_cast<int64_t>(parts.int_digits.size() - lead) - 1;
  }
  lead = parts.frac_digits.find_first_not_of('0');
  if (lead != std::string_view::npos) return exponent - static_cast<int64_t>(lead) - 1;
  return std::numeric_limits<int64_t>::min();
}

[[noreturn]] void ThrowOverflow(double value, const char* field) {
  throw Fault(kFaultOverflow, 0,
              "Overflow: " + std::to_string(value) + " does not fit a " + field + " field");
}

// Rounds to the nearest integer, an exact half to the even neighbour, whatever the floating
// point rounding mode is. v - floor(v) is exact for every finite double.
double RoundHalfEven(double value) {
  double low = std::floor(value);
  double diff = value - low;
  if (diff > 0.5) return low + 1.0;
  if (diff < 0.5) return low;
  return std::fmod(low, 2.0) == 0.0 ? low : low + 1.0;
}

double RoundChecked(double value, double min, double max, const char* field) {
  if (!std::isfinite(value)) ThrowOverflow(value, field);
  double rounded = RoundHalfEven(value);
  if (rounded < min || rounded > max) ThrowOverflow(value, field);
  return rounded;
}

}  // namespace

double NumberValue(std::string_view text) {
  NumberParts parts;
  if (!ScanNumber(text, parts)) return 0.0;

  // The exponent, clamped: beyond a few thousand every double has overflowed or underflowed.
  constexpr int64_t kExponentClamp = 100000;
  int64_t exponent = 0;
  for (char c : parts.exp_digits) {
    exponent = exponent * 10 + (c - '0');
    if (exponent > kExponentClamp) exponent = kExponentClamp;
  }
  if (parts.exp_negative) exponent = -exponent;

  // Rebuilt in the one spelling that std::from_chars reads the same in every locale.
  std::string spelled(parts.int_digits.empty() ? "0" : parts.int_digits);
  if (!parts.frac_digits.empty()) {
    spelled += '.';
    spelled += parts.frac_digits;
  }
  if (exponent != 0) {
    spelled += 'e';
    spelled += std::to_string(exponent);
  }
  double value = 0.0;
  auto result = std::from_chars(spelled.data(), spelled.data() + spelled.size(), value);
  if (result.ec == std::errc::result_out_of_range) {
    // Too large gives infinity, too small zero, as strtod would.
    value = LeadingMagnitude(parts, exponent) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  } else if (result.ec != std::errc()) {
    value = 0.0;
  }
  return parts.negative ? -value : value;
}

int16_t RoundTo16(double value) {
  return static_cast<int16_t>(RoundChecked(value, -32768.0, 32767.0, "16-bit"));
}

int32_t RoundTo32(double value) {
  return static_cast<int32_t>(RoundChecked(value, -2147483648.0, 2147483647.0, "32-bit"));
}

int16_t NumberOf16(std::string_view text) { return RoundTo16(NumberValue(text)); }
int32_t NumberOf32(std::string_view text) { return RoundTo32(NumberValue(text)); }

int16_t MinuteOfDay(std::string_view time_text) {
  // A text shorter than two characters gives what there is to both halves.
  std::string_view hours = time_text.substr(0, 2);
  std::string_view minutes =
      time_text.size() > 2 ? time_text.substr(time_text.size() - 2) : time_text;
  return RoundTo16(NumberValue(hours) * 60.0 + NumberValue(minutes));
}

int16_t PortFromText(std::string_view port_text) {
  if (port_text.size() < 3) {
    throw Fault(kFaultIllegalFunctionCall, 0,
                "Illegal function call: port text \"" + std::string(port_text) +
                    "\" is shorter than three characters");
  }
  return NumberOf16(port_text.substr(3));
}

std::string_view PartOf(std::string_view text, size_t first, size_t count) {
  return first < text.size() ? text.substr(first, count) : std::string_view();
}

}  // namespace lintel

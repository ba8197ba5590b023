/*
 * Pins down how drop-file text becomes numbers, minutes of the day and port numbers, mostly
 * through tables of literal texts and expected results. FaultOf turns a thrown Fault into its
 * number, so a rejected value can be compared like an ordinary result. The later tests build on
 * the earlier ones: rounding, times and ports all parse through NumberValue.
 */
#include "dropfile/conversions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "platform/fault.h"

namespace lintel {
namespace {

// The fault number a call throws, or nullopt when it returns.
template <typename Call>
std::optional<int> FaultOf(Call call) {
  // Only Fault is caught; another exception escapes and fails the test. The call's result is
  // dropped, so a caller that needs it stores it from inside the lambda.
  try {
    call();
  } catch (const Fault& f) {
    return f.number();
  }
  return std::nullopt;
}

TEST(NumberValueTest, ReadsTheNumberAtTheStart) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"12", 12},      {" 12 ", 12},
      {"12abc", 12},   {"2.5", 2.5},
      {"+7", 7},       {"-3", -3},
      {"  -.5", -0.5}, {"1.5.3", 1.5},
      {"1e3", 1000},   {"1E+2", 100},
      {"25e-1", 2.5},  {"1D2", 100},
      {"1d-1", 0.1},   {"1e", 1},
      {"1e+", 1},      {"3ex", 3},
      {"", 0},         {"abc", 0},
      {"-", 0},        {".", 0},
      {"--1", 0},      {"- 1", 0},
      {"1 2", 1},      {"007", 7},
      {"1e-999", 0},   {"0e99999999999999999999", 0},
  };
  // An exponent without digits is ignored, so "3ex" is 3. The twenty nines after "0e" would
  // overflow a 64-bit count if the parser did not clamp while accumulating.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_DOUBLE_EQ(NumberValue(c.text), c.value);
  }
}

TEST(NumberValueTest, HugeExponentsGiveInfinity) {
  EXPECT_EQ(NumberValue("1e999"), INFINITY);
  EXPECT_EQ(NumberValue("-1e99999999999999999999999"), -INFINITY);
  // With no exponent, the magnitude comes from the digit count: 400 digits lead with 10^399,
  // beyond a double.
  EXPECT_EQ(NumberValue(std::string(400, '9')), INFINITY);
  // Many leading zeros take a large exponent back into range.
  EXPECT_DOUBLE_EQ(NumberValue("0." + std::string(400, '0') + "1e405"), 1e4);
}

TEST(NumberValueTest, NeverReadsPastTheText) {
  // The view ends before the digits that follow it in memory.
  const std::string backing = "12345";
  EXPECT_EQ(NumberValue(std::string_view(backing).substr(0, 2)), 12);
  EXPECT_EQ(NumberValue(std::string_view(backing).substr(0, 0)), 0);
  const std::string exp = "1e25";
  // The view is "1e": reading on to the 25 would give 1e25 instead of 1.
  EXPECT_EQ(NumberValue(std::string_view(exp).substr(0, 2)), 1);
}

TEST(NumberOfTest, RoundsHalfToEvenAndChecksTheFieldRange) {
  constexpr int kOk = 0;
  struct Case {
    const char* text;
    int fault16;  // kOk or the fault number of NumberOf16
    int16_t value16;
    int fault32;
    int32_t value32;
  } cases[] = {
      {"12", kOk, 12, kOk, 12},
      {"2.5", kOk, 2, kOk, 2},
      {"3.5", kOk, 4, kOk, 4},
      {"-2.5", kOk, -2, kOk, -2},
      {"0.5", kOk, 0, kOk, 0},
      {"2.51", kOk, 3, kOk, 3},
      {"-0.4", kOk, 0, kOk, 0},
      {"1e3", kOk, 1000, kOk, 1000},
      {"abc", kOk, 0, kOk, 0},
      {"32767", kOk, 32767, kOk, 32767},
      {"-32768", kOk, -32768, kOk, -32768},
      {"-32768.5", kOk, -32768, kOk, -32768},
      {"32767.5", kFaultOverflow, 0, kOk, 32768},
      {"40000", kFaultOverflow, 0, kOk, 40000},
      {"-32769", kFaultOverflow, 0, kOk, -32769},
      {"2147483647", kFaultOverflow, 0, kOk, 2147483647},
      {"-2147483648", kFaultOverflow, 0, kOk, -2147483647 - 1},
      {"2147483648", kFaultOverflow, 0, kFaultOverflow, 0},
      {"1e999", kFaultOverflow, 0, kFaultOverflow, 0},
  };
  // The range is checked after rounding: -32768.5 goes to the even -32768 and fits, while 32767.5
  // goes to 32768 and fits only 32 bits.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Stays 0 when the conversion throws, which is why faulting rows expect the value 0.
    int16_t v16 = 0;
    EXPECT_EQ(FaultOf([&] { v16 = NumberOf16(c.text); }).value_or(kOk), c.fault16);
    EXPECT_EQ(v16, c.value16);
    int32_t v32 = 0;
    EXPECT_EQ(FaultOf([&] { v32 = NumberOf32(c.text); }).value_or(kOk), c.fault32);
    EXPECT_EQ(v32, c.value32);
  }
}

// NaN compares false with both bounds, so the range test alone would let it through; the
// finiteness test stops it.
TEST(RoundToTest, NotANumberIsAnOverflow) {
  EXPECT_EQ(FaultOf([] { RoundTo16(NAN); }), kFaultOverflow);
  EXPECT_EQ(FaultOf([] { RoundTo32(-INFINITY); }), kFaultOverflow);
}

TEST(MinuteOfDayTest, HoursFromTheFirstTwoAndMinutesFromTheLastTwo) {
  struct Case {
    const char* text;
    int16_t minute;
  } cases[] = {
      {"09:05", 545},  {"9:05", 545}, {"23:59", 1439}, {"00:00", 0},
      {"21:30", 1290}, {"", 0},       {"7", 427},      {"12", 732},
  };
  // "7" serves as both halves, 7 x 60 + 7 = 427, and "9:05" works because parsing "9:" stops at
  // the colon.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(MinuteOfDay(c.text), c.minute);
  }
}

TEST(PortFromTextTest, NumberAfterTheFirstThreeCharacters) {
  EXPECT_EQ(PortFromText("COM2:"), 2);
  EXPECT_EQ(PortFromText("COM0:"), 0);
  EXPECT_EQ(PortFromText("COM15"), 15);
  // Three characters are enough: the remainder is empty and counts as 0.
  EXPECT_EQ(PortFromText("COM"), 0);
  EXPECT_EQ(FaultOf([] { PortFromText("CO"); }), kFaultIllegalFunctionCall);
  EXPECT_EQ(FaultOf([] { PortFromText(""); }), kFaultIllegalFunctionCall);
  EXPECT_EQ(FaultOf([] { PortFromText("COM99999"); }), kFaultOverflow);
}

}  // namespace
}  // namespace lintel

#include "platform/cp437.h"

#include <gtest/gtest.h>

namespace lintel {
namespace {

TEST(Cp437Test, GlyphsAndBackAgain) {
  EXPECT_EQ(Cp437ToUnicode(0x01), U'☺');
  EXPECT_EQ(Cp437ToUnicode(0x18), U'↑');
  EXPECT_EQ(Cp437ToUnicode(0x1B), U'←');
  EXPECT_EQ(Cp437ToUnicode('A'), U'A');
  EXPECT_EQ(Cp437ToUnicode(0x7F), U'⌂');
  EXPECT_EQ(Cp437ToUnicode(0xB0), U'░');
  EXPECT_EQ(Cp437ToUnicode(0xC9), U'╔');
  EXPECT_EQ(Cp437ToUnicode(0xDB), U'█');
  EXPECT_EQ(Cp437ToUnicode(0xE1), U'ß');
  EXPECT_EQ(Cp437ToUnicode(0xFE), U'■');
  EXPECT_EQ(Cp437ToUnicode(0x00), U' ');
  // Every character from 128 up has its own glyph and is found again.
  for (int code = 0x80; code <= 0xFF; ++code) {
    SCOPED_TRACE(code);
    EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(static_cast<uint8_t>(code))), code);
  }
  EXPECT_EQ(UnicodeToCp437(U'☺'), -1);
  EXPECT_EQ(UnicodeToCp437(U'\x7F'), -1);
}

TEST(Cp437Test, AsciiStandInsArePrintable) {
  for (int code = 0; code <= 0xFF; ++code) {
    char c = Cp437ToAscii(static_cast<uint8_t>(code));
    EXPECT_TRUE(c >= 0x20 && c < 0x7F) << code;
    if (code >= 0x20 && code < 0x7F) {
      EXPECT_EQ(c, code);
    }
  }
  EXPECT_EQ(Cp437ToAscii(0xC4), '-');
  EXPECT_EQ(Cp437ToAscii(0xB3), '|');
  EXPECT_EQ(Cp437ToAscii(0xC9), '+');
  EXPECT_EQ(Cp437ToAscii(0xDB), '#');
  EXPECT_EQ(Cp437ToAscii(0x82), 'e');
}

}  // namespace
}  // namespace lintel

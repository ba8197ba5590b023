#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <string>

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
  // Showing a control code's glyph is one-way: 0x01 gives the smiley, but the smiley gives no
  // byte.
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

TEST(Cp437Test, Utf8TextBecomesPcBytesAndBack) {
  EXPECT_EQ(Utf8ToCp437("Score 1,000"), "Score 1,000");
  // Each character shrinks to one byte whatever its UTF-8 length: the box corner from three, the
  // accented e from two.
  EXPECT_EQ(Utf8ToCp437("╔═╗ █▀▄ café ½ π"), "\xC9\xCD\xBB \xDB\xDF\xDC caf\x82 \xAB \xE3");
  EXPECT_EQ(Utf8ToCp437(""), "");
  // Every character from 32 up but 127 (the house glyph) comes back whole.
  std::string all;
  // Byte 0xFF belongs in the round trip because its glyph is the no-break space, distinct from the
  // plain blank of 0x20.
  for (int code = 0x20; code <= 0xFF; ++code) {
    if (code != 0x7F) all.push_back(static_cast<char>(code));
  }
  EXPECT_EQ(Utf8ToCp437(Cp437ToUtf8(all)), all);
  EXPECT_EQ(Cp437ToUtf8("\xC9\xCD\x01"), "╔═☺");
}

TEST(Cp437Test, Utf8TextThatThePcSetCannotHold) {
  // Offsets count UTF-8 bytes and point at the start of the offending character: seven bytes
  // precede the euro sign, and the truncated sequence is reported at its lead byte, 2, not at the
  // end of the text, 4.
  struct Case {
    const char* what;
    std::string text;
    size_t bad_at;
  } cases[] = {
      {"euro sign", "price 5€", 7},
      {"tab", "a\tb", 1},
      {"smiley glyph of a control code", "hi ☺", 3},
      {"stray continuation byte", "ab\x80", 2},
      {"truncated sequence", "ok\xE2\x95", 2},
      {"overlong form of a slash", "\xC0\xAF", 0},
      {"surrogate", "x\xED\xA0\x80", 1},
      {"past U+10FFFF", "\xF4\x90\x80\x80", 0},
      {"not a lead byte", "\xFF", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // No case expects 99, so a conversion that fails without writing the offset is caught, even
    // where the right answer is 0.
    size_t bad_at = 99;
    EXPECT_EQ(Utf8ToCp437(c.text, &bad_at), std::nullopt);
    EXPECT_EQ(bad_at, c.bad_at);
  }
}

}  // namespace
}  // namespace lintel

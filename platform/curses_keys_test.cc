/*
 * Checks the key translation from tables of input and expected bytes, without starting ncurses:
 * function keys, typed characters, then letters after ESC. The last test checks the scan codes
 * beneath the Alt keys directly, against the rows of the keyboard.
 */
#include "platform/curses_keys.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <gtest/gtest.h>

#include "platform/keyboard.h"

namespace lintel {
namespace {

struct KeyCase {
  int code;
  std::string key;
};

TEST(CursesKeysTest, FunctionKeysGiveExtendedKeys) {
  // Extended keys begin with a zero byte, so their strings need the explicit length 2; a plain
  // literal would end at once and compare as empty. F0 and F11 sit just outside the accepted range
  // on either side.
  const KeyCase kCases[] = {
      {KEY_UP, std::string("\0\x48", 2)},
      {KEY_DOWN, std::string("\0\x50", 2)},
      {KEY_LEFT, std::string("\0\x4B", 2)},
      {KEY_RIGHT, std::string("\0\x4D", 2)},
      {KEY_HOME, std::string("\0\x47", 2)},
      {KEY_END, std::string("\0\x4F", 2)},
      {KEY_PPAGE, std::string("\0\x49", 2)},
      {KEY_NPAGE, std::string("\0\x51", 2)},
      {KEY_IC, std::string("\0\x52", 2)},
      {KEY_DC, std::string("\0\x53", 2)},
      {KEY_F(1), std::string("\0\x3B", 2)},
      {KEY_F(2), std::string("\0\x3C", 2)},
      {KEY_F(3), std::string("\0\x3D", 2)},
      {KEY_F(4), std::string("\0\x3E", 2)},
      {KEY_F(5), std::string("\0\x3F", 2)},
      {KEY_F(6), std::string("\0\x40", 2)},
      {KEY_F(7), std::string("\0\x41", 2)},
      {KEY_F(8), std::string("\0\x42", 2)},
      {KEY_F(9), std::string("\0\x43", 2)},
      {KEY_F(10), std::string("\0\x44", 2)},
      {KEY_ENTER, "\r"},
      {KEY_BACKSPACE, "\b"},
      {KEY_F(11), ""},
      {KEY_F(0), ""},
      {KEY_MOUSE, ""},
      {KEY_RESIZE, ""},
  };
  for (const KeyCase& c : kCases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(PcKeyFromCurses(c.code), c.key);
  }
}

TEST(CursesKeysTest, TypedCharactersGivePcCharacters) {
  // NUL must come back as one zero byte, while a character without a PC code gives an empty
  // string; the two must not be confused.
  const struct {
    char32_t ch;
    std::string key;
  } kCases[] = {
      {U'a', "a"},
      {U'Z', "Z"},
      {U'7', "7"},
      {U' ', " "},
      {U'\r', "\r"},
      {U'\n', "\r"},
      {0x7F, "\b"},
      {U'\b', "\b"},
      {0x1B, "\x1b"},
      {0x01, "\x01"},
      {0x00, std::string(1, '\0')},
      {U'é', "\x82"},
      {U'█', "\xDB"},
      {U'½', "\xAB"},
      {U'ÿ', "\x98"},
      {U'€', ""},
      {U'☺', ""},
      {0x1F600, ""},
  };
  for (const auto& c : kCases) {
    // The cast makes the trace show the code point as a number.
    SCOPED_TRACE(static_cast<uint32_t>(c.ch));
    EXPECT_EQ(PcKeyFromChar(c.ch), c.key);
  }
}

TEST(CursesKeysTest, EscapeWithLetterIsAltLetter) {
  // Either case of a letter gives the same scan code, so Alt-x and Alt-X are one key.
  EXPECT_EQ(PcAltKey(U'x'), std::string("\0\x2D", 2));
  EXPECT_EQ(PcAltKey(U'X'), std::string("\0\x2D", 2));
  EXPECT_EQ(PcAltKey(U'n'), std::string("\0\x31", 2));
  EXPECT_EQ(PcAltKey(U'q'), std::string("\0\x10", 2));
  EXPECT_EQ(PcAltKey(U'm'), std::string("\0\x32", 2));
  EXPECT_EQ(PcAltKey(U'1'), "");
  EXPECT_EQ(PcAltKey(U'['), "");
  // A second ESC does not combine with the first.
  EXPECT_EQ(PcAltKey(0x1B), "");
  EXPECT_EQ(PcAltKey(U'é'), "");
}

TEST(CursesKeysTest, AltLetterScanCoversTheKeyboardRows) {
  const char* rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
  // Scan codes run on along a row, so its first one is enough: M, at index 6 of the bottom row,
  // gives 0x2C + 6 = 0x32, the code expected for Alt-M above.
  const unsigned char first[] = {0x10, 0x1E, 0x2C};
  for (int r = 0; r < 3; ++r) {
    for (int i = 0; rows[r][i] != '\0'; ++i) {
      char letter = rows[r][i];
      SCOPED_TRACE(letter);
      EXPECT_EQ(AltLetterScan(letter), first[r] + i);
      EXPECT_EQ(AltLetterScan(static_cast<char>(letter - 'A' + 'a')), first[r] + i);
    }
  }
  // These four are the direct ASCII neighbours of A, Z, a and z, so a range check that is off by
  // one at either end of either case shows up here.
  EXPECT_EQ(AltLetterScan('@'), 0);
  EXPECT_EQ(AltLetterScan('['), 0);
  EXPECT_EQ(AltLetterScan('`'), 0);
  EXPECT_EQ(AltLetterScan('{'), 0);
}

}  // namespace
}  // namespace lintel

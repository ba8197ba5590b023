/*
 * Runs tables of inputs through the item reader, the number conversion and the one-item test. The
 * reader cases ask for five items, one for each entry of the configuration file. The fault cases
 * call inside a try block: a call that returns normally reaches ADD_FAILURE, and the catch checks
 * the fault's number.
 */
#include "doordir/config_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fault.h"

namespace bramwell {
namespace {

using Items = std::vector<std::string>;

TEST(ConfigItemsTest, ItemRule) {
  struct Case {
    const char* name;
    std::string content;
    Items items;
  };
  // Reading stops at five items, so in the comma case the BBS name fills two places and "20" is
  // not reached. The zero-byte content needs its explicit length, as a plain C string would end at
  // the first zero; its 16 bytes take in the literal's own terminator, which is dropped after "5"
  // too.
  const Case cases[] = {
      {"set-up program's lines",
       "C:\\DOOR.SYS\r\nMy BBS\r\nJoe\r\nSysop\r\n20\r\n",
       {"C:\\DOOR.SYS", "My BBS", "Joe", "Sysop", "20"}},
      {"comma makes two items",
       "door.sys\r\nBig, Fast BBS\r\nJoe\r\nSysop\r\n20\r\n",
       {"door.sys", "Big", "Fast BBS", "Joe", "Sysop"}},
      {"blank and empty lines", "a\r\n   \r\n\r\nb\r\n12\r\n", {"a", "", "", "b", "12"}},
      {"blanks around", "  a  \r\nb\r\nc\r\nd\r\n 12 \r\n", {"a", "b", "c", "d", "12"}},
      {"LF line ends", "a\nb\nc\nd\n7\n", {"a", "b", "c", "d", "7"}},
      {"lone CR", "a\rb\rc\rd\r7", {"a", "b", "c", "d", "7"}},
      {"quoted item", "\"x, y\"  \r\nb\r\nc\r\nd\r\n5\r\n", {"x, y", "b", "c", "d", "5"}},
      {"quote across lines", "\"x\r\ny\",b\r\nc\r\nd\r\n5\r\n", {"x\r\ny", "b", "c", "d", "5"}},
      {"text after a closing quote", "\"x\" z,b\r\nc\r\nd\r\n5\r\n", {"x", "b", "c", "d", "5"}},
      {"zero bytes dropped",
       std::string("a\0b\r\nb\r\nc\r\nd\r\n5", 16),
       {"ab", "b", "c", "d", "5"}},
      {"last item at the end of the file", "a\r\nb\r\nc\r\nd\r\n20", {"a", "b", "c", "d", "20"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadConfigItems(c.content, 5), c.items);
  }
}

TEST(ConfigItemsTest, EndOfFileBeforeAnItemIsAFault) {
  // The empty content faults on the first item, the others on the fifth. In the last one the mark
  // hides the "20" behind it; its literal is split because the \x escape would otherwise take in
  // the digits 2 and 0.
  for (std::string content :
       {std::string("a\r\nb\r\nc\r\nd\r\n"), std::string("a\r\nb\r\nc\r\nd\r\n   "), std::string(),
        std::string("a\r\nb\r\nc\r\nd\r\n\x1a"
                    "20\r\n")}) {
    SCOPED_TRACE(content);
    try {
      ReadConfigItems(content, 5);
      ADD_FAILURE() << "no fault";
    } catch (const lintel::Fault& f) {
      EXPECT_EQ(f.number(), lintel::kFaultInputPastEnd);
    }
  }
}

// A half looks at the whole part: 2 is even, so "2.5" stays 2, while "3.5" goes up to 4. A later
// non-zero digit settles it first, so "2.50000000000000000001" is 3, though a double would hold it
// as 2.5.
TEST(ConfigItemsTest, ItemNumberRoundsHalfToEven) {
  struct Case {
    const char* item;
    int16_t value;
  };
  // clang-format off
  const Case cases[] = {{"12", 12},  {"12 questions", 12}, {"2.5", 2}, {"3.5", 4},
                        {"2.6", 3},  {"ten", 0},           {"", 0},    {"-3", -3},
                        {"+7", 7},   {"0.4", 0},
                        // Digits and one decimal point only: no exponent of any letter.
                        {"12e1", 12}, {"12E1", 12}, {"12d6", 12}, {"12D-1", 12}, {"1.5e3", 2},
                        {"1.2.3", 1}, {"12.", 12}, {".", 0}, {"+ 3", 0}, {"0x10", 0},
                        // Rounded on the digits as written, not through a binary fraction.
                        {"2.50000000000000000001", 3}, {"2.49999999999999999999", 2},
                        {"3.50000000000000000000", 4}, {"0.5", 0}, {".51", 1}, {"-2.5", -2},
                        {"-3.5", -4}, {"-0.5", 0}, {"0000000000000000000000012.5", 12},
                        {"32767.4", 32767}, {"-32768.5", -32768}};
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(ItemNumber(c.item), c.value) << c.item;
}

// The range is checked after rounding: "32767.5" has an odd whole part and becomes 32768, one too
// many. Long digit runs are held at 32769, so the 32-bit sum cannot overflow before the check.
TEST(ConfigItemsTest, ItemNumberBeyondACounterIsOverflow) {
  for (const char* item : {"32768", "32767.5", "-32769", "-32768.51", "99999999999999999999999",
                           "12345678901234567890.1"}) {
    SCOPED_TRACE(item);
    try {
      ItemNumber(item);
      ADD_FAILURE() << "no fault";
    } catch (const lintel::Fault& f) {
      EXPECT_EQ(f.number(), lintel::kFaultOverflow);
    }
  }
}

// "\"a\"b\"" passes the check for outer quotes but fails the read-back: the item is a, not a"b.
TEST(ConfigItemsTest, AnEntryIsWrittenOnlyWhenItReadsBackAsOneItem) {
  struct Case {
    const char* entry;
    bool one_item;
  } cases[] = {
      {"", true},
      {"The Bramwell BBS", true},
      {"Joe's \"Trivia\" Board", true},  // quotes inside an unquoted item are text
      {"Smith, Jr", false},
      {",", false},
      {"\"Smith, Jr\"", true},
      {"\"\"", true},
      {"\"", false},  // a quote that never closes would swallow the next lines
      {"\"Smith", false},
      {"\"Smith\" Jr", false},  // text after the closing quote
      {"\"a\"b\"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    EXPECT_EQ(IsOneItem(c.entry), c.one_item);
  }
}

}  // namespace
}  // namespace bramwell

#include "game/game_config.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/testing/game_fixture.h"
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
  const Case cases[] = {
      {"set-up program's lines", "C:\\DOOR.SYS\r\nMy BBS\r\nJoe\r\nSysop\r\n20\r\n",
       {"C:\\DOOR.SYS", "My BBS", "Joe", "Sysop", "20"}},
      {"comma makes two items", "door.sys\r\nBig, Fast BBS\r\nJoe\r\nSysop\r\n20\r\n",
       {"door.sys", "Big", "Fast BBS", "Joe", "Sysop"}},
      {"blank and empty lines", "a\r\n   \r\n\r\nb\r\n12\r\n", {"a", "", "", "b", "12"}},
      {"blanks around", "  a  \r\nb\r\nc\r\nd\r\n 12 \r\n", {"a", "b", "c", "d", "12"}},
      {"LF line ends", "a\nb\nc\nd\n7\n", {"a", "b", "c", "d", "7"}},
      {"lone CR", "a\rb\rc\rd\r7", {"a", "b", "c", "d", "7"}},
      {"quoted item", "\"x, y\"  \r\nb\r\nc\r\nd\r\n5\r\n", {"x, y", "b", "c", "d", "5"}},
      {"quote across lines", "\"x\r\ny\",b\r\nc\r\nd\r\n5\r\n", {"x\r\ny", "b", "c", "d", "5"}},
      {"text after a closing quote", "\"x\" z,b\r\nc\r\nd\r\n5\r\n", {"x", "b", "c", "d", "5"}},
      {"zero bytes dropped", std::string("a\0b\r\nb\r\nc\r\nd\r\n5", 16),
       {"ab", "b", "c", "d", "5"}},
      {"last item at the end of the file", "a\r\nb\r\nc\r\nd\r\n20", {"a", "b", "c", "d", "20"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadConfigItems(c.content, 5), c.items);
  }
}

TEST(ConfigItemsTest, EndOfFileBeforeAnItemIsAFault) {
  for (std::string content : {std::string("a\r\nb\r\nc\r\nd\r\n"), std::string("a\r\nb\r\nc\r\nd\r\n   "),
                              std::string(), std::string("a\r\nb\r\nc\r\nd\r\n\x1a" "20\r\n")}) {
    SCOPED_TRACE(content);
    try {
      ReadConfigItems(content, 5);
      ADD_FAILURE() << "no fault";
    } catch (const lintel::Fault& f) {
      EXPECT_EQ(f.number(), lintel::kFaultInputPastEnd);
    }
  }
}

TEST(ConfigItemsTest, ItemNumberRoundsHalfToEven) {
  struct Case {
    const char* item;
    int16_t value;
  };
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
  for (const Case& c : cases) EXPECT_EQ(ItemNumber(c.item), c.value) << c.item;
}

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

class QuestionsPerDayTest : public GameTest {};

TEST_F(QuestionsPerDayTest, CountBelowOneCountsAsTwenty) {
  struct Case {
    const char* fifth;
    int16_t count;
  };
  const Case cases[] = {{"12", 12}, {"1", 1}, {"0", 20}, {"-5", 20}, {"many", 20}, {"2.5", 2},
                        {"12e1", 12}, {"12d6", 12}};
  for (const Case& c : cases) {
    WriteConfig(c.fifth);
    EXPECT_EQ(QuestionsPerDay(door), c.count) << c.fifth;
  }
  // A comma in the BBS name: the fifth item is the sysop's last name.
  dir.Write("bramwell.cfg", "DOOR.SYS\r\nBig, Fast BBS\r\nJoe\r\n7\r\n12\r\n");
  EXPECT_EQ(QuestionsPerDay(door), 7);
}

TEST_F(QuestionsPerDayTest, AHugeFileGivesItsFifthItem) {
  // Five lines, then 32 MiB without a line end: more than a whole read takes.
  std::string content = "DOOR.SYS\r\nBBS\r\nJoe\r\nSysop\r\n12\r\n";
  content += std::string(size_t{32} << 20, 'x');
  dir.Write("bramwell.cfg", content);
  EXPECT_EQ(QuestionsPerDay(door), 12);
}

TEST_F(QuestionsPerDayTest, MissingFileIsAFault) {
  std::remove(dir.File("bramwell.cfg").c_str());
  try {
    QuestionsPerDay(door);
    ADD_FAILURE() << "no fault";
  } catch (const lintel::Fault& f) {
    EXPECT_EQ(f.number(), lintel::kFaultFileNotFound);
  }
}

}  // namespace
}  // namespace bramwell

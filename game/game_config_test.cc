#include "game/game_config.h"

#include <gtest/gtest.h>

#include <string>

#include "game/testing/game_fixture.h"
#include "platform/fault.h"

namespace bramwell {
namespace {

class QuestionsPerDayTest : public GameTest {};

TEST_F(QuestionsPerDayTest, CountBelowOneCountsAsTwenty) {
  struct Case {
    const char* fifth;
    int16_t count;
  };
  const Case cases[] = {{"12", 12},   {"1", 1},   {"0", 20},    {"-5", 20},
                        {"many", 20}, {"2.5", 2}, {"12e1", 12}, {"12d6", 12}};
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

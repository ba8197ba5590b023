/*
 * Checks the waits, the file presence tests and the keyboard flush on the fixture's clock,
 * keyboard and directory. A wait moves the test clock instead of taking real time, so exact
 * differences in MonotonicMillis show when it ended.
 */
#include "door/dosutil.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "door/testing/door_fixture.h"

namespace lintel {
namespace {

using DosUtilTest = DoorTest;

TEST_F(DosUtilTest, DelayCountsEighteenTicksAUnit) {
  int64_t start = clock.MonotonicMillis();
  // Zero units return before a deadline is set, so the clock stays put.
  Delay(door, 0);
  EXPECT_EQ(clock.MonotonicMillis(), start);
  Delay(door, 2);
  EXPECT_EQ(TicksFromMillis(clock.MonotonicMillis() - start), 36);  // about 1.98 seconds
}

TEST_F(DosUtilTest, DelayOrKeyEndsAtALocalKey) {
  keyboard.PressAt(500, "x");
  // Four units would last about 3955 ms, so an end at 500 comes from the key.
  DelayOrKey(door, 4);
  EXPECT_EQ(clock.MonotonicMillis(), 500);
  EXPECT_TRUE(keyboard.ReadKey().empty()) << "the key is consumed";
}

TEST_F(DosUtilTest, AnEndSignalEndsAWaitAtOnce) {
  for (bool key_ends : {false, true}) {
    SCOPED_TRACE(key_ends);
    // Read anew in each pass, since the clock runs on from the pass before.
    const int64_t start = clock.MonotonicMillis();
    system.RequestEndAt(clock, start + 700);
    key_ends ? DelayOrKey(door, 4) : Delay(door, 5);
    EXPECT_EQ(clock.MonotonicMillis() - start, 700);
    // Asked before the wait, the end leaves no wait at all.
    key_ends ? DelayOrKey(door, 4) : Delay(door, 5);
    EXPECT_EQ(clock.MonotonicMillis() - start, 700);
  }
}

TEST_F(DosUtilTest, PresenceTestsFindOnlyRegularFiles) {
  // The lower-case name on disk must also answer to QUESNU1 below: the lookup ignores case.
  dir.Write("quesnu1", "x");
  ASSERT_EQ(mkdir(dir.File("sub").c_str(), 0755), 0);
  // clang-format off
  struct Case {
    std::string path;
    int missing;
    int exists;
  } cases[] = {
      {"quesnu1", 0, -1},
      {std::string("QUESNU1") + '\0', 0, -1},  // callers end the path with a NUL
      {"sub", -1, 0},                          // only a regular file is present
      {"", -1, 0},
      {std::string(1, '\0'), -1, 0},
      {"quesnu2", -1, 0},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(Visible(c.path));
    EXPECT_EQ(FileMissing(door, c.path), c.missing);
    EXPECT_EQ(FileExists(door, c.path), c.exists);
  }
}

TEST_F(DosUtilTest, FlushKeyboardDropsWaitingKeys) {
  keyboard.Type("abc");
  FlushKeyboard(door);
  EXPECT_TRUE(keyboard.ReadKey().empty());
}

}  // namespace
}  // namespace lintel

// The screen comparisons that the door's and the game's tests rest on: if these passed
// everything, every screen test would pass with them.
#include "platform/testing/caller_screen.h"

#include <gtest/gtest.h>

#include <string>

namespace lintel {
namespace {

TEST(CallerScreenTest, DumpsTextAndColoursOfWhatTheBytesDraw) {
  CallerScreen caller({{'s', Attr(kBrightWhite, kBlue)}});
  caller.Feed("\x1b[2;3H\x1b[1;31;40mRed\x1b[0m \x1b[1;37;44m \xcd\x1b[0m\x1b[1;33;40m   \x1b[5mX");
  EXPECT_EQ(caller.Text(), "\n  Red  ═   X\n" + std::string(21, '\n'));
  // A blank on black is not seen; on blue it is. Blinking yellow has no letter.
  EXPECT_EQ(caller.Colours(),
            "\n  RRR ss   ?\n" + std::string(21, '\n') + "? = attribute 0x8E (row 2, column 12)\n");
}

TEST(CallerScreenTest, ScreensAreTakenAtEachMarker) {
  const std::string bytes = "one\r\nWAIT two\r\nWAIT three";
  std::vector<ScreenShot> shots = ScreensAt(bytes, "WAIT");
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_EQ(shots[0].text, "one\nWAIT\n" + std::string(21, '\n'));
  EXPECT_EQ(shots[1].text, "one\nWAIT two\nWAIT\n" + std::string(20, '\n'));
  EXPECT_EQ(ScreenAfter(bytes).text, "one\nWAIT two\nWAIT three\n" + std::string(20, '\n'));
}

TEST(CallerScreenTest, ADifferenceNamesItsRowsBothWays) {
  ScreenShot want = Shot("\nab\ncd\n", "\nWW\nWW\n");
  EXPECT_TRUE(SameScreen({"ab\ncd\n", "WW\nWW\n"}, want));
  ::testing::AssertionResult result = SameScreen({"ab\nce\n", "WW\nWW\n"}, want);
  ASSERT_FALSE(result);
  EXPECT_NE(std::string(result.message()).find("  row 2\n    want: \"cd\"\n    got:  \"ce\"\n"),
            std::string::npos)
      << result.message();
  EXPECT_FALSE(SameScreens({want, want}, {want}));
  EXPECT_FALSE(SameScreens({}, {want}));
}

TEST(CallerScreenTest, PutAndSetRowChangeAnExpectedShot) {
  ScreenShot shot = Shot("\nhello world\n\n", "\nWWWWW WWWWW\n\n");
  Put(shot, 1, 7, "there", 'R');
  Put(shot, 3, 3, "a b", 'G');
  EXPECT_EQ(shot.text, "hello there\n\n  a b\n");
  EXPECT_EQ(shot.colours, "WWWWW RRRRR\n\n  G G\n");
  SetRow(shot, 1, "x", "ff");
  EXPECT_EQ(shot.text, "x\n\n  a b\n");
  EXPECT_EQ(shot.colours, "ff\n\n  G G\n");
}

}  // namespace
}  // namespace lintel

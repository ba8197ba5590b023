// A screen as the door runs it during a visit, for the tests of the screen model and of the
// console device: text window rows 1-23, and status rows below it to watch.
#ifndef PLATFORM_TESTING_SCREEN_FIXTURE_H_
#define PLATFORM_TESTING_SCREEN_FIXTURE_H_

#include <gtest/gtest.h>

#include <string>

#include "platform/screen.h"

namespace lintel {

// A row's text padded with blanks to 80 columns.
inline std::string Pad(std::string text) {
  text.resize(Screen::kCols, ' ');
  return text;
}

// Screen::Dump() of a blank screen.
inline std::string BlankDump() {
  std::string dump;
  for (int row = 1; row <= Screen::kRows; ++row) dump += (row > 1 ? "\n" : "") + Pad("");
  return dump;
}

class ScreenFixture : public ::testing::Test {
 protected:
  void SetUp() override { s.SetWindow(1, 23); }
  void FillWith(char ch) {
    for (int row = 1; row <= Screen::kRows; ++row) {
      s.PutText(row, 1, std::string(Screen::kCols, ch), kAttrNormal);
    }
  }
  void DrawStatusRows() {
    s.PutText(24, 1, Pad("STATUS ROW 24"), Attr(0, 7));
    s.PutText(25, 1, Pad("STATUS ROW 25"), Attr(0, 7));
  }
  void ExpectStatusRowsIntact() {
    EXPECT_EQ(s.RowText(24), Pad("STATUS ROW 24"));
    EXPECT_EQ(s.RowText(25), Pad("STATUS ROW 25"));
    EXPECT_EQ(s.at(24, 80).attr, Attr(0, 7));
    EXPECT_EQ(s.at(25, 1).attr, Attr(0, 7));
  }

  Screen s;
};

}  // namespace lintel

#endif  // PLATFORM_TESTING_SCREEN_FIXTURE_H_

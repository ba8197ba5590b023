/*
 * Runs bulletin bases with outer, inner and no blanks through the name builder, checking that only
 * the outer ones go.
 */
#include "doordir/top_ten_file.h"

#include <gtest/gtest.h>

namespace bramwell {
namespace {

TEST(TopTenFileTest, TheDataFileIsTheTrimmedBulletinBaseWithBul) {
  struct Case {
    const char* base;
    const char* name;
  } cases[] = {
      {"BRAMWEL", "BRAMWEL.BUL"},
      {"  BRAMWEL ", "BRAMWEL.BUL"},
      {"TOP 10", "TOP 10.BUL"},  // inner blanks stay
  };
  for (const Case& c : cases) EXPECT_EQ(TopTenDataFileName(c.base), c.name) << c.base;
}

}  // namespace
}  // namespace bramwell

/*
 * Checks the row mapping and the notice as pure functions of the sizes given, without a terminal:
 * a table of sizes around the limits goes through LayoutFor and then TerminalRowOf.
 */
#include "platform/screen_layout.h"

#include <gtest/gtest.h>

namespace lintel {
namespace {

TEST(ScreenLayoutTest, RowsShownForTerminalSizes) {
  struct Case {
    const char* name;
    int rows, cols, cursor_row;
    bool fits;
    int first_row_shown;  // screen row on the terminal's first row
    int status_on;        // terminal row (0-based) of status row 24
    int cursor_on;        // terminal row of the cursor's row
  } cases[] = {
      {"80 x 25", 25, 80, 23, true, 1, 23, 22},
      {"larger, top left", 50, 132, 5, true, 1, 23, 4},
      {"80 x 24, cursor above the bottom", 24, 80, 22, true, 1, 22, 21},
      {"80 x 24, cursor on row 1", 24, 80, 1, true, 1, 22, 0},
      {"80 x 24, cursor on row 23", 24, 80, 23, true, 2, 22, 21},
      {"one column short", 25, 79, 1, false, 0, -1, -1},
      {"one row short of 24", 23, 80, 1, false, 0, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScreenLayout layout = LayoutFor(c.rows, c.cols, c.cursor_row);
    EXPECT_EQ(layout.fits, c.fits);
    // A size that does not fit keeps the zeroed table: 0 here, and -1 from both lookups below.
    EXPECT_EQ(layout.screen_row_on[0], c.first_row_shown);
    EXPECT_EQ(layout.TerminalRowOf(24), c.status_on);
    EXPECT_EQ(layout.TerminalRowOf(c.cursor_row), c.cursor_on);
    if (c.fits) {
      // Only when it fits: otherwise row 25 gives -1, while status_on + 1 would be 0.
      EXPECT_EQ(layout.TerminalRowOf(25), c.status_on + 1);
    }
  }
}

TEST(ScreenLayoutTest, NoticeNamesBothSizes) {
  // Rows go in first, but the text names columns first.
  EXPECT_EQ(TooSmallNotice(20, 60),
            "The door needs a terminal of at least 80 x 24; this one is 60 x 20.");
}

}  // namespace
}  // namespace lintel

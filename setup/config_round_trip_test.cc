// What the set-up form saves is what the door's game reads: every entry set the form takes is
// read back from the file, item by item, by the game's item reader, and the fifth item gives the
// number the sysop meant.
#include <string>
#include <vector>

#include "doordir/config_file.h"
#include "gtest/gtest.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/screen.h"
#include "platform/testing/fakes.h"
#include "platform/testing/temp_dir.h"
#include "setup/config_form.h"

namespace bramcfg {

using lintel::FakeClock;
using lintel::FakeKeyboard;
using lintel::FakeLine;
using lintel::FakeSystem;
using lintel::FakeWaiter;
using lintel::NullPresenter;
using lintel::Platform;
using lintel::PosixFiles;
using lintel::Screen;
using lintel::TempDir;

namespace {

// Each case types a script into the real form over fake devices and a real temporary directory,
// then gives the saved text to the game's own ReadConfigItems and ItemNumber. Writer and reader
// are thus checked against each other, and a change to the quoting or trimming on one side alone
// fails here.
TEST(ConfigRoundTripTest, EveryEntrySetTheFormSavesReadsBackItemForItem) {
  // clang-format off
  struct Case {
    const char* name;
    // May hold more than five lines, since a refused line is followed by its retry. The comma case
    // types eight: two paths and one unquoted name are refused, which leaves five items.
    std::vector<std::string> typed;  // each followed by Enter; a refused one is typed again
    // Always five, in file order, after trimming and the dropping of outer quotes: the typed "  7
    // " is expected as "7".
    std::vector<std::string> items;  // what the game reads
    // Taken from the leading number and rounded, a half going to the even neighbour: "12
    // questions" gives 12, "2.5" gives 2, "3.5" gives 4, "2,5" stops at the comma and gives 2, and
    // "many" gives 0.
    int16_t questions;               // the fifth item's number
  } cases[] = {
      {"plain entries", {"c:\\wc40\\wcwork\\node1\\door.sys", "Bramwell BBS", "Ann", "Smith", "15"},
       {"c:\\wc40\\wcwork\\node1\\door.sys", "Bramwell BBS", "Ann", "Smith", "15"}, 15},
      {"blanks around and inside",
       {"  /home/bbs/door.sys ", "  The  Board  ", " Ann", "Smith   ", "  7 "},
       {"/home/bbs/door.sys", "The  Board", "Ann", "Smith", "7"}, 7},
      {"quotes without a comma are dropped",
       {"\"/home/bbs/door.sys\"", "\"Bramwell BBS\"", " \"  Ann  \" ", "\"Lee\"", "\"12\""},
       {"/home/bbs/door.sys", "Bramwell BBS", "Ann", "Lee", "12"}, 12},
      {"quotes inside an entry are text",
       {"door.sys", "Joe's \"Trivia\" Board", "Ann \"Q\"", "O\"Brien\"", "9"},
       {"door.sys", "Joe's \"Trivia\" Board", "Ann \"Q\"", "O\"Brien\"", "9"}, 9},
      {"commas only in quotes, and never in the path",
       {"/home/bbs,1/door.sys", "\"/home/bbs,1/door.sys\"", "/home/bbs/door.sys",
        "Big, Fast BBS", "\"Big, Fast BBS\"", "\"Ann, Jo\"", "\"Smith, Jr\"", "\"2,5\""},
       {"/home/bbs/door.sys", "Big, Fast BBS", "Ann, Jo", "Smith, Jr", "2,5"}, 2},
      {"a refused quote", {"\"door.sys", "door.sys", "\"Big\" BBS", "Big BBS", "Ann", "Lee", ""},
       {"door.sys", "Big BBS", "Ann", "Lee", "20"}, 20},
      {"the questions entry as typed", {"door.sys", "BBS", "Ann", "Lee", "12 questions"},
       {"door.sys", "BBS", "Ann", "Lee", "12 questions"}, 12},
      {"a half to the even number", {"door.sys", "BBS", "Ann", "Lee", "2.5"},
       {"door.sys", "BBS", "Ann", "Lee", "2.5"}, 2},
      {"a half up to the even number", {"door.sys", "BBS", "Ann", "Lee", "3.5"},
       {"door.sys", "BBS", "Ann", "Lee", "3.5"}, 4},
      {"no number", {"door.sys", "BBS", "Ann", "Lee", "many"},
       {"door.sys", "BBS", "Ann", "Lee", "many"}, 0},
      {"blanks only for the questions", {"door.sys", "BBS", "Ann", "Lee", "   "},
       {"door.sys", "BBS", "Ann", "Lee", "20"}, 20},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Everything is built anew for each case, so no file, unread key or screen cell carries over
    // from the one before.
    TempDir dir;
    FakeClock clock;
    FakeKeyboard keyboard{clock};
    FakeLine no_line{clock};
    FakeWaiter waiter{clock, no_line, keyboard};
    FakeSystem system;
    Screen screen;
    NullPresenter presenter;
    PosixFiles files{dir.path()};
    Platform os{clock, files, system, no_line, keyboard, screen, presenter, waiter};
    // The whole script is queued before the form starts. With too few lines the keys run out and
    // the form ends as cancelled, not saved.
    for (const std::string& line : c.typed) {
      keyboard.Type(line);
      keyboard.Press("\r");
    }
    // A failure here leaves the whole test, so later cases do not run; without a saved file the
    // checks below would mean nothing.
    ASSERT_EQ(RunConfigForm(os).result, FormOutcome::kSaved);
    const std::string saved = dir.Read(bramwell::kConfigFileName);
    EXPECT_EQ(bramwell::ReadConfigItems(saved, 5), c.items) << saved;
    // Converts the expected fifth item, which the check above has compared with the one read from
    // the file.
    EXPECT_EQ(bramwell::ItemNumber(c.items[4]), c.questions);
  }
}

}  // namespace
}  // namespace bramcfg

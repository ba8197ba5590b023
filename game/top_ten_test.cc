/*
 * Checks the top ten from the bare list functions up to whole updates, the lock between nodes and
 * the caller's screen. The fixtures work on real files in a test directory, while time is a fake
 * clock moved on by a fake waiter, so a ten-second wait costs next to nothing; the tests with
 * nodes in processes of their own bring clocks and waiters that work across them. A typical test
 * writes the data file, runs ReadTopTen, AddToTopTen or ShowTopTen, and compares the bytes left on
 * the disk or sent to the caller. Keys must be fed before the call that reads them.
 */
#include "game/top_ten.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "door/serial.h"
#include "door/testing/door_fixture.h"
#include "dropfile/caller_record.h"
#include "game/testing/visit_screens.h"
#include "platform/fault.h"
#include "platform/screen.h"
#include "platform/testing/faulty_files.h"

namespace bramwell {
namespace {

using lintel::DoorTest;
using lintel::Fault;
using lintel::Visible;

// Names on both sides of a layout limit of the plain bulletin. An entry's name starts at column
// 15, so 42 characters end at column 56 and the score still fits on the line; with 43 the name
// reaches column 57 and the score drops to a line of its own.
const std::string kName42 = "Maximilian Bartholomew Fitzgerald Worthing";
const std::string kName43 = kName42 + "t";

std::string Repeat(const std::string& line, int count) {
  std::string lines;
  for (int i = 0; i < count; ++i) lines += line;
  return lines;
}

// Entries as ReadTopTen writes them into a new data file, without blanks round the 0.
// TopTenDataText prints " 0 ,NO NAME" instead, so a test can tell from the bytes whether an update
// has rewritten the file.
std::string NoNames(int count) { return Repeat("0,NO NAME\r\n", count); }

// The path line and ten entries make the eleven lines ParseTopTen asks for. NoNames(9) with one
// entry of the test's own comes to the same count.
const std::string kFreshData = "BRAMWEL.BLT\r\n" + NoNames(10);

// The ANSI bulletin's separator, as wide as the 79 "=" signs of the plain one.
std::string DoubleLine() { return std::string(79, '\xCD'); }

// A list of the given entries, the rest "NO NAME" with 0.
TopTen ListOf(std::vector<TopTenEntry> top) {
  TopTen list;
  list.bulletin_path = "BRAMWEL.BLT";
  // A default TopTenEntry has an empty name, so the unused places are filled first and the given
  // entries laid over them. The list has ten places, so `top` may hold ten entries at most.
  for (TopTenEntry& e : list.entries) e = {0, "NO NAME"};
  for (size_t i = 0; i < top.size(); ++i) list.entries[i] = top[i];
  return list;
}

// Turns the entries into one string, such as "5000 A Caller|0 NO NAME|", so that a failed
// comparison prints both lists in full. The bulletin path is not part of it and has to be checked
// on its own.
std::string Show(const TopTen& list) {
  std::string s;
  for (const TopTenEntry& e : list.entries) s += std::to_string(e.score) + " " + e.name + "|";
  return s;
}

// A door set up as the quiz: BulletinBase leads to BRAMWEL.BUL and BRAMWEL.LCK. The caller's name
// is in capitals so that "A Caller" in a file shows that the score went through EnterScore, which
// stores names after NameCase.
class TopTenTest : public DoorTest {
 protected:
  TopTenTest() {
    door.id.ProgramName = "BRAMQUIZ";
    door.id.ProgramVersion = " v2.5";
    door.id.BulletinBase = "BRAMWEL";
    door.id.IdleLimit = 240;
    door.caller.UserName = "A CALLER";
  }

  // A remote caller whose visit can run GetInput and end without a drop file to write back.
  void Caller() {
    RemoteAnsiCaller();
    door.caller.DropFileKind = lintel::kDropGtUser;
    door.caller.LogonMinute = 604;
    door.st.DoorStartMinute = 604;  // the fake clock starts at 10:04:09
    // TopTenLock's wait ends on a hang-up by taking up the carrier event, so the hang-up test
    // depends on this step.
    lintel::EnableCarrierEvent(door);
  }

  // The CR LF lines of a file of the door directory.
  std::vector<std::string> LinesOf(const std::string& name) {
    std::vector<std::string> lines;
    std::string content = dir.Read(name);
    // Empty lines are kept, and the CR LF at the end adds no empty line after it, so a whole data
    // file gives exactly 11 lines.
    for (size_t start = 0; start < content.size();) {
      size_t end = content.find("\r\n", start);
      lines.push_back(content.substr(start, end - start));
      start = end + 2;
    }
    return lines;
  }
  // Index 0 is the bulletin path, so DataLines()[1] is entry 1, the best score.
  std::vector<std::string> DataLines() { return LinesOf("BRAMWEL.BUL"); }

  // Another node holding the top-ten lock: a second opening of the lock file, which excludes
  // this one like another process would.
  void HoldLock() {
    other_ = door.os.files.OpenLock(TopTenLockFile(door));
    ASSERT_TRUE(other_->TryLock());
  }
  // Kept in the fixture so that the lock outlives HoldLock. Resetting it closes the lock file and
  // so lets the lock go; the waiters below hold a reference to this pointer and do just that while
  // the door under test is asleep.
  std::unique_ptr<lintel::LockFile> other_;

  // This door's visit on other files (a FaultyFiles over the fixture's disk).
  lintel::Door& DoorOn(lintel::Files& other) {
    // The door is built on the platform, so the platform is made first. Both stay in the fixture,
    // which keeps the returned reference good until the next call. Just the identity and the
    // caller are copied: the new door starts with state of its own and has not yet read a bulletin
    // path.
    other_platform_.emplace(clock, other, system, line, keyboard, screen, presenter, waiter);
    other_door_.emplace(*other_platform_);
    other_door_->id = door.id;
    other_door_->caller = door.caller;
    return *other_door_;
  }
  // Declared before other_door_ so that it is destroyed after the door that uses it.
  std::optional<lintel::Platform> other_platform_;
  std::optional<lintel::Door> other_door_;
};

// The "G" goes in before the first dot of the name part. A part of exactly eight characters loses
// its last one to make room (BLT12345 gives BLT1234G), while a shorter one grows (TOPTEN gives
// TOPTENG), and so does one already longer than eight, which is no DOS name anyway.
TEST(AnsiBulletinPathTest, AddsAGToTheNamePart) {
  struct Case {
    const char* plain;
    const char* ansi;
  } cases[] = {
      {"BRAMWEL.BLT", "BRAMWELG.BLT"},
      {"BLT12345.TXT", "BLT1234G.TXT"},  // eight-character name
      {"C:\\PCB\\GEN\\TOP.BLT", "C:\\PCB\\GEN\\TOPG.BLT"},
      {"bull/scores.txt", "bull/scoresG.txt"},  // a Linux path
      {"BULLETIN", "BULLETIG"},                 // no dot, eight characters
      {"TOPTEN", "TOPTENG"},
      {"LONGFILENAME.TXT", "LONGFILENAMEG.TXT"},
      {"A.B.C", "AG.B.C"},              // the first dot
      {"DIR.X\\BULL", "DIR.X\\BULLG"},  // a dot in the directory does not count
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plain);
    EXPECT_EQ(AnsiBulletinPath(c.plain), c.ansi);
  }
}

// Works on lists in memory, with no files or lock. The place rule explains the cases that change
// nothing: a new score goes in after those at least as high, so 0 on a fresh list comes after ten
// zeros, and 500 against an entry 10 of 500 finds no place either. With 3000 against N4's 3000,
// the newcomer becomes entry 5 and N10 drops out.
TEST(EnterScoreTest, Cases) {
  // clang-format off
  struct Case {
    const char* what;
    // Only the leading entries; ListOf makes the others "NO NAME" with 0. The same goes for
    // `after`.
    std::vector<TopTenEntry> before;
    int32_t score;
    std::string name;
    bool changed;
    std::vector<TopTenEntry> after;
  } cases[] = {
      {"first game of a fresh list", {}, 5000, "A CALLER", true, {{5000, "A Caller"}}},
      {"0 does not enter a fresh list", {}, 0, "A CALLER", false, {}},
      {"listed higher: unchanged",
       {{9000, "B"}, {7000, "A Caller"}}, 5000, "a caller", false,
       {{9000, "B"}, {7000, "A Caller"}}},
      {"listed equal: unchanged", {{5000, "A Caller"}}, 5000, "A CALLER", false,
       {{5000, "A Caller"}}},
      {"listed lower: moves up, the entries between move down, entry 10 stays",
       {{9000, "N1"}, {8000, "N2"}, {6000, "N3"}, {4000, "N4"}, {3000, "N5"},
        {2000, "a caller"}, {1500, "N7"}, {1000, "N8"}, {500, "N9"}, {100, "N10"}},
       5000, "A CALLER", true,
       {{9000, "N1"}, {8000, "N2"}, {6000, "N3"}, {5000, "A Caller"}, {4000, "N4"},
        {3000, "N5"}, {1500, "N7"}, {1000, "N8"}, {500, "N9"}, {100, "N10"}}},
      {"equal scores stay ahead; entry 10 drops",
       {{9000, "N1"}, {8000, "N2"}, {6000, "N3"}, {3000, "N4"}, {2000, "N5"},
        {1900, "N6"}, {1800, "N7"}, {1700, "N8"}, {1600, "N9"}, {1500, "N10"}},
       3000, "NEW ONE", true,
       {{9000, "N1"}, {8000, "N2"}, {6000, "N3"}, {3000, "N4"}, {3000, "New One"},
        {2000, "N5"}, {1900, "N6"}, {1800, "N7"}, {1700, "N8"}, {1600, "N9"}}},
      {"below every entry of a full list",
       {{9000, "N1"}, {8000, "N2"}, {7000, "N3"}, {6000, "N4"}, {5000, "N5"},
        {4000, "N6"}, {3000, "N7"}, {2000, "N8"}, {1000, "N9"}, {500, "N10"}},
       500, "A CALLER", false,
       {{9000, "N1"}, {8000, "N2"}, {7000, "N3"}, {6000, "N4"}, {5000, "N5"},
        {4000, "N6"}, {3000, "N7"}, {2000, "N8"}, {1000, "N9"}, {500, "N10"}}},
      {"stored after NameCase", {}, 100, "A CALLER III", true, {{100, "A Caller III"}}},
      {"a line end or end-of-file mark in a name becomes a blank", {{50, "evil name x y"}},
       100, "EVIL\rNAME\nX\x1aY", true, {{100, "Evil Name X Y"}}},
      {"so does every other control byte", {{50, "a b c d e"}}, 100,
       "A\x1b" "B\x07" "C\x7f" "D\tE", true, {{100, "A B C D E"}}},
      {"listed lower at entry 1: replaced in place",
       {{1000, "A CALLER"}, {900, "B"}}, 2000, "a caller", true,
       {{2000, "A Caller"}, {900, "B"}}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TopTen list = ListOf(c.before);
    EXPECT_EQ(EnterScore(list, c.score, c.name), c.changed);
    // The entries are compared even when no change is expected, since a result of false would not
    // show that the list was left alone.
    EXPECT_EQ(Show(list), Show(ListOf(c.after)));
  }
}

// Pins down how forgiving the parser is, since a sysop may edit the file by hand. Lines may end in
// LF alone. Blanks inside a number vanish (" 1 500 " is 1500), halves go to the even neighbour
// (2.5 is 2, 3.5 is 4), 99999999999 is held to 2147483647, and "7e2x" counts as far as it reads as
// a number, 700. A line "5000" without a comma gives score 0, not 5000.
TEST_F(TopTenTest, ReadTopTenTakesWhatEachLineHolds) {
  // clang-format off
  struct Case {
    const char* what;
    std::string content;
    std::string path;
    std::vector<TopTenEntry> top;  // the first entries
    std::string rest;               // the name of the others, all with score 0
  } cases[] = {
      {"as the door writes it",
       "BULL\\TOP.BLT\r\n 7000 ,A Caller\r\n 5000 ,Bea\r\n" + Repeat(" 0 ,NO NAME\r\n", 8),
       "BULL\\TOP.BLT", {{7000, "A Caller"}, {5000, "Bea"}}, "NO NAME"},
      {"lines without commas",
       "X.BLT\r\nno comma here\r\n5000\r\n\r\n,Name Only\r\n" + NoNames(6), "X.BLT",
       {{0, ""}, {0, ""}, {0, ""}, {0, "Name Only"}}, "NO NAME"},
      {"control bytes in names",
       "X.BLT\r\n 9 ,A\x1b]0;Owned\x07" "Caller\r\n 8 ,\x1b[2J\x7f\r\n" + NoNames(8), "X.BLT",
       {{9, "A ]0;Owned Caller"}, {8, " [2J "}}, "NO NAME"},
      {"scores that are not numbers, blanks, fractions, signs and later commas",
       "X.BLT\nabc,One\n 1 500 ,Two\n2.5,Three\n3.5,Four\n-7,Five\n99999999999,Six\n"
       "5,Smith, Jr\n7e2x,Eight\n\t12\t,Nine\n,\n",
       "X.BLT",
       {{0, "One"}, {1500, "Two"}, {2, "Three"}, {4, "Four"}, {-7, "Five"},
        {2147483647, "Six"}, {5, "Smith, Jr"}, {700, "Eight"}, {12, "Nine"}, {0, ""}}, ""},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dir.Write("BRAMWEL.BUL", c.content);
    TopTen list = ReadTopTen(door);
    EXPECT_EQ(list.bulletin_path, c.path);
    TopTen want = ListOf(c.top);
    // ListOf has put "NO NAME" in the places after the given ones; here they take the name the
    // case expects. The last case lists all ten entries, so its empty `rest` is not used.
    for (size_t i = c.top.size(); i < want.entries.size(); ++i) want.entries[i].name = c.rest;
    EXPECT_EQ(Show(list), Show(want));
    // ShowTopTen falls back on this remembered path when the data file is gone.
    EXPECT_EQ(door.st.BulletinPath, c.path);
    EXPECT_EQ(dir.Read("BRAMWEL.BUL"), c.content);  // reading never rewrites
  }
}

TEST_F(TopTenTest, MissingOrShortDataFileIsCreatedAfresh) {
  // An empty file, one of 9 bytes (a single byte short of kTopTenShortestData) and, for nullptr,
  // no file at all. The three must end in the same fresh list.
  const char* contents[] = {"", "12345678\r", nullptr};
  for (const char* content : contents) {
    SCOPED_TRACE(content == nullptr ? "missing" : Visible(content));
    if (content == nullptr) {
      // The turn before has left a freshly created file, which must go before "missing" is true.
      unlink(dir.File("BRAMWEL.BUL").c_str());
    } else {
      dir.Write("BRAMWEL.BUL", content);
    }
    TopTen list = ReadTopTen(door);
    EXPECT_EQ(dir.Read("BRAMWEL.BUL"), kFreshData);
    EXPECT_EQ(list.bulletin_path, "BRAMWEL.BLT");
    EXPECT_EQ(Show(list), Show(ListOf({})));
  }
}

TEST_F(TopTenTest, DataFileWithTooFewLinesIsAFault) {
  // Ten lines, one too few, but far more than 10 bytes: the file counts as damaged and not as
  // empty, so it must raise a fault rather than be discarded and made anew.
  dir.Write("BRAMWEL.BUL", "BRAMWEL.BLT\r\n" + NoNames(9));
  try {
    ReadTopTen(door);
    // Reached when no fault came; without it the test would pass on a call that simply returned.
    // The same shape serves the other fault tests here.
    FAIL() << "no fault";
  } catch (const Fault& f) {
    EXPECT_EQ(f.number(), lintel::kFaultInputPastEnd);
  }
}

// A missing file is created afresh, so taking an unreadable one for missing would wipe the board's
// scores. Both the check and the opening are made to fail, so that neither way of noticing the
// file can lead to a new one.
TEST_F(TopTenTest, DataFileThatCannotBeReadIsAFaultAndNeverReplaced) {
  const std::string data = "BRAMWEL.BLT\r\n 900 ,Someone Else\r\n" + NoNames(9);
  dir.Write("BRAMWEL.BUL", data);
  lintel::FaultyFiles faulty(files);
  faulty.FailEvery(lintel::FaultyFiles::Op::kCanOpenForReading, EACCES);
  faulty.FailEvery(lintel::FaultyFiles::Op::kOpenInput, EACCES);
  try {
    ReadTopTen(DoorOn(faulty));
    FAIL() << "no fault";
  } catch (const Fault& f) {
    EXPECT_EQ(f.number(), lintel::kFaultPermissionDenied);
  }
  // Read from the directory itself, past the faulty files, to see what is really on the disk.
  EXPECT_EQ(dir.Read("BRAMWEL.BUL"), data);
}

TEST_F(TopTenTest, DataFileFoundWithoutRegardToCase) {
  dir.Write("bramwel.bul", "TOP.BLT\r\n 300 ,Low Case\r\n" + NoNames(9));
  EXPECT_EQ(ReadTopTen(door).entries[0].name, "Low Case");
  AddToTopTen(door, 500);
  // Means something only where the file system tells the two spellings apart: a second file in
  // capitals would leave the board with two lists.
  EXPECT_FALSE(dir.Exists("BRAMWEL.BUL"));  // the sysop's file is the one rewritten
  EXPECT_NE(dir.Read("bramwel.bul").find(" 500 ,A Caller\r\n 300 ,Low Case\r\n"),
            std::string::npos);
}

TEST_F(TopTenTest, WritesAllThreeFilesByteForByte) {
  // The entries cover the layout's turns: a short name, one too long for its score to share the
  // line, the longest that still fits, unused places and the two-digit number of entry 10.
  TopTen list = ListOf({{7000, "A Caller"}, {5000, kName43}, {2000, kName42}});
  list.entries[9].name = "Ten Place";
  WriteTopTen(door, list);

  const std::string rule = std::string(79, '=') + "\r\n";
  // The number of entry 10 starts one column further left so that the dots line up. The scores end
  // at column 66, also the one on a line of its own.
  EXPECT_EQ(dir.Read("BRAMWEL.BLT"),
            "                            BRAMQUIZ Top Ten Scores\r\n"
            "                      Last updated on 12-23-1995 at 10:04\r\n" +
                rule +
                "           1. A Caller                                        7000\r\n"
                "           2. Maximilian Bartholomew Fitzgerald Worthingt\r\n"
                "                                                              5000\r\n"
                "           3. Maximilian Bartholomew Fitzgerald Worthing      2000\r\n"
                "           4. NO NAME                                            0\r\n"
                "           5. NO NAME                                            0\r\n"
                "           6. NO NAME                                            0\r\n"
                "           7. NO NAME                                            0\r\n"
                "           8. NO NAME                                            0\r\n"
                "           9. NO NAME                                            0\r\n"
                "          10. Ten Place                                          0\r\n" +
                rule);

  const std::string yellow_rule = "\x1b[1;33;40m" + DoubleLine() + "\r\n";
  // The ANSI bulletin moves the cursor instead of printing blanks. For entry 1 that is 11 columns,
  // the 12 characters of " 1. A Caller", then 37 more, which makes 60, so the ten-wide score
  // starts at column 61. Visible on both sides keeps the escape sequences readable when the
  // comparison fails.
  EXPECT_EQ(Visible(dir.Read("BRAMWELG.BLT")),
            Visible("\x1b[1;37;40m\x1b[28CBRAMQUIZ Top Ten Scores\r\n"
                    "\x1b[1;32;40m\x1b[22CLast updated on 12-23-1995 at 10:04\r\n" +
                    yellow_rule +
                    "\x1b[1;31;40m\x1b[11C 1. A Caller\x1b[1;31;40m\x1b[37C      7000\r\n"
                    "\x1b[1;36;40m\x1b[11C 2. Maximilian Bartholomew Fitzgerald Worthingt"
                    "\x1b[1;36;40m\x1b[2C      5000\r\n"
                    "\x1b[1;36;40m\x1b[11C 3. Maximilian Bartholomew Fitzgerald Worthing"
                    "\x1b[1;36;40m\x1b[3C      2000\r\n"
                    "\x1b[1;36;40m\x1b[11C 4. NO NAME\x1b[1;36;40m\x1b[38C         0\r\n"
                    "\x1b[1;36;40m\x1b[11C 5. NO NAME\x1b[1;36;40m\x1b[38C         0\r\n"
                    "\x1b[1;36;40m\x1b[11C 6. NO NAME\x1b[1;36;40m\x1b[38C         0\r\n"
                    "\x1b[1;36;40m\x1b[11C 7. NO NAME\x1b[1;36;40m\x1b[38C         0\r\n"
                    "\x1b[1;36;40m\x1b[11C 8. NO NAME\x1b[1;36;40m\x1b[38C         0\r\n"
                    "\x1b[1;36;40m\x1b[11C 9. NO NAME\x1b[1;36;40m\x1b[38C         0\r\n"
                    "\x1b[1;36;40m\x1b[10C 10. Ten Place\x1b[1;36;40m\x1b[36C         0\r\n" +
                    yellow_rule));

  // The data file keeps names at full length; the break for 43 characters belongs to the plain
  // bulletin alone.
  EXPECT_EQ(dir.Read("BRAMWEL.BUL"), "BRAMWEL.BLT\r\n 7000 ,A Caller\r\n 5000 ," + kName43 +
                                         "\r\n 2000 ," + kName42 + "\r\n" +
                                         Repeat(" 0 ,NO NAME\r\n", 6) + " 0 ,Ten Place\r\n");
}

TEST_F(TopTenTest, FirstGamesOfAFreshList) {
  AddToTopTen(door, 0);  // a score of 0 does not enter, but every file is written
  // The blanks round each 0 show that the list was written again after ReadTopTen had created the
  // file with "0,NO NAME".
  EXPECT_EQ(dir.Read("BRAMWEL.BUL"), "BRAMWEL.BLT\r\n" + Repeat(" 0 ,NO NAME\r\n", 10));
  EXPECT_TRUE(dir.Exists("BRAMWEL.BLT"));
  EXPECT_TRUE(dir.Exists("BRAMWELG.BLT"));

  AddToTopTen(door, 5000);
  EXPECT_EQ(dir.Read("BRAMWEL.BUL"),
            "BRAMWEL.BLT\r\n 5000 ,A Caller\r\n" + Repeat(" 0 ,NO NAME\r\n", 9));
}

TEST_F(TopTenTest, AnUnchangedListStillGetsTheTimeOfTheLatestGame) {
  // Written in the door's own form, blanks round the scores included, so that a rewrite of an
  // unchanged list gives back the very same bytes.
  const std::string data = "BRAMWEL.BLT\r\n 7000 ,A Caller\r\n" + Repeat(" 0 ,NO NAME\r\n", 9);
  dir.Write("BRAMWEL.BUL", data);
  // Away from the fixture's 12-23-1995 10:04, so the new date in the bulletins can come from this
  // update alone.
  clock.Set({1995, 12, 24, 18, 30, 0});
  AddToTopTen(door, 5000);
  EXPECT_EQ(dir.Read("BRAMWEL.BUL"), data);
  EXPECT_NE(dir.Read("BRAMWEL.BLT").find("Last updated on 12-24-1995 at 18:30\r\n"),
            std::string::npos);
  EXPECT_NE(dir.Read("BRAMWELG.BLT").find("Last updated on 12-24-1995 at 18:30\r\n"),
            std::string::npos);
}

TEST_F(TopTenTest, BulletinPathWithBackslashesFindsTheSysopsFiles) {
  mkdir(dir.File("bull").c_str(), 0755);
  dir.Write("bull/BRAMWEL.BLT", "old plain");
  dir.Write("bull/BRAMWELG.BLT", "old ansi");
  dir.Write("BRAMWEL.BUL", "BULL\\bramwel.blt\r\n" + NoNames(10));
  AddToTopTen(door, 100);
  EXPECT_NE(dir.Read("bull/BRAMWEL.BLT").find(" 1. A Caller"), std::string::npos);
  EXPECT_NE(dir.Read("bull/BRAMWELG.BLT").find(" 1. A Caller"), std::string::npos);
  EXPECT_FALSE(dir.Exists("bull/bramwel.blt"));
  EXPECT_FALSE(dir.Exists("bull/bramwelG.blt"));
}

// WriteTopTen writes the plain bulletin before the data file, so a bad path stops the update while
// the old list is still whole. Turning that order round would put the new score in the data file
// although the update failed. An empty path is told apart from a directory that does not exist by
// its own fault.
TEST_F(TopTenTest, BulletinPathThatCannotBeWrittenIsAFaultAndLosesNoEntry) {
  const std::string data = "NOWHERE\\BRAMWEL.BLT\r\n 900 ,Someone Else\r\n" + NoNames(9);
  dir.Write("BRAMWEL.BUL", data);
  try {
    AddToTopTen(door, 5000);
    FAIL() << "no fault";
  } catch (const Fault& f) {
    EXPECT_EQ(f.number(), lintel::kFaultPathNotFound);
  }
  EXPECT_EQ(dir.Read("BRAMWEL.BUL"), data);

  dir.Write("BRAMWEL.BUL", "\r\n" + NoNames(10));  // the sysop emptied line 1
  try {
    AddToTopTen(door, 5000);
    FAIL() << "no fault";
  } catch (const Fault& f) {
    EXPECT_EQ(f.number(), lintel::kFaultBadFileName);
  }
}

// The ANSI line's move to column 61 is 49 (entry 10: 50) minus the entry text's length, down to
// 0; a text that reaches past column 60 keeps one column before its score.
TEST_F(TopTenTest, AnsiMoveToTheScoreForLongNames) {
  struct Case {
    size_t entry;  // 1 or 10
    size_t name_length;
    const char* colour;
    const char* move;
  };
  // For entry 1 the text is " 1. " and the name: 44 letters make 48, leaving a move of 1; 45 make
  // 49, leaving 0; 50 make 54, past the column, so the move is 1 again. Entry 10 has a prefix one
  // longer and a limit one higher, so it turns at the same name lengths.
  const Case cases[] = {
      {1, 44, "\x1b[1;31;40m", "\x1b[1C"},  {1, 45, "\x1b[1;31;40m", "\x1b[0C"},
      {1, 50, "\x1b[1;31;40m", "\x1b[1C"},  {10, 44, "\x1b[1;36;40m", "\x1b[1C"},
      {10, 45, "\x1b[1;36;40m", "\x1b[0C"}, {10, 46, "\x1b[1;36;40m", "\x1b[1C"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.entry) + ": " + std::to_string(c.name_length));
    const std::string name(c.name_length, 'x');
    TopTen list = ListOf({});
    // Put straight into the list, as EnterScore would pass the name through NameCase and the
    // search below would miss it.
    list.entries[c.entry - 1] = {100, name};
    WriteTopTen(door, list);
    EXPECT_NE(dir.Read("BRAMWELG.BLT").find(name + c.colour + c.move + "       100\r\n"),
              std::string::npos)
        << Visible(dir.Read("BRAMWELG.BLT"));
  }
}

using TopTenLockTest = TopTenTest;

// Lets the fake time pass as FakeWaiter does, and releases the other node's lock once the
// clock reaches `release_at`.
class ReleasingWaiter : public lintel::Waiter {
 public:
  ReleasingWaiter(lintel::Waiter& inner, lintel::Clock& clock,
                  std::unique_ptr<lintel::LockFile>& held, int64_t release_at)
      : inner_(inner), clock_(clock), held_(held), release_at_(release_at) {}
  // The time passes first and the lock is let go after, so the waiting door finds it free at its
  // next try. TopTenLock calls WaitForLock, which is not overridden here; the base class's version
  // has to come through Wait for this to work. Later calls reset an empty pointer, which does
  // nothing.
  void Wait(int64_t timeout_ms, lintel::WaitFor what) override {
    inner_.Wait(timeout_ms, what);
    if (clock_.MonotonicMillis() >= release_at_) held_.reset();
  }

 private:
  lintel::Waiter& inner_;
  lintel::Clock& clock_;
  // The fixture's own pointer, so the release is seen there as well.
  std::unique_ptr<lintel::LockFile>& held_;
  int64_t release_at_;
};

TEST_F(TopTenLockTest, UpdateWaitsForTheOtherNodeAndThenGoesOn) {
  Caller();
  HoldLock();
  dir.Write("BRAMWEL.BUL", kFreshData);
  ReleasingWaiter releasing(waiter, clock, other_, 300);
  lintel::Platform os{clock, files, system, line, keyboard, screen, presenter, releasing};
  lintel::Door node(os);
  node.id = door.id;
  node.caller = door.caller;
  AddToTopTen(node, 5000);
  EXPECT_GE(clock.MonotonicMillis(), 300);
  // The node has 100 ms to notice the release. That is less than one sleep of 250 ms, so it must
  // wake on the lock within a sleep and not merely look again after it.
  EXPECT_LT(clock.MonotonicMillis(), 400);
  EXPECT_EQ(DataLines()[1], " 5000 ,A Caller");
}

TEST_F(TopTenLockTest, ALockHeldTooLongIsAFaultAndChangesNothing) {
  Caller();
  HoldLock();
  dir.Write("BRAMWEL.BUL", kFreshData);
  int64_t start = clock.MonotonicMillis();
  try {
    AddToTopTen(door, 5000);
    FAIL() << "no fault";
  } catch (const Fault& f) {
    EXPECT_EQ(f.number(), lintel::kFaultPermissionDenied);
  }
  EXPECT_GE(clock.MonotonicMillis() - start, 10000);
  // The last sleep is cut to what is left of the 10 seconds, so the fault comes close to the limit
  // and not up to 250 ms after it.
  EXPECT_LT(clock.MonotonicMillis() - start, 10100);
  EXPECT_GT(waiter.waits, 10);  // it waited between tries, it did not spin
  EXPECT_EQ(dir.Read("BRAMWEL.BUL"), kFreshData);
  // The fault comes out of the lock's constructor, before the list is read or a bulletin written.
  EXPECT_FALSE(dir.Exists("BRAMWEL.BLT"));
}

TEST_F(TopTenLockTest, AHangUpEndsTheWait) {
  Caller();
  HoldLock();
  dir.Write("BRAMWEL.BUL", kFreshData);
  // The wait looks at the line at least every 250 ms, so a hang-up at 500 is noticed by about 750,
  // well within the 1000 allowed and long before the 10 seconds of a stuck holder.
  line.HangUpAt(500);
  EXPECT_TRUE(EndOf([&] { AddToTopTen(door, 5000); }).has_value());
  EXPECT_LT(clock.MonotonicMillis(), 1000);
  EXPECT_EQ(dir.Read("BRAMWEL.BUL"), kFreshData);
}

TEST_F(TopTenLockTest, TheEndSignalEndsTheWaitOfALocalVisit) {
  Caller();
  // With the line closed and LocalMode set there is no carrier to lose, so the end signal is what
  // has to end the wait. It is raised before the call and taken up on the first look.
  line.Close();
  door.caller.LocalMode = 1;
  HoldLock();
  dir.Write("BRAMWEL.BUL", kFreshData);
  system.end_requested = true;
  EXPECT_TRUE(EndOf([&] { AddToTopTen(door, 5000); }).has_value());
  EXPECT_LT(clock.MonotonicMillis(), 1000);
  EXPECT_EQ(dir.Read("BRAMWEL.BUL"), kFreshData);
}

// Without the lock there must be no update at all: going on unlocked could lose another node's
// score.
TEST_F(TopTenLockTest, ALockFileThatCannotBeOpenedIsAFaultAndChangesNothing) {
  dir.Write("BRAMWEL.BUL", kFreshData);
  lintel::FaultyFiles faulty(files);
  faulty.FailEvery(lintel::FaultyFiles::Op::kOpenLock, EACCES);
  try {
    AddToTopTen(DoorOn(faulty), 5000);
    FAIL() << "no fault";
  } catch (const Fault& f) {
    EXPECT_EQ(f.number(), lintel::kFaultPermissionDenied);
  }
  EXPECT_EQ(dir.Read("BRAMWEL.BUL"), kFreshData);
  EXPECT_FALSE(dir.Exists("BRAMWEL.BLT"));
}

TEST_F(TopTenLockTest, TheLockIsFreeAfterAnUpdate) {
  AddToTopTen(door, 5000);
  // A new opening, since that is what another node would have; it is shut out as long as the
  // update's own opening holds the lock. The lock file stays behind because removing it could
  // leave two nodes locking different files.
  auto other = door.os.files.OpenLock(TopTenLockFile(door));
  EXPECT_TRUE(other->TryLock());
  EXPECT_TRUE(dir.Exists("BRAMWEL.LCK"));
}

// Lets the fake time pass as FakeWaiter does, while the node that holds the lock gets on with
// its work: every `every_ms` until `until_ms` it replaces the data file, as an update does.
// It lets go at `release_at` (never when that is negative). Times count from its making.
class ProgressingWaiter : public lintel::Waiter {
 public:
  ProgressingWaiter(lintel::Waiter& inner, lintel::Clock& clock, lintel::Files& files,
                    std::unique_ptr<lintel::LockFile>& held)
      : inner_(inner),
        clock_(clock),
        files_(files),
        held_(held),
        origin_(clock.MonotonicMillis()) {}
  void Wait(int64_t timeout_ms, lintel::WaitFor what) override {
    inner_.Wait(timeout_ms, what);
    const int64_t now = clock_.MonotonicMillis() - origin_;
    // Catches up on the replacements that fell due during the sleep. With every_ms 2000 and
    // until_ms 6000 they fall due at 0, 2000, 4000 and 6000, then stop. The content is the same
    // each time: the waiting node goes by the file's stamp, which a replacement renews.
    for (; every_ms > 0 && next_ <= now && next_ <= until_ms; next_ += every_ms) {
      files_.Replace("BRAMWEL.BUL", kFreshData);
    }
    if (release_at >= 0 && now >= release_at) held_.reset();
  }

  int64_t every_ms = 0;
  int64_t until_ms = INT64_MAX;
  int64_t release_at = -1;

 private:
  lintel::Waiter& inner_;
  lintel::Clock& clock_;
  lintel::Files& files_;
  std::unique_ptr<lintel::LockFile>& held_;
  const int64_t origin_;
  int64_t next_ = 0;
};

TEST_F(TopTenLockTest, ANodeWaitsItsTurnForAsLongAsTheHolderMakesProgress) {
  struct Case {
    const char* name;
    int64_t every_ms;    // the holder replaces the data file this often (0: never)
    int64_t until_ms;    // and stops after this
    int64_t release_at;  // it lets go then (-1: never)
    bool fault;          // the waiting node gives up with fault 70
    int64_t end_ms;      // at about this time
  };
  // The limit runs from the last sign of progress, not from the start of the wait. A gap of 9 s
  // stays under the 10 s limit, so that node waits 40 s without a fault; where progress stops at 6
  // s, the fault is due at 6 + 10 = 16 s.
  const Case cases[] = {
      {"progress every 2 s, let go at 30 s", 2000, INT64_MAX, 30000, false, 30000},
      {"progress every 9 s, let go at 40 s", 9000, INT64_MAX, 40000, false, 40000},
      {"progress stops at 6 s", 2000, 6000, -1, true, 16000},
      {"no progress", 0, 0, -1, true, 10000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Caller();
    // An earlier case may have entered its score, so the list starts fresh here.
    dir.Write("BRAMWEL.BUL", kFreshData);
    HoldLock();
    ProgressingWaiter progressing(waiter, clock, files, other_);
    progressing.every_ms = c.every_ms;
    progressing.until_ms = c.until_ms;
    progressing.release_at = c.release_at;
    lintel::Platform os{clock, files, system, line, keyboard, screen, presenter, progressing};
    lintel::Door node(os);
    node.id = door.id;
    node.caller = door.caller;
    const int64_t start = clock.MonotonicMillis();
    int fault = 0;
    try {
      AddToTopTen(node, 5000);
    } catch (const Fault& f) {
      fault = f.number();
    }
    const int64_t took = clock.MonotonicMillis() - start;
    EXPECT_EQ(fault, c.fault ? lintel::kFaultPermissionDenied : 0);
    EXPECT_GE(took, c.end_ms);
    // The waiting node sees new progress up to one sleep of 250 ms late, which moves the end by as
    // much; 300 leaves a little room.
    EXPECT_LT(took, c.end_ms + 300);
    EXPECT_EQ(DataLines()[1], c.fault ? "0,NO NAME" : " 5000 ,A Caller");
    // In the cases that end in a fault the holder has not let go, and the next HoldLock could not
    // take the lock.
    other_.reset();
  }
}

// A flush is the slow part of an update, and one made under the lock is time the other nodes wait.
// Run with and without a data file, because creating a missing one must not add a second flush
// while the lock is held.
TEST_F(TopTenLockTest, TheLockIsHeldAcrossOneFlushAndTheNewNameIsFlushedAfter) {
  for (bool fresh : {true, false}) {
    SCOPED_TRACE(fresh ? "no data file yet" : "a data file");
    unlink(dir.File("BRAMWEL.BUL").c_str());
    if (!fresh) dir.Write("BRAMWEL.BUL", kFreshData);
    lintel::FaultyFiles slowed(files);
    std::unique_ptr<lintel::LockFile> probe = files.OpenLock(TopTenLockFile(door));
    int held = 0, free = 0;
    // Runs at each flush and asks, as another node would, whether the lock can be had. A lock won
    // by the probe is given back at once so that it does not stand in the way of the next update.
    slowed.SlowFlushes([&] {
      if (!probe->TryLock()) {
        ++held;
        return;
      }
      probe->Unlock();
      ++free;
    });
    AddToTopTen(DoorOn(slowed), 5000);
    EXPECT_EQ(held, 1) << "the data file's content, before it takes the old one's place";
    EXPECT_EQ(free, 1) << "its name, once the other nodes may go on";
    EXPECT_EQ(DataLines()[1], " 5000 ,A Caller");
  }
}

// Sleeps for real: the nodes of the concurrency test wait for each other's locks.
class SleepingWaiter : public lintel::Waiter {
 public:
  // The timeout is in milliseconds and usleep takes microseconds, so 250 becomes 250000.
  void Wait(int64_t timeout_ms, lintel::WaitFor) override {
    usleep(static_cast<useconds_t>(timeout_ms * 1000));
  }
};

// Nodes in processes of their own that finish their games at the same moment: node n, from 1,
// enters 1000 x n for "NODE n". Each runs on a platform of its own making.
class NodesTest : public TopTenTest {
 protected:
  // Starts `count` nodes, which wait for one another and then each call `finish(n)`, and waits
  // for them all; a node that fails (a fault, say) fails the test.
  void FinishTogether(int count, const std::function<void(int)>& finish) {
    // The pipe is the starting gate. Nobody writes to it: a read returns 0 once the last write end
    // is closed, which lets the waiting nodes go together.
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    std::vector<pid_t> nodes;
    for (int n = 1; n <= count; ++n) {
      pid_t pid = fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        // A child inherits the write end too. Left open, it would keep the pipe from ending and
        // the nodes would wait for ever.
        close(start[1]);
        char go;
        int status = read(start[0], &go, 1) == 0 ? 0 : 3;  // all start when the pipe closes
        try {
          finish(n);
        } catch (...) {
          // A failure in a child does not reach the parent's test, so it is passed on as the exit
          // status.
          status = 1;
        }
        // Leaves without running destructors or exit handlers: the child has a copy of the
        // fixture, whose clean-up belongs to the parent, and must not go on into the remaining
        // tests.
        _exit(status);
      }
      nodes.push_back(pid);
    }
    close(start[0]);
    // With the parent's write end gone, and the children's closed by themselves, the nodes start.
    close(start[1]);
    for (pid_t pid : nodes) {
      int status = 0;
      ASSERT_EQ(waitpid(pid, &status, 0), pid);
      // A node killed by a signal has no exit status, hence the check of WIFEXITED first.
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
  }
  // Node n's update on `os`.
  void EnterScoreOf(int n, lintel::Platform& os) {
    lintel::Door node(os);
    node.id = door.id;
    node.caller.UserName = "NODE " + std::to_string(n);
    AddToTopTen(node, 1000 * n);
  }
  // The data file holds the best ten of `count` such nodes, in order.
  void ExpectBestOf(int count) {
    std::vector<std::string> lines = DataLines();
    ASSERT_EQ(lines.size(), 11u);
    for (size_t i = 1; i < lines.size(); ++i) {
      const int n = count + 1 - static_cast<int>(i);
      EXPECT_EQ(lines[i], n < 1 ? " 0 ,NO NAME"
                                : " " + std::to_string(1000 * n) + " ,Node " + std::to_string(n));
    }
  }
};

// Eight nodes in eight processes finish their games at the same moment: every score gets in.
TEST_F(NodesTest, NodesFinishingTogetherAllGetTheirScoresIn) {
  constexpr int kNodes = 8;
  dir.Write("BRAMWEL.BUL", kFreshData);
  // Clock and waiter are made inside the child, and AddToTopTen opens the lock file there as well,
  // so the nodes compete through separate openings. Two nodes reading the same old list would
  // leave one score out of the result.
  FinishTogether(kNodes, [&](int n) {
    lintel::PosixClock real_clock;
    SleepingWaiter sleeping;
    lintel::Platform os{real_clock, files, system, line, keyboard, screen, presenter, sleeping};
    EnterScoreOf(n, os);
  });
  ExpectBestOf(kNodes);
  EXPECT_NE(dir.Read("BRAMWEL.BLT").find(" 1. Node 8"), std::string::npos);
  EXPECT_NE(dir.Read("BRAMWELG.BLT").find(" 8. Node 1"), std::string::npos);
}

// A clock that the processes of a test share: its count lives in memory they all map, so that
// one node's slow flush is time that passes for every node.
class SharedClock : public lintel::Clock {
 public:
  // The mapping must exist before the fork for the children to share it, so the clock is made
  // before FinishTogether is called. Ordinary memory would be copied, and each node would see just
  // its own flushes.
  SharedClock()
      : ms_(static_cast<std::atomic<int64_t>*>(mmap(nullptr, sizeof(std::atomic<int64_t>),
                                                    PROT_READ | PROT_WRITE,
                                                    MAP_SHARED | MAP_ANONYMOUS, -1, 0))) {
    new (ms_) std::atomic<int64_t>(0);
  }
  ~SharedClock() override { munmap(ms_, sizeof *ms_); }
  // The time of day stands still; only the monotonic count moves, which is what TopTenLock
  // measures with.
  lintel::LocalTime Now() override { return {1995, 12, 23, 10, 4, 9}; }
  int64_t MonotonicMillis() override { return ms_->load(); }
  int MillisIntoSecond() override { return static_cast<int>(ms_->load() % 1000); }
  // An atomic addition, so that flushes of several processes at the same moment each count in
  // full.
  void Advance(int64_t ms) { ms_->fetch_add(ms); }

 private:
  std::atomic<int64_t>* ms_;
};

// Sleeps on the lock for real, in turns of a millisecond, so that a waiting node looks at the
// shared clock after every step of the others.
class ShortTurnWaiter : public lintel::Waiter {
 public:
  void Wait(int64_t, lintel::WaitFor) override { usleep(1000); }
  // Ignores the time asked for and gives up after a real millisecond, which sends TopTenLock round
  // its loop to compare the data file's stamp again. The shared clock is moved by flushes, not by
  // this wait.
  bool WaitForLock(lintel::LockFile& lock, int64_t) override { return lock.LockWithin(1); }
};

// Sixteen nodes in sixteen processes finish at once on a disk whose every flush takes most of a
// second of the clock: the last of them waits far longer than a stuck holder is waited for, but
// behind nodes that each get on with their update. Every score gets in and none gives up.
TEST_F(NodesTest, NodesOnASlowDiskAllGetTheirScoresInHoweverLongTheirTurnTakes) {
  constexpr int kNodes = 16;
  // An update flushes twice, so 16 nodes make about 16 x 2 x 600 = 19200 ms, well past the 10
  // seconds of a stuck holder, while a single turn stays far below it.
  constexpr int64_t kFlushMillis = 600;
  dir.Write("BRAMWEL.BUL", kFreshData);
  SharedClock shared;
  FinishTogether(kNodes, [&](int n) {
    lintel::FaultyFiles slowed(files);
    slowed.SlowFlushes([&] { shared.Advance(kFlushMillis); });
    ShortTurnWaiter turns;
    lintel::Platform os{shared, slowed, system, line, keyboard, screen, presenter, turns};
    EnterScoreOf(n, os);
  });
  // Guards the test itself: with less time gone by, it would not show that a long queue is waited
  // out.
  EXPECT_GT(shared.MonotonicMillis(), 10000) << "the nodes took longer than a stuck one may";
  ExpectBestOf(kNodes);
}

// The list of ShowTopTenTest's data file at the pause after it.
const lintel::ScreenShot kListOfTwo = lintel::Shot(R"(
                            BRAMQUIZ Top Ten Scores
                      Last updated on 12-23-1995 at 10:04
===============================================================================
           1. Top Caller                                      7000
           2. Second                                          5000
           3. NO NAME                                            0
           4. NO NAME                                            0
           5. NO NAME                                            0
           6. NO NAME                                            0
           7. NO NAME                                            0
           8. NO NAME                                            0
           9. NO NAME                                            0
          10. NO NAME                                            0
===============================================================================








                          Press <ENTER> to Continue
)",
                                                   R"(
                            WWWWWWWW WWW WWW WWWWWW
                      GGGG GGGGGGG GG GGGGGGGGGG GG GGGGG
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY
           RR RRR RRRRRR                                      RRRR
           CC CCCCCC                                          CCCC
           CC CC CCCC                                            C
           CC CC CCCC                                            C
           CC CC CCCC                                            C
           CC CC CCCC                                            C
           CC CC CCCC                                            C
           CC CC CCCC                                            C
           CC CC CCCC                                            C
          CCC CC CCCC                                            C
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY








                          RRRRR R*****R RR RRRRRRRR
)");

// The list after A Caller's 100 points entered a fresh list.
lintel::ScreenShot ListOfACaller() {
  lintel::ScreenShot shot = kListOfTwo;
  // Row 4 is entry 1 and row 5 entry 2, after title, date and separator; the remaining rows are
  // the same in both lists. The second string gives the colour of each character and has to keep
  // to the columns of the first.
  lintel::SetRow(shot, 4, "           1. A Caller                                         100",
                 "           RR R RRRRRR                                         RRR");
  lintel::SetRow(shot, 5, "           2. NO NAME                                            0",
                 "           CC CC CCCC                                            C");
  return shot;
}

// Must match the prompt in ShowTopTen character for character. It is 64 characters long, so the
// answer is echoed at column 65.
const char kOffer[] = "                Would you like to see the Top Ten List? [Y/n] > ";

class ShowTopTenTest : public TopTenTest {
 protected:
  ShowTopTenTest() {
    Caller();
    dir.Write("BRAMWEL.BUL", "BRAMWEL.BLT\r\n 7000 ,Top Caller\r\n 5000 ,Second\r\n" +
                                 Repeat(" 0 ,NO NAME\r\n", 8));
    // Makes both bulletins from the data file and, through ReadTopTen, leaves the bulletin path
    // remembered in the door.
    WriteTopTen(door, ReadTopTen(door));
    // Drops what has been sent so far, so that a test sees the output of its own ShowTopTen alone.
    TakeSent();
  }
  std::vector<std::string> BulletinLines() { return LinesOf("BRAMWEL.BLT"); }
};

TEST_F(ShowTopTenTest, OfferDeclinedShowsNothingMore) {
  for (const char* answer : {"n", "N"}) {
    SCOPED_TRACE(answer);
    // One key without Enter is enough, because the input returns by itself at its single
    // character.
    line.Feed(answer);
    ShowTopTen(door, "Y");
    std::string sent = TakeSent();
    EXPECT_NE(sent.find("\x1b[11;1f\x1b[1;33;40m" + std::string(kOffer) + "\x1b[0m"),
              std::string::npos)
        << Visible(sent);
    EXPECT_NE(sent.find(std::string("\x1b[1;32;40m") + answer + "\x1b[0m"), std::string::npos);
    // The answer stays in light green after the question, and nothing follows.
    lintel::ScreenShot answered = kTopTenOffer;
    lintel::Put(answered, 11, 65, answer, 'G');
    EXPECT_TRUE(lintel::SameScreen(lintel::ScreenAfter(sent, lintel::kDoorLegend), answered));
  }
}

TEST_F(ShowTopTenTest, ShowsTheFirst14BulletinLinesInTheirColours) {
  line.Feed("\r\r");  // Enter takes the offer; the second ends the pause
  ShowTopTen(door, "y");
  std::vector<std::string> lines = BulletinLines();
  ASSERT_EQ(lines.size(), 14u);
  // The colour numbers of kLineColours written out: title 15, date 10, separators 14, entry 1 12
  // and the other entries 11. Writing them separately here catches a change made to that table by
  // mistake.
  const int colours[14] = {15, 10, 14, 12, 11, 11, 11, 11, 11, 11, 11, 11, 11, 14};
  for (int row = 1; row <= 14; ++row) {
    SCOPED_TRACE(row);
    std::string want = lines[static_cast<size_t>(row - 1)];
    // A screen row is 80 columns wide, so the shorter bulletin line is filled up with blanks
    // before the comparison.
    want.resize(80, ' ');
    EXPECT_EQ(screen.RowText(row), want);
    EXPECT_EQ(screen.at(row, 30).attr, lintel::Attr(colours[row - 1], 0));
  }
  std::string sent = TakeSent();
  EXPECT_NE(sent.find("\x1b[4;1f\x1b[1;31;40m" + lines[3] + "\x1b[0m\r\n"), std::string::npos)
      << Visible(sent);
  EXPECT_TRUE(lintel::SameScreens(lintel::PauseScreens(sent), {kListOfTwo}));
  // Both Enters were used up, one by the offer and one by the pause.
  EXPECT_EQ(line.DataWaiting(), false);
}

TEST_F(ShowTopTenTest, ControlBytesInAnExistingListAreShownAsBlanks) {
  std::string bulletin = dir.Read("BRAMWEL.BLT");
  // Changes the bulletin itself, which ShowTopTen reads without parsing the list. The new name has
  // 16 bytes in place of 10, so the score stands six columns further right in the expected row; a
  // control byte becomes a blank and keeps its column.
  bulletin.replace(bulletin.find("Top Caller"), 10, "Top\x1b]0;x\x07\x1b[2JCa\x7f");
  dir.Write("BRAMWEL.BLT", bulletin);
  line.Feed("\r\r");
  ShowTopTen(door, "y");
  std::string sent = TakeSent();
  lintel::ScreenShot list = kListOfTwo;
  lintel::SetRow(list, 4,
                 "           1. Top ]0;x  [2JCa                                       7000",
                 "           RR RRR RRRR  RRRRR                                       RRRR");
  EXPECT_TRUE(lintel::SameScreens(lintel::PauseScreens(sent), {list}));
  // Looks for the start of the name's own sequence, since the door sends escape bytes for its
  // colours and a search for those alone would always hit.
  EXPECT_EQ(sent.find("\x1b]"), std::string::npos);
  EXPECT_EQ(sent.find('\x07'), std::string::npos);
  EXPECT_EQ(sent.find('\x7f'), std::string::npos);
  EXPECT_EQ(screen.RowText(4).substr(10, 20), " 1. Top ]0;x  [2JCa ");
}

TEST_F(ShowTopTenTest, WithoutTheOfferTheListComesAtOnceFromThePathReadEarlier) {
  // A path other than the BRAMWEL.BLT of the constructor, which still holds Top Caller's list.
  // Seeing A Caller's 100 points therefore proves that the path remembered by AddToTopTen was used
  // once the data file was gone.
  dir.Write("BRAMWEL.BUL", "ELSEWHERE.BLT\r\n" + NoNames(10));
  AddToTopTen(door, 100);
  unlink(dir.File("BRAMWEL.BUL").c_str());
  TakeSent();
  // A single Enter, for the pause: without the offer there is no question to answer.
  line.Feed("\r");
  ShowTopTen(door, "N");
  std::string sent = TakeSent();
  EXPECT_EQ(sent.find(kOffer), std::string::npos);
  EXPECT_TRUE(lintel::SameScreens(lintel::PauseScreens(sent), {ListOfACaller()}));
}

TEST_F(ShowTopTenTest, ShortDataFileIsDiscardedWithAMessage) {
  dir.Write("BRAMWEL.BUL", "BRAMWEL");
  line.Feed("\r\r");
  ShowTopTen(door, "Y");
  std::string sent = TakeSent();
  EXPECT_NE(sent.find("Sorry, couldn't find the Top Ten List!\x1b[0m\x07\r\n"), std::string::npos)
      << Visible(sent);
  // Enter took the offer, two new lines, and the message centred in light red.
  lintel::ScreenShot message = kTopTenOffer;
  lintel::Put(message, 14, 21, "Sorry, couldn't find the Top Ten List!", 'R');
  EXPECT_TRUE(lintel::SameScreens(lintel::PauseScreens(sent), {AtPause(message)}));
  EXPECT_FALSE(dir.Exists("BRAMWEL.BUL"));
}

// The other node may be about to put a good file in place of the short one, so ShowTopTen has to
// fail on the lock before ReadDataHead gets to delete anything.
TEST_F(ShowTopTenTest, AShortDataFileIsDeletedOnlyUnderTheLock) {
  dir.Write("BRAMWEL.BUL", "BRAMWEL");
  HoldLock();
  try {
    ShowTopTen(door, "");
    FAIL() << "no fault";
  } catch (const Fault& f) {
    EXPECT_EQ(f.number(), lintel::kFaultPermissionDenied);
  }
  EXPECT_EQ(dir.Read("BRAMWEL.BUL"), "BRAMWEL");
}

TEST_F(ShowTopTenTest, BulletinWithTooFewLinesIsAFault) {
  // The data file is in order and leads here, so the fault comes from the bulletin: 3 lines where
  // 14 are wanted. The count is checked before the first line is displayed.
  dir.Write("BRAMWEL.BLT", "only\r\nthree\r\nlines\r\n");
  line.Feed("\r");
  try {
    ShowTopTen(door, "");
    FAIL() << "no fault";
  } catch (const Fault& f) {
    EXPECT_EQ(f.number(), lintel::kFaultInputPastEnd);
  }
}

}  // namespace
}  // namespace bramwell

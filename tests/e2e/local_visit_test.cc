// The sysop's local visit ("LOCAL") on a terminal: the opening screen and the pause prompt are
// drawn on it, the sysop plays up to the first question and leaves with "q", and the terminal
// is handed back in the modes it had.
#include <termios.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "tests/e2e/door_dir.h"
#include "tests/e2e/door_process.h"

namespace lintel::e2e {
namespace {

using std::chrono::seconds;

TEST(LocalVisitTest, ShowsOpeningScreenAndReturnsToDos) {
  DoorDir dir;
  dir.WriteConfig("door.sys");
  dir.PrepareGame();
  DoorProcess door =
      DoorProcess::StartOnTerminal(dir.path(), {"bramwell.cfg", "LOCAL"}, seconds(10));

  // The terminal draws cells, so a text may come in pieces with moves and colours between them.
  // The pause prompt comes after the opening screen.
  std::optional<size_t> prompt = door.ReadUntilInOrder({"Press", "ENTER", "Continue"});
  ASSERT_TRUE(prompt.has_value()) << Printable(door.received());
  size_t after_prompt = door.received().size();
  std::string screen = door.received().substr(0, *prompt);
  size_t good = screen.find("Good");
  EXPECT_TRUE(good != std::string::npos && screen.find("luck!", good) != std::string::npos)
      << "open.ans is not on the screen: " << Printable(screen);

  // Each key once its prompt is drawn: keys pressed while a screen file is shown are lost. The
  // terminal is brought up to date when the door waits, so a drawn screen means a waiting door;
  // the rules screen's pause prompt stands where the opening screen's stood and is not redrawn.
  door.Send("\r");
  ASSERT_TRUE(door.ReadUntilInOrder({"HOW TO PLAY", "BONUS"}, after_prompt))
      << Printable(door.received().substr(after_prompt));
  door.Send("\r");
  ASSERT_TRUE(door.ReadUntilInOrder({"Enter", "Choice"}, after_prompt))
      << Printable(door.received().substr(after_prompt));
  door.Send("q");
  ASSERT_TRUE(door.ReadUntilInOrder({"Top", "Ten", "List"}, after_prompt))
      << Printable(door.received().substr(after_prompt));
  door.Send("n");
  std::optional<DoorExit> end = door.WaitExit();
  ASSERT_TRUE(end.has_value()) << "the door did not end; it drew: "
                               << Printable(door.received().substr(after_prompt));
  EXPECT_TRUE(end->exited) << "killed by signal " << end->status;
  EXPECT_EQ(end->status, 0);
  EXPECT_TRUE(door.ReadUntilInOrder({"Returning", "DOS"}, after_prompt))
      << Printable(door.received().substr(after_prompt));

  // The line discipline is as the door found it: canonical input, echo, CR to NL, output
  // processing.
  std::optional<termios> now = door.TerminalModes();
  ASSERT_TRUE(now.has_value());
  const termios& before = door.initial_modes();
  EXPECT_EQ(now->c_lflag & (ICANON | ECHO | ISIG), before.c_lflag & (ICANON | ECHO | ISIG));
  EXPECT_EQ(now->c_iflag & (ICRNL | IXON), before.c_iflag & (ICRNL | IXON));
  EXPECT_EQ(now->c_oflag & OPOST, before.c_oflag & OPOST);
  // A local visit writes no drop file back; the game's files are there, and no fault.
  std::vector<std::string> entries = dir.Entries();
  EXPECT_EQ(std::count(entries.begin(), entries.end(), "door.sys"), 0);
  EXPECT_EQ(std::count(entries.begin(), entries.end(), "LINTEL.ERR"), 0);
  EXPECT_EQ(dir.Read("player.dat").value_or("").substr(0, 6), "SYSOP ");
}

}  // namespace
}  // namespace lintel::e2e

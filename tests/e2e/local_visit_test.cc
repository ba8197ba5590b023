// The sysop's local visit ("LOCAL") on a terminal: the opening screen and the pause prompt are
// drawn on it, Enter ends the visit, and the terminal is handed back in the modes it had.
#include <termios.h>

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
  DoorProcess door = DoorProcess::StartOnTerminal(dir.path(), {"bramwell.cfg", "LOCAL"},
                                                  seconds(10));

  // The terminal draws cells, so a text may come in pieces with moves and colours between them.
  // The pause prompt comes after the opening screen.
  std::optional<size_t> prompt = door.ReadUntilInOrder({"Press", "ENTER", "Continue"});
  ASSERT_TRUE(prompt.has_value()) << Printable(door.received());
  size_t after_prompt = door.received().size();
  std::string screen = door.received().substr(0, *prompt);
  size_t good = screen.find("Good");
  EXPECT_TRUE(good != std::string::npos && screen.find("luck!", good) != std::string::npos)
      << "open.ans is not on the screen: " << Printable(screen);

  door.Send("\r");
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
  // A local visit reads no configuration and writes nothing into the door directory.
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"open.ans"}));
}

}  // namespace
}  // namespace lintel::e2e

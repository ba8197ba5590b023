// The set-up program on the sysop's terminal (a pseudo-terminal of 80 by 25): the form is filled
// in as a sysop types it, and the configuration file is checked byte for byte. The terminal is
// handed back in the modes it had on every way out.
#include <signal.h>
#include <sys/stat.h>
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

class BramcfgTest : public ::testing::Test {
 protected:
  // Starts the program and waits until the form asks for its first entry.
  DoorProcess Start() {
    DoorProcess cfg =
        DoorProcess::StartProgramOnTerminal(BRAMCFG_PATH, dir_.path(), {}, seconds(10));
    EXPECT_TRUE(cfg.ReadUntilInOrder({"CONFIGURATION", "Drop", "File:"}))
        << Printable(cfg.received());
    return cfg;
  }
  // Waits for the end; the exit status, with the terminal's modes checked against the start.
  int Finish(DoorProcess& cfg) {
    std::optional<DoorExit> end = cfg.WaitExit();
    EXPECT_TRUE(end.has_value()) << "bramcfg did not end: " << Printable(cfg.received());
    if (!end) return -1;
    EXPECT_TRUE(end->exited) << "killed by signal " << end->status;
    std::optional<termios> now = cfg.TerminalModes();
    EXPECT_TRUE(now.has_value());
    if (now) {
      const termios& before = cfg.initial_modes();
      EXPECT_EQ(now->c_lflag & (ICANON | ECHO | ISIG), before.c_lflag & (ICANON | ECHO | ISIG));
      EXPECT_EQ(now->c_iflag & (ICRNL | IXON), before.c_iflag & (ICRNL | IXON));
      EXPECT_EQ(now->c_oflag & OPOST, before.c_oflag & OPOST);
    }
    return end->status;
  }

  DoorDir dir_;
};

TEST_F(BramcfgTest, ACompleteFormIsSaved) {
  DoorProcess cfg = Start();
  // A BBS name longer than its field, a name typed in UTF-8 (written in code page 437), and
  // Enter alone on the questions entry.
  cfg.Send("/home/bbs/node%PCBNODE%/DOOR.SYS\r");
  cfg.Send("  The Bramwell Trivia Bulletin Board of Old Town  \r");
  cfg.Send("Zo\xC3\xAB\rSmitx\x7fh\r\r");
  EXPECT_EQ(Finish(cfg), 0);
  EXPECT_EQ(dir_.Read("bramwell.cfg"),
            "/home/bbs/node%PCBNODE%/DOOR.SYS\r\n"
            "The Bramwell Trivia Bulletin Board of Old Town\r\n"
            "Zo\x89\r\nSmith\r\n20\r\n");
  // The end message stays on the terminal once the form's screen is gone.
  EXPECT_NE(cfg.received().find("Thank You.  Information has been saved to BRAMWELL.CFG\r\n"
                                "Make sure to read BRAMWELL.DOC for operation instructions!\r\n"),
            std::string::npos)
      << Printable(cfg.received());
}

TEST_F(BramcfgTest, AnEmptyLastNameSavesNothing) {
  dir_.WriteFile("bramwell.cfg", "old\r\n", 0644);
  DoorProcess cfg = Start();
  cfg.Send("door.sys\rBramwell BBS\rAnn\r\r15\r");
  EXPECT_EQ(Finish(cfg), 0);
  EXPECT_EQ(dir_.Read("bramwell.cfg"), "old\r\n");
  EXPECT_NE(cfg.received().find("ALL information MUST be completed!  Install NOT complete!\r\n"),
            std::string::npos)
      << Printable(cfg.received());
}

TEST_F(BramcfgTest, ACommaEntryIsTypedAgain) {
  DoorProcess cfg = Start();
  cfg.Send("door.sys\rBramwell, BBS\r");
  ASSERT_TRUE(cfg.ReadUntilInOrder({"Redo", "from", "start"})) << Printable(cfg.received());
  cfg.Send("Bramwell BBS\rAnn\rSmith\r7\r");
  EXPECT_EQ(Finish(cfg), 0);
  EXPECT_EQ(dir_.Read("bramwell.cfg"), "door.sys\r\nBramwell BBS\r\nAnn\r\nSmith\r\n7\r\n");
}

TEST_F(BramcfgTest, CtrlCLeavesTheOldFile) {
  dir_.WriteFile("bramwell.cfg", "old\r\n", 0644);
  DoorProcess cfg = Start();
  cfg.Send("door.sys\rBram\x03");
  EXPECT_EQ(Finish(cfg), 1);
  EXPECT_EQ(dir_.Read("bramwell.cfg"), "old\r\n");
  EXPECT_NE(cfg.received().find("bramcfg: cancelled; nothing was saved"), std::string::npos)
      << Printable(cfg.received());
}

TEST_F(BramcfgTest, ASignalOrAClosedTerminalCancelsTheForm) {
  for (bool close_terminal : {false, true}) {
    SCOPED_TRACE(close_terminal ? "terminal closed" : "SIGTERM");
    DoorProcess cfg = Start();
    cfg.Send("door.sys\r");
    ASSERT_TRUE(cfg.ReadUntil("BBS Name")) << Printable(cfg.received());
    cfg.Send("Bram");
    if (close_terminal) {
      cfg.CloseLine();
      std::optional<DoorExit> end = cfg.WaitExit();
      ASSERT_TRUE(end.has_value()) << "bramcfg did not end when its terminal closed";
      EXPECT_TRUE(end->exited) << "killed by signal " << end->status;
      EXPECT_EQ(end->status, 1);
    } else {
      cfg.Signal(SIGTERM);
      EXPECT_EQ(Finish(cfg), 1);
    }
    EXPECT_FALSE(dir_.ModeOf("bramwell.cfg").has_value());
  }
}

TEST_F(BramcfgTest, AFileThatCannotBeWrittenIsToldWithAFailureStatus) {
  // A directory in the file's place: the new file cannot be renamed over it.
  ASSERT_EQ(mkdir(dir_.PathOf("bramwell.cfg").c_str(), 0755), 0);
  DoorProcess cfg = Start();
  cfg.Send("door.sys\rBramwell BBS\rAnn\rSmith\r\r");
  EXPECT_EQ(Finish(cfg), 1);
  const std::string& out = cfg.received();
  size_t saved = out.find("Thank You.  Information has been saved to BRAMWELL.CFG\r\n");
  ASSERT_NE(saved, std::string::npos) << Printable(out);
  EXPECT_NE(out.find("ERROR: BRAMWELL.CFG was NOT saved (Path/File access error)!\r\n", saved),
            std::string::npos)
      << Printable(out);
  EXPECT_NE(out.find("bramcfg: ", saved), std::string::npos) << Printable(out);
  EXPECT_EQ(dir_.Entries(), (std::vector<std::string>{"bramwell.cfg", "open.ans"}));
}

// "bramcfg DIR" from elsewhere: DIR first gets the screens, question files and guide it lacks
// from the door template beside the program (here the build's door directory); what DIR has,
// in any letter case, stays as it is; the form then writes DIR's configuration.
TEST_F(BramcfgTest, ADirectoryGetsWhatItLacksFromTheTemplateAndItsConfiguration) {
  const std::string own_open = *dir_.Read("open.ans");
  dir_.WriteFile("MAIN.ANS", "the sysop's own main screen", 0644);
  DoorProcess cfg =
      DoorProcess::StartProgramOnTerminal(BRAMCFG_PATH, "/", {dir_.path()}, seconds(10));
  ASSERT_TRUE(cfg.ReadUntilInOrder({"CONFIGURATION", "Drop", "File:"}))
      << Printable(cfg.received());
  cfg.Send("door.sys\rBramwell BBS\rAnn\rLee\r15\r");
  EXPECT_EQ(Finish(cfg), 0);
  EXPECT_EQ(dir_.Read("bramwell.cfg"), "door.sys\r\nBramwell BBS\r\nAnn\r\nLee\r\n15\r\n");
  EXPECT_EQ(dir_.Read("open.ans"), own_open);
  EXPECT_EQ(dir_.Read("MAIN.ANS"), "the sysop's own main screen");
  EXPECT_FALSE(dir_.Read("main.ans").has_value());
  for (const char* name : {"regins.ans", "quesnu1", "quesnu34", "BRAMWELL.DOC"}) {
    EXPECT_TRUE(dir_.Read(name).has_value()) << name;
  }
  // Nothing that a visit leaves in a door directory comes along.
  for (const std::string& name : dir_.Entries()) {
    EXPECT_TRUE(name == "bramwell.cfg" || name == "MAIN.ANS" || name.ends_with(".ans") ||
                name.starts_with("quesnu") || name == "BRAMWELL.DOC")
        << name;
  }
  EXPECT_NE(cfg.received().find("bramcfg: 36 files copied into " + dir_.path() +
                                " from the door template\r\n"),
            std::string::npos)
      << Printable(cfg.received());
}

}  // namespace
}  // namespace lintel::e2e

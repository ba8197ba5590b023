// Visits that cannot start: no configuration path, and a drop file that is not there. The door
// ends with a failure status, tells the caller nothing (the line is not open yet) and writes
// nothing back.
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <iterator>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "tests/e2e/door_dir.h"
#include "tests/e2e/door_process.h"
#include "tests/e2e/tmux_pane.h"

namespace lintel::e2e {
namespace {

using std::chrono::seconds;

// Today's date as the error log writes it, "mm-dd-yyyy".
std::string DateToday() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%m-%d-%Y", &local);
  return text;
}

class StartFailureTest : public ::testing::Test {
 protected:
  void SetUp() override { stderr_path_ = dir_.path() + ".stderr"; }
  void TearDown() override { unlink(stderr_path_.c_str()); }

  DoorDir dir_;
  std::string stderr_path_;
};

TEST_F(StartFailureTest, MissingDoorSysIsLoggedAsFileNotFound) {
  dir_.WriteConfig(dir_.UpperCaseDoorSysPath());
  std::string date_before = DateToday();
  // The door waits 4 seconds after its local notice and 2 more in the fault report.
  DoorProcess door =
      DoorProcess::StartDriver(dir_.path(), {"bramwell.cfg", "/FD"}, stderr_path_, seconds(12));
  std::optional<DoorExit> end = door.WaitExit();
  std::string date_after = DateToday();

  ASSERT_TRUE(end.has_value()) << "the door did not end";
  EXPECT_TRUE(end->exited) << "killed by signal " << end->status;
  EXPECT_NE(end->status, 0);
  EXPECT_EQ(Printable(door.received()), "");

  std::optional<std::string> log = dir_.Read("LINTEL.ERR");
  ASSERT_TRUE(log.has_value()) << "no LINTEL.ERR";
  std::smatch m;
  ASSERT_TRUE(std::regex_match(*log, m,
                               std::regex("Lintel: ERROR #  53  in Line 30  ON "
                                          "(\\d\\d-\\d\\d-\\d{4}) AT \\d\\d:\\d\\d:\\d\\d\r\n")))
      << Printable(*log);
  EXPECT_TRUE(m[1] == date_before || m[1] == date_after) << m[1];
  // No drop file was made up.
  EXPECT_EQ(dir_.Entries(), (std::vector<std::string>{"LINTEL.ERR", "bramwell.cfg", "open.ans"}));
}

// Without a configuration path the door ends after its banner and, the caller's line not being
// standard error, says so there with the usage; the error log has the reason too.
TEST_F(StartFailureTest, NoConfigurationPathIsToldWithTheUsage) {
  dir_.WriteConfig(dir_.UpperCaseDoorSysPath());
  DoorProcess door = DoorProcess::StartDriver(dir_.path(), {}, stderr_path_, seconds(10));
  std::optional<DoorExit> end = door.WaitExit();

  ASSERT_TRUE(end.has_value()) << "the door did not end";
  EXPECT_TRUE(end->exited) << "killed by signal " << end->status;
  EXPECT_NE(end->status, 0);
  EXPECT_EQ(Printable(door.received()), "");
  std::string err = ReadWholeFile(stderr_path_).value_or("");
  EXPECT_EQ(err.rfind("bramquiz: no configuration file was named on the command line\n"
                      "usage: bramquiz CONFIG",
                      0),
            0u)
      << err;
  std::optional<std::string> log = dir_.Read("LINTEL.ERR");
  ASSERT_TRUE(log.has_value());
  EXPECT_TRUE(std::regex_match(*log, std::regex("Lintel: START-UP: no configuration file was "
                                                "named on the command line ON "
                                                "\\d\\d-\\d\\d-\\d{4} AT "
                                                "\\d\\d:\\d\\d:\\d\\d\r\n")))
      << Printable(*log);
}

// A host that runs the door on standard input and output but leaves "/FD" out, with a drop file
// that marks the call local: no line, no sysop screen. The door ends at once saying why, where
// the sysop finds it, and writes nothing back.
TEST_F(StartFailureTest, NoCallerLineAndNoSysopScreenEndsAtOnceSayingWhy) {
  std::vector<std::string> sys = RemoteCallerDoorSys();
  sys[0] = "COM0:";
  const std::string content = JoinLines(sys, "\r\n");
  dir_.WriteFile("DOOR.SYS", content, 0644);
  dir_.WriteConfig("DOOR.SYS");
  DoorProcess door =
      DoorProcess::StartDriver(dir_.path(), {"bramwell.cfg"}, stderr_path_, seconds(5));
  std::optional<DoorExit> end = door.WaitExit();
  ASSERT_TRUE(end.has_value()) << "the door did not end";
  EXPECT_TRUE(end->exited);
  EXPECT_EQ(end->status, 1);
  EXPECT_EQ(Printable(door.received()), "");
  EXPECT_EQ(dir_.Read("DOOR.SYS"), content);
  const std::string why =
      "no caller line and no sysop screen: the drop file marks the call local and the command "
      "line has no /FD (a BBS that runs the door on standard input and output needs /FD, one "
      "that hands over a socket /FD:n)";
  EXPECT_EQ(ReadWholeFile(stderr_path_), "bramquiz: " + why + "\n");
  std::optional<std::string> log = dir_.Read("LINTEL.ERR");
  ASSERT_TRUE(log.has_value());
  EXPECT_EQ(log->rfind("Lintel: START-UP: " + why + " ON ", 0), 0u) << Printable(*log);
}

// "/FD:n" naming a descriptor that is not open, or that is no socket, pipe or terminal: the
// door ends before anything reaches a caller, says why on standard error and in the error log,
// and the BBS's drop file stays as it was.
TEST_F(StartFailureTest, DescriptorThatIsNoLineEndsAtStartUp) {
  dir_.WriteConfig("door.sys");
  const std::string door_sys = JoinLines(RemoteCallerDoorSys(), "\n");
  dir_.WriteFile("door.sys", door_sys, 0644);
  dir_.WriteFile("notes.txt", "a node file the BBS left open\n", 0644);
  // clang-format off
  const struct {
    const char* name;
    const char* word;
    Launch launch;
    const char* why;
  } cases[] = {
      {"not open", "/FD:7", {}, "The caller's line, descriptor 7 (/FD:7), is not open"},
      // The first descriptor the door opens for itself would get this number.
      {"not open, the door's own first descriptor", "/FD:3", {},
       "The caller's line, descriptor 3 (/FD:3), is not open"},
      {"a regular file", "/FD:5", {.open_files = {{5, dir_.PathOf("notes.txt")}}},
       "The caller's line, descriptor 5 (/FD:5), is not a socket, pipe or terminal"},
      {"a device that is no terminal", "/FD:6", {.open_files = {{6, "/dev/null"}}},
       "The caller's line, descriptor 6 (/FD:6), is not a socket, pipe or terminal"},
  };
  // clang-format on
  // The doors wait 3 seconds after their notice to the sysop: they run side by side.
  std::vector<DoorProcess> doors;
  for (size_t i = 0; i < std::size(cases); ++i) {
    doors.push_back(DoorProcess::StartDriver(dir_.path(), {"bramwell.cfg", cases[i].word},
                                             stderr_path_ + std::to_string(i), seconds(10),
                                             cases[i].launch));
  }
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    std::optional<DoorExit> end = doors[i].WaitExit();
    ASSERT_TRUE(end.has_value()) << "the door did not end";
    EXPECT_TRUE(end->exited) << "killed by signal " << end->status;
    EXPECT_EQ(end->status, 1);
    EXPECT_EQ(Printable(doors[i].received()), "");
    const std::string err_path = stderr_path_ + std::to_string(i);
    EXPECT_EQ(ReadWholeFile(err_path), "bramquiz: " + std::string(cases[i].why) + "\n");
    unlink(err_path.c_str());
    std::optional<std::string> log = dir_.Read("LINTEL.ERR");
    ASSERT_TRUE(log.has_value());
    EXPECT_NE(log->find("Lintel: START-UP: " + std::string(cases[i].why) + " ON "),
              std::string::npos)
        << Printable(*log);
  }
  EXPECT_EQ(dir_.Read("door.sys"), door_sys);
  EXPECT_EQ(dir_.Read("notes.txt"), "a node file the BBS left open\n");
}

// The sysop who starts the door from a terminal sees which descriptor was wrong.
TEST_F(StartFailureTest, DescriptorThatIsNoLineIsNamedOnTheSysopsScreen) {
  if (!TmuxPane::Available()) GTEST_SKIP() << "tmux is not installed";
  dir_.WriteConfig("door.sys");
  dir_.WriteFile("door.sys", JoinLines(RemoteCallerDoorSys(), "\n"), 0644);
  std::unique_ptr<TmuxPane> pane =
      TmuxPane::Start("cd " + dir_.path() +
                          " && exec env TERM=xterm LANG=C.UTF-8 " BRAMQUIZ_PATH
                          " bramwell.cfg /FD:97",
                      80, 25);
  ASSERT_NE(pane, nullptr);
  const std::string message = "The caller's line, descriptor 97 (/FD:97), is not open";
  TmuxPane::Rows rows = pane->CaptureUntil(
      [&](const TmuxPane::Rows& r) {
        for (const std::string& row : r) {
          if (row.find(message) != std::string::npos) return true;
        }
        return false;
      },
      seconds(5));
  std::string screen;
  for (const std::string& row : rows) screen += row + "\n";
  EXPECT_NE(screen.find(message), std::string::npos) << screen;
}

// A local visit is played on the sysop's terminal and nowhere else: without one it ends at
// once with the reason, instead of waiting unseen for keys that never come.
TEST_F(StartFailureTest, LocalVisitWithoutATerminalEndsAtOnceSayingWhy) {
  dir_.WriteConfig("door.sys");
  DoorProcess door =
      DoorProcess::StartDriver(dir_.path(), {"bramwell.cfg", "LOCAL"}, stderr_path_, seconds(5));
  std::optional<DoorExit> end = door.WaitExit();
  ASSERT_TRUE(end.has_value()) << "the door did not end";
  EXPECT_TRUE(end->exited) << "killed by signal " << end->status;
  EXPECT_NE(end->status, 0);
  EXPECT_EQ(Printable(door.received()), "");
  std::optional<std::string> err = ReadWholeFile(stderr_path_);
  ASSERT_TRUE(err.has_value());
  EXPECT_EQ(*err,
            "bramquiz: a local visit needs the sysop's terminal as its standard input and output, "
            "in the foreground\n");
}

TEST_F(StartFailureTest, LocalVisitOnATerminalOfUnknownTypeEndsAtOnceSayingWhy) {
  dir_.WriteConfig("door.sys");
  dir_.PrepareGame();
  DoorProcess door = DoorProcess::StartOnTerminal(dir_.path(), {"bramwell.cfg", "LOCAL"},
                                                  seconds(5), {.env = {"TERM=no-such-term"}});
  std::optional<DoorExit> end = door.WaitExit();
  ASSERT_TRUE(end.has_value()) << "the door did not end: " << Printable(door.received());
  EXPECT_TRUE(end->exited) << "killed by signal " << end->status;
  EXPECT_NE(end->status, 0);
  EXPECT_TRUE(door.ReadUntil("bramquiz: cannot take over the local terminal (TERM=no-such-term)")
                  .has_value())
      << Printable(door.received());
}

}  // namespace
}  // namespace lintel::e2e

// A remote caller's visit through the driver line ("/FD"): what the caller receives, how the
// visit ends (Enter at the pause, a hang-up, SIGTERM) and the DOOR.SYS the BBS gets back.
#include <signal.h>
#include <unistd.h>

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

class DriverVisitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The BBS names the file in upper case; on disk it is lower case.
    dir_.WriteConfig(dir_.UpperCaseDoorSysPath());
    dir_.WriteFile("door.sys", JoinLines(RemoteCallerDoorSys(), "\n"), 0640);
    dir_.PrepareGame();
    stderr_path_ = dir_.path() + ".stderr";
  }
  void TearDown() override {
    if (HasFailure()) {
      std::optional<std::string> err = ReadWholeFile(stderr_path_);
      if (err && !err->empty()) ADD_FAILURE() << "door's standard error: " << *err;
    }
    unlink(stderr_path_.c_str());
  }

  DoorProcess Start(seconds deadline = seconds(10)) {
    return DoorProcess::StartDriver(dir_.path(), {"bramwell.cfg", "/FD"}, stderr_path_,
                                    deadline);
  }

  // Answers the ANSI request and reads up to the end of the pause prompt; returns the offset
  // after the prompt.
  static std::optional<size_t> ReachPause(DoorProcess& door) {
    if (!door.AnswerAnsiRequest()) return std::nullopt;
    std::optional<size_t> at = door.ReadUntil("> to Continue ");
    if (!at) return std::nullopt;
    return *at + std::string("> to Continue ").size();
  }

  // Checks the drop file the BBS gets back: the lines as read, in the writer's forms, with the
  // minutes left on line 19; LF line ends as read; permissions kept; nothing else left behind.
  void ExpectDoorSysWrittenBack() {
    std::optional<std::string> text = dir_.Read("door.sys");
    ASSERT_TRUE(text.has_value()) << "door.sys is gone";
    EXPECT_EQ(text->find('\r'), std::string::npos) << "line ends changed: " << Printable(*text);
    std::vector<std::string> lines = SplitLines(*text);
    ASSERT_EQ(lines.size(), 52u) << Printable(*text);
    EXPECT_TRUE(lines[18] == "60" || lines[18] == "59") << "minutes left: " << lines[18];
    std::vector<std::string> expected = RemoteCallerDoorSys();
    expected[18] = lines[18];
    expected[19] = "GR";        // graphics upper-cased
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(dir_.ModeOf("door.sys"), std::optional<mode_t>(0640));
    // Written in place of the file that was found, not beside it, and no temporary left over.
    for (const std::string& name : dir_.Entries()) {
      EXPECT_NE(name[0], '.') << name;
      EXPECT_NE(name, "DOOR.SYS");
    }
  }

  DoorDir dir_;
  std::string stderr_path_;
};

// One whole game of 20 questions, all answered right, and the bonus question.
TEST_F(DriverVisitTest, WholeGameFromOpeningScreenToGoodbye) {
  DoorProcess door = Start(seconds(30));

  // Before the caller's terminal is known the clear screen is a form feed; then the request.
  std::optional<size_t> request = door.ReadUntil("\x1b[6n");
  ASSERT_TRUE(request.has_value()) << Printable(door.received());
  EXPECT_EQ(door.received().substr(0, *request + 4), "\f\x1b[6n");
  door.Send("\x1b[1;1R");

  // A cleared screen in bright white on black, then every byte of open.ans up to its DOS
  // end-of-file mark, right after the request.
  std::optional<std::string> ans = dir_.Read("open.ans");
  ASSERT_TRUE(ans.has_value());
  std::string screen = "\x1b[1;37;40m\x1b[2J" + ans->substr(0, ans->find('\x1a'));
  size_t after_request = *request + 4;
  std::optional<size_t> shown = door.ReadUntil(screen, after_request);
  ASSERT_TRUE(shown.has_value()) << Printable(door.received().substr(after_request));
  EXPECT_EQ(*shown, after_request) << Printable(door.received().substr(after_request, *shown));

  size_t after_screen = *shown + screen.size();
  std::optional<size_t> prompt =
      door.ReadUntilInOrder({" Press <", "ENTER", "> to Continue "}, after_screen);
  ASSERT_TRUE(prompt.has_value()) << Printable(door.received().substr(after_screen));
  size_t after_prompt = door.received().size();

  // Enter at the opening and the rules screens, 20 right answers each with its pause, the
  // bonus message, the bonus answer, the final statistics, and no top-ten list.
  std::string keys = "\r\r";
  for (int i = 0; i < 20; ++i) keys += "A\r";
  keys += "\rA\r\rn";
  door.Send(keys);
  EXPECT_TRUE(door.ReadUntilInOrder({"Bonus Question:", "You earned ", "10,000", "Final Stats:",
                                     "30,000", "Top Ten List?"},
                                    after_prompt))
      << Printable(door.received().substr(after_prompt));
  EXPECT_TRUE(door.ReadUntilInOrder({"Thank you for using ", "BRAMQUIZ", "Please wait while ",
                                     "Bramwell Test BBS", " reloads."},
                                    after_prompt))
      << Printable(door.received().substr(after_prompt));

  std::optional<DoorExit> end = door.WaitExit();
  ASSERT_TRUE(end.has_value()) << "the door did not end; it sent: "
                               << Printable(door.received().substr(after_prompt));
  EXPECT_TRUE(end->exited) << "killed by signal " << end->status;
  EXPECT_EQ(end->status, 0);
  ExpectDoorSysWrittenBack();

  std::optional<std::string> player = dir_.Read("player.dat");
  ASSERT_TRUE(player.has_value());
  ASSERT_EQ(player->size(), 92u);
  EXPECT_EQ(player->substr(0, 30), "JOHN CALLER" + std::string(19, ' '));
  std::optional<std::string> asked = dir_.Read("qask1.dat");
  ASSERT_TRUE(asked.has_value());
  EXPECT_EQ(SplitLines(*asked).size(), 20u);
  std::optional<std::string> top = dir_.Read("BRAMWEL.BUL");
  ASSERT_TRUE(top.has_value());
  EXPECT_EQ(SplitLines(*top).at(1), " 30000 ,John Caller\r");
}

// Each way a visit is cut short in the pause ends it at once without the goodbye lines, with
// status 0 and the drop file written back.
TEST_F(DriverVisitTest, VisitCutShortInThePauseStillWritesDoorSysBack) {
  struct Case {
    const char* name;
    void (*cut)(DoorProcess&);
  };
  const Case cases[] = {
      {"caller stops sending (end of file)", [](DoorProcess& d) { d.ShutdownSending(); }},
      {"caller hangs up (line closed)", [](DoorProcess& d) { d.CloseLine(); }},
      {"SIGTERM", [](DoorProcess& d) { d.Signal(SIGTERM); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dir_.WriteFile("door.sys", JoinLines(RemoteCallerDoorSys(), "\n"), 0640);
    DoorProcess door = Start();
    std::optional<size_t> after_prompt = ReachPause(door);
    ASSERT_TRUE(after_prompt.has_value()) << Printable(door.received());

    c.cut(door);
    std::optional<DoorExit> end = door.WaitExit();
    ASSERT_TRUE(end.has_value()) << "the door did not end";
    EXPECT_TRUE(end->exited) << "killed by signal " << end->status;
    EXPECT_EQ(end->status, 0);
    EXPECT_EQ(door.received().find("Thank you", *after_prompt), std::string::npos)
        << Printable(door.received().substr(*after_prompt));
    ExpectDoorSysWrittenBack();
  }
}

}  // namespace
}  // namespace lintel::e2e

// A remote caller's visit through the driver line ("/FD"): what the caller receives, how the
// visit ends (Enter at the pause, a hang-up, SIGTERM) and the DOOR.SYS the BBS gets back.
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gtest/gtest.h"
#include "platform/cp437.h"
#include "platform/text.h"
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

  // Starts the door with `words` after the configuration path.
  DoorProcess Start(seconds deadline = seconds(10), const std::vector<std::string>& words = {"/FD"},
                    const Launch& launch = {}) {
    std::vector<std::string> args = {"bramwell.cfg"};
    args.insert(args.end(), words.begin(), words.end());
    return DoorProcess::StartDriver(dir_.path(), args, stderr_path_, deadline, launch);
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
    expected[19] = "GR";  // graphics upper-cased
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(dir_.ModeOf("door.sys"), std::optional<mode_t>(0640));
    // Written in place of the file that was found, not beside it, and no temporary left over.
    for (const std::string& name : dir_.Entries()) {
      EXPECT_NE(name[0], '.') << name;
      EXPECT_NE(name, "DOOR.SYS");
    }
  }

  // One whole game of 20 questions, all answered right, and the bonus question, on the line
  // that `words` and `launch` give.
  void PlayWholeGame(const std::vector<std::string>& words, const Launch& launch);

  DoorDir dir_;
  std::string stderr_path_;
};

// The caller's line as a BBS hands it over: standard input and output, or a socket of its own.
struct LineKind {
  const char* name;
  std::vector<std::string> words;
  Launch launch;
};
const LineKind kLineKinds[] = {
    {"standard input and output", {"/FD"}, {}},
    {"a socket as descriptor 3", {"/FD:3"}, {.line_fd = 3}},
};

void DriverVisitTest::PlayWholeGame(const std::vector<std::string>& words, const Launch& launch) {
  DoorProcess door = Start(seconds(30), words, launch);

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
  EXPECT_TRUE(door.ReadUntilInOrder({"Bonus Question:", "You earned ", "10,000",
                                     "Final Stats:", "30,000", "Top Ten List?"},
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
  std::string line_end;
  EXPECT_EQ(SplitLines(*top, 0, &line_end).at(1), " 30000 ,John Caller");
  EXPECT_EQ(line_end, "\r\n");
}

TEST_F(DriverVisitTest, WholeGameFromOpeningScreenToGoodbye) { PlayWholeGame({"/FD"}, {}); }

// A BBS that hands the door the caller's socket by its number: nothing on standard input and
// output, the same visit on descriptor 3.
TEST_F(DriverVisitTest, WholeGameOnASocketHandedOverAsDescriptor3) {
  PlayWholeGame({"/FD:3"}, {.line_fd = 3});
}

// True when every byte from 128 up in `bytes` belongs to a well-formed UTF-8 character.
bool AllUtf8(std::string_view bytes) {
  for (size_t pos = 0; pos < bytes.size();) {
    if (!DecodeUtf8(bytes, pos)) return false;
  }
  return true;
}

// A whole game on a socket with the line's filters: the opening screen as the caller's terminal
// takes it, and the caller's keys as its terminal program sends them (telnet commands among
// them, Enter as CR NUL or CR LF, characters split across sends). A key the filters let
// through by mistake (the "B" of a window 66 columns wide, the "B" or "C" of an option
// request) would answer a question wrongly.
TEST_F(DriverVisitTest, TelnetAndUtf8OnTheCallersSocket) {
  using namespace std::string_literals;
  const std::string kIac = "\xFF";
  // Box lines, a block, a shade and the PC's 255 (a no-break space) on the opening screen.
  const std::string open_ans = "\x1b[2J\x1b[1;1H\xC9\xCD\xBB Bramwell \xFF\xB0\xDB\r\n\x1a";
  const std::string pc_screen = open_ans.substr(0, open_ans.size() - 1);
  const std::string utf8_screen = "\x1b[2J\x1b[1;1H╔═╗ Bramwell \u00A0░█\r\n";
  // What the telnet caller's program sends at the ANSI request, and its Enter.
  const std::vector<std::string> telnet_start = {
      kIac + "\xFB\x1F" + kIac + "\xFA\x1F\x00\x50\x00\x18"s + kIac + "\xF0",
      "\x1b[1;1" + kIac,
      "\xF1R",
  };
  struct Case {
    std::vector<std::string> words;
    std::string screen;                   // the opening screen as the caller receives it
    std::vector<std::string> start;       // the answer to the ANSI request, in sends
    std::string enter;                    // Enter
    std::vector<std::string> before_key;  // bytes that come before each answer, in sends
  };
  // clang-format off
  const Case cases[] = {
      {{"/FD:3"}, pc_screen, {"\x1b[1;1R"}, "\r", {""}},
      {{"/FD:3", "/TELNET"},
       "\x1b[2J\x1b[1;1H\xC9\xCD\xBB Bramwell \xFF\xFF\xB0\xDB\r\n",
       telnet_start,
       "\r\0"s,
       {kIac + "\xFA\x1F\x00\x42\x00\x18"s + kIac, "\xF0" + kIac + "\xFB\x42", kIac + kIac}},
      {{"/FD:3", "/UTF8"}, utf8_screen, {"\x1b[1;1R"}, "\r\n", {"\xC3", "\xA9\xE2\x95"}},
      {{"/FD:3", "/TELNET", "/UTF8"}, utf8_screen, telnet_start, "\r\0"s,
       {"\xE2" + kIac + "\xFD\x43", "\x95\x94" + kIac + "\xFA\x1F\x00\x42"s, "\x00\x18"s + kIac +
        "\xF0"}},
  };
  // clang-format on
  for (const Case& c : cases) {
    std::string words;
    for (const std::string& w : c.words) words += w + " ";
    SCOPED_TRACE(words);
    unlink(dir_.PathOf("player.dat").c_str());
    dir_.WriteFile("door.sys", JoinLines(RemoteCallerDoorSys(), "\n"), 0640);
    dir_.WriteFile("open.ans", open_ans, 0644);
    DoorProcess door = Start(seconds(30), c.words, {.line_fd = 3});
    ASSERT_TRUE(door.ReadUntil("\x1b[6n").has_value()) << Printable(door.received());
    for (const std::string& part : c.start) door.Send(part);
    std::optional<size_t> shown = door.ReadUntil(c.screen);
    ASSERT_TRUE(shown.has_value()) << Printable(door.received());
    ASSERT_TRUE(door.ReadUntil("> to Continue ", *shown).has_value()) << Printable(door.received());

    door.Send(c.enter);
    door.Send(c.enter);
    for (int i = 0; i < 20; ++i) {
      for (const std::string& part : c.before_key) door.Send(part);
      door.Send("A" + c.enter);
    }
    door.Send(c.enter + "A" + c.enter + c.enter + "n");
    EXPECT_TRUE(door.ReadUntilInOrder({"Bonus Question:", "Final Stats:", "30,000", "Top Ten List?",
                                       " reloads."},
                                      *shown))
        << Printable(door.received().substr(*shown));
    std::optional<DoorExit> end = door.WaitExit();
    ASSERT_TRUE(end.has_value()) << "the door did not end";
    EXPECT_TRUE(end->exited && end->status == 0) << end->status;
    const bool utf8 = c.screen == utf8_screen;
    EXPECT_EQ(AllUtf8(door.received()), utf8) << Printable(door.received());
    ExpectDoorSysWrittenBack();
  }
}

// A DOOR32.SYS as hosts write it (lower-case name, LF line ends): comm type 2 with the number of
// a socket the BBS handed over makes that socket the line, carrying telnet, without "/FD"; comm
// type 2 with a handle of -1 (a host that runs the door on a pseudo-terminal) leaves the line to
// "/FD", where no telnet is taken off. Either way the file is never written back; a hang-up on
// the socket ends the visit at once.
TEST_F(DriverVisitTest, Door32SysOfCommType2) {
  using namespace std::string_literals;
  struct Case {
    const char* name;
    const char* handle;
    std::vector<std::string> words;
    Launch launch;
    std::string enter;
    std::string before_answer;  // a telnet filter would eat the "A" after a lone 255
  };
  const Case cases[] = {
      {"the socket of its handle", "5", {}, {.line_fd = 5}, "\r\0"s, "\xFF\xFB\x42"},
      {"handle -1 behind a host that decodes telnet", "-1", {"/FD"}, {}, "\r", "\xFF"},
  };
  dir_.WriteConfig("door32.sys");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string door32 = "2\n" + std::string(c.handle) +
                               "\n38400\nTest BBS 1.0\n7\nJohn Caller\nJohnnyC\n100\n546\n1\n2\n";
    dir_.WriteFile("door32.sys", door32, 0644);
    unlink(dir_.PathOf("player.dat").c_str());
    DoorProcess door = Start(seconds(30), c.words, c.launch);
    std::optional<size_t> after_prompt = ReachPause(door);
    ASSERT_TRUE(after_prompt.has_value()) << Printable(door.received());
    std::string keys = c.enter + c.enter;
    for (int i = 0; i < 20; ++i) keys += c.before_answer + "A" + c.enter;
    door.Send(keys + c.enter + "A" + c.enter + c.enter + "n");
    EXPECT_TRUE(door.ReadUntilInOrder({"Final Stats:", "30,000", "Top Ten List?", " reloads."},
                                      *after_prompt))
        << Printable(door.received().substr(*after_prompt));
    std::optional<DoorExit> end = door.WaitExit();
    ASSERT_TRUE(end.has_value()) << "the door did not end";
    EXPECT_TRUE(end->exited && end->status == 0) << end->status;
    EXPECT_EQ(dir_.Read("door32.sys"), door32);
  }

  // The caller hangs up on the socket in the opening pause.
  const std::string door32 = "2\n5\n38400\nTest BBS 1.0\n7\nJohn Caller\nJohnnyC\n100\n546\n1\n2\n";
  dir_.WriteFile("door32.sys", door32, 0644);
  unlink(dir_.PathOf("player.dat").c_str());
  DoorProcess door = Start(seconds(10), {}, {.line_fd = 5});
  std::optional<size_t> after_prompt = ReachPause(door);
  ASSERT_TRUE(after_prompt.has_value()) << Printable(door.received());
  door.CloseLine();
  std::optional<DoorExit> end = door.WaitExit();
  ASSERT_TRUE(end.has_value()) << "the door did not end";
  EXPECT_TRUE(end->exited && end->status == 0) << end->status;
  EXPECT_EQ(dir_.Read("door32.sys"), door32);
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
  for (const LineKind& kind : kLineKinds) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(kind.name) + ": " + c.name);
      dir_.WriteFile("door.sys", JoinLines(RemoteCallerDoorSys(), "\n"), 0640);
      DoorProcess door = Start(seconds(10), kind.words, kind.launch);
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
}

}  // namespace
}  // namespace lintel::e2e

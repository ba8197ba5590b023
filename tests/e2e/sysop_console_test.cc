// The sysop's console of a remote visit, end to end: the door on a real terminal (a tmux pane,
// its controlling terminal and so the sysop's), the caller on a pseudo-terminal that
// LINTEL_COM1 names. The sysop's keys act; the same sequences from the caller do nothing.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <signal.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "platform/testing/caller_text.h"
#include "platform/text.h"
#include "tests/e2e/door_dir.h"
#include "tests/e2e/door_process.h"
#include "tests/e2e/tmux_pane.h"

namespace lintel::e2e {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using Rows = TmuxPane::Rows;

std::string Dump(const Rows& rows) {
  std::string out;
  for (size_t i = 0; i < rows.size(); ++i) out += std::to_string(i + 1) + "|" + rows[i] + "\n";
  return out;
}

bool Shows(const Rows& rows, const std::string& text) {
  return Dump(rows).find(text) != std::string::npos;
}

// The caller's end of a pseudo-terminal pair; the door opens the other end by its name.
class CallerPty {
 public:
  CallerPty() {
    char name[64] = {};
    int slave = -1;
    if (openpty(&master_, &slave, name, nullptr, nullptr) != 0) return;
    // The test keeps the door's end open too, so that the line reads as up until the door
    // has opened it; neither end goes to the programs the test starts.
    slave_ = slave;
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    fcntl(slave_, F_SETFD, FD_CLOEXEC);
    fcntl(master_, F_SETFL, O_NONBLOCK);
    name_ = name;
  }
  ~CallerPty() {
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
  }

  const std::string& name() const { return name_; }
  const std::string& received() const { return received_; }

  // The caller hangs up: both ends of the test's go.
  void HangUp() {
    close(master_);
    close(slave_);
    master_ = slave_ = -1;
  }

  void Send(const std::string& bytes) {
    [[maybe_unused]] ssize_t n = write(master_, bytes.data(), bytes.size());
  }

  // Reads until `needle` appears at or after `from`; its offset, or nullopt after `within`.
  std::optional<size_t> ReadUntil(const std::string& needle, size_t from = 0,
                                  milliseconds within = seconds(10)) {
    std::optional<size_t> at;
    ReadWhile(
        [&] {
          size_t found = received_.find(needle, from);
          if (found != std::string::npos) at = found;
          return !at.has_value();
        },
        within);
    return at;
  }
  // Reads until the caller's screen got `text` after `from`, colour sequences aside.
  bool ReadUntilShown(const std::string& text, size_t from, milliseconds within = seconds(10)) {
    bool shown = false;
    ReadWhile(
        [&] {
          shown = CallerText(received_.substr(from)).find(text) != std::string::npos;
          return !shown;
        },
        within);
    return shown;
  }

 private:
  template <typename F>
  void ReadWhile(F more, milliseconds within) {
    auto deadline = std::chrono::steady_clock::now() + within;
    while (more()) {
      auto left =
          std::chrono::duration_cast<milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return;
      struct pollfd p = {master_, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
      char buf[4096];
      ssize_t n = read(master_, buf, sizeof buf);
      if (n > 0) received_.append(buf, static_cast<size_t>(n));
    }
  }

  int master_ = -1;
  int slave_ = -1;
  std::string name_;
  std::string received_;
};

// The time left on the status line (row 25, columns 70 to 73), or -1.
int TimeLeftShown(const Rows& rows) {
  if (rows.size() < 25) return -1;
  std::string field = Columns(rows[24], 70, 4);
  try {
    return std::stoi(field);
  } catch (...) {
    return -1;
  }
}

bool StatusLines(const Rows& rows) {
  return rows.size() >= 25 && Columns(rows[23], 1, 8) == "1 (19200" &&
         Columns(rows[24], 60, 9) == "HOME=Help";
}

// How the sysop's terminal runs the door.
struct Sysop {
  std::string term = "xterm-256color";
  // SHELL's setting for env: "SHELL=..." or "-u SHELL".
  std::string shell = "SHELL=/bin/sh";
  // The pane outlives the door, showing what the door left on the terminal, and then
  // "door-ended-" with the door's exit status.
  bool pane_stays = false;
};

class SysopConsoleVisitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxPane::Available()) GTEST_SKIP() << "tmux is not installed";
  }

  // A remote visit under DOOR.SYS on COM1, the caller's pseudo-terminal, up to the pause of
  // the opening screen; the sysop's screen then. The sysop's terminal held a line of its own
  // before the door began.
  Rows StartToPause(const Sysop& sysop = {}) {
    pane_.reset();
    caller_ = std::make_unique<CallerPty>();
    dir_ = std::make_unique<DoorDir>();
    if (caller_->name().empty()) return {};
    dir_->WriteConfig(dir_->UpperCaseDoorSysPath());
    dir_->WriteFile("door.sys", JoinLines(RemoteCallerDoorSys(), "\r\n"), 0640);
    pane_ =
        TmuxPane::Start("cd " + dir_->path() + " && echo before the door && " +
                            (sysop.pane_stays ? "" : "exec ") + "env " + sysop.shell +
                            " TERM=" + sysop.term + " LANG=C.UTF-8 LINTEL_COM1=" + caller_->name() +
                            " " BRAMQUIZ_PATH " bramwell.cfg" +
                            (sysop.pane_stays ? "; echo door-ended-$?; exec sleep 60" : ""),
                        80, 25);
    if (pane_ == nullptr) return {};
    // Start-up: the terminal question, then the opening screen and its pause.
    if (!caller_->ReadUntil("\x1b[6n")) return {};
    caller_->Send("\x1b[1;1R");
    if (!caller_->ReadUntil("> to Continue ")) return {};
    return Await(StatusLines, "the status lines");
  }

  // Waits on the pane for `ready`; fails with the screen when it does not come.
  Rows Await(const std::function<bool(const Rows&)>& ready, const char* what) {
    Rows rows = pane_->CaptureUntil(ready, seconds(5));
    EXPECT_TRUE(ready(rows)) << what << ":\n" << Dump(rows);
    return rows;
  }

  // Waits up to `within` for the door (and with it the pane) to end; true when it did.
  bool AwaitEnd(milliseconds within) {
    auto deadline = std::chrono::steady_clock::now() + within;
    while (pane_->Running() && std::chrono::steady_clock::now() < deadline) {
      pane_->CaptureUntil([](const Rows&) { return false; }, milliseconds(20));
    }
    return !pane_->Running();
  }

  // Line 19 of the DOOR.SYS the BBS got back, the caller's minutes left.
  std::string MinutesLeftWrittenBack() {
    std::optional<std::string> door_sys = dir_->Read("door.sys");
    if (!door_sys) return "no door.sys";
    std::vector<std::string> lines = SplitLines(*door_sys);
    if (lines.size() < 19) return "short door.sys: " + Printable(*door_sys);
    return lines[18];
  }

  std::unique_ptr<CallerPty> caller_;
  std::unique_ptr<DoorDir> dir_;
  std::unique_ptr<TmuxPane> pane_;
};

TEST_F(SysopConsoleVisitTest, SysopKeysActAndTheCallersSequencesDoNot) {
  Rows opening = StartToPause();
  ASSERT_TRUE(StatusLines(opening)) << (caller_ ? Printable(caller_->received()) : "");
  const int time_left = TimeLeftShown(opening);
  ASSERT_GT(time_left, 55) << Dump(opening);

  // The caller's terminal sends the sequences of F5, F8, F10, the arrows, Home and Esc, and
  // a Linux console's F5 and rxvt's Shift-Insert. They type nothing into the pause's input; a
  // key and a Backspace after them show they were all read.
  size_t mark = caller_->received().size();
  caller_->Send(
      "\x1b[15~\x1b[19~\x1b[21~\x1b[A\x1b[A\x1b[B\x1b[C\x1b[D\x1b[H\x1bOP"
      "\x1b[[E\x1b[2$\x1b");
  caller_->Send("x\b");
  ASSERT_TRUE(caller_->ReadUntil("\b \b", mark).has_value()) << Printable(caller_->received());
  EXPECT_EQ(Printable(caller_->received().substr(mark)), "\\x08 \\x08");
  Rows rows = pane_->Capture();
  EXPECT_TRUE(StatusLines(rows)) << Dump(rows);
  // (The half-minute refresh at a turn of the minute may count one minute off meanwhile.)
  EXPECT_TRUE(TimeLeftShown(rows) == time_left || TimeLeftShown(rows) == time_left - 1)
      << Dump(rows);
  EXPECT_TRUE(pane_->Running());

  // Home shows the key help, Home again the status lines.
  pane_->SendKeys("Home");
  // The arrows are the PC's glyphs 24 to 27, shown as arrows.
  rows =
      Await([](const Rows& r) { return Shows(r, "\u2191 = Add Time") && Shows(r, "F3=Print[N]"); },
            "the key help");
  EXPECT_TRUE(
      Shows(rows, "\u2193 = Subtract Time     \u2192 = Add Level     \u2190 = Subtract Level"))
      << Dump(rows);
  pane_->SendKeys("Home");
  Await(StatusLines, "the status lines after Home twice");

  // Up twice and Down once: five minutes more.
  pane_->SendKeys("Up");
  pane_->SendKeys("Up");
  pane_->SendKeys("Down");
  rows = Await(
      [&](const Rows& r) {
        int t = TimeLeftShown(r);
        return t == time_left + 5 || t == time_left + 4;
      },
      "five minutes more");

  // F10: a chat, typed into from both sides, ended with Esc.
  mark = caller_->received().size();
  pane_->SendKeys("F10");
  ASSERT_TRUE(caller_->ReadUntil("Sysop CHAT active at ", mark).has_value());
  caller_->Send("hello sysop\r");
  Await([](const Rows& r) { return Shows(r, "hello sysop"); }, "the caller's chat line");
  pane_->SendKeys("hi caller");
  pane_->SendKeys("Enter");
  Await([](const Rows& r) { return Shows(r, "hi caller"); }, "the sysop's chat line");
  pane_->SendKeys("Escape");
  std::optional<size_t> ended = caller_->ReadUntil("Sysop CHAT ended at ", mark);
  ASSERT_TRUE(ended.has_value()) << Printable(caller_->received().substr(mark));
  ASSERT_TRUE(caller_->ReadUntil("> to Continue ", *ended).has_value());
  EXPECT_NE(CallerText(caller_->received().substr(mark)).find("hello sysop\r\nhi caller"),
            std::string::npos)
      << Printable(caller_->received().substr(mark));
  mark = caller_->received().size();
  caller_->Send("\r");
  // The opening screen comes back on both sides.
  rows = Await(
      [&](const Rows& r) { return r.size() >= 23 && r[1] == opening[1] && r[21] == opening[21]; },
      "the opening screen after the chat");
  ASSERT_TRUE(caller_->ReadUntilShown("Welcome to Bramwell Trivia!", mark));

  // F5: the sysop's shell on the sysop's terminal; the caller is told and waits.
  mark = caller_->received().size();
  pane_->SendKeys("F5");
  ASSERT_TRUE(caller_->ReadUntil("Sysop has exited to DOS ...", mark).has_value());
  Await([](const Rows& r) { return Shows(r, "$ ") || Shows(r, "# "); }, "the shell's prompt");
  const std::string pts = caller_->name().substr(caller_->name().rfind('/') + 1);
  // The caller's line is none of the shell's descriptors; its standard ones are the terminal.
  pane_->SendKeys("echo shell-$((6*7)) line-fds=$(ls -l /proc/$$/fd | grep -c 'pts/" + pts +
                  "$'); [ -t 0 ] && [ -t 1 ] && [ -t 2 ] && echo std-$((1+1))-tty");
  pane_->SendKeys("Enter");
  rows =
      Await([](const Rows& r) { return Shows(r, "shell-42 line-fds="); }, "the command's output");
  EXPECT_TRUE(Shows(rows, "shell-42 line-fds=0 ")) << Dump(rows);
  Await([](const Rows& r) { return Shows(r, "std-2-tty"); },
        "standard descriptors on the terminal");
  pane_->SendKeys("exit");
  pane_->SendKeys("Enter");
  ASSERT_TRUE(caller_->ReadUntil("I'm back. Thanks for waiting!", mark).has_value());
  Await([](const Rows& r) { return Shows(r, "I'm back. Thanks for waiting!") && StatusLines(r); },
        "the door's screen after the shell");
  mark = caller_->received().size();
  caller_->Send("\r");
  Await([&](const Rows& r) { return r.size() >= 23 && r[1] == opening[1] && r[21] == opening[21]; },
        "the opening screen after the shell");
  ASSERT_TRUE(caller_->ReadUntilShown("Welcome to Bramwell Trivia!", mark));
  mark = caller_->received().size();

  // F9: the local screen goes blank; F9 again: the status lines come back, the rest stays
  // blank. (Done last: the chat and the shell put back the local screen as it stands.)
  pane_->SendKeys("F9");
  Await(
      [](const Rows& r) {
        return Dump(r).find_first_not_of("0123456789| \n") == std::string::npos;
      },
      "a blank screen");
  pane_->SendKeys("F9");
  rows = Await(StatusLines, "the status lines after F9 twice");
  EXPECT_EQ(Dump(Rows(rows.begin(), rows.begin() + 23)).find_first_not_of("0123456789| \n"),
            std::string::npos)
      << Dump(rows);

  // F8: the goodbye, and the BBS gets the drop file back with the time the sysop gave.
  pane_->SendKeys("F8");
  ASSERT_TRUE(caller_->ReadUntil("Please wait while ", mark).has_value())
      << Printable(caller_->received().substr(mark));
  EXPECT_NE(caller_->received().find("Thank you for using ", mark), std::string::npos);
  EXPECT_TRUE(AwaitEnd(seconds(5))) << "the door did not end on F8";
  const std::string minutes_left = MinutesLeftWrittenBack();
  EXPECT_TRUE(minutes_left == "65" || minutes_left == "64" || minutes_left == "63")
      << "minutes left: " << minutes_left;
  std::string line_end;
  std::vector<std::string> lines = SplitLines(dir_->Read("door.sys").value_or(""), 0, &line_end);
  ASSERT_GE(lines.size(), 6u);
  EXPECT_EQ(lines[5], "Y");  // the local display is on again
  EXPECT_EQ(line_end, "\r\n");
}

// A caller hanging up, or the BBS's SIGTERM, while the sysop is in the shell: the shell is
// ended, the drop file written back and the door gone at once, not when the sysop comes back.
TEST_F(SysopConsoleVisitTest, HangUpOrEndSignalInTheShellEndsItAndTheVisitAtOnce) {
  for (const bool hang_up : {true, false}) {
    SCOPED_TRACE(hang_up ? "the caller hangs up" : "SIGTERM");
    ASSERT_TRUE(StatusLines(StartToPause()));
    pane_->SendKeys("F5");
    ASSERT_TRUE(caller_->ReadUntil("Sysop has exited to DOS ..."));
    Await([](const Rows& r) { return Shows(r, "$ ") || Shows(r, "# "); }, "the shell's prompt");
    pane_->SendKeys("echo $$ > shell.pid");
    pane_->SendKeys("Enter");
    std::optional<std::string> pid_text;
    for (int i = 0; i < 250 && !(pid_text && !pid_text->empty()); ++i) {
      pane_->CaptureUntil([](const Rows&) { return false; }, milliseconds(20));
      pid_text = dir_->Read("shell.pid");
    }
    ASSERT_TRUE(pid_text && !pid_text->empty());
    const pid_t shell_pid = std::stoi(*pid_text);

    auto started = std::chrono::steady_clock::now();
    if (hang_up) {
      caller_->HangUp();
    } else {
      // The shell's parent is the door: the BBS's end signal, sent from inside the shell.
      pane_->SendKeys("kill -TERM $PPID");
      pane_->SendKeys("Enter");
    }
    EXPECT_TRUE(AwaitEnd(seconds(3)));
    auto took =
        std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - started);
    EXPECT_LT(took.count(), 1500) << "the door took " << took.count() << " ms to end";
    errno = 0;
    EXPECT_EQ(kill(shell_pid, 0), -1);
    EXPECT_EQ(errno, ESRCH) << "the shell is still there";
    const std::string minutes_left = MinutesLeftWrittenBack();
    EXPECT_TRUE(minutes_left == "60" || minutes_left == "59") << minutes_left;
    if (!hang_up) {
      EXPECT_EQ(caller_->received().find("I'm back"), std::string::npos);
    }
  }
}

// F5 on terminals with and without an alternate screen: the shell starts on a cleared
// terminal (neither under what stood there before the door nor over the door's status lines),
// with the terminal's own device as its standard descriptors, /bin/sh when SHELL names none;
// the door's screen comes back whole afterwards.
TEST_F(SysopConsoleVisitTest, ShellStartsOnTheClearedTerminalDevice) {
  struct Case {
    const char* term;
    const char* shell;
  } cases[] = {
      {"xterm-256color", "-u SHELL"},
      {"vt100", "SHELL="},
  };
  const std::string bin_sh = std::filesystem::canonical("/bin/sh").string();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.term) + " " + c.shell);
    Rows opening = StartToPause({.term = c.term, .shell = c.shell});
    ASSERT_TRUE(StatusLines(opening)) << Dump(opening);
    const std::string tty = pane_->Tty();
    ASSERT_EQ(tty.rfind("/dev/", 0), 0u) << tty;

    pane_->SendKeys("F5");
    Rows rows =
        Await([](const Rows& r) { return Shows(r, "$ ") || Shows(r, "# "); }, "the shell's prompt");
    // The prompt stands alone on the first row.
    EXPECT_TRUE(rows[0].rfind("$ ", 0) == 0 || rows[0].rfind("# ", 0) == 0) << Dump(rows);
    EXPECT_EQ(Dump(Rows(rows.begin() + 1, rows.end())).find_first_not_of("0123456789| \n"),
              std::string::npos)
        << Dump(rows);

    pane_->SendKeys(
        "echo \"tty=$(tty) ps=$(ps -o pid= -t $(tty) | grep -c \"^ *$$\\$\") "
        "exe=$(readlink /proc/$$/exe) fd0=$(readlink /proc/$$/fd/0)\"");
    pane_->SendKeys("Enter");
    const std::string seen = "tty=" + tty + " ps=1 exe=" + bin_sh + " fd0=" + tty;
    Await([&](const Rows& r) { return Shows(r, seen); }, seen.c_str());

    const size_t mark = caller_->received().size();
    pane_->SendKeys("exit");
    pane_->SendKeys("Enter");
    ASSERT_TRUE(caller_->ReadUntil("I'm back. Thanks for waiting!", mark).has_value());
    Await([](const Rows& r) { return Shows(r, "I'm back. Thanks for waiting!") && StatusLines(r); },
          "the door's screen after the shell");
    caller_->Send("\r");
    rows = Await([&](const Rows& r) { return r == opening; }, "the opening screen whole");
  }
}

// A shell that cannot be started is a fault: the error report and its log line, nothing
// written back, and the sysop's terminal given back with the fault still to be read on it.
TEST_F(SysopConsoleVisitTest, ShellThatCannotStartIsAFaultReport) {
  ASSERT_TRUE(StatusLines(StartToPause({.shell = "SHELL=/no/such/shell", .pane_stays = true})));
  const std::optional<std::string> door_sys = dir_->Read("door.sys");
  pane_->SendKeys("F5");
  Await([](const Rows& r) { return Shows(r, "File not found") && Shows(r, "Aborting"); },
        "the error report");
  Rows rows = Await([](const Rows& r) { return Shows(r, "door-ended-"); }, "the door's end");
  const std::string report =
      "File not found: the shell /no/such/shell cannot be started (No such file or directory)";
  EXPECT_EQ(rows[0], Columns(report + std::string(80, ' '), 1, 80)) << Dump(rows);
  EXPECT_TRUE(Shows(rows, "door-ended-1")) << Dump(rows);
  std::optional<std::string> log = dir_->Read("LINTEL.ERR");
  ASSERT_TRUE(log.has_value());
  EXPECT_EQ(log->rfind("Lintel: ERROR #  53  in Line 0  ON ", 0), 0u) << *log;
  EXPECT_EQ(dir_->Read("door.sys"), door_sys);
}

}  // namespace
}  // namespace lintel::e2e

// The sysop's shell on a pseudo-terminal standing for the sysop's terminal: what the shell is
// given, and how a hang-up ends it.
#include "platform/posix_shell.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/curses_terminal.h"
#include "platform/fault.h"
#include "platform/signals.h"
#include "platform/testing/fakes.h"
#include "platform/testing/temp_dir.h"

namespace lintel {
namespace {

// A descriptor the door holds without close-on-exec, as a line handed over by a BBS may be.
constexpr int kLineLikeFd = 57;

class PosixShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSignals();  // an end signal another test left would cut every run short
    setenv("TERM", "xterm", 1);
    ASSERT_EQ(openpty(&master_, &slave_, nullptr, nullptr, nullptr), 0);
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    fcntl(slave_, F_SETFD, FD_CLOEXEC);
    int pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    ASSERT_EQ(dup2(pair[0], kLineLikeFd), kLineLikeFd);
    close(pair[0]);
    other_end_ = pair[1];
    terminal_ = std::make_unique<CursesTerminal>(slave_, slave_);
    shell_ = std::make_unique<PosixShell>(*terminal_, slave_, slave_, line_);
  }
  void TearDown() override {
    shell_.reset();
    terminal_.reset();
    close(kLineLikeFd);
    close(other_end_);
    close(master_);
    close(slave_);
    unsetenv("SHELL");
    std::setlocale(LC_CTYPE, "C");
  }

  // What the sysop types into the shell, waiting in the terminal until the shell reads it.
  void Type(const std::string& text) {
    ASSERT_EQ(write(master_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }

  // What was written to the terminal so far.
  std::string TerminalOutput() {
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    std::string out;
    char buf[4096];
    ssize_t n;
    while ((n = read(master_, buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
    return out;
  }

  int master_ = -1, slave_ = -1, other_end_ = -1;
  FakeClock clock_;
  FakeLine line_{clock_};
  std::unique_ptr<CursesTerminal> terminal_;
  std::unique_ptr<PosixShell> shell_;
  TempDir dir_;
};

TEST_F(PosixShellTest, ProgramIsAnAbsoluteShellVariableElseBinSh) {
  EXPECT_EQ(PosixShell::Program("/bin/bash"), "/bin/bash");
  EXPECT_EQ(PosixShell::Program("bash"), "/bin/sh");
  EXPECT_EQ(PosixShell::Program(""), "/bin/sh");
  EXPECT_EQ(PosixShell::Program(nullptr), "/bin/sh");
}

// The shell's standard descriptors are the terminal, and nothing else of the door's reaches
// it; the terminal is in its normal mode while it runs.
TEST_F(PosixShellTest, RunsOnTheTerminalWithNoneOfTheDoorsOtherDescriptors) {
  setenv("SHELL", "/bin/sh", 1);
  const std::string out = dir_.File("seen");
  Type("ls /proc/$$/fd > " + out + "; [ -t 0 ] && [ -t 1 ] && [ -t 2 ] && echo tty >> " + out +
       "; stty -a | grep -o -- ' icanon' >> " + out + "; exit\n");
  EXPECT_EQ(shell_->Run(), ShellEnd::kLeft);
  const std::string seen = dir_.Read("seen");
  EXPECT_NE(seen.find("tty\n"), std::string::npos) << seen;
  EXPECT_NE(seen.find(" icanon"), std::string::npos) << seen;
  EXPECT_EQ(seen.find(std::to_string(kLineLikeFd) + "\n"), std::string::npos) << seen;
}

// A caller who hangs up ends a shell that would otherwise go on for a long time.
TEST_F(PosixShellTest, HangUpEndsTheShell) {
  setenv("SHELL", "/bin/sh", 1);
  line_.Open(1, 0, false);
  Type("exec sleep 1000\n");
  line_.HangUp();
  EXPECT_EQ(shell_->Run(), ShellEnd::kCut);
}

// An interpreter that stops itself (as a program run with exec stops at the sysop's ^Z) is
// continued, and the sysop gets the shell back instead of a terminal that takes no key.
TEST_F(PosixShellTest, StoppedShellIsContinued) {
  setenv("SHELL", "/bin/sh", 1);
  const std::string pid_file = dir_.File("pid");
  const std::string out = dir_.File("resumed");
  Type("echo $$ > " + pid_file + "; kill -STOP $$; echo yes > " + out + "; exit\n");
  // Should the shell stay stopped, the watchdog ends it (by the number it wrote), so that the
  // test fails instead of hanging.
  std::mutex mutex;
  std::condition_variable returned;
  bool done = false;
  std::thread watchdog([&] {
    std::unique_lock<std::mutex> lock(mutex);
    if (returned.wait_for(lock, std::chrono::seconds(10), [&] { return done; })) return;
    const int pid = std::atoi(dir_.Read("pid").c_str());
    if (pid > 1) kill(pid, SIGKILL);
  });
  const ShellEnd end = shell_->Run();
  {
    std::lock_guard<std::mutex> lock(mutex);
    done = true;
  }
  returned.notify_one();
  watchdog.join();
  EXPECT_EQ(end, ShellEnd::kLeft);
  EXPECT_EQ(dir_.Read("resumed"), "yes\n");
}

// The fault is said on the cleared normal screen, where the sysop still reads it after the
// door's screen is gone.
TEST_F(PosixShellTest, ShellThatCannotStartIsFileNotFound) {
  setenv("SHELL", "/no/such/shell", 1);
  int number = 0;
  try {
    shell_->Run();
  } catch (const Fault& fault) {
    number = fault.number();
  }
  EXPECT_EQ(number, kFaultFileNotFound);
  const std::string shown = TerminalOutput();
  const size_t cleared = shown.rfind("\x1b[H\x1b[2J");
  ASSERT_NE(cleared, std::string::npos) << shown;
  EXPECT_NE(shown.find("File not found: the shell /no/such/shell cannot be started (No such "
                       "file or directory)\r",
                       cleared),
            std::string::npos)
      << shown;
}

}  // namespace
}  // namespace lintel

// The real terminal on a pseudo-terminal: keys written to the master side come out of ReadKey
// as PC keys, and Present's output read from the master shows the glyphs.
#include "platform/curses_terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/fault.h"

namespace lintel {
namespace {

constexpr int kPatienceMs = 2000;  // only ever used up when a test fails

// A fresh pseudo-terminal pair serves each test: the CursesTerminal gets the slave side for both
// input and output, and the test plays the person at the keyboard and the display on the master
// side.
class CursesTerminalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The variables are saved before they are overwritten, and overwritten before the terminal is
    // constructed: the terminal type is taken from TERM, and the code page 437 glyphs are promised
    // only under a UTF-8 locale.
    SaveEnv("TERM", saved_term_);
    SaveEnv("LC_ALL", saved_lc_all_);
    setenv("TERM", "xterm", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    struct winsize size {};
    size.ws_row = 25;
    size.ws_col = 80;
    ASSERT_EQ(openpty(&master_, &slave_, nullptr, nullptr, &size), 0);
    // ReadMaster reads until nothing is left; on a blocking descriptor its last read would hang
    // instead of returning.
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    terminal_ = std::make_unique<CursesTerminal>(slave_, slave_);
    ReadMaster();  // the set-up output
  }
  void TearDown() override {
    // The terminal goes while the master is still open, so that what it writes to give the device
    // back still has another side to reach.
    terminal_.reset();
    close(master_);
    close(slave_);
    RestoreEnv("TERM", saved_term_);
    RestoreEnv("LC_ALL", saved_lc_all_);
    // The locale belongs to the whole process, and putting LC_ALL back does not change a locale
    // already in force.
    std::setlocale(LC_CTYPE, "C");
  }

  // A null `saved` records that the variable was not set, so that RestoreEnv removes it instead of
  // leaving it set to nothing. The value is copied because a later setenv may invalidate the
  // pointer from getenv.
  static void SaveEnv(const char* name, std::unique_ptr<std::string>& saved) {
    const char* value = std::getenv(name);
    if (value != nullptr) saved = std::make_unique<std::string>(value);
  }
  static void RestoreEnv(const char* name, const std::unique_ptr<std::string>& saved) {
    if (saved) {
      setenv(name, saved->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }

  void Type(const std::string& bytes) {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }

  // The next key, waiting for the terminal to become readable as the door's wait does.
  std::string NextKey() {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatienceMs);
    while (std::chrono::steady_clock::now() < deadline) {
      // ReadKey comes before the poll because a key may already have been taken from the
      // descriptor, which then shows nothing. The short poll has the same purpose: after 50 ms at
      // most the terminal is asked again.
      std::string key = terminal_->ReadKey();
      if (!key.empty()) return key;
      struct pollfd p = {terminal_->PollFd(), POLLIN, 0};
      poll(&p, 1, 50);
    }
    // No key in these tests has this text, so a timeout shows up as a readable mismatch.
    return "(no key)";
  }

  // What the terminal has written so far, waiting until `wanted` shows (or the patience ends).
  std::string ReadMaster(const std::string& wanted = "") {
    std::string out;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatienceMs);
    for (;;) {
      char buf[4096];
      ssize_t n;
      while ((n = read(master_, buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
      // The search covers all that was gathered since the call, so a sequence split between two
      // reads is still found. When the patience ends the caller gets what came and its own
      // expectation fails.
      if (out.find(wanted) != std::string::npos) return out;
      if (std::chrono::steady_clock::now() >= deadline) return out;
      struct pollfd p = {master_, POLLIN, 0};
      poll(&p, 1, 50);
    }
  }

  int master_ = -1, slave_ = -1;
  std::unique_ptr<std::string> saved_term_, saved_lc_all_;
  std::unique_ptr<CursesTerminal> terminal_;
};

TEST_F(CursesTerminalTest, KeysArriveAsPcKeys) {
  const struct {
    const char* typed;
    // An extended key is two bytes, zero and a scan code: Up is 00 48. The expected strings give
    // their length 2 because a plain literal would end at the zero.
    std::string key;
  } kCases[] = {
      {"\x1bOA", std::string("\0\x48", 2)},    // Up, as the terminal sends it in keypad mode
      {"\x1b[A", std::string("\0\x48", 2)},    // Up, in cursor mode
      {"\x1bOP", std::string("\0\x3B", 2)},    // F1
      {"\x1b[21~", std::string("\0\x44", 2)},  // F10
      {"\x1bx", std::string("\0\x2D", 2)},     // Alt-X
      {"\x1bN", std::string("\0\x31", 2)},     // Alt-N
      {"\r", "\r"},
      {"\x7f", "\b"},
      {"q", "q"},
      {"\xc3\xa9", "\x82"},  // é
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.typed)));
    Type(c.typed);
    // For the last case the two UTF-8 bytes C3 A9 must come out as the single byte 82, the
    // letter's place in code page 437.
    EXPECT_EQ(NextKey(), c.key);
    // Nothing may be left over: a sequence taken only in part would leave bytes that the next case
    // reads as its key.
    EXPECT_EQ(terminal_->ReadKey(), "");
  }
}

TEST_F(CursesTerminalTest, LoneEscapeAndEscapeBeforeAnotherKey) {
  Type("\x1b");
  EXPECT_EQ(NextKey(), "\x1b");
  // ESC with a letter would be Alt with that letter, but a digit makes no such pair: the two bytes
  // must come out as two keys, ESC first and then the 5 that was read to decide the matter.
  Type(std::string("\x1b") + "5");
  EXPECT_EQ(NextKey(), "\x1b");
  EXPECT_EQ(NextKey(), "5");
  EXPECT_EQ(terminal_->ReadKey(), "");
}

TEST_F(CursesTerminalTest, PresentDrawsGlyphsAndOnlyChanges) {
  Screen screen;
  // Character 219 of code page 437 is the full block, which goes out as the UTF-8 bytes E2 96 88.
  screen.PutCell(1, 1, 219, Attr(15, 1));
  screen.PutText(3, 10, "Hello", kAttrNormal);
  terminal_->Present(screen);
  std::string first = ReadMaster("\xe2\x96\x88");  // █
  EXPECT_NE(first.find("\xe2\x96\x88"), std::string::npos);
  EXPECT_NE(first.find("Hello"), std::string::npos);

  // One new cell and one bell are all that differs from the last Present, so the block and the
  // text drawn before must be absent from the second output.
  screen.PutCell(5, 5, 0x01, kAttrNormal);
  screen.Bell();
  terminal_->Present(screen);
  std::string second = ReadMaster("\xe2\x98\xba");  // ☺
  EXPECT_NE(second.find("\xe2\x98\xba"), std::string::npos);
  EXPECT_NE(second.find('\a'), std::string::npos);
  EXPECT_EQ(second.find("\xe2\x96\x88"), std::string::npos);
  EXPECT_EQ(second.find("Hello"), std::string::npos);

  terminal_->Present(screen);  // nothing changed: no cell goes out again
  std::string third = ReadMaster();
  EXPECT_EQ(third.find("\xe2\x98\xba"), std::string::npos);
  EXPECT_EQ(third.find('\a'), std::string::npos);
}

// Around the sysop's shell: the terminal in its normal mode and normal screen, cleared, then
// taken over again, with everything drawn anew.
TEST_F(CursesTerminalTest, SuspendGivesTheNormalModeBackAndResumeRedrawsAll) {
  Screen screen;
  screen.PutText(3, 10, "Hello", kAttrNormal);
  terminal_->Present(screen);
  ReadMaster("Hello");
  // The settings belong to the device and not to a descriptor, so the test's own slave descriptor
  // shows what the terminal object did to them.
  struct termios raw {};
  ASSERT_EQ(tcgetattr(slave_, &raw), 0);
  // Without raw mode at this point, finding ICANON set after Suspend would prove nothing.
  ASSERT_FALSE(raw.c_lflag & ICANON);

  terminal_->Suspend();
  struct termios normal {};
  ASSERT_EQ(tcgetattr(slave_, &normal), 0);
  EXPECT_TRUE(normal.c_lflag & ICANON);
  EXPECT_TRUE(normal.c_lflag & ECHO);
  const std::string kLeaveAlternateScreen = "\x1b[?1049l";
  const std::string kClear = "\x1b[H\x1b[2J";
  const std::string suspended = ReadMaster(kClear);
  const size_t left = suspended.find(kLeaveAlternateScreen);
  ASSERT_NE(left, std::string::npos) << suspended;
  // The search starts at the switch to the normal screen: a clear sent before it would have wiped
  // only the alternate screen.
  EXPECT_NE(suspended.find(kClear, left), std::string::npos) << suspended;

  terminal_->Resume();
  terminal_->Present(screen);  // unchanged cells, drawn again all the same
  EXPECT_NE(ReadMaster("Hello").find("Hello"), std::string::npos);
  struct termios again {};
  ASSERT_EQ(tcgetattr(slave_, &again), 0);
  EXPECT_FALSE(again.c_lflag & ICANON);
}

TEST_F(CursesTerminalTest, FatalSignalGivesTheTerminalBack) {
  // With the fixture's terminal gone, `before` holds the normal settings, which the comparison
  // after the child's death needs.
  terminal_.reset();  // the child below takes the terminal over afresh
  ReadMaster();
  struct termios before {};
  ASSERT_EQ(tcgetattr(slave_, &before), 0);
  ASSERT_TRUE(before.c_lflag & ICANON);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    struct rlimit no_core = {0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    CursesTerminal doomed(slave_, slave_);
    // abort runs no destructors, so only the fatal-signal path can put the terminal back.
    abort();
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // The child must still die of SIGABRT itself: the restoring may not swallow the signal or turn
  // it into an exit.
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT) << status;
  struct termios after {};
  ASSERT_EQ(tcgetattr(slave_, &after), 0);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  const std::string kLeaveAlternateScreen = "\x1b[?1049l";
  EXPECT_NE(ReadMaster(kLeaveAlternateScreen).find(kLeaveAlternateScreen), std::string::npos);
}

// This test stands outside the fixture, whose SetUp would already build a working terminal under
// TERM=xterm.
TEST(CursesTerminalSetUpTest, UnknownTerminalTypeIsAFault) {
  const char* old = std::getenv("TERM");
  std::string saved = old ? old : "";
  setenv("TERM", "no-such-terminal-type", 1);
  int master = -1, slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  try {
    CursesTerminal terminal(slave, slave);
    ADD_FAILURE() << "no fault";
  } catch (const Fault& f) {
    EXPECT_EQ(f.number(), kFaultDeviceUnavailable);
    EXPECT_STREQ(f.what(), "cannot take over the local terminal (TERM=no-such-terminal-type)");
  }
  // A constructor that throws leaves the descriptors with the caller as well, so both are closed
  // here.
  close(master);
  close(slave);
  if (old) {
    setenv("TERM", saved.c_str(), 1);
  } else {
    unsetenv("TERM");
  }
}

}  // namespace
}  // namespace lintel

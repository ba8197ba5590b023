#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/driver_line.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/line.h"
#include "platform/signals.h"
#include "platform/system.h"
#include "platform/testing/temp_dir.h"

namespace lintel {
namespace {

// A keyboard whose keys are bytes written to a pipe.
class PipeKeyboard : public Keyboard {
 public:
  PipeKeyboard() { pipe(fds_); }
  ~PipeKeyboard() override {
    close(fds_[0]);
    if (fds_[1] >= 0) close(fds_[1]);
  }
  void Press(char key) { ASSERT_EQ(write(fds_[1], &key, 1), 1); }
  // The keyboard's terminal goes away.
  void HangUp() {
    close(fds_[1]);
    fds_[1] = -1;
  }
  std::string ReadKey() override { return {}; }
  int PollFd() const override { return fds_[0]; }

 private:
  int fds_[2];
};

// A wait expected to end at once is given this long; it only runs out when the test fails.
constexpr int64_t kLongMs = 1500;
// A wait expected to sleep through.
constexpr int64_t kShortMs = 30;

// Two connected sockets: the door's end and the caller's.
struct SocketPair {
  SocketPair() {
    int fds[2];
    socketpair(AF_UNIX, SOCK_STREAM, 0, fds);
    door = fds[0];
    caller = fds[1];
  }
  ~SocketPair() {
    close(door);
    if (caller >= 0) close(caller);
  }
  int door;
  int caller;
};

// A caller on a socket, a keyboard on a pipe and the waiter over both.
struct Rig {
  Rig() {
    InstallSignalHandlers();
    ResetSignals();
  }
  ~Rig() {
    line.Close();
    ResetSignals();
  }
  // How long a wait took, in milliseconds.
  int64_t Timed(int64_t timeout_ms, WaitFor what) {
    int64_t start = clock.MonotonicMillis();
    waiter.Wait(timeout_ms, what);
    return clock.MonotonicMillis() - start;
  }
  void CallerSends(const std::string& bytes) {
    ASSERT_EQ(write(conn.caller, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void HangUp() {
    close(conn.caller);
    conn.caller = -1;
  }

  PosixClock clock;
  SocketPair conn;
  DriverLine line{conn.door, conn.door};
  PipeKeyboard keyboard;
  PosixWaiter waiter{line, keyboard};
};

class PosixWaiterTest : public ::testing::Test, protected Rig {};

TEST_F(PosixWaiterTest, EndsAtOnceOnWhatItWatches) {
  struct Case {
    const char* name;
    std::function<void(Rig&)> event;
    WaitFor what;
  };
  Case cases[] = {
      {"caller's byte", [](Rig& t) { t.CallerSends("a"); }, WaitFor::kInput},
      {"local key", [](Rig& t) { t.keyboard.Press('k'); }, WaitFor::kInput},
      {"local key, keys only", [](Rig& t) { t.keyboard.Press('k'); }, WaitFor::kKey},
      {"hang-up, input", [](Rig& t) { t.HangUp(); }, WaitFor::kInput},
      {"hang-up, keys", [](Rig& t) { t.HangUp(); }, WaitFor::kKey},
      {"hang-up only", [](Rig& t) { t.HangUp(); }, WaitFor::kHangUp},
      {"caller's byte, line only", [](Rig& t) { t.CallerSends("a"); }, WaitFor::kLine},
      {"hang-up, line only", [](Rig& t) { t.HangUp(); }, WaitFor::kLine},
      {"SIGHUP", [](Rig&) { raise(SIGHUP); }, WaitFor::kHangUp},
      {"SIGTERM", [](Rig&) { raise(SIGTERM); }, WaitFor::kKey},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig t;
    ASSERT_EQ(t.line.Open(0, 0, true), kDriverSignature);
    c.event(t);
    EXPECT_LT(t.Timed(kLongMs, c.what), kLongMs / 2);
  }
}

TEST_F(PosixWaiterTest, SleepsThroughWhatItDoesNotWatch) {
  struct Case {
    const char* name;
    std::function<void(Rig&)> event;
    WaitFor what;
  };
  Case cases[] = {
      {"nothing", [](Rig&) {}, WaitFor::kInput},
      {"caller's byte while waiting for keys", [](Rig& t) { t.CallerSends("a"); }, WaitFor::kKey},
      {"caller's byte while waiting for a hang-up", [](Rig& t) { t.CallerSends("a"); },
       WaitFor::kHangUp},
      {"local key while waiting for a hang-up", [](Rig& t) { t.keyboard.Press('k'); },
       WaitFor::kHangUp},
      {"local key while waiting for the line", [](Rig& t) { t.keyboard.Press('k'); },
       WaitFor::kLine},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig t;
    ASSERT_EQ(t.line.Open(0, 0, true), kDriverSignature);
    c.event(t);
    EXPECT_GE(t.Timed(kShortMs, c.what), kShortMs - 1);
  }
}

TEST_F(PosixWaiterTest, AHangUpEndsOneWaitThenTheWaitsSleepAgain) {
  ASSERT_EQ(line.Open(0, 0, true), kDriverSignature);
  HangUp();
  EXPECT_LT(Timed(kLongMs, WaitFor::kHangUp), kLongMs / 2);
  // The door ends the visit with a pause or two: they must not turn into a busy loop.
  EXPECT_GE(Timed(kShortMs, WaitFor::kHangUp), kShortMs - 1);
  EXPECT_GE(Timed(kShortMs, WaitFor::kInput), kShortMs - 1);
  keyboard.Press('k');
  EXPECT_LT(Timed(kLongMs, WaitFor::kKey), kLongMs / 2) << "the keyboard is still watched";
}

TEST_F(PosixWaiterTest, ASignalEndsTheWaitOnceEvenWithTheLineClosed) {
  raise(SIGHUP);
  EXPECT_TRUE(HangUpSignalled());
  EXPECT_LT(Timed(kLongMs, WaitFor::kHangUp), kLongMs / 2);
  EXPECT_GE(Timed(kShortMs, WaitFor::kHangUp), kShortMs - 1) << "the signal pipe was drained";
  ResetSignals();
  EXPECT_FALSE(HangUpSignalled());
}

TEST_F(PosixWaiterTest, ALineClosedForTheRefreshStillTellsAHangUp) {
  ASSERT_EQ(line.Open(0, 0, true), kDriverSignature);
  line.Close();  // the idle refresh: the connection stays held
  EXPECT_EQ(line.HeldFd(), conn.door);
  CallerSends("a");
  EXPECT_GE(Timed(kShortMs, WaitFor::kHangUp), kShortMs - 1) << "bytes stay for the reopen";
  EXPECT_FALSE(line.GoneWhileClosed());
  HangUp();
  EXPECT_LT(Timed(kLongMs, WaitFor::kHangUp), kLongMs / 2);
  EXPECT_TRUE(line.GoneWhileClosed());
  ASSERT_EQ(line.Open(0, 0, true), kDriverSignature);
  EXPECT_EQ(line.HeldFd(), -1);
  EXPECT_TRUE(line.CarrierLost()) << "the reopened line finds the caller gone";
}

TEST_F(PosixWaiterTest, AKeyboardThatHangsUpIsGoneAndWakesNoMoreWaits) {
  EXPECT_FALSE(waiter.KeyboardGone());
  keyboard.HangUp();
  EXPECT_LT(Timed(kLongMs, WaitFor::kKey), kLongMs / 2);
  EXPECT_TRUE(waiter.KeyboardGone());
  EXPECT_GE(Timed(kShortMs, WaitFor::kKey), kShortMs - 1) << "a busy loop";

  NoLine no_line;
  NoKeyboard no_keyboard;
  EXPECT_TRUE(PosixWaiter(no_line, no_keyboard).KeyboardGone());
}

TEST_F(PosixWaiterTest, TimeOutsOutsideTheRangeOfPollAreClamped) {
  EXPECT_LT(Timed(-5, WaitFor::kInput), 10);
  EXPECT_LT(Timed(0, WaitFor::kInput), 10);
  keyboard.Press('k');
  EXPECT_LT(Timed(int64_t{1} << 40, WaitFor::kKey), kLongMs) << "not a negative timeout";
}

// Runs `act` in a child process after `delay_ms`, the child ending with it; the child is waited
// for when the object goes.
class Later {
 public:
  Later(int64_t delay_ms, const std::function<void()>& act) {
    pid_ = fork();
    if (pid_ == 0) {
      usleep(static_cast<useconds_t>(delay_ms * 1000));
      act();
      _exit(0);
    }
  }
  ~Later() { waitpid(pid_, nullptr, 0); }

 private:
  pid_t pid_;
};

TEST_F(PosixWaiterTest, ALockWaitSleepsUntilTheLockIsLetGoOrItIsWoken) {
  struct Case {
    const char* name;
    bool held;     // another opening here holds the lock throughout
    bool handed;   // another process holds it and lets go after a short while
    bool hang_up;  // the caller hangs up before the wait
    bool sighup;   // a SIGHUP comes during the wait
    bool taken;    // the wait ends with the lock
    bool at_once;  // it ends well before its time
  };
  const Case cases[] = {
      {"free", false, false, false, false, true, true},
      {"let go by another process", false, true, false, false, true, true},
      {"held throughout", true, false, false, false, false, false},
      {"caller hung up", true, false, true, false, false, true},
      {"SIGHUP", true, false, false, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig t;
    TempDir dir;
    PosixFiles files(dir.path());
    ASSERT_EQ(t.line.Open(0, 0, true), kDriverSignature);
    std::unique_ptr<LockFile> other = files.OpenLock("NODES.LCK");
    if (c.held) {
      ASSERT_TRUE(other->TryLock());
    }
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    std::unique_ptr<Later> holder, signaller;
    if (c.handed) {
      holder = std::make_unique<Later>(0, [&] {
        auto lock = files.OpenLock("NODES.LCK");
        if (!lock->TryLock() || write(ready[1], "!", 1) != 1) _exit(1);
        usleep(20000);  // ends: closing the file lets go
      });
      char byte;
      ASSERT_EQ(read(ready[0], &byte, 1), 1);
    }
    close(ready[0]);
    close(ready[1]);
    if (c.hang_up) t.HangUp();
    const pid_t door = getpid();
    if (c.sighup) signaller = std::make_unique<Later>(20, [door] { kill(door, SIGHUP); });

    std::unique_ptr<LockFile> lock = files.OpenLock("NODES.LCK");
    const int64_t timeout = c.at_once ? kLongMs : kShortMs;
    const int64_t start = t.clock.MonotonicMillis();
    EXPECT_EQ(t.waiter.WaitForLock(*lock, timeout), c.taken);
    const int64_t took = t.clock.MonotonicMillis() - start;
    if (c.at_once) {
      EXPECT_LT(took, kLongMs / 2);
    } else {
      EXPECT_GE(took, kShortMs - 1);
      EXPECT_LT(took, kLongMs / 2);
    }
    if (c.taken) {
      EXPECT_FALSE(other->TryLock()) << "the lock is the waiter's";
    }
  }
}

TEST(PosixSystemTest, ReportsDosFiveAndTheEnvironment) {
  PosixSystem system;
  int major = 0, minor = -1;
  system.DosVersion(major, minor);
  EXPECT_EQ(major, 5);
  EXPECT_EQ(minor, 0);
  setenv("PCBNODE", "3", 1);
  EXPECT_EQ(system.GetEnv("PCBNODE"), "3");
  unsetenv("PCBNODE");
  EXPECT_EQ(system.GetEnv("PCBNODE"), "");
}

}  // namespace
}  // namespace lintel

/*
 * Runs DriverLine against real kernel connections, with the test itself playing the caller on the
 * far end. The fixture tests use a socket pair whose door end serves as both input and output; the
 * plain tests build their own pipes or pseudo-terminals where the kind of descriptor matters. Most
 * follow one path: open the line, act on the caller's end, then check what the line reads, sends
 * or reports as carrier loss. Signal state belongs to the process, not to a line, so the fixture
 * resets it before and after each test.
 */
#include "platform/driver_line.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/signals.h"

namespace lintel {
namespace {

// Monotonic, so setting the system clock cannot distort a measured span; 2 s and 345678901 ns give
// 2345.
int64_t NowMs() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Waits (a short while at most) until `fd` has bytes to read.
bool Readable(int fd) {
  struct pollfd p = {fd, POLLIN, 0};
  // A byte that never comes ends the wait after 2000 ms with false, so the test fails instead of
  // hanging.
  return poll(&p, 1, 2000) == 1 && (p.revents & POLLIN);
}

// Everything that can be read from `fd` now.
std::string Drain(int fd) {
  std::string got;
  char buf[65536];
  struct pollfd p = {fd, POLLIN, 0};
  // Polling before each read matters because the descriptor may be blocking: a read on an empty
  // one would never return. End of file can also show as POLLIN, which is why a read of 0 has to
  // leave the loop.
  while (poll(&p, 1, 0) > 0 && (p.revents & POLLIN)) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) break;
    got.append(buf, static_cast<size_t>(n));
  }
  return got;
}

// The door's end and the caller's end of a connection.
struct Connection {
  Connection() {
    int fds[2];
    socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds);
    door = fds[0];
    caller = fds[1];
  }
  ~Connection() {
    close(door);
    // HangUp leaves -1 here, so a number already closed, and perhaps reused since, is not closed
    // again.
    if (caller >= 0) close(caller);
  }
  void CallerSends(const std::string& bytes) const {
    // A failed ASSERT returns from this helper only; the calling test carries on.
    ASSERT_EQ(write(caller, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void HangUp() {
    close(caller);
    caller = -1;
  }
  int door;
  int caller;
};

class DriverLineTest : public ::testing::Test {
 protected:
  DriverLineTest() {
    InstallSignalHandlers();
    ResetSignals();
  }
  ~DriverLineTest() override {
    line_.Close();
    ResetSignals();
  }

  // The order of these two members matters. The line takes its descriptors from the connection,
  // and members are destroyed in reverse, so the line's destructor puts the flags back while the
  // door's descriptor is still open.
  Connection conn_;
  DriverLine line_{conn_.door, conn_.door};
};

TEST_F(DriverLineTest, AnswersAsTheDriverAndLeavesTheConnectionOpen) {
  ASSERT_EQ(line_.Open(0, 0, true), kDriverSignature);
  EXPECT_TRUE(line_.IsOpen());
  EXPECT_EQ(line_.PollFd(), conn_.door);
  EXPECT_TRUE(fcntl(conn_.door, F_GETFL) & O_NONBLOCK);
  EXPECT_FALSE(line_.CarrierLost());

  line_.Close();
  EXPECT_FALSE(line_.IsOpen());
  EXPECT_EQ(line_.PollFd(), -1);
  int flags = fcntl(conn_.door, F_GETFL);
  ASSERT_GE(flags, 0) << "the BBS's descriptor stays open";
  // A second Close finds the line not open and returns at once.
  line_.Close();

  // The door's line refresh: closed and opened again, the caller is still there.
  ASSERT_EQ(line_.Open(0, 0, true), kDriverSignature);
  conn_.CallerSends("y");
  EXPECT_EQ(line_.ReadByte(), 'y');
}

TEST(DriverLineOpen, RefusesDescriptorsThatCannotCarryTheCaller) {
  int pipe_fds[2];
  ASSERT_EQ(pipe(pipe_fds), 0);
  // A duplicate that is closed again leaves a number on which F_GETFL fails. Nothing may open a
  // descriptor before the cases run, or the number could become valid again.
  int closed_fd = dup(pipe_fds[0]);
  close(closed_fd);
  struct {
    const char* name;
    int in, out;
  } cases[] = {
      {"closed input", closed_fd, pipe_fds[1]},
      {"closed output", pipe_fds[0], closed_fd},
      {"input open for writing only", pipe_fds[1], pipe_fds[1]},
      {"output open for reading only", pipe_fds[0], pipe_fds[0]},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DriverLine line(c.in, c.out);
    EXPECT_EQ(line.Open(1, 0, true), 0);
    EXPECT_FALSE(line.IsOpen());
    EXPECT_EQ(line.PollFd(), -1);
    EXPECT_FALSE(line.CarrierLost());
    EXPECT_EQ(line.Send("x"), 0u);
    EXPECT_FALSE(line.DataWaiting());
    EXPECT_EQ(line.ReadByte(), -1);
  }
  // The same pipe the right way round is accepted, so the refusals above came from the direction
  // of each end and left the pipe usable.
  DriverLine works(pipe_fds[0], pipe_fds[1]);
  EXPECT_EQ(works.Open(1, 0, true), kDriverSignature);
  works.Close();
  close(pipe_fds[0]);
  close(pipe_fds[1]);
}

TEST_F(DriverLineTest, ABurstIsTakenInOneRead) {
  ASSERT_EQ(line_.Open(0, 0, true), kDriverSignature);
  EXPECT_FALSE(line_.DataWaiting());
  EXPECT_EQ(line_.ReadByte(), -1);

  conn_.CallerSends("ATDT\r\x1b[A");
  EXPECT_TRUE(line_.DataWaiting());
  int pending = -1;
  // DataWaiting has to fill the buffer to answer, and that one read takes up to 4096 bytes, so all
  // 8 bytes have left the kernel.
  ioctl(conn_.door, FIONREAD, &pending);
  EXPECT_EQ(pending, 0) << "the whole burst is in the line's buffer";
  std::string got;
  for (int b; (b = line_.ReadByte()) >= 0;) got += static_cast<char>(b);
  EXPECT_EQ(got, "ATDT\r\x1b[A");
  EXPECT_FALSE(line_.DataWaiting());

  // More than one buffer's worth comes in order over several reads.
  std::string big;
  // This makes 8292 bytes, so at least three reads. As 251 does not divide 4096, the second buffer
  // starts at value 80 and the third at 160, and a lost or repeated buffer would show. Values
  // above 127 also check that a byte never comes back negative and ends the loop early.
  for (size_t i = 0; i < FdLine::kBufferSize * 2 + 100; ++i) big += static_cast<char>(i % 251);
  conn_.CallerSends(big);
  got.clear();
  for (int b; (b = line_.ReadByte()) >= 0;) got += static_cast<char>(b);
  EXPECT_EQ(got, big);
  EXPECT_FALSE(line_.CarrierLost());
}

TEST(DriverLineSend, WritesATextInAsFewCallsAsThePipeTakes) {
  // A pipe in packet mode keeps the boundaries of the writes: each read gets one of them
  // (a write larger than a page is split into page-sized packets).
  int out[2], in[2];
  ASSERT_EQ(pipe2(out, O_DIRECT | O_NONBLOCK), 0);
  ASSERT_EQ(pipe(in), 0);
  DriverLine line(in[0], out[1]);
  ASSERT_EQ(line.Open(0, 0, true), kDriverSignature);
  line.set_send_timeout_ms(50);  // a line that writes byte by byte fills the pipe and stops
  std::string text;
  for (int i = 0; i < 10240; ++i) text += static_cast<char>('A' + i % 26);
  // Nothing reads the pipe until Send returns, so the whole text has to fit in it.
  EXPECT_EQ(line.Send(text), text.size());

  std::string got;
  int reads = 0;
  char buf[65536];
  while (got.size() < text.size()) {
    ssize_t n = read(out[0], buf, sizeof buf);
    ASSERT_GT(n, 0);
    got.append(buf, static_cast<size_t>(n));
    ++reads;
  }
  EXPECT_EQ(got, text);
  // With 4096-byte pages, the 10240 bytes make packets of 4096, 4096 and 2048.
  EXPECT_LE(reads, 3);
  line.Close();
  for (int fd : {out[0], out[1], in[0], in[1]}) close(fd);
}

TEST_F(DriverLineTest, SendWaitsForRoomWhileTheCallerReads) {
  ASSERT_EQ(line_.Open(0, 0, true), kDriverSignature);
  std::string text;
  for (int i = 0; i < (1 << 20); ++i) text += static_cast<char>(i * 31 % 256);
  std::string got;
  // The thread alone touches `got` until the join, so the comparison after it needs no lock.
  std::thread caller([&] {
    char buf[8192];
    while (got.size() < text.size()) {
      ssize_t n = read(conn_.caller, buf, sizeof buf);
      if (n <= 0) break;
      got.append(buf, static_cast<size_t>(n));
    }
  });
  EXPECT_EQ(line_.Send(text), text.size());
  caller.join();
  EXPECT_TRUE(got == text);
}

TEST_F(DriverLineTest, SendGivesUpOnALineThatTakesNothing) {
  ASSERT_EQ(line_.Open(0, 0, true), kDriverSignature);
  line_.set_send_timeout_ms(20);
  std::string text(8 << 20, 'x');
  int64_t start = NowMs();
  // The first write takes what the socket buffer holds. After that no byte goes out, so the 20 ms
  // deadline is never cleared and its end marks the caller lost.
  size_t sent = line_.Send(text);
  EXPECT_GT(sent, 0u);
  EXPECT_LT(sent, text.size());
  // Each wait is cut to the time left before the deadline, so a short time-out is not stretched to
  // the full one-second slice.
  EXPECT_LT(NowMs() - start, 1000);
  EXPECT_TRUE(line_.CarrierLost());
}

TEST_F(DriverLineTest, HangUpIsCarrierLoss) {
  ASSERT_EQ(line_.Open(0, 0, true), kDriverSignature);
  conn_.HangUp();
  EXPECT_TRUE(line_.CarrierLost());
  EXPECT_FALSE(line_.DataWaiting());
  EXPECT_EQ(line_.ReadByte(), -1);
  // Writing to the gone caller neither kills the door (SIGPIPE) nor sends anything.
  EXPECT_LT(line_.Send(std::string(100000, 'z')), 100000u);
  EXPECT_TRUE(line_.CarrierLost());
}

TEST_F(DriverLineTest, BrokenPipeOnSendIsCarrierLoss) {
  ASSERT_EQ(line_.Open(0, 0, true), kDriverSignature);
  shutdown(conn_.caller, SHUT_RD);  // the caller stops taking bytes but its end stays open
  // Send does not poll before its first write, so the loss is found by that write failing with
  // EPIPE, with no byte counted.
  EXPECT_EQ(line_.Send("hello"), 0u);
  EXPECT_TRUE(line_.CarrierLost());
  // Close notes the loss before Detach clears the line's lost state, and the next Open marks the
  // line lost again after attaching.
  line_.Close();
  ASSERT_EQ(line_.Open(0, 0, true), kDriverSignature);
  EXPECT_TRUE(line_.CarrierLost()) << "the same connection: the caller stays gone";
}

TEST(DriverLineHangUp, EveryKindOfConnectionReportsIt) {
  struct Case {
    const char* name;
    // Makes the connection: the door's input and output, and the caller's end.
    std::function<void(int& in, int& out, int& caller)> make;
    std::function<void(int caller)> hang_up;
  };
  auto socket_pair = [](int& in, int& out, int& caller) {
    int fds[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    in = out = fds[0];
    caller = fds[1];
  };
  auto close_it = [](int caller) { close(caller); };
  Case cases[] = {
      {"socket closed", socket_pair, close_it},
      {"socket shut down", socket_pair, [](int caller) { shutdown(caller, SHUT_WR); }},
      {"pipe writer closed",
       [](int& in, int& out, int& caller) {
         int fds[2];
         ASSERT_EQ(pipe(fds), 0);
         in = fds[0];
         // The null device reports no hang-up, so the loss has to be seen on the input alone.
         out = open("/dev/null", O_WRONLY);
         caller = fds[1];
       },
       close_it},
      {"pseudo-terminal closed",
       [](int& in, int& out, int& caller) {
         int master, slave;
         ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
         in = out = slave;
         caller = master;
       },
       close_it},
  };
  InstallSignalHandlers();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int in = -1, out = -1, caller = -1;
    c.make(in, out, caller);
    {
      // The inner block destroys the line before the descriptors it restores are closed.
      DriverLine line(in, out);
      ASSERT_EQ(line.Open(0, 0, true), kDriverSignature);
      EXPECT_FALSE(line.CarrierLost());
      c.hang_up(caller);
      EXPECT_TRUE(line.CarrierLost());
      EXPECT_EQ(line.ReadByte(), -1);
      EXPECT_TRUE(line.CarrierLost()) << "stays lost";
    }
    close(in);
    if (out != in) close(out);
    close(caller);
  }
}

TEST_F(DriverLineTest, PurgeDropsWhatWaits) {
  ASSERT_EQ(line_.Open(0, 0, true), kDriverSignature);
  conn_.CallerSends("abc");
  EXPECT_EQ(line_.ReadByte(), 'a');
  conn_.CallerSends("def");
  // Reading 'a' pulled all of "abc" into the buffer, so "bc" waits there while "def" is still in
  // the kernel; the purge has to drop both.
  line_.PurgeInput();
  EXPECT_FALSE(line_.DataWaiting());
  conn_.CallerSends("g");
  EXPECT_EQ(line_.ReadByte(), 'g');
  EXPECT_FALSE(line_.CarrierLost());
}

TEST_F(DriverLineTest, HangUpAndTerminateSignalsAreCarrierLoss) {
  for (int sig : {SIGHUP, SIGTERM}) {
    SCOPED_TRACE(sig);
    ResetSignals();
    // A new line for each signal, because a line that has closed with its carrier lost reports the
    // loss on every later Open.
    DriverLine line(conn_.door, conn_.door);
    ASSERT_EQ(line.Open(0, 0, true), kDriverSignature);
    EXPECT_FALSE(line.CarrierLost());
    // raise returns only after the handler has run, so the checks below need no wait.
    raise(sig);
    EXPECT_TRUE(HangUpSignalled());
    EXPECT_TRUE(line.CarrierLost());
    EXPECT_EQ(line.Send("x"), 0u);
    EXPECT_EQ(Drain(conn_.caller), "");
  }
}

TEST(DriverLineFlags, BothDirectionsNonBlockingUntilTheLineGoes) {
  int in[2], out[2];
  ASSERT_EQ(pipe(in), 0);
  ASSERT_EQ(pipe(out), 0);
  {
    // Two pipes are separate open files, so the flag set on one does not appear on the other.
    DriverLine line(in[0], out[1]);
    ASSERT_EQ(line.Open(0, 0, true), kDriverSignature);
    EXPECT_TRUE(fcntl(in[0], F_GETFL) & O_NONBLOCK);
    EXPECT_TRUE(fcntl(out[1], F_GETFL) & O_NONBLOCK) << "a send must not block for ever";
    line.Close();  // the idle refresh: the set-up stays
    EXPECT_TRUE(fcntl(out[1], F_GETFL) & O_NONBLOCK);
  }
  EXPECT_FALSE(fcntl(in[0], F_GETFL) & O_NONBLOCK) << "flags as found once the line goes";
  EXPECT_FALSE(fcntl(out[1], F_GETFL) & O_NONBLOCK);
  for (int fd : {in[0], in[1], out[0], out[1]}) close(fd);
}

// The settings come back when the line is destroyed; Close alone keeps the terminal raw.
TEST(DriverLineTty, ATerminalIsRawWhileOpenAndPutBackOnClose) {
  int master, slave;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  struct termios before;
  tcgetattr(slave, &before);
  // Were the terminal raw from the start, the checks below would prove nothing.
  ASSERT_TRUE(before.c_lflag & ICANON);
  {
    DriverLine line(slave, slave);
    ASSERT_EQ(line.Open(0, 0, true), kDriverSignature);
    struct termios raw;
    tcgetattr(slave, &raw);
    EXPECT_FALSE(raw.c_lflag & (ICANON | ECHO | ISIG));
    EXPECT_FALSE(raw.c_oflag & OPOST);
    // In the usual terminal modes the carriage return would arrive as a newline and 0x03 would
    // raise SIGINT.
    ASSERT_EQ(write(master, "x\r\x03", 3), 3);
    // The pseudo-terminal hands bytes on through a kernel work queue.
    ASSERT_TRUE(Readable(line.PollFd()));
    std::string got;
    for (int b; (b = line.ReadByte()) >= 0;) got += static_cast<char>(b);
    EXPECT_EQ(got, "x\r\x03") << "no translation, no signal";
    // With output processing on, the newline could reach the caller as "\r\n".
    EXPECT_EQ(line.Send("a\nb"), 3u);
    ASSERT_TRUE(Readable(master));
    EXPECT_EQ(Drain(master), "a\nb");
    line.Close();  // the idle refresh keeps the caller's terminal raw: no echo, no ^C
    tcgetattr(slave, &raw);
    EXPECT_FALSE(raw.c_lflag & (ICANON | ECHO | ISIG));
  }  // the line goes: the terminal comes back as found
  struct termios after;
  tcgetattr(slave, &after);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
  EXPECT_EQ(after.c_cflag, before.c_cflag);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  // Open overwrites VMIN and VTIME in this array, so restoring the mode flags alone would not be
  // enough.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(after.c_cc), NCCS),
            std::string(reinterpret_cast<char*>(before.c_cc), NCCS));
  close(master);
  close(slave);
}

}  // namespace
}  // namespace lintel

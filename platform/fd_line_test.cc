// A send to a caller who reads slowly, on a clock of the test's own: the line's waits for room
// advance it a tenth of a second, and in each the caller reads a few bytes.
#include "platform/fd_line.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace lintel {
namespace {

class SlowCallerLine : public FdLine {
 public:
  // `bytes_per_read`: what the caller reads in each tenth of a second; it stops reading after
  // `reading_ms`.
  SlowCallerLine(size_t bytes_per_read, int64_t reading_ms)
      : bytes_per_read_(bytes_per_read), reading_ms_(reading_ms) {
    EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds_), 0);
    int small = 4096;  // a short queue, so that the line fills at once
    setsockopt(fds_[0], SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
    fcntl(fds_[0], F_SETFL, fcntl(fds_[0], F_GETFL) | O_NONBLOCK);
    fcntl(fds_[1], F_SETFL, fcntl(fds_[1], F_GETFL) | O_NONBLOCK);
    Attach(fds_[0], fds_[0]);
  }
  ~SlowCallerLine() override {
    Detach();
    close(fds_[0]);
    close(fds_[1]);
  }

  int Open(int, int, bool) override { return 0; }
  void Close() override {}

  int64_t now() const { return now_; }
  // What the caller read, and the rest the line holds for it.
  std::string Received() {
    Drain(static_cast<size_t>(-1));
    return received_;
  }

 protected:
  int64_t NowMillis() override { return now_; }
  void WaitWritable(int64_t) override {
    now_ += 100;
    if (now_ <= reading_ms_) Drain(bytes_per_read_);
  }

 private:
  void Drain(size_t count) {
    char buf[4096];
    while (count > 0) {
      ssize_t n = read(fds_[1], buf, std::min(count, sizeof buf));
      if (n <= 0) return;
      received_.append(buf, static_cast<size_t>(n));
      count -= static_cast<size_t>(n);
    }
  }

  int fds_[2] = {-1, -1};
  size_t bytes_per_read_;
  int64_t reading_ms_;
  int64_t now_ = 0;
  std::string received_;
};

std::string Picture(size_t size) {
  std::string bytes;
  for (size_t i = 0; i < size; ++i) bytes.push_back(static_cast<char>('!' + i % 90));
  return bytes;
}

// Far below 1,200 bps, a 64 KB picture takes minutes; the caller stays on as long as bytes move.
TEST(FdLineTest, ASlowButSteadyCallerGetsAWholePicture) {
  SlowCallerLine line(64, int64_t{1} << 40);
  const std::string picture = Picture(64 * 1024);
  EXPECT_EQ(line.Send(picture), picture.size());
  EXPECT_FALSE(line.CarrierLost());
  EXPECT_GT(line.now(), 60000);  // well past the 30 seconds a send may wait for one byte
  EXPECT_EQ(line.Received(), picture);
}

// A caller who stops reading is given up 30 seconds after the line last took a byte.
TEST(FdLineTest, ACallerWhoStopsReadingIsGivenUpAfterTheTimeOut) {
  SlowCallerLine line(64, 5000);
  const std::string picture = Picture(64 * 1024);
  size_t sent = line.Send(picture);
  EXPECT_LT(sent, picture.size());
  EXPECT_TRUE(line.CarrierLost());
  EXPECT_GE(line.now(), 30000);
  EXPECT_LE(line.now(), 5000 + 30000 + 100);
}

}  // namespace
}  // namespace lintel

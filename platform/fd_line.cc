#include "platform/fd_line.h"

#include <poll.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/signals.h"

namespace lintel {

namespace {

constexpr short kHangUpEvents = POLLHUP | POLLRDHUP | POLLERR | POLLNVAL;
// A send re-tests the carrier at least this often while it waits for room.
constexpr int64_t kSendSliceMs = 1000;
// Reads a purge takes at most, so that a caller who floods the line cannot hold the door.
constexpr int kMaxPurgeReads = 256;

// A non-blocking call that found nothing to do: not a failure of the line.
bool IsWouldBlock(int err) { return err == EAGAIN || err == EWOULDBLOCK; }

}  // namespace

void FdLine::Attach(int in_fd, int out_fd) {
  in_fd_ = in_fd;
  out_fd_ = out_fd;
  lost_ = false;
  pos_ = len_ = 0;
}

void FdLine::Detach() {
  in_fd_ = out_fd_ = -1;
  lost_ = false;
  pos_ = len_ = 0;
}

size_t FdLine::Send(std::string_view bytes) {
  if (!IsOpen() || bytes.empty()) return 0;
  if (lost_ || HangUpSignalled()) {
    lost_ = true;
    return 0;
  }
  size_t sent = 0;
  int64_t deadline = -1;  // set by the first wait since the line last took a byte
  while (sent < bytes.size()) {
    ssize_t w = write(out_fd_, bytes.data() + sent, bytes.size() - sent);
    if (w > 0) {
      sent += static_cast<size_t>(w);
      deadline = -1;
      continue;
    }
    int err = w < 0 ? errno : EAGAIN;
    if (err == EINTR) {
      if (HangUpSignalled()) break;
      continue;
    }
    if (!IsWouldBlock(err)) {  // EPIPE, EIO, ECONNRESET: the caller is gone
      lost_ = true;
      break;
    }
    if (CarrierLost()) break;
    int64_t now = NowMillis();
    if (deadline < 0) deadline = now + send_timeout_ms_;
    if (now >= deadline) {
      lost_ = true;  // the line took no byte within the time-out
      break;
    }
    WaitWritable(std::min(deadline - now, kSendSliceMs));
  }
  if (HangUpSignalled()) lost_ = true;
  return sent;
}

int64_t FdLine::NowMillis() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

void FdLine::WaitWritable(int64_t ms) {
  struct pollfd fds[2] = {{out_fd_, POLLOUT, 0}, {in_fd_, POLLRDHUP, 0}};
  poll(fds, in_fd_ == out_fd_ ? 1 : 2, static_cast<int>(ms));
}

bool FdLine::Fill() {
  pos_ = len_ = 0;
  ssize_t r;
  do {
    r = read(in_fd_, buf_, sizeof buf_);
  } while (r < 0 && errno == EINTR && !HangUpSignalled());
  if (r > 0) {
    len_ = static_cast<size_t>(r);
    return true;
  }
  // End of file, EIO (a pseudo-terminal whose other side closed), ECONNRESET and the like.
  if (r == 0 || (errno != EINTR && !IsWouldBlock(errno))) lost_ = true;
  return false;
}

bool FdLine::DataWaiting() {
  if (!IsOpen()) return false;
  return pos_ < len_ || Fill();
}

int FdLine::ReadByte() {
  if (!IsOpen()) return -1;
  if (pos_ >= len_ && !Fill()) return -1;
  return buf_[pos_++];
}

void FdLine::PurgeInput() {
  pos_ = len_ = 0;
  if (!IsOpen()) return;
  if (isatty(in_fd_)) {
    tcflush(in_fd_, TCIFLUSH);
    return;
  }
  for (int i = 0; i < kMaxPurgeReads && Fill(); ++i) {
  }
  pos_ = len_ = 0;
}

bool FdLine::GoneWhileClosed() {
  int fd = HeldFd();
  if (IsOpen() || fd < 0) return false;
  struct pollfd p = {fd, POLLRDHUP, 0};
  if (poll(&p, 1, 0) > 0 && (p.revents & kHangUpEvents)) return true;
  return OwnCarrierGone();
}

bool FdLine::CarrierLost() {
  if (!IsOpen()) return false;
  if (lost_) return true;
  if (HangUpSignalled()) return lost_ = true;
  // POLLRDHUP is the hang-up of a socket; a pipe or a pseudo-terminal reports POLLHUP; a pipe
  // whose reader went reports POLLERR on its write end.
  struct pollfd fds[2] = {{in_fd_, POLLRDHUP, 0}, {out_fd_, 0, 0}};
  int n = poll(fds, in_fd_ == out_fd_ ? 1 : 2, 0);
  if (n > 0 && ((fds[0].revents | fds[1].revents) & kHangUpEvents)) return lost_ = true;
  if (OwnCarrierGone()) return lost_ = true;
  return false;
}

}  // namespace lintel

// What both Linux lines share: a caller's line on descriptors, one for input and one for output
// (they may be the same), read through a buffer and written in as few calls as the kernel
// allows. The carrier is the descriptors still being connected: end of file, EIO, a reset
// connection, a hang-up reported by poll, a broken pipe on write, or SIGHUP/SIGTERM
// (platform/signals.h) mean the caller is gone, and once gone the line stays so until it is
// opened again. A line may add its own carrier test (DCD on a serial port).
#ifndef PLATFORM_FD_LINE_H_
#define PLATFORM_FD_LINE_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/line.h"

namespace lintel {

class FdLine : public Line {
 public:
  FdLine() = default;
  FdLine(const FdLine&) = delete;
  FdLine& operator=(const FdLine&) = delete;

  bool IsOpen() const override { return in_fd_ >= 0; }
  // One write() when the kernel takes the whole text; when it takes part, waits in poll for
  // room (re-testing the carrier at least every second). A caller who reads slowly is served
  // as long as the line keeps taking bytes: the caller counts as gone only when the line has
  // taken nothing for the send time-out. Returns the count that went out.
  size_t Send(std::string_view bytes) override;
  // True when the buffer holds a byte or one non-blocking read brings some.
  bool DataWaiting() override;
  // Hands out the buffer a byte at a time; refills it with one read() of up to kBufferSize.
  int ReadByte() override;
  // Drops the buffer and what the kernel holds (tcflush on a tty, reads until empty otherwise).
  void PurgeInput() override;
  // A zero-timeout poll, plus the line's own test; cheap enough for every poll pass.
  bool CarrierLost() override;
  int PollFd() const override { return in_fd_; }
  // A hang-up on HeldFd, or the line's own carrier test, while the line is closed.
  bool GoneWhileClosed() override;

  // How long a Send waits for a line that takes no byte at all (flow control held, a caller
  // who stopped reading) before it gives the caller up. 30 seconds unless set.
  void set_send_timeout_ms(int64_t ms) { send_timeout_ms_ = ms; }

  static constexpr size_t kBufferSize = 4096;

 protected:
  // Starts using the descriptors, which the derived line has opened and set up.
  void Attach(int in_fd, int out_fd);
  // Stops using them; forgets the buffer and the carrier state. Closes nothing.
  void Detach();
  // The derived line's own carrier test; true when the carrier is gone.
  virtual bool OwnCarrierGone() { return false; }
  // Counts the caller as gone from now on (until the next Attach).
  void MarkLost() { lost_ = true; }
  // Milliseconds on the monotonic clock, and the wait of up to `ms` for room to write or a
  // hang-up: what a send's time-out is measured with (a test runs a slow reader on its own).
  virtual int64_t NowMillis();
  virtual void WaitWritable(int64_t ms);

 private:
  // One read() into the empty buffer; false when nothing came (and marks the caller gone when
  // the read says so).
  bool Fill();

  int in_fd_ = -1;
  int out_fd_ = -1;
  bool lost_ = false;
  int64_t send_timeout_ms_ = 30000;
  size_t pos_ = 0;
  size_t len_ = 0;
  unsigned char buf_[kBufferSize];
};

}  // namespace lintel

#endif  // PLATFORM_FD_LINE_H_

// The caller's line as a modern BBS hands it to a door started with "/FD": the door's standard
// input and output are the connection (a socket, a pipe or a pseudo-terminal), and this line
// plays the driver that answers initialisation. The descriptors belong to the BBS. The first
// Open sets them up for the door: both non-blocking, and raw mode when the input is a tty.
// Close (the door closes and reopens its line while idle, and at the end of the visit) only
// stops using them and keeps that set-up, so that the caller's terminal never falls back to
// echoing and signal keys in between; the descriptors get their flags and terminal settings
// back as found when the line goes (at the door's end).
// A caller who is gone stays gone: opening the same connection again finds the carrier lost.
#ifndef PLATFORM_DRIVER_LINE_H_
#define PLATFORM_DRIVER_LINE_H_

#include <termios.h>

#include "platform/fd_line.h"

namespace lintel {

class DriverLine : public FdLine {
 public:
  // The line's descriptors: the door's standard input and output unless given (tests).
  explicit DriverLine(int in_fd = 0, int out_fd = 1) : given_in_(in_fd), given_out_(out_fd) {}
  ~DriverLine() override;

  // Answers kDriverSignature when both descriptors are open for their direction, else 0 and
  // the line stays closed. `port` and `irq` mean nothing to the connection.
  int Open(int port, int irq, bool driver_mode) override;
  void Close() override;
  // The connection, kept while the line is closed.
  int HeldFd() const override { return set_up_ && !IsOpen() ? given_in_ : -1; }

 private:
  // Puts the descriptors' flags and terminal settings back as found.
  void Restore();

  int given_in_;
  int given_out_;
  bool set_up_ = false;
  int saved_in_flags_ = -1;
  int saved_out_flags_ = -1;
  bool tty_saved_ = false;
  bool caller_gone_ = false;  // the carrier was lost on these descriptors
  struct termios saved_tty_ = {};
};

}  // namespace lintel

#endif  // PLATFORM_DRIVER_LINE_H_

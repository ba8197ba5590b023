// The caller's line on a serial device, as a door drives a COM port directly. COM n is the tty
// named by the environment variable LINTEL_COMn when it is set (a real port, a USB adapter or
// a pseudo-terminal), else /dev/ttyS(n-1); the standard base addresses 3F8h, 2F8h, 3E8h and
// 2E8h name COM1 to COM4. The device is opened without changing its speed, made raw with
// XON/XOFF and RTS/CTS flow control and modem control on. Close only stops using it: the
// device stays open and set up, so that the door's idle refresh never drops DTR, and an Open
// of the same port takes it up again. It is put back as found and closed when the line goes
// (or another port is opened). The kernel owns the interrupt; the IRQ of the command line is only
// kept. Carrier is DCD where the device has modem lines, and on a pseudo-terminal the other side
// still being open.
#ifndef PLATFORM_DIRECT_LINE_H_
#define PLATFORM_DIRECT_LINE_H_

#include <termios.h>

#include <string>

#include "platform/fd_line.h"

namespace lintel {

class DirectLine : public FdLine {
 public:
  DirectLine() = default;
  ~DirectLine() override;

  // Opens COM `port` and returns 0 (there is no driver to answer). A port that cannot be
  // opened, or whose name is not a terminal device (a regular file, a pipe, /dev/null), leaves
  // the line closed.
  int Open(int port, int irq, bool driver_mode) override;
  void Close() override;
  // The device, held open while the line is closed.
  int HeldFd() const override { return IsOpen() ? -1 : fd_; }

  // The IRQ given at the last Open.
  int irq() const { return irq_; }
  // The device that COM `port` names; empty when `port` names none.
  static std::string DevicePath(int port);

 private:
  bool OwnCarrierGone() override;
  // Puts the device's settings back as found and closes it.
  void Release();

  int fd_ = -1;
  std::string device_;
  int irq_ = 0;
  bool has_termios_ = false;
  bool has_modem_lines_ = false;
  struct termios saved_ = {};
};

}  // namespace lintel

#endif  // PLATFORM_DIRECT_LINE_H_

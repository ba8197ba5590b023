#include "platform/direct_line.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace lintel {

namespace {

constexpr int kMaxComPort = 15;

// COM port of a standard UART base address, or 0.
int PortOfBase(int base) {
  switch (base) {
    case 0x3F8:
      return 1;
    case 0x2F8:
      return 2;
    case 0x3E8:
      return 3;
    case 0x2E8:
      return 4;
    default:
      return 0;
  }
}

// Raw bytes both ways, 8 data bits, no parity, flow control both ways and modem control on;
// the speed stays as the BBS set it.
struct termios RawLine(const struct termios& found) {
  struct termios t = found;
  t.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL);
  t.c_iflag |= IXON | IXOFF;
  t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CLOCAL);
  t.c_cflag |= CS8 | CREAD | CRTSCTS;
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  return t;
}

}  // namespace

DirectLine::~DirectLine() { Release(); }

std::string DirectLine::DevicePath(int port) {
  if (port > kMaxComPort) port = PortOfBase(port);
  if (port < 1) return {};
  std::string n = std::to_string(port);
  const char* named = getenv(("LINTEL_COM" + n).c_str());
  if (named != nullptr && named[0] != '\0') return named;
  return "/dev/ttyS" + std::to_string(port - 1);
}

int DirectLine::Open(int port, int irq, bool /*driver_mode*/) {
  Close();
  irq_ = irq;
  std::string device = DevicePath(port);
  if (device.empty()) return 0;
  if (fd_ >= 0 && device == device_) {
    // The same port again (the idle refresh): the device stayed open and set up.
    Attach(fd_, fd_);
    return 0;
  }
  Release();
  // Only a terminal device is a line: a regular file, a pipe or /dev/null named by mistake
  // would take the caller's output (a form feed over a file's first byte). What the name shows
  // is tested before the open, what was opened after it.
  struct stat named;
  if (stat(device.c_str(), &named) != 0 || !S_ISCHR(named.st_mode)) return 0;
  int fd;
  do {
    fd = open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return 0;
  if (!isatty(fd)) {
    close(fd);
    return 0;
  }

  fd_ = fd;
  device_ = device;
  has_termios_ = tcgetattr(fd_, &saved_) == 0;
  if (has_termios_) {
    struct termios raw = RawLine(saved_);
    // A pseudo-terminal refuses some of the hardware flags; what it takes is enough.
    if (tcsetattr(fd_, TCSANOW, &raw) != 0) {
      raw.c_cflag &= ~static_cast<tcflag_t>(CRTSCTS);
      tcsetattr(fd_, TCSANOW, &raw);
    }
  }
  int bits = 0;
  has_modem_lines_ = ioctl(fd_, TIOCMGET, &bits) == 0;
  Attach(fd_, fd_);
  return 0;
}

void DirectLine::Close() {
  // The device stays open and set up: closing it would drop DTR where HUPCL is set and hang
  // up a caller whom the door (after its idle refresh) or the BBS (after the visit) still
  // serves. Release gives the device back when the line goes.
  if (IsOpen()) Detach();
}

void DirectLine::Release() {
  if (fd_ < 0) return;
  if (IsOpen()) Detach();
  if (has_termios_) tcsetattr(fd_, TCSANOW, &saved_);
  close(fd_);
  fd_ = -1;
  device_.clear();
  has_termios_ = has_modem_lines_ = false;
}

bool DirectLine::OwnCarrierGone() {
  if (!has_modem_lines_) return false;
  int bits = 0;
  if (ioctl(fd_, TIOCMGET, &bits) != 0) return false;
  return (bits & TIOCM_CAR) == 0;
}

}  // namespace lintel

#include "platform/linux_platform.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <syslog.h>
#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>

#include "platform/chosen_line.h"
#include "platform/curses_terminal.h"
#include "platform/direct_line.h"
#include "platform/posix_shell.h"
#include "platform/signals.h"

namespace lintel {

namespace {

// The terminal device of a descriptor, or 0 when it is not a character device. A descriptor
// of /dev/tty names the real terminal only through TIOCGDEV (its own node is always 5:0).
dev_t TerminalDevice(int fd) {
  unsigned int real = 0;
  if (ioctl(fd, TIOCGDEV, &real) == 0) return static_cast<dev_t>(real);
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode)) return 0;
  return st.st_rdev;
}

dev_t DeviceOfPath(const char* path) {
  struct stat st;
  if (path == nullptr || *path == '\0' || stat(path, &st) != 0 || !S_ISCHR(st.st_mode)) return 0;
  return st.st_rdev;
}

// The name of terminal device `dev` under /dev (/dev/pts/N, /dev/ttyN, ...), or empty.
std::string PathOfDevice(dev_t dev) {
  for (const char* dir : {"/dev/pts", "/dev"}) {
    DIR* entries = opendir(dir);
    if (entries == nullptr) continue;
    std::string found;
    while (const struct dirent* entry = readdir(entries)) {
      const std::string path = std::string(dir) + "/" + entry->d_name;
      struct stat st;
      if (lstat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode) && st.st_rdev == dev) {
        found = path;
        break;
      }
    }
    closedir(entries);
    if (!found.empty()) return found;
  }
  return {};
}

// The terminal of `tty_fd` (a descriptor of /dev/tty) opened by its own name, so that what
// runs on it (the sysop's shell) finds the terminal's name in its descriptors; `tty_fd` itself
// when that cannot be done. Takes `tty_fd` over.
int OpenByOwnName(int tty_fd) {
  const dev_t dev = TerminalDevice(tty_fd);
  const std::string path = dev == 0 ? std::string() : PathOfDevice(dev);
  if (path.empty()) return tty_fd;
  int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return tty_fd;
  if (TerminalDevice(fd) != dev) {
    close(fd);
    return tty_fd;
  }
  close(tty_fd);
  return fd;
}

// True when the terminal `fd` is one that the caller's line may use.
bool IsCallerLine(int fd, const LinuxPlatform::Options& options) {
  dev_t dev = TerminalDevice(fd);
  if (dev == 0) return false;
  if (options.driver_mode && options.line_fd >= 0) return dev == TerminalDevice(options.line_fd);
  if (options.driver_mode) return dev == TerminalDevice(0) || dev == TerminalDevice(1);
  for (int port = 1; port <= 15; ++port) {
    if (dev == DeviceOfPath(DirectLine::DevicePath(port).c_str())) return true;
  }
  return false;
}

// True when the door may take the terminal over: it is in the terminal's foreground process
// group. In the background (a BBS that started the door in a process group of its own) any
// change of the terminal's mode would stop the door with SIGTTOU.
bool InForeground(int fd) { return tcgetpgrp(fd) == getpgrp(); }

}  // namespace

LinuxPlatform::LinuxPlatform(const Options& options) : system_(options.inherited) {
  InstallSignalHandlers();
  line_ = std::make_unique<ChosenLine>();
  OpenSysopTerminal(options);
  Keyboard& keyboard = terminal_ ? static_cast<Keyboard&>(*terminal_) : no_keyboard_;
  Presenter& presenter = terminal_ ? static_cast<Presenter&>(*terminal_) : no_presenter_;
  screen_.SetWindow(1, 23);
  waiter_ = std::make_unique<PosixWaiter>(*line_, keyboard);
  Shell& shell = shell_ ? static_cast<Shell&>(*shell_) : NoShellInstance();
  platform_ = std::unique_ptr<Platform>(
      new Platform{clock_, files_, system_, *line_, keyboard, screen_, presenter, *waiter_, shell});
}

LinuxPlatform::~LinuxPlatform() {
  shell_.reset();
  terminal_.reset();  // the sysop's terminal mode comes back first
  tty_fd_.reset();
  if (line_) line_->Close();
}

void LinuxPlatform::OpenSysopTerminal(const Options& options) {
  int in_fd = -1, out_fd = -1;
  if (options.local_visit) {
    // The sysop plays a local visit on this terminal, and on nothing else: without it the
    // visit could only wait, unseen, for keys that never come.
    if (!isatty(0) || !isatty(1) || !InForeground(0)) {
      throw std::runtime_error(
          "a local visit needs the sysop's terminal as its standard input and output, in the "
          "foreground");
    }
    in_fd = 0;
    out_fd = 1;
  } else {
    int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0) fd = OpenByOwnName(fd);
    if (fd >= 0 && !IsCallerLine(fd, options) && InForeground(fd)) {
      tty_fd_.reset(fd);
      in_fd = out_fd = fd;
    } else if (fd >= 0) {
      close(fd);
    }
  }
  if (in_fd < 0) return;
  try {
    terminal_ = std::make_unique<CursesTerminal>(in_fd, out_fd);
    shell_ = std::make_unique<PosixShell>(*terminal_, in_fd, out_fd, *line_);
  } catch (const std::exception&) {
    terminal_.reset();
    if (options.local_visit) throw;  // a local visit has no one else to play it
    // An unusable terminal under a BBS: the visit runs headless.
  }
}

}  // namespace lintel

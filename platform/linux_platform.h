// The platform of a real visit on Linux, set up from the command line before start-up:
//  - the caller's line: as the door chooses it at start-up (platform/chosen_line.h): through
//    the driver ("/FD": the door's standard input and output, or the connection the BBS handed
//    over by its descriptor) or a tty device (direct);
//  - the sysop's terminal: in a local visit the door's standard input and output, which must
//    be a terminal the door can take over (else the constructor throws: nobody could play); in
//    a remote visit the controlling terminal when there is one and it is not the caller's line,
//    opened by its own name (/dev/pts/N, not /dev/tty); otherwise none, and the screen is kept
//    in memory only (a door running headless under a BBS);
//  - the sysop's shell: on the sysop's terminal, with its descriptors as standard input, output
//    and error; a headless door has none.
// The destructor restores the terminal and the line.
#ifndef PLATFORM_LINUX_PLATFORM_H_
#define PLATFORM_LINUX_PLATFORM_H_

#include <memory>
#include <optional>
#include <string>

#include "platform/descriptor.h"
#include "platform/platform.h"

namespace lintel {

class CursesTerminal;
class PosixShell;

class LinuxPlatform {
 public:
  struct Options {
    bool local_visit = false;
    bool driver_mode = false;
    // In driver mode, the descriptor of the caller's connection when the command line names
    // one ("/FD:n"); -1: standard input and output.
    int line_fd = -1;
    // The descriptors the program was started with (noted first thing in main): only these
    // can be the caller's connection.
    std::optional<InheritedDescriptors> inherited;
  };

  explicit LinuxPlatform(const Options& options);
  ~LinuxPlatform();
  LinuxPlatform(const LinuxPlatform&) = delete;
  LinuxPlatform& operator=(const LinuxPlatform&) = delete;

  Platform& platform() { return *platform_; }
  // True when no sysop terminal shows the screen.
  bool headless() const { return terminal_ == nullptr; }

 private:
  void OpenSysopTerminal(const Options& options);

  PosixClock clock_;
  PosixFiles files_;
  PosixSystem system_;
  std::unique_ptr<Line> line_;
  Descriptor tty_fd_;
  std::unique_ptr<CursesTerminal> terminal_;
  std::unique_ptr<PosixShell> shell_;  // only with a sysop terminal
  NoKeyboard no_keyboard_;
  NullPresenter no_presenter_;
  Screen screen_;
  std::unique_ptr<Waiter> waiter_;
  std::unique_ptr<Platform> platform_;
};

}  // namespace lintel

#endif  // PLATFORM_LINUX_PLATFORM_H_

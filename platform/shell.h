// The sysop's command interpreter, for the shell key of the sysop's console. The door hands
// the sysop's terminal over to it and takes it back when it ends.
#ifndef PLATFORM_SHELL_H_
#define PLATFORM_SHELL_H_

namespace lintel {

// How a run of the command interpreter ended.
enum class ShellEnd {
  kLeft,  // the sysop left it
  kCut,   // the caller hung up or the system asked the door to end: the door ended it
};

class Shell {
 public:
  virtual ~Shell() = default;
  // Runs the sysop's command interpreter interactively on the sysop's terminal, with the
  // terminal in its normal mode and cleared, and blocks until it ends. A caller hanging up or
  // an end signal (SIGHUP, SIGTERM) meanwhile ends it at once (kCut). The local screen is
  // shown again at the next Present. Throws Fault when the interpreter cannot be started,
  // after saying so on the terminal where it stays once the door's screen is gone.
  virtual ShellEnd Run() = 0;
};

// No sysop terminal (a door running headless): there is nobody to run a shell for. Run throws
// Fault 68 "Device unavailable".
class NoShell : public Shell {
 public:
  ShellEnd Run() override;
};

// The one NoShell, for a platform without a sysop terminal.
Shell& NoShellInstance();

}  // namespace lintel

#endif  // PLATFORM_SHELL_H_

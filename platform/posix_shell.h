// The sysop's shell on Linux: $SHELL (an absolute path), else /bin/sh, run interactively on the
// sysop's terminal.
//
// The interpreter runs in a process group of its own, which holds the terminal's foreground
// while it runs, so that the sysop's ^C and ^Z reach it and not the door (an interpreter that
// stops is continued within a second: nothing else would). Its standard input, output and
// error are the descriptors of the sysop's terminal that the door was given; every other
// descriptor of the door is closed on exec, so nothing of the caller's line reaches it. An
// interpreter that cannot be started is said on the terminal's normal screen before the fault
// is thrown. The door waits for it without spinning and
// watches the caller's line and the end signals meanwhile: on a hang-up or SIGHUP/SIGTERM the
// interpreter's group gets SIGHUP (SIGKILL half a second later if it is still there), and Run
// returns kCut at once.
#ifndef PLATFORM_POSIX_SHELL_H_
#define PLATFORM_POSIX_SHELL_H_

#include <sys/types.h>

#include <string>

#include "platform/shell.h"

namespace lintel {

class CursesTerminal;
class Line;

class PosixShell : public Shell {
 public:
  // `terminal` shows the door on the terminal of `in_fd` and `out_fd`; `line` is the caller's.
  PosixShell(CursesTerminal& terminal, int in_fd, int out_fd, Line& line)
      : terminal_(terminal), in_fd_(in_fd), out_fd_(out_fd), line_(line) {}
  ShellEnd Run() override;

  // The interpreter to run: $SHELL when it names an absolute path, else /bin/sh.
  static std::string Program(const char* shell_variable);

 private:
  // Starts the interpreter `program` as `pid`, in the terminal's foreground; 0, or the errno
  // of a start that failed (the terminal's foreground then is the door's again).
  int Start(const std::string& program, pid_t& pid);
  // Waits until the interpreter `pid` ends or the visit must end.
  ShellEnd Watch(int pid);
  // Ends the interpreter's process group and reaps the interpreter.
  void EndGroup(int pid, int pidfd);
  // Gives the terminal's foreground to process group `pgid`.
  void GiveTerminal(int pgid);

  CursesTerminal& terminal_;
  int in_fd_;
  int out_fd_;
  Line& line_;
};

}  // namespace lintel

#endif  // PLATFORM_POSIX_SHELL_H_

#include "platform/posix_shell.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/curses_terminal.h"
#include "platform/descriptor.h"
#include "platform/fault.h"
#include "platform/line.h"
#include "platform/signals.h"

namespace lintel {

namespace {

// How long the interpreter has to go after SIGHUP before SIGKILL follows.
constexpr int kHangUpGraceMs = 500;
// A line whose carrier drop shows in no descriptor is still looked at once a second.
constexpr int kCarrierCheckMs = 1000;

// In the child, between fork and exec: only async-signal-safe calls. Never returns; when the
// exec fails its errno goes back through `report_fd`.
[[noreturn]] void StartInterpreter(const char* program, int in_fd, int out_fd, int report_fd) {
  setpgid(0, 0);
  // Taking the terminal's foreground from the background would stop us with SIGTTOU.
  signal(SIGTTOU, SIG_IGN);
  tcsetpgrp(in_fd, getpid());
  // The door ignores SIGPIPE and blocks nothing the interpreter should see: defaults again.
  for (int s : {SIGPIPE, SIGTTOU, SIGTTIN, SIGTSTP, SIGINT, SIGQUIT, SIGHUP, SIGTERM}) {
    signal(s, SIG_DFL);
  }
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);

  if (in_fd != 0) dup2(in_fd, 0);
  if (out_fd != 1) dup2(out_fd, 1);
  dup2(out_fd, 2);
  // Whatever else the door holds (the caller's line above all) is closed on exec.
  if (close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) != 0) {
    long max = sysconf(_SC_OPEN_MAX);
    if (max < 0 || max > 65536) max = 65536;
    for (int fd = 3; fd < max; ++fd) fcntl(fd, F_SETFD, FD_CLOEXEC);
  }

  const char* name = program;
  for (const char* p = program; *p != '\0'; ++p) {
    if (*p == '/') name = p + 1;
  }
  execl(program, name, static_cast<char*>(nullptr));
  int err = errno;
  [[maybe_unused]] ssize_t ignored = write(report_fd, &err, sizeof err);
  _exit(127);
}

// A descriptor that becomes readable when process `pid` ends; -1 on a kernel without them.
// (Called through syscall: the C library's declaration is not usable from C++ everywhere.)
int OpenPidFd(pid_t pid) { return static_cast<int>(syscall(SYS_pidfd_open, pid, 0)); }

// Runs `f` with SIGTTOU blocked: a background process may then still set the foreground.
template <typename F>
void WithoutTtou(F f) {
  sigset_t ttou, old;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  sigprocmask(SIG_BLOCK, &ttou, &old);
  f();
  sigprocmask(SIG_SETMASK, &old, nullptr);
}

}  // namespace

std::string PosixShell::Program(const char* shell_variable) {
  if (shell_variable != nullptr && shell_variable[0] == '/') return shell_variable;
  return "/bin/sh";
}

void PosixShell::GiveTerminal(int pgid) {
  WithoutTtou([&] { tcsetpgrp(in_fd_, pgid); });
}

ShellEnd PosixShell::Run() {
  const std::string program = Program(std::getenv("SHELL"));
  terminal_.Suspend();
  // The door's screen comes back on every way out, a fault included.
  struct Resumer {
    CursesTerminal& terminal;
    ~Resumer() { terminal.Resume(); }
  } resumer{terminal_};

  pid_t pid = -1;
  const int err = Start(program, pid);
  if (err != 0) {
    // Said on the terminal's normal screen, which the sysop is left with when the door's
    // screen is gone at its end (the fault report on the door's screen does not stay there).
    const std::string said = std::string(FaultMessage(FaultFromErrno(err))) + ": the shell " +
                             program + " cannot be started (" + std::strerror(err) + ")\r\n";
    WithoutTtou([&] { [[maybe_unused]] ssize_t n = write(out_fd_, said.data(), said.size()); });
    ThrowErrno(err, "shell: cannot start " + program);
  }

  ShellEnd end = Watch(pid);
  GiveTerminal(getpgrp());
  return end;
}

int PosixShell::Start(const std::string& program, pid_t& pid) {
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return errno;
  Descriptor report_read(report[0]);
  Descriptor report_write(report[1]);

  const pid_t own_group = getpgrp();
  pid = fork();
  if (pid < 0) return errno;
  if (pid == 0) StartInterpreter(program.c_str(), in_fd_, out_fd_, report[1]);

  report_write.reset();
  setpgid(pid, pid);  // as the child does itself: whichever comes first
  GiveTerminal(pid);

  // The report pipe closes on a successful exec; an errno on it means the exec failed.
  int err = 0;
  ssize_t got;
  do {
    got = read(report_read.get(), &err, sizeof err);
  } while (got < 0 && errno == EINTR);
  if (got != static_cast<ssize_t>(sizeof err)) return 0;
  waitpid(pid, nullptr, 0);
  GiveTerminal(own_group);
  return err;
}

ShellEnd PosixShell::Watch(int pid) {
  // Without a pid descriptor the once-a-second look finds the end.
  Descriptor pidfd(OpenPidFd(pid));
  for (;;) {
    int status = 0;
    pid_t done = waitpid(pid, &status, WNOHANG | WUNTRACED);
    if (done == pid && WIFSTOPPED(status)) {
      // Stopped (^Z on a program that does not catch it, a shell's "suspend"): nothing would
      // ever continue it, and the sysop's terminal would stay with a stopped group for good.
      // It goes on; at most once a look, so one that keeps stopping itself costs no spin.
      kill(-pid, SIGCONT);
    } else if (done == pid || (done < 0 && errno == ECHILD)) {
      return ShellEnd::kLeft;
    }
    if (HangUpSignalled() || line_.CarrierLost()) {
      EndGroup(pid, pidfd.get());
      return ShellEnd::kCut;
    }

    struct pollfd fds[3];
    nfds_t n = 0;
    if (pidfd.is_open()) fds[n++] = {pidfd.get(), POLLIN, 0};
    if (SignalPipeFd() >= 0) fds[n++] = {SignalPipeFd(), POLLIN, 0};
    // Only the hang-up: bytes the caller types meanwhile wait for the door.
    if (line_.PollFd() >= 0) fds[n++] = {line_.PollFd(), POLLRDHUP, 0};
    if (poll(fds, n, kCarrierCheckMs) > 0 && SignalPipeFd() >= 0) DrainSignalPipe();
  }
}

void PosixShell::EndGroup(int pid, int pidfd) {
  kill(-pid, SIGHUP);
  kill(-pid, SIGCONT);  // a stopped job takes its SIGHUP too
  if (pidfd >= 0) {
    struct pollfd exited = {pidfd, POLLIN, 0};
    poll(&exited, 1, kHangUpGraceMs);
  } else {
    struct timespec step = {0, 50 * 1000 * 1000};
    for (int waited = 0; waited < kHangUpGraceMs; waited += 50) {
      if (waitpid(pid, nullptr, WNOHANG) == pid) return;
      nanosleep(&step, nullptr);
    }
  }
  if (waitpid(pid, nullptr, WNOHANG) == pid) return;
  kill(-pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

}  // namespace lintel

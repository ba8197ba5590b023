// SIGHUP and SIGTERM (and SIGINT, SIGQUIT) only set a flag and write a byte to a self-pipe; the
// waiter polls the pipe's read end, so a signal ends any wait at once. They are installed without
// SA_RESTART so that a blocking call they interrupt returns to the door's own flow.
#include "platform/signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>

namespace lintel {

namespace {

volatile sig_atomic_t g_hang_up = 0;
volatile sig_atomic_t g_resized = 0;
int g_pipe[2] = {-1, -1};

// Wakes the waiting loop. Async-signal-safe.
void WakeWaiter() {
  if (g_pipe[1] >= 0) {
    char byte = 1;
    // The pipe is non-blocking: when it is full a wake-up is already pending.
    [[maybe_unused]] ssize_t ignored = write(g_pipe[1], &byte, 1);
  }
}

void OnHangUp(int) {
  int saved = errno;
  g_hang_up = 1;
  WakeWaiter();
  errno = saved;
}

void OnResize(int) {
  int saved = errno;
  g_resized = 1;
  WakeWaiter();
  errno = saved;
}

}  // namespace

void InstallSignalHandlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;

  if (pipe2(g_pipe, O_NONBLOCK | O_CLOEXEC) != 0) g_pipe[0] = g_pipe[1] = -1;

  struct sigaction ignore = {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, nullptr);

  struct sigaction hang_up = {};
  hang_up.sa_handler = OnHangUp;
  sigemptyset(&hang_up.sa_mask);
  hang_up.sa_flags = 0;  // no SA_RESTART: poll and blocking writes return EINTR
  sigaction(SIGHUP, &hang_up, nullptr);
  sigaction(SIGTERM, &hang_up, nullptr);
  // Sent from outside (the door's own terminal is raw), these end the visit the same way, so
  // that the terminal and the line come back and the drop file is written.
  sigaction(SIGINT, &hang_up, nullptr);
  sigaction(SIGQUIT, &hang_up, nullptr);

  // The sysop's terminal was resized: the presenter repaints (platform/curses_terminal.h).
  // Installed before the terminal is taken over, so that curses leaves the signal to us.
  struct sigaction resize = {};
  resize.sa_handler = OnResize;
  sigemptyset(&resize.sa_mask);
  resize.sa_flags = SA_RESTART;
  sigaction(SIGWINCH, &resize, nullptr);

  // Only now that the handlers stand: a signal left pending arrives here, and sets the flag.
  sigset_t ends;
  sigemptyset(&ends);
  for (int s : {SIGHUP, SIGTERM, SIGINT, SIGQUIT}) sigaddset(&ends, s);
  sigprocmask(SIG_UNBLOCK, &ends, nullptr);
}

bool HangUpSignalled() { return g_hang_up != 0; }

bool TakeResizeSignal() {
  if (g_resized == 0) return false;
  g_resized = 0;
  return true;
}

void ResetSignals() {
  g_hang_up = 0;
  g_resized = 0;
  DrainSignalPipe();
}

int SignalPipeFd() { return g_pipe[0]; }

void DrainSignalPipe() {
  if (g_pipe[0] < 0) return;
  char buf[64];
  while (read(g_pipe[0], buf, sizeof buf) > 0) {
  }
}

}  // namespace lintel

/*
 * A fixed table of slots holds what is needed to put terminals back, so that a signal handler can
 * read it without allocating or locking. Registering installs the fatal-signal handlers once and
 * fills a free slot; forgetting only clears its flag. On a fatal signal the handler restores each
 * slot in use, reinstates the earlier action and raises the signal again.
 */
#include "platform/terminal_crash.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace lintel {
namespace {

constexpr int kSlots = 4;
constexpr int kFatalSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE};

struct CrashTerminal {
  volatile sig_atomic_t in_use = 0;
  int fd = -1;
  struct termios mode {};
  char reset[128] = {};
  size_t reset_length = 0;
};

CrashTerminal g_terminals[kSlots];
struct sigaction g_previous[sizeof kFatalSignals / sizeof kFatalSignals[0]];
bool g_installed = false;

void OnFatalSignal(int sig) {
  RestoreCrashTerminals();
  // Hand the signal on: to the handler that was there before us, else the default action.
  for (size_t i = 0; i < sizeof kFatalSignals / sizeof kFatalSignals[0]; ++i) {
    // This must come before raise: with OnFatalSignal still installed and SA_NODEFER set, the
    // raise would enter it again without end.
    if (kFatalSignals[i] == sig) sigaction(sig, &g_previous[i], nullptr);
  }
  raise(sig);
}

void InstallFatalHandlers() {
  // A second installation would save OnFatalSignal itself as the previous action, and the signal
  // could then never be passed on.
  if (g_installed) return;
  g_installed = true;
  struct sigaction action {};
  action.sa_handler = OnFatalSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_NODEFER;  // the re-raise inside the handler must be delivered
  for (size_t i = 0; i < sizeof kFatalSignals / sizeof kFatalSignals[0]; ++i) {
    sigaction(kFatalSignals[i], &action, &g_previous[i]);
  }
}

}  // namespace

int RegisterCrashTerminal(int fd, const struct termios& mode, std::string_view reset_bytes) {
  InstallFatalHandlers();
  for (int slot = 0; slot < kSlots; ++slot) {
    CrashTerminal& t = g_terminals[slot];
    if (t.in_use) continue;
    t.fd = fd;
    t.mode = mode;
    // At most 127 bytes are kept; 200 given become the first 127. The length is stored because
    // write needs no terminator.
    t.reset_length = std::min(reset_bytes.size(), sizeof t.reset - 1);
    std::memcpy(t.reset, reset_bytes.data(), t.reset_length);
    t.in_use = 1;  // last: a signal sees a slot only once it is complete
    return slot;
  }
  return -1;
}

void ForgetCrashTerminal(int slot) {
  // The range check lets a caller hand back the -1 of a full table.
  if (slot >= 0 && slot < kSlots) g_terminals[slot].in_use = 0;
}

void RestoreCrashTerminals() {
  for (CrashTerminal& t : g_terminals) {
    if (!t.in_use) continue;
    if (t.reset_length > 0) {
      ssize_t ignored = write(t.fd, t.reset, t.reset_length);
      (void)ignored;
    }
    tcsetattr(t.fd, TCSANOW, &t.mode);
  }
}

}  // namespace lintel

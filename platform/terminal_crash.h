// Giving the sysop's terminal back when the door dies of a fatal signal. A terminal in raw mode
// with the cursor hidden would be left unusable otherwise. The terminal object registers the
// mode to restore and the bytes that end its screen; the handlers of SIGSEGV, SIGABRT, SIGBUS
// and SIGFPE (installed with the first registration) put every registered terminal back, then
// let the signal take its course (the handler that was there before, or the default action).
#ifndef PLATFORM_TERMINAL_CRASH_H_
#define PLATFORM_TERMINAL_CRASH_H_

#include <termios.h>

#include <string_view>

namespace lintel {

// Registers a terminal: its descriptor, the mode to restore, and bytes to write to it first
// (leave the alternate screen, show the cursor, plain attributes; cut at 127 bytes). Returns a
// slot for ForgetCrashTerminal, or -1 when all slots are taken (nothing is restored then).
int RegisterCrashTerminal(int fd, const struct termios& mode, std::string_view reset_bytes);
void ForgetCrashTerminal(int slot);

// Restores every registered terminal. Async-signal-safe.
void RestoreCrashTerminals();

}  // namespace lintel

#endif  // PLATFORM_TERMINAL_CRASH_H_

// Signals of a Linux BBS: SIGHUP is the caller hanging up; SIGTERM (and SIGINT or SIGQUIT sent
// from outside) ends the visit like a hang-up; SIGWINCH is the sysop's terminal resized;
// SIGPIPE never kills the door. Handlers only set flags and write a byte to a pipe that the
// waiting loop watches, so a signal wakes the door at once and is taken up in its own flow.
#ifndef PLATFORM_SIGNALS_H_
#define PLATFORM_SIGNALS_H_

namespace lintel {

// Installs the handlers (once per process), then unblocks the four end signals, which a BBS may
// have left blocked for the programs it starts; one that is pending is taken up at once. The
// door calls it first thing in main().
void InstallSignalHandlers();
// True once SIGHUP, SIGTERM, SIGINT or SIGQUIT arrived.
bool HangUpSignalled();
// True when the sysop's terminal was resized (SIGWINCH) since the last call, which forgets it.
// The signal also wakes the waiting loop, so the terminal is repainted at once.
bool TakeResizeSignal();
// Forgets the signals (tests).
void ResetSignals();
// The read end of the signal pipe, for poll(); -1 before InstallSignalHandlers. Reading drains it.
int SignalPipeFd();
void DrainSignalPipe();

}  // namespace lintel

#endif  // PLATFORM_SIGNALS_H_

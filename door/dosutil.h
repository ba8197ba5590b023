// Small DOS services: a wait, two presence tests, a keyboard flush and the DOS version.
#ifndef DOOR_DOSUTIL_H_
#define DOOR_DOSUTIL_H_

#include <string>

#include "door/door.h"

namespace lintel {

// The door's one way of blocking: sends what it gathered for the caller (SerialFlush), brings
// the sysop's terminal up to date, and waits in the platform's waiter for up to `timeout_ms`
// or until what `what` watches is ready.
void WaitForEvents(Door& door, int64_t timeout_ms, WaitFor what);
// A caller who hung up (or an end signal) ends the visit now when the door takes the event up.
// True when the wait should end all the same: the door did not take the end up (the line closed
// for the idle refresh, or the caller hanging up meanwhile; no line yet at start-up; the door
// already ending). Every wait of the
// door runs it on each wake-up.
bool WaitEndsOnHangUp(Door& door);
// Waits n units of 18 timer ticks (just under a second each). A caller hanging up or an end
// signal (SIGHUP, SIGTERM) ends the wait at once: the visit ends there (LostCarrier) when the
// door takes the event up, otherwise the wait just returns and the flow goes on to its end.
void Delay(Door& door, int n);
// Waits up to n units; a local key ends the wait early (and is consumed).
void DelayOrKey(Door& door, int n);
// -1 when no regular file is found (an empty path, a directory, a pipe or a device too).
int FileMissing(Door& door, const std::string& path);
// -1 when a regular file can be opened for reading; an empty path and every failure 0.
int FileExists(Door& door, const std::string& path);
void FlushKeyboard(Door& door);
void DosVersion(Door& door, int& major, int& minor);

}  // namespace lintel

#endif  // DOOR_DOSUTIL_H_

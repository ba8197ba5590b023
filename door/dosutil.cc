// DOS services on the platform. Waits block in the platform's Waiter instead of counting timer
// ticks in a busy loop; a caller hanging up or an end signal during a wait ends it at once.
#include "door/dosutil.h"

#include "door/serial.h"

namespace lintel {

namespace {

// Waits until `units` x 18 timer ticks have passed, or a local key arrives when `key_ends` (the
// key is consumed). Returns at once on n <= 0.
void WaitUnits(Door& door, int units, bool key_ends) {
  if (units <= 0) return;
  Platform& os = door.os;
  int64_t deadline = os.clock.MonotonicMillis() + MillisFromTicks(int64_t{units} * 18);
  for (;;) {
    if (WaitEndsOnHangUp(door)) return;
    if (key_ends && !os.keyboard.ReadKey().empty()) return;
    int64_t left = deadline - os.clock.MonotonicMillis();
    if (left <= 0) return;
    WaitForEvents(door, left, key_ends ? WaitFor::kKey : WaitFor::kHangUp);
  }
}

// The path up to its first NUL: callers end paths with one, as DOS wants them.
std::string BeforeNul(const std::string& path) { return path.substr(0, path.find('\0')); }

}  // namespace

void WaitForEvents(Door& door, int64_t timeout_ms, WaitFor what) {
  SerialFlush(door);
  door.os.presenter.Present(door.os.screen);
  door.os.waiter.Wait(timeout_ms, what);
}

bool WaitEndsOnHangUp(Door& door) {
  if (SerialCarrierLost(door)) TakeUpEvents(door);
  // An end that the door did not take up still ends the wait at once: a host sends SIGKILL a
  // few seconds after SIGTERM, and the write-back must come first. A caller who hung up while
  // the line was closed for its refresh is found gone when it is opened again.
  return door.os.system.EndRequested() || SerialCarrierLost(door) || door.os.line.GoneWhileClosed();
}

void Delay(Door& door, int n) { WaitUnits(door, n, false); }

void DelayOrKey(Door& door, int n) { WaitUnits(door, n, true); }

int FileMissing(Door& door, const std::string& path) {
  std::string p = BeforeNul(path);
  if (p.empty()) return -1;
  return door.os.files.HasAttributes(p) ? 0 : -1;
}

int FileExists(Door& door, const std::string& path) {
  // The whole path is tested: a DOS call's 79-character cut would make an ordinary deep Linux
  // path (a BBS's node directory) look missing.
  std::string p = BeforeNul(path);
  if (p.empty()) return 0;
  return door.os.files.CanOpenForReading(p) ? -1 : 0;
}

void FlushKeyboard(Door& door) {
  while (!door.os.keyboard.ReadKey().empty()) {
  }
}

void DosVersion(Door& door, int& major, int& minor) {
  door.os.system.DosVersion(major, minor);
  if (major == 0) major = 1;
}

}  // namespace lintel

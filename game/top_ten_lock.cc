// The top-ten lock: the wait of a node whose caller's game has ended while other nodes update
// the list. Many nodes may end at once (a board's busiest minute), each holding the lock for
// one update; a node waits its turn for as long as the others get on with theirs, and gives up
// only on a holder that has made no progress for a while: a node that hangs in its update.
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "door/dosutil.h"
#include "door/serial.h"
#include "game/top_ten.h"
#include "platform/fault.h"
#include "platform/files.h"

namespace bramwell {

using lintel::Door;

namespace {

// How long the holder of the lock may go without progress before a waiting node takes it for
// stuck (fault 70): an update takes milliseconds, even on a slow disk.
constexpr int64_t kStuckHolderMillis = 10000;
// How long one sleep on the lock lasts before the node looks at its caller's line and at the
// other nodes' progress again.
constexpr int64_t kLookAgainMillis = 250;

}  // namespace

TopTenLock::TopTenLock(Door& door) : lock_(door.os.files.OpenLock(TopTenLockFile(door))) {
  if (lock_->TryLock()) return;
  lintel::Clock& clock = door.os.clock;
  lintel::Files& files = door.os.files;
  // Every update, by any copy of the door, replaces the data file, so a new stamp of it is a
  // node getting on with its turn. The lock file itself stays as it is.
  const std::string data = TopTenDataFile(door);
  std::string seen = files.Stamp(data);
  int64_t progress_at = clock.MonotonicMillis();
  // What was gathered for the caller goes out before the wait.
  lintel::SerialFlush(door);
  door.os.presenter.Present(door.os.screen);
  for (;;) {
    // A hung-up caller raises the carrier event here; taking it up ends the visit, as at any
    // other wait. On a local visit the end signal does the same.
    lintel::SerialCarrierLost(door);
    lintel::TakeUpEvents(door);
    const int64_t now = clock.MonotonicMillis();
    std::string stamp = files.Stamp(data);
    if (stamp != seen) {
      seen = std::move(stamp);
      progress_at = now;
    } else if (now - progress_at >= kStuckHolderMillis) {
      throw lintel::Fault(lintel::kFaultPermissionDenied, 0,
                          "top-ten lock held by a node that makes no progress");
    }
    const int64_t left = progress_at + kStuckHolderMillis - now;
    if (door.os.waiter.WaitForLock(*lock_, std::min(kLookAgainMillis, left))) return;
  }
}

}  // namespace bramwell

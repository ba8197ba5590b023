#include "game/record_lock.h"

#include "door/serial.h"
#include "platform/fault.h"

namespace bramwell {

RangeLock::RangeLock(lintel::Door& door, lintel::RecordFile& file, int64_t offset, int64_t len)
    : file_(file), offset_(offset), len_(len) {
  lintel::Platform& os = door.os;
  const int64_t start = os.clock.MonotonicMillis();
  while (!file.TryLock(offset, len)) {
    // A hung-up caller raises the carrier event here; taking it up ends the visit.
    lintel::SerialCarrierLost(door);
    lintel::TakeUpEvents(door);
    if (os.clock.MonotonicMillis() - start >= kLockWaitMillis) {
      throw lintel::Fault(lintel::kFaultPermissionDenied, 0, "record lock held by another node");
    }
    os.waiter.Wait(kLockRetryMillis, lintel::WaitFor::kHangUp);
  }
}

RangeLock::~RangeLock() {
  try {
    file_.Unlock(offset_, len_);
  } catch (const lintel::Fault&) {
    // Closing the file drops the lock in any case.
  }
}

}  // namespace bramwell

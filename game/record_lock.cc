#include "game/record_lock.h"

#include "door/dosutil.h"
#include "door/serial.h"
#include "platform/fault.h"

namespace bramwell {

void WaitForLock(lintel::Door& door, const std::function<bool()>& try_lock, int64_t limit_ms,
                 int64_t retry_ms, const char* held) {
  lintel::Clock& clock = door.os.clock;
  const int64_t start = clock.MonotonicMillis();
  while (!try_lock()) {
    // A hung-up caller raises the carrier event here; taking it up ends the visit.
    lintel::SerialCarrierLost(door);
    lintel::TakeUpEvents(door);
    if (clock.MonotonicMillis() - start >= limit_ms) {
      throw lintel::Fault(lintel::kFaultPermissionDenied, 0, held);
    }
    lintel::WaitForEvents(door, retry_ms, lintel::WaitFor::kHangUp);
  }
}

RangeLock::RangeLock(lintel::Door& door, lintel::RecordFile& file, int64_t offset, int64_t len)
    : file_(file), offset_(offset), len_(len) {
  WaitForLock(
      door, [&] { return file.TryLock(offset, len); }, kLockWaitMillis, kLockRetryMillis,
      "record lock held by another node");
}

RangeLock::~RangeLock() {
  try {
    file_.Unlock(offset_, len_);
  } catch (const lintel::Fault&) {
    // Closing the file drops the lock in any case.
  }
}

}  // namespace bramwell

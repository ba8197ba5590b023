// Short record locks on a file that several nodes share. A lock that another node holds for a
// moment (while it reads or writes a record) is waited for, but never for ever and never past a
// hang-up: the wait looks at the caller's line between tries, so a caller who hangs up meanwhile
// ends the visit as usual (drop file written back), and a lock still held after
// kLockWaitMillis is fault 70 "Permission denied", as DOS refused a locked record.
#ifndef GAME_RECORD_LOCK_H_
#define GAME_RECORD_LOCK_H_

#include <cstdint>
#include <functional>

#include "door/door.h"
#include "platform/files.h"

namespace bramwell {

inline constexpr int64_t kLockWaitMillis = 5000;
inline constexpr int64_t kLockRetryMillis = 20;

// Calls `try_lock` until it succeeds, waiting `retry_ms` between tries (the door's one wait, so
// what it gathered for the caller goes out meanwhile). A caller hanging up ends the visit there;
// a lock still refused after `limit_ms` is fault 70 with `held` as its detail.
void WaitForLock(lintel::Door& door, const std::function<bool()>& try_lock, int64_t limit_ms,
                 int64_t retry_ms, const char* held);

// Holds an exclusive lock on [offset, offset + len) of `file` for its lifetime.
class RangeLock {
 public:
  RangeLock(lintel::Door& door, lintel::RecordFile& file, int64_t offset, int64_t len);
  ~RangeLock();
  RangeLock(const RangeLock&) = delete;
  RangeLock& operator=(const RangeLock&) = delete;

 private:
  lintel::RecordFile& file_;
  int64_t offset_;
  int64_t len_;
};

}  // namespace bramwell

#endif  // GAME_RECORD_LOCK_H_

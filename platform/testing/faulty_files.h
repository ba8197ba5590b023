// A Files that forwards to another and fails on command, for tests of what the door does when
// the disk lets it down (a full disk during the drop-file write-back, a locked player file).
// A failure is the fault of a chosen errno, thrown as PosixFiles would throw it; the presence
// tests, which never throw, answer false (or missing) instead. Files, records, lock files and
// names taken up for removal opened through the wrapper count their reads, writes, locks,
// unlocks and removals too, so a test can fail the write of one record. Every call is also kept in
// a trace, in order, with the path it was made on, so a test can fail each call of a whole visit in
// turn and know what each one was.
#ifndef PLATFORM_TESTING_FAULTY_FILES_H_
#define PLATFORM_TESTING_FAULTY_FILES_H_

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/files.h"

namespace lintel {

class FaultyFiles : public Files {
 public:
  // The operations that can be made to fail. kAny counts every one of them.
  enum class Op {
    kAny,
    kHasAttributes,
    kCanOpenForReading,
    kReadAll,
    kOpenInput,
    kOpenRecords,
    kReplace,
    kAppend,
    kRemove,
    kInputRead,    // InputFile::Read
    kRecordRead,   // RecordFile::ReadAt
    kRecordWrite,  // RecordFile::WriteAt
    kRecordLock,   // RecordFile::Lock and TryLock
    kOpenLock,
    kRecordUnlock,  // RecordFile::Unlock
    kLockFileLock,  // LockFile::TryLock and LockWithin
    kLockFileUnlock,
    kFlushReplace,
    kKindOf,
    kCheckReplace,
    kOpenToRemove,
    kRemovableLock,    // RemovableFile::TryLock
    kRemovableRemove,  // RemovableFile::Remove
  };

  // One call as the trace keeps it: the operation and the path it was made on (for the calls
  // of an opened file, the path it was opened by).
  struct Call {
    Op op;
    std::string path;
  };

  // `target` must outlive the wrapper, and the wrapper the files it opens.
  explicit FaultyFiles(Files& target) : target_(target) {}

  // The `n`th call (from 1, counted from now) of `op` fails with `err`.
  void FailNth(Op op, int n, int err);
  // Every call of `op` fails with `err` from now on.
  void FailEvery(Op op, int err);
  // No more failures; the counts go on.
  void Heal() { rules_.clear(); }
  // A slower disk: each flush to the disk calls `pause` first (a bench sleeps there, a test
  // moves its clock or looks at what is held meanwhile). A Replace that flushes makes one flush
  // for its content and, with Flush::kToDisk, one more for its name; FlushReplace makes one.
  void SlowFlushes(std::function<void()> pause) { flush_pause_ = std::move(pause); }
  // Calls of `op` so far (kAny: of all operations), failed ones included.
  int Calls(Op op) const;
  // Every call so far, failed ones included, in order: the Nth of kAny is Trace()[N - 1].
  const std::vector<Call>& Trace() const { return trace_; }

  // Never fails: locating has no failure of its own.
  std::string Locate(const std::string& path) override { return target_.Locate(path); }
  bool HasAttributes(const std::string& path) override;
  // A failure answers kMissing.
  NameKind KindOf(const std::string& path) override;
  bool CanOpenForReading(const std::string& path) override;
  std::string ReadAll(const std::string& path) override;
  std::unique_ptr<InputFile> OpenInput(const std::string& path) override;
  std::unique_ptr<RecordFile> OpenRecords(const std::string& path, bool create) override;
  std::unique_ptr<LockFile> OpenLock(const std::string& path) override;
  using Files::Replace;
  void Replace(const std::string& path, const std::string& content, Flush flush) override;
  void FlushReplace(const std::string& path) override;
  // Never fails, like the real one.
  std::string Stamp(const std::string& path) override { return target_.Stamp(path); }
  void CheckReplace(const std::string& path) override;
  void Append(const std::string& path, const std::string& content) override;
  void Remove(const std::string& path) override;
  std::unique_ptr<RemovableFile> OpenToRemove(const std::string& path) override;
  void RemoveStaleTemporaries(const std::string& path) override {
    target_.RemoveStaleTemporaries(path);
  }

  // Counts a call of `op` on `path`; returns the errno it is to fail with, or 0. (Used by the
  // wrappers of opened files.)
  int Count(Op op, const std::string& path);
  // Counts a call of `op` on `path` and throws its failure, if any, as the failure of `verb`
  // ("read", "replace") on that path.
  void MaybeFail(Op op, const std::string& verb, const std::string& path);

 private:
  struct Rule {
    int err = 0;
    int at = 0;  // the call number of `op` that fails; 0: every call
  };

  void FlushPause(int flushes) {
    for (int i = 0; flush_pause_ && i < flushes; ++i) flush_pause_();
  }

  Files& target_;
  std::function<void()> flush_pause_;
  std::map<Op, int> calls_;
  std::map<Op, Rule> rules_;
  std::vector<Call> trace_;
};

}  // namespace lintel

#endif  // PLATFORM_TESTING_FAULTY_FILES_H_

/*
 * Puts a counting and failing layer in front of another Files. A counted operation first goes
 * through Count, which adds it to the trace, raises the counters and looks up the rules; except in
 * FlushReplace, a failure that is due keeps the call from the target. MaybeFail turns the errno
 * into a thrown fault, while the presence tests turn it into their negative answer. Opened files
 * come back in wrappers that own the real file and report to the same FaultyFiles, so a count runs
 * across all files of a kind and not per file.
 */
#include "platform/testing/faulty_files.h"

#include <utility>

#include "platform/fault.h"

namespace lintel {

namespace {

// The path is kept only for the trace and the fault's message. Size is passed on uncounted, so no
// rule can make it fail.
class FaultyInputFile : public InputFile {
 public:
  FaultyInputFile(FaultyFiles& files, std::unique_ptr<InputFile> file, std::string path)
      : files_(files), file_(std::move(file)), path_(std::move(path)) {}
  int64_t Size() override { return file_->Size(); }
  size_t Read(char* buf, size_t n) override {
    files_.MaybeFail(FaultyFiles::Op::kInputRead, "read", path_);
    return file_->Read(buf, n);
  }

 private:
  FaultyFiles& files_;
  std::unique_ptr<InputFile> file_;
  std::string path_;
};

class FaultyRecordFile : public RecordFile {
 public:
  FaultyRecordFile(FaultyFiles& files, std::unique_ptr<RecordFile> file, std::string path)
      : files_(files), file_(std::move(file)), path_(std::move(path)) {}
  int64_t Size() override { return file_->Size(); }
  size_t ReadAt(int64_t offset, char* buf, size_t n) override {
    files_.MaybeFail(FaultyFiles::Op::kRecordRead, "read", path_);
    return file_->ReadAt(offset, buf, n);
  }
  void WriteAt(int64_t offset, const char* buf, size_t n) override {
    // The failure comes before the real write, so the target's record keeps its bytes: an injected
    // failure is never a partial write.
    files_.MaybeFail(FaultyFiles::Op::kRecordWrite, "write", path_);
    file_->WriteAt(offset, buf, n);
  }
  void Lock(int64_t offset, int64_t len) override {
    files_.MaybeFail(FaultyFiles::Op::kRecordLock, "lock", path_);
    file_->Lock(offset, len);
  }
  bool TryLock(int64_t offset, int64_t len) override {
    // Shares its count with Lock: after one Lock, the next TryLock is call 2 of kRecordLock. An
    // injected failure is thrown, so it cannot be mistaken for a false from the target.
    files_.MaybeFail(FaultyFiles::Op::kRecordLock, "lock", path_);
    return file_->TryLock(offset, len);
  }
  void Unlock(int64_t offset, int64_t len) override {
    // When this throws, the target's Unlock has not been called.
    files_.MaybeFail(FaultyFiles::Op::kRecordUnlock, "unlock", path_);
    file_->Unlock(offset, len);
  }

 private:
  FaultyFiles& files_;
  std::unique_ptr<RecordFile> file_;
  std::string path_;
};

class FaultyLockFile : public LockFile {
 public:
  FaultyLockFile(FaultyFiles& files, std::unique_ptr<LockFile> file, std::string path)
      : files_(files), file_(std::move(file)), path_(std::move(path)) {}
  bool TryLock() override {
    files_.MaybeFail(FaultyFiles::Op::kLockFileLock, "lock", path_);
    return file_->TryLock();
  }
  bool LockWithin(int64_t timeout_ms) override {
    // An injected failure is thrown at once, without spending any of `timeout_ms`.
    files_.MaybeFail(FaultyFiles::Op::kLockFileLock, "lock", path_);
    return file_->LockWithin(timeout_ms);
  }
  void Unlock() override {
    files_.MaybeFail(FaultyFiles::Op::kLockFileUnlock, "unlock", path_);
    file_->Unlock();
  }

 private:
  FaultyFiles& files_;
  std::unique_ptr<LockFile> file_;
  std::string path_;
};

// Path and Kind are answered by the held file and not counted; only TryLock and Remove can be made
// to fail.
class FaultyRemovableFile : public RemovableFile {
 public:
  FaultyRemovableFile(FaultyFiles& files, std::unique_ptr<RemovableFile> file, std::string path)
      : files_(files), file_(std::move(file)), path_(std::move(path)) {}
  const std::string& Path() const override { return file_->Path(); }
  NameKind Kind() const override { return file_->Kind(); }
  bool TryLock() override {
    files_.MaybeFail(FaultyFiles::Op::kRemovableLock, "lock", path_);
    return file_->TryLock();
  }
  bool Remove() override {
    files_.MaybeFail(FaultyFiles::Op::kRemovableRemove, "delete", path_);
    return file_->Remove();
  }

 private:
  FaultyFiles& files_;
  std::unique_ptr<RemovableFile> file_;
  std::string path_;
};

}  // namespace

// Stores an absolute call number: with 4 calls counted so far, `n` = 2 gives 6, the second call
// from now. `n` must be at least 1, since 0 before any call would store 0, which means every call.
// A new rule replaces the earlier one for the same `op`.
void FaultyFiles::FailNth(Op op, int n, int err) { rules_[op] = Rule{err, calls_[op] + n}; }

void FaultyFiles::FailEvery(Op op, int err) { rules_[op] = Rule{err, 0}; }

int FaultyFiles::Calls(Op op) const {
  auto it = calls_.find(op);
  return it == calls_.end() ? 0 : it->second;
}

// Each call raises two counters, its own and that of kAny, so `op` must be a real operation; kAny
// itself would be counted twice.
int FaultyFiles::Count(Op op, const std::string& path) {
  trace_.push_back({op, path});
  int err = 0;
  for (Op counted : {op, Op::kAny}) {
    int call = ++calls_[counted];
    auto rule = rules_.find(counted);
    // The count is raised before this test, so kAny keeps step with the trace even when the
    // operation's own rule has already fired. That rule comes first in the loop, so its errno wins
    // when both are due on one call.
    if (rule == rules_.end() || err != 0) continue;
    if (rule->second.at == 0 || rule->second.at == call) err = rule->second.err;
  }
  return err;
}

// Must be called before the target is, so that a failed operation has had no effect there. The
// message for a read of "a.dat" is "read a.dat (injected)".
void FaultyFiles::MaybeFail(Op op, const std::string& verb, const std::string& path) {
  if (int err = Count(op, path)) ThrowErrno(err, verb + " " + path + " (injected)");
}

bool FaultyFiles::HasAttributes(const std::string& path) {
  // With a failure due, && stops here and the target is not asked.
  return Count(Op::kHasAttributes, path) == 0 && target_.HasAttributes(path);
}

NameKind FaultyFiles::KindOf(const std::string& path) {
  return Count(Op::kKindOf, path) == 0 ? target_.KindOf(path) : NameKind::kMissing;
}

bool FaultyFiles::CanOpenForReading(const std::string& path) {
  return Count(Op::kCanOpenForReading, path) == 0 && target_.CanOpenForReading(path);
}

std::string FaultyFiles::ReadAll(const std::string& path) {
  MaybeFail(Op::kReadAll, "read", path);
  return target_.ReadAll(path);
}

std::unique_ptr<InputFile> FaultyFiles::OpenInput(const std::string& path) {
  MaybeFail(Op::kOpenInput, "open", path);
  return std::make_unique<FaultyInputFile>(*this, target_.OpenInput(path), path);
}

std::unique_ptr<RecordFile> FaultyFiles::OpenRecords(const std::string& path, bool create) {
  MaybeFail(Op::kOpenRecords, "open", path);
  return std::make_unique<FaultyRecordFile>(*this, target_.OpenRecords(path, create), path);
}

std::unique_ptr<LockFile> FaultyFiles::OpenLock(const std::string& path) {
  MaybeFail(Op::kOpenLock, "open lock", path);
  return std::make_unique<FaultyLockFile>(*this, target_.OpenLock(path), path);
}

void FaultyFiles::Replace(const std::string& path, const std::string& content, Flush flush) {
  MaybeFail(Op::kReplace, "replace", path);
  // Runs after the injected failure, which therefore costs no pause, and before the target's
  // Replace, so a `pause` that looks at the file finds it not yet replaced.
  FlushPause(flush == Flush::kToDisk ? 2 : flush == Flush::kContent ? 1 : 0);
  target_.Replace(path, content, flush);
}

void FaultyFiles::FlushReplace(const std::string& path) {
  // Never fails, like the real one: an injected failure is only counted.
  Count(Op::kFlushReplace, path);
  FlushPause(1);
  target_.FlushReplace(path);
}

void FaultyFiles::CheckReplace(const std::string& path) {
  // Uses the verb of Replace, so both failures carry the same text and only the trace tells them
  // apart.
  MaybeFail(Op::kCheckReplace, "replace", path);
  target_.CheckReplace(path);
}

void FaultyFiles::Append(const std::string& path, const std::string& content) {
  MaybeFail(Op::kAppend, "append", path);
  target_.Append(path, content);
}

void FaultyFiles::Remove(const std::string& path) {
  MaybeFail(Op::kRemove, "remove", path);
  target_.Remove(path);
}

std::unique_ptr<RemovableFile> FaultyFiles::OpenToRemove(const std::string& path) {
  MaybeFail(Op::kOpenToRemove, "open", path);
  std::unique_ptr<RemovableFile> file = target_.OpenToRemove(path);
  // A null from the target is passed on as null; a wrapper around it would look like an opened
  // file and crash at its first call.
  if (!file) return nullptr;
  return std::make_unique<FaultyRemovableFile>(*this, std::move(file), path);
}

}  // namespace lintel

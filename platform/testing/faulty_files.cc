#include "platform/testing/faulty_files.h"

#include <utility>

#include "platform/fault.h"

namespace lintel {

namespace {

class FaultyInputFile : public InputFile {
 public:
  FaultyInputFile(FaultyFiles& files, std::unique_ptr<InputFile> file)
      : files_(files), file_(std::move(file)) {}
  int64_t Size() override { return file_->Size(); }
  size_t Read(char* buf, size_t n) override {
    files_.MaybeFail(FaultyFiles::Op::kInputRead, "read");
    return file_->Read(buf, n);
  }

 private:
  FaultyFiles& files_;
  std::unique_ptr<InputFile> file_;
};

class FaultyRecordFile : public RecordFile {
 public:
  FaultyRecordFile(FaultyFiles& files, std::unique_ptr<RecordFile> file)
      : files_(files), file_(std::move(file)) {}
  int64_t Size() override { return file_->Size(); }
  size_t ReadAt(int64_t offset, char* buf, size_t n) override {
    files_.MaybeFail(FaultyFiles::Op::kRecordRead, "read");
    return file_->ReadAt(offset, buf, n);
  }
  void WriteAt(int64_t offset, const char* buf, size_t n) override {
    files_.MaybeFail(FaultyFiles::Op::kRecordWrite, "write");
    file_->WriteAt(offset, buf, n);
  }
  void Lock(int64_t offset, int64_t len) override {
    files_.MaybeFail(FaultyFiles::Op::kRecordLock, "lock");
    file_->Lock(offset, len);
  }
  bool TryLock(int64_t offset, int64_t len) override {
    files_.MaybeFail(FaultyFiles::Op::kRecordLock, "lock");
    return file_->TryLock(offset, len);
  }
  void Unlock(int64_t offset, int64_t len) override { file_->Unlock(offset, len); }

 private:
  FaultyFiles& files_;
  std::unique_ptr<RecordFile> file_;
};

}  // namespace

void FaultyFiles::FailNth(Op op, int n, int err) { rules_[op] = Rule{err, calls_[op] + n}; }

void FaultyFiles::FailEvery(Op op, int err) { rules_[op] = Rule{err, 0}; }

int FaultyFiles::Calls(Op op) const {
  auto it = calls_.find(op);
  return it == calls_.end() ? 0 : it->second;
}

int FaultyFiles::Count(Op op) {
  int err = 0;
  for (Op counted : {op, Op::kAny}) {
    int call = ++calls_[counted];
    auto rule = rules_.find(counted);
    if (rule == rules_.end() || err != 0) continue;
    if (rule->second.at == 0 || rule->second.at == call) err = rule->second.err;
  }
  return err;
}

void FaultyFiles::MaybeFail(Op op, const std::string& what) {
  if (int err = Count(op)) ThrowErrno(err, what + " (injected)");
}

bool FaultyFiles::HasAttributes(const std::string& path) {
  return Count(Op::kHasAttributes) == 0 && target_.HasAttributes(path);
}

bool FaultyFiles::CanOpenForReading(const std::string& path) {
  return Count(Op::kCanOpenForReading) == 0 && target_.CanOpenForReading(path);
}

std::string FaultyFiles::ReadAll(const std::string& path) {
  MaybeFail(Op::kReadAll, "read " + path);
  return target_.ReadAll(path);
}

std::unique_ptr<InputFile> FaultyFiles::OpenInput(const std::string& path) {
  MaybeFail(Op::kOpenInput, "open " + path);
  return std::make_unique<FaultyInputFile>(*this, target_.OpenInput(path));
}

std::unique_ptr<RecordFile> FaultyFiles::OpenRecords(const std::string& path, bool create) {
  MaybeFail(Op::kOpenRecords, "open " + path);
  return std::make_unique<FaultyRecordFile>(*this, target_.OpenRecords(path, create));
}

std::unique_ptr<LockFile> FaultyFiles::OpenLock(const std::string& path) {
  MaybeFail(Op::kOpenLock, "open lock " + path);
  return target_.OpenLock(path);
}

void FaultyFiles::Replace(const std::string& path, const std::string& content, Flush flush) {
  MaybeFail(Op::kReplace, "replace " + path);
  target_.Replace(path, content, flush);
}

void FaultyFiles::Append(const std::string& path, const std::string& content) {
  MaybeFail(Op::kAppend, "append " + path);
  target_.Append(path, content);
}

void FaultyFiles::Remove(const std::string& path) {
  MaybeFail(Op::kRemove, "remove " + path);
  target_.Remove(path);
}

}  // namespace lintel

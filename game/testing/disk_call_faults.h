// System calls that change the disk, failed on command, below the platform's file classes: the
// write, the flush and the rename inside a replace, the write and the close of an append, the
// write of a record. The game's test program carries its own definitions of these C library
// functions, to which the dynamic linker binds every call of the program and its libraries; each
// passes the call on unchanged unless a test on this thread has started counting, and then fails
// the one it was told to with the chosen errno, having done nothing.
#ifndef GAME_TESTING_DISK_CALL_FAULTS_H_
#define GAME_TESTING_DISK_CALL_FAULTS_H_

#include <functional>
#include <string>
#include <vector>

namespace bramwell {

class DiskCallFaults {
 public:
  enum class Call {
    kWrite,
    kPwrite,
    kFsync,
    kFdatasync,
    kClose,
    kRename,
    kLinkat,
    kUnlink,
    kFchmod,
    kFtruncate
  };

  // One call as the trace keeps it: the call, the file it was made on (as the system names
  // it), and the tag the test gave it.
  struct Traced {
    Call call;
    std::string path;
    int tag;
  };

  // Counts the calls of this thread from now on until the object goes, tagging each with what
  // `tag` answers at that moment (the number of the platform call in progress, say).
  explicit DiskCallFaults(std::function<int()> tag);
  ~DiskCallFaults();
  DiskCallFaults(const DiskCallFaults&) = delete;
  DiskCallFaults& operator=(const DiskCallFaults&) = delete;

  // The `n`th call counted (from 1) fails with `err`.
  void FailNth(int n, int err) {
    fail_at_ = n;
    err_ = err;
  }
  const std::vector<Traced>& Trace() const { return trace_; }

  static const char* NameOf(Call call);

  // Counts a call of `call` on `path`; the errno it is to fail with, or 0. (Used by the
  // definitions of the C library functions.)
  int Count(Call call, std::string path);

 private:
  std::function<int()> tag_;
  std::vector<Traced> trace_;
  int fail_at_ = 0;
  int err_ = 0;
};

}  // namespace bramwell

#endif  // GAME_TESTING_DISK_CALL_FAULTS_H_

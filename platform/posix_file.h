// Descriptor-level pieces of PosixFiles: the open-file classes it hands out and the mapping of a
// failed system call onto the door's fault, with "Path not found" told apart from "File not
// found" the way DOS tells them apart.
#ifndef PLATFORM_POSIX_FILE_H_
#define PLATFORM_POSIX_FILE_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/files.h"

namespace lintel {

// Throws the fault for a failed operation `op` on the file `path` (as located). A missing file
// whose directory is missing too is "Path not found" (76), a missing file alone "File not
// found" (53); every other errno maps through FaultFromErrno.
[[noreturn]] void ThrowFileError(int err, const std::string& op, const std::string& path);

// Writes all `n` bytes, retrying short writes and EINTR. Returns 0, or the errno of the failure.
int WriteFully(int fd, const char* data, size_t n);

// Reads until `n` bytes or the end of the file, retrying EINTR. Returns the count, or -1 with
// errno set.
int64_t ReadFully(int fd, char* buf, size_t n);

// The directory part of a located path ("." when there is none).
std::string DirectoryOf(const std::string& path);

// An InputFile over an open descriptor, which it owns.
class PosixInputFile : public InputFile {
 public:
  PosixInputFile(int fd, std::string path, int64_t size);
  ~PosixInputFile() override;
  PosixInputFile(const PosixInputFile&) = delete;
  PosixInputFile& operator=(const PosixInputFile&) = delete;

  int64_t Size() override { return size_; }
  size_t Read(char* buf, size_t n) override;

 private:
  int fd_;
  std::string path_;
  int64_t size_;
};

// A RecordFile over an open read-write descriptor, which it owns. Locks are fcntl record locks.
class PosixRecordFile : public RecordFile {
 public:
  PosixRecordFile(int fd, std::string path);
  ~PosixRecordFile() override;
  PosixRecordFile(const PosixRecordFile&) = delete;
  PosixRecordFile& operator=(const PosixRecordFile&) = delete;

  int64_t Size() override;
  size_t ReadAt(int64_t offset, char* buf, size_t n) override;
  void WriteAt(int64_t offset, const char* buf, size_t n) override;
  void Lock(int64_t offset, int64_t len) override;
  void Unlock(int64_t offset, int64_t len) override;

 private:
  int fd_;
  std::string path_;
};

}  // namespace lintel

#endif  // PLATFORM_POSIX_FILE_H_

// Descriptor-level pieces of PosixFiles: the open-file classes it hands out and the mapping of a
// failed system call onto the door's fault, with "Path not found" told apart from "File not
// found" the way DOS tells them apart.
#ifndef PLATFORM_POSIX_FILE_H_
#define PLATFORM_POSIX_FILE_H_

#include <fcntl.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/descriptor.h"
#include "platform/files.h"

namespace lintel {

// Throws the fault for a failed operation `op` on the file `path` (as located). A missing file
// whose directory is missing too is "Path not found" (76), a missing file alone "File not
// found" (53); EINTR (a call that an end signal cut short) is EndSignalled; every other errno
// maps through FaultFromErrno.
[[noreturn]] void ThrowFileError(int err, const std::string& op, const std::string& path);

// Errno-like codes of the checks below, for ThrowFileError: a file to read that is a pipe, a
// device or a socket ("File not found"); a directory to read or write, and a pipe, a device or
// a socket to write ("Path/File access error"); a symbolic link that the door will not follow
// to write ("Permission denied"). The fault's text says which kind of file it was.
inline constexpr int kNotRegularFile = -1;
inline constexpr int kWrongKindOfFile = -2;  // a directory
inline constexpr int kLinkRefused = -3;
inline constexpr int kNotRegularToWrite = -4;

// Opens a located path for reading. Only a regular file is opened: anything else is not even
// opened when it can be told by its name, and the open never blocks (a named pipe swapped in
// meanwhile is refused after a non-blocking open). An open that an end signal interrupts
// throws EndSignalled; other failures throw their fault.
int OpenRegularForReading(const std::string& located);

// Opens a located path for writing with `flags` (O_WRONLY or O_RDWR, O_APPEND, O_CREAT). A
// symbolic link (or a chain of them) is followed only when every link has the owner of the
// file it leads to, the rule Linux applies to links in shared directories; a link of another
// owner, or one that leads nowhere, is refused (kLinkRefused) and nothing is opened. The file
// must be a regular one. Returns the descriptor, or -1 with `err` set (errno or one of the
// codes above); `target` receives the path of the file itself, links resolved.
int OpenForWriting(const std::string& located, int flags, std::string& target, int& err);

// The path of the file that OpenForWriting would write for `located` (links resolved), or an
// empty text when it would refuse the link.
std::string WriteTarget(const std::string& located);

// Writes all `n` bytes, retrying short writes and EINTR. Returns 0, or the errno of the failure.
int WriteFully(int fd, const char* data, size_t n);

// Reads until `n` bytes or the end of the file, retrying EINTR until an end signal arrives.
// Returns the count, or -1 with errno set (EINTR when the end signal cut the read short).
int64_t ReadFully(int fd, char* buf, size_t n);

// A record lock of `type` (F_WRLCK, F_UNLCK) on the bytes [offset, offset + len) of a file;
// a length of 0 reaches to the file's end, whatever it grows to.
struct flock ByteRange(short type, int64_t offset = 0, int64_t len = 0);

// The kind of name of a file mode as lstat or fstat gives it.
NameKind KindOfMode(mode_t mode);

// The directory part of a located path ("." when there is none).
std::string DirectoryOf(const std::string& path);

// An InputFile over an open descriptor, which it owns.
class PosixInputFile : public InputFile {
 public:
  PosixInputFile(int fd, std::string path, int64_t size);

  int64_t Size() override { return size_; }
  size_t Read(char* buf, size_t n) override;

 private:
  Descriptor fd_;
  std::string path_;
  int64_t size_;
};

// A RecordFile over an open read-write descriptor, which it owns. Locks are fcntl record locks.
class PosixRecordFile : public RecordFile {
 public:
  PosixRecordFile(int fd, std::string path);

  int64_t Size() override;
  size_t ReadAt(int64_t offset, char* buf, size_t n) override;
  void WriteAt(int64_t offset, const char* buf, size_t n) override;
  void Lock(int64_t offset, int64_t len) override;
  bool TryLock(int64_t offset, int64_t len) override;
  void Unlock(int64_t offset, int64_t len) override;

 private:
  Descriptor fd_;
  std::string path_;
};

}  // namespace lintel

#endif  // PLATFORM_POSIX_FILE_H_

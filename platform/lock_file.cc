// Lock files on the real disk, locked with open-file-description locks (F_OFD_SETLK). A POSIX
// record lock would belong to the process instead: it would not keep two openings in one
// process apart, and closing any other descriptor of the file would drop it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>
#include <utility>

#include "platform/files.h"
#include "platform/posix_file.h"

namespace lintel {

namespace {

class PosixLockFile : public LockFile {
 public:
  PosixLockFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  ~PosixLockFile() override { close(fd_); }
  PosixLockFile(const PosixLockFile&) = delete;
  PosixLockFile& operator=(const PosixLockFile&) = delete;

  bool TryLock() override {
    struct flock fl = ByteRange(F_WRLCK);  // the whole file, whatever its length
    for (;;) {
      if (fcntl(fd_, F_OFD_SETLK, &fl) == 0) return true;
      if (errno == EAGAIN || errno == EACCES) return false;
      if (errno != EINTR) ThrowFileError(errno, "lock", path_);
    }
  }

  void Unlock() override {
    struct flock fl = ByteRange(F_UNLCK);
    if (fcntl(fd_, F_OFD_SETLK, &fl) != 0) ThrowFileError(errno, "unlock", path_);
  }

 private:
  int fd_;
  std::string path_;
};

}  // namespace

std::unique_ptr<LockFile> PosixFiles::OpenLock(const std::string& path) {
  std::string located = Locate(path);
  DirMatchCache::Forgetting forget(matches_, located);
  // Never through a symbolic link, and only a regular file: the lock file is opened for
  // writing, and a planted link must not make the door open something else.
  int fd;
  do {
    fd = open(located.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0644);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) ThrowFileError(errno, "open", located);
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    ThrowFileError(EACCES, "open", located);
  }
  return std::make_unique<PosixLockFile>(fd, located);
}

}  // namespace lintel

#include "maint/player_reset.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <set>

#include "platform/files.h"

namespace lintel {

namespace {

// At most this many case variants of the name are deleted in one run; a node creating the file
// again at once is the next day's business.
constexpr int kMostVariants = 16;

[[noreturn]] void Fail(const std::string& what, const std::string& path, int err) {
  throw ResetError("cannot " + what + " " + path + ": " + std::strerror(err));
}

// An open descriptor, closed (and its lock released) on every way out.
class OpenFile {
 public:
  explicit OpenFile(int fd) : fd_(fd) {}
  ~OpenFile() { close(fd_); }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

// Takes the write lock of the whole file, trying again while another process holds a lock on
// any part of it. An open-file-description lock conflicts with the nodes' record locks as any
// lock does, and belongs to this descriptor alone: closing it is what releases it.
bool LockWholeFile(int fd, const std::string& path, Clock& clock, const PauseFor& pause) {
  struct flock whole = {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
  whole.l_start = 0;
  whole.l_len = 0;  // to the end of the file, however long it grows
  int64_t start = clock.MonotonicMillis();
  for (;;) {
    if (fcntl(fd, F_OFD_SETLK, &whole) == 0) return true;
    if (errno != EAGAIN && errno != EACCES && errno != EINTR) Fail("lock", path, errno);
    if (clock.MonotonicMillis() - start >= kPlayerLockWaitMs) return false;
    pause(kPlayerLockRetryMs);
  }
}

void DeleteLocked(const std::string& path, Clock& clock, const PauseFor& pause) {
  int fd;
  do {
    fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    if (errno == ENOENT) return;  // deleted meanwhile by someone else
    Fail("open", path, errno);
  }
  OpenFile file(fd);
  if (!LockWholeFile(file.fd(), path, clock, pause)) {
    throw ResetError(path + " is still locked by a node of the door after " +
                     std::to_string(kPlayerLockWaitMs / 1000) + " seconds; it was not deleted");
  }
  if (unlink(path.c_str()) != 0 && errno != ENOENT) Fail("delete", path, errno);
}

bool NameExists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

}  // namespace

void ResetPlayerFile(const std::string& dir, Clock& clock, const PauseFor& pause) {
  PosixFiles files(dir);
  std::set<std::string> deleted;
  for (int i = 0; i < kMostVariants; ++i) {
    std::string path = files.Locate(kPlayerFileName);
    if (!NameExists(path) || deleted.count(path) != 0) return;
    DeleteLocked(path, clock, pause);
    deleted.insert(path);
  }
}

}  // namespace lintel

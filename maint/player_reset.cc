#include "maint/player_reset.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <set>

#include "doordir/player_record.h"
#include "platform/files.h"

namespace lintel {

namespace {

// At most this many case variants of the name are deleted in one run, and a run that finds
// more says so; a node creating the file again at once is the next day's business.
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

// What a name of the directory is, for a reset that leaves anything but a player file alone.
const char* KindOf(mode_t mode) {
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "not a regular file";
}

[[noreturn]] void NotAPlayerFile(const std::string& path, mode_t mode) {
  if (S_ISDIR(mode)) Fail("open", path, EISDIR);
  throw ResetError(path + " is " + KindOf(mode) + ", not a player file; it was not deleted");
}

// Deletes one name of the player file. A symbolic link (one that leads nowhere too) is removed
// itself, never what it leads to. A regular file is opened for appending, without following a
// link or waiting on a pipe swapped in meanwhile, locked whole and deleted while the name still
// names it. Anything else is left and reported.
void DeleteOne(const std::string& path, Clock& clock, const PauseFor& pause) {
  struct stat named;
  if (lstat(path.c_str(), &named) != 0) {
    if (errno == ENOENT) return;  // deleted meanwhile by someone else
    Fail("examine", path, errno);
  }
  if (S_ISLNK(named.st_mode)) {
    if (unlink(path.c_str()) != 0 && errno != ENOENT) Fail("delete", path, errno);
    return;
  }
  if (!S_ISREG(named.st_mode)) NotAPlayerFile(path, named.st_mode);
  int fd;
  do {
    fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    if (errno == ENOENT) return;
    Fail("open", path, errno);
  }
  OpenFile file(fd);
  struct stat opened;
  if (fstat(file.fd(), &opened) != 0) Fail("examine", path, errno);
  if (!S_ISREG(opened.st_mode)) NotAPlayerFile(path, opened.st_mode);
  if (!LockWholeFile(file.fd(), path, clock, pause)) {
    throw ResetError(path + " is still locked by a node of the door after " +
                     std::to_string(kPlayerLockWaitMs / 1000) + " seconds; it was not deleted");
  }
  // The name may have been given to another file while the lock was awaited.
  struct stat now;
  if (lstat(path.c_str(), &now) != 0) {
    if (errno == ENOENT) return;
    Fail("examine", path, errno);
  }
  if (now.st_dev != opened.st_dev || now.st_ino != opened.st_ino) {
    throw ResetError(path + " was replaced during the reset; it was not deleted");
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
  for (int i = 0; i <= kMostVariants; ++i) {
    std::string path = files.Locate(bramwell::kPlayerFileName);
    if (!NameExists(path) || deleted.count(path) != 0) return;
    if (i == kMostVariants) {
      throw ResetError(path + " is left: more than " + std::to_string(kMostVariants) +
                       " player files in letter cases of their own");
    }
    DeleteOne(path, clock, pause);
    deleted.insert(path);
  }
}

}  // namespace lintel

// Names taken up for removal on the real disk. A regular file is locked whole with an
// open-file-description lock (F_OFD_SETLK), which conflicts with the nodes' record locks like
// any lock and belongs to this opening alone; removing it only while its name still names the
// file opened keeps a file that took the name meanwhile.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>
#include <utility>

#include "platform/dir_match_cache.h"
#include "platform/files.h"
#include "platform/posix_file.h"

namespace lintel {

namespace {

class PosixRemovableFile : public RemovableFile {
 public:
  // `fd` is the open regular file, or -1 for a name that is not opened.
  PosixRemovableFile(DirMatchCache& matches, std::string path, NameKind kind, int fd,
                     const struct stat& opened)
      : matches_(matches), path_(std::move(path)), kind_(kind), fd_(fd), opened_(opened) {}
  ~PosixRemovableFile() override {
    if (fd_ >= 0) close(fd_);
  }
  PosixRemovableFile(const PosixRemovableFile&) = delete;
  PosixRemovableFile& operator=(const PosixRemovableFile&) = delete;

  const std::string& Path() const override { return path_; }
  NameKind Kind() const override { return kind_; }

  bool TryLock() override {
    if (fd_ < 0) return true;
    struct flock whole = ByteRange(F_WRLCK);  // to the end of the file, however long it grows
    for (;;) {
      if (fcntl(fd_, F_OFD_SETLK, &whole) == 0) return true;
      if (errno == EAGAIN || errno == EACCES) return false;
      if (errno != EINTR) ThrowFileError(errno, "lock", path_);
    }
  }

  bool Remove() override {
    DirMatchCache::Forgetting forget(matches_, path_);
    if (fd_ >= 0) {
      // The name may have been given to another file while the lock was awaited.
      struct stat now;
      if (lstat(path_.c_str(), &now) != 0) {
        if (errno == ENOENT) return true;
        ThrowFileError(errno, "examine", path_);
      }
      if (now.st_dev != opened_.st_dev || now.st_ino != opened_.st_ino) return false;
    }
    if (unlink(path_.c_str()) != 0 && errno != ENOENT) ThrowFileError(errno, "delete", path_);
    return true;
  }

 private:
  DirMatchCache& matches_;
  std::string path_;
  NameKind kind_;
  int fd_;
  struct stat opened_;
};

}  // namespace

std::unique_ptr<RemovableFile> PosixFiles::OpenToRemove(const std::string& path) {
  const std::string located = Locate(path);
  struct stat named;
  if (lstat(located.c_str(), &named) != 0) {
    if (errno == ENOENT) return nullptr;
    ThrowFileError(errno, "examine", located);
  }
  const NameKind kind = KindOfMode(named.st_mode);
  if (kind != NameKind::kFile) {
    return std::make_unique<PosixRemovableFile>(matches_, located, kind, -1, named);
  }
  // O_NOFOLLOW: a link put in the file's place is not followed; O_NONBLOCK: a pipe put there
  // does not hang the open. Appending: nothing is ever written.
  int fd;
  do {
    fd =
        open(located.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    if (errno == ENOENT) return nullptr;
    ThrowFileError(errno, "open", located);
  }
  struct stat opened;
  if (fstat(fd, &opened) != 0) {
    const int err = errno;
    close(fd);
    ThrowFileError(err, "examine", located);
  }
  const NameKind opened_kind = KindOfMode(opened.st_mode);
  if (opened_kind != NameKind::kFile) {
    close(fd);
    fd = -1;
  }
  return std::make_unique<PosixRemovableFile>(matches_, located, opened_kind, fd, opened);
}

}  // namespace lintel

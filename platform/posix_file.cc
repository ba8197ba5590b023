#include "platform/posix_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/fault.h"
#include "platform/signals.h"

namespace lintel {

namespace {

bool DirectoryExists(const std::string& dir) {
  struct stat st;
  return stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The code for a file to read that is not a regular one, or 0 for a regular file.
int KindError(const struct stat& st) {
  if (S_ISREG(st.st_mode)) return 0;
  return S_ISDIR(st.st_mode) ? kWrongKindOfFile : kNotRegularFile;
}

// The same for a file to write.
int WriteKindError(const struct stat& st) {
  int err = KindError(st);
  return err == kNotRegularFile ? kNotRegularToWrite : err;
}

// An interrupted call is tried again unless the visit is ending.
bool RetryAfter(int err) { return err == EINTR && !HangUpSignalled(); }

// open() retried after signals that do not end the visit.
int OpenRetrying(const char* path, int flags, mode_t mode) {
  int fd;
  do {
    fd = open(path, flags | O_CLOEXEC, mode);
  } while (fd < 0 && RetryAfter(errno));
  return fd;
}

// The file that `path` leads to for writing: `path` itself when it is not a symbolic link,
// else the end of its chain of links, when every link has the end's owner. Returns 0, or the
// reason to refuse; `target` and `st` describe the end (st only when it exists).
int ResolveForWriting(const std::string& path, std::string& target, struct stat& st, bool& exists) {
  constexpr int kMaxLinks = 40;  // as the kernel allows
  std::vector<uid_t> link_owners;
  std::string at = path;
  for (int hop = 0; hop <= kMaxLinks; ++hop) {
    if (lstat(at.c_str(), &st) != 0) {
      if (errno != ENOENT) return errno;
      // A name that does not exist may be created; a link that leads nowhere is not followed,
      // since the owner of what it would create cannot be checked.
      if (hop > 0) return kLinkRefused;
      target = at;
      exists = false;
      return 0;
    }
    if (!S_ISLNK(st.st_mode)) {
      for (uid_t owner : link_owners) {
        if (owner != st.st_uid) return kLinkRefused;
      }
      target = at;
      exists = true;
      return 0;
    }
    link_owners.push_back(st.st_uid);
    std::string next(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
    ssize_t n = readlink(at.c_str(), next.data(), next.size());
    if (n < 0) return errno;
    if (static_cast<size_t>(n) >= next.size()) return ENAMETOOLONG;  // changed meanwhile
    next.resize(static_cast<size_t>(n));
    if (next.empty()) return ENOENT;
    at = next.front() == '/' ? next : DirectoryOf(at) + "/" + next;
  }
  return ELOOP;
}

}  // namespace

struct flock ByteRange(short type, int64_t offset, int64_t len) {
  struct flock fl = {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = static_cast<off_t>(offset);
  fl.l_len = static_cast<off_t>(len);
  return fl;
}

int OpenRegularForReading(const std::string& located) {
  struct stat named;
  if (stat(located.c_str(), &named) != 0) ThrowFileError(errno, "open", located);
  if (int kind = KindError(named)) ThrowFileError(kind, "open", located);
  // O_NONBLOCK: should a named pipe or a device take the file's place after the test, the open
  // returns at once and the test below refuses it. A regular file ignores the flag.
  int fd = OpenRetrying(located.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY, 0);
  if (fd < 0) ThrowFileError(errno, "open", located);
  struct stat opened;
  int err = fstat(fd, &opened) != 0 ? errno : KindError(opened);
  if (err != 0) {
    close(fd);
    ThrowFileError(err, "open", located);
  }
  return fd;
}

std::string WriteTarget(const std::string& located) {
  std::string target;
  struct stat st;
  bool exists = false;
  return ResolveForWriting(located, target, st, exists) == 0 ? target : std::string();
}

int OpenForWriting(const std::string& located, int flags, std::string& target, int& err) {
  struct stat st;
  bool exists = false;
  err = ResolveForWriting(located, target, st, exists);
  if (err != 0) return -1;
  if (exists && WriteKindError(st) != 0) {
    err = WriteKindError(st);
    return -1;
  }
  // O_NOFOLLOW: a link put in the target's place after the check is not followed; O_NONBLOCK:
  // a pipe put there does not hang the open.
  int fd = OpenRetrying(target.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0644);
  if (fd < 0) {
    err = errno == ELOOP ? kLinkRefused : errno;
    return -1;
  }
  struct stat opened;
  if (fstat(fd, &opened) != 0) {
    err = errno;
  } else if (WriteKindError(opened) != 0) {
    err = WriteKindError(opened);
  } else if (exists && (opened.st_dev != st.st_dev || opened.st_ino != st.st_ino)) {
    err = kLinkRefused;  // another file took the checked one's place
  }
  if (err != 0) {
    close(fd);
    return -1;
  }
  // Writes may wait for the disk as usual.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

NameKind KindOfMode(mode_t mode) {
  if (S_ISREG(mode)) return NameKind::kFile;
  if (S_ISLNK(mode)) return NameKind::kLink;
  if (S_ISDIR(mode)) return NameKind::kDirectory;
  if (S_ISFIFO(mode)) return NameKind::kPipe;
  if (S_ISSOCK(mode)) return NameKind::kSocket;
  if (S_ISCHR(mode) || S_ISBLK(mode)) return NameKind::kDevice;
  return NameKind::kOther;
}

std::string DirectoryOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

void ThrowFileError(int err, const std::string& op, const std::string& path) {
  std::string what = op + " " + path;
  switch (err) {
    case EINTR:
      throw EndSignalled(what);
    case kNotRegularFile:
      throw Fault(kFaultFileNotFound, 0, what + ": not a regular file");
    case kWrongKindOfFile:
      throw Fault(kFaultPathFileAccessError, 0, what + ": a directory");
    case kNotRegularToWrite:
      throw Fault(kFaultPathFileAccessError, 0, what + ": not a regular file");
    case kLinkRefused:
      throw Fault(kFaultPermissionDenied, 0,
                  what + ": a symbolic link whose owner is not its target's");
    default:
      break;
  }
  if (err == ENOENT && !path.empty() && !DirectoryExists(DirectoryOf(path))) {
    throw Fault(kFaultPathNotFound, 0, what + ": " + std::strerror(err));
  }
  ThrowErrno(err, what);
}

int WriteFully(int fd, const char* data, size_t n) {
  while (n > 0) {
    ssize_t w = write(fd, data, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    data += w;
    n -= static_cast<size_t>(w);
  }
  return 0;
}

int64_t ReadFully(int fd, char* buf, size_t n) {
  size_t got = 0;
  while (got < n) {
    ssize_t r = read(fd, buf + got, n - got);
    if (r < 0) {
      if (RetryAfter(errno)) continue;
      return -1;
    }
    if (r == 0) break;
    got += static_cast<size_t>(r);
  }
  return static_cast<int64_t>(got);
}

PosixInputFile::PosixInputFile(int fd, std::string path, int64_t size)
    : fd_(fd), path_(std::move(path)), size_(size) {}

size_t PosixInputFile::Read(char* buf, size_t n) {
  int64_t got = ReadFully(fd_.get(), buf, n);
  if (got < 0) ThrowFileError(errno, "read", path_);
  return static_cast<size_t>(got);
}

PosixRecordFile::PosixRecordFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}

int64_t PosixRecordFile::Size() {
  // Asked each time: another node may have added records since the file was opened.
  struct stat st;
  if (fstat(fd_.get(), &st) != 0) ThrowFileError(errno, "stat", path_);
  return static_cast<int64_t>(st.st_size);
}

size_t PosixRecordFile::ReadAt(int64_t offset, char* buf, size_t n) {
  size_t got = 0;
  while (got < n) {
    off_t at = static_cast<off_t>(offset) + static_cast<off_t>(got);
    ssize_t r = pread(fd_.get(), buf + got, n - got, at);
    if (r < 0) {
      if (RetryAfter(errno)) continue;
      ThrowFileError(errno, "read", path_);
    }
    if (r == 0) break;
    got += static_cast<size_t>(r);
  }
  return got;
}

void PosixRecordFile::WriteAt(int64_t offset, const char* buf, size_t n) {
  size_t put = 0;
  while (put < n) {
    off_t at = static_cast<off_t>(offset) + static_cast<off_t>(put);
    ssize_t w = pwrite(fd_.get(), buf + put, n - put, at);
    if (w < 0) {
      if (errno == EINTR) continue;
      ThrowFileError(errno, "write", path_);
    }
    put += static_cast<size_t>(w);
  }
}

void PosixRecordFile::Lock(int64_t offset, int64_t len) {
  struct flock fl = ByteRange(F_WRLCK, offset, len);
  // Another node's lock is short-lived, so the wait goes on through other signals; a hang-up or
  // an end signal gives it up (EndSignalled): a node that holds its lock for good must not keep
  // this one from ending.
  while (fcntl(fd_.get(), F_SETLKW, &fl) != 0) {
    if (!RetryAfter(errno)) ThrowFileError(errno, "lock", path_);
  }
}

bool PosixRecordFile::TryLock(int64_t offset, int64_t len) {
  struct flock fl = ByteRange(F_WRLCK, offset, len);
  while (fcntl(fd_.get(), F_SETLK, &fl) != 0) {
    if (errno == EACCES || errno == EAGAIN) return false;  // another process holds it
    if (errno != EINTR) ThrowFileError(errno, "lock", path_);
  }
  return true;
}

void PosixRecordFile::Unlock(int64_t offset, int64_t len) {
  struct flock fl = ByteRange(F_UNLCK, offset, len);
  if (fcntl(fd_.get(), F_SETLK, &fl) != 0) ThrowFileError(errno, "unlock", path_);
}

}  // namespace lintel

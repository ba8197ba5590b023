// The real disk. Every operation first locates its path (platform/file_locate.cc); failures
// become the door's faults through ThrowFileError.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>

#include "platform/files.h"
#include "platform/posix_file.h"

namespace lintel {

namespace {

// Mode of a file that is created: read-write for the owner, readable by the other nodes'
// users, less what the umask takes away.
constexpr mode_t kNewFileMode = 0644;

mode_t CurrentUmask() {
  mode_t mask = umask(0);
  umask(mask);
  return mask;
}

int OpenOrThrow(const std::string& path, int flags, const char* op) {
  int fd;
  do {
    fd = open(path.c_str(), flags | O_CLOEXEC, kNewFileMode);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) ThrowFileError(errno, op, path);
  return fd;
}

// Closes a descriptor and reports the errno of a failed close (a deferred write error).
int CloseReporting(int fd) { return close(fd) == 0 || errno == EINTR ? 0 : errno; }

}  // namespace

bool PosixFiles::HasAttributes(const std::string& path) {
  if (path.empty()) return false;
  struct stat st;
  return stat(Locate(path).c_str(), &st) == 0;
}

bool PosixFiles::CanOpenForReading(const std::string& path) {
  if (path.empty()) return false;
  // O_NONBLOCK: a named pipe must not hang the test.
  int fd = open(Locate(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  bool ok = fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode);
  close(fd);
  return ok;
}

std::string PosixFiles::ReadAll(const std::string& path) {
  std::string located = Locate(path);
  int fd = OpenOrThrow(located, O_RDONLY, "open");
  std::string content;
  char buf[8192];
  for (;;) {
    int64_t got = ReadFully(fd, buf, sizeof buf);
    if (got < 0) {
      int err = errno;
      close(fd);
      ThrowFileError(err, "read", located);
    }
    content.append(buf, static_cast<size_t>(got));
    if (got < static_cast<int64_t>(sizeof buf)) break;
  }
  close(fd);
  return content;
}

std::unique_ptr<InputFile> PosixFiles::OpenInput(const std::string& path) {
  std::string located = Locate(path);
  int fd = OpenOrThrow(located, O_RDONLY, "open");
  struct stat st;
  if (fstat(fd, &st) != 0) {
    int err = errno;
    close(fd);
    ThrowFileError(err, "stat", located);
  }
  return std::make_unique<PosixInputFile>(fd, located, static_cast<int64_t>(st.st_size));
}

std::unique_ptr<RecordFile> PosixFiles::OpenRecords(const std::string& path, bool create) {
  std::string located = Locate(path);
  int fd = OpenOrThrow(located, O_RDWR | (create ? O_CREAT : 0), "open");
  return std::make_unique<PosixRecordFile>(fd, located);
}

void PosixFiles::Replace(const std::string& path, const std::string& content) {
  std::string located = Locate(path);
  // A drop file that is a symbolic link (a BBS linking each node's file) is replaced where the
  // link points, so that the BBS reads the new content and the link stays.
  if (char* target = realpath(located.c_str(), nullptr)) {
    located = target;
    free(target);
  }
  mode_t mode = kNewFileMode & ~CurrentUmask();
  struct stat old;
  bool had_old = stat(located.c_str(), &old) == 0;
  if (had_old) mode = old.st_mode & 07777;

  // The new content goes to a temporary file beside the old one, so that the rename is atomic
  // and a reader sees either the old file or the whole new one.
  std::string dir = DirectoryOf(located);
  std::string base = located.substr(located.find_last_of('/') + 1);
  std::string temp = dir + "/." + base + ".XXXXXX";
  int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) ThrowFileError(errno, "create", located);

  int err = WriteFully(fd, content.data(), content.size());
  if (err == 0 && fsync(fd) != 0) err = errno;
  if (err == 0 && fchmod(fd, mode) != 0) err = errno;
  if (err == 0 && had_old) {
    // Keep the owner too where we may (the BBS and the door may run as different users).
    // A door that is not root may still give the file its group, which the BBS may need.
    if (fchown(fd, old.st_uid, old.st_gid) != 0) {
      [[maybe_unused]] int ignored = fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    }
  }
  int close_err = CloseReporting(fd);
  if (err == 0) err = close_err;
  if (err == 0 && rename(temp.data(), located.c_str()) != 0) err = errno;
  if (err != 0) {
    unlink(temp.data());
    ThrowFileError(err, "replace", located);
  }
  // Make the rename itself durable; a failure here leaves a complete file either way.
  int dir_fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir_fd >= 0) {
    fsync(dir_fd);
    close(dir_fd);
  }
}

void PosixFiles::Append(const std::string& path, const std::string& content) {
  std::string located = Locate(path);
  int fd = OpenOrThrow(located, O_WRONLY | O_APPEND | O_CREAT, "open");
  int err = WriteFully(fd, content.data(), content.size());
  int close_err = CloseReporting(fd);
  if (err == 0) err = close_err;
  if (err != 0) ThrowFileError(err, "append", located);
}

void PosixFiles::Remove(const std::string& path) {
  std::string located = Locate(path);
  if (unlink(located.c_str()) != 0) ThrowFileError(errno, "remove", located);
}

}  // namespace lintel

#include "platform/posix_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/fault.h"

namespace lintel {

namespace {

bool DirectoryExists(const std::string& dir) {
  struct stat st;
  return stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::string DirectoryOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

void ThrowFileError(int err, const std::string& op, const std::string& path) {
  std::string what = op + " " + path;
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
      if (errno == EINTR) continue;
      return -1;
    }
    if (r == 0) break;
    got += static_cast<size_t>(r);
  }
  return static_cast<int64_t>(got);
}

PosixInputFile::PosixInputFile(int fd, std::string path, int64_t size)
    : fd_(fd), path_(std::move(path)), size_(size) {}

PosixInputFile::~PosixInputFile() { close(fd_); }

size_t PosixInputFile::Read(char* buf, size_t n) {
  int64_t got = ReadFully(fd_, buf, n);
  if (got < 0) ThrowFileError(errno, "read", path_);
  return static_cast<size_t>(got);
}

PosixRecordFile::PosixRecordFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}

PosixRecordFile::~PosixRecordFile() { close(fd_); }

int64_t PosixRecordFile::Size() {
  // Asked each time: another node may have added records since the file was opened.
  struct stat st;
  if (fstat(fd_, &st) != 0) ThrowFileError(errno, "stat", path_);
  return static_cast<int64_t>(st.st_size);
}

size_t PosixRecordFile::ReadAt(int64_t offset, char* buf, size_t n) {
  size_t got = 0;
  while (got < n) {
    off_t at = static_cast<off_t>(offset) + static_cast<off_t>(got);
    ssize_t r = pread(fd_, buf + got, n - got, at);
    if (r < 0) {
      if (errno == EINTR) continue;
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
    ssize_t w = pwrite(fd_, buf + put, n - put, at);
    if (w < 0) {
      if (errno == EINTR) continue;
      ThrowFileError(errno, "write", path_);
    }
    put += static_cast<size_t>(w);
  }
}

void PosixRecordFile::Lock(int64_t offset, int64_t len) {
  struct flock fl = {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = static_cast<off_t>(offset);
  fl.l_len = static_cast<off_t>(len);
  // A signal (the caller hanging up) interrupts the wait; the other node's lock is short-lived,
  // so the wait goes on and the hang-up is taken up after the record is written.
  while (fcntl(fd_, F_SETLKW, &fl) != 0) {
    if (errno != EINTR) ThrowFileError(errno, "lock", path_);
  }
}

void PosixRecordFile::Unlock(int64_t offset, int64_t len) {
  struct flock fl = {};
  fl.l_type = F_UNLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = static_cast<off_t>(offset);
  fl.l_len = static_cast<off_t>(len);
  if (fcntl(fd_, F_SETLK, &fl) != 0) ThrowFileError(errno, "unlock", path_);
}

}  // namespace lintel

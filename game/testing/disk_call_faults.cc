/*
 * Puts the program's own definitions of the disk calls in front of the C library's. Each one goes
 * through HitFd or HitPath to Hit, which hands the call to Count on the object that `counting`
 * points to; Count adds it to the trace and answers with an errno or 0. On an errno the call
 * returns -1, otherwise the next definition in link order does the work. The pointer is set by the
 * constructor and belongs to one thread, so calls made on other threads are not counted.
 */
#include "game/testing/disk_call_faults.h"

#include <dlfcn.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace bramwell {

namespace {

// The counting object of this thread, if any; null while a counted call is being traced, so
// that the tracing's own calls pass through.
thread_local DiskCallFaults* counting = nullptr;

// Reads the link that Linux keeps for an open descriptor. readlink writes no terminating zero, so
// the string is built from the length; when it fails, descriptor 7 is named "fd 7".
std::string PathOfDescriptor(int fd) {
  char buf[4096];
  std::string link = "/proc/self/fd/" + std::to_string(fd);
  ssize_t n = readlink(link.c_str(), buf, sizeof buf);
  return n > 0 ? std::string(buf, static_cast<size_t>(n)) : "fd " + std::to_string(fd);
}

// The errno the call is to fail with, or 0; `path` is asked only for a counted call.
template <typename Path>
int Hit(DiskCallFaults::Call call, Path path) {
  DiskCallFaults* faults = counting;
  if (faults == nullptr) return 0;
  counting = nullptr;
  int err = faults->Count(call, path());
  counting = faults;
  return err;
}

int HitFd(DiskCallFaults::Call call, int fd) {
  return Hit(call, [fd] { return PathOfDescriptor(fd); });
}

int HitPath(DiskCallFaults::Call call, const char* path) {
  return Hit(call, [path] { return std::string(path); });
}

// RTLD_NEXT looks for the name after the object this code is in, so a wrapper finds the C
// library's function and not itself. The callers keep the pointer in a static, so the lookup is
// done once for each function.
template <typename F>
F Real(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

DiskCallFaults::DiskCallFaults(std::function<int()> tag) : tag_(std::move(tag)) { counting = this; }

DiskCallFaults::~DiskCallFaults() {
  // An object made later on the same thread takes the pointer over; the test keeps the end of the
  // older one from switching off the newer.
  if (counting == this) counting = nullptr;
}

int DiskCallFaults::Count(Call call, std::string path) {
  // The entry is added before the comparison, so the size is this call's own number, from 1. After
  // FailNth(3, EIO) the third push makes the size 3 and EIO is returned; the fourth call passes
  // again. The initial fail_at_ of 0 never matches, as the size is at least 1 here.
  trace_.push_back({call, std::move(path), tag_()});
  return static_cast<int>(trace_.size()) == fail_at_ ? err_ : 0;
}

const char* DiskCallFaults::NameOf(Call call) {
  switch (call) {
    case Call::kWrite:
      return "write";
    case Call::kPwrite:
      return "pwrite";
    case Call::kFsync:
      return "fsync";
    case Call::kFdatasync:
      return "fdatasync";
    case Call::kClose:
      return "close";
    case Call::kRename:
      return "rename";
    case Call::kLinkat:
      return "linkat";
    case Call::kUnlink:
      return "unlink";
    case Call::kFchmod:
      return "fchmod";
    case Call::kFtruncate:
      return "ftruncate";
  }
  return "?";
}

}  // namespace bramwell

using bramwell::DiskCallFaults;

namespace {

int Failed(int err) {
  errno = err;
  return -1;
}

}  // namespace

// The C library's functions, each failing when counted so, else passed on.
extern "C" ssize_t write(int fd, const void* buf, size_t n) {
  static auto real = bramwell::Real<ssize_t (*)(int, const void*, size_t)>("write");
  if (int err = bramwell::HitFd(DiskCallFaults::Call::kWrite, fd)) return Failed(err);
  return real(fd, buf, n);
}

extern "C" ssize_t pwrite(int fd, const void* buf, size_t n, off_t offset) {
  static auto real = bramwell::Real<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
  if (int err = bramwell::HitFd(DiskCallFaults::Call::kPwrite, fd)) return Failed(err);
  return real(fd, buf, n, offset);
}

extern "C" int fsync(int fd) {
  static auto real = bramwell::Real<int (*)(int)>("fsync");
  if (int err = bramwell::HitFd(DiskCallFaults::Call::kFsync, fd)) return Failed(err);
  return real(fd);
}

extern "C" int fdatasync(int fd) {
  static auto real = bramwell::Real<int (*)(int)>("fdatasync");
  if (int err = bramwell::HitFd(DiskCallFaults::Call::kFdatasync, fd)) return Failed(err);
  return real(fd);
}

// A failed close has closed the descriptor all the same, as Linux does.
extern "C" int close(int fd) {
  static auto real = bramwell::Real<int (*)(int)>("close");
  // Counted before the real close, because the descriptor's link in /proc is gone afterwards.
  int err = bramwell::HitFd(DiskCallFaults::Call::kClose, fd);
  int result = real(fd);
  // The chosen errno is set after the real close, so nothing that call does to errno can replace
  // it.
  return err == 0 ? result : Failed(err);
}

extern "C" int rename(const char* from, const char* to) noexcept {
  static auto real = bramwell::Real<int (*)(const char*, const char*)>("rename");
  // The trace keeps the new name, so a replace shows up under the file it replaces, not under the
  // temporary one.
  if (int err = bramwell::HitPath(DiskCallFaults::Call::kRename, to)) return Failed(err);
  return real(from, to);
}

extern "C" int linkat(int from_dir, const char* from, int to_dir, const char* to,
                      int flags) noexcept {
  static auto real = bramwell::Real<int (*)(int, const char*, int, const char*, int)>("linkat");
  // `to` is traced as it was passed, without `to_dir`, so a relative name stays relative in the
  // trace.
  if (int err = bramwell::HitPath(DiskCallFaults::Call::kLinkat, to)) return Failed(err);
  return real(from_dir, from, to_dir, to, flags);
}

extern "C" int unlink(const char* path) noexcept {
  static auto real = bramwell::Real<int (*)(const char*)>("unlink");
  if (int err = bramwell::HitPath(DiskCallFaults::Call::kUnlink, path)) return Failed(err);
  return real(path);
}

extern "C" int fchmod(int fd, mode_t mode) noexcept {
  static auto real = bramwell::Real<int (*)(int, mode_t)>("fchmod");
  if (int err = bramwell::HitFd(DiskCallFaults::Call::kFchmod, fd)) return Failed(err);
  return real(fd, mode);
}

extern "C" int ftruncate(int fd, off_t length) noexcept {
  static auto real = bramwell::Real<int (*)(int, off_t)>("ftruncate");
  if (int err = bramwell::HitFd(DiskCallFaults::Call::kFtruncate, fd)) return Failed(err);
  return real(fd, length);
}

// Lock files on the real disk, locked with open-file-description locks (F_OFD_SETLK). A POSIX
// record lock would belong to the process instead: it would not keep two openings in one
// process apart, and closing any other descriptor of the file would drop it.
//
// A wait for the lock sleeps in the system's own queue of waiting openings (F_OFD_SETLKW), which
// hands the lock on the moment it is let go; a timer signal aimed at the waiting thread ends the
// sleep when its time is up.
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "platform/descriptor.h"
#include "platform/files.h"
#include "platform/posix_file.h"

#ifndef sigev_notify_thread_id
#define sigev_notify_thread_id _sigev_un._tid
#endif

namespace lintel {

namespace {

// The signal that ends a timed wait. Its handler does nothing: the signal is there only to
// interrupt the sleeping fcntl, so it is installed without SA_RESTART.
constexpr int kWakeSignal = SIGALRM;
// After the first, the timer goes on signalling this often until the wait is over, in case its
// first signal came just before the sleep began.
constexpr int64_t kRewakeMillis = 5;

void IgnoreWake(int) {}

struct timespec Millis(int64_t ms) {
  return {static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
}

// Interrupts a system call of this thread after `ms`, for as long as it lives.
class WakeTimer {
 public:
  explicit WakeTimer(int64_t ms) {
    static std::once_flag installed;
    std::call_once(installed, [] {
      struct sigaction wake = {};
      wake.sa_handler = IgnoreWake;
      sigemptyset(&wake.sa_mask);
      wake.sa_flags = 0;
      sigaction(kWakeSignal, &wake, nullptr);
    });
    sigset_t wake_set;
    sigemptyset(&wake_set);
    sigaddset(&wake_set, kWakeSignal);
    pthread_sigmask(SIG_UNBLOCK, &wake_set, &old_mask_);
    struct sigevent event = {};
    event.sigev_notify = SIGEV_THREAD_ID;
    event.sigev_signo = kWakeSignal;
    event.sigev_notify_thread_id = static_cast<pid_t>(syscall(SYS_gettid));
    armed_ = timer_create(CLOCK_MONOTONIC, &event, &timer_) == 0;
    if (!armed_) return;
    struct itimerspec when = {};
    when.it_value = Millis(std::max<int64_t>(ms, 1));
    when.it_interval = Millis(kRewakeMillis);
    timer_settime(timer_, 0, &when, nullptr);
  }
  ~WakeTimer() {
    if (armed_) timer_delete(timer_);
    pthread_sigmask(SIG_SETMASK, &old_mask_, nullptr);
  }
  WakeTimer(const WakeTimer&) = delete;
  WakeTimer& operator=(const WakeTimer&) = delete;
  // False when the system had no timer to give: the caller sleeps some other way.
  bool armed() const { return armed_; }

 private:
  timer_t timer_{};
  bool armed_ = false;
  sigset_t old_mask_;
};

class PosixLockFile : public LockFile {
 public:
  PosixLockFile(Descriptor fd, std::string path) : fd_(std::move(fd)), path_(std::move(path)) {}

  bool TryLock() override {
    struct flock fl = ByteRange(F_WRLCK);  // the whole file, whatever its length
    for (;;) {
      if (fcntl(fd_.get(), F_OFD_SETLK, &fl) == 0) return true;
      if (errno == EAGAIN || errno == EACCES) return false;
      if (errno != EINTR) ThrowFileError(errno, "lock", path_);
    }
  }

  bool LockWithin(int64_t timeout_ms) override {
    if (TryLock()) return true;
    if (timeout_ms <= 0) return false;
    WakeTimer timer(timeout_ms);
    if (!timer.armed()) {
      // No timer: a short sleep and one more try, still no spin.
      struct timespec pause = Millis(std::min<int64_t>(timeout_ms, 10));
      nanosleep(&pause, nullptr);
      return TryLock();
    }
    struct flock fl = ByteRange(F_WRLCK);
    if (fcntl(fd_.get(), F_OFD_SETLKW, &fl) == 0) return true;
    if (errno == EINTR) return false;  // the time is up, or a signal came
    ThrowFileError(errno, "lock", path_);
  }

  void Unlock() override {
    struct flock fl = ByteRange(F_UNLCK);
    if (fcntl(fd_.get(), F_OFD_SETLK, &fl) != 0) ThrowFileError(errno, "unlock", path_);
  }

 private:
  Descriptor fd_;
  std::string path_;
};

}  // namespace

std::unique_ptr<LockFile> PosixFiles::OpenLock(const std::string& path) {
  std::string located = Locate(path);
  DirMatchCache::Forgetting forget(matches_, located);
  // Never through a symbolic link, and only a regular file: the lock file is opened for
  // writing, and a planted link must not make the door open something else.
  int opened;
  do {
    opened = open(located.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0644);
  } while (opened < 0 && errno == EINTR);
  if (opened < 0) ThrowFileError(errno, "open", located);
  Descriptor fd(opened);
  struct stat st;
  if (fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) ThrowFileError(EACCES, "open", located);
  return std::make_unique<PosixLockFile>(std::move(fd), located);
}

}  // namespace lintel

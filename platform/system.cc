// The system services of a Linux host, and the door's one blocking wait.
#include "platform/system.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <syslog.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/line.h"
#include "platform/signals.h"

namespace lintel {

void PosixSystem::DosVersion(int& major, int& minor) {
  // The services the door asks of DOS 5 are all there.
  major = 5;
  minor = 0;
}

std::string PosixSystem::GetEnv(const std::string& name) {
  const char* value = getenv(name.c_str());
  return value == nullptr ? std::string() : std::string(value);
}

bool PosixSystem::EndRequested() { return HangUpSignalled(); }

InheritedDescriptors InheritedDescriptors::Now() {
  InheritedDescriptors now;
  if (DIR* dir = opendir("/proc/self/fd")) {
    const int own = dirfd(dir);
    while (const struct dirent* entry = readdir(dir)) {
      char* end = nullptr;
      long fd = strtol(entry->d_name, &end, 10);
      if (end != entry->d_name && *end == '\0' && fd != own && fd >= 0 && fd <= INT_MAX) {
        now.fds_.push_back(static_cast<int>(fd));
      }
    }
    closedir(dir);
  } else {
    // Without /proc, the descriptors a BBS hands over lie low.
    constexpr int kProbed = 1024;
    for (int fd = 0; fd < kProbed; ++fd) {
      if (fcntl(fd, F_GETFD) >= 0) now.fds_.push_back(fd);
    }
  }
  std::sort(now.fds_.begin(), now.fds_.end());
  return now;
}

bool InheritedDescriptors::Holds(int fd) const {
  return std::binary_search(fds_.begin(), fds_.end(), fd);
}

DescriptorKind PosixSystem::KindOfDescriptor(int fd) {
  struct stat st;
  if (inherited_ && !inherited_->Holds(fd)) return DescriptorKind::kClosed;
  if (fd < 0 || fstat(fd, &st) != 0) return DescriptorKind::kClosed;
  if (S_ISSOCK(st.st_mode)) return DescriptorKind::kSocket;
  if (S_ISFIFO(st.st_mode)) return DescriptorKind::kPipe;
  if (S_ISCHR(st.st_mode) && isatty(fd)) return DescriptorKind::kTerminal;
  return DescriptorKind::kOther;
}

void PosixSystem::LogToSystem(const std::string& message) {
  static bool opened = false;
  if (!opened) {
    openlog("bramquiz", LOG_PID, LOG_USER);
    opened = true;
  }
  syslog(LOG_USER | LOG_ERR, "%s", message.c_str());
}

bool Waiter::WaitForLock(LockFile& lock, int64_t timeout_ms) {
  // Another node's hold is looked at again after each short wait.
  constexpr int64_t kTryEveryMillis = 10;
  for (int64_t waited = 0; !lock.TryLock(); waited += kTryEveryMillis) {
    if (waited >= timeout_ms) return false;
    Wait(std::min(kTryEveryMillis, timeout_ms - waited), WaitFor::kHangUp);
  }
  return true;
}

bool PosixWaiter::WaitForLock(LockFile& lock, int64_t timeout_ms) {
  // A hang-up or a signal that came before the sleep ends this wait at once, as in Wait.
  const bool lost = line_.CarrierLost();
  if (lost && !hang_up_told_) {
    hang_up_told_ = true;
    DrainSignalPipe();
    return lock.TryLock();
  }
  if (!lost) hang_up_told_ = false;
  if (SignalPipeFd() >= 0) {
    struct pollfd signals = {SignalPipeFd(), POLLIN, 0};
    if (poll(&signals, 1, 0) > 0) {
      DrainSignalPipe();
      return lock.TryLock();
    }
  }
  return lock.LockWithin(timeout_ms);
}

void PosixWaiter::Wait(int64_t timeout_ms, WaitFor what) {
  constexpr short kGone = POLLHUP | POLLRDHUP | POLLERR | POLLNVAL;
  struct pollfd fds[3];
  int n = 0;
  int line_at = -1, key_at = -1;

  // A hang-up stays reported by poll for good. Once the line has told it, a further wait would
  // wake at once again and again, so a line already known lost is left out; the door has taken
  // the hang-up up, or is ending and only waits out its own pauses.
  bool lost = line_.CarrierLost();
  if (lost && !hang_up_told_) {
    hang_up_told_ = true;
    DrainSignalPipe();
    return;
  }
  if (!lost) hang_up_told_ = false;
  int line_fd = line_.PollFd();
  // A line closed for the idle refresh still tells a hang-up, not the bytes that arrive.
  const bool held = line_fd < 0 && (line_fd = line_.HeldFd()) >= 0;
  if (line_fd >= 0 && !lost) {
    // POLLRDHUP reports a socket's hang-up; a pipe or a terminal reports POLLHUP unasked.
    const bool bytes = !held && (what == WaitFor::kInput || what == WaitFor::kLine);
    short events = bytes ? short(POLLIN | POLLRDHUP) : short(POLLRDHUP);
    line_at = n;
    fds[n++] = {line_fd, events, 0};
  }
  int key_fd = keyboard_.PollFd();
  const bool keys = what == WaitFor::kInput || what == WaitFor::kKey;
  if (key_fd >= 0 && keys && !keyboard_gone_) {
    key_at = n;
    fds[n++] = {key_fd, POLLIN, 0};
  }
  int signal_at = -1;
  if (SignalPipeFd() >= 0) {
    signal_at = n;
    fds[n++] = {SignalPipeFd(), POLLIN, 0};
  }

  int timeout = static_cast<int>(timeout_ms < 0 ? 0 : timeout_ms > INT_MAX ? INT_MAX : timeout_ms);
  int ready = poll(fds, static_cast<nfds_t>(n), timeout);
  if (ready <= 0) return;  // timed out, or a signal (EINTR) ended the wait
  if (line_at >= 0 && (fds[line_at].revents & kGone)) hang_up_told_ = true;
  // A keyboard that hung up would wake every wait (a hung-up terminal also reports POLLIN,
  // with nothing to read): stop watching it.
  if (key_at >= 0 && (fds[key_at].revents & kGone)) {
    keyboard_gone_ = true;
  }
  if (signal_at >= 0 && (fds[signal_at].revents & POLLIN)) DrainSignalPipe();
}

bool PosixWaiter::KeyboardGone() const { return keyboard_gone_ || keyboard_.PollFd() < 0; }

}  // namespace lintel

#include "setup/wait_key.h"

#include <poll.h>

#include <cerrno>

#include "platform/signals.h"

namespace lintel {

std::string WaitKey(Keyboard& keyboard) {
  for (;;) {
    if (HangUpSignalled()) return {};
    // Keys the terminal has already read in come first: poll would not show them.
    std::string key = keyboard.ReadKey();
    if (!key.empty()) return key;
    int fd = keyboard.PollFd();
    if (fd < 0) return {};
    struct pollfd fds[2] = {{fd, POLLIN, 0}, {SignalPipeFd(), POLLIN, 0}};
    nfds_t n = SignalPipeFd() >= 0 ? 2 : 1;
    if (poll(fds, n, -1) < 0) {
      if (errno == EINTR) continue;
      return {};
    }
    if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) return {};  // the terminal is gone
    if (n == 2 && (fds[1].revents & POLLIN)) DrainSignalPipe();
  }
}

}  // namespace lintel

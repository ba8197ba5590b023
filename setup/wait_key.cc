#include "setup/wait_key.h"

#include <poll.h>

#include <cerrno>

#include "platform/signals.h"

namespace lintel {

std::optional<std::string> WaitKey(Keyboard& keyboard) {
  if (HangUpSignalled()) return std::nullopt;
  // Keys the terminal has already read in come first: poll would not show them.
  std::string key = keyboard.ReadKey();
  if (!key.empty()) return key;
  int fd = keyboard.PollFd();
  if (fd < 0) return std::nullopt;

  struct pollfd fds[2] = {{fd, POLLIN, 0}, {SignalPipeFd(), POLLIN, 0}};
  nfds_t n = SignalPipeFd() >= 0 ? 2 : 1;
  // A resize (SIGWINCH) ends the wait with EINTR; the terminal tells it as a key of its own,
  // which it takes up itself in ReadKey.
  int ready = poll(fds, n, -1);
  if (ready < 0 && errno != EINTR) return std::nullopt;
  if (ready > 0 && (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL))) return std::nullopt;
  if (ready > 0 && n == 2 && (fds[1].revents & POLLIN)) DrainSignalPipe();
  if (HangUpSignalled()) return std::nullopt;
  return keyboard.ReadKey();
}

}  // namespace lintel

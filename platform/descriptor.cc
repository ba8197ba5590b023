#include "platform/descriptor.h"

#include <unistd.h>

#include <cerrno>

namespace lintel {

void Descriptor::reset(int fd) {
  if (fd_ >= 0 && fd_ != fd) close(fd_);
  fd_ = fd;
}

int Descriptor::Close() {
  const int fd = release();
  if (fd < 0) return 0;
  // Linux frees the descriptor even when close is interrupted: it is never closed again.
  return close(fd) == 0 || errno == EINTR ? 0 : errno;
}

}  // namespace lintel

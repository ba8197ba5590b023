// BRAMKEEP: the daily reset of the door's player file, run from the sysop's daily event (cron)
// in the door directory. No arguments; prints nothing when all goes well and ends with status
// 0; a reset that cannot be done is told on standard error with status 1.
#include <time.h>

#include <cerrno>
#include <cstdio>
#include <exception>

#include "maint/player_reset.h"
#include "platform/clock.h"

namespace {

void Sleep(int64_t ms) {
  struct timespec left = {static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000};
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

}  // namespace

int main() {
  try {
    lintel::PosixClock clock;
    lintel::ResetPlayerFile("", clock, Sleep);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bramkeep: %s\n", e.what());
    return 1;
  }
}

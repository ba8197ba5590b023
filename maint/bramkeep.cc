// BRAMKEEP: the daily reset of the door's player file, run from the sysop's daily event (cron
// or a systemd timer): "bramkeep" resets the current directory, "bramkeep DIR" the door
// directory DIR. Prints nothing when all goes well and ends with status 0; a reset that cannot
// be done is told on standard error with status 1; a command line it does not take is told with
// the usage on standard error and status 2, and nothing is deleted.
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "maint/player_reset.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/line.h"
#include "platform/program_info.h"
#include "platform/system.h"

namespace {

constexpr std::string_view kUsage =
    "usage: bramkeep [DIR]\n"
    "Deletes the player file of the door directory DIR (the current directory when none is\n"
    "given), so that every caller may play again, also one who played earlier today.\n"
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n";

}  // namespace

int main(int argc, char** argv) {
  lintel::DirectoryArgument arg = lintel::ReadDirectoryArgument(argc, argv, "bramkeep", kUsage);
  if (arg.end) return arg.status;
  const std::string& dir = arg.dir;
  try {
    lintel::PosixClock clock;
    lintel::PosixFiles files(dir);
    // Watching no line and no keyboard, the waiter only sleeps between tries.
    lintel::NoLine no_line;
    lintel::NoKeyboard no_keyboard;
    lintel::PosixWaiter waiter(no_line, no_keyboard);
    bramkeep::ResetPlayerFile(files, clock,
                              [&](int64_t ms) { waiter.Wait(ms, lintel::WaitFor::kHangUp); });
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bramkeep: %s\n", e.what());
    return 1;
  }
}

// BRAMQUIZ, the door: sets up the platform for the visit and runs it (game/visit.h).
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <string>

#include "door/door.h"
#include "dropfile/conversions.h"
#include "game/visit.h"
#include "platform/linux_platform.h"
#include "platform/signals.h"

namespace {

// True when standard error is the same file as the caller's line (standard input or output).
bool StderrIsCallerLine() {
  struct stat err, in, out;
  if (fstat(2, &err) != 0) return true;
  auto same = [&](const struct stat& s) { return s.st_dev == err.st_dev && s.st_ino == err.st_ino; };
  return (fstat(0, &in) == 0 && same(in)) || (fstat(1, &out) == 0 && same(out));
}

}  // namespace

int main(int argc, char** argv) {
  using namespace lintel;
  // First of all: a SIGTERM or SIGHUP from now on ends the visit in order, never by the
  // default action.
  InstallSignalHandlers();
  std::string command_line;
  for (int i = 1; i < argc; ++i) command_line += std::string(" ") + argv[i];
  command_line = UpperCase(command_line);
  LinuxPlatform::Options options;
  options.local_visit = command_line.find("LOCAL") != std::string::npos;
  options.driver_mode = command_line.find("/FD") != std::string::npos;
  try {
    LinuxPlatform os(options);
    Door door(os.platform());
    door.Headless = os.headless();
    return bramwell::RunDoor(door, argc, argv);
  } catch (const std::exception& e) {
    // The platform itself could not be set up: nothing is shown anywhere else.
    if (!options.driver_mode || !StderrIsCallerLine()) {
      std::fprintf(stderr, "bramquiz: %s\n", e.what());
    }
    LogStartFailure(e.what());
    return kExitFailure;
  }
}

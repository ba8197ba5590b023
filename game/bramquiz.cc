// BRAMQUIZ, the door: sets up the platform for the visit and runs it (game/visit.h).
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include "door/door.h"
#include "door/exit.h"
#include "door/startup.h"
#include "game/visit.h"
#include "platform/linux_platform.h"
#include "platform/program_info.h"
#include "platform/signals.h"
#include "platform/text.h"

using lintel::AnswerInfoOption;
using lintel::Door;
using lintel::InheritedDescriptors;
using lintel::InstallSignalHandlers;
using lintel::kExitFailure;
using lintel::LineDescriptorOption;
using lintel::LinuxPlatform;
using lintel::LogStartFailure;
using lintel::PosixClock;
using lintel::PosixFiles;
using lintel::PosixSystem;
using lintel::UpperCase;

namespace {

constexpr std::string_view kUsage =
    "usage: bramquiz CONFIG [/FD | /FD:n] [/TELNET] [/UTF8] [/IRQ | %IRQ%]\n"
    "       bramquiz CONFIG LOCAL\n"
    "The trivia door, started by the BBS for one caller, in the door directory. CONFIG is the\n"
    "door's configuration (bramwell.cfg), whose first line names the drop file the BBS wrote.\n"
    "\n"
    "  LOCAL      a local visit on this terminal, for the sysop; no drop file is read\n"
    "  /FD        the caller's line is standard input and output (most Linux BBSes)\n"
    "  /FD:n      the caller's line is descriptor n (a socket, pipe or terminal) that the\n"
    "             BBS handed over\n"
    "  /TELNET    the line carries the telnet protocol (a raw telnet socket)\n"
    "  /UTF8      the caller's terminal speaks UTF-8 instead of code page 437\n"
    "  --help     show this help and exit (as the only argument)\n"
    "  --version  show the version and exit (as the only argument)\n"
    "\n"
    "Without /FD or /FD:n, a DOOR32.SYS of comm type 2 whose handle is a socket of the door\n"
    "makes that socket the line (with telnet); else the door drives the serial device of the\n"
    "drop file's port (LINTEL_COMn, else /dev/ttyS(n-1)). See bramquiz(6) and BRAMWELL.DOC.\n";

// True when standard error is the same file as the caller's line: the descriptor `line_fd`,
// or standard input or output when it is -1.
bool StderrIsCallerLine(int line_fd) {
  struct stat err, in, out;
  if (fstat(2, &err) != 0) return true;
  auto same = [&](const struct stat& s) {
    return s.st_dev == err.st_dev && s.st_ino == err.st_ino;
  };
  if (line_fd >= 0) return fstat(line_fd, &in) == 0 && same(in);
  return (fstat(0, &in) == 0 && same(in)) || (fstat(1, &out) == 0 && same(out));
}

}  // namespace

int main(int argc, char** argv) {
  // Only as the sole argument: every other command line means what it always meant.
  int status = 0;
  if (argc == 2 && AnswerInfoOption(argv[1], "bramquiz", kUsage, status)) return status;
  // Before the door opens anything of its own (the signal pipe below takes the lowest free
  // numbers): which descriptors the BBS handed over.
  InheritedDescriptors inherited = InheritedDescriptors::Now();
  // First of all: a SIGTERM or SIGHUP from now on ends the visit in order, never by the
  // default action.
  InstallSignalHandlers();
  std::string command_line;
  for (int i = 1; i < argc; ++i) command_line += std::string(" ") + argv[i];
  command_line = UpperCase(command_line);
  LinuxPlatform::Options options;
  options.local_visit = command_line.find("LOCAL") != std::string::npos;
  options.driver_mode = command_line.find("/FD") != std::string::npos;
  options.line_fd = LineDescriptorOption(command_line);
  options.inherited = std::move(inherited);
  // What start-up ended on, told on standard error once the sysop's terminal is back (and
  // only when standard error is not the caller's line).
  std::string start_failure;
  bool show_usage = false;
  try {
    {
      LinuxPlatform os(options);
      Door door(os.platform());
      door.Headless = os.headless();
      status = bramwell::RunDoor(door, argc, argv);
      start_failure = door.st.StartFailure;
      show_usage = door.st.StartFailureShowsUsage;
    }
  } catch (const std::exception& e) {
    // The platform itself could not be set up: nothing is shown anywhere else.
    PosixFiles files;
    PosixSystem system;
    PosixClock clock;
    LogStartFailure(files, system, clock.Now(), e.what());
    start_failure = e.what();
    status = kExitFailure;
  }
  if (!start_failure.empty() && (!options.driver_mode || !StderrIsCallerLine(options.line_fd))) {
    std::fprintf(stderr, "bramquiz: %s\n", start_failure.c_str());
    if (show_usage) std::fwrite(kUsage.data(), 1, kUsage.size(), stderr);
  }
  return status;
}

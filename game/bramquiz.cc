// BRAMQUIZ, the door. Until the game itself lands, a visit runs the framework's short walk:
// identity, start-up, the opening screen, a pause and the goodbye.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <new>
#include <string>

#include "door/display.h"
#include "door/exit.h"
#include "door/input.h"
#include "door/screen_ops.h"
#include "door/startup.h"
#include "door/terminal.h"
#include "dropfile/conversions.h"
#include "platform/fault.h"
#include "platform/linux_platform.h"
#include "platform/signals.h"

namespace lintel {
namespace {

void SetIdentity(Door& door) {
  door.id.ProgramName = "BRAMQUIZ";
  door.id.ProgramVersion = " v2.5";
  door.id.BulletinBase = "BRAMWEL";
  door.id.IdleLimit = 240;
}

void ShowScreen(Door& door, const std::string& name) {
  ClearScreen(door, 0);
  std::string file = name;
  ShowFile(door, file, 0, 1);
}

void Visit(Door& door, int argc, char** argv) {
  SetIdentity(door);
  SetCommandLine(door, argc, argv);
  InitDoor(door);
  ClearScreen(door, 0);
  DetectAnsi(door);
  door.caller.AnsiMode = -1;  // the game always sends ANSI sequences
  ShowScreen(door, "open.ans");
  Pause(door);
  ExitDoor(door, "Y");
}

// The fault trap: a fault ends in the error report, which ends the program.
int Report(Door& door, int number, int line) {
  try {
    ReportError(door, number, line);
  } catch (const DoorEnd& end) {
    return end.status;
  }
}

// A file call that the end of the visit (SIGHUP, SIGTERM) cut short: the visit ends as when the
// caller hangs up, with the write-back, unless it was ending already.
int EndOnHangUp(Door& door, const Fault& fault) {
  if (door.st.Ending) return Report(door, fault.number(), 0);
  try {
    LostCarrier(door);
  } catch (const DoorEnd& end) {
    return end.status;
  } catch (const Fault& late) {
    return Report(door, late.number(), 0);
  }
}

int RunDoor(Door& door, int argc, char** argv) {
  try {
    Visit(door, argc, argv);
  } catch (const DoorEnd& end) {
    return end.status;
  } catch (const EndSignalled& interrupted) {
    return EndOnHangUp(door, interrupted);
  } catch (const Fault& fault) {
    return Report(door, fault.number(), 0);
  } catch (const std::bad_alloc&) {
    return Report(door, kFaultOutOfMemory, 0);
  } catch (const std::exception&) {
    return Report(door, kFaultIllegalFunctionCall, 0);
  }
  return kExitOk;
}

// True when standard error is the same file as the caller's line (standard input or output).
bool StderrIsCallerLine() {
  struct stat err, in, out;
  if (fstat(2, &err) != 0) return true;
  auto same = [&](const struct stat& s) { return s.st_dev == err.st_dev && s.st_ino == err.st_ino; };
  return (fstat(0, &in) == 0 && same(in)) || (fstat(1, &out) == 0 && same(out));
}

}  // namespace
}  // namespace lintel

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
    return RunDoor(door, argc, argv);
  } catch (const std::exception& e) {
    // The platform itself could not be set up: nothing is shown anywhere else.
    if (!options.driver_mode || !StderrIsCallerLine()) {
      std::fprintf(stderr, "bramquiz: %s\n", e.what());
    }
    LogStartFailure(e.what());
    return kExitFailure;
  }
}

/*
 * Refuses to run a shell by throwing a Fault; callers share one static instance.
 */
#include "platform/shell.h"

#include "platform/fault.h"

namespace lintel {

ShellEnd NoShell::Run() {
  throw Fault(kFaultDeviceUnavailable, 0, "no sysop terminal to run a shell on");
}

Shell& NoShellInstance() {
  static NoShell none;
  return none;
}

}  // namespace lintel

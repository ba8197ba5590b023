// The two ways out of the door: ExitDoor (goodbye, drop-file write-back, line released) and
// ReportError (fault shown and logged in "LINTEL.ERR", nothing written back). Both end by
// throwing DoorEnd, which main() turns into the exit status.
#ifndef DOOR_EXIT_H_
#define DOOR_EXIT_H_

#include <string>
#include <string_view>

#include "door/door.h"
#include "platform/clock.h"
#include "platform/fault.h"

namespace lintel {

// The error-log line (without its line end) for fault `number` at line value `line`.
std::string ErrorLogLine(int number, int line, const LocalTime& when);

// Ends the visit: goodbye lines when `action` is "Y" in any case, then the write-back, then the
// line is closed. Exit status 0.
[[noreturn]] void ExitDoor(Door& door, std::string_view action);
// Shows fault `number` on the local screen, logs it and ends the program with a failure status.
[[noreturn]] void ReportError(Door& door, int number, int line);

// A start-up that cannot go on, told where a sysop finds it whatever the host shows: one line
// "Lintel: START-UP: `what` ON mm-dd-yyyy AT hh:mm:ss" appended to "LINTEL.ERR" in `files`'
// current directory (when it can be written) and `what` in the system log. Never throws.
std::string StartFailureLogLine(const std::string& what, const LocalTime& when);
void LogStartFailure(Files& files, System& system, const LocalTime& when, const std::string& what);

// Keeps what start-up ended on for the program's last word on standard error, once the sysop's
// terminal is back (FrameworkState::StartFailure); `usage` when the command line was at fault.
void NoteStartFailure(Door& door, const std::string& what, bool usage);

// Draws the framework's fatal banner: local screen cleared, a beep, "ERROR!" in block letters
// of "#" from row 8, column 20 in `attribute`.
void ErrorBanner(Door& door, uint8_t attribute);

}  // namespace lintel

#endif  // DOOR_EXIT_H_

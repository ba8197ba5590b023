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

// Draws the framework's fatal banner: local screen cleared, a beep, "ERROR!" in block letters
// of "#" from row 8, column 20 in `attribute`.
void ErrorBanner(Door& door, uint8_t attribute);

}  // namespace lintel

#endif  // DOOR_EXIT_H_

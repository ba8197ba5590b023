// Door start-up: the command line, the configuration file's first lines, the drop file, the
// status lines and the caller's line.
#ifndef DOOR_STARTUP_H_
#define DOOR_STARTUP_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "door/door.h"

namespace lintel {

// The descriptor n of the word "/FD:n" (n decimal digits) in the upper-cased command line, or
// -1 without one. "/FD" alone, or "/FD:" without a number, names none.
int32_t LineDescriptorOption(std::string_view command_line);
// Sets CommandLine and RawCommandLine from the program's arguments.
void SetCommandLine(Door& door, int argc, char** argv);
void InitDoor(Door& door);
// Fills the caller record from the drop file that DropFilePath names; ends the program on
// every failure.
void ReadDropFile(Door& door);
// Returns when `path` can be opened for reading; otherwise "Error reading System File!!" and
// the fault report 53 with `fault_code` as the line value.
void CheckDropFile(Door& door, const std::string& path, int fault_code);

}  // namespace lintel

#endif  // DOOR_STARTUP_H_

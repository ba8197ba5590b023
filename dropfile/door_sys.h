// DOOR.SYS, the 52-line drop file: its reader and its writer.
#ifndef DROPFILE_DOOR_SYS_H_
#define DROPFILE_DOOR_SYS_H_

#include "dropfile/caller_record.h"
#include "platform/clock.h"
#include "platform/files.h"

namespace lintel {

// Reads the DOOR.SYS at `rec.DropFilePath` (which must exist) into the record; sets
// DropFileKind 3. `now` gives the logon time when the file has none. Faults: a line 1 of fewer
// than three characters, a number too large for its field, a read error.
void ReadDoorSys(Files& files, const LocalTime& now, CallerRecord& rec);
// Parses the text of a DOOR.SYS (the reader without the file); rec.DropLineEnd receives the
// file's line end so that the writer ends its lines the same way.
void ParseDoorSys(const std::string& content, const LocalTime& now, CallerRecord& rec);

// The text of the DOOR.SYS that the record writes back (32, 33 or 52 lines).
std::string FormatDoorSys(const CallerRecord& rec);
// Replaces the file at `rec.DropFilePath` with FormatDoorSys, atomically.
void WriteDoorSys(Files& files, const CallerRecord& rec);

}  // namespace lintel

#endif  // DROPFILE_DOOR_SYS_H_

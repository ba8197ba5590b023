// The line-by-line drop files besides DOOR.SYS: CALLINFO.BBS, DORINFOx.DEF, SFDOORS.DAT,
// USERINFO.DAT (read after the DOOR.SYS beside it), GTUSER.BBS, TRIBBS.SYS and DOOR32.SYS. Each
// has a reader (Read..., which takes the file at rec.DropFilePath; Parse..., the same on its
// text) and, except GTUSER.BBS and DOOR32.SYS, a writer (Format... gives the text, Write...
// replaces the file with it at once). A reader sets DropFileKind and keeps, for its writer, the
// lines it does not interpret, the file's line end and the lines after the format's last.
// Faults: a number too large for its field (6), a port text that is too short (5), a read
// error.
#ifndef DROPFILE_TEXT_DROP_FILES_H_
#define DROPFILE_TEXT_DROP_FILES_H_

#include <array>
#include <string>
#include <string_view>

#include "dropfile/caller_record.h"
#include "platform/clock.h"
#include "platform/files.h"

namespace lintel {

// CALLINFO.BBS, 36 lines (kind 4). Line 2 is a code: the speed at its index in this table.
inline constexpr std::array<std::string_view, 6> kCallInfoSpeeds = {"2400", "300",   "1200",
                                                                    "9600", "19200", "LOCAL"};
void ParseCallInfo(const std::string& content, CallerRecord& rec);
void ReadCallInfo(Files& files, CallerRecord& rec);
std::string FormatCallInfo(const CallerRecord& rec);
void WriteCallInfo(Files& files, const CallerRecord& rec);

// DORINFOx.DEF, 13 lines (kind 6); the node is the x of the file's name.
void ParseDorInfo(const std::string& content, const LocalTime& now, CallerRecord& rec);
void ReadDorInfo(Files& files, const LocalTime& now, CallerRecord& rec);
std::string FormatDorInfo(const CallerRecord& rec);
void WriteDorInfo(Files& files, const CallerRecord& rec);

// SFDOORS.DAT, 33 lines (kind 7).
void ParseSfDoors(const std::string& content, const LocalTime& now, CallerRecord& rec);
void ReadSfDoors(Files& files, const LocalTime& now, CallerRecord& rec);
std::string FormatSfDoors(const CallerRecord& rec);
void WriteSfDoors(Files& files, const CallerRecord& rec);

// USERINFO.DAT, 19 lines (kind 8), over what the DOOR.SYS beside it gave.
void ParseUserInfo(const std::string& content, CallerRecord& rec);
void ReadUserInfo(Files& files, CallerRecord& rec);
std::string FormatUserInfo(const CallerRecord& rec);
void WriteUserInfo(Files& files, const CallerRecord& rec);

// GTUSER.BBS, one line of words (kind 9); never written back. The port and the node come from
// the door's configuration. An empty line, or one with too few words, is fault 5.
void ParseGtUser(const std::string& content, const LocalTime& now, CallerRecord& rec);
void ReadGtUser(Files& files, const LocalTime& now, CallerRecord& rec);

// TRIBBS.SYS, 18 lines (kind 10); also names the BBS and its sysop.
void ParseTriBbs(const std::string& content, const LocalTime& now, CallerRecord& rec);
void ReadTriBbs(Files& files, const LocalTime& now, CallerRecord& rec);
std::string FormatTriBbs(const CallerRecord& rec);
void WriteTriBbs(Files& files, const CallerRecord& rec);

// DOOR32.SYS, 11 lines (kind 11); never written back. Takes what a host wrote, however loosely:
// no line of it is a fault (door32_sys_read.cc says how each line counts).
void ParseDoor32Sys(const std::string& content, const LocalTime& now, CallerRecord& rec);
void ReadDoor32Sys(Files& files, const LocalTime& now, CallerRecord& rec);

}  // namespace lintel

#endif  // DROPFILE_TEXT_DROP_FILES_H_

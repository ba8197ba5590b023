// The PCBoard drop files: PCBOARD.SYS (kind 1) or USERS.SYS with the PCBOARD.SYS beside it
// (kind 2), together with PCBOARD.DAT (the path of the user file and two switches) and the
// caller's record in the user file. A host that writes PCBOARD.SYS but no PCBOARD.DAT has no
// user file either: the drop files are then read and written back alone. (A PCBOARD.DAT that
// the PCBDAT environment variable names must be there.)
#ifndef DROPFILE_PCBOARD_H_
#define DROPFILE_PCBOARD_H_

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "dropfile/caller_record.h"
#include "platform/clock.h"
#include "platform/files.h"

namespace lintel {

// How a PCBoard reader ended. A reader that does not return kRead has read nothing that may
// be written back: the door ends at once, silently for a caller who has already hung up (an
// empty connect speed), with "Error reading PCBOARD.SYS" for a file shorter than its record.
enum class PcboardRead { kRead, kNoConnectSpeed, kShortPcboardSys };

// Reads PCBOARD.SYS at rec.DropFilePath (which must exist), PCBOARD.DAT and the user record.
// `pcbdat` is the PCBDAT environment variable: the path of PCBOARD.DAT when it is not empty.
PcboardRead ReadPcboardSys(Files& files, const std::string& pcbdat, CallerRecord& rec);
// Reads the PCBOARD.SYS beside the USERS.SYS at rec.DropFilePath, PCBOARD.DAT, the user
// record and USERS.SYS. Missing files are faults.
PcboardRead ReadUsersSys(Files& files, const std::string& pcbdat, CallerRecord& rec);

// Writes back both kinds: the caller's user-file record (under a lock of its 400 bytes, since
// every node shares the file), PCBOARD.SYS and, for kind 2, USERS.SYS, each in place, every
// byte but the visit's fields as read. `now` is the time stamped into USERS.SYS. Fault 5 for a
// security level or page length outside 0 to 255 in a one-byte field, before anything is
// written.
void WritePcboard(Files& files, const LocalTime& now, const CallerRecord& rec);

// The pieces, on bytes, for the readers, the writer and their tests.
// The PCBOARD.SYS beside a USERS.SYS path.
std::string PcboardSysBeside(const std::string& users_sys_path);
// Takes the fields of the first 128 bytes of `file` (a PCBOARD.SYS) for rec.DropFileKind.
PcboardRead DecodePcboardSys(std::span<const uint8_t> file, CallerRecord& rec);
// PCBOARD.DAT: the user file's path (line 29), the sysop-next flag (78), the network flag (90).
// Fewer than 119 lines is fault 62.
void ParsePcboardDat(const std::string& content, CallerRecord& rec);
// The user record's date of last call, "960715", as MM-DD-YY: "07-15-96" (blanks removed first).
std::string UserLastCallDate(std::span<const uint8_t> user);
// The user-file fields of rec.Pcboard.user for rec.DropFileKind.
void DecodeUserRecord(CallerRecord& rec);
// USERS.SYS record 1 from the start of `file`; fewer than 258 bytes is fault 62.
void DecodeUsersSys(std::span<const uint8_t> file, CallerRecord& rec);
// Whether the USERS.SYS record as read holds the caller's alias: a 285-byte record whose alias
// marker is not "0".
bool UsersSysHasAlias(const PcboardImages& images);

// The records as the write-back writes them.
UserFileRecord EncodeUserRecord(const CallerRecord& rec);
PcboardSysRecord EncodePcboardSys(const CallerRecord& rec);
UsersSysRecord EncodeUsersSys(const CallerRecord& rec, const LocalTime& now);

// The day number of a YYMMDD date, 1 for 1 January 1900 (every fourth year a leap year): years
// 00 to 79 are 2000 to 2079. An empty or all-zero date (no expiry) gives 0.
int32_t DayNumber(std::string_view yymmdd);

}  // namespace lintel

#endif  // DROPFILE_PCBOARD_H_

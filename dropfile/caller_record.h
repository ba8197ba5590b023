// The caller record: the door's one description of the caller and the line for a visit, filled
// from the BBS's drop file at start-up (or with the local defaults), changed by a few sysop keys
// and written back into the same drop file on exit. At program start every number is 0 and
// every text empty. Flags are -1 for true and 0 for false unless a field says otherwise.
#ifndef DROPFILE_CALLER_RECORD_H_
#define DROPFILE_CALLER_RECORD_H_

#include <cstdint>
#include <string>
#include <vector>

#include "dropfile/pcboard_records.h"

namespace lintel {

// Which drop-file format was read; chooses the writer on exit.
enum DropFileKindValue : int16_t {
  kDropNone = 0,
  kDropPcboardSys = 1,
  kDropUsersSys = 2,
  kDropDoorSys = 3,
  kDropCallInfo = 4,
  kDropDorInfo = 6,
  kDropSfDoors = 7,
  kDropUserInfo = 8,
  kDropGtUser = 9,
  kDropTriBbs = 10,
  kDropDoor32Sys = 11,
};

inline constexpr int16_t kTrue = -1;
inline constexpr int16_t kFalse = 0;

struct CallerRecord {
  // From the door's configuration (start-up).
  std::string DropFilePath;
  std::string BbsName;
  std::string SysopFirstName;
  std::string SysopLastName;
  std::string SysopName;

  // Set by the dispatch and the readers.
  int16_t DropFileKind = kDropNone;
  std::string UserName;
  std::string FirstName;
  std::string LastName;
  std::string Alias;
  std::string City;
  std::string Password;  // read only to be written back; never shown or logged
  std::string HomePhone;
  std::string DataPhone;
  std::string BirthDate;
  std::string Comment;
  int16_t UserRecord = 0;
  int32_t SecurityLevel = 0;
  std::string ConnectSpeed;  // decimal text, or exactly "LOCAL" for a caller at the keyboard
  std::string LockedSpeed;
  std::string ComPortText;
  int16_t ComPort = 0;
  int16_t LocalMode = 0;       // 1 local, 0 remote (not a -1 flag)
  int16_t ErrorCorrected = 0;  // nonzero = error-correcting connection
  int16_t NodeNumber = 0;
  int16_t AnsiMode = 0;
  int16_t ColorMode = 0;
  std::string GraphicsText;
  int16_t PageLength = 0;
  int16_t MinutesAllowed = 0;
  std::string LogonTime;  // "hh:mm"
  int16_t LogonMinute = 0;
  int16_t MinutesUsed = 0;
  int16_t TimeLeft = 0;
  int16_t SysopTimeAdjust = 0;
  int16_t LocalDisplay = 0;
  int16_t PrinterOn = 0;
  int16_t PageBell = 0;
  int16_t CallerAlarm = 0;
  int16_t TimesOn = 0;
  int32_t Uploads = 0;
  int32_t Downloads = 0;
  std::string LastCallDate;
  std::string ExpertMode;
  std::string Protocol;
  std::string LastScanDate;
  std::string Conferences;
  std::string Conference;
  std::string ExpirationDate;
  int16_t NetworkFlag = 0;  // nonzero: several nodes share the door's files
  std::string SysopNextFlag;
  std::string UserFilePath;
  std::string ChatStatus;
  std::string Language;
  std::string DropBbsName;
  // DOOR32.SYS lines 1 and 2 as read: the comm type (0 local or standard input and output,
  // 1 serial, 2 telnet; -1 when no DOOR32.SYS gave one) and the comm or socket handle.
  int16_t CommType = -1;
  int32_t CommHandle = -1;

  // Numbers kept only to be written back, named after the DOOR.SYS line that fills them.
  int16_t Parity = 0;
  int16_t DefaultColor = 0;
  int16_t TimeCredits = 0;
  int32_t DailyFileLimit = 0;
  int32_t FilesToday = 0;
  int32_t DailyK = 0;
  int32_t DailyKLimit = 0;
  int32_t UploadK = 0;
  int32_t DownloadK = 0;
  int16_t DoorsOpened = 0;
  int32_t MessagesLeft = 0;
  int16_t DailyTimeLimit = 0;
  int32_t DownloadLimitBytes = 0;
  int16_t ElapsedTimeOn = 0;
  int16_t LastConference = 0;

  // DOOR.SYS lines kept as read for the write-back.
  struct DoorSysKept {
    std::string SpeedLine;          // line 2
    std::string LastCallDateLine;   // line 17
    std::string SecondsLeftLine;    // line 18
    std::string MainDirLine;        // line 33
    std::string GenDirLine;         // line 34
    std::string SysopLine;          // line 35
    std::string EventTimeLine;      // line 37
    std::string AnsiModeLine;       // line 39
    std::string RecordLockingLine;  // line 40 (DORINFOx.DEF line 6 too)
    std::string LastCallTimeLine;   // line 45
  } DoorSys;

  // The other text formats' lines kept for the write-back, named after their line numbers.
  struct CallInfoKept {
    std::string Line10, Line11, Line18, Line24, Line27, Line28, Line32, Line33, Line34, Line36;
    int32_t Line16Value = 0;
  } CallInfo;
  struct DorInfoKept {
    std::string SysopFirstName;  // line 2
    std::string SysopLastName;   // line 3
    std::string SpeedLine;       // line 5
    std::string LastLine;        // line 13; line 6 is DoorSys.RecordLockingLine
  } DorInfo;
  struct SfDoorsKept {
    int32_t Line8Value = 0;
    int32_t LogonSeconds = 0;  // line 15
    int32_t Line16Value = 0;
    int32_t Line25Value = 0;
    std::string Line9, Line10, Line17, Line18, Line19, Line20, Line22, Line23, Line33;
  } SfDoors;
  struct UserInfoKept {
    std::string Line3, Line4, Line6, Line7, Line9, Line12, Line14, Line16;
    int16_t Line11Value = 0;
    int16_t Line13Value = 0;
    int32_t Line17Value = 0;
    int32_t Line18Value = 0;
  } UserInfo;
  std::string TriBbsLine15;

  // The PCBoard records as read, written back in place with the visit's changes.
  PcboardImages Pcboard;

  // The BBS's lines after the last line of a text format, written back after it unchanged.
  std::vector<std::string> ExtraLines;
  // How many of the format's own lines the text drop file had: a line that the format writes
  // only when it is not empty still goes back when the BBS wrote it, empty or not.
  size_t DropLinesRead = 0;

  // The line end the drop file was read with ("\r\n", "\n" or "\r"); the write-back uses it.
  std::string DropLineEnd = "\r\n";
};

}  // namespace lintel

#endif  // DROPFILE_CALLER_RECORD_H_

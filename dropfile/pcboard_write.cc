// The PCBoard write-back. Each record goes back as it was read with the visit's fields set in
// it, and is written in place, so that the rest of each file (the other users' records, the
// bytes after a 128-byte PCBOARD.SYS) stays as it is. A text field whose value did not change
// keeps its bytes, NUL padding included.
#include <memory>
#include <string>

#include "dropfile/conversions.h"
#include "dropfile/pcboard.h"
#include "platform/fault.h"
#include "platform/text.h"

namespace lintel {
namespace {

const int32_t kMonthStart[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

// Sets a text field unless it already holds the text (a NUL counting as a blank).
void SetText(std::span<uint8_t> rec, Field f, std::string_view text) {
  std::string padded(PartOf(text, 0, f.width));
  padded.resize(f.width, ' ');
  if (TextAt(rec, f) != padded) PutText(rec, f, padded);
}

void SetSwitch(std::span<uint8_t> rec, Field f, int16_t flag) {
  SetText(rec, f, flag != 0 ? "-1" : " 0");
}

uint8_t OneByte(int32_t value, const char* what) {
  if (value < 0 || value > 255) {
    throw Fault(kFaultIllegalFunctionCall, 0,
                std::string("Illegal function call: ") + what + " " + std::to_string(value) +
                    " does not fit its one-byte field");
  }
  return static_cast<uint8_t>(value);
}

// "07-15-96" back into "960715": the last two characters, the first two, the 4th and 5th.
std::string YymmddOf(std::string_view date) {
  std::string out(date.size() > 2 ? date.substr(date.size() - 2) : date);
  out += PartOf(date, 0, 2);
  out += PartOf(date, 3, 2);
  return out;
}

void WriteRecord(Files& files, const std::string& path, int64_t offset,
                 std::span<const uint8_t> bytes, bool lock) {
  std::unique_ptr<RecordFile> file = files.OpenRecords(path, false);
  const auto length = static_cast<int64_t>(bytes.size());
  if (lock) file->Lock(offset, length);
  file->WriteAt(offset, reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (lock) file->Unlock(offset, length);
}

}  // namespace

int32_t DayNumber(std::string_view yymmdd) {
  if (Trim(yymmdd).find_first_not_of('0') == std::string::npos) return 0;  // no expiry
  const int32_t yy = NumberOf16(PartOf(yymmdd, 0, 2));
  const int32_t month = NumberOf16(PartOf(yymmdd, 2, 2));
  const int32_t day = NumberOf16(PartOf(yymmdd, 4, 2));
  const int32_t year = yy >= 0 && yy <= 79 ? 2000 + yy : 1900 + yy;
  int32_t n = year * 36525;
  if (n % 100 == 0 && month < 3) n -= 1;
  n = (n - 1900 * 36525) / 100;
  return n + day + (month >= 1 && month <= 12 ? kMonthStart[month - 1] : 0);
}

UserFileRecord EncodeUserRecord(const CallerRecord& rec) {
  UserFileRecord user = rec.Pcboard.user;
  SetText(user, userfile::kCity, rec.City);
  SetText(user, userfile::kDataPhone, rec.DataPhone);
  SetText(user, userfile::kHomePhone, rec.HomePhone);
  if (UserLastCallDate(user) != rec.LastCallDate) {
    SetText(user, userfile::kLastCallDate, YymmddOf(rec.LastCallDate));
  }
  SetText(user, userfile::kExpertMode, rec.ExpertMode);
  SetText(user, userfile::kProtocol, rec.Protocol);
  SetText(user, userfile::kLastScanDate, rec.LastScanDate);
  PutByte(user, userfile::kSecurityLevel, OneByte(rec.SecurityLevel, "security level"));
  PutInt16(user, userfile::kTimesOn, rec.TimesOn);
  PutByte(user, userfile::kPageLength, OneByte(rec.PageLength, "page length"));
  PutInt16(user, userfile::kUploads, rec.Uploads);
  PutInt16(user, userfile::kDownloads, rec.Downloads);
  SetText(user, userfile::kComment, rec.Comment);
  PutInt16(user, userfile::kElapsedTimeOn, rec.ElapsedTimeOn);
  SetText(user, userfile::kExpirationDate, rec.ExpirationDate);
  return user;
}

PcboardSysRecord EncodePcboardSys(const CallerRecord& rec) {
  PcboardSysRecord sys = rec.Pcboard.sys;
  SetSwitch(sys, pcbsys::kDisplay, rec.LocalDisplay);
  SetSwitch(sys, pcbsys::kPrinter, rec.PrinterOn);
  SetSwitch(sys, pcbsys::kPageBell, rec.PageBell);
  SetSwitch(sys, pcbsys::kCallerAlarm, rec.CallerAlarm);
  SetText(sys, pcbsys::kSysopNext, rec.SysopNextFlag);
  SetText(sys, pcbsys::kGraphics, rec.GraphicsText);
  PutText(sys, pcbsys::kChatStatus, rec.ChatStatus);  // the byte as read, NUL too
  PutInt16(sys, pcbsys::kMinutesUsed, rec.MinutesUsed);
  PutInt16(sys, pcbsys::kDownloadLimitK, rec.DownloadLimitBytes / 1024);
  PutInt16(sys, pcbsys::kMinutesLeft, rec.TimeLeft);
  if (rec.DropFileKind == kDropPcboardSys) SetText(sys, pcbsys::kLanguage, Trim(rec.Language));
  return sys;
}

UsersSysRecord EncodeUsersSys(const CallerRecord& rec, const LocalTime& now) {
  UsersSysRecord users = rec.Pcboard.users;
  PutByte(users, userssys::kUpdated, 1);
  SetText(users, userssys::kLastCallTime, TimeText(now));
  SetText(users, userssys::kProtocol, rec.Protocol);
  PutInt16(users, userssys::kSecurityLevel, rec.SecurityLevel);
  PutByte(users, userssys::kPageLength, OneByte(rec.PageLength, "page length"));
  PutInt16(users, userssys::kUploads, rec.Uploads);
  PutInt16(users, userssys::kDownloads, rec.Downloads);
  PutInt16(users, userssys::kElapsedTimeOn, rec.ElapsedTimeOn + rec.SysopTimeAdjust);
  // The expiry comes from the user file; a host without one keeps the day number it wrote.
  if (rec.Pcboard.has_user_file) {
    PutInt16(users, userssys::kExpiryDay, DayNumber(rec.ExpirationDate));
  }
  PutInt16(users, userssys::kLastConference, rec.LastConference);
  // The door reads and leaves no messages.
  PutInt32(users, userssys::kMessagesRead, 0);
  PutInt32(users, userssys::kMessagesLeft, 0);
  // An alias field that its marker says is unused was not read: it keeps the host's bytes.
  if (UsersSysHasAlias(rec.Pcboard)) SetText(users, userssys::kAlias, rec.Alias);
  return users;
}

void WritePcboard(Files& files, const LocalTime& now, const CallerRecord& rec) {
  const bool users_sys = rec.DropFileKind == kDropUsersSys;
  // Every record is made before the first is written, so that a value that does not fit its
  // field leaves every file as it was.
  const UserFileRecord user = rec.Pcboard.has_user_file ? EncodeUserRecord(rec) : UserFileRecord{};
  const PcboardSysRecord sys = EncodePcboardSys(rec);
  const UsersSysRecord users = users_sys ? EncodeUsersSys(rec, now) : UsersSysRecord{};

  if (rec.Pcboard.has_user_file) {
    const int64_t offset = (int64_t{rec.UserRecord} - 1) * int64_t{kUserFileRecordSize};
    WriteRecord(files, rec.UserFilePath, offset, user, true);
  }
  WriteRecord(files, users_sys ? PcboardSysBeside(rec.DropFilePath) : rec.DropFilePath, 0, sys,
              false);
  if (users_sys) {
    WriteRecord(files, rec.DropFilePath, 0,
                std::span<const uint8_t>(users.data(), rec.Pcboard.users_length), false);
  }
}

}  // namespace lintel

// The SFDOORS.DAT reader: up to 33 lines, trimmed. The file gives no logon time of day, only
// the seconds since midnight at logon (line 15), which become the shown logon time.
#include <cmath>
#include <string>

#include "dropfile/conversions.h"
#include "dropfile/drop_lines.h"
#include "dropfile/text_drop_files.h"
#include "platform/text.h"

namespace lintel {
namespace {

constexpr size_t kSfDoorsLines = 33;

bool IsTrue(const std::string& line) { return UpperCase(line) == "TRUE"; }

// 41400 seconds give "11:30" and 32700 give "9:5": hours and minutes without leading zeros.
std::string TimeOfSeconds(int32_t seconds) {
  return std::to_string(seconds / 3600) + ":" + std::to_string(seconds % 3600 / 60);
}

}  // namespace

void ParseSfDoors(const std::string& content, const LocalTime& now, CallerRecord& rec) {
  rec.LocalDisplay = kTrue;
  const std::string today = DateText(now);  // mm-dd-yyyy
  rec.LastCallDate = today.substr(0, 6) + today.substr(8, 2);
  LogOnNow(now, rec);
  rec.TimesOn = 1;

  DropLines line(content, kSfDoorsLines, DropLines::Blanks::kTrim);
  line.KeepLayout(rec);
  CallerRecord::SfDoorsKept& kept = rec.SfDoors;

  rec.UserRecord = line.Num16(1);
  rec.UserName = line[2];
  rec.Password = line[3];
  rec.FirstName = line[4];
  // A speed of 0 (or none) is a caller at the keyboard. Only whether the number rounds to 0
  // matters here, so no range applies.
  rec.ConnectSpeed = std::fabs(NumberValue(line[5])) > 0.5 ? line[5] : "LOCAL";
  rec.ComPort = line.Num16(6);
  rec.MinutesAllowed = line.Num16(7);
  kept.Line8Value = line.Num32(8);
  kept.Line9 = line[9];
  kept.Line10 = line[10];
  if (IsTrue(line[10])) {
    rec.AnsiMode = kTrue;
    rec.ColorMode = kTrue;
  }
  rec.SecurityLevel = line.Num32(11);
  rec.Uploads = line.Num32(12);
  rec.Downloads = line.Num32(13);
  rec.DailyTimeLimit = line.Num16(14);
  kept.LogonSeconds = line.Num32(15);
  rec.LogonTime = TimeOfSeconds(kept.LogonSeconds);  // LogonMinute stays the door's start
  kept.Line16Value = line.Num32(16);
  kept.Line17 = line[17];
  kept.Line18 = line[18];
  kept.Line19 = line[19];
  kept.Line20 = line[20];
  if (IsTrue(line[21])) rec.ErrorCorrected = 1;
  kept.Line22 = line[22];
  kept.Line23 = line[23];
  rec.NodeNumber = line.Num16(24);
  kept.Line25Value = line.Num32(25);
  rec.FilesToday = line.Num32(26);
  rec.DailyKLimit = line.Num32(27);
  rec.DailyK = line.Num32(28);
  rec.UploadK = line.Num32(29);
  rec.DownloadK = line.Num32(30);
  rec.HomePhone = line[31];
  rec.City = line[32];
  kept.Line33 = line[33];
}

void ReadSfDoors(Files& files, const LocalTime& now, CallerRecord& rec) {
  rec.DropFileKind = kDropSfDoors;
  ParseSfDoors(ReadDropText(files, rec.DropFilePath, kSfDoorsLines), now, rec);
}

}  // namespace lintel

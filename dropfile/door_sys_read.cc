// The DOOR.SYS reader. The file has up to 52 lines, one field each; every line is trimmed of
// blanks at both ends and a missing line reads as empty. The lines that the door does not use,
// and the BBS's own lines after the 52nd, are kept so that the writer can give them back.
#include <string>

#include "dropfile/conversions.h"
#include "dropfile/door_sys.h"
#include "dropfile/drop_lines.h"
#include "platform/text.h"

namespace lintel {
namespace {

constexpr size_t kDoorSysLines = 52;

// "07/15/96" becomes "07-15-96": characters 1-2, 4-5 and the last two, joined by "-". A short
// text gives what it has of each.
std::string LastCallDateOf(std::string_view line) {
  std::string_view year = line.size() > 2 ? line.substr(line.size() - 2) : line;
  std::string date(PartOf(line, 0, 2));
  date += '-';
  date += PartOf(line, 3, 2);
  date += '-';
  date += year;
  return date;
}

}  // namespace

void ParseDoorSys(const std::string& content, const LocalTime& now, CallerRecord& rec) {
  DropLines line(content, kDoorSysLines, DropLines::Blanks::kTrim);
  line.KeepLayout(rec);

  rec.ComPortText = UpperCase(line[1]) == "LOCAL" ? "COM0:" : line[1];
  rec.ConnectSpeed = line[2];
  rec.DoorSys.SpeedLine = line[2];
  rec.ComPort = PortFromText(rec.ComPortText);
  if (rec.ComPort < 1 || rec.ComPort > 15) {
    rec.ComPort = 0;
    rec.LocalMode = 1;
    rec.ConnectSpeed = "LOCAL";
  }
  rec.Parity = line.Num16(3);
  rec.NodeNumber = line.Num16(4);
  rec.LockedSpeed = line[5];
  rec.LocalDisplay = line.Yes(6) ? kTrue : kFalse;
  rec.PrinterOn = line.Yes(7) ? kTrue : kFalse;
  rec.PageBell = line.Yes(8) ? kTrue : kFalse;
  rec.CallerAlarm = line.Yes(9) ? kTrue : kFalse;
  rec.UserName = line[10];
  rec.City = line[11];
  rec.HomePhone = line[12];
  rec.DataPhone = line[13];
  rec.Password = line[14];
  rec.SecurityLevel = line.Num32(15);
  rec.TimesOn = line.Num16(16);
  rec.LastCallDate = LastCallDateOf(line[17]);
  rec.DoorSys.LastCallDateLine = line[17];
  rec.DoorSys.SecondsLeftLine = line[18];
  rec.MinutesAllowed = line.Num16(19);
  rec.GraphicsText = UpperCase(line[20]);
  rec.ColorMode = rec.GraphicsText == "GR" || rec.GraphicsText == "RIP" ? kTrue : kFalse;
  rec.PageLength = line.Num16(21);
  rec.ExpertMode = line[22];
  rec.Conferences = line[23];
  rec.Conference = line[24];
  rec.ExpirationDate = line[25];
  rec.UserRecord = line.Num16(26);
  rec.Protocol = line[27];
  rec.Uploads = line.Num32(28);
  rec.Downloads = line.Num32(29);
  rec.DailyK = line.Num32(30);
  rec.DailyKLimit = line.Num32(31);
  rec.BirthDate = line[32];
  rec.DoorSys.MainDirLine = line[33];
  rec.DoorSys.GenDirLine = line[34];
  rec.DoorSys.SysopLine = line[35];
  rec.Alias = line[36];
  rec.DoorSys.EventTimeLine = line[37];
  rec.ErrorCorrected = line[38] == "Y" ? 1 : 0;
  rec.DoorSys.AnsiModeLine = line[39];
  rec.DoorSys.RecordLockingLine = line[40];
  rec.NetworkFlag = line[40] == "Y" ? 1 : 0;
  rec.DefaultColor = line.Num16(41);
  rec.TimeCredits = line.Num16(42);
  rec.LastScanDate = line[43];
  rec.LogonTime = line[44];
  rec.LogonMinute = MinuteOfDay(rec.LogonTime);
  rec.DoorSys.LastCallTimeLine = line[45];
  rec.DailyFileLimit = line.Num32(46);
  rec.FilesToday = line.Num32(47);
  rec.UploadK = line.Num32(48);
  rec.DownloadK = line.Num32(49);
  rec.Comment = line[50];
  rec.DoorsOpened = line.Num16(51);
  rec.MessagesLeft = line.Num32(52);

  // A file without a logon time: the caller logged on when the door started.
  if (rec.LogonTime.empty()) LogOnNow(now, rec);
}

void ReadDoorSys(Files& files, const LocalTime& now, CallerRecord& rec) {
  rec.DropFileKind = kDropDoorSys;
  ParseDoorSys(ReadDropText(files, rec.DropFilePath, kDoorSysLines), now, rec);
}

}  // namespace lintel

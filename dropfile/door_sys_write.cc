// The DOOR.SYS writer: the record goes back line by line in the order the reader took it.
// Lines 1 to 32 are always written, line 33 only with a main-directory line, and lines 34 to
// 52 only with both the main and the GEN directory lines, so the file has 32, 33 or 52 lines;
// a file that had lines after the 52nd gets all 52 back and then those lines.
#include <string>

#include "dropfile/door_sys.h"
#include "dropfile/drop_lines.h"
#include "platform/text.h"

namespace lintel {

std::string FormatDoorSys(const CallerRecord& rec) {
  const CallerRecord::DoorSysKept& kept = rec.DoorSys;
  LineWriter w(rec);
  w.Text(rec.ComPortText);
  w.Text(kept.SpeedLine);
  w.Number(rec.Parity);
  w.Number(rec.NodeNumber);
  w.Text(rec.LockedSpeed);
  w.YesNo(rec.LocalDisplay != 0);
  w.YesNo(rec.PrinterOn != 0);
  w.YesNo(rec.PageBell != 0);
  w.YesNo(rec.CallerAlarm != 0);
  w.Text(rec.UserName);
  w.Text(rec.City);
  w.Text(rec.HomePhone);
  w.Text(rec.DataPhone);
  w.Text(rec.Password);  // the BBS's own field, given back unchanged
  w.Number(rec.SecurityLevel);
  w.Number(rec.TimesOn);
  w.Text(kept.LastCallDateLine);  // as the BBS wrote it: 07/15/96 stays 07/15/96
  w.Text(kept.SecondsLeftLine);
  w.Number(rec.TimeLeft);
  w.Text(rec.GraphicsText);
  w.Number(rec.PageLength);
  w.Text(rec.ExpertMode);
  w.Text(rec.Conferences);
  w.Text(std::string(TrimStart(rec.Conference)));
  w.Text(rec.ExpirationDate);
  w.Number(rec.UserRecord);
  w.Text(rec.Protocol);
  w.Number(rec.Uploads);
  w.Number(rec.Downloads);
  w.Number(rec.DailyK);
  w.Number(rec.DailyKLimit);
  w.Text(rec.BirthDate);
  if (!w.WritesOptional(kept.MainDirLine, 33)) return w.Take();

  w.Text(kept.MainDirLine);
  if (!w.WritesOptional(kept.GenDirLine, 34)) return w.Take();

  w.Text(kept.GenDirLine);
  w.Text(kept.SysopLine);
  w.Text(rec.Alias);
  w.Text(kept.EventTimeLine);
  w.YesNo(rec.ErrorCorrected == 1);
  w.Text(kept.AnsiModeLine);
  w.Text(kept.RecordLockingLine);
  w.Number(rec.DefaultColor);
  w.Number(rec.TimeCredits);
  w.Text(rec.LastScanDate);
  w.Text(rec.LogonTime);
  w.Text(kept.LastCallTimeLine);
  w.Number(rec.DailyFileLimit);
  w.Number(rec.FilesToday);
  w.Number(rec.UploadK);
  w.Number(rec.DownloadK);
  w.Text(rec.Comment);
  w.Number(rec.DoorsOpened);
  w.Number(rec.MessagesLeft);
  return w.Take();
}

void WriteDoorSys(Files& files, const CallerRecord& rec) {
  files.Replace(rec.DropFilePath, FormatDoorSys(rec));
}

}  // namespace lintel

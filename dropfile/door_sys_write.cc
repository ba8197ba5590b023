// The DOOR.SYS writer: the record goes back line by line in the order the reader took it.
// Lines 1 to 32 are always written, line 33 only with a main-directory line, and lines 34 to
// 52 only with both the main and the GEN directory lines, so the file has 32, 33 or 52 lines.
#include <string>

#include "dropfile/conversions.h"
#include "dropfile/door_sys.h"

namespace lintel {
namespace {

// Collects the lines, each ended as the file that was read ended its lines.
class LineWriter {
 public:
  explicit LineWriter(const std::string& line_end)
      : line_end_(line_end.empty() ? "\r\n" : line_end) {}
  void Text(std::string_view text) {
    out_ += text;
    out_ += line_end_;
  }
  void Number(int64_t value) { Text(NumberText(value)); }
  void YesNo(bool yes) { Text(yes ? "Y" : "N"); }
  std::string Take() { return std::move(out_); }

 private:
  std::string line_end_;
  std::string out_;
};

std::string WithoutLeadingBlanks(const std::string& text) {
  size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first);
}

}  // namespace

std::string FormatDoorSys(const CallerRecord& rec) {
  const CallerRecord::DoorSysKept& kept = rec.DoorSys;
  LineWriter w(rec.DropLineEnd);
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
  w.Text(rec.LastCallDate);
  w.Text(kept.SecondsLeftLine);
  w.Number(rec.TimeLeft);
  w.Text(rec.GraphicsText);
  w.Number(rec.PageLength);
  w.Text(rec.ExpertMode);
  w.Text(rec.Conferences);
  w.Text(WithoutLeadingBlanks(rec.Conference));
  w.Text(rec.ExpirationDate);
  w.Number(rec.UserRecord);
  w.Text(rec.Protocol);
  w.Number(rec.Uploads);
  w.Number(rec.Downloads);
  w.Number(rec.DailyK);
  w.Number(rec.DailyKLimit);
  w.Text(rec.BirthDate);
  if (kept.MainDirLine.empty()) return w.Take();

  w.Text(kept.MainDirLine);
  if (kept.GenDirLine.empty()) return w.Take();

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

// The SFDOORS.DAT writer: 32 lines, and the 33rd when the file had one.
#include <string>

#include "dropfile/drop_lines.h"
#include "dropfile/text_drop_files.h"

namespace lintel {

// The order of the calls is the file format: each call writes the next line, so one added, dropped
// or moved shifts the lines after it. The order mirrors ParseSfDoors, and the writer takes line
// end and trailing lines from the layout which that reader kept in the record.
std::string FormatSfDoors(const CallerRecord& rec) {
  const CallerRecord::SfDoorsKept& kept = rec.SfDoors;
  LineWriter w(rec);
  w.Number(rec.UserRecord);
  w.Text(rec.UserName);
  w.Text(rec.Password);  // the BBS's own field, given back unchanged
  w.Text(rec.FirstName);
  w.Text(rec.ConnectSpeed == "LOCAL" ? "0" : rec.ConnectSpeed);
  w.Number(rec.ComPort);
  w.Number(rec.TimeLeft);
  w.Number(kept.Line8Value);
  w.Text(kept.Line9);
  w.Text(kept.Line10);
  w.Number(rec.SecurityLevel);
  w.Number(rec.Uploads);
  w.Number(rec.Downloads);
  w.Number(rec.DailyTimeLimit);
  w.Number(kept.LogonSeconds);
  w.Number(kept.Line16Value);
  w.Text(kept.Line17);
  w.Text(kept.Line18);
  w.Text(kept.Line19);
  w.Text(kept.Line20);
  // The reader stores 1 for a TRUE line; another value, kTrue included, is written as FALSE.
  w.Text(rec.ErrorCorrected == 1 ? "TRUE" : "FALSE");
  w.Text(kept.Line22);
  w.Text(kept.Line23);
  w.Number(rec.NodeNumber);
  w.Number(kept.Line25Value);
  w.Number(rec.FilesToday);
  w.Number(rec.DailyKLimit);
  w.Number(rec.DailyK);
  w.Number(rec.UploadK);
  w.Number(rec.DownloadK);
  w.Text(rec.HomePhone);
  w.Text(rec.City);
  if (w.WritesOptional(kept.Line33, 33)) w.Text(kept.Line33);
  return w.Take();
}

void WriteSfDoors(Files& files, const CallerRecord& rec) {
  files.Replace(rec.DropFilePath, FormatSfDoors(rec));
}

}  // namespace lintel

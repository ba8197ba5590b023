// The TRIBBS.SYS writer: 18 lines.
#include <string>

#include "dropfile/drop_lines.h"
#include "dropfile/text_drop_files.h"

namespace lintel {

std::string FormatTriBbs(const CallerRecord& rec) {
  LineWriter w(rec);
  w.Number(rec.UserRecord);
  w.Text(rec.UserName);
  w.Text(rec.Password);  // the BBS's own field, given back unchanged
  w.Number(rec.SecurityLevel);
  w.Text(rec.ExpertMode);
  // The test is for nonzero because kTrue is -1; comparing with 1 would write "N" for it.
  w.YesNo(rec.AnsiMode != 0);
  w.Number(rec.TimeLeft);
  w.Text(rec.HomePhone);
  w.Text(rec.City);
  w.Text(rec.BirthDate);
  w.Number(rec.NodeNumber);
  w.Number(rec.ComPort);
  w.Text(rec.ConnectSpeed == "LOCAL" ? "0" : rec.ConnectSpeed);
  w.Text(rec.LockedSpeed == "LOCAL" ? "0" : rec.LockedSpeed);
  w.Text(rec.TriBbsLine15);
  w.YesNo(rec.ErrorCorrected != 0);
  w.Text(rec.DropBbsName);
  w.Text(rec.SysopName);
  return w.Take();
}

void WriteTriBbs(Files& files, const CallerRecord& rec) {
  files.Replace(rec.DropFilePath, FormatTriBbs(rec));
}

}  // namespace lintel

// The DORINFOx.DEF writer: 12 lines, and the 13th when the file had one.
#include <string>

#include "dropfile/drop_lines.h"
#include "dropfile/text_drop_files.h"
#include "platform/text.h"

namespace lintel {

// Turns a caller record back into DORINFOx.DEF text, one field per line in the format's fixed
// order, and puts that text in place of the file at rec.DropFilePath.
std::string FormatDorInfo(const CallerRecord& rec) {
  const CallerRecord::DorInfoKept& kept = rec.DorInfo;
  LineWriter w(rec);
  w.Text(Trim(rec.DropBbsName));
  w.Text(kept.SysopFirstName);
  w.Text(kept.SysopLastName);
  w.Text(rec.LocalMode == 1 ? "COM0" : rec.ComPortText);
  w.Text(kept.SpeedLine);
  w.Text(rec.DoorSys.RecordLockingLine);
  w.Text(rec.FirstName);
  w.Text(rec.LastName);
  w.Text(rec.City);
  w.Text(rec.GraphicsText);
  w.Signed(rec.SecurityLevel);
  w.Signed(rec.TimeLeft);
  if (w.WritesOptional(kept.LastLine, 13)) w.Text(kept.LastLine);
  return w.Take();
}

void WriteDorInfo(Files& files, const CallerRecord& rec) {
  files.Replace(rec.DropFilePath, FormatDorInfo(rec));
}

}  // namespace lintel

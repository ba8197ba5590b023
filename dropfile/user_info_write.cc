// The USERINFO.DAT writer: 19 lines. The DOOR.SYS beside it is not written back.
#include <string>

#include "dropfile/drop_lines.h"
#include "dropfile/text_drop_files.h"
#include "platform/text.h"

namespace lintel {

// The calls follow the line order of ParseUserInfo, one line each, so their sequence must stay.
// Lines that the reader kept uninterpreted go back from the kept fields.
std::string FormatUserInfo(const CallerRecord& rec) {
  const CallerRecord::UserInfoKept& kept = rec.UserInfo;
  LineWriter w(rec);
  w.Text(rec.UserName);
  w.Text(rec.ConnectSpeed);
  w.Text(kept.Line3);
  w.Text(kept.Line4);
  w.YesNo(rec.ErrorCorrected == 1);
  // Written from the kept line because LogonTime has lost the seconds: "21:30:15" was cut to
  // "21:30".
  w.Text(kept.Line6);
  w.Text(kept.Line7);
  w.Number(rec.TimeLeft);
  w.Text(kept.Line9);
  w.Number(rec.LastConference);
  w.Number(kept.Line11Value);
  w.Text(kept.Line12);
  w.Number(kept.Line13Value);
  w.Text(kept.Line14);
  w.Text(rec.Alias);
  w.Text(kept.Line16);
  w.Number(kept.Line17Value);
  w.Number(kept.Line18Value);
  w.Text(Trim(rec.LastScanDate));
  return w.Take();
}

// The text is complete before Replace is called, so a fault while formatting leaves the file as it
// was.
void WriteUserInfo(Files& files, const CallerRecord& rec) {
  files.Replace(rec.DropFilePath, FormatUserInfo(rec));
}

}  // namespace lintel

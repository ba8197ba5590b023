// The CALLINFO.BBS writer: 36 lines, the speed back as its code.
#include <string>

#include "dropfile/drop_lines.h"
#include "dropfile/text_drop_files.h"

namespace lintel {
namespace {

// The line-2 code of a speed. A speed of no code goes back as its own text, as the reader
// took it, so that the lines after it keep their numbers.
std::string CodeOfSpeed(const std::string& speed) {
  for (size_t code = 0; code < kCallInfoSpeeds.size(); ++code) {
    if (speed == kCallInfoSpeeds[code]) return std::to_string(code);
  }
  return speed;
}

}  // namespace

std::string FormatCallInfo(const CallerRecord& rec) {
  const CallerRecord::CallInfoKept& kept = rec.CallInfo;
  LineWriter w(rec);
  w.Text(rec.UserName);
  w.Text(CodeOfSpeed(rec.ConnectSpeed));
  w.Text(rec.City);
  w.Number(rec.SecurityLevel);
  w.Number(rec.TimeLeft);
  w.Text(rec.GraphicsText);
  w.Text(rec.Password);  // the BBS's own field, given back unchanged
  w.Number(rec.UserRecord);
  w.Number(rec.MinutesUsed);
  w.Text(kept.Line10);
  w.Text(kept.Line11);
  w.Text(rec.Conferences);
  w.Number(rec.FilesToday);
  w.Number(rec.DailyKLimit);
  w.Number(rec.DailyK);
  w.Number(kept.Line16Value);
  w.Text(rec.HomePhone);
  w.Text(kept.Line18);
  w.Text(rec.ExpertMode);
  w.Text(rec.Protocol);
  w.Text(rec.LastScanDate);
  w.Number(rec.TimesOn);
  w.Number(rec.PageLength);
  w.Text(kept.Line24);
  w.Number(rec.Uploads);
  w.Number(rec.Downloads);
  w.Text(kept.Line27);
  w.Text(kept.Line28);
  w.Text(rec.ComPortText);
  w.Text(rec.BirthDate);
  w.Text(rec.LockedSpeed);
  w.Text(kept.Line32);
  w.Text(kept.Line33);
  w.Text(kept.Line34);
  w.Number(rec.NodeNumber);
  w.Text(kept.Line36);
  return w.Take();
}

void WriteCallInfo(Files& files, const CallerRecord& rec) {
  files.Replace(rec.DropFilePath, FormatCallInfo(rec));
}

}  // namespace lintel

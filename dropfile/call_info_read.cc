// The CALLINFO.BBS reader: up to 36 lines, trimmed, one field each. Line 2 is a speed code;
// the port on line 29 is normally "COM2" but one host writes the bare number.
#include <string>

#include "dropfile/conversions.h"
#include "dropfile/drop_lines.h"
#include "dropfile/text_drop_files.h"
#include "platform/text.h"

namespace lintel {
namespace {

constexpr size_t kCallInfoLines = 36;

// The speed that a line-2 code stands for; any other text is the speed itself.
std::string SpeedOfCode(const std::string& code) {
  if (code.size() == 1 && code[0] >= '0' && code[0] <= '5') {
    return std::string(kCallInfoSpeeds[code[0] - '0']);
  }
  return code;
}

bool AllDigits(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

void MakeLocal(CallerRecord& rec) {
  rec.ConnectSpeed = "LOCAL";
  rec.LocalMode = 1;
}

}  // namespace

void ParseCallInfo(const std::string& content, CallerRecord& rec) {
  DropLines line(content, kCallInfoLines, DropLines::Blanks::kTrim);
  line.KeepLayout(rec);
  CallerRecord::CallInfoKept& kept = rec.CallInfo;

  rec.UserName = line[1];
  rec.ConnectSpeed = SpeedOfCode(line[2]);
  if (rec.ConnectSpeed == "LOCAL") rec.LocalMode = 1;
  rec.City = line[3];
  rec.SecurityLevel = line.Num32(4);
  rec.MinutesAllowed = line.Num16(5);
  rec.GraphicsText = line[6];
  rec.ColorMode = line[6] == "COLOR" ? kTrue : kFalse;
  rec.Password = line[7];
  rec.UserRecord = line.Num16(8);
  rec.MinutesUsed = line.Num16(9);
  kept.Line10 = line[10];
  kept.Line11 = line[11];
  rec.LogonTime = Trim(std::string_view(line[11]).substr(0, 5));
  rec.LogonMinute = MinuteOfDay(rec.LogonTime);
  rec.Conferences = line[12];
  rec.FilesToday = line.Num32(13);
  rec.DailyKLimit = line.Num32(14);
  rec.DailyK = line.Num32(15);
  kept.Line16Value = line.Num32(16);
  rec.HomePhone = line[17];
  kept.Line18 = line[18];
  rec.LastCallDate = line[18].substr(0, 8);  // "07/15/96 21:30" gives 07-15-96
  for (char& c : rec.LastCallDate) {
    if (c == '/') c = '-';
  }
  rec.ExpertMode = line[19];
  rec.Protocol = line[20];
  rec.LastScanDate = line[21];
  rec.TimesOn = line.Num16(22);
  rec.PageLength = line.Num16(23);
  kept.Line24 = line[24];
  rec.Uploads = line.Num32(25);
  rec.Downloads = line.Num32(26);
  kept.Line27 = line[27];
  kept.Line28 = line[28];
  if (UpperCase(line[28]) == "LOCAL") MakeLocal(rec);
  rec.ComPortText = line[29];
  // "COM2" names port 2; a host that writes "2" alone means the same.
  rec.ComPort = AllDigits(line[29]) ? line.Num16(29) : PortFromText(line[29]);
  if (rec.ComPort < 1 || rec.ComPort > 15) {
    rec.ComPort = 0;
    MakeLocal(rec);
  }
  rec.BirthDate = line[30];
  rec.NodeNumber = 1;
  if (!line[31].empty()) rec.LockedSpeed = line[31];
  kept.Line32 = line[32];
  kept.Line33 = line[33];
  if (line[33].find("MNP") != std::string::npos) rec.ErrorCorrected = kTrue;
  kept.Line34 = line[34];
  if (!line[35].empty()) {
    rec.NodeNumber = line.Num16(35);
    if (rec.NodeNumber < 1) rec.NodeNumber = 1;
  }
  kept.Line36 = line[36];
  rec.LocalDisplay = kTrue;
}

void ReadCallInfo(Files& files, CallerRecord& rec) {
  rec.DropFileKind = kDropCallInfo;
  ParseCallInfo(ReadDropText(files, rec.DropFilePath, kCallInfoLines), rec);
}

}  // namespace lintel

// The DORINFOx.DEF reader: up to 13 lines, trimmed. The file names the BBS, its sysop, the
// port and the caller; the node is the x of the file's name (DORINFO5.DEF is node 5).
#include <string>

#include "dropfile/conversions.h"
#include "dropfile/drop_lines.h"
#include "dropfile/text_drop_files.h"

namespace lintel {
namespace {

constexpr size_t kDorInfoLines = 13;

// The node that the file's name gives: the 8th of the last 12 characters of its path, at
// least 1 (DORINFOA.DEF and DORINFO.DEF are node 1).
int16_t NodeOfName(const std::string& path) {
  std::string_view tail = path;
  if (tail.size() > 12) tail = tail.substr(tail.size() - 12);
  int16_t node = tail.size() >= 8 ? NumberOf16(tail.substr(7, 1)) : 0;
  return node < 1 ? 1 : node;
}

}  // namespace

void ParseDorInfo(const std::string& content, const LocalTime& now, CallerRecord& rec) {
  DropLines line(content, kDorInfoLines, DropLines::Blanks::kTrim);
  line.KeepLayout(rec);
  CallerRecord::DorInfoKept& kept = rec.DorInfo;

  rec.DropBbsName = line[1];
  kept.SysopFirstName = line[2];
  kept.SysopLastName = line[3];
  rec.ComPortText = line[4];
  kept.SpeedLine = line[5];
  // "2400 BAUD,N,8,1" gives 2400; a line without a blank gives no speed.
  size_t blank = line[5].find(' ');
  if (blank != std::string::npos) rec.ConnectSpeed = line[5].substr(0, blank);
  rec.ComPort = PortFromText(rec.ComPortText);
  if (rec.ComPort >= 1 && rec.ComPort <= 15) {
    rec.LocalMode = 0;
  } else {
    rec.LocalMode = 1;
    rec.ComPort = 0;
    rec.ConnectSpeed = "LOCAL";
  }
  rec.DoorSys.RecordLockingLine = line[6];
  rec.FirstName = line[7];
  rec.LastName = line[8];
  rec.UserName = rec.FirstName + " " + rec.LastName;
  rec.City = line[9];
  rec.GraphicsText = line[10];
  rec.ColorMode = line[10] == "0" ? kFalse : kTrue;
  rec.SecurityLevel = line.Num32(11);
  rec.MinutesAllowed = line.Num16(12);
  kept.LastLine = line[13];

  rec.NodeNumber = NodeOfName(rec.DropFilePath);
  rec.LockedSpeed = rec.ConnectSpeed;
  NoCallHistory(now, rec);
}

void ReadDorInfo(Files& files, const LocalTime& now, CallerRecord& rec) {
  rec.DropFileKind = kDropDorInfo;
  ParseDorInfo(ReadDropText(files, rec.DropFilePath, kDorInfoLines), now, rec);
}

}  // namespace lintel

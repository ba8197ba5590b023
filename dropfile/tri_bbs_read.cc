// The TRIBBS.SYS reader: up to 18 lines, taken as they stand (blanks are removed only where a
// line is a flag or a setting). The file also names the BBS and its sysop, whose name replaces
// the one in the door's configuration.
#include <string>

#include "dropfile/drop_lines.h"
#include "dropfile/text_drop_files.h"
#include "platform/text.h"

namespace lintel {
namespace {

constexpr size_t kTriBbsLines = 18;

}  // namespace

void ParseTriBbs(const std::string& content, const LocalTime& now, CallerRecord& rec) {
  DropLines line(content, kTriBbsLines, DropLines::Blanks::kKeep);
  line.KeepLayout(rec);

  rec.UserRecord = line.Num16(1);
  rec.UserName = line[2];
  size_t blank = rec.UserName.find(' ');
  if (blank != std::string::npos) rec.FirstName = rec.UserName.substr(0, blank);
  rec.Password = line[3];
  rec.SecurityLevel = line.Num32(4);
  rec.ExpertMode = Trim(line[5]);
  rec.AnsiMode = Trim(line[6]) == "Y" ? kTrue : kFalse;
  rec.MinutesAllowed = line.Num16(7);
  rec.HomePhone = line[8];
  rec.City = line[9];
  rec.BirthDate = line[10];
  rec.NodeNumber = line.Num16(11);
  rec.ComPort = line.Num16(12);
  rec.ConnectSpeed = line[13] == "0" ? "LOCAL" : line[13];
  rec.LockedSpeed = line[14] == "0" ? rec.ConnectSpeed : line[14];
  rec.TriBbsLine15 = line[15];
  rec.ErrorCorrected = Trim(line[16]) == "Y" ? kTrue : kFalse;
  rec.DropBbsName = line[17];
  rec.SysopName = Trim(line[18]);
  blank = rec.SysopName.find(' ');
  if (blank != std::string::npos) {
    rec.SysopFirstName = rec.SysopName.substr(0, blank);
    rec.SysopLastName = rec.SysopName.substr(blank + 1);
  }

  NoCallHistory(now, rec);
}

void ReadTriBbs(Files& files, const LocalTime& now, CallerRecord& rec) {
  rec.DropFileKind = kDropTriBbs;
  ParseTriBbs(ReadDropText(files, rec.DropFilePath, kTriBbsLines), now, rec);
}

}  // namespace lintel

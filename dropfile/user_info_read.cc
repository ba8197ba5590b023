// The USERINFO.DAT reader: up to 19 lines, trimmed, read over what the DOOR.SYS beside it gave;
// every field that this file does not set stays as DOOR.SYS left it.
#include <string>

#include "dropfile/conversions.h"
#include "dropfile/drop_lines.h"
#include "dropfile/text_drop_files.h"
#include "platform/text.h"

namespace lintel {
namespace {

constexpr size_t kUserInfoLines = 19;

}  // namespace

void ParseUserInfo(const std::string& content, CallerRecord& rec) {
  DropLines line(content, kUserInfoLines, DropLines::Blanks::kTrim);
  line.KeepLayout(rec);  // the write-back writes this file, with its own line ends
  CallerRecord::UserInfoKept& kept = rec.UserInfo;

  rec.UserName = line[1];
  rec.ConnectSpeed = line[2];
  kept.Line3 = line[3];
  kept.Line4 = line[4];
  rec.ErrorCorrected = line.Yes(5) ? 1 : 0;
  kept.Line6 = line[6];
  rec.LogonTime = Trim(std::string_view(line[6]).substr(0, 5));
  rec.LogonMinute = MinuteOfDay(rec.LogonTime);
  kept.Line7 = line[7];
  rec.MinutesAllowed = line.Num16(8);
  kept.Line9 = line[9];
  rec.LastConference = line.Num16(10);
  kept.Line11Value = line.Num16(11);
  kept.Line12 = line[12];
  kept.Line13Value = line.Num16(13);
  kept.Line14 = line[14];
  rec.Alias = line[15];
  kept.Line16 = line[16];
  kept.Line17Value = line.Num32(17);
  kept.Line18Value = line.Num32(18);
  rec.LastScanDate = line[19];
}

void ReadUserInfo(Files& files, CallerRecord& rec) {
  rec.DropFileKind = kDropUserInfo;
  ParseUserInfo(ReadDropText(files, rec.DropFilePath, kUserInfoLines), rec);
}

}  // namespace lintel

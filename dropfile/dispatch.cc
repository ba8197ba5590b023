// The drop-file table: the file's name chooses its format, and the format its reader and its
// writer. The name tests run in a fixed order on the upper-cased path and the first that holds
// wins. A path shorter than a name it must end with fails that test; the DORINFO test looks at
// the whole of a path shorter than its 12 characters, so a bare "DORINFO.DEF" in the door's
// directory is accepted. No name ends in two of the names tested, so the order matters only
// for the first of them that holds.
#include "dropfile/dispatch.h"

#include <array>

#include "dropfile/conversions.h"
#include "dropfile/door_sys.h"
#include "dropfile/pcboard.h"
#include "dropfile/text_drop_files.h"

namespace lintel {
namespace {

// The readers: each checks that its file can be opened before it reads it.
template <void (*Read)(Files&, const LocalTime&, CallerRecord&)>
DropRead CheckedRead(const DropReadContext& context, int fault_code, CallerRecord& rec) {
  context.require_file(rec.DropFilePath, fault_code);
  Read(context.files, context.now, rec);
  return {};
}

template <void (*Read)(Files&, CallerRecord&)>
DropRead CheckedReadAnyTime(const DropReadContext& context, int fault_code, CallerRecord& rec) {
  context.require_file(rec.DropFilePath, fault_code);
  Read(context.files, rec);
  return {};
}

DropRead OfPcboard(PcboardRead read) {
  switch (read) {
    case PcboardRead::kRead:
      return {};
    case PcboardRead::kNoConnectSpeed:
      return {.read = false, .sysop_message = {}};  // the caller has already gone: silently
    case PcboardRead::kShortPcboardSys:
      break;
  }
  return {.read = false, .sysop_message = "Error reading PCBOARD.SYS"};
}

DropRead ReadPcboardSysRow(const DropReadContext& context, int fault_code, CallerRecord& rec) {
  context.require_file(rec.DropFilePath, fault_code);
  return OfPcboard(ReadPcboardSys(context.files, context.pcbdat, rec));
}

// USERS.SYS has no check of its own: the reader's missing files are faults.
DropRead ReadUsersSysRow(const DropReadContext& context, int, CallerRecord& rec) {
  return OfPcboard(ReadUsersSys(context.files, context.pcbdat, rec));
}

// The DOOR.SYS of the same directory first (`fault_code` is its code), then USERINFO.DAT over
// it.
DropRead ReadUserInfoRow(const DropReadContext& context, int fault_code, CallerRecord& rec) {
  const std::string own = rec.DropFilePath;
  rec.DropFilePath = own.substr(0, own.size() - 12) + "DOOR.SYS";
  context.require_file(rec.DropFilePath, fault_code);
  ReadDoorSys(context.files, context.now, rec);
  rec.DropFilePath = own;
  context.require_file(rec.DropFilePath, kUserInfoFaultCode);
  ReadUserInfo(context.files, rec);
  return {};
}

// GTUSER.BBS names neither the port nor the node: the configuration's lines 5 and 6 do, when
// the file has them.
DropRead ReadGtUserRow(const DropReadContext& context, int fault_code, CallerRecord& rec) {
  if (std::optional<std::string> line = context.next_config_line()) {
    rec.ComPortText = *line;
    rec.ComPort = NumberOf16(*line);
  }
  if (std::optional<std::string> line = context.next_config_line()) {
    rec.NodeNumber = NumberOf16(*line);
  }
  if (rec.ComPort < 1) rec.ComPort = 1;
  if (rec.NodeNumber < 1) rec.NodeNumber = 1;
  context.require_file(rec.DropFilePath, fault_code);
  ReadGtUser(context.files, context.now, rec);
  return {};
}

// The writers of the formats whose write-back needs no time of day.
template <void (*Write)(Files&, const CallerRecord&)>
void WriteAnyTime(Files& files, const LocalTime&, const CallerRecord& rec) {
  Write(files, rec);
}

enum class Match { kEndsWith, kTailContains };

struct Row {
  Match match;
  size_t length;  // how many characters at the end of the path the test looks at
  std::string_view name;
  DropFormat format;
};

// clang-format off
constexpr std::array<Row, 10> kRows = {{
    {Match::kEndsWith, 11, "PCBOARD.SYS",
     {kDropPcboardSys, 50, ReadPcboardSysRow, WritePcboard}},
    {Match::kEndsWith, 9, "USERS.SYS", {kDropUsersSys, 0, ReadUsersSysRow, WritePcboard}},
    {Match::kEndsWith, 8, "DOOR.SYS",
     {kDropDoorSys, 30, CheckedRead<ReadDoorSys>, WriteAnyTime<WriteDoorSys>}},
    {Match::kEndsWith, 12, "CALLINFO.BBS",
     {kDropCallInfo, 20, CheckedReadAnyTime<ReadCallInfo>, WriteAnyTime<WriteCallInfo>}},
    {Match::kTailContains, 12, "DORINFO",
     {kDropDorInfo, 40, CheckedRead<ReadDorInfo>, WriteAnyTime<WriteDorInfo>}},
    {Match::kEndsWith, 11, "SFDOORS.DAT",
     {kDropSfDoors, 120, CheckedRead<ReadSfDoors>, WriteAnyTime<WriteSfDoors>}},
    // USERINFO.DAT is read after the DOOR.SYS beside it: 30 is the code for that DOOR.SYS,
    // kUserInfoFaultCode the one for USERINFO.DAT itself.
    {Match::kEndsWith, 12, "USERINFO.DAT",
     {kDropUserInfo, 30, ReadUserInfoRow, WriteAnyTime<WriteUserInfo>}},
    {Match::kEndsWith, 10, "GTUSER.BBS", {kDropGtUser, 45, ReadGtUserRow, nullptr}},
    {Match::kEndsWith, 10, "TRIBBS.SYS",
     {kDropTriBbs, 73, CheckedRead<ReadTriBbs>, WriteAnyTime<WriteTriBbs>}},
    // Hosts read nothing back from DOOR32.SYS: the file stays as they wrote it.
    {Match::kEndsWith, 10, "DOOR32.SYS", {kDropDoor32Sys, 32, CheckedRead<ReadDoor32Sys>, nullptr}},
}};
// clang-format on

bool RowHolds(const Row& row, std::string_view path) {
  std::string_view tail = path.size() > row.length ? path.substr(path.size() - row.length) : path;
  return row.match == Match::kEndsWith ? tail == row.name
                                       : tail.find(row.name) != std::string_view::npos;
}

}  // namespace

DropFormat ChooseDropFormat(std::string_view upper_path) {
  for (const Row& row : kRows) {
    if (RowHolds(row, upper_path)) return row.format;
  }
  return {};
}

DropFormat DropFormatOfKind(int16_t kind) {
  for (const Row& row : kRows) {
    if (row.format.kind == kind) return row.format;
  }
  return {};
}

}  // namespace lintel

// The drop-file dispatch table: the file's name chooses its format. The tests run in a fixed
// order on the upper-cased path and the first that holds wins. A path shorter than a name it
// must end with fails that test; the DORINFO test looks at the whole of a path shorter than
// its 12 characters, so a bare "DORINFO.DEF" in the door's directory is accepted.
#include "dropfile/dispatch.h"

#include <array>

namespace lintel {
namespace {

enum class Match { kEndsWith, kTailContains };

struct DispatchRow {
  Match match;
  size_t length;  // how many characters at the end of the path the test looks at
  std::string_view name;
  DropFormat format;
};

constexpr std::array<DispatchRow, 9> kRows = {{
    {Match::kEndsWith, 11, "PCBOARD.SYS", {kDropPcboardSys, 50}},
    {Match::kEndsWith, 9, "USERS.SYS", {kDropUsersSys, 0}},
    {Match::kEndsWith, 8, "DOOR.SYS", {kDropDoorSys, 30}},
    {Match::kEndsWith, 12, "CALLINFO.BBS", {kDropCallInfo, 20}},
    {Match::kTailContains, 12, "DORINFO", {kDropDorInfo, 40}},
    {Match::kEndsWith, 11, "SFDOORS.DAT", {kDropSfDoors, 120}},
    // USERINFO.DAT is read after the DOOR.SYS beside it: 30 is the code for that DOOR.SYS,
    // kUserInfoFaultCode the one for USERINFO.DAT itself.
    {Match::kEndsWith, 12, "USERINFO.DAT", {kDropUserInfo, 30}},
    {Match::kEndsWith, 10, "GTUSER.BBS", {kDropGtUser, 45}},
    {Match::kEndsWith, 10, "TRIBBS.SYS", {kDropTriBbs, 73}},
}};

bool RowHolds(const DispatchRow& row, std::string_view path) {
  std::string_view tail = path.size() > row.length ? path.substr(path.size() - row.length) : path;
  return row.match == Match::kEndsWith ? tail == row.name
                                       : tail.find(row.name) != std::string_view::npos;
}

}  // namespace

DropFormat ChooseDropFormat(std::string_view upper_path) {
  for (const DispatchRow& row : kRows) {
    if (RowHolds(row, upper_path)) return row.format;
  }
  return {};
}

}  // namespace lintel

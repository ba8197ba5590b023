// The DOOR32.SYS reader: up to 11 lines, blanks removed at both ends; never written back.
//
//    1 comm type: 0 local or standard input and output, 1 serial, 2 telnet    -> CommType
//    2 comm or socket handle                                                  -> CommHandle
//    3 baud rate                                      -> ConnectSpeed, LockedSpeed (remote)
//    4 BBS software and version                                            (not used)
//    5 the caller's record number                                           -> UserRecord
//    6 real name                                                            -> UserName
//    7 alias                                                                -> Alias
//    8 security level                                                       -> SecurityLevel
//    9 minutes left                                                         -> MinutesAllowed
//   10 emulation: 0 ASCII, 1 ANSI, 2 Avatar, 3 RIP, 4 extended   -> AnsiMode, ColorMode
//   11 node number                                                          -> NodeNumber
//
// Hosts write the file loosely (fewer lines, LF or CR LF, blanks after a value, handles of -1
// or 0, comm type 0 for a caller who is remote), so every line is read as far as it goes: a
// line the file does not have, or a number line that holds no number or one too large for its
// field, keeps the record's default; minutes and security level too large for their fields
// are cut to the largest value; a node line below 1 or missing is node 1. Emulations 1 to 4
// all take ANSI with colour (Avatar, RIP and the extended terminals understand ANSI as well).
//
// The line: comm type 2 is a remote caller on no serial port (ComPort 0), so the door's direct
// mode opens no line for it and the visit ends at once; the caller comes on the socket of the
// handle when the door was handed one (door/startup.cc), else through the driver ("/FD"). Comm type
// 1 is a remote caller on COM1 (the handle does not say which port; LINTEL_COM1 names the device).
// Comm type 0, and any other, marks the call local ("LOCAL" as speed, as DOOR.SYS COM0: does):
// hosts write 0 for remote callers on standard input and output too, and those come through the
// driver, which the door always takes as the caller's line. The handle is kept as read and never
// trusted here: whether it is an open socket is for the caller-line layer to find out.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dropfile/drop_lines.h"
#include "dropfile/text_drop_files.h"
#include "platform/text.h"
#include "platform/text_file.h"

namespace lintel {
namespace {

constexpr size_t kDoor32Lines = 11;
constexpr int16_t kCommSerial = 1;
constexpr int16_t kCommTelnet = 2;

// The whole number at the start of a line (an optional sign, then digits), or none. Beyond
// twelve digits the value stays at that size, which no field holds.
std::optional<int64_t> WholeNumber(std::string_view line) {
  size_t i = 0;
  bool negative = false;
  if (i < line.size() && (line[i] == '+' || line[i] == '-')) negative = line[i++] == '-';
  if (i >= line.size() || line[i] < '0' || line[i] > '9') return std::nullopt;
  constexpr int64_t kCap = 1'000'000'000'000;
  int64_t value = 0;
  for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i) {
    if (value < kCap) value = value * 10 + (line[i] - '0');
  }
  return negative ? -value : value;
}

// Sets `field` to the line's number when the field holds it.
template <typename Field>
void TakeIfFits(const std::optional<int64_t>& number, Field& field) {
  if (number && *number >= std::numeric_limits<Field>::min() &&
      *number <= std::numeric_limits<Field>::max()) {
    field = static_cast<Field>(*number);
  }
}

// Sets `field` to the line's number, cut to the field's range.
template <typename Field>
void TakeCut(const std::optional<int64_t>& number, Field& field) {
  if (!number) return;
  field = static_cast<Field>(std::clamp<int64_t>(*number, std::numeric_limits<Field>::min(),
                                                 std::numeric_limits<Field>::max()));
}

}  // namespace

void ParseDoor32Sys(const std::string& content, const LocalTime& now, CallerRecord& rec) {
  std::vector<std::string> lines = SplitLines(content, kDoor32Lines);
  for (std::string& line : lines) line = Trim(line);
  auto text = [&](size_t line) -> std::optional<std::string> {
    if (line > lines.size()) return std::nullopt;
    return lines[line - 1];
  };
  auto number = [&](size_t line) -> std::optional<int64_t> {
    return line > lines.size() ? std::nullopt : WholeNumber(lines[line - 1]);
  };

  TakeIfFits(number(1), rec.CommType);
  TakeIfFits(number(2), rec.CommHandle);
  TakeIfFits(number(5), rec.UserRecord);
  if (std::optional<std::string> name = text(6)) rec.UserName = *name;
  if (std::optional<std::string> alias = text(7)) rec.Alias = *alias;
  TakeCut(number(8), rec.SecurityLevel);
  TakeCut(number(9), rec.MinutesAllowed);
  if (std::optional<int64_t> emulation = number(10);
      emulation && *emulation >= 0 && *emulation <= 4) {
    rec.AnsiMode = *emulation == 0 ? kFalse : kTrue;
    rec.ColorMode = rec.AnsiMode;
  }
  rec.NodeNumber = 1;
  TakeIfFits(number(11), rec.NodeNumber);
  if (rec.NodeNumber < 1) rec.NodeNumber = 1;

  if (rec.CommType == kCommSerial || rec.CommType == kCommTelnet) {
    rec.ConnectSpeed = text(3).value_or("");
    rec.ComPort = rec.CommType == kCommSerial ? 1 : 0;
  } else {
    rec.ConnectSpeed = "LOCAL";
    rec.ComPort = 0;
  }
  rec.LockedSpeed = rec.ConnectSpeed;
  NoCallHistory(now, rec);
}

void ReadDoor32Sys(Files& files, const LocalTime& now, CallerRecord& rec) {
  rec.DropFileKind = kDropDoor32Sys;
  ParseDoor32Sys(ReadTextHead(files, rec.DropFilePath, kDoor32Lines), now, rec);
}

}  // namespace lintel

// The sysop's two status lines on rows 24 and 25 of the local screen, and the caller's time
// that they show. The lines are written cell by cell with the BIOS-like writes, never through
// the console device, so that nothing of them reaches the caller's mirror rows.
#include "door/status_line.h"

#include <algorithm>
#include <functional>
#include <string>

#include "door/display.h"
#include "door/screen_rows.h"

namespace lintel {

namespace {

constexpr int kMinutesPerDay = 1440;
constexpr uint8_t kStatusAttr = Attr(kBlack, kWhite);

// A number right-aligned in 3 columns, or in 4 when above 999: the column it starts in and
// its text.
struct Aligned {
  int col;
  std::string text;
};

Aligned RightAligned(int value, int col_narrow) {
  std::string digits = std::to_string(value);
  size_t width = value > 999 ? 4 : 3;
  if (digits.size() < width) digits.insert(0, width - digits.size(), ' ');
  return {value > 999 ? col_narrow - 1 : col_narrow, digits};
}

// TimesOn as row 25 shows it: thousands with a comma, small counts padded.
std::string TimesOnText(int times_on) {
  std::string digits = std::to_string(times_on);
  if (times_on > 999) return digits.insert(digits.size() - 3, ",");
  if (times_on > 9) return digits;
  return " " + digits + " ";
}

void DrawRow24(Door& door) {
  Screen& screen = door.os.screen;
  const CallerRecord& caller = door.caller;

  const int col = DrawNodeNumber(door);

  std::string line = "(" + caller.ConnectSpeed;
  // The error-correction mark belongs after a speed: a caller on the driver line whose drop
  // file says COM0 has "LOCAL" there, which must not become "LOCALE".
  const bool speed_number = !caller.ConnectSpeed.empty() &&
                            std::all_of(caller.ConnectSpeed.begin(), caller.ConnectSpeed.end(),
                                        [](char c) { return c >= '0' && c <= '9'; });
  if (caller.LocalMode == 0 && caller.ErrorCorrected != 0 && speed_number) line += "E";
  line += ") " + caller.UserName;
  screen.PutText(kFirstStatusRow, col, line, kStatusAttr);
  const int after_name = col + static_cast<int>(line.size());

  std::string program = door.id.ProgramName + door.id.ProgramVersion;
  int program_col = (79 - static_cast<int>(program.size())) / 2;
  if (program_col < 1) program_col = 1;
  if (after_name > program_col) program_col = after_name + 2;
  screen.PutText(kFirstStatusRow, program_col, program, kStatusAttr);

  Aligned used = RightAligned(caller.MinutesUsed, 71);
  screen.PutText(kFirstStatusRow, used.col, used.text, kStatusAttr);

  if ((caller.DropFileKind == kDropPcboardSys || caller.DropFileKind == kDropUsersSys) &&
      !caller.SysopNextFlag.empty()) {
    screen.PutText(kFirstStatusRow, 74, caller.SysopNextFlag.substr(0, 1),
                   Attr(kBlack, kWhite, true));
  }
  screen.PutText(kFirstStatusRow, 75, caller.LogonTime, kStatusAttr);
}

void DrawRow25(Door& door) {
  Screen& screen = door.os.screen;
  const CallerRecord& caller = door.caller;

  screen.PutText(kSecondStatusRow, 1, caller.AnsiMode != 0 ? "G" : "A", kStatusAttr);
  screen.PutText(kSecondStatusRow, 3, "(" + caller.LastCallDate + ")  ", kStatusAttr);
  // The value in "Sec(...)" has no meaning on this system and stays 0.
  screen.PutText(kSecondStatusRow, 15, "Sec(0)=" + std::to_string(caller.SecurityLevel),
                 kStatusAttr);

  std::string counts = "Times On=" + TimesOnText(caller.TimesOn) +
                       "  Up:Dn=" + std::to_string(caller.Uploads) + ":" +
                       std::to_string(caller.Downloads);
  screen.PutText(kSecondStatusRow, 27, counts, kStatusAttr);
  screen.PutText(kSecondStatusRow, 60, "HOME=Help", kStatusAttr);

  Aligned left = RightAligned(caller.TimeLeft, 71);
  screen.PutText(kSecondStatusRow, left.col, left.text, kStatusAttr);
  screen.PutText(kSecondStatusRow, 75, TimeText(door.os.clock.Now()), kStatusAttr);
}

}  // namespace

void DrawSysopRows(Door& door, const std::function<void()>& draw) {
  Screen& screen = door.os.screen;
  screen.SetCursorVisible(false);
  screen.SetWindow(1, Screen::kRows);
  screen.ClearRows(kFirstStatusRow, kSecondStatusRow, kStatusAttr);
  draw();
  screen.SetWindow(1, kCallerRows);
  screen.SetTextAttr(Attr(kBrightWhite, kBlack));
  screen.SetCursor(door.st.CurRow, door.st.CurCol);
  screen.SetCursorVisible(true);
}

int DrawNodeNumber(Door& door) {
  const int16_t node = door.caller.NodeNumber;
  const std::string text = std::to_string(node);
  door.os.screen.PutText(kFirstStatusRow, 1, text, Attr(kYellow, kRed));
  return 1 + static_cast<int>(text.size()) + (node < 10 ? 1 : 0);
}

void StatusLine(Door& door) {
  CallerRecord& caller = door.caller;
  FrameworkState& st = door.st;

  // Minutes of the day; past midnight the count goes on from 1440.
  LocalTime now = door.os.clock.Now();
  int minute = now.hour * 60 + now.minute;
  if (minute < st.DoorStartMinute) minute += kMinutesPerDay;
  st.DoorMinutes = static_cast<int16_t>(minute - st.DoorStartMinute);

  int used = minute - caller.LogonMinute;
  if (used < 0) used += kMinutesPerDay;
  caller.MinutesUsed = static_cast<int16_t>(used);

  int left = caller.MinutesAllowed - caller.SysopTimeAdjust - st.DoorMinutes;
  // The chat costs the caller no time, while it runs too: its minutes so far are not counted
  // (they are given back for good when it ends), so the caller's time neither runs out in the
  // middle of a chat nor goes back to the BBS shorter when the visit ends there.
  if (st.ChatActive == 1) {
    int chat = now.hour * 60 + now.minute - st.ChatStartMinute;
    if (chat < 0) chat += kMinutesPerDay;
    left += chat;
  }
  caller.TimeLeft = static_cast<int16_t>(std::clamp(left, 0, 32767));

  if (caller.LocalDisplay == 0) return;

  st.HelpShown = 0;
  DrawSysopRows(door, [&] {
    DrawRow24(door);
    DrawRow25(door);
  });
}

}  // namespace lintel

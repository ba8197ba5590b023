// The sysop key table.
#include "door/sysop_keys.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "door/exit.h"
#include "door/status_line.h"
#include "door/sysop_console.h"

namespace lintel {

namespace {

constexpr int kMinutesPerPress = 5;

// -1 becomes 0, anything else -1.
void Toggle(int16_t& flag) { flag = flag == -1 ? 0 : -1; }

// A switch of the drop file changed: the key help shows its new state.
void ToggleSwitch(Door& door, int16_t& flag) {
  Toggle(flag);
  door.st.HelpShown = 0;
  HelpLine(door);
}

// The sysop's time adjustment stays within its 16 bits, so that a long run of presses never
// turns given time into taken time.
void AdjustTime(Door& door, int minutes) {
  int16_t& adjust = door.caller.SysopTimeAdjust;
  adjust =
      static_cast<int16_t>(std::clamp(adjust + minutes, int{std::numeric_limits<int16_t>::min()},
                                      int{std::numeric_limits<int16_t>::max()}));
  StatusLine(door);
}

void AdjustLevel(Door& door, int step) {
  int32_t& level = door.caller.SecurityLevel;
  if (step > 0 && level < std::numeric_limits<int32_t>::max()) ++level;
  if (step < 0 && level > std::numeric_limits<int32_t>::min()) --level;
  StatusLine(door);
}

// Alt-X and Alt-N: for the PCBoard drop files the flag the BBS reads after the visit, set to
// `mark` or cleared when it already holds it; the status lines are redrawn for every kind.
void ToggleNextFlag(Door& door, const char* mark) {
  CallerRecord& caller = door.caller;
  if (caller.DropFileKind == kDropPcboardSys || caller.DropFileKind == kDropUsersSys) {
    caller.SysopNextFlag = caller.SysopNextFlag == mark ? " " : mark;
  }
  if (caller.LocalDisplay != 0) StatusLine(door);
}

}  // namespace

void ApplySysopKey(Door& door, int key_code) {
  if (door.Headless) return;
  CallerRecord& caller = door.caller;
  switch (key_code) {
    case kKeyUp:
      AdjustTime(door, -kMinutesPerPress);
      break;
    case kKeyDown:
      AdjustTime(door, kMinutesPerPress);
      break;
    case kKeyRight:
      AdjustLevel(door, 1);
      break;
    case kKeyLeft:
      AdjustLevel(door, -1);
      break;
    case kKeyHome:
      HelpLine(door);
      break;
    case kKeyF3:
      ToggleSwitch(door, caller.PrinterOn);
      break;
    case kKeyF4:
      ToggleSwitch(door, caller.PageBell);
      break;
    case kKeyF7:
      ToggleSwitch(door, caller.CallerAlarm);
      break;
    case kKeyF5:
      SysopShell(door);
      break;
    case kKeyF8:
      ExitDoor(door, "Y");
    case kKeyF9:
      ToggleLocalDisplay(door);
      break;
    case kKeyF10:
      if (door.st.ChatActive != 1) SysopChat(door);
      break;
    case kKeyAltX:
      ToggleNextFlag(door, "X");
      break;
    case kKeyAltN:
      ToggleNextFlag(door, "N");
      break;
    case kKeyEsc:
      // Esc only ends a chat; outside one it is an ordinary key without an action.
      if (door.st.ChatActive == 1) door.st.LastInput = std::string(1, '\x1b');
      break;
    default:
      break;
  }
}

}  // namespace lintel

// The limits GetInput enforces while it waits: keyboard inactivity, the caller's remaining
// time and the carrier; and the refresh of the serial line after 50 and 110 idle seconds.
#include <algorithm>
#include <string>

#include "door/caller_line.h"
#include "door/display.h"
#include "door/dosutil.h"
#include "door/exit.h"
#include "door/input.h"
#include "door/screen_ops.h"
#include "door/serial.h"
#include "platform/text.h"

namespace lintel {

namespace {

// An inactivity limit under a minute is taken for a mistake and replaced by five minutes.
constexpr int16_t kMinimumIdleLimit = 60;
constexpr int16_t kDefaultIdleLimit = 300;

// The line is refreshed on every pass at 50 to 55 and at 110 to 115 seconds of inactivity.
struct RefreshWindow {
  int32_t first, last;
};
constexpr RefreshWindow kRefreshWindows[] = {{50, 55}, {110, 115}};

bool InRefreshWindow(int32_t idle) {
  for (const RefreshWindow& w : kRefreshWindows) {
    if (idle >= w.first && idle <= w.last) return true;
  }
  return false;
}

// The caller is on a line that the inactivity refresh reopens.
bool RefreshesLine(const Door& door) {
  return door.caller.LocalMode == 0 || door.caller.ConnectSpeed != "LOCAL";
}

// "Keyboard timeout after 4.0 minutes . . .": whole minutes with a sign blank, then the
// remaining seconds as hundredths of a minute.
std::string TimeoutMessage(int idle_limit) {
  return "Keyboard timeout after" + SignedText(idle_limit / 60) + "." +
         NumberText(idle_limit % 60 * 100 / 60) + " minutes . . .";
}

// Closes the line, waits and opens it again as at start-up; a caller found gone then ends the
// visit. The carrier event stays off while the line is closed.
void RefreshLine(Door& door) {
  DisableCarrierEvent(door);
  SerialClose(door);
  Delay(door, 2);
  OpenSerialLine(door);
  if (SerialCarrierLost(door)) LostCarrier(door);
  EnableCarrierEvent(door);
  door.caller.LocalMode = 0;
}

}  // namespace

void CheckLimits(Door& door, int32_t& last_key_time) {
  const int32_t now = SecondsNow(door);
  if (last_key_time < 1) last_key_time = now;
  const int32_t idle = SecondsBetween(last_key_time, now);
  if (door.id.IdleLimit < kMinimumIdleLimit) door.id.IdleLimit = kDefaultIdleLimit;

  if (idle > door.id.IdleLimit) {
    NewLines(door, 2);
    Display(door, TimeoutMessage(door.id.IdleLimit),
            {.fg = kLightRed, .beep = 1, .centre = 1, .newline = 1});
    Delay(door, 3);
    ExitDoor(door, "Y");
  }

  if (door.caller.TimeLeft < 2) {
    NewLines(door, 1);
    Display(door, "Sorry, but your time has expired!",
            {.fg = kLightRed, .beep = 1, .centre = 1, .newline = 1});
    ExitDoor(door, "Y");
  }

  door.os.screen.SetCursor(door.st.CurRow, door.st.CurCol);
  if (RefreshesLine(door) && InRefreshWindow(idle)) RefreshLine(door);
}

int32_t SecondsToNextLimit(Door& door, int32_t last_key_time) {
  // Far enough ahead that the half-minute refresh always comes first.
  constexpr int32_t kNothingAhead = 3600;
  if (door.caller.TimeLeft < 2) return 1;
  const int32_t idle = last_key_time < 1 ? 0 : SecondsBetween(last_key_time, SecondsNow(door));
  const int32_t limit =
      door.id.IdleLimit < kMinimumIdleLimit ? kDefaultIdleLimit : door.id.IdleLimit;
  int32_t next = std::max(limit + 1 - idle, 1);
  if (RefreshesLine(door)) {
    for (const RefreshWindow& w : kRefreshWindows) {
      if (idle < w.first) next = std::min(next, w.first - idle);
      if (idle >= w.first && idle <= w.last) next = 1;
    }
  }
  return std::min(next, kNothingAhead);
}

void LostCarrier(Door& door) {
  // The carrier is known gone: no further event may call back in here while the end runs.
  DisableCarrierEvent(door);
  const std::string loading = " Loading " + door.caller.BbsName;
  if (door.caller.LocalDisplay != 0) {
    ClearScreen(door, kBlack);
    Screen& screen = door.os.screen;
    screen.SetCursor(10, 20);
    LocalWrite(door, "Carrier lost ...", Attr(kLightRed, kBlack));
    LocalWrite(door, loading + "\r\n", Attr(kLightCyan, kBlack));
  }
  if (door.Headless) door.os.system.LogToSystem("Carrier lost ..." + loading);
  ExitDoor(door, "N");
}

}  // namespace lintel

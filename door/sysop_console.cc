// The local display switch, the chat and the shell of the sysop's console.
#include "door/sysop_console.h"

#include <string>

#include "door/display.h"
#include "door/input.h"
#include "door/screen_rows.h"
#include "door/serial.h"
#include "door/status_line.h"
#include "platform/clock.h"

namespace lintel {

namespace {

constexpr int kMinutesPerDay = 1440;
const std::string kEscText(1, '\x1b');

// What the chat and the shell put back when they end.
struct SavedPlace {
  SavedScreen screen;
  int16_t row;
  int16_t col;
  std::string last_input;
  int16_t pause_shown;
};

void Save(Door& door, SavedPlace& place) {
  ScrSave(door, place.screen, 0, 1);
  place.row = door.st.CurRow;
  place.col = door.st.CurCol;
  place.last_input = door.st.LastInput;
  // Taken from a Pause, the chat's and the shell's own inputs must not use up the Pause's
  // mark, which keeps its input from ending in a new line: it goes back with the rest.
  place.pause_shown = door.st.PauseShown;
  door.st.PauseShown = 0;
}

// The caller confirms, then gets the screen back with both cursors where they were.
void PutBack(Door& door, const SavedPlace& place) {
  Pause(door);
  RestoreScreen(door, place.screen);
  door.st.CurRow = place.row;
  door.st.CurCol = place.col;
  Display(door, "", {.fg = kBrightWhite, .row = place.row, .col = place.col});
  door.st.LastInput = place.last_input;
  door.st.PauseShown = place.pause_shown;
}

int MinuteOfDay(Door& door) {
  LocalTime now = door.os.clock.Now();
  return now.hour * 60 + now.minute;
}

}  // namespace

void ToggleLocalDisplay(Door& door) {
  Screen& screen = door.os.screen;
  if (door.caller.LocalDisplay == 0) {
    door.caller.LocalDisplay = -1;
    screen.SetWindow(1, Screen::kRows);
    screen.ClearRows(kFirstStatusRow, kSecondStatusRow, Attr(kBlack, kWhite));
    screen.SetTextAttr(kAttrNormal);
    screen.SetWindow(1, kCallerRows);
    screen.SetCursor(1, 1);
    screen.SetCursorVisible(true);
    StatusLine(door);
  } else {
    door.caller.LocalDisplay = 0;
    screen.SetWindow(1, Screen::kRows);
    screen.SetTextAttr(kAttrNormal);
    screen.SetCursor(1, 1);
    screen.SetCursorVisible(false);
    screen.ClearRows(1, Screen::kRows, kAttrNormal);
  }
}

void SysopChat(Door& door) {
  FrameworkState& st = door.st;
  CallerRecord& caller = door.caller;
  Screen& screen = door.os.screen;

  const int16_t display_before = caller.LocalDisplay;
  caller.LocalDisplay = -1;
  SavedPlace place;
  Save(door, place);

  ClearScreen(door, kBlack);
  Display(door, "Sysop CHAT active at " + TimeText(door.os.clock.Now()),
          {.fg = kBrightWhite, .newline = 1});
  st.ChatStartMinute = static_cast<int16_t>(MinuteOfDay(door));
  st.ChatActive = 1;
  st.CurRow = 3;
  st.CurCol = 1;

  for (;;) {
    screen.SetCursor(st.CurRow, st.CurCol);
    if (st.LastInput == kEscText) break;
    GetInput(door, {.echo_fg = kLightGreen, .auto_return = 1, .prompt_fg = kLightCyan, .echo = 1});
  }

  st.LastInput.clear();
  NewLines(door, 2);
  Display(door, "Sysop CHAT ended at " + TimeText(door.os.clock.Now()),
          {.fg = kBrightWhite, .newline = 1});
  // The chat costs the caller no time; one that ran over midnight counts on from 1440.
  int minutes = MinuteOfDay(door) - st.ChatStartMinute;
  if (minutes < 0) minutes += kMinutesPerDay;
  caller.SysopTimeAdjust = static_cast<int16_t>(caller.SysopTimeAdjust - minutes);
  // Over before the time is computed again: the minutes just given back count once.
  st.ChatActive = 0;
  StatusLine(door);

  caller.LocalDisplay = display_before;
  if (caller.LocalDisplay == 0) {
    screen.SetTextAttr(kAttrNormal);
    screen.SetWindow(1, Screen::kRows);
    screen.ClearRows(1, Screen::kRows, kAttrNormal);
  }
  PutBack(door, place);
}

void SysopShell(Door& door) {
  Screen& screen = door.os.screen;
  SavedPlace place;
  Save(door, place);

  NewLines(door, 1);
  Display(door, "Sysop has exited to DOS ...", {.fg = kLightRed, .newline = 1});
  NewLines(door, 1);
  // The caller reads the message while the sysop is away.
  SerialFlush(door);

  screen.SetWindow(1, Screen::kRows);
  screen.ClearRows(1, Screen::kRows, screen.text_attr());
  screen.SetCursor(1, 1);
  ShellEnd end = door.os.shell.Run();
  screen.ClearRows(1, Screen::kRows, screen.text_attr());
  if (end == ShellEnd::kCut) LostCarrier(door);

  door.st.LastKeyTime = SecondsNow(door);
  ClearScreen(door, kBlack);
  NewLines(door, 2);
  Display(door, "I'm back. Thanks for waiting!", {.fg = kLightCyan, .centre = 1, .newline = 1});
  PutBack(door, place);
}

}  // namespace lintel

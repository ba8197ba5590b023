// ExitDoor, the ordinary end of a visit: the goodbye lines when asked, the drop file written
// back in the format that was read, the line released; then DoorEnd unwinds to main().
#include <string>

#include "door/display.h"
#include "door/dosutil.h"
#include "door/exit.h"
#include "door/screen_ops.h"
#include "door/serial.h"
#include "door/status_line.h"
#include "dropfile/dispatch.h"
#include "dropfile/write_back.h"
#include "platform/text.h"

namespace lintel {

namespace {

// Blanks that centre a line without ANSI: half of what the measured text leaves of 80
// columns, a half going to the even neighbour. The measure is cut to 78 characters.
std::string CentringBlanks(const std::string& measured) {
  size_t length = measured.size() < 78 ? measured.size() : 78;
  size_t room = 80 - length;
  size_t half = room / 2;
  if (room % 2 == 1 && half % 2 == 1) ++half;
  return std::string(half, ' ');
}

void Goodbye(Door& door) {
  const std::string bbs = Trim(door.caller.BbsName);
  const std::string thanks = "Thank you for using ^" + door.id.ProgramName + "^";
  const std::string reload = "Please wait while |" + bbs + "| reloads.";

  NewLines(door, 1);
  if (door.caller.AnsiMode != 0) {
    Display(door, thanks, {.fg = kYellow, .centre = 1, .markup = 1, .newline = 1});
  } else {
    std::string blanks = CentringBlanks("Thank YOU FOR USING " + door.id.ProgramName);
    Display(door, blanks + thanks, {.fg = kYellow, .markup = 1, .newline = 1});
  }
  NewLines(door, 1);
  if (door.caller.AnsiMode != 0) {
    Display(door, reload, {.fg = kLightCyan, .centre = 1, .markup = 1});
  } else {
    std::string blanks = CentringBlanks("PLEASE WAIT WHILE " + bbs + " RELOADS.");
    Display(door, blanks + reload, {.fg = kLightCyan, .markup = 1});
  }
  Display(door, " ", {.fg = kBrightWhite, .newline = 1});
}

// The BBS learns what happened in the visit from its drop file, rewritten in its format.
void WriteBack(Door& door) {
  const DropFormat format = DropFormatOfKind(door.caller.DropFileKind);
  if (format.write != nullptr) {
    // A fault goes on to the error trap.
    WriteDropFile(door.os.files, door.os.clock.Now(), door.caller);
  } else if (format.kind == kDropNone) {
    // No drop file was read. (GTUSER.BBS and DOOR32.SYS are never written back, by design.)
    uint8_t attribute;
    MakeAttr(31, kRed, attribute);
    ErrorBanner(door, attribute);
    LocalMessageAt(door, 20, 20, "Error writing System File!!", Attr(kBrightWhite, kBlack), true);
    Delay(door, 4);
  }
}

}  // namespace

void ErrorBanner(Door& door, uint8_t attribute) {
  Screen& screen = door.os.screen;
  // The text window is cleared; the status lines below it stay for the sysop.
  screen.ClearRows(screen.window_top(), screen.window_bottom(), kAttrNormal);
  screen.SetCursor(screen.window_top(), 1);
  screen.Bell();
  BigText(door, "ERROR!", "#", 8, 20, attribute);
}

void ExitDoor(Door& door, std::string_view action) {
  // From here on the door is ending: a carrier-loss event is no longer taken up.
  door.st.Ending = true;
  // Files are closed after each step, so none is open here.

  if (door.st.CommandLine.find("LOCAL") != std::string::npos) {
    LocalMessage(door, "");
    LocalMessage(door, "Returning you to DOS");
  } else {
    if (UpperCase(action) == "Y") Goodbye(door);
    SerialFlush(door);  // the caller reads the goodbye while the drop file is written
    // The time left as of now, not as of the last half-minute refresh, goes back to the BBS.
    StatusLine(door);
    WriteBack(door);
  }

  if (door.caller.LocalMode == 0) SerialClose(door);
  door.os.presenter.Present(door.os.screen);
  throw DoorEnd{kExitOk};
}

}  // namespace lintel

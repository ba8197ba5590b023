// The sysop's key help on rows 24 and 25, in place of the status lines: the arrow keys and,
// for the PCBoard drop files, the next-caller keys on row 24; the function keys with the
// current state of the three switches on row 25. Written cell by cell, like the status lines,
// so nothing of it reaches the caller.
#include <string>

#include "door/screen_rows.h"
#include "door/status_line.h"

namespace lintel {

namespace {

constexpr uint8_t kHelpAttr = Attr(kBlack, kWhite);

// The PC character set's arrows, which the sysop's terminal shows as arrow glyphs.
constexpr char kArrowUp = 24;
constexpr char kArrowDown = 25;
constexpr char kArrowRight = 26;
constexpr char kArrowLeft = 27;

// Row 24 after the node number: the key texts, one after the other, to column 79.
std::string KeyTexts(int16_t drop_file_kind) {
  if (drop_file_kind == kDropPcboardSys || drop_file_kind == kDropUsersSys) {
    return std::string("ALT-N = NEXT   ALT-X = DOS    ") + kArrowUp + " = Time+   " + kArrowDown +
           " = Time-   " + kArrowRight + " = Level+   " + kArrowLeft + " = Level-";
  }
  return std::string(" ") + kArrowUp + " = Add Time     " + kArrowDown + " = Subtract Time     " +
         kArrowRight + " = Add Level     " + kArrowLeft + " = Subtract Level ";
}

constexpr std::string_view kFunctionKeys =
    "  F3=Print[ ]  F4=Page[ ]  F5=Shell  F7=Alarm[ ]  F8=Dump  F9=Display  F10=Chat";

// The mark inside a switch's brackets.
std::string_view Mark(int16_t flag) { return flag == -1 ? "Y" : "N"; }

void DrawHelp(Door& door) {
  Screen& screen = door.os.screen;
  const CallerRecord& caller = door.caller;
  DrawSysopRows(door, [&] {
    int col = DrawNodeNumber(door);
    screen.PutText(kFirstStatusRow, col, KeyTexts(caller.DropFileKind), kHelpAttr);
    screen.PutText(kSecondStatusRow, 1, kFunctionKeys, kHelpAttr);
    screen.PutText(kSecondStatusRow, 12, Mark(caller.PrinterOn), kHelpAttr);
    screen.PutText(kSecondStatusRow, 24, Mark(caller.PageBell), kHelpAttr);
    screen.PutText(kSecondStatusRow, 47, Mark(caller.CallerAlarm), kHelpAttr);
  });
}

}  // namespace

void HelpLine(Door& door) {
  if (door.st.HelpShown == 0) {
    door.st.HelpShown = 1;
    if (door.caller.LocalDisplay != 0) DrawHelp(door);
  } else {
    door.st.HelpShown = 0;
    if (door.caller.LocalDisplay != 0) StatusLine(door);
  }
}

}  // namespace lintel

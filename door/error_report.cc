// ReportError, the fault end: the fault shown on the sysop's screen, one line appended to the
// error log "LINTEL.ERR", nothing written back; then DoorEnd with a failure status.
#include <string>

#include "door/display.h"
#include "door/dosutil.h"
#include "door/exit.h"
#include "dropfile/conversions.h"
#include "platform/fault.h"

namespace lintel {

namespace {

constexpr char kErrorLog[] = "LINTEL.ERR";
// Blinking bright white on red, the banner of a fault.
constexpr uint8_t kFaultBannerAttr = 207;

struct FaultText {
  int number;
  const char* message;
};

constexpr FaultText kFaultTexts[] = {
    {1, "NEXT without FOR"},
    {2, "Syntax Error"},
    {3, "RETURN without GOSUB"},
    {4, "Out of DATA"},
    {5, "Illegal Function Call"},
    {6, "Overflow"},
    {7, "Out of Memory"},
    {9, "Subscript out of range"},
    {10, "Duplicate Definition"},
    {11, "Division by Zero"},
    {13, "Type Mismatch"},
    {14, "Out of String Space"},
    {24, "Device Timeout"},
    {26, "FOR without NEXT"},
    {29, "WHILE without WEND"},
    {30, "WEND without WHILE"},
    {50, "FIELD overflow"},
    {52, "Bad File Number"},
    {53, "File not found"},
    {54, "Bad File Mode"},
    {55, "File already OPEN"},
    {57, "Device I/O Error"},
    {58, "File Already Exists"},
    {61, "Disk Full"},
    {62, "Input Past End"},
    {63, "Bad record number"},
    {64, "Bad file name"},
    {68, "Device unavailable"},
    {70, "Permission denied"},
    {75, "Path/File access error"},
    {76, "Path not found"},
};

// A number as the log writes it: a sign position (blank or "-") and one trailing blank.
std::string LogNumber(int value) { return SignedText(value) + " "; }

}  // namespace

const char* FaultMessage(int number) {
  for (const FaultText& entry : kFaultTexts) {
    if (entry.number == number) return entry.message;
  }
  return "Undefined error";
}

std::string ErrorLogLine(int number, int line, const LocalTime& when) {
  return "Lintel: ERROR # " + LogNumber(number) + " in Line" + LogNumber(line) + " ON " +
         DateText(when) + " AT " + TimeTextSecs(when);
}

void ReportError(Door& door, int number, int line) {
  door.st.Ending = true;
  const std::string message = FaultMessage(number);
  Screen& screen = door.os.screen;

  ErrorBanner(door, kFaultBannerAttr);
  screen.SetCursor(20, 20);
  LocalWrite(door, message, Attr(kLightRed, kBlack, true));
  LocalWrite(door, "  Aborting.......\r\n", Attr(kBrightWhite, kBlack));
  if (door.Headless) {
    door.os.system.LogToSystem(message + "  Aborting: " +
                               ErrorLogLine(number, line, door.os.clock.Now()));
  }

  DelayOrKey(door, 2);

  try {
    door.os.files.Append(kErrorLog, ErrorLogLine(number, line, door.os.clock.Now()) + "\r\n");
  } catch (const Fault&) {
    // The log cannot be written (a full disk, no permission): the program ends all the same,
    // and the sysop has seen the fault on the screen.
  }
  door.os.presenter.Present(screen);
  throw DoorEnd{kExitFailure};
}

}  // namespace lintel

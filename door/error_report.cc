// ReportError, the fault end: the fault shown on the sysop's screen, one line appended to the
// error log "LINTEL.ERR", nothing written back; then DoorEnd with a failure status.
#include <string>

#include "door/display.h"
#include "door/dosutil.h"
#include "door/exit.h"
#include "door/serial.h"
#include "platform/fault.h"
#include "platform/text.h"

namespace lintel {

namespace {

constexpr char kErrorLog[] = "LINTEL.ERR";
// Blinking bright white on red, the banner of a fault.
constexpr uint8_t kFaultBannerAttr = 207;

// A number as the log writes it: a sign position (blank or "-") and one trailing blank.
std::string LogNumber(int value) { return SignedText(value) + " "; }

}  // namespace

std::string ErrorLogLine(int number, int line, const LocalTime& when) {
  return "Lintel: ERROR # " + LogNumber(number) + " in Line" + LogNumber(line) + " ON " +
         DateText(when) + " AT " + TimeTextSecs(when);
}

std::string StartFailureLogLine(const std::string& what, const LocalTime& when) {
  return "Lintel: START-UP: " + what + " ON " + DateText(when) + " AT " + TimeTextSecs(when);
}

void LogStartFailure(Files& files, System& system, const LocalTime& when, const std::string& what) {
  system.LogToSystem(what);
  try {
    files.Append(kErrorLog, StartFailureLogLine(what, when) + "\r\n");
  } catch (const Fault&) {
    // As for a fault: the log cannot be written, and the system log has it.
  }
}

void NoteStartFailure(Door& door, const std::string& what, bool usage) {
  door.st.StartFailure = what;
  door.st.StartFailureShowsUsage = usage;
}

void ReportError(Door& door, int number, int line) {
  door.st.Ending = true;
  const std::string message = FaultMessage(number);
  Screen& screen = door.os.screen;

  ErrorBanner(door, kFaultBannerAttr);
  screen.SetCursor(20, 20);
  LocalWrite(door, message, Attr(kLightRed, kBlack, true));
  LocalWrite(door, "  Aborting.......\r\n", Attr(kBrightWhite, kBlack));
  // A fault that ends the start-up goes to the system log too, as every start-up failure does:
  // a host may show no sysop screen at all.
  if (door.Headless || !door.st.StartFailure.empty()) {
    door.os.system.LogToSystem(message +
                               "  Aborting: " + ErrorLogLine(number, line, door.os.clock.Now()));
  }

  SerialFlush(door);  // what the caller was sent before the fault still reaches the caller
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

// Opening the caller's line.
#include "door/caller_line.h"

#include <string>

#include "door/display.h"
#include "door/dosutil.h"
#include "door/exit.h"
#include "door/input.h"
#include "door/screen_ops.h"
#include "door/serial.h"
#include "platform/line.h"

namespace lintel {

void OpenSerialLine(Door& door) {
  FrameworkState& st = door.st;
  if (st.FossilMode == 1) {
    SerialOpen(door, door.caller.ComPort, st.FossilAnswer, 0, 0, 0, 3, 1);
    if (st.FossilAnswer != kDriverSignature) {
      ClearScreen(door, kBlack);
      Display(door, "Fossil driver not initialized!",
              {.fg = kLightRed, .blink = 1, .row = 10, .col = 1, .centre = 1, .newline = 1});
      Delay(door, 5);
      ExitDoor(door, "Y");
    }
  } else {
    // Speed 0: the line keeps the speed the BBS set.
    SerialOpen(door, door.caller.ComPort, st.IrqNumber, 0, 0, 0, 3, 0);
    if (!door.os.line.IsOpen()) {
      // A device that cannot be opened (a wrong LINTEL_COMn, no access) has no caller on it:
      // the visit ends at once as if the caller had hung up, instead of waiting out the
      // inactivity limit with nobody there.
      LocalMessage(door, "Cannot open the caller's line COM" + std::to_string(door.caller.ComPort));
      LostCarrier(door);
    }
  }
}

void OpenCallerLine(Door& door) {
  OpenSerialLine(door);
  EnableCarrierEvent(door);
}

}  // namespace lintel

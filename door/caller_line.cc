// Opening the caller's line.
#include "door/caller_line.h"

#include "door/display.h"
#include "door/dosutil.h"
#include "door/exit.h"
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
      Display(door, "Fossil driver not initialized!", kLightRed, kBlack, 1, 0, 10, 1, 1, 1, 0,
              0);
      Delay(door, 5);
      ExitDoor(door, "Y");
    }
  } else {
    // Speed 0: the line keeps the speed the BBS set.
    SerialOpen(door, door.caller.ComPort, st.IrqNumber, 0, 0, 0, 3, 0);
  }
}

void OpenCallerLine(Door& door) {
  OpenSerialLine(door);
  EnableCarrierEvent(door);
}

}  // namespace lintel

// Opening the caller's line as at start-up: through the driver with its check, or the UART
// directly. Used by InitDoor and by the inactivity refresh of CheckLimits.
#ifndef DOOR_CALLER_LINE_H_
#define DOOR_CALLER_LINE_H_

#include "door/door.h"

namespace lintel {

// Opens the line on ComPort. With FossilMode 1 the driver must answer 1954h; otherwise
// "Fossil driver not initialized!" is shown and the visit ends through ExitDoor "Y". A direct
// line whose device cannot be opened ends the visit as a lost carrier. Does not touch the
// carrier-loss event.
void OpenSerialLine(Door& door);
// OpenSerialLine, then the carrier-loss event is enabled.
void OpenCallerLine(Door& door);

}  // namespace lintel

#endif  // DOOR_CALLER_LINE_H_

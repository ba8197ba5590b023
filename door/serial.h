// The serial kit the door calls, over the platform's Line, with the carrier-loss event: the
// line raises the event when it finds the carrier gone while sending or testing, and the door
// takes it up at its next poll point (TakeUpEvents), never inside the send.
//
// Sending gathers: SerialSend adds the bytes to the door's send buffer, which goes to the line
// in one write when the door next waits (WaitForEvents, door/dosutil.h), when the line closes,
// or once it holds a full block. So a screen, a prompt or a verdict is one write on the line,
// and over the internet one packet, not one for each piece of it. A send that the line does
// not take whole raises the carrier-loss event and the rest is dropped.
#ifndef DOOR_SERIAL_H_
#define DOOR_SERIAL_H_

#include <cstddef>
#include <string_view>

#include "door/door.h"

namespace lintel {

// The send buffer goes to the line once it holds this many bytes.
inline constexpr size_t kSendBlock = 4096;

// Opens COM `port`; `word` is the IRQ (direct) or receives the driver's answer (fossil != 0).
// The zeros are data bits, parity and speed (0: leave the line as the BBS set it); flow 3 asks
// for XON/XOFF and RTS/CTS.
void SerialOpen(Door& door, int port, int16_t& word, int data_bits, int parity, int32_t speed,
                int flow, int fossil);
void SerialSend(Door& door, std::string_view text);
// Sends what the send buffer holds now.
void SerialFlush(Door& door);
int SerialDataWaiting(Door& door);
// The next received byte, 0 when none waits.
int SerialReadByte(Door& door);
int SerialCarrierLost(Door& door);
void SerialPurgeInput(Door& door);
void SerialClose(Door& door);

void EnableCarrierEvent(Door& door);
void DisableCarrierEvent(Door& door);
// Runs LostCarrier when the event was raised while enabled (and the door is not already
// ending). Called at every poll point.
void TakeUpEvents(Door& door);

}  // namespace lintel

#endif  // DOOR_SERIAL_H_

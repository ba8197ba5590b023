// The serial kit over the platform's line. Sending and testing the line raise the carrier-loss
// event; the door takes it up at its poll points, never in the middle of a send.
#include "door/serial.h"

#include "door/input.h"

namespace lintel {

namespace {

void RaiseCarrierEvent(Door& door) {
  if (door.st.CarrierEventEnabled) door.st.CarrierEventRaised = true;
}

}  // namespace

void SerialOpen(Door& door, int port, int16_t& word, int /*data_bits*/, int /*parity*/,
                int32_t /*speed*/, int /*flow*/, int fossil) {
  // The speed stays as the BBS set it and the platform line always asks for XON/XOFF and
  // RTS/CTS, so only the port, the IRQ and the mode reach it.
  // Direct, port 0 leaves the line closed. Through the driver the caller is on the door's
  // standard input and output whatever port the drop file names (hosts write COM0 for telnet).
  if (port == 0 && !fossil) return;
  int answer = door.os.line.Open(port, fossil ? 0 : word, fossil != 0);
  if (fossil) word = static_cast<int16_t>(answer);
}

void SerialSend(Door& door, std::string_view text) {
  if (!door.os.line.IsOpen() || text.empty()) return;
  door.st.SendBuffer.append(text);
  if (door.st.SendBuffer.size() >= kSendBlock) SerialFlush(door);
}

void SerialFlush(Door& door) {
  std::string& pending = door.st.SendBuffer;
  if (pending.empty()) return;
  Line& line = door.os.line;
  if (line.IsOpen() && line.Send(pending) < pending.size()) RaiseCarrierEvent(door);
  pending.clear();
}

int SerialDataWaiting(Door& door) {
  Line& line = door.os.line;
  if (!line.IsOpen()) return 0;
  // The carrier first: bytes that wait from a caller who is gone are not reported.
  if (line.CarrierLost()) {
    RaiseCarrierEvent(door);
    return 0;
  }
  return line.DataWaiting() ? -1 : 0;
}

int SerialReadByte(Door& door) {
  Line& line = door.os.line;
  if (!line.IsOpen()) return 0;
  int b = line.ReadByte();
  return b < 0 ? 0 : b;
}

int SerialCarrierLost(Door& door) {
  Line& line = door.os.line;
  if (!line.IsOpen()) return 0;
  if (!line.CarrierLost()) return 0;
  RaiseCarrierEvent(door);
  return -1;
}

void SerialPurgeInput(Door& door) {
  if (door.os.line.IsOpen()) door.os.line.PurgeInput();
}

void SerialClose(Door& door) {
  SerialFlush(door);
  door.os.line.Close();
}

void EnableCarrierEvent(Door& door) { door.st.CarrierEventEnabled = true; }

void DisableCarrierEvent(Door& door) {
  door.st.CarrierEventEnabled = false;
  door.st.CarrierEventRaised = false;
}

void TakeUpEvents(Door& door) {
  if (door.st.Ending) return;
  // SIGHUP or SIGTERM: the line reports them as a lost carrier, but a local visit has no line
  // to do so, and the sysop's terminal going away must end it too.
  if (door.caller.LocalMode != 0 && door.os.system.EndRequested()) LostCarrier(door);
  if (!door.st.CarrierEventEnabled || !door.st.CarrierEventRaised) return;
  door.st.CarrierEventRaised = false;
  LostCarrier(door);
}

}  // namespace lintel

/*
 * Sets up the fake door shared by the tests, and turns the bytes it sent into text that can be
 * compared and read.
 */
#include "door/testing/door_fixture.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "door/serial.h"

namespace lintel {

DoorTest::DoorTest() {
  door.id.ProgramName = "BRAMQUIZ";
  door.id.ProgramVersion = " v2.5";
  door.id.BulletinBase = "BRAMWEL";
  door.id.IdleLimit = 240;
  // Rows 24 and 25 stay outside the window, for the sysop's lines.
  screen.SetWindow(1, 23);
  waiter.WatchSystem(system);
}

void DoorTest::RemoteAnsiCaller() {
  door.caller.AnsiMode = -1;
  door.caller.ColorMode = -1;
  door.caller.LocalDisplay = -1;
  door.caller.LocalMode = 0;
  door.caller.ConnectSpeed = "19200";
  door.caller.ComPort = 1;
  door.caller.MinutesAllowed = 60;
  door.caller.TimeLeft = 60;
  line.Open(1, 0, false);
}

std::string DoorTest::TakeSent() {
  // Output may still be gathered in the door, so it is flushed before the line's record is copied.
  SerialFlush(door);
  std::string s = line.sent;
  line.sent.clear();
  return s;
}

std::string Visible(const std::string& bytes) {
  std::string out;
  // Unsigned, so that bytes from 0x80 up print as two hex digits and not as negative numbers.
  for (unsigned char c : bytes) {
    if (c == 27) {
      out += "\\e";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c < 32 || c >= 127) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace lintel

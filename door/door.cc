#include "door/door.h"

namespace lintel {

void LocalMessage(Door& door, const std::string& text, bool newline) {
  Screen& screen = door.os.screen;
  for (char c : text) screen.Teletype(static_cast<uint8_t>(c));
  if (newline) {
    screen.Teletype('\r');
    screen.Teletype('\n');
  }
  if (door.Headless && !text.empty()) door.os.system.LogToSystem(text);
}

}  // namespace lintel

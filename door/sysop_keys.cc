// The sysop key table.
#include "door/sysop_keys.h"

namespace lintel {

void ApplySysopKey(Door& door, int key_code) {
  switch (key_code) {
    case kKeyEsc:
      // Esc only ends a chat; outside one it is an ordinary key without an action.
      if (door.st.ChatActive == 1) door.st.LastInput = std::string(1, '\x1b');
      break;
    default:
      break;
  }
}

}  // namespace lintel

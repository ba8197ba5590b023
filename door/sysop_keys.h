// The sysop's keys: GetInput hands the KeyCode of every local key here. Caller bytes never
// arrive here, so nothing the caller types can act as a sysop key.
#ifndef DOOR_SYSOP_KEYS_H_
#define DOOR_SYSOP_KEYS_H_

#include "door/door.h"

namespace lintel {

// Key codes of the sysop key table: extended keys as scan code x 256, ordinary keys as their
// character.
inline constexpr int kKeyEsc = 27;

// Applies the action of a local key. Esc while the chat runs sets LastInput to ESC, which tells
// the running GetInput to return at once. A key without an action does nothing.
void ApplySysopKey(Door& door, int key_code);

}  // namespace lintel

#endif  // DOOR_SYSOP_KEYS_H_

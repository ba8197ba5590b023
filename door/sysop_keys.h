// The sysop's keys: GetInput hands the KeyCode of every local key here. Caller bytes never
// arrive here, so nothing the caller types can act as a sysop key; a door without a sysop
// terminal (headless) has no sysop keys at all.
#ifndef DOOR_SYSOP_KEYS_H_
#define DOOR_SYSOP_KEYS_H_

#include "door/door.h"
#include "platform/keyboard.h"

namespace lintel {

// Key codes of the sysop key table: extended keys as scan code x 256, ordinary keys as their
// character.
inline constexpr int kKeyEsc = 27;
inline constexpr int kKeyUp = kScanUp << 8;        // five more minutes for the caller
inline constexpr int kKeyDown = kScanDown << 8;    // five minutes less
inline constexpr int kKeyRight = kScanRight << 8;  // security level up
inline constexpr int kKeyLeft = kScanLeft << 8;    // security level down
inline constexpr int kKeyHome = kScanHome << 8;    // key help / status lines
inline constexpr int kKeyF3 = kScanF3 << 8;        // printer switch
inline constexpr int kKeyF4 = kScanF4 << 8;        // page bell switch
inline constexpr int kKeyF5 = kScanF5 << 8;        // shell
inline constexpr int kKeyF7 = kScanF7 << 8;        // caller alarm switch
inline constexpr int kKeyF8 = kScanF8 << 8;        // the caller is thrown out
inline constexpr int kKeyF9 = kScanF9 << 8;        // local display off and on
inline constexpr int kKeyF10 = kScanF10 << 8;      // chat
inline constexpr int kKeyAltX = 0x2D << 8;         // PCBoard: the BBS goes to DOS after the caller
inline constexpr int kKeyAltN = 0x31 << 8;         // PCBoard: the BBS takes the next caller

// Applies the action of a local key. Esc while the chat runs sets LastInput to ESC, which tells
// the running GetInput to return at once. A key without an action does nothing. F8 ends the
// visit (ExitDoor) and does not return.
void ApplySysopKey(Door& door, int key_code);

}  // namespace lintel

#endif  // DOOR_SYSOP_KEYS_H_

// Waiting for the sysop's next key on the local keyboard.
#ifndef SETUP_WAIT_KEY_H_
#define SETUP_WAIT_KEY_H_

#include <optional>
#include <string>

#include "platform/keyboard.h"

namespace lintel {

// The next key (as platform/keyboard.h gives keys), blocking in poll() until the terminal has
// something. An empty text when the terminal woke the wait without a key (it was resized, or
// sent bytes that make no key): the screen may need presenting again. Nothing when no key will
// come any more: the terminal was closed, the program was told to end by a signal
// (platform/signals.h), or the keyboard has no descriptor to wait on and no key waits (a test's
// scripted keyboard that has run out).
std::optional<std::string> WaitKey(Keyboard& keyboard);

}  // namespace lintel

#endif  // SETUP_WAIT_KEY_H_

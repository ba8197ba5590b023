// Waiting for the sysop's next key on the local keyboard.
#ifndef SETUP_WAIT_KEY_H_
#define SETUP_WAIT_KEY_H_

#include <optional>
#include <string>

#include "platform/keyboard.h"
#include "platform/system.h"

namespace bramcfg {

// The next key (as platform/keyboard.h gives keys), waiting on `waiter` until the terminal has
// something. An empty text when the terminal woke the wait without a key (it was resized, or
// sent bytes that make no key): the screen may need presenting again. Nothing when no key will
// come any more: the keyboard is gone (the terminal was closed, or a test's scripted keyboard
// has run out, Waiter::KeyboardGone) or `system` was asked to end the program (a signal).
std::optional<std::string> WaitKey(lintel::Keyboard& keyboard, lintel::Waiter& waiter,
                                   lintel::System& system);

}  // namespace bramcfg

#endif  // SETUP_WAIT_KEY_H_

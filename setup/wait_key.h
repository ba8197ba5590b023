// Waiting for the sysop's next key on the local keyboard.
#ifndef SETUP_WAIT_KEY_H_
#define SETUP_WAIT_KEY_H_

#include <string>

#include "platform/keyboard.h"

namespace lintel {

// The next key (as platform/keyboard.h gives keys), blocking in poll() until one comes. Empty
// when none will come any more: the terminal was closed, the program was told to end by a
// signal (platform/signals.h), or the keyboard has no descriptor to wait on and no key waits
// (a test's scripted keyboard that has run out).
std::string WaitKey(Keyboard& keyboard);

}  // namespace lintel

#endif  // SETUP_WAIT_KEY_H_

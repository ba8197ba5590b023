#include "setup/wait_key.h"

#include <cstdint>

namespace bramcfg {

using lintel::Keyboard;
using lintel::System;
using lintel::Waiter;
using lintel::WaitFor;

namespace {

// A wait without a key ends now and then only to present the screen again.
constexpr int64_t kKeyWaitMillis = 60 * 60 * 1000;

}  // namespace

std::optional<std::string> WaitKey(Keyboard& keyboard, Waiter& waiter, System& system) {
  if (system.EndRequested()) return std::nullopt;
  // Keys the terminal has already read in come first: the wait would not show them.
  std::string key = keyboard.ReadKey();
  if (!key.empty()) return key;
  if (waiter.KeyboardGone()) return std::nullopt;
  // A resize (SIGWINCH) ends the wait; the terminal tells it as a key of its own, which it
  // takes up itself in ReadKey.
  waiter.Wait(kKeyWaitMillis, WaitFor::kKey);
  if (waiter.KeyboardGone() || system.EndRequested()) return std::nullopt;
  return keyboard.ReadKey();
}

}  // namespace bramcfg

/*
 * Runs WaitKey on a scripted keyboard and a fake clock, checking both the key returned and the
 * fake time spent.
 */
#include "setup/wait_key.h"

#include <optional>
#include <string>

#include "gtest/gtest.h"
#include "platform/testing/fakes.h"

namespace bramcfg {

using lintel::FakeClock;
using lintel::FakeKeyboard;
using lintel::FakeLine;
using lintel::FakeSystem;
using lintel::FakeWaiter;

namespace {

TEST(WaitKeyTest, WaitsForTheNextKeyUntilNoneCanCome) {
  struct Case {
    const char* name;
    int64_t key_at;  // -1: no key
    // In the last case a key is due at 0 too, yet nothing is returned: WaitKey checks for the end
    // request before it reads.
    bool end_requested;
    std::optional<std::string> key;
    // The 90000 lies within WaitKey's one-hour limit of 3600000, so one wait reaches the key.
    int64_t waited_ms;
  } cases[] = {
      {"a key waiting", 0, false, "a", 0},
      {"a key later", 90000, false, "a", 90000},
      {"no key to come", -1, false, std::nullopt, 0},
      {"asked to end", 0, true, std::nullopt, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeClock clock;
    FakeKeyboard keyboard{clock};
    FakeLine no_line{clock};
    FakeWaiter waiter{clock, no_line, keyboard};
    FakeSystem system;
    system.end_requested = c.end_requested;
    if (c.key_at >= 0) keyboard.PressAt(c.key_at, "a");
    EXPECT_EQ(WaitKey(keyboard, waiter, system), c.key);
    EXPECT_EQ(clock.MonotonicMillis(), c.waited_ms);
  }
}

}  // namespace
}  // namespace bramcfg

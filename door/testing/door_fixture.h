// A door on fakes for in-process tests: fake clock, line, keyboard and system, a real disk in a
// fresh temporary directory, and the local screen model. Each test owns one.
#ifndef DOOR_TESTING_DOOR_FIXTURE_H_
#define DOOR_TESTING_DOOR_FIXTURE_H_

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "door/door.h"
#include "platform/files.h"
#include "platform/screen.h"
#include "platform/testing/caller_screen.h"
#include "platform/testing/fake_shell.h"
#include "platform/testing/fakes.h"
#include "platform/testing/temp_dir.h"

namespace lintel {

class DoorTest : public ::testing::Test {
 protected:
  DoorTest();

  // A remote caller on an open line with ANSI and colour, shown locally: the usual set-up of
  // the output tests.
  void RemoteAnsiCaller();
  // What was sent to the caller since the last call (and forget it).
  std::string TakeSent();
  // Runs `f`; the exit status when it ended the visit, nothing when it returned.
  template <typename F>
  std::optional<int> EndOf(F f) {
    try {
      f();
    } catch (const DoorEnd& end) {
      return end.status;
    }
    return std::nullopt;
  }

  TempDir dir;
  FakeClock clock;
  FakeLine line{clock};
  FakeKeyboard keyboard{clock};
  FakeSystem system;
  FakeWaiter waiter{clock, line, keyboard};
  PosixFiles files{dir.path()};
  Screen screen;
  NullPresenter presenter;
  FakeShell shell{clock};
  Platform platform{clock, files, system, line, keyboard, screen, presenter, waiter, shell};
  Door door{platform};
};

// The end of the pause prompt an ANSI caller is sent, " Press <ENTER> to Continue ".
inline constexpr char kPausePrompt[] = " to Continue \x1b[0m";
// Letters of caller screens beyond the colours on black: "*" for the blinking bright white of
// the prompt's "ENTER".
inline const Legend kDoorLegend = {{'*', Attr(kBrightWhite, kBlack, true)}};

// The caller's screen at each pause prompt of `sent`, fed from its start.
inline std::vector<ScreenShot> PauseScreens(const std::string& sent) {
  return ScreensAt(sent, kPausePrompt, kDoorLegend);
}

// Escapes control bytes (ESC as \e, CR \r, LF \n, others \xNN) so that failures read well.
std::string Visible(const std::string& bytes);

}  // namespace lintel

#endif  // DOOR_TESTING_DOOR_FIXTURE_H_

// The services a visit runs on, handed to the door once. Real ones come from
// platform/linux_platform.h; tests build theirs from the fakes in platform/testing/.
#ifndef PLATFORM_PLATFORM_H_
#define PLATFORM_PLATFORM_H_

#include "platform/ansi_interpreter.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/line.h"
#include "platform/screen.h"
#include "platform/shell.h"
#include "platform/system.h"

namespace lintel {

struct Platform {
  // Spelled out (an aggregate would do for braces) so that std::optional<Platform>::emplace
  // builds with every compiler the project uses, clang 14 included.
  Platform(Clock& a_clock, Files& a_files, System& a_system, Line& a_line, Keyboard& a_keyboard,
           Screen& a_screen, Presenter& a_presenter, Waiter& a_waiter,
           Shell& a_shell = NoShellInstance())
      : clock(a_clock),
        files(a_files),
        system(a_system),
        line(a_line),
        keyboard(a_keyboard),
        screen(a_screen),
        console(a_screen),
        presenter(a_presenter),
        waiter(a_waiter),
        shell(a_shell) {}

  Clock& clock;
  Files& files;
  System& system;
  Line& line;
  Keyboard& keyboard;
  Screen& screen;
  // The console device over `screen`, where the door writes its local output and the screen
  // files it shows. Its parser state lasts as long as the platform, so a sequence cut between
  // two writes goes on in the next.
  AnsiInterpreter console;
  Presenter& presenter;
  Waiter& waiter;
  // The sysop's command interpreter; none unless a sysop terminal is there.
  Shell& shell;
};

}  // namespace lintel

#endif  // PLATFORM_PLATFORM_H_

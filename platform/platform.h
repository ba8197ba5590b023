// The services a visit runs on, handed to the door once. Real ones come from
// platform/linux_platform.h; tests build theirs from the fakes in platform/testing/.
#ifndef PLATFORM_PLATFORM_H_
#define PLATFORM_PLATFORM_H_

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/line.h"
#include "platform/screen.h"
#include "platform/shell.h"
#include "platform/system.h"

namespace lintel {

struct Platform {
  Clock& clock;
  Files& files;
  System& system;
  Line& line;
  Keyboard& keyboard;
  Screen& screen;
  Presenter& presenter;
  Waiter& waiter;
  // The sysop's command interpreter; none unless a sysop terminal is there.
  Shell& shell = NoShellInstance();
};

}  // namespace lintel

#endif  // PLATFORM_PLATFORM_H_

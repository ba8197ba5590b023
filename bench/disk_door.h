// A door for the benchmarks: the real disk in a directory of the bench's own and the real
// clock, with fakes for the line, the keyboard and the system, so that the figures are those of
// the door's own work and its files, and nothing reaches a terminal.
#ifndef BENCH_DISK_DOOR_H_
#define BENCH_DISK_DOOR_H_

#include <string>

#include "door/door.h"
#include "platform/files.h"
#include "platform/screen.h"
#include "platform/testing/fakes.h"

struct DiskDoor {
  explicit DiskDoor(const std::string& dir) : files{dir} {}

  lintel::PosixClock clock;
  lintel::FakeClock fake_clock;  // the fakes' own time
  lintel::FakeLine line{fake_clock};
  lintel::FakeKeyboard keyboard{fake_clock};
  lintel::FakeSystem system;
  lintel::FakeWaiter waiter{fake_clock, line, keyboard};
  lintel::PosixFiles files;
  lintel::Screen screen;
  lintel::NullPresenter presenter;
  lintel::Platform platform{clock, files, system, line, keyboard, screen, presenter, waiter};
  lintel::Door door{platform};
};

#endif  // BENCH_DISK_DOOR_H_

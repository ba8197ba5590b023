// A door on fakes for in-process tests: fake clock, line, keyboard and system, a real disk in a
// fresh temporary directory, and the local screen model. Each test owns one.
#ifndef DOOR_TESTING_DOOR_FIXTURE_H_
#define DOOR_TESTING_DOOR_FIXTURE_H_

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "door/door.h"
#include "platform/files.h"
#include "platform/screen.h"
#include "platform/testing/fakes.h"

namespace lintel {

// A temporary directory removed with everything in it when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  // Path of a file in the directory.
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  void Write(const std::string& name, const std::string& content) const;
  std::string Read(const std::string& name) const;
  bool Exists(const std::string& name) const;

 private:
  std::string path_;
};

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
  Platform platform{clock, files, system, line, keyboard, screen, presenter, waiter};
  Door door{platform};
};

// Escapes control bytes (ESC as \e, CR \r, LF \n, others \xNN) so that failures read well.
std::string Visible(const std::string& bytes);

}  // namespace lintel

#endif  // DOOR_TESTING_DOOR_FIXTURE_H_

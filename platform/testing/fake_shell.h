// A sysop's shell for tests: each run lasts a set time on the fake clock, ends as told, runs a
// test's look at the door meanwhile, or cannot start.
#ifndef PLATFORM_TESTING_FAKE_SHELL_H_
#define PLATFORM_TESTING_FAKE_SHELL_H_

#include <cstdint>
#include <functional>

#include "platform/fault.h"
#include "platform/shell.h"
#include "platform/testing/fakes.h"

namespace lintel {

class FakeShell : public Shell {
 public:
  explicit FakeShell(FakeClock& clock) : clock_(clock) {}

  ShellEnd Run() override {
    ++runs;
    if (start_fault != 0) throw Fault(start_fault, 0, "fake shell cannot start");
    if (during) during();
    clock_.Advance(lasts_ms);
    return end;
  }

  int runs = 0;
  int64_t lasts_ms = 0;            // how long the sysop stays in it
  ShellEnd end = ShellEnd::kLeft;  // how it ends
  int start_fault = 0;             // not 0: it cannot start, with this fault
  std::function<void()> during;    // runs while the shell would run

 private:
  FakeClock& clock_;
};

}  // namespace lintel

#endif  // PLATFORM_TESTING_FAKE_SHELL_H_

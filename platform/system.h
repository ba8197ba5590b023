// The rest of what DOS gives a door: its version, environment variables, the system log where
// a headless door leaves its sysop-only messages, the wait for input, and the command
// interpreter for the sysop's shell.
#ifndef PLATFORM_SYSTEM_H_
#define PLATFORM_SYSTEM_H_

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lintel {

class Line;
class Keyboard;
class Clock;
class LockFile;

// What an inherited descriptor of the process is.
enum class DescriptorKind {
  kClosed,  // not open
  kSocket,
  kPipe,      // a pipe or a named pipe
  kTerminal,  // a tty device
  kOther,     // a regular file, a directory, a device that is no terminal
};

class System {
 public:
  virtual ~System() = default;
  virtual void DosVersion(int& major, int& minor) = 0;
  // The value of an environment variable; empty when it is not set.
  virtual std::string GetEnv(const std::string& name) = 0;
  // A sysop-only message for the system log.
  virtual void LogToSystem(const std::string& message) = 0;
  // True once the system asked the door to end (SIGHUP or SIGTERM): the visit ends as if the
  // caller had hung up, also when no line is open.
  virtual bool EndRequested() = 0;
  // What descriptor `fd` of the door's process is (a BBS may hand the caller's connection over
  // by its number).
  virtual DescriptorKind KindOfDescriptor(int fd) = 0;
};

// What a wait watches besides its time-out.
enum class WaitFor {
  kInput,   // bytes on the line, a local key, or the caller hanging up
  kHangUp,  // only the caller hanging up
  kKey,     // a local key, or the caller hanging up
  kLine,    // bytes on the line, or the caller hanging up (local keys stay waiting)
};

// The one place where the door blocks. Returns when something it watches is ready, a signal
// arrived, or `timeout_ms` passed. A fake advances a fake clock instead of sleeping.
class Waiter {
 public:
  virtual ~Waiter() = default;
  virtual void Wait(int64_t timeout_ms, WaitFor what) = 0;
  // Waits up to `timeout_ms` for `lock`, watching for the caller's hang-up as Wait does with
  // WaitFor::kHangUp. True once the lock is held; false when the time passed, the caller hung
  // up or a signal came first. This one tries the lock between short waits; a real waiter
  // sleeps until the lock is let go.
  virtual bool WaitForLock(LockFile& lock, int64_t timeout_ms);
  // True when no local key can come any more: the keyboard's terminal hung up (a wait found it
  // gone), or there is no keyboard to wait on. A wait for keys alone would then only time out.
  // A waiter that cannot tell says false.
  virtual bool KeyboardGone() const { return false; }
};

// The descriptors a process was started with, noted before it opens any of its own: a BBS
// hands the door the caller's connection as one of them, and a descriptor the door opened
// itself (its signal pipe, the sysop's terminal) must never pass for it.
class InheritedDescriptors {
 public:
  // The descriptors open now.
  static InheritedDescriptors Now();
  bool Holds(int fd) const;

 private:
  std::vector<int> fds_;  // in order
};

class PosixSystem : public System {
 public:
  // Without `inherited`, every descriptor that is open counts as handed over.
  explicit PosixSystem(std::optional<InheritedDescriptors> inherited = std::nullopt)
      : inherited_(std::move(inherited)) {}
  void DosVersion(int& major, int& minor) override;
  std::string GetEnv(const std::string& name) override;
  void LogToSystem(const std::string& message) override;
  bool EndRequested() override;
  // A descriptor that `inherited` does not hold is closed, whatever it is now.
  DescriptorKind KindOfDescriptor(int fd) override;

 private:
  std::optional<InheritedDescriptors> inherited_;
};

// Waits in poll() on the line and the keyboard, and on the signal pipe (platform/signals.h).
// Nothing ready means a sleep for the whole time-out, never a spin. A hang-up of the line ends
// one wait (at once when the line already reads as lost); later waits leave the lost line out.
class PosixWaiter : public Waiter {
 public:
  PosixWaiter(Line& line, Keyboard& keyboard) : line_(line), keyboard_(keyboard) {}
  void Wait(int64_t timeout_ms, WaitFor what) override;
  // Sleeps in the lock's own queue, so that the lock comes the moment it is let go. Only a
  // signal (SIGHUP, SIGTERM) ends the sleep before its time; a line that hangs up without one
  // is seen when the wait ends, so the caller keeps its turns short.
  bool WaitForLock(LockFile& lock, int64_t timeout_ms) override;
  bool KeyboardGone() const override;

 private:
  Line& line_;
  Keyboard& keyboard_;
  bool hang_up_told_ = false;   // a wait already ended on the line's hang-up
  bool keyboard_gone_ = false;  // the keyboard's descriptor hung up
};

}  // namespace lintel

#endif  // PLATFORM_SYSTEM_H_

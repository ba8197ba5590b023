// Test doubles of the platform: a clock that moves only when told (or when the door waits), a
// line holding scripted caller bytes with a carrier switch that records what was sent, a
// scripted keyboard, and a system with a settable DOS version and environment. Scripted events
// carry the fake time at which they happen; FakeWaiter moves the clock to the next of them
// instead of sleeping, so a test of a 4-minute time-out runs in microseconds.
#ifndef PLATFORM_TESTING_FAKES_H_
#define PLATFORM_TESTING_FAKES_H_

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/line.h"
#include "platform/system.h"

namespace lintel {

class FakeClock : public Clock {
 public:
  // Starts at 12-23-1995 10:04:09 unless told otherwise.
  FakeClock();
  explicit FakeClock(const LocalTime& start);
  LocalTime Now() override;
  int64_t MonotonicMillis() override { return elapsed_ms_; }
  int MillisIntoSecond() override { return static_cast<int>(elapsed_ms_ % 1000); }

  void Advance(int64_t ms) { elapsed_ms_ += ms; }
  void AdvanceSeconds(int64_t s) { elapsed_ms_ += s * 1000; }
  void Set(const LocalTime& t);  // a new wall time; the monotonic count goes on

 private:
  int64_t start_epoch_;  // seconds, as UTC, of the wall time at elapsed 0
  int64_t elapsed_ms_ = 0;
};

class FakeLine : public Line {
 public:
  explicit FakeLine(Clock& clock) : clock_(clock) {}

  // Caller bytes that arrive at once, or at a fake time (monotonic ms).
  void Feed(const std::string& bytes) { FeedAt(clock_.MonotonicMillis(), bytes); }
  void FeedAt(int64_t at_ms, const std::string& bytes);
  // The caller hangs up now, or at a fake time.
  void HangUp() { HangUpAt(clock_.MonotonicMillis()); }
  void HangUpAt(int64_t at_ms) { hang_up_at_ = at_ms; }
  // The carrier drops once this many bytes in all have been sent.
  void HangUpAfterSent(size_t bytes) { hang_up_after_sent_ = bytes; }
  // The earliest scripted event after now, or -1.
  int64_t NextEventAt() const;

  void Choose(const LineChoice& choice) override {
    ++chooses;
    choice_made = choice;
  }
  int Open(int port, int irq, bool driver_mode) override;
  void Close() override;
  bool IsOpen() const override { return open_; }
  size_t Send(std::string_view bytes) override;
  bool DataWaiting() override;
  int ReadByte() override;
  void PurgeInput() override;
  bool CarrierLost() override;
  int PollFd() const override { return -1; }
  bool GoneWhileClosed() override { return !open_ && opens > 0 && HungUp(); }

  // What was sent, in order, and how many Send calls carried it.
  std::string sent;
  int send_calls = 0;
  int chooses = 0;
  LineChoice choice_made;  // the latest choice
  int opens = 0;
  std::vector<int64_t> open_times;  // the fake time of each Open
  int closes = 0;
  int last_port = -1;
  int last_irq = -1;
  bool last_driver_mode = false;
  int driver_answer = kDriverSignature;  // what Open answers in driver mode
  bool open_fails = false;               // the device cannot be opened: the line stays closed

 private:
  bool HungUp() const;
  void Deliver();

  Clock& clock_;
  bool open_ = false;
  std::deque<unsigned char> input_;
  std::multimap<int64_t, std::string> scheduled_;
  int64_t hang_up_at_ = -1;
  size_t hang_up_after_sent_ = static_cast<size_t>(-1);
  size_t total_sent_ = 0;
};

class FakeKeyboard : public Keyboard {
 public:
  explicit FakeKeyboard(Clock& clock) : clock_(clock) {}
  // A key (one character, or ExtendedKey(scan)) pressed now or at a fake time.
  void Press(const std::string& key) { PressAt(clock_.MonotonicMillis(), key); }
  void PressAt(int64_t at_ms, const std::string& key);
  // Each character of `text` as a key, now.
  void Type(const std::string& text);
  int64_t NextEventAt() const;
  bool KeyWaiting() const;

  std::string ReadKey() override;
  int PollFd() const override { return -1; }

 private:
  Clock& clock_;
  std::multimap<int64_t, std::string> keys_;
};

class FakeSystem : public System {
 public:
  void DosVersion(int& major, int& minor) override {
    major = dos_major;
    minor = dos_minor;
  }
  std::string GetEnv(const std::string& name) override {
    auto it = env.find(name);
    return it == env.end() ? std::string() : it->second;
  }
  void LogToSystem(const std::string& message) override { system_log.push_back(message); }
  bool EndRequested() override {
    return end_requested || (end_clock_ != nullptr && end_clock_->MonotonicMillis() >= end_at_);
  }
  DescriptorKind KindOfDescriptor(int fd) override {
    auto it = descriptors.find(fd);
    return it == descriptors.end() ? DescriptorKind::kClosed : it->second;
  }
  // The system asks the door to end (SIGTERM, SIGHUP) at a fake time of `clock`.
  void RequestEndAt(Clock& clock, int64_t at_ms) {
    end_clock_ = &clock;
    end_at_ = at_ms;
  }
  // The fake time of a request still to come, or -1.
  int64_t NextEventAt() const {
    return end_clock_ != nullptr && end_clock_->MonotonicMillis() < end_at_ ? end_at_ : -1;
  }

  int dos_major = 6;
  int dos_minor = 22;
  std::map<std::string, std::string> env;
  std::map<int, DescriptorKind> descriptors;  // the open ones; any other is closed
  std::vector<std::string> system_log;
  bool end_requested = false;

 private:
  Clock* end_clock_ = nullptr;
  int64_t end_at_ = 0;
};

// Instead of sleeping, moves the fake clock to the end of the wait or to the next scripted
// event of the line, the keyboard or (when watched) the system's end request, whichever comes
// first. A requested end wakes the wait it comes in (or the next one), as the real signal pipe
// does.
class FakeWaiter : public Waiter {
 public:
  FakeWaiter(FakeClock& clock, FakeLine& line, FakeKeyboard& keyboard)
      : clock_(clock), line_(line), keyboard_(keyboard) {}
  void Wait(int64_t timeout_ms, WaitFor what) override;
  // True when the keyboard holds no key, now or to come: its script has run out.
  bool KeyboardGone() const override {
    return !keyboard_.KeyWaiting() && keyboard_.NextEventAt() < 0;
  }
  void WatchSystem(FakeSystem& system) { system_ = &system; }

  int waits = 0;
  int64_t waited_ms = 0;

 private:
  FakeClock& clock_;
  FakeLine& line_;
  FakeKeyboard& keyboard_;
  FakeSystem* system_ = nullptr;
  bool hang_up_told_ = false;
  bool end_told_ = false;
};

}  // namespace lintel

#endif  // PLATFORM_TESTING_FAKES_H_

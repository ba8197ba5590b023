/*
 * Plays scripted bytes, keys and hang-ups against a clock that moves only on demand. Scripts are
 * kept sorted by fake time; the line moves due bytes into its input queue when it is asked, read
 * or purged, and the keyboard hands out a key once its time has come. FakeWaiter::Wait ties them
 * together: it returns at once when something it waits for is ready, and otherwise advances the
 * clock to the earliest next event. This works only when line, keyboard and waiter share one
 * clock.
 */
#include "platform/testing/fakes.h"

#include <time.h>

#include <algorithm>

namespace lintel {

namespace {

// timegm reads the fields as UTC, so the machine's time zone and summer time do not shift a test.
// Years count from 1900 and months from 0: December 1995 goes in as 95 and 11.
int64_t EpochOf(const LocalTime& t) {
  struct tm tm = {};
  tm.tm_year = t.year - 1900;
  tm.tm_mon = t.month - 1;
  tm.tm_mday = t.day;
  tm.tm_hour = t.hour;
  tm.tm_min = t.minute;
  tm.tm_sec = t.second;
  return static_cast<int64_t>(timegm(&tm));
}

}  // namespace

FakeClock::FakeClock() : FakeClock(LocalTime{1995, 12, 23, 10, 4, 9}) {}

FakeClock::FakeClock(const LocalTime& start) : start_epoch_(EpochOf(start)) {}

// Takes off the seconds already elapsed, because Now adds them again: after 5500 ms, 5 is
// subtracted here and Now still answers `t`.
void FakeClock::Set(const LocalTime& t) { start_epoch_ = EpochOf(t) - elapsed_ms_ / 1000; }

LocalTime FakeClock::Now() {
  time_t now = static_cast<time_t>(start_epoch_ + elapsed_ms_ / 1000);
  struct tm tm;
  gmtime_r(&now, &tm);
  return LocalTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

void FakeLine::FeedAt(int64_t at_ms, const std::string& bytes) { scheduled_.emplace(at_ms, bytes); }

int64_t FakeLine::NextEventAt() const {
  int64_t now = clock_.MonotonicMillis();
  int64_t next = -1;
  // Strictly later events only: one due now already shows as waiting, and reporting it would make
  // Wait advance by nothing.
  auto it = scheduled_.upper_bound(now);
  if (it != scheduled_.end()) next = it->first;
  if (hang_up_at_ > now && (next < 0 || hang_up_at_ < next)) next = hang_up_at_;
  return next;
}

void FakeLine::Deliver() {
  int64_t now = clock_.MonotonicMillis();
  // The multimap keeps equal times in the order they were added, so pieces fed at one moment are
  // queued as fed.
  while (!scheduled_.empty() && scheduled_.begin()->first <= now) {
    for (char c : scheduled_.begin()->second) input_.push_back(static_cast<unsigned char>(c));
    scheduled_.erase(scheduled_.begin());
  }
}

bool FakeLine::HungUp() const {
  return (hang_up_at_ >= 0 && clock_.MonotonicMillis() >= hang_up_at_) ||
         total_sent_ >= hang_up_after_sent_;
}

int FakeLine::Open(int port, int irq, bool driver_mode) {
  ++opens;
  open_times.push_back(clock_.MonotonicMillis());
  last_port = port;
  last_irq = irq;
  last_driver_mode = driver_mode;
  open_ = !open_fails;
  return driver_mode ? driver_answer : 0;
}

void FakeLine::Close() {
  if (open_) ++closes;
  open_ = false;
}

size_t FakeLine::Send(std::string_view bytes) {
  if (!open_ || bytes.empty()) return 0;
  ++send_calls;
  size_t n = 0;
  // Checked before each byte, so a send can stop midway: after HangUpAfterSent(3), a first Send of
  // 5 bytes records 3 and returns 3.
  while (n < bytes.size() && !HungUp()) {
    sent.push_back(bytes[n]);
    ++n;
    ++total_sent_;
  }
  return n;
}

bool FakeLine::DataWaiting() {
  if (!open_) return false;
  Deliver();
  return !input_.empty();
}

int FakeLine::ReadByte() {
  if (!open_) return -1;
  Deliver();
  if (input_.empty()) return -1;
  int b = input_.front();
  input_.pop_front();
  return b;
}

void FakeLine::PurgeInput() {
  // Due bytes are queued first so that they are dropped too; those scheduled for later still
  // arrive.
  Deliver();
  input_.clear();
}

bool FakeLine::CarrierLost() { return open_ && HungUp(); }

void FakeKeyboard::PressAt(int64_t at_ms, const std::string& key) { keys_.emplace(at_ms, key); }

void FakeKeyboard::Type(const std::string& text) {
  for (char c : text) Press(std::string(1, c));
}

int64_t FakeKeyboard::NextEventAt() const {
  auto it = keys_.upper_bound(clock_.MonotonicMillis());
  return it == keys_.end() ? -1 : it->first;
}

bool FakeKeyboard::KeyWaiting() const {
  return !keys_.empty() && keys_.begin()->first <= clock_.MonotonicMillis();
}

std::string FakeKeyboard::ReadKey() {
  if (!KeyWaiting()) return {};
  std::string key = keys_.begin()->second;
  keys_.erase(keys_.begin());
  return key;
}

void FakeWaiter::Wait(int64_t timeout_ms, WaitFor what) {
  ++waits;
  // As on the real line, a hang-up wakes one wait; after that the lost line is left out, so
  // that the pauses of an ending door still last their time.
  bool lost = line_.CarrierLost();
  if (lost && !hang_up_told_) {
    hang_up_told_ = true;
    return;
  }
  if (!lost) hang_up_told_ = false;
  const bool bytes = what == WaitFor::kInput || what == WaitFor::kLine;
  const bool keys = what == WaitFor::kInput || what == WaitFor::kKey;
  bool line_ready = bytes && !lost && line_.DataWaiting();
  bool key_ready = keys && keyboard_.KeyWaiting();
  // Like the real signal pipe, a requested end wakes one wait and is then drained.
  bool ended = system_ != nullptr && system_->EndRequested();
  bool end_ready = ended && !end_told_;
  end_told_ = ended;
  if (line_ready || key_ready || end_ready || timeout_ms <= 0) return;
  int64_t now = clock_.MonotonicMillis();
  int64_t until = now + timeout_ms;
  // Asked whatever `what` is, unlike the keyboard: a Wait(1000, kKey) begun at 0 with bytes due at
  // 200 stops at 200.
  int64_t next_line = lost ? -1 : line_.NextEventAt();
  int64_t next_key = keys ? keyboard_.NextEventAt() : -1;
  if (next_line >= 0) until = std::min(until, next_line);
  if (next_key >= 0) until = std::min(until, next_key);
  int64_t next_end = system_ != nullptr ? system_->NextEventAt() : -1;
  if (next_end >= 0) until = std::min(until, next_end);
  waited_ms += until - now;
  clock_.Advance(until - now);
}

}  // namespace lintel

// The PC's clock: the date and time of day of the system, and the BIOS timer tick count that
// waits are measured in (18.2 ticks a second).
#ifndef PLATFORM_CLOCK_H_
#define PLATFORM_CLOCK_H_

#include <cstdint>
#include <string>

namespace lintel {

struct LocalTime {
  int year = 1980, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  // The local date and time of day.
  virtual LocalTime Now() = 0;
  // Milliseconds on a clock that never goes back; only differences mean anything.
  virtual int64_t MonotonicMillis() = 0;
  // How far the time of day is into its current second, 0 to 999 ms, on the same clock as
  // Now(): the door's checks wake just after the whole second of Now() at which they are due.
  virtual int MillisIntoSecond() = 0;
};

// "mm-dd-yyyy", "hh:mm" and "hh:mm:ss" of a time, as DOS gives them.
std::string DateText(const LocalTime& t);
std::string TimeText(const LocalTime& t);      // hh:mm
std::string TimeTextSecs(const LocalTime& t);  // hh:mm:ss
// Seconds since midnight.
int32_t SecondsOfDay(const LocalTime& t);

// The BIOS tick count (18.2 Hz) derived from a monotonic millisecond count.
inline int64_t TicksFromMillis(int64_t ms) { return ms * 182 / 10000; }
// Milliseconds that `ticks` timer ticks last.
inline int64_t MillisFromTicks(int64_t ticks) { return (ticks * 10000 + 181) / 182; }

class PosixClock : public Clock {
 public:
  LocalTime Now() override;
  int64_t MonotonicMillis() override;
  int MillisIntoSecond() override;
};

}  // namespace lintel

#endif  // PLATFORM_CLOCK_H_

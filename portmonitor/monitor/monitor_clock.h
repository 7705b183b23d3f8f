#pragma once
// Time as the monitor sees it: a wrapping millisecond tick, the local wall-clock time and sleeping.
// Tests replace it to fix the time FILE port names are made from.

#include <cstdint>

namespace qlport {

struct LocalTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

class MonitorClock {
 public:
  virtual ~MonitorClock() = default;
  // Milliseconds of a steady clock, wrapping at 2^32; differences are taken modulo 2^32.
  virtual std::uint32_t TickCount();
  virtual LocalTime Now();
  virtual void Sleep(std::uint32_t ms);
};

MonitorClock& Clock();
// Replaces the clock (null restores the system's); the caller keeps ownership.
void SetClock(MonitorClock* clock);

// Milliseconds from `start` to `now` across the tick's wrap-around.
inline std::uint32_t TicksSince(std::uint32_t start, std::uint32_t now) { return now - start; }

}  // namespace qlport

#pragma once
// A moment as the stamps print it: an automation date with a validity status, its calendar
// parts, and the clock that says what "now" is (replaceable, so that printing at a given moment
// can be reproduced).

#include <functional>

#include "platform/base/local_time.h"

struct MomentParts {
  int year = -1, month = -1, day = -1, hour = -1, minute = -1, second = -1;
};

class Moment {
 public:
  Moment() = default;
  explicit Moment(double date) : m_dt(date), m_bValid(true) {}
  // Invalid when the parts do not form a date and time of years 100 to 9999.
  static Moment FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
  static Moment FromLocalTime(const plat::LocalTime& time);

  bool IsValid() const { return m_bValid; }
  double GetDate() const { return m_dt; }
  // Every part reads -1 when the moment is invalid or cannot be split.
  MomentParts GetParts() const;
  // Moved by a span in days (fractions are the time of day); invalid when the result leaves
  // the calendar.
  Moment AddDays(double days) const;

  // Both false when either moment is invalid.
  friend bool operator<(const Moment& a, const Moment& b);
  friend bool operator>=(const Moment& a, const Moment& b);

 private:
  double m_dt = 0;
  bool m_bValid = false;
};

// The current local moment (seconds included), from the moment clock.
Moment CurrentMoment();
// Replaces the clock; an empty function restores the system's local clock.
void SetMomentClock(std::function<plat::LocalTime()> clock);

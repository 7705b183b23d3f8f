// Moments: automation dates with a validity status, and the replaceable clock.

#include "design/datetime/moment.h"

#include <utility>

#include "platform/base/ole_date.h"

namespace {

// Converts between calendar parts and a date number with a validity flag, and supplies the current
// time from a replaceable clock. A failed conversion yields an invalid Moment rather than an
// error, and later operations carry that state on. The clock is the one shared state, a local
// static that exists from its first use.
std::function<plat::LocalTime()>& Clock() {
  static std::function<plat::LocalTime()> clock = plat::GetLocalTime;
  return clock;
}

}  // namespace

Moment Moment::FromParts(int year, int month, int day, int hour, int minute, int second) {
  plat::LocalTime t;
  t.year = year, t.month = month, t.day = day, t.hour = hour, t.minute = minute, t.second = second;
  return FromLocalTime(t);
}

Moment Moment::FromLocalTime(const plat::LocalTime& time) {
  double date = 0;
  if (!plat::SystemTimeToVariantTime(time, &date)) return Moment();
  return Moment(date);
}

MomentParts Moment::GetParts() const {
  plat::LocalTime t;
  if (!m_bValid || !plat::VariantTimeToSystemTime(m_dt, &t)) return {};
  return {t.year, t.month, t.day, t.hour, t.minute, t.second};
}

Moment Moment::AddDays(double days) const {
  if (!m_bValid) return Moment();
  // OLE dates before day zero count their fraction forwards (-1.25 is 06:00 on 29 December 1899),
  // so the span is added on a linear scale.
  const double date = plat::LinearToOleDate(plat::OleDateToLinear(m_dt) + days);
  // Written as a negated range test so that NaN is refused too.
  if (!(date > plat::kOleDateMin - 1.0 && date < plat::kOleDateMax + 1.0)) return Moment();
  return Moment(date);
}

bool operator<(const Moment& a, const Moment& b) {
  return a.m_bValid && b.m_bValid && plat::OleDateToLinear(a.m_dt) < plat::OleDateToLinear(b.m_dt);
}

bool operator>=(const Moment& a, const Moment& b) {
  return a.m_bValid && b.m_bValid && plat::OleDateToLinear(a.m_dt) >= plat::OleDateToLinear(b.m_dt);
}

Moment CurrentMoment() {
  plat::LocalTime now = Clock()();
  now.milliseconds = 0;
  return Moment::FromLocalTime(now);
}

void SetMomentClock(std::function<plat::LocalTime()> clock) {
  Clock() = clock ? std::move(clock) : std::function<plat::LocalTime()>(plat::GetLocalTime);
}

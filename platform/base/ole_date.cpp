// Automation dates and calendar fields, on the proleptic Gregorian calendar.

#include "platform/base/ole_date.h"

#include <cmath>
#include <cstdint>

namespace plat {

namespace {

// Days from 1970-01-01 of a civil date, and back (proleptic Gregorian).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // The year is counted from March, so January and February belong to the year before and the leap
  // day comes last.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = unsigned(y - era * 400);
  // March is month 0 here: 5 March gives day-of-year 4, and 2024-03-05 comes out as 19787 days.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + std::int64_t(doe) - 719468;
}

// Undoes DaysFromCivil: it finds the 400-year era, the year in it, then the March-based month and
// day.
void CivilFromDays(std::int64_t z, int* year, int* month, int* day) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = unsigned(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  *day = int(doy - (153 * mp + 2) / 5 + 1);
  *month = int(mp < 10 ? mp + 3 : mp - 9);
  *year = int(std::int64_t(yoe) + era * 400 + (*month <= 2));
}

// This is -25569; adding it turns an automation day into days from 1970.
const std::int64_t kEpochOffset = DaysFromCivil(1899, 12, 30);

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
  static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

}  // namespace

bool VariantTimeToSystemTime(double date, LocalTime* time) {
  // Written as a negated range test so that NaN fails too, before the cast to an integer.
  if (!(date > kOleDateMin - 1.0 && date < kOleDateMax + 1.0)) return false;
  std::int64_t days = std::int64_t(std::trunc(date));
  std::int64_t seconds = std::llround(std::fabs(date - std::trunc(date)) * 86400.0);
  // Rounding can reach a full day: 0.999999 gives 86400 seconds, which becomes day 1 at 00:00.
  if (seconds >= 86400) {
    seconds -= 86400;
    ++days;  // the next calendar day, whichever side of 1899 the date lies on
  }
  // Checked again because the carry can step past the last day.
  if (days < std::int64_t(kOleDateMin) || days > std::int64_t(kOleDateMax)) return false;
  LocalTime t;
  CivilFromDays(days + kEpochOffset, &t.year, &t.month, &t.day);
  // The remainder may be negative; 11 is 4 for Thursday plus 7 to keep the sum positive. Day 0
  // gives -5 + 11 = 6, a Saturday.
  t.dayOfWeek = int(((days + kEpochOffset) % 7 + 11) % 7);  // 1970-01-01 was a Thursday
  t.hour = int(seconds / 3600);
  t.minute = int(seconds / 60 % 60);
  t.second = int(seconds % 60);
  *time = t;
  return true;
}

bool SystemTimeToVariantTime(const LocalTime& t, double* date) {
  // The month is tested before DaysInMonth uses it as a table index.
  if (t.year < 100 || t.year > 9999 || t.month < 1 || t.month > 12 || t.day < 1 ||
      t.day > DaysInMonth(t.year, t.month) || t.hour < 0 || t.hour > 23 || t.minute < 0 || t.minute > 59 ||
      t.second < 0 || t.second > 59)
    return false;
  const double days = double(DaysFromCivil(t.year, unsigned(t.month), unsigned(t.day)) - kEpochOffset);
  // Milliseconds are ignored. The time moves away from zero on negative days, so day -1 at 06:00
  // is -1.25.
  const double fraction = (t.hour * 3600 + t.minute * 60 + t.second) / 86400.0;
  *date = days < 0 ? days - fraction : days + fraction;
  return true;
}

// For -1.25 the whole part is -1 and the time 0.25, giving -0.75.
double OleDateToLinear(double date) {
  if (date >= 0) return date;
  const double whole = std::trunc(date);
  return whole + (whole - date);
}

double LinearToOleDate(double linear) {
  if (linear >= 0) return linear;
  // floor, not trunc, finds the midnight before: -0.75 gives -1 and 0.25, so -1.25.
  const double whole = std::floor(linear);
  const double fraction = linear - whole;
  // A whole negative day has no time: -2.0 stays -2.0.
  return fraction == 0 ? whole : whole - fraction;
}

}  // namespace plat

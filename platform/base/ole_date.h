#pragma once
// The automation date: days since 30 December 1899 as a double, the fraction being the time of
// day, and its conversions to and from calendar fields (years 100 to 9999).

#include "platform/base/local_time.h"

namespace plat {

// The first and last whole days the automation date covers (0100-01-01 and 9999-12-31).
constexpr double kOleDateMin = -657434.0;
constexpr double kOleDateMax = 2958465.0;

// Splits a date into calendar fields, the time rounded to the nearest second (milliseconds 0).
// Before 30 December 1899 the whole part counts days backwards while the fraction still counts
// the time forwards from midnight (-1.25 is 29 December 1899, 06:00). False outside the range.
bool VariantTimeToSystemTime(double date, LocalTime* time);

// The reverse: false when the fields do not form a date and time of years 100 to 9999.
bool SystemTimeToVariantTime(const LocalTime& time, double* date);

// A date on a straight time line (days before 1899-12-30 as negative fractions) and back, for
// adding spans across the turn of 1899.
double OleDateToLinear(double date);
double LinearToOleDate(double linear);

}  // namespace plat

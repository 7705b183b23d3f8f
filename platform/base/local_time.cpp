/*
 * Reads the system clock once and takes both the calendar fields and the milliseconds from that
 * reading.
 */
#include "platform/base/local_time.h"

#include <chrono>
#include <ctime>

namespace plat {

LocalTime GetLocalTime() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm tm{};
  localtime_r(&seconds, &tm);
  LocalTime t;
  // tm counts years from 1900 and months from 0.
  t.year = tm.tm_year + 1900;
  t.month = tm.tm_mon + 1;
  t.day = tm.tm_mday;
  t.dayOfWeek = tm.tm_wday;
  t.hour = tm.tm_hour;
  t.minute = tm.tm_min;
  t.second = tm.tm_sec;
  // Dropping the whole seconds leaves 0 to 999.
  t.milliseconds = int(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
  return t;
}

}  // namespace plat

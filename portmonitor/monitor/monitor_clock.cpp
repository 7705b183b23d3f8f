#include "portmonitor/monitor/monitor_clock.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <thread>

namespace qlport {
namespace {

MonitorClock g_systemClock;
std::atomic<MonitorClock*> g_clock{nullptr};

}  // namespace

std::uint32_t MonitorClock::TickCount() {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
  return std::uint32_t(ms.count());
}

LocalTime MonitorClock::Now() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

void MonitorClock::Sleep(std::uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

MonitorClock& Clock() {
  MonitorClock* c = g_clock.load();
  return c ? *c : g_systemClock;
}

void SetClock(MonitorClock* clock) { g_clock.store(clock); }

}  // namespace qlport

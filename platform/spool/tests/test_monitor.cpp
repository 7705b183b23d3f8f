// A port monitor with no ports for the spooler's tests: it keeps the block the spooler hands it,
// so that a test can call the spooler's registry callbacks and services as a monitor does.
#include "platform/spool/monitor_interface.h"

namespace {
const plat::MonitorInit* g_init = nullptr;
int g_initialised = 0;

plat::MonitorBool EnumNoPorts(plat::MonitorHandle, const char16_t*, std::uint32_t, std::uint8_t*, std::uint32_t,
                              std::uint32_t* needed, std::uint32_t* returned) {
  *needed = 0;
  *returned = 0;
  return 1;
}
}  // namespace

extern "C" __attribute__((visibility("default"))) plat::MonitorFunctions* InitializePrintMonitor2(
    const plat::MonitorInit* init, plat::MonitorHandle* monitor) {
  static plat::MonitorFunctions table{};
  table.size = sizeof table;
  table.EnumPorts = &EnumNoPorts;
  g_init = init;
  ++g_initialised;
  *monitor = &g_init;
  return &table;
}

extern "C" __attribute__((visibility("default"))) const plat::MonitorInit* TestMonitorInit(int* initialised) {
  *initialised = g_initialised;
  return g_init;
}

// The one symbol the spooler looks up in the monitor library.
#include "platform/spool/monitor_interface.h"
#include "portmonitor/monitor/monitor_entry.h"

extern "C" __attribute__((visibility("default"))) plat::MonitorFunctions* InitializePrintMonitor2(
    const plat::MonitorInit* init, plat::MonitorHandle* monitor) {
  return qlport::InitializeMonitor(init, monitor);
}

#pragma once
// Port monitors as the spooler drives them: each registered monitor library is loaded by its
// name once for the process and initialised with InitializePrintMonitor2. Its registry callbacks
// reach the settings store below the monitor's key (Monitors\<name>); its spooler services set
// the thread's last error and read and change this process's jobs. Monitors stay loaded until
// the process ends.

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/spool/monitor_interface.h"

namespace plat {

// A port as the monitors enumerate it (port information level 2).
struct PortEntry {
  std::u16string portName;
  std::u16string monitorName;
  std::u16string description;
  std::uint32_t portType = 0;
};

// Every port of every registered monitor, monitors in name order. Returns ERROR_SUCCESS, or the
// first failing monitor's reason with the ports of the others.
std::uint32_t EnumPorts(std::vector<PortEntry>& ports);

// The monitor that serves `portName` (names compare ignoring case): ERROR_SUCCESS and its name,
// or ERROR_UNKNOWN_PORT.
std::uint32_t FindPortMonitor(std::u16string_view portName, std::u16string* monitorName = nullptr);

// A port held for one job: the monitor's table, the port opened on its first use (and kept open
// for the process) and the port's lock, so that jobs on one port follow each other.
struct PortLease {
  const MonitorFunctions* functions = nullptr;
  PortHandle port = nullptr;
  std::unique_lock<std::mutex> lock;
};

// Finds, opens when needed and locks the port; ERROR_UNKNOWN_PORT, or the monitor's reason when
// OpenPort fails.
std::uint32_t AcquirePort(std::u16string_view portName, PortLease& lease);

// Closes the port (after the job it is printing, if any) when it is open; its next job opens it
// again. ClosePorts does so for every open port of every loaded monitor.
void ClosePort(std::u16string_view portName);
void ClosePorts();

// The services every loaded monitor gets (exposed for tests that call a monitor directly).
const SpoolerServices& MonitorSpoolerServices();

}  // namespace plat

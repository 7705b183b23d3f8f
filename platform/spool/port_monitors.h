#pragma once
// Port monitors as the spooler drives them: each registered monitor library is loaded by its
// name once for the process and initialised with InitializePrintMonitor2, again whenever the
// store below its key changed since (README: "Ports as the store has them now"). Its registry
// callbacks reach the settings store below the monitor's key (Monitors\<name>); its spooler services set
// the thread's last error and read and change this process's jobs. Monitors stay loaded until
// the process ends.

#include <condition_variable>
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

// The lock that lets a port's jobs follow one another. Unlike a mutex it may be given back by
// another thread than the one that took it: a job's worker takes the port, and the job's owner may
// end the job and give the port back.
class PortJobLock {
 public:
  void lock();
  bool try_lock();
  void unlock();

 private:
  std::mutex mutex_;
  std::condition_variable freed_;
  bool held_ = false;
};

// A port held for one job: the monitor's table, the port opened on its first use (and kept open
// for the process) and the port's lock, so that jobs on one port follow each other.
struct PortLease {
  const MonitorFunctions* functions = nullptr;
  PortHandle port = nullptr;
  std::unique_lock<PortJobLock> lock;
};

// Finds, opens when needed and locks the port; ERROR_UNKNOWN_PORT, or the monitor's reason when
// OpenPort fails.
std::uint32_t AcquirePort(std::u16string_view portName, PortLease& lease);

// Closes the port (after the job it is printing, if any) when it is open; its next job opens it
// again. ClosePorts does so for every open port of every loaded monitor.
void ClosePort(std::u16string_view portName);
void ClosePorts();

// The configuration channel (Xcv) to a monitor, opened on a printer name of the form
// "[\\server\],XcvMonitor <monitor name>" or "[\\server\],XcvPort <port name>". Only this machine
// is served: another server name gives ERROR_INVALID_PRINTER_NAME. With `administer`, the channel
// carries the right to change ports (SERVER_ACCESS_ADMINISTER), which only a user who may change
// printers gets (ERROR_ACCESS_DENIED otherwise).
struct XcvChannel;
std::uint32_t OpenXcv(std::u16string_view printerName, bool administer, XcvChannel** channel);
// Passes one command to the monitor: ERROR_SUCCESS when the monitor was reached, with the
// command's own result in `status`; ERROR_INVALID_HANDLE for a channel that is not open.
std::uint32_t XcvData(XcvChannel* channel, const char16_t* command, const std::uint8_t* input,
                      std::uint32_t inputBytes, std::uint8_t* output, std::uint32_t outputBytes,
                      std::uint32_t* needed, std::uint32_t* status);
void CloseXcv(XcvChannel* channel);

// The user-interface library of a monitor (its answer to "MonitorUI"), loaded once for the
// process from the folder of the monitors: ERROR_SUCCESS and its table.
std::uint32_t LoadMonitorUi(std::u16string_view monitorName, const MonitorUi** table);

// The services every loaded monitor gets (exposed for tests that call a monitor directly).
const SpoolerServices& MonitorSpoolerServices();

}  // namespace plat

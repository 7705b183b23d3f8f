#pragma once
// The monitor's entry point, its function table and port enumeration.

#include <cstdint>

#include "platform/spool/monitor_interface.h"

namespace qlport {

// What the exported InitializePrintMonitor2 does: loads the stored ports and hands out the table.
plat::MonitorFunctions* InitializeMonitor(const plat::MonitorInit* init, plat::MonitorHandle* monitor);

plat::MonitorBool EnumPorts(plat::MonitorHandle monitor, const char16_t* serverName, std::uint32_t level,
                            std::uint8_t* ports, std::uint32_t bufferSize, std::uint32_t* needed,
                            std::uint32_t* returned);
plat::MonitorBool AddPortEx(plat::MonitorHandle monitor, const char16_t* serverName, std::uint32_t level,
                            const std::uint8_t* buffer, const char16_t* monitorName);

// Frees the port list (the spooler never unloads the monitor; tests do).
void UnloadMonitor();

}  // namespace qlport

#pragma once
// The port list behind the monitor's own record, guarded by PortListLock, and the ports' stored
// records in the spooler-managed registry. Operations take the monitor's own record, or null for
// the module-wide head; failures set the last error.

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

#include "portmonitor/monitor/port_record.h"

namespace qlport {

std::mutex& PortListLock();
PortRecord* PortListHead();

// A new record tagged with the build's signature; null when memory is short.
PortRecord* AllocatePortRecord(std::u16string_view name, const plat::MonitorInit& init, PortRecord* owner);

PortRecord* FindPort(PortRecord* monitor, const char16_t* name);
bool AppendPort(PortRecord* monitor, PortRecord* port);
bool RemovePort(PortRecord* monitor, PortRecord* port);
// Frees every record from `head` on and clears the module-wide head.
void FreePortList(PortRecord* head);

bool ReadPortProperty(PortRecord* monitor, const char16_t* name, PortProperty* property);
bool WritePortProperty(PortRecord* monitor, const char16_t* name, const PortProperty* property);
bool CreatePortKey(PortRecord* port);
bool DeletePortKey(PortRecord* port);
bool QueryPortsValue(PortRecord* monitor, const char16_t* valueName, std::uint8_t* buffer, std::uint32_t* size);
bool SetPortsValue(PortRecord* monitor, const char16_t* valueName, const std::uint8_t* buffer,
                   std::uint32_t size, std::uint32_t type);

bool CountPorts(PortRecord* monitor, std::uint32_t* count);
bool ReadPortName(PortRecord* monitor, std::uint32_t index, std::u16string* name);

// Builds the list from the stored ports; null (and nothing kept) when any port cannot be read.
PortRecord* LoadPortList(const plat::MonitorInit& init);

}  // namespace qlport

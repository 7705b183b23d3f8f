#pragma once
// The monitor's configuration channel: Xcv handles opened by the spooler for a client and the
// commands they carry (adding, configuring, querying and deleting ports). Handlers return a
// Win32 code (0 on success) and never throw.

#include <cstdint>
#include <string>

#include "platform/spool/monitor_interface.h"
#include "portmonitor/monitor/port_record.h"

namespace qlport {

inline constexpr std::uint32_t kXcvSignature = 0x5843;
inline constexpr std::size_t kMaxXcvNameChars = 257;
// The access right a client needs for the commands that change ports.
inline constexpr std::uint32_t kServerAccessAdminister = 0x1;

inline constexpr std::uint32_t kErrorInvalidName = 123;
inline constexpr std::uint32_t kErrorBusy = 170;
inline constexpr std::uint32_t kErrorAlreadyExists = 183;
inline constexpr std::uint32_t kErrorInvalidAddress = 487;
inline constexpr std::uint32_t kErrorPrintMonitorInUse = 3008;

struct XcvHandle {
  std::uint32_t signature = kXcvSignature;
  std::uint32_t size = 0;
  XcvHandle* next = nullptr;
  std::u16string name;  // the port's name for a port handle, else the monitor's
  std::uint32_t grantedAccess = 0;
  PortRecord* monitor = nullptr;
};

plat::MonitorBool XcvOpenPort(plat::MonitorHandle monitor, const char16_t* name, std::uint32_t grantedAccess,
                              void** handle);
std::uint32_t XcvDataPort(void* handle, const char16_t* command, const std::uint8_t* input, std::uint32_t inputBytes,
                          std::uint8_t* output, std::uint32_t outputBytes, std::uint32_t* needed);
plat::MonitorBool XcvClosePort(void* handle);

}  // namespace qlport

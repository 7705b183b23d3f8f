// The spooler's monitor of USB printer ports (libtavikusbmon.so): one port per printer the
// kernel's printer class driver shows, named USB001 for lp0 and so on. A job opens the device at
// its start and closes it at its end, so a printer plugged in between jobs is found again.
#include <cstring>
#include <memory>
#include <string>

#include "platform/spool/monitor_interface.h"
#include "platform/spool/usb_printers.h"

namespace {

// Set by InitializePrintMonitor2 and kept as a pointer, not a copy, so the caller's structure must
// outlive every later call into the monitor.
const plat::MonitorInit* g_init = nullptr;
// A job that takes no byte for this long fails, as a printer that is off or jammed.
constexpr int kWriteTimeoutMs = 60000;
constexpr char16_t kDescription[] = u"Virtual printer port for USB";

// State behind one open port handle. The number is fixed when the port is opened; device is set by
// a successful StartDocPort and emptied by EndDocPort, so a null device means that no job is
// running.
struct UsbPort {
  unsigned number = 0;
  std::unique_ptr<plat::DeviceFile> device;
};

// Returns 0, the failure value, so that callers can record the error and leave in one statement.
// Without a setLastError service the error code is dropped, but the call still fails.
plat::MonitorBool Fail(std::uint32_t error) {
  if (g_init && g_init->services && g_init->services->setLastError) g_init->services->setLastError(error);
  return 0;
}

plat::MonitorBool EnumPorts(plat::MonitorHandle, const char16_t*, std::uint32_t level, std::uint8_t* buffer,
                            std::uint32_t size, std::uint32_t* needed, std::uint32_t* returned) {
  if (level != 1 && level != 2) return Fail(plat::monitor_error::kInvalidLevel);
  const auto devices = plat::EnumUsbPrinters();
  const std::size_t entry = level == 1 ? sizeof(plat::PortInfo1) : sizeof(plat::PortInfo2);
  std::size_t total = 0;
  for (const auto& d : devices) {
    // Strings are counted in bytes with their terminator: USB001 needs (6 + 1) * 2 = 14. The
    // sizeof of kDescription already includes its terminator, so nothing is added for it.
    total += entry + (plat::UsbPortName(d.portNumber).size() + 1) * 2;
    if (level == 2) total += (plat::kUsbMonitorName.size() + 1) * 2 + sizeof kDescription;
  }
  *needed = static_cast<std::uint32_t>(total);
  *returned = 0;
  // The needed size is stored before this check, so a first call with a null buffer learns how
  // much to allocate. A printer plugged in before the second call can raise the size again.
  if (!buffer || size < total) return Fail(plat::monitor_error::kInsufficientBuffer);
  std::uint8_t* end = buffer + size;
  // Structures fill the buffer from the front while strings are packed from its end downwards. The
  // total covers both, so they cannot meet. The returned pointers lead into the caller's buffer
  // and hold only while it stays where it is.
  auto pack = [&](std::u16string_view text) {
    end -= (text.size() + 1) * 2;
    std::memcpy(end, text.data(), text.size() * 2);
    std::memset(end + text.size() * 2, 0, 2);
    return reinterpret_cast<char16_t*>(end);
  };
  for (std::size_t i = 0; i < devices.size(); ++i) {
    const std::u16string name = plat::UsbPortName(devices[i].portNumber);
    if (level == 1) {
      plat::PortInfo1 info{pack(name)};
      std::memcpy(buffer + i * entry, &info, sizeof info);
    } else {
      plat::PortInfo2 info{};
      info.pPortName = pack(name);
      info.pMonitorName = pack(plat::kUsbMonitorName);
      info.pDescription = pack(kDescription);
      info.fPortType = plat::kPortTypeWrite;
      std::memcpy(buffer + i * entry, &info, sizeof info);
    }
  }
  *returned = static_cast<std::uint32_t>(devices.size());
  return 1;
}

plat::MonitorBool OpenPort(plat::MonitorHandle, const char16_t* name, plat::PortHandle* port) {
  // Opening needs the printer to be present now, because the name is looked up among the current
  // devices. The device itself is not opened until a job starts.
  const auto number = name ? plat::UsbPortNumber(name) : std::nullopt;
  if (!number) return Fail(plat::monitor_error::kUnknownPort);
  auto* p = new UsbPort;
  p->number = *number;
  *port = p;
  return 1;
}

plat::MonitorBool StartDocPort(plat::PortHandle port, const char16_t*, std::uint32_t, std::uint32_t, const void*) {
  auto* p = static_cast<UsbPort*>(port);
  // Devices are listed afresh for each job, so a handle opened earlier works again once a printer
  // returns under the same lp number.
  for (const auto& d : plat::EnumUsbPrinters()) {
    if (d.portNumber != p->number) continue;
    p->device = plat::DeviceFile::Open(d.devicePath);
    return p->device ? 1 : Fail(plat::monitor_error::kNotReady);
  }
  return Fail(plat::monitor_error::kNotReady);  // unplugged
}

plat::MonitorBool WritePort(plat::PortHandle port, const std::uint8_t* bytes, std::uint32_t count, std::uint32_t* written) {
  auto* p = static_cast<UsbPort*>(port);
  *written = 0;
  if (!p->device) return Fail(plat::monitor_error::kNotReady);
  // The count is reported as all or nothing: written stays 0 unless the whole block went out. A
  // device error and a stall both come back as kTimeout.
  if (!p->device->WriteAll({bytes, count}, kWriteTimeoutMs)) return Fail(plat::monitor_error::kTimeout);
  *written = count;
  return 1;
}

plat::MonitorBool ReadPort(plat::PortHandle port, std::uint8_t* buffer, std::uint32_t count, std::uint32_t* read) {
  auto* p = static_cast<UsbPort*>(port);
  *read = 0;
  if (!p->device) return Fail(plat::monitor_error::kNotReady);
  // A time-out of 0 makes this a poll: when the device has nothing to say, the call succeeds at
  // once with 0 bytes.
  const auto n = p->device->Read(buffer, count, 0);
  *read = n ? static_cast<std::uint32_t>(*n) : 0;
  return 1;
}

plat::MonitorBool EndDocPort(plat::PortHandle port) {
  // Dropping the DeviceFile closes the descriptor; the handle stays valid for another
  // StartDocPort.
  static_cast<UsbPort*>(port)->device.reset();
  return 1;
}

plat::MonitorBool ClosePort(plat::PortHandle port) {
  // This also closes the device if a job was started and not ended.
  delete static_cast<UsbPort*>(port);
  return 1;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) plat::MonitorFunctions* InitializePrintMonitor2(
    const plat::MonitorInit* init, plat::MonitorHandle* monitor) {
  // Static because the caller goes on using the table after this returns. Members not assigned
  // below stay zero.
  static plat::MonitorFunctions table{};
  table.size = sizeof table;
  table.EnumPorts = &EnumPorts;
  table.OpenPort = &OpenPort;
  table.StartDocPort = &StartDocPort;
  table.WritePort = &WritePort;
  table.ReadPort = &ReadPort;
  table.EndDocPort = &EndDocPort;
  table.ClosePort = &ClosePort;
  // The monitor handle is just a non-null address; the functions above that receive it ignore it.
  g_init = init;
  *monitor = &g_init;
  return &table;
}

#include "portmonitor/monitor/monitor_entry.h"

#include <cstring>
#include <new>
#include <vector>

#include "portmonitor/monitor/build_settings.h"
#include "portmonitor/monitor/job_path.h"
#include "portmonitor/monitor/monitor_errors.h"
#include "portmonitor/monitor/port_list.h"
#include "portmonitor/monitor/xcv_commands.h"

namespace qlport {
namespace {

using plat::MonitorBool;

MonitorBool Fail(std::uint32_t error) {
  SetLastError(error);
  return 0;
}

// No exception may reach the spooler: what escapes is reported as a shortage of memory, the
// only thing that throws here.
template <class F>
auto Guarded(F&& f) -> decltype(f()) {
  try {
    return f();
  } catch (...) {
    SetLastError(err::kNotEnoughMemory);
    return decltype(f())();
  }
}

std::uint32_t DescriptionId(std::uint32_t kind) {
  const PortBuild& b = ThisBuild();
  switch (kind) {
    case kPortKindNull: return b.nullDescriptionId;
    case kPortKindFile: return b.fileDescriptionId;
    case kPortKindTcp: return b.tcpDescriptionId;
    default: return 0;
  }
}

// Copies a text with its terminator below `end` and returns where it starts.
char16_t* PackString(std::uint8_t*& end, const std::u16string& text) {
  const std::size_t bytes = (text.size() + 1) * sizeof(char16_t);
  end -= bytes;
  std::memcpy(end, text.c_str(), bytes);
  return reinterpret_cast<char16_t*>(end);
}

plat::MonitorFunctions MakeTable() {
  plat::MonitorFunctions t{};
  t.size = sizeof(plat::MonitorFunctions);
  t.EnumPorts = [](plat::MonitorHandle m, const char16_t* server, std::uint32_t level, std::uint8_t* ports,
                   std::uint32_t size, std::uint32_t* needed, std::uint32_t* returned) {
    return Guarded([&] { return EnumPorts(m, server, level, ports, size, needed, returned); });
  };
  t.OpenPort = [](plat::MonitorHandle m, const char16_t* name, plat::PortHandle* port) {
    return Guarded([&] { return OpenPort(m, name, port); });
  };
  t.StartDocPort = [](plat::PortHandle p, const char16_t* printer, std::uint32_t job, std::uint32_t level,
                      const void* info) { return Guarded([&] { return StartDocPort(p, printer, job, level, info); }); };
  t.WritePort = [](plat::PortHandle p, const std::uint8_t* bytes, std::uint32_t count, std::uint32_t* written) {
    return Guarded([&] { return WritePort(p, bytes, count, written); });
  };
  t.ReadPort = [](plat::PortHandle p, std::uint8_t* buffer, std::uint32_t count, std::uint32_t* read) {
    return Guarded([&] { return ReadPort(p, buffer, count, read); });
  };
  t.EndDocPort = [](plat::PortHandle p) { return Guarded([&] { return EndDocPort(p); }); };
  t.ClosePort = [](plat::PortHandle p) { return Guarded([&] { return ClosePort(p); }); };
  t.AddPortEx = [](plat::MonitorHandle m, const char16_t* server, std::uint32_t level, const std::uint8_t* buffer,
                   const char16_t* monitorName) { return AddPortEx(m, server, level, buffer, monitorName); };
  t.GetPrinterDataFromPort = [](plat::PortHandle p, std::uint32_t id, const char16_t* value, const char16_t* in,
                                std::uint32_t inBytes, char16_t* out, std::uint32_t outBytes, std::uint32_t* returned) {
    return Guarded([&] { return GetPrinterDataFromPort(p, id, value, in, inBytes, out, outBytes, returned); });
  };
  t.SetPortTimeOuts = [](plat::PortHandle p, const plat::CommTimeouts* timeouts, std::uint32_t reserved) {
    return Guarded([&] { return SetPortTimeOuts(p, timeouts, reserved); });
  };
  t.XcvOpenPort = [](plat::MonitorHandle m, const char16_t* name, std::uint32_t access, void** xcv) {
    return Guarded([&] { return XcvOpenPort(m, name, access, xcv); });
  };
  t.XcvDataPort = [](void* xcv, const char16_t* command, const std::uint8_t* in, std::uint32_t inBytes,
                     std::uint8_t* out, std::uint32_t outBytes, std::uint32_t* needed) -> std::uint32_t {
    try {
      return XcvDataPort(xcv, command, in, inBytes, out, outBytes, needed);
    } catch (...) {
      return err::kNotEnoughMemory;
    }
  };
  t.XcvClosePort = [](void* xcv) { return Guarded([&] { return XcvClosePort(xcv); }); };
  t.Shutdown = [](plat::MonitorHandle) {};
  t.SendRecvBidiDataFromPort = [](plat::PortHandle, std::uint32_t, const void*, void**) {
    return err::kNotSupported;
  };
  return t;
}

plat::MonitorFunctions g_table = MakeTable();

}  // namespace

plat::MonitorFunctions* InitializeMonitor(const plat::MonitorInit* init, plat::MonitorHandle* monitor) {
  return Guarded([&]() -> plat::MonitorFunctions* {
    if (!init || !monitor || init->size < sizeof(plat::MonitorInit) || !init->registry ||
        init->registry->size < sizeof(plat::MonitorRegistry)) {
      SetLastError(err::kInvalidParameter);
      return nullptr;
    }
    const plat::SpoolerServices* services = init->services;
    SetSpoolerServices(services && services->size >= sizeof(plat::SpoolerServices) ? services : nullptr);
    PortRecord* head = LoadPortList(*init);
    if (!head) return nullptr;
    *monitor = head;
    return &g_table;
  });
}

void UnloadMonitor() {
  if (PortRecord* head = PortListHead()) FreePortList(head);
  SetSpoolerServices(nullptr);
}

MonitorBool EnumPorts(plat::MonitorHandle monitorHandle, const char16_t*, std::uint32_t level, std::uint8_t* ports,
                      std::uint32_t bufferSize, std::uint32_t* needed, std::uint32_t* returned) {
  PortRecord* monitor = CheckedPortRecord(monitorHandle);
  if (!monitor) return 0;
  if (!needed || !returned) return Fail(err::kInvalidParameter);
  // Levels 1 and 2 are the enumeration records; any other level has no record to fill.
  if (level < 1 || level > 2) return Fail(err::kInvalidLevel);

  const PortBuild& build = ThisBuild();
  // The texts are copied under the lock: a port may be removed as soon as it is released.
  struct Entry {
    std::u16string name, monitorName, description;
  };
  std::vector<Entry> list;
  std::uint64_t total = 0;
  {
    std::lock_guard lock(PortListLock());
    for (PortRecord* p = monitor->next; p; p = p->next) {
      p->monitorNameText = build.monitorName;
      p->descriptionText = LoadPortString(DescriptionId(p->property.kind));
      p->portType = plat::kPortTypeWrite;
      if (level == 1) {
        total += sizeof(plat::PortInfo1) + (p->name.size() + 1) * 2;
      } else {
        total += sizeof(plat::PortInfo2) +
                 (p->name.size() + p->monitorNameText.size() + p->descriptionText.size() + 3) * 2;
      }
      list.push_back({p->name, p->monitorNameText, p->descriptionText});
    }
  }
  *needed = total > 0xFFFFFFFFu ? 0xFFFFFFFFu : std::uint32_t(total);
  *returned = std::uint32_t(list.size());
  if (bufferSize < total) {
    *returned = 0;
    return Fail(err::kInsufficientBuffer);
  }
  if (!ports) {
    *returned = 0;
    // Nothing to fill is no failure.
    return list.empty() ? 1 : 0;
  }
  // Strings go from the end downwards; keep them on char16_t boundaries.
  std::uint8_t* end = ports + (bufferSize & ~std::uint32_t(1));
  std::uint8_t* fixed = ports;
  for (const Entry& e : list) {
    if (level == 1) {
      plat::PortInfo1 info{};
      info.pName = PackString(end, e.name);
      std::memcpy(fixed, &info, sizeof info);
      fixed += sizeof info;
    } else {
      plat::PortInfo2 info{};
      info.pPortName = PackString(end, e.name);
      info.pMonitorName = PackString(end, e.monitorName);
      info.pDescription = PackString(end, e.description);
      info.fPortType = plat::kPortTypeWrite;
      info.Reserved = 0;
      std::memcpy(fixed, &info, sizeof info);
      fixed += sizeof info;
    }
  }
  return 1;
}

MonitorBool AddPortEx(plat::MonitorHandle, const char16_t*, std::uint32_t level, const std::uint8_t*,
                      const char16_t*) {
  // Ports are added through the configuration channel only.
  return Fail(level == 1 || level == 2 ? err::kInvalidParameter : err::kInvalidLevel);
}

}  // namespace qlport

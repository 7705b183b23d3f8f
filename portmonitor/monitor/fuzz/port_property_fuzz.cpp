// Stored port records come from the registry, written by whatever configured the port. The
// monitor must load any 1248 bytes as a port, enumerate it and make its file name without
// reading past a field, and write the record back unchanged.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "portmonitor/monitor/job_path.h"
#include "portmonitor/monitor/monitor_clock.h"
#include "portmonitor/monitor/monitor_entry.h"
#include "portmonitor/monitor/port_property.h"
#include "portmonitor/monitor/tests/memory_registry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qlport;
  std::array<std::uint8_t, PortProperty::kSize> bytes{};
  std::memcpy(bytes.data(), data, std::min(size, bytes.size()));
  const PortProperty property = PortProperty::FromBytes(bytes);
  const auto back = property.ToBytes();
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const bool runtimeOnly = i >= 976 && i < 984;
    if (back[i] != (runtimeOnly ? 0 : bytes[i])) std::abort();
  }
  const std::u16string name = JobOutputFileName(property, LocalTime{2026, 12, 31, 23, 59, 59});
  if (name.size() > 214 + 1 + 16 + 15 + 1 + 16) std::abort();

  // The remaining input names the port.
  std::u16string portName;
  for (std::size_t i = bytes.size(); i + 1 < size && portName.size() < 63; i += 2) {
    const char16_t c = char16_t(data[i] | data[i + 1] << 8);
    if (c == 0 || c == u'\\') break;
    portName += c;
  }
  if (portName.empty()) portName = u"P";

  testing::MemoryRegistry registry;
  registry.SetValue(u"Ports\\" + portName, u"Property", plat::monitor_reg::kTypeBinary,
                    std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  plat::MonitorInit init = registry.Init();
  plat::MonitorHandle monitor = nullptr;
  plat::MonitorFunctions* table = InitializeMonitor(&init, &monitor);
  if (!table) std::abort();
  for (std::uint32_t level : {1u, 2u}) {
    std::uint32_t needed = 0, returned = 0;
    table->EnumPorts(monitor, nullptr, level, nullptr, 0, &needed, &returned);
    std::vector<std::uint8_t> buffer(needed);
    if (!table->EnumPorts(monitor, nullptr, level, buffer.data(), needed, &needed, &returned) || returned != 1) {
      std::abort();
    }
  }
  UnloadMonitor();
  return 0;
}

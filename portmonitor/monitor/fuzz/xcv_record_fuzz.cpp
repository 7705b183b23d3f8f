// Configuration records come from any client of the spooler's Xcv channel. The monitor must read
// any bytes of any size as "AddPort", "ConfigPort", "DeletePort" and "GetConfigInfo" input
// without reading past the record, and a port it accepted must load again after a restart.
// The first input byte chooses the command; the rest is the record.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "portmonitor/monitor/monitor_entry.h"
#include "portmonitor/monitor/tests/memory_registry.h"
#include "portmonitor/monitor/xcv_commands.h"
#include "portmonitor/monitor/xcv_records.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qlport;
  if (size == 0) return 0;
  static const char16_t* const kCommands[] = {u"AddPort", u"ConfigPort", u"DeletePort", u"GetConfigInfo",
                                              u"SetIPAddress"};
  const char16_t* command = kCommands[data[0] % 5];
  // An exact-size copy, so that a read past the record is a read past the allocation.
  const std::vector<std::uint8_t> record(data + 1, data + size);

  PortConfig config;
  if (ReadPortConfigRecord(record, &config) == 0) {
    std::vector<std::uint8_t> answer(kStandardPortRecordSize + record.size() % 64);
    FillStandardPortRecord(config.property, answer);
    if (config.name.size() >= kXcvPortNameChars + 1) std::abort();
  }

  testing::MemoryRegistry registry;
  registry.SetValue(u"Ports\\KELTCP", u"Property", plat::monitor_reg::kTypeBinary, testing::TcpPortPropertyBytes(9100));
  plat::MonitorInit init = registry.Init();
  plat::MonitorHandle monitor = nullptr;
  plat::MonitorFunctions* table = InitializeMonitor(&init, &monitor);
  if (!table) std::abort();
  void* handle = nullptr;
  if (!table->XcvOpenPort(monitor, u"KELTCP", kServerAccessAdminister, &handle)) std::abort();
  std::vector<std::uint8_t> out(record.size() % 1500);
  std::uint32_t needed = 0;
  const std::uint32_t result = table->XcvDataPort(handle, command, record.empty() ? nullptr : record.data(),
                                                  std::uint32_t(record.size()), out.empty() ? nullptr : out.data(),
                                                  std::uint32_t(out.size()), &needed);
  table->XcvClosePort(handle);
  UnloadMonitor();
  // What was accepted is what a restarted monitor loads.
  if (result == 0) {
    init = registry.Init();
    if (!InitializeMonitor(&init, &monitor)) std::abort();
    UnloadMonitor();
  }
  return 0;
}

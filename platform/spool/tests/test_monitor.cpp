// A port monitor for the spooler's tests: one port, "TESTPORT", that takes job bytes as its state
// says, and the block the spooler handed it, so that a test can call the spooler's registry
// callbacks and services as a monitor does.
#include "platform/spool/monitor_interface.h"
#include "platform/spool/tests/test_monitor.h"

#include <unistd.h>

#include <cstring>
#include <string_view>

namespace {

using plat::testing::TestMonitorState;

// The spooler's block is kept by pointer, not copied, so it has to stay valid for as long as the
// monitor is used.
const plat::MonitorInit* g_init = nullptr;
int g_initialised = 0;
TestMonitorState g_state;
// Only the address matters; the port functions ignore the handle they get.
int g_port = 0;  // the port handle points here

constexpr char16_t kPortName[] = u"TESTPORT";
constexpr char16_t kMonitorName[] = u"Test Monitor";

// Reports through the spooler's own service, so it may be called only after
// InitializePrintMonitor2 has stored the block.
bool Fail(std::uint32_t error) {
  g_init->services->setLastError(error);
  return false;
}

// Fills the caller's buffer from both ends: the structure at the front, its strings packed
// backwards from the end. The strings take 18 + 26 + 2 bytes with their terminators, the last 2
// for the empty description. The size is stored before the buffer is checked, so a call without a
// buffer learns it.
plat::MonitorBool EnumPorts(plat::MonitorHandle, const char16_t*, std::uint32_t level, std::uint8_t* buffer,
                            std::uint32_t size, std::uint32_t* needed, std::uint32_t* returned) {
  if (level != 2) return Fail(plat::monitor_error::kInvalidLevel);
  *needed = sizeof(plat::PortInfo2) + sizeof kPortName + sizeof kMonitorName + 2;
  *returned = 0;
  if (!buffer || size < *needed) return Fail(plat::monitor_error::kInsufficientBuffer);
  std::uint8_t* end = buffer + size;
  auto pack = [&](const char16_t* text, std::size_t bytes) {
    end -= bytes;
    std::memcpy(end, text, bytes);
    return reinterpret_cast<char16_t*>(end);
  };
  plat::PortInfo2 info{};
  info.pPortName = pack(kPortName, sizeof kPortName);
  info.pMonitorName = pack(kMonitorName, sizeof kMonitorName);
  info.pDescription = pack(u"", 2);
  info.fPortType = plat::kPortTypeWrite;
  // Copied bytewise, because a byte buffer need not be aligned for the structure.
  std::memcpy(buffer, &info, sizeof info);
  *returned = 1;
  return 1;
}

plat::MonitorBool OpenPort(plat::MonitorHandle, const char16_t* name, plat::PortHandle* port) {
  if (!name || std::u16string_view(name) != kPortName) return Fail(plat::monitor_error::kUnknownPort);
  ++g_state.opens;
  *port = &g_port;
  return 1;
}

plat::MonitorBool StartDocPort(plat::PortHandle, const char16_t*, std::uint32_t jobId, std::uint32_t, const void*) {
  ++g_state.starts;
  g_state.lastJobId = jobId;
  g_state.startThread = ::gettid();
  g_state.received = 0;
  // Takes the starting value from a fresh state. The counters and the head bytes are not reset and
  // carry on from the job before.
  g_state.hash = TestMonitorState().hash;
  return 1;
}

// Counts the call even when it then takes nothing or fails.
plat::MonitorBool WritePort(plat::PortHandle, const std::uint8_t* bytes, std::uint32_t count, std::uint32_t* written) {
  ++g_state.writes;
  *written = 0;
  if (g_state.takeNothing) return 1;
  // Compares what came before this call: with failAfter 100 and 60 received, a write of 80 is
  // still taken whole, and the next one fails.
  if (g_state.failAfter != 0 && g_state.received >= g_state.failAfter) return Fail(plat::monitor_error::kTimeout);
  std::uint32_t n = count;
  // A partial write is a success: of 100 bytes with maxTake 30, 30 are reported as written.
  if (g_state.maxTake != 0 && n > g_state.maxTake) n = g_state.maxTake;
  for (std::uint32_t i = 0; i < n; ++i) {
    // Runs on across calls, so the result depends on the bytes and their order, not on how they
    // were split into writes.
    g_state.hash = (g_state.hash ^ bytes[i]) * 1099511628211ull;
    if (g_state.received + i < g_state.head.size()) g_state.head[g_state.received + i] = bytes[i];
  }
  g_state.received += n;
  *written = n;
  return 1;
}

plat::MonitorBool EndDocPort(plat::PortHandle) {
  g_state.endThread = ::gettid();
  ++g_state.ends;
  return 1;
}

plat::MonitorBool ClosePort(plat::PortHandle) {
  ++g_state.closes;
  return 1;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) plat::MonitorFunctions* InitializePrintMonitor2(
    const plat::MonitorInit* init, plat::MonitorHandle* monitor) {
  // Static, because the caller goes on using the table after this returns.
  static plat::MonitorFunctions table{};
  table.size = sizeof table;
  table.EnumPorts = &EnumPorts;
  table.OpenPort = &OpenPort;
  table.StartDocPort = &StartDocPort;
  table.WritePort = &WritePort;
  table.EndDocPort = &EndDocPort;
  table.ClosePort = &ClosePort;
  g_init = init;
  ++g_initialised;
  *monitor = &g_init;
  return &table;
}

// Exported under a plain name so that a test can look it up in the loaded library, whose globals
// are the ones the spooler's calls change.
extern "C" __attribute__((visibility("default"))) const plat::MonitorInit* TestMonitorInit(int* initialised) {
  *initialised = g_initialised;
  return g_init;
}

// Hands out the live state, not a copy: a test sets its limits here and reads the counters from
// it.
extern "C" __attribute__((visibility("default"))) TestMonitorState* GetTestMonitorState() { return &g_state; }

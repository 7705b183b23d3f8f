// The built monitor libraries, loaded as the spooler loads them.
#include <dlfcn.h>

#include <chrono>
#include <cstring>

#include <gtest/gtest.h>

#include "platform/spool/monitor_interface.h"
#include "portmonitor/monitor/tests/memory_registry.h"
#include "portmonitor/monitor/tests/printer_stand_in.h"

namespace qlport {
namespace {

namespace err = plat::monitor_error;
namespace reg = plat::monitor_reg;
using namespace std::chrono_literals;
using testing::FakeSpooler;
using testing::MemoryRegistry;
using testing::PrinterStandIn;

// RTLD_NOW resolves the library's functions during dlopen, so an unresolved one fails here and not
// in the middle of a job. RTLD_LOCAL keeps the two builds, which share this process, from binding
// to one another's names. The library is not closed again, because the returned entry point is
// code inside it. A failed load or a missing entry point gives null, which the callers assert on.
plat::InitializePrintMonitor2Fn LoadMonitor(const char* path) {
  void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  EXPECT_NE(library, nullptr) << dlerror();
  if (!library) return nullptr;
  // Only the entry point is visible; the monitor's internals stay inside.
  EXPECT_EQ(dlsym(library, "_ZN6qlport9EnumPortsEPvPKDsjPhjPjS4_"), nullptr);
  return reinterpret_cast<plat::InitializePrintMonitor2Fn>(dlsym(library, plat::kInitializePrintMonitor2));
}

TEST(MonitorLibraryTest, JobsOfEverySizeArriveByteForByte) {
  PrinterStandIn printer;
  MemoryRegistry registry;
  FakeSpooler spooler;
  registry.SetValue(u"Ports\\KELTCP_127.0.0.1", u"Property", reg::kTypeBinary,
                    testing::TcpPortPropertyBytes(printer.port()));
  auto init = registry.Init(spooler.services());
  const auto entry = LoadMonitor(QLW4PORT_LIBRARY);
  ASSERT_NE(entry, nullptr);
  plat::MonitorHandle monitor = nullptr;
  plat::MonitorFunctions* t = entry(&init, &monitor);
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(t->size, 160u);
  EXPECT_EQ(registry.openHandles(), 0u);

  plat::PortHandle port = nullptr;
  ASSERT_TRUE(t->OpenPort(monitor, u"KELTCP_127.0.0.1", &port));
  // The jobs are prefixes of this one 100 MB buffer. The third size leaves 7 bytes after a full 1
  // MB piece, which exercises a short last write.
  const auto largest = testing::JobBytes(100u << 20);
  const std::size_t sizes[] = {3, 4096, (1u << 20) + 7, 100u << 20};
  std::uint32_t jobId = 1;
  for (const std::size_t size : sizes) {
    SCOPED_TRACE(size);
    spooler.AddJob(jobId, u"job");
    const plat::DocInfo1 doc{u"job", nullptr, u"RAW"};
    ASSERT_TRUE(t->StartDocPort(port, u"QLP-W4", jobId, 1, &doc));
    std::size_t done = 0;
    while (done < size) {
      // The spooler hands over its buffer in pieces of up to 1 MB.
      const std::uint32_t n = std::uint32_t(std::min<std::size_t>(1u << 20, size - done));
      // WritePort may take less than it is offered, so the loop moves on by written and not by n.
      // The check for more than zero turns a success that takes nothing into a failure instead of
      // an endless loop.
      std::uint32_t written = 0;
      ASSERT_TRUE(t->WritePort(port, largest.data() + done, n, &written)) << FakeSpooler::LastError();
      ASSERT_GT(written, 0u);
      done += written;
    }
    ASSERT_TRUE(t->EndDocPort(port));
    EXPECT_EQ(spooler.job(jobId).sentToPrinter, 1);
    // The printer notes the end of a connection on its own thread, so the test waits before
    // reading the results. Ids start at 1 and a job makes one connection: job 3 waits for three
    // ended connections and reads index 2.
    ASSERT_TRUE(printer.WaitForEnded(jobId, 20s));
    const auto c = printer.connections().at(jobId - 1);
    EXPECT_EQ(c.bytes, size);
    EXPECT_EQ(c.hash, PrinterStandIn::Hash(largest.data(), size));
    EXPECT_EQ(0, std::memcmp(c.data.data(), largest.data(), c.data.size()));
    ++jobId;
  }
  EXPECT_TRUE(t->ClosePort(port));
  EXPECT_EQ(spooler.openPrinters(), 0);
}

TEST(MonitorLibraryTest, TheOtherModelBuildHasItsOwnNamesAndSignature) {
  MemoryRegistry registry;
  FakeSpooler spooler;
  // 1248 zero bytes make a record of kind 0, the NULL port.
  std::vector<std::uint8_t> nullPort(1248, 0);
  registry.SetValue(u"Ports\\KELNULL", u"Property", reg::kTypeBinary, nullPort);
  auto init = registry.Init(spooler.services());
  const auto entry = LoadMonitor(QLK9PORT_LIBRARY);
  ASSERT_NE(entry, nullptr);
  plat::MonitorHandle monitor = nullptr;
  plat::MonitorFunctions* t = entry(&init, &monitor);
  ASSERT_NE(t, nullptr);
  std::uint8_t buffer[512];
  std::uint32_t needed = 0, returned = 0;
  ASSERT_TRUE(t->EnumPorts(monitor, nullptr, 2, buffer, sizeof buffer, &needed, &returned));
  ASSERT_EQ(returned, 1u);
  plat::PortInfo2 info;
  // The copied record's pointers still lead into buffer, which has to outlive info.
  std::memcpy(&info, buffer, sizeof info);
  EXPECT_EQ(std::u16string(info.pMonitorName), u"Kel QLP-K9 TCP/IP Port");
  EXPECT_EQ(std::u16string(info.pDescription), u"Kel QLP-K9 NULL Port");

  // A record of the other build is no handle of this one.
  std::uint32_t signature = 0;
  std::memcpy(&signature, monitor, 4);
  EXPECT_EQ(signature, 0x2042u);
  std::uint32_t w4Record[64] = {0x203A};
  FakeSpooler::ClearLastError();
  EXPECT_FALSE(t->EndDocPort(w4Record));
  EXPECT_EQ(FakeSpooler::LastError(), err::kInvalidParameter);
}

}  // namespace
}  // namespace qlport

// Jobs written through WritePrinter reach the printer through the real port monitor library,
// configured through the store's registry callbacks.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

#include <gtest/gtest.h>

#include "platform/base/text.h"
#include "platform/spool/last_error.h"
#include "platform/spool/printer_store.h"
#include "platform/spool/tests/spool_test_support.h"
#include "platform/system/settings_store.h"
#include "portmonitor/monitor/tests/memory_registry.h"
#include "portmonitor/monitor/tests/printer_stand_in.h"

namespace plat {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using qlport::testing::PrinterStandIn;

constexpr char16_t kMonitor[] = u"Kel QLP-W4 Port Monitor";
// 62 KiB; the sizes in the tests are chosen around it.
constexpr std::size_t kDriverPiece = 63488;  // what the graphics driver hands over at once

// Builds the 1248-byte Property value of a port that writes files. The text fields adjoin, counted
// in two-byte units: 8 + 16 * 2 = 40, 40 + 16 * 2 = 72 and 72 + 214 * 2 = 500, where the enabled
// flag sits. Bytes not set here stay zero.
std::vector<std::uint8_t> FilePortProperty(const fs::path& folder, std::u16string_view prefix) {
  std::vector<std::uint8_t> b(1248, 0);
  PutU32(b, 0, 1);  // FILE
  PutWideText(b, 8, 16, prefix);
  PutWideText(b, 40, 16, u"PRN");
  PutWideText(b, 72, 214, FromUtf8(folder.string()));
  PutU32(b, 500, 1);  // output enabled
  return b;
}

// The ports the tests use are set up once for the process, with the printer standing in behind
// them.
class SpoolJobTest : public ::testing::Test {
 protected:
  // Made once per process and kept to its end.
  static void SetUpTestSuite() {
    // GoogleTest runs this again for each round of a repeated run; the guard keeps the monitor,
    // ports and printers from being added twice.
    static bool made = false;
    if (made) return;
    made = true;
    // Function statics outlive the tests, so the pointers taken below stay valid. They are
    // destroyed in reverse order, the printer before the folder.
    static testing::SpoolFolder folder("jobs");
    static PrinterStandIn printer(PrinterStandIn::Mode::kReceive);
    folder_ = &folder;
    printer_ = &printer;
    fs::create_directories(folder_->path() / "out");
    ASSERT_EQ(AddPrintMonitor(kMonitor, FromUtf8(QLW4PORT_LIBRARY)), ERROR_SUCCESS);
    const std::u16string ports = std::u16string(kPrintKeyPath) + u"\\Monitors\\" + kMonitor + u"\\Ports\\";
    // The ASSERT macros return from the function they stand in without a value, which works here
    // because the lambda returns void.
    auto addPort = [&](const std::u16string& name, const std::vector<std::uint8_t>& property) {
      RegKey key;
      ASSERT_EQ(RegKey::Create(Hive::LocalMachine, ports + name, key), RegStatus::Success);
      ASSERT_EQ(key.SetBinary(u"Property", property.data(), property.size()), RegStatus::Success);
    };
    addPort(u"KELTCP_STANDIN", qlport::testing::TcpPortPropertyBytes(printer_->port()));
    // Static, so that the port stays bound and refusing until the process ends.
    static const qlport::testing::RefusingPort refusing;
    addPort(u"KELTCP_REFUSED", qlport::testing::TcpPortPropertyBytes(refusing.port()));
    addPort(u"KELFILE", FilePortProperty(folder_->path() / "out", u"JOB"));
    addPort(u"KELNULL", std::vector<std::uint8_t>(1248, 0));

    testing::AddTestDriver(u"Test Label Driver");
    // The first element spells out std::pair so that the braced ones after it take the same type.
    // The last printer names a port that was not added above: AddPrinter accepts it, and the
    // failure shows only when a document is started.
    for (const auto& [name, port] : {std::pair{u"W4 Raw", u"KELTCP_STANDIN"}, {u"W4 Refused", u"KELTCP_REFUSED"},
                                     {u"W4 File", u"KELFILE"}, {u"W4 Null", u"KELNULL"}, {u"W4 Nowhere", u"LPT9:"}}) {
      PrinterRecord r;
      r.printerName = name;
      r.driverName = u"Test Label Driver";
      r.portName = port;
      ASSERT_EQ(AddPrinter(r), ERROR_SUCCESS);
    }
  }
  void SetUp() override { folder_->Activate(); }

  // ASSERT cannot be used in a function that returns a value, so a failed open is recorded here
  // and callers must still check for null.
  static std::unique_ptr<SpoolPrinter> Open(const std::u16string& name) {
    auto p = OpenSpoolPrinter(name, PrinterAccess::Default);
    EXPECT_NE(p, nullptr);
    return p;
  }

  // Writes the job as the graphics driver does: pieces, each sent again until taken.
  static bool WriteAll(SpoolPrinter& printer, const std::vector<std::uint8_t>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
      // The last piece is what is left: 190465 bytes go as three pieces of 63488 and one of a
      // single byte. After a short write the next piece starts at the first byte not taken.
      const std::size_t n = std::min(kDriverPiece, bytes.size() - done);
      std::uint32_t written = 0;
      if (!printer.WritePrinter(ConstByteSpan(bytes).subspan(done, n), written)) return false;
      // A call that succeeds but takes nothing would otherwise repeat forever.
      if (written == 0) return false;
      done += written;
    }
    return true;
  }

  // Polls every 10 ms until one of the bits is set. After 30 seconds it returns the job as last
  // seen, and an empty JobInfo when the job is not found, so callers must test the bits
  // themselves.
  static JobInfo WaitForStatus(std::uint32_t jobId, std::uint32_t bits) {
    const auto until = std::chrono::steady_clock::now() + 30s;
    for (;;) {
      const auto job = GetJob(jobId);
      if (!job || (job->status & bits) || std::chrono::steady_clock::now() > until) return job.value_or(JobInfo{});
      std::this_thread::sleep_for(10ms);
    }
  }

  static testing::SpoolFolder* folder_;
  static PrinterStandIn* printer_;
};

testing::SpoolFolder* SpoolJobTest::folder_ = nullptr;
PrinterStandIn* SpoolJobTest::printer_ = nullptr;

TEST_F(SpoolJobTest, JobsReachARawPrinterByteForByte) {
  auto printer = Open(u"W4 Raw");
  ASSERT_NE(printer, nullptr);
  // One buffer serves every size: each job sends its first bytes, so the expected hash can be
  // taken from the same start.
  const auto largest = qlport::testing::JobBytes(100u << 20, 7);
  const std::size_t sizes[] = {3, 3 * kDriverPiece + 1, (1u << 20) + 5, 100u << 20};
  for (const std::size_t size : sizes) {
    SCOPED_TRACE(size);
    const std::size_t before = printer_->connections().size();
    const std::uint32_t jobId = printer->StartDocPrinter(u"label.tvk");
    ASSERT_NE(jobId, 0u);
    EXPECT_EQ(GetJob(jobId)->documentName, u"label.tvk");
    ASSERT_TRUE(WriteAll(*printer, std::vector<std::uint8_t>(largest.begin(), largest.begin() + size)));
    ASSERT_TRUE(printer->EndDocPrinter()) << GetLastError();

    // Read without waiting: once EndDocPrinter has returned, the job must already have its final
    // status and counts.
    const auto job = GetJob(jobId);
    ASSERT_TRUE(job);
    EXPECT_TRUE(job->ended);
    EXPECT_EQ(job->error, 0u);
    // The error bit is in the mask so that the comparison also fails when it is set beside the
    // other two.
    EXPECT_EQ(job->status & (kJobStatusPrinted | kJobStatusComplete | kJobStatusError),
              kJobStatusPrinted | kJobStatusComplete);
    EXPECT_EQ(job->totalBytes, size);
    EXPECT_EQ(job->bytesPrinted, size);

    ASSERT_TRUE(printer_->WaitForEnded(before + 1, 20s));
    const auto c = printer_->connections().at(before);
    EXPECT_EQ(c.bytes, size);
    EXPECT_EQ(c.hash, PrinterStandIn::Hash(largest.data(), size));
    EXPECT_EQ(0, std::memcmp(c.data.data(), largest.data(), c.data.size()));
  }
  // Spool files go when their jobs end.
  EXPECT_TRUE(fs::is_empty(folder_->path() / "spool"));
}

TEST_F(SpoolJobTest, ARefusedConnectionEndsTheJobInError) {
  auto printer = Open(u"W4 Refused");
  ASSERT_NE(printer, nullptr);
  const std::uint32_t jobId = printer->StartDocPrinter(u"refused");
  ASSERT_NE(jobId, 0u);
  std::uint32_t written = 0;
  const std::uint8_t bytes[] = {'@', 'P', 'J', 'L'};
  ASSERT_TRUE(printer->WritePrinter(bytes, written));  // spooled before the port was tried
  EXPECT_EQ(written, 4u);

  // The refusal is found after the first write has returned. Without this wait the next write
  // could still be spooled and succeed.
  const JobInfo failed = WaitForStatus(jobId, kJobStatusError);
  ASSERT_NE(failed.status & kJobStatusError, 0u);
  EXPECT_EQ(failed.error, monitor_error::kNotReady);
  // Cleared so that the code checked below must come from the next call and is not left from an
  // earlier one.
  SetLastError(0);
  EXPECT_FALSE(printer->WritePrinter(bytes, written));
  EXPECT_EQ(written, 0u);
  EXPECT_EQ(GetLastError(), monitor_error::kNotReady);
  SetLastError(0);
  EXPECT_FALSE(printer->EndDocPrinter());
  EXPECT_EQ(GetLastError(), monitor_error::kNotReady);
  const auto job = GetJob(jobId);
  EXPECT_NE(job->status & kJobStatusError, 0u);
  EXPECT_EQ(job->status & (kJobStatusPrinted | kJobStatusComplete), 0u);
  EXPECT_EQ(job->bytesPrinted, 0u);

  // The handle takes the next document.
  EXPECT_NE(printer->StartDocPrinter(u"again"), 0u);
  // Starting succeeds again because the port's refusal is not reported by StartDocPrinter;
  // aborting closes the document without expecting it to print.
  EXPECT_TRUE(printer->AbortPrinter());
}

TEST_F(SpoolJobTest, AFilePortJobLandsInTheConfiguredFolder) {
  const fs::path out = folder_->path() / "out";
  // Files from an earlier round would break the count of exactly one below.
  for (const auto& e : fs::directory_iterator(out)) fs::remove(e.path());
  auto printer = Open(u"W4 File");
  ASSERT_NE(printer, nullptr);
  ASSERT_NE(printer->StartDocPrinter(u"to file"), 0u);
  // Four writes, three full pieces and one of 9536 bytes, which must all land in a single file.
  const auto bytes = qlport::testing::JobBytes(200000, 3);
  ASSERT_TRUE(WriteAll(*printer, bytes));
  ASSERT_TRUE(printer->EndDocPrinter()) << GetLastError();

  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(out)) files.push_back(e.path());
  ASSERT_EQ(files.size(), 1u);
  const std::string name = files[0].filename().string();
  EXPECT_EQ(name.substr(0, 3), "JOB");
  // The time in the name varies, so only the prefix and the length are compared: 3 + 8 + 1 + 6 + 4
  // = 22 characters.
  EXPECT_EQ(name.size(), std::string("JOByyyymmdd-hhmmss.PRN").size());
  std::ifstream in(files[0], std::ios::binary);
  const std::vector<std::uint8_t> landed((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(landed, bytes);
}

// What another process does to the store (here a child writing the monitor's keys, as
// tavikprinters or a port dialog would); true when it ended well.
bool InAnotherProcess(const std::function<bool()>& change) {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(change() ? 0 : 1);
  int status = -1;
  // A failed fork, a failed wait, a child killed by a signal and a change that returned false all
  // give false.
  return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Does what addPort does in the setup, but returns the outcome, because a test failure recorded in
// a forked child would not reach the parent.
bool WritePort(const std::u16string& name, const std::vector<std::uint8_t>& property) {
  RegKey key;
  return RegKey::Create(Hive::LocalMachine, std::u16string(kPrintKeyPath) + u"\\Monitors\\" + kMonitor + u"\\Ports\\" + name,
                        key) == RegStatus::Success &&
         key.SetBinary(u"Property", property.data(), property.size()) == RegStatus::Success;
}

// A port changed and a port added by another process after this one printed take the next jobs
// as the store has them now: the monitor needs no restart of the process.
TEST_F(SpoolJobTest, PortsChangedOrAddedByAnotherProcessTakeTheNextJob) {
  // With a folder for each setting, the place where a file lands shows which one the monitor used.
  const fs::path first = folder_->path() / "moving1", second = folder_->path() / "moving2";
  fs::create_directories(first);
  fs::create_directories(second);
  ASSERT_TRUE(WritePort(u"KELFILE_MOVING", FilePortProperty(first, u"MOV")));
  PrinterRecord moving;
  moving.printerName = u"W4 Moving";
  moving.driverName = u"Test Label Driver";
  moving.portName = u"KELFILE_MOVING";
  ASSERT_EQ(AddPrinter(moving), ERROR_SUCCESS);
  // Opens a new printer handle for each job and lets it go on return, so no handle is held while
  // the other process changes the port. Any step that fails gives false.
  auto print = [](const std::u16string& name, std::size_t size) {
    auto printer = Open(name);
    if (!printer || printer->StartDocPrinter(u"moved") == 0) return false;
    return WriteAll(*printer, qlport::testing::JobBytes(size, 5)) && printer->EndDocPrinter();
  };
  auto filesIn = [](const fs::path& folder) {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder)) ++n;
    return n;
  };
  ASSERT_TRUE(print(u"W4 Moving", 1000)) << GetLastError();
  EXPECT_EQ(filesIn(first), 1u);

  // The port now writes into another folder: the open port opens anew with it.
  ASSERT_TRUE(InAnotherProcess([&] { return WritePort(u"KELFILE_MOVING", FilePortProperty(second, u"MOV")); }));
  ASSERT_TRUE(print(u"W4 Moving", 2000)) << GetLastError();
  // The count in the first folder must stay at one: a monitor still using the old setting would
  // put the second job there.
  EXPECT_EQ(filesIn(first), 1u);
  EXPECT_EQ(filesIn(second), 1u);

  // A port this process has never seen, to a printer of its own.
  PrinterStandIn late;
  ASSERT_TRUE(InAnotherProcess([&] { return WritePort(u"KELTCP_LATE", qlport::testing::TcpPortPropertyBytes(late.port())); }));
  // A copy keeps the driver name; only the printer and port names change.
  PrinterRecord record = moving;
  record.printerName = u"W4 Late";
  record.portName = u"KELTCP_LATE";
  ASSERT_EQ(AddPrinter(record), ERROR_SUCCESS);
  ASSERT_TRUE(print(u"W4 Late", 3000)) << GetLastError();
  ASSERT_TRUE(late.WaitForEnded(1, 20s));
  EXPECT_EQ(late.connections().at(0).bytes, 3000u);
  EXPECT_EQ(DeletePrinter(u"W4 Late"), ERROR_SUCCESS);
  EXPECT_EQ(DeletePrinter(u"W4 Moving"), ERROR_SUCCESS);
  // The other tests list the ports they set up.
  RegKey ports;
  // The test that enumerates the ports expects exactly the four from the setup, so both keys added
  // here must go, whatever order the tests run in.
  ASSERT_EQ(RegKey::Open(Hive::LocalMachine, std::u16string(kPrintKeyPath) + u"\\Monitors\\" + kMonitor + u"\\Ports",
                         KeyAccess::ReadWrite, ports),
            RegStatus::Success);
  EXPECT_EQ(ports.DeleteTree(u"KELFILE_MOVING"), RegStatus::Success);
  EXPECT_EQ(ports.DeleteTree(u"KELTCP_LATE"), RegStatus::Success);
}

TEST_F(SpoolJobTest, ShortSpoolWritesAreReportedAndTheRestRefused) {
  auto printer = Open(u"W4 Null");
  ASSERT_NE(printer, nullptr);
  const std::uint32_t jobId = printer->StartDocPrinter(u"short");
  ASSERT_NE(jobId, 0u);
  // The spool file may grow by 100 bytes only.
  rlimit old{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  // Writing past the limit raises SIGXFSZ, which ends the process by default. When it is ignored,
  // the write fails with an error instead.
  auto* oldHandler = ::signal(SIGXFSZ, SIG_IGN);
  // Only the soft limit is lowered; with the hard limit unchanged the old value can be restored
  // without privilege.
  rlimit limited = old;
  limited.rlim_cur = 100;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  std::vector<std::uint8_t> bytes(150, 0x41);
  std::uint32_t written = 0;
  // The limit holds for every file this process writes, test output included. So the results are
  // kept in locals and checked only after the old limit is back.
  const bool first = printer->WritePrinter(bytes, written);
  const std::uint32_t firstWritten = written;
  // The offset is worked out before the call stores a new count in the same variable: the first
  // call took 100 of the 150 bytes, so this one offers the other 50.
  const bool second = printer->WritePrinter(ConstByteSpan(bytes).subspan(written), written);
  // Taken before the limit and signal handler are restored, so that those calls cannot disturb it.
  const std::uint32_t secondError = GetLastError();
  ::setrlimit(RLIMIT_FSIZE, &old);
  ::signal(SIGXFSZ, oldHandler);

  EXPECT_TRUE(first);
  EXPECT_EQ(firstWritten, 100u);
  EXPECT_FALSE(second);
  // A refused write must set the count to zero and not leave the 100 of the call before.
  EXPECT_EQ(written, 0u);
  EXPECT_EQ(secondError, ERROR_DISK_FULL);
  // The port took what was spooled.
  EXPECT_TRUE(printer->EndDocPrinter());
  // Ending succeeds although a write was refused, and the job counts only the 100 bytes that
  // reached the spool file.
  EXPECT_EQ(GetJob(jobId)->bytesPrinted, 100u);
}

TEST_F(SpoolJobTest, AbortedAndMisusedDocuments) {
  auto printer = Open(u"W4 Null");
  ASSERT_NE(printer, nullptr);
  std::uint32_t written = 0;
  const std::uint8_t bytes[] = {1, 2, 3};
  // Without an open document both writing and ending must fail with the same code.
  SetLastError(0);
  EXPECT_FALSE(printer->WritePrinter(bytes, written));
  EXPECT_EQ(GetLastError(), ERROR_SPL_NO_STARTDOC);
  EXPECT_FALSE(printer->EndDocPrinter());
  EXPECT_EQ(GetLastError(), ERROR_SPL_NO_STARTDOC);

  const std::uint32_t jobId = printer->StartDocPrinter(u"cancelled");
  ASSERT_NE(jobId, 0u);
  EXPECT_EQ(printer->StartDocPrinter(u"second"), 0u);  // one document at a time on a handle
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // The refused second start must leave the first document open, so this write still succeeds.
  ASSERT_TRUE(printer->WritePrinter(bytes, written));
  EXPECT_TRUE(printer->AbortPrinter());
  // An aborted job can still be looked up; it is marked deleted and never printed.
  const auto job = GetJob(jobId);
  EXPECT_NE(job->status & kJobStatusDeleted, 0u);
  EXPECT_EQ(job->status & kJobStatusPrinted, 0u);
  // Aborting puts the handle back in the state it had before StartDocPrinter.
  EXPECT_FALSE(printer->WritePrinter(bytes, written));
  EXPECT_EQ(GetLastError(), ERROR_SPL_NO_STARTDOC);

  // A printer whose port no monitor serves cannot start a document.
  auto nowhere = Open(u"W4 Nowhere");
  // Opening this printer works, since the port is looked for only when a document starts.
  ASSERT_NE(nowhere, nullptr);
  EXPECT_EQ(nowhere->StartDocPrinter(u"lost"), 0u);
  EXPECT_EQ(GetLastError(), ERROR_UNKNOWN_PORT);
}

TEST_F(SpoolJobTest, PortsComeFromTheMonitorAndItsSettingsFromTheStore) {
  std::vector<PortEntry> ports;
  ASSERT_EQ(EnumPorts(ports), ERROR_SUCCESS);
  std::vector<std::u16string> names;
  for (const auto& p : ports) {
    names.push_back(p.portName);
    // This is the name the monitor gives with its ports; it differs from kMonitor, the name it was
    // added under, which FindPortMonitor returns below.
    EXPECT_EQ(p.monitorName, u"Kel QLP-W4 TCP/IP Port");
    EXPECT_EQ(p.portType, kPortTypeWrite);
  }
  // Sorted because the order of enumeration is not part of what is tested. The port of the Nowhere
  // printer must not appear, as no monitor has it.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::u16string>{u"KELFILE", u"KELNULL", u"KELTCP_REFUSED", u"KELTCP_STANDIN"}));
  std::u16string monitor;
  // The port was added in capitals, so this also checks that the lookup ignores case.
  EXPECT_EQ(FindPortMonitor(u"keltcp_standin", &monitor), ERROR_SUCCESS);
  EXPECT_EQ(monitor, kMonitor);

  // Opening a TCP/IP port writes the monitor's defaults back through the registry callbacks.
  auto printer = Open(u"W4 Raw");
  ASSERT_NE(printer, nullptr);
  // A document without any bytes is enough, because starting it opens the port.
  ASSERT_NE(printer->StartDocPrinter(u"settings"), 0u);
  ASSERT_TRUE(printer->EndDocPrinter());
  RegKey key;
  // The two values belong to the Ports key itself and not to the key of one port. The setup writes
  // nothing but Property values, so finding them shows that the monitor stored them.
  ASSERT_EQ(RegKey::Open(Hive::LocalMachine, std::u16string(kPrintKeyPath) + u"\\Monitors\\" + kMonitor + u"\\Ports",
                         KeyAccess::Read, key),
            RegStatus::Success);
  std::uint32_t value = 0;
  EXPECT_EQ(key.QueryDword(u"LprAckTimeout", value), RegStatus::Success);
  EXPECT_EQ(value, 180u);
  EXPECT_EQ(key.QueryDword(u"StatusUpdateInterval", value), RegStatus::Success);
  EXPECT_EQ(value, 10u);
}

}  // namespace
}  // namespace plat

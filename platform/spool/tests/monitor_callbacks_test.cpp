// The registry callbacks and services the spooler hands a monitor, called as a monitor calls them.
#include <dlfcn.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/base/text.h"
#include "platform/spool/last_error.h"
#include "platform/spool/printer_store.h"
#include "platform/spool/tests/spool_test_support.h"
#include "platform/spool/tests/test_monitor.h"
#include "platform/system/settings_store.h"

namespace plat {
namespace {

namespace err = monitor_error;
namespace reg = monitor_reg;

constexpr char16_t kMonitor[] = u"Callback Test Monitor";

class MonitorCallbacksTest : public ::testing::Test {
 protected:
  // The monitor stays loaded for the process, with the root it got when first loaded.
  static void SetUpTestSuite() {
    static testing::SpoolFolder folder("callbacks");
    folder_ = &folder;
    ASSERT_EQ(AddPrintMonitor(kMonitor, FromUtf8(TEST_MONITOR_LIBRARY)), ERROR_SUCCESS);
    std::vector<PortEntry> ports;
    ASSERT_EQ(EnumPorts(ports), ERROR_SUCCESS);  // loads every registered monitor
    void* library = dlopen(TEST_MONITOR_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(library, nullptr);
    using InitOf = const MonitorInit* (*)(int*);
    int initialised = 0;
    init_ = reinterpret_cast<InitOf>(dlsym(library, "TestMonitorInit"))(&initialised);
    EXPECT_EQ(initialised, 1);
    state_ = reinterpret_cast<testing::TestMonitorStateFn>(dlsym(library, testing::kTestMonitorState))();
    dlclose(library);
    testing::AddTestDriver(u"Test Label Driver");
  }
  void SetUp() override {
    folder_->Activate();
    ASSERT_NE(init_, nullptr);
    r_ = init_->registry;
    s_ = init_->spooler;
    root_ = init_->registryRoot;
  }

  static std::u16string MonitorKeyPath() { return std::u16string(kPrintKeyPath) + u"\\Monitors\\" + kMonitor; }

  // A printer on the test monitor's port, with the port's behaviour reset.
  std::unique_ptr<SpoolPrinter> PortPrinter(const std::u16string& name) {
    *state_ = testing::TestMonitorState();
    PrinterRecord record;
    record.printerName = name;
    record.driverName = u"Test Label Driver";
    record.portName = u"TESTPORT";
    EXPECT_EQ(AddPrinter(record), ERROR_SUCCESS);
    return OpenSpoolPrinter(name, PrinterAccess::Default);
  }

  static testing::SpoolFolder* folder_;
  static const MonitorInit* init_;
  static testing::TestMonitorState* state_;
  const MonitorRegistry* r_ = nullptr;
  SpoolerHandle s_ = nullptr;
  RegKeyHandle root_ = nullptr;
};

testing::SpoolFolder* MonitorCallbacksTest::folder_ = nullptr;
const MonitorInit* MonitorCallbacksTest::init_ = nullptr;
testing::TestMonitorState* MonitorCallbacksTest::state_ = nullptr;

TEST_F(MonitorCallbacksTest, KeysAndValuesLiveInTheSettingsStoreBelowTheMonitorsKey) {
  ASSERT_EQ(init_->size, sizeof(MonitorInit));
  ASSERT_EQ(r_->size, sizeof(MonitorRegistry));
  RegKeyHandle port = nullptr;
  std::uint32_t disposition = 0;
  ASSERT_EQ(r_->createKey(root_, u"Ports\\P1", 0, reg::kKeyAllAccess, &port, &disposition, s_), 0);
  EXPECT_EQ(disposition, reg::kCreatedNewKey);
  RegKeyHandle again = nullptr;
  ASSERT_EQ(r_->createKey(root_, u"PORTS\\p1", 0, reg::kKeyAllAccess, &again, &disposition, s_), 0);
  EXPECT_EQ(disposition, reg::kOpenedExistingKey);
  EXPECT_EQ(r_->closeKey(again, s_), 0);

  const std::uint8_t property[5] = {1, 2, 3, 4, 5};
  ASSERT_EQ(r_->setValue(port, u"Property", reg::kTypeBinary, property, 5, s_), 0);
  // Another reader of the store sees it where the monitor's key is.
  RegKey stored;
  ASSERT_EQ(RegKey::Open(Hive::LocalMachine, MonitorKeyPath() + u"\\Ports\\P1", KeyAccess::Read, stored),
            RegStatus::Success);
  std::vector<std::uint8_t> bytes;
  ASSERT_EQ(stored.QueryBinary(u"Property", bytes), RegStatus::Success);
  EXPECT_EQ(bytes, std::vector<std::uint8_t>(property, property + 5));

  std::uint32_t type = 0, size = 0;
  EXPECT_EQ(r_->queryValue(port, u"property", &type, nullptr, &size, s_), 0);
  EXPECT_EQ(size, 5u);
  EXPECT_EQ(type, reg::kTypeBinary);
  std::uint8_t buffer[8] = {};
  size = 4;
  EXPECT_EQ(r_->queryValue(port, u"Property", &type, buffer, &size, s_), std::int32_t(err::kMoreData));
  EXPECT_EQ(size, 5u);
  size = sizeof buffer;
  EXPECT_EQ(r_->queryValue(port, u"Property", &type, buffer, &size, s_), 0);
  EXPECT_EQ(size, 5u);
  EXPECT_EQ(buffer[4], 5);
  EXPECT_EQ(r_->queryValue(port, u"Missing", &type, buffer, &size, s_), std::int32_t(err::kFileNotFound));

  RegKeyHandle ports = nullptr;
  ASSERT_EQ(r_->openKey(root_, u"Ports", reg::kKeyRead, &ports, s_), 0);
  char16_t name[8];
  std::uint32_t chars = 2;
  EXPECT_EQ(r_->enumKey(ports, 0, name, &chars, s_), std::int32_t(err::kMoreData));
  chars = 8;
  ASSERT_EQ(r_->enumKey(ports, 0, name, &chars, s_), 0);
  EXPECT_EQ(std::u16string(name), u"P1");
  EXPECT_EQ(chars, 2u);
  chars = 8;
  EXPECT_EQ(r_->enumKey(ports, 1, name, &chars, s_), std::int32_t(err::kNoMoreItems));
  // A key opened for reading takes no changes.
  EXPECT_EQ(r_->setValue(ports, u"LprAckTimeout", reg::kTypeDword, property, 4, s_), std::int32_t(err::kAccessDenied));

  char16_t valueName[16];
  chars = 16;
  size = sizeof buffer;
  ASSERT_EQ(r_->enumValue(port, 0, valueName, &chars, &type, buffer, &size, s_), 0);
  EXPECT_EQ(std::u16string(valueName), u"Property");
  EXPECT_EQ(size, 5u);
  chars = 16;
  EXPECT_EQ(r_->enumValue(port, 1, valueName, &chars, &type, buffer, &size, s_), std::int32_t(err::kNoMoreItems));

  EXPECT_EQ(r_->deleteValue(port, u"Property", s_), 0);
  EXPECT_EQ(r_->deleteValue(port, u"Property", s_), std::int32_t(err::kFileNotFound));
  EXPECT_EQ(r_->closeKey(port, s_), 0);
  EXPECT_EQ(r_->deleteKey(ports, u"P1", s_), std::int32_t(err::kAccessDenied));  // read-only parent
  EXPECT_EQ(r_->closeKey(ports, s_), 0);
  ASSERT_EQ(r_->openKey(root_, u"Ports", reg::kKeyAllAccess, &ports, s_), 0);
  EXPECT_EQ(r_->deleteKey(ports, u"P1", s_), 0);
  EXPECT_EQ(r_->openKey(root_, u"Ports\\P1", reg::kKeyRead, &port, s_), std::int32_t(err::kFileNotFound));
  EXPECT_EQ(r_->closeKey(ports, s_), 0);
}

TEST_F(MonitorCallbacksTest, HandlesAreCheckedAndTheRootStaysOpen) {
  RegKeyHandle key = nullptr;
  ASSERT_EQ(r_->createKey(root_, u"Scratch", 0, reg::kKeyAllAccess, &key, nullptr, s_), 0);
  EXPECT_EQ(r_->closeKey(root_, s_), std::int32_t(err::kInvalidHandle));
  EXPECT_EQ(r_->closeKey(key, s_), 0);
  // A closed handle, or one that was never given out, is refused rather than followed.
  EXPECT_EQ(r_->closeKey(key, s_), std::int32_t(err::kInvalidHandle));
  std::uint32_t size = 0;
  EXPECT_EQ(r_->queryValue(key, u"x", nullptr, nullptr, &size, s_), std::int32_t(err::kInvalidHandle));
  int notAKey = 0;
  EXPECT_EQ(r_->setValue(&notAKey, u"x", reg::kTypeDword, nullptr, 0, s_), std::int32_t(err::kInvalidHandle));
  RegKeyHandle child = nullptr;
  EXPECT_EQ(r_->openKey(&notAKey, u"Scratch", reg::kKeyRead, &child, s_), std::int32_t(err::kInvalidHandle));
  // The root is usable after the refused close.
  ASSERT_EQ(r_->openKey(root_, u"Scratch", reg::kKeyRead, &child, s_), 0);
  EXPECT_EQ(r_->closeKey(child, s_), 0);
}

TEST_F(MonitorCallbacksTest, ServicesReachTheStoreAndTheJobTable) {
  const SpoolerServices* services = init_->services;
  ASSERT_NE(services, nullptr);
  ASSERT_EQ(services->size, sizeof(SpoolerServices));
  services->setLastError(err::kTimeout);
  EXPECT_EQ(GetLastError(), err::kTimeout);

  PrinterHandle printer = nullptr;
  EXPECT_FALSE(services->openPrinter(u"No Such Printer", &printer));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PRINTER_NAME);

  PrinterRecord record;
  record.printerName = u"Callback Printer";
  record.driverName = u"Test Label Driver";
  record.portName = u"NONE";
  ASSERT_EQ(AddPrinter(record), ERROR_SUCCESS);
  ASSERT_TRUE(services->openPrinter(u"Callback Printer", &printer));
  std::uint32_t status = 0;
  char16_t document[8];
  EXPECT_FALSE(services->getJob(printer, 999999, document, 8, &status));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_FALSE(services->setJobStatus(printer, 999999, kJobStatusError));
  EXPECT_FALSE(services->setJobCommand(printer, 999999, kJobControlSentToPrinter));
  services->closePrinter(printer);
}

TEST_F(MonitorCallbacksTest, APortThatTakesPartsGetsTheRestAgain) {
  auto printer = PortPrinter(u"Short Writes");
  ASSERT_NE(printer, nullptr);
  state_->maxTake = 1000;
  std::vector<std::uint8_t> bytes(10500);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7);
  const std::uint32_t jobId = printer->StartDocPrinter(u"parts");
  std::uint32_t written = 0;
  ASSERT_TRUE(printer->WritePrinter(bytes, written));
  ASSERT_EQ(written, bytes.size());
  ASSERT_TRUE(printer->EndDocPrinter());
  EXPECT_EQ(state_->lastJobId, jobId);
  EXPECT_EQ(state_->received, bytes.size());
  std::uint64_t hash = testing::TestMonitorState().hash;
  for (std::uint8_t b : bytes) hash = (hash ^ b) * 1099511628211ull;
  EXPECT_EQ(state_->hash, hash);
  EXPECT_GE(state_->writes, 11);
  EXPECT_EQ(state_->ends, 1);
  // No word from the monitor that the job went out: printed, but not complete.
  EXPECT_EQ(GetJob(jobId)->status & (kJobStatusPrinted | kJobStatusComplete), kJobStatusPrinted);
}

TEST_F(MonitorCallbacksTest, APortThatFailsOrTakesNothingEndsTheJobInError) {
  struct Case {
    std::uint64_t failAfter;
    bool takeNothing;
    std::uint32_t error;
  } cases[] = {{2000, false, err::kTimeout}, {0, true, ERROR_WRITE_FAULT}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    auto printer = PortPrinter(u"Failing " + FromUtf8(std::to_string(c.error)));
    ASSERT_NE(printer, nullptr);
    state_->maxTake = 1000;
    state_->failAfter = c.failAfter;
    state_->takeNothing = c.takeNothing;
    const std::uint32_t jobId = printer->StartDocPrinter(u"fails");
    std::vector<std::uint8_t> bytes(5000, 1);
    std::uint32_t written = 0;
    ASSERT_TRUE(printer->WritePrinter(bytes, written));
    SetLastError(0);
    EXPECT_FALSE(printer->EndDocPrinter());
    EXPECT_EQ(GetLastError(), c.error);
    const auto job = GetJob(jobId);
    EXPECT_NE(job->status & kJobStatusError, 0u);
    EXPECT_EQ(job->status & kJobStatusPrinted, 0u);
    EXPECT_EQ(job->error, c.error);
    EXPECT_EQ(job->bytesPrinted, c.failAfter);
    EXPECT_EQ(state_->ends, 1);  // the port is given back its job's end all the same
    ASSERT_EQ(DeletePrinter(printer->name()), ERROR_SUCCESS);
  }
}

// The state letter of one of this process's threads ('\0' once it is gone).
char ThreadState(long thread) {
  std::ifstream stat("/proc/self/task/" + std::to_string(thread) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), {});
  const std::size_t close = text.rfind(')');
  return close == std::string::npos || close + 2 >= text.size() ? '\0' : text[close + 2];
}

// Polls (without timing anything) until `done`, for at most 20 s.
bool Eventually(const std::function<bool()>& done) {
  for (int i = 0; i < 2000; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return done();
}

// While a printer handle is open, the worker that sent one job waits for the next and takes it,
// whatever became of the one before; it ends with the last handle. A job whose worker only waits
// when the document ends ("settled": its bytes went out, or its port failed, before the end) is
// ended by its owner; the results are the same either way, and the owner's last error is left
// alone on success. Each job sends its own bytes only, whatever the jobs before it spooled.
TEST_F(MonitorCallbacksTest, AKeptWorkerTakesJobsInTurnAndEndsWithTheLastHandle) {
  auto printer = PortPrinter(u"Kept Worker");
  ASSERT_NE(printer, nullptr);
  constexpr std::uint32_t kCallersError = 1234;
  struct Case {
    const char* what;
    std::size_t size;
    std::uint64_t failAfter;
    bool settled;
  } cases[] = {
      {"first", 5000, 0, false},
      {"failing", 5000, 2000, false},
      {"after the failure", 5000, 0, false},
      {"settled", 5000, 0, true},
      {"settled and failed", 5000, 2000, true},
      {"settled and empty", 0, 0, true},
      {"shorter than the ones before", 3000, 0, false},
  };
  long worker = 0;
  std::uint8_t seed = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::uint8_t> bytes(c.size);
    ++seed;
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 13 + seed);
    state_->maxTake = 1000;
    state_->failAfter = c.failAfter;
    const bool printed = c.failAfter == 0;
    const int startsBefore = state_->starts;
    const std::uint32_t jobId = printer->StartDocPrinter(u"in turn");
    ASSERT_NE(jobId, 0u);
    std::uint32_t written = 0;
    if (c.size != 0) {
      ASSERT_TRUE(printer->WritePrinter(bytes, written));
    }
    if (c.settled) {
      ASSERT_TRUE(Eventually([&] {
        const auto job = GetJob(jobId);
        return state_->starts == startsBefore + 1 && (job->bytesPrinted == c.size || job->error != 0) &&
               ThreadState(state_->startThread) == 'S';
      }));
    }
    SetLastError(kCallersError);
    EXPECT_EQ(printer->EndDocPrinter(), printed);
    EXPECT_EQ(GetLastError(), printed ? kCallersError : err::kTimeout);
    const auto job = GetJob(jobId);
    ASSERT_TRUE(job);
    EXPECT_TRUE(job->ended);
    EXPECT_EQ(job->totalBytes, c.size);
    EXPECT_EQ(job->bytesPrinted, printed ? c.size : c.failAfter);
    EXPECT_EQ(job->error, printed ? 0u : err::kTimeout);
    EXPECT_EQ((job->status & kJobStatusPrinted) != 0, printed);
    EXPECT_EQ((job->status & kJobStatusError) != 0, !printed);
    EXPECT_EQ(state_->starts, startsBefore + 1);
    EXPECT_EQ(state_->ends, startsBefore + 1);
    EXPECT_EQ(state_->received, printed ? c.size : c.failAfter);
    std::uint64_t hash = testing::TestMonitorState().hash;
    for (std::size_t i = 0; i < state_->received; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
    EXPECT_EQ(state_->hash, hash);
    if (c.settled && printed) {
      EXPECT_EQ(state_->endThread, ::gettid()) << "the owner ended the job";
    }
    if (worker != 0) {
      EXPECT_EQ(state_->startThread, worker) << "the kept worker started the job";
    }
    worker = state_->startThread;
    // The worker gets back to waiting for a job once it has let this one go.
    ASSERT_TRUE(Eventually([&] { return ThreadState(worker) == 'S'; }));
  }
  ASSERT_NE(ThreadState(worker), '\0');
  printer.reset();
  EXPECT_TRUE(Eventually([&] { return ThreadState(worker) == '\0'; })) << "the worker ends with the last handle";
  ASSERT_EQ(DeletePrinter(u"Kept Worker"), ERROR_SUCCESS);
}

// A child made by fork while this process keeps a worker has no such thread: its own jobs get
// their own worker, and it ends without waiting for the parent's.
TEST_F(MonitorCallbacksTest, AForkedChildPrintsWithoutTheParentsWorker) {
  auto printer = PortPrinter(u"Forking");
  ASSERT_NE(printer, nullptr);
  ASSERT_NE(printer->StartDocPrinter(u"parent"), 0u);
  ASSERT_TRUE(printer->EndDocPrinter());
  const long parentWorker = state_->startThread;
  ASSERT_TRUE(Eventually([&] { return ThreadState(parentWorker) == 'S'; }));
  const pid_t child = ::fork();
  if (child == 0) {
    ::alarm(30);  // a child left waiting ends rather than stall the suite
    const std::uint8_t bytes[] = {1, 2, 3};
    std::uint32_t written = 0;
    const bool printed = printer->StartDocPrinter(u"child") != 0 && printer->WritePrinter(bytes, written) &&
                         printer->EndDocPrinter() && state_->startThread != parentWorker;
    printer.reset();
    ::_exit(printed ? 0 : 1);
  }
  int status = -1;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0);
  // The parent's worker is still there for the parent's next job.
  ASSERT_NE(printer->StartDocPrinter(u"parent again"), 0u);
  ASSERT_TRUE(printer->EndDocPrinter());
  EXPECT_EQ(state_->startThread, parentWorker);
  printer.reset();
  ASSERT_EQ(DeletePrinter(u"Forking"), ERROR_SUCCESS);
}

// From here on this process makes no thread, as one out of threads: clone and clone3 fail with
// EAGAIN (fork too: call it only in a child that forks no further).
bool RefuseNewThreads() {
  sock_filter filter[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_clone3, 2, 0),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_clone, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EAGAIN),
  };
  sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
  return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// A job no thread can be made for does not start, says why, and leaves no document open: the
// program asking goes on (it used to end on the thread's exception, taking the open label along).
TEST_F(MonitorCallbacksTest, AJobNoThreadCanBeMadeForDoesNotStart) {
  auto printer = PortPrinter(u"No Threads");
  ASSERT_NE(printer, nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    ::alarm(30);
    if (!RefuseNewThreads()) ::_exit(2);
    const bool refused = printer->StartDocPrinter(u"child") == 0 && GetLastError() == ERROR_NOT_ENOUGH_MEMORY;
    const std::uint8_t bytes[] = {1};
    std::uint32_t written = 0;
    const bool noDocument = !printer->WritePrinter(bytes, written) && GetLastError() == ERROR_SPL_NO_STARTDOC;
    ::_exit(refused && noDocument ? 0 : 1);
  }
  int status = -1;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  ASSERT_NE(printer->StartDocPrinter(u"parent"), 0u);
  ASSERT_TRUE(printer->EndDocPrinter());
  printer.reset();
  ASSERT_EQ(DeletePrinter(u"No Threads"), ERROR_SUCCESS);
  if (code == 2) GTEST_SKIP() << "this system refuses the filter";
  EXPECT_EQ(code, 0);
}

TEST_F(MonitorCallbacksTest, APortOpensOnceAndClosesWithItsLastPrinter) {
  for (const auto& p : EnumPrinters()) ASSERT_EQ(DeletePrinter(p.printerName), ERROR_SUCCESS);
  ClosePorts();
  auto first = PortPrinter(u"First");
  auto second = OpenSpoolPrinter(u"First", PrinterAccess::Default);
  PrinterRecord other;
  other.printerName = u"Second";
  other.driverName = u"Test Label Driver";
  other.portName = u"testport";
  ASSERT_EQ(AddPrinter(other), ERROR_SUCCESS);
  auto third = OpenSpoolPrinter(u"Second", PrinterAccess::Default);
  ASSERT_TRUE(first && second && third);
  for (SpoolPrinter* p : {first.get(), second.get(), third.get()}) {
    ASSERT_NE(p->StartDocPrinter(u"doc"), 0u);
    ASSERT_TRUE(p->EndDocPrinter());
  }
  EXPECT_EQ(state_->opens, 1);
  EXPECT_EQ(state_->starts, 3);
  ASSERT_EQ(DeletePrinter(u"First"), ERROR_SUCCESS);
  EXPECT_EQ(state_->closes, 0);  // "Second" still prints there
  ASSERT_EQ(DeletePrinter(u"Second"), ERROR_SUCCESS);
  EXPECT_EQ(state_->closes, 1);
  auto again = PortPrinter(u"Third");
  ASSERT_NE(again->StartDocPrinter(u"doc"), 0u);
  ASSERT_TRUE(again->EndDocPrinter());
  EXPECT_EQ(state_->opens, 1);  // counted from the reset in PortPrinter
  ClosePorts();
  EXPECT_EQ(state_->closes, 1);
  ASSERT_EQ(DeletePrinter(u"Third"), ERROR_SUCCESS);
}

}  // namespace
}  // namespace plat

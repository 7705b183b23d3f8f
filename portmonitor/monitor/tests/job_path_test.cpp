#include "portmonitor/monitor/job_path.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <thread>

#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/base/text.h"
#include "platform/system/shared_memory.h"
#include "portmonitor/monitor/monitor_clock.h"
#include "portmonitor/monitor/monitor_entry.h"
#include "portmonitor/monitor/monitor_errors.h"
#include "portmonitor/monitor/port_job.h"
#include "portmonitor/monitor/tests/memory_registry.h"
#include "portmonitor/monitor/tests/printer_stand_in.h"

namespace qlport {
namespace {

namespace reg = plat::monitor_reg;
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::FakeSpooler;
using testing::MemoryRegistry;
using testing::PrinterStandIn;

class FixedClock : public MonitorClock {
 public:
  LocalTime Now() override { return now; }
  LocalTime now{2026, 3, 4, 5, 6, 7};
};

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class JobPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::path(::testing::TempDir()) / ("qlport_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    SetClock(&clock_);
  }
  void TearDown() override {
    UnloadMonitor();
    SetClock(nullptr);
    fs::remove_all(folder_);
  }

  void AddPort(const std::u16string& name, const std::vector<std::uint8_t>& bytes) {
    registry_.SetValue(u"Ports\\" + name, u"Property", reg::kTypeBinary, bytes);
  }
  void AddPort(const std::u16string& name, const PortProperty& p) {
    const auto b = p.ToBytes();
    AddPort(name, std::vector<std::uint8_t>(b.begin(), b.end()));
  }
  PortProperty FileProperty(std::u16string_view prefix = u"ROZ", std::u16string_view extension = u"PRN") {
    PortProperty p;
    p.kind = kPortKindFile;
    SetFieldText(p.filePrefix, prefix);
    SetFieldText(p.fileExtension, extension);
    SetFieldText(p.fileFolder, plat::FromUtf8(folder_.string()));
    p.fileOutputEnabled = 1;
    return p;
  }

  plat::PortHandle Open(const std::u16string& name) {
    if (!t_) {
      init_ = registry_.Init(spooler_.services());
      t_ = InitializeMonitor(&init_, &monitor_);
      EXPECT_NE(t_, nullptr);
      if (!t_) return nullptr;
    }
    plat::PortHandle port = nullptr;
    EXPECT_TRUE(t_->OpenPort(monitor_, name.c_str(), &port));
    return port;
  }

  bool Start(plat::PortHandle port, std::uint32_t jobId = 7) {
    return t_->StartDocPort(port, u"QLP-W4 Printer", jobId, 1, nullptr);
  }

  // Writes like the spooler: until every byte is taken or a write fails.
  bool WriteAll(plat::PortHandle port, const std::vector<std::uint8_t>& bytes, std::size_t chunk,
                std::uint64_t* taken = nullptr) {
    std::size_t done = 0;
    while (done < bytes.size()) {
      const std::uint32_t n = std::uint32_t(std::min(chunk, bytes.size() - done));
      std::uint32_t written = 0;
      if (!t_->WritePort(port, bytes.data() + done, n, &written)) {
        if (taken) *taken = done;
        return false;
      }
      EXPECT_LE(written, n);
      done += written;
    }
    if (taken) *taken = done;
    return true;
  }

  std::vector<fs::path> Files() const {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(folder_)) files.push_back(e.path());
    return files;
  }

  fs::path folder_;
  FixedClock clock_;
  MemoryRegistry registry_;
  FakeSpooler spooler_;
  plat::MonitorInit init_{};
  plat::MonitorHandle monitor_ = nullptr;
  plat::MonitorFunctions* t_ = nullptr;
};

TEST_F(JobPathTest, RawJobReachesThePrinterAndTheSpoolerHearsOfIt) {
  PrinterStandIn printer;
  AddPort(u"KELTCP", testing::TcpPortPropertyBytes(printer.port()));
  spooler_.AddJob(7, u"Sign.lpb");
  plat::PortHandle port = Open(u"keltcp");
  ASSERT_NE(port, nullptr);
  const auto job = testing::JobBytes(3 << 20);
  ASSERT_TRUE(Start(port));
  EXPECT_EQ(static_cast<PortRecord*>(port)->documentName, u"Sign.lpb");
  ASSERT_TRUE(WriteAll(port, job, 256 * 1024));
  ASSERT_TRUE(t_->EndDocPort(port));
  ASSERT_TRUE(t_->ClosePort(port));
  ASSERT_TRUE(printer.WaitForEnded(1, 10s));
  const auto c = printer.connections();
  ASSERT_EQ(c.size(), 1u);  // no status port: one connection
  EXPECT_EQ(c[0].bytes, job.size());
  EXPECT_EQ(c[0].hash, PrinterStandIn::Hash(job.data(), job.size()));
  EXPECT_EQ(spooler_.job(7).sentToPrinter, 1);
  EXPECT_EQ(spooler_.openPrinters(), 0);
}

TEST_F(JobPathTest, OpeningATcpPortStoresMissingPortsSettings) {
  PrinterStandIn printer;
  AddPort(u"KELTCP", testing::TcpPortPropertyBytes(printer.port()));
  registry_.SetDword(u"Ports", u"StatusUpdateInterval", 1);
  plat::PortHandle port = Open(u"KELTCP");
  ASSERT_NE(port, nullptr);
  const TcpPortSettings& s = static_cast<PortRecord*>(port)->property.tcp;
  EXPECT_EQ(s.lprAckTimeout, 180u);
  EXPECT_EQ(s.statusUpdateEnabled, 1u);
  EXPECT_EQ(s.statusUpdateInterval, 10u);  // below 2 is taken as 10 ...
  EXPECT_EQ(registry_.GetValue(u"Ports", u"StatusUpdateInterval")->data[0], 1);  // ... and stays stored
  EXPECT_EQ(registry_.GetValue(u"Ports", u"LprAckTimeout")->data[0], 180);
  EXPECT_EQ(registry_.GetValue(u"Ports", u"StatusUpdateEnabled")->type, reg::kTypeDword);
}

TEST_F(JobPathTest, TheStatusConnectionOpensWithTheJobAndClosesLast) {
  PrinterStandIn printer, status;
  AddPort(u"KELTCP", testing::TcpPortPropertyBytes(printer.port(), status.port()));
  plat::PortHandle port = Open(u"KELTCP");
  ASSERT_TRUE(Start(port));
  ASSERT_TRUE(status.WaitForAccepted(1, 5s));
  ASSERT_TRUE(WriteAll(port, testing::JobBytes(1000), 1000));
  EXPECT_FALSE(status.WaitForEnded(1, 50ms));  // open while the job runs
  ASSERT_TRUE(t_->EndDocPort(port));
  ASSERT_TRUE(printer.WaitForEnded(1, 5s));
  ASSERT_TRUE(status.WaitForEnded(1, 5s));
  const auto data = printer.connections().at(0);
  const auto stat = status.connections().at(0);
  EXPECT_EQ(data.bytes, 1000u);
  EXPECT_EQ(stat.bytes, 0u);  // it carries nothing
}

TEST_F(JobPathTest, JobStartFailuresReportTheirCause) {
  PrinterStandIn printer, status;
  const testing::RefusingPort refusing;
  const std::uint16_t closed = refusing.port();
  AddPort(u"REFUSED", testing::TcpPortPropertyBytes(closed, status.port(), 0));
  AddPort(u"NOSTATUS", testing::TcpPortPropertyBytes(printer.port(), closed, 0));
  auto noHost = testing::TcpPortPropertyBytes(printer.port());
  std::fill(noHost.begin() + 504 + 626, noHost.begin() + 504 + 724, 0);
  AddPort(u"NOHOST", noHost);

  struct Case { const char16_t* port; std::uint32_t error; };
  for (const Case c : {Case{u"REFUSED", err::kNotReady}, Case{u"NOSTATUS", err::kOpenFailed},
                       Case{u"NOHOST", err::kInvalidParameter}}) {
    SCOPED_TRACE(plat::ToUtf8(c.port));
    plat::PortHandle port = Open(c.port);
    FakeSpooler::ClearLastError();
    EXPECT_FALSE(Start(port));
    EXPECT_EQ(GetLastError(), c.error);
    EXPECT_EQ(FakeSpooler::LastError(), c.error);
    // No document started: writes are refused, nothing claims to have been sent.
    std::uint32_t written = 5;
    const std::uint8_t b[1] = {1};
    EXPECT_FALSE(t_->WritePort(port, b, 1, &written));
    EXPECT_EQ(GetLastError(), err::kInvalidParameter);
    EXPECT_FALSE(t_->EndDocPort(port));
    EXPECT_TRUE(t_->ClosePort(port));
  }
  // The data connection of the job whose status connection failed was closed again.
  ASSERT_TRUE(printer.WaitForEnded(1, 5s));
  EXPECT_EQ(printer.connections().at(0).bytes, 0u);
  // The status connection follows the data connection: without a printer it is never opened.
  EXPECT_TRUE(status.connections().empty());
  EXPECT_EQ(spooler_.openPrinters(), 0);
}

TEST_F(JobPathTest, AResetEndsTheJobWithoutClaimingTheRest) {
  PrinterStandIn printer(PrinterStandIn::Mode::kReset, 64 * 1024);
  AddPort(u"KELTCP", testing::TcpPortPropertyBytes(printer.port()));
  plat::PortHandle port = Open(u"KELTCP");
  ASSERT_TRUE(Start(port));
  const auto job = testing::JobBytes(64 << 20);
  std::size_t done = 0;
  std::uint32_t failure = 0;
  for (int i = 0; i < 1000 && done < job.size(); ++i) {
    std::uint32_t written = 0;
    const std::uint32_t n = std::uint32_t(std::min<std::size_t>(1 << 20, job.size() - done));
    if (!t_->WritePort(port, job.data() + done, n, &written)) {
      failure = GetLastError();
      EXPECT_EQ(written, 0u);
      break;
    }
    EXPECT_GT(written, 0u);
    // A write cut short by the reset keeps what went out and says why it stopped.
    if (written < n) {
      EXPECT_EQ(GetLastError(), err::kNotReady);
    }
    done += written;
  }
  EXPECT_LT(done, job.size());
  EXPECT_GE(done, 64u * 1024);
  // Either the write that met the reset failed outright (not ready), or it kept its partial
  // count and the next one finds the connection gone.
  EXPECT_TRUE(failure == err::kNotReady || failure == err::kInvalidParameter) << failure;
  EXPECT_FALSE(static_cast<PortRecord*>(port)->connection.dataSocket.valid());
  // Bytes of the job already went out: no second connection, the job cannot go on.
  std::uint32_t written = 7;
  EXPECT_FALSE(t_->WritePort(port, job.data() + done, 1000, &written));
  EXPECT_EQ(GetLastError(), err::kInvalidParameter);
  EXPECT_EQ(written, 0u);
  EXPECT_EQ(printer.connections().size(), 1u);
  // The rest never reached the printer: the job is not taken as sent.
  EXPECT_FALSE(t_->EndDocPort(port));
  EXPECT_EQ(GetLastError(), err::kNotReady);
}

TEST_F(JobPathTest, APrinterThatResetsBeforeTakingTheEndFailsTheJob) {
  // The printer takes 8 KB, leaves the rest unread and resets once the job's data has ended:
  // every write succeeded, yet most of the job is lost.
  PrinterStandIn printer(PrinterStandIn::Mode::kResetAtEnd, 8 * 1024);
  AddPort(u"KELTCP", testing::TcpPortPropertyBytes(printer.port(), 0, 2000));
  spooler_.AddJob(7, u"Lost job");
  plat::PortHandle port = Open(u"KELTCP");
  ASSERT_TRUE(Start(port));
  ASSERT_TRUE(WriteAll(port, testing::JobBytes(40 * 1024), 4096));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(t_->EndDocPort(port));
  EXPECT_EQ(GetLastError(), err::kNotReady);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
  EXPECT_EQ(spooler_.job(7).sentToPrinter, 0);
  EXPECT_EQ(spooler_.openPrinters(), 0);
  EXPECT_FALSE(static_cast<PortRecord*>(port)->connection.dataSocket.valid());
}

TEST_F(JobPathTest, TheEndOfAJobIsBoundedByItsTimeOuts) {
  // Time-outs of a test port: 200 ms readiness wait, 300 ms read and write budgets.
  const plat::CommTimeouts timeouts{0, 0, 300, 0, 300};
  struct Case {
    const char* what;
    PrinterStandIn::Mode mode;
    std::size_t jobBytes;
    std::chrono::milliseconds least;  // the bound that must have passed first
  };
  const Case cases[] = {
      // The close waits for the queued bytes: at most the write budget plus one wait.
      {"stalled printer", PrinterStandIn::Mode::kStopReading, 64 << 20, 450ms},
      {"slowly reading printer", PrinterStandIn::Mode::kReadSlowly, 64 << 20, 450ms},
      // The drain after our end of data: at most the read budget.
      {"endlessly talking printer", PrinterStandIn::Mode::kChatter, 1000, 250ms},
  };
  // The monitor reads its ports once, at the first open.
  std::vector<std::unique_ptr<PrinterStandIn>> printers;
  for (const Case& c : cases) {
    printers.push_back(std::make_unique<PrinterStandIn>(c.mode));
    AddPort(plat::FromUtf8(c.what), testing::TcpPortPropertyBytes(printers.back()->port(), 0, 200));
  }
  std::uint32_t jobId = 20;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::u16string name = plat::FromUtf8(c.what);
    spooler_.AddJob(++jobId, u"Endless");
    plat::PortHandle port = Open(name);
    ASSERT_TRUE(t_->SetPortTimeOuts(port, &timeouts, 0));
    ASSERT_TRUE(Start(port, jobId));
    const auto job = testing::JobBytes(c.jobBytes);
    std::uint32_t written = 0;
    ASSERT_TRUE(t_->WritePort(port, job.data(), std::uint32_t(job.size()), &written));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(t_->EndDocPort(port));
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(GetLastError(), err::kTimeout);
    EXPECT_GE(took, c.least);
    // Only a close that never gave up takes as long as this: twenty times its budgets.
    EXPECT_LT(took, 10s);
    EXPECT_EQ(spooler_.job(jobId).sentToPrinter, 0);
    EXPECT_TRUE(t_->ClosePort(port));
  }
}

TEST_F(JobPathTest, APrinterThatStopsReadingIsNotReadyAndADeletedJobEndsWithoutWaiting) {
  PrinterStandIn printer(PrinterStandIn::Mode::kStopReading);
  PrinterStandIn status;
  AddPort(u"KELTCP", testing::TcpPortPropertyBytes(printer.port(), status.port(), 300));
  spooler_.AddJob(7, u"Big job");
  plat::PortHandle port = Open(u"KELTCP");
  ASSERT_TRUE(Start(port));
  const auto job = testing::JobBytes(64 << 20);
  std::uint32_t written = 0;
  // The first write takes what fits and succeeds with that count; the next one takes nothing.
  ASSERT_TRUE(t_->WritePort(port, job.data(), std::uint32_t(job.size()), &written));
  EXPECT_GT(written, 0u);
  EXPECT_LT(written, job.size());
  EXPECT_EQ(GetLastError(), err::kNotReady);
  std::uint32_t again = 9;
  EXPECT_FALSE(t_->WritePort(port, job.data() + written, std::uint32_t(job.size() - written), &again));
  EXPECT_EQ(again, 0u);
  EXPECT_EQ(GetLastError(), err::kNotReady);
  EXPECT_TRUE(static_cast<PortRecord*>(port)->connection.dataSocket.valid());  // still the printer's

  // The user deletes the job while the close waits for the printer; until then the status
  // connection stays open: it is closed after the data connection.
  std::thread user([&] {
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(status.WaitForAccepted(1, 1s));
    EXPECT_FALSE(status.WaitForEnded(1, 10ms));
    spooler_.SetJobStatus(7, plat::kJobStatusDeleting);
  });
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(t_->EndDocPort(port));
  user.join();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 15s);
  EXPECT_TRUE(status.WaitForEnded(1, 5s));
  EXPECT_TRUE(t_->ClosePort(port));
}

TEST_F(JobPathTest, ASecondStartLeavesTheRunningJobAlone) {
  AddPort(u"NUL", PortProperty{});
  plat::PortHandle port = Open(u"NUL");
  spooler_.AddJob(7, u"first");
  ASSERT_TRUE(t_->StartDocPort(port, u"First printer", 7, 1, nullptr));
  EXPECT_FALSE(t_->StartDocPort(port, u"Second printer", 8, 1, nullptr));
  EXPECT_EQ(GetLastError(), err::kInvalidParameter);
  auto* record = static_cast<PortRecord*>(port);
  EXPECT_EQ(record->printerName, u"First printer");
  EXPECT_EQ(record->jobId, 7u);
  EXPECT_TRUE(t_->EndDocPort(port));
  EXPECT_EQ(spooler_.job(7).sentToPrinter, 1);
  EXPECT_EQ(spooler_.openPrinters(), 0);
}

TEST_F(JobPathTest, NullPortSwallowsTheJob) {
  AddPort(u"NUL", PortProperty{});
  plat::PortHandle port = Open(u"NUL");
  ASSERT_TRUE(Start(port));
  const auto job = testing::JobBytes(100000);
  std::uint32_t written = 0;
  ASSERT_TRUE(t_->WritePort(port, job.data(), std::uint32_t(job.size()), &written));
  EXPECT_EQ(written, job.size());
  std::uint8_t buffer[4];
  std::uint32_t read = 7;
  EXPECT_FALSE(t_->ReadPort(port, buffer, 4, &read));
  EXPECT_EQ(read, 0u);
  EXPECT_EQ(GetLastError(), err::kCantRead);
  const plat::CommTimeouts timeouts{};
  EXPECT_FALSE(t_->SetPortTimeOuts(port, &timeouts, 0));
  EXPECT_EQ(GetLastError(), err::kInvalidParameter);
  std::uint32_t returned = 5;
  EXPECT_FALSE(t_->GetPrinterDataFromPort(port, 0, u"IPADDRESS", nullptr, 0, nullptr, 0, &returned));
  EXPECT_EQ(returned, 0u);
  EXPECT_TRUE(t_->EndDocPort(port));
  EXPECT_TRUE(t_->ClosePort(port));
  EXPECT_TRUE(Files().empty());
}

// The status server reads the port's job from the board while it runs and after it ended; the
// port keeps one board for its printer's jobs, so a reader that comes between them sees the last.
TEST_F(JobPathTest, TheBoardShowsEachJobWhileItRunsAndAfter) {
  AddPort(u"NUL", PortProperty{});
  const std::u16string printer = u"Board Printer " + plat::FromAscii(std::to_string(::getpid()));
  const std::u16string other = printer + u" 2";
  spooler_.AddJob(7, u"First");
  spooler_.AddJob(8, u"Second");
  spooler_.AddJob(9, u"Third");
  plat::PortHandle port = Open(u"NUL");
  ASSERT_NE(port, nullptr);
  std::uint32_t written = 0;
  const std::uint8_t bytes[] = {1, 2, 3};
  auto job = [&](const std::u16string& on, std::uint32_t id, const std::function<void()>& whileRunning) {
    ASSERT_TRUE(t_->StartDocPort(port, on.c_str(), id, 1, nullptr));
    ASSERT_TRUE(t_->WritePort(port, bytes, 3, &written));
    whileRunning();
    ASSERT_TRUE(t_->EndDocPort(port));
  };
  auto expect = [](const PortJobBoard& board, bool active, std::uint32_t id, std::u16string_view document) {
    const PortJob read = board.Read();
    EXPECT_EQ(read.active, active);
    EXPECT_EQ(read.jobId, id);
    EXPECT_EQ(read.documentName, document);
  };

  // No reader holds the board during the first job: the port keeps it, with the ended job.
  job(printer, 7, [] {});
  std::unique_ptr<PortJobBoard> reader = PortJobBoard::Open(printer);
  ASSERT_NE(reader, nullptr);
  expect(*reader, false, 7, u"First");
  job(printer, 8, [&] { expect(*reader, true, 8, u"Second"); });
  expect(*reader, false, 8, u"Second");

  // A job for another printer on the port is on that printer's board, not this one's.
  std::unique_ptr<PortJobBoard> otherReader;
  job(other, 9, [&] {
    otherReader = PortJobBoard::Open(other);
    ASSERT_NE(otherReader, nullptr);
    expect(*otherReader, true, 9, u"Third");
    expect(*reader, false, 8, u"Second");
  });
  EXPECT_TRUE(t_->ClosePort(port));
  expect(*otherReader, false, 9, u"Third");
  reader.reset();
  otherReader.reset();
  plat::NamedLock::RemoveFiles(u"Global\\" + printer + u"PortJob");
  plat::NamedLock::RemoveFiles(u"Global\\" + other + u"PortJob");
}

TEST_F(JobPathTest, FilePortWritesTheDatedFile) {
  AddPort(u"FILE1", FileProperty());
  AddPort(u"FILE2", FileProperty(u"job", u""));
  plat::PortHandle port = Open(u"FILE1");
  ASSERT_TRUE(Start(port));
  const plat::CommTimeouts timeouts{};
  EXPECT_FALSE(t_->SetPortTimeOuts(port, &timeouts, 0));
  EXPECT_EQ(GetLastError(), err::kInvalidParameter);  // while its file is open
  const std::vector<std::uint8_t> first = {'o', 'n', 'e', '\n'};
  ASSERT_TRUE(WriteAll(port, first, 2));
  ASSERT_TRUE(t_->EndDocPort(port));
  EXPECT_FALSE(t_->SetPortTimeOuts(port, &timeouts, 0));
  EXPECT_EQ(GetLastError(), err::kInvalidHandle);  // and after
  EXPECT_EQ(ReadFile(folder_ / "ROZ20260304-050607.PRN"), "one\n");

  // Jobs of the same second never replace each other: each takes the next name of that second.
  for (char job = '2'; job <= '5'; ++job) {
    ASSERT_TRUE(Start(port));
    ASSERT_TRUE(WriteAll(port, {std::uint8_t(job)}, 1));
    ASSERT_TRUE(t_->EndDocPort(port));
  }
  EXPECT_EQ(ReadFile(folder_ / "ROZ20260304-050607.PRN"), "one\n");
  for (char job = '2'; job <= '5'; ++job) {
    const fs::path file = folder_ / ("ROZ20260304-050607_" + std::string(1, job) + ".PRN");
    EXPECT_EQ(ReadFile(file), std::string(1, job));
    // The jobs are the user's.
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write) << file;
  }

  // Without an extension the name ends with the seconds, or with the turn after them.
  clock_.now = {2027, 12, 31, 23, 59, 58};
  plat::PortHandle other = Open(u"FILE2");
  for (int job = 0; job < 2; ++job) {
    ASSERT_TRUE(Start(other));
    ASSERT_TRUE(WriteAll(other, {'x'}, 1));
    ASSERT_TRUE(t_->EndDocPort(other));
  }
  EXPECT_TRUE(fs::exists(folder_ / "job20271231-235958"));
  EXPECT_TRUE(fs::exists(folder_ / "job20271231-235958_2"));
  EXPECT_EQ(Files().size(), 7u);
}

// Two ports writing into one folder under one prefix at once, as two printers or two processes
// may: every job keeps a file of its own.
TEST_F(JobPathTest, JobsWrittenAtOnceNeverTakeOneName) {
  AddPort(u"FILE1", FileProperty());
  AddPort(u"FILE2", FileProperty());
  plat::PortHandle ports[] = {Open(u"FILE1"), Open(u"FILE2")};
  constexpr int kJobs = 20;
  auto print = [&](plat::PortHandle port, char tag) {
    for (int job = 0; job < kJobs; ++job) {
      if (!Start(port)) return;
      const std::string text = tag + std::to_string(job);
      std::uint32_t written = 0;
      t_->WritePort(port, reinterpret_cast<const std::uint8_t*>(text.data()), std::uint32_t(text.size()), &written);
      t_->EndDocPort(port);
    }
  };
  std::thread first(print, ports[0], 'a'), second(print, ports[1], 'b');
  first.join();
  second.join();
  std::set<std::string> jobs;
  for (const fs::path& file : Files()) jobs.insert(ReadFile(file));
  EXPECT_EQ(Files().size(), 2u * kJobs);
  EXPECT_EQ(jobs.size(), 2u * kJobs) << "a job's file was replaced";
}

TEST_F(JobPathTest, FilePortNeverWritesThroughWhatTakesTheName) {
  AddPort(u"FILE1", FileProperty());
  const fs::path target = folder_ / "ROZ20260304-050607.PRN";
  const fs::path next = folder_ / "ROZ20260304-050607_2.PRN";
  const fs::path victim = folder_ / "victim";
  std::ofstream(victim) << "precious";
  struct Case { const char* what; std::function<void()> plant; };
  const Case cases[] = {
      {"link to a file", [&] { fs::create_symlink(victim, target); }},
      {"dangling link", [&] { fs::create_symlink(folder_ / "created-elsewhere", target); }},
      {"folder", [&] { fs::create_directory(target); }},
      {"earlier job", [&] { std::ofstream(target) << "earlier job"; }},
  };
  plat::PortHandle port = Open(u"FILE1");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.plant();
    const fs::file_status planted = fs::symlink_status(target);
    ASSERT_TRUE(Start(port));
    ASSERT_TRUE(WriteAll(port, {'j', 'o', 'b'}, 3));
    ASSERT_TRUE(t_->EndDocPort(port));
    // The job takes the next name; what has the first is left as it was.
    EXPECT_EQ(ReadFile(next), "job");
    EXPECT_EQ(fs::symlink_status(target).type(), planted.type());
    if (fs::is_regular_file(planted)) {
      EXPECT_EQ(ReadFile(target), "earlier job");
    }
    fs::remove(target);
    fs::remove(next);
  }
  EXPECT_EQ(ReadFile(victim), "precious");
  EXPECT_FALSE(fs::exists(folder_ / "created-elsewhere"));

  // A job whose port closes before its end leaves no file.
  ASSERT_TRUE(Start(port));
  ASSERT_TRUE(WriteAll(port, {'h', 'a', 'l', 'f'}, 4));
  EXPECT_TRUE(t_->ClosePort(port));
  EXPECT_EQ(Files().size(), 1u);  // the victim: no output, no temporary left
}

TEST_F(JobPathTest, FileNamesFromTheStoredFields) {
  PortProperty p = FileProperty();
  const LocalTime t{2026, 1, 2, 3, 4, 5};
  SetFieldText(p.fileFolder, u"C:\\Spool\\");
  EXPECT_EQ(JobOutputFileName(p, t), u"C:\\Spool\\ROZ20260102-030405.PRN");
  SetFieldText(p.fileFolder, u"C:\\Spool");
  EXPECT_EQ(JobOutputFileName(p, t), u"C:\\Spool\\ROZ20260102-030405.PRN");
  EXPECT_EQ(JobOutputFileName(p, t, 12), u"C:\\Spool\\ROZ20260102-030405_12.PRN");
  SetFieldText(p.fileFolder, u"");
  SetFieldText(p.fileExtension, u"");
  EXPECT_EQ(JobOutputFileName(p, t), u"ROZ20260102-030405");
  EXPECT_EQ(JobOutputFileName(p, t, 2), u"ROZ20260102-030405_2");
}

TEST_F(JobPathTest, FilePortRefusals) {
  PortProperty disabled = FileProperty();
  disabled.fileOutputEnabled = 0;
  PortProperty missingFolder = FileProperty();
  SetFieldText(missingFolder.fileFolder, plat::FromUtf8((folder_ / "missing").string()));
  struct Case { const char16_t* name; PortProperty property; std::uint32_t error; };
  const Case cases[] = {
      {u"DISABLED", disabled, err::kInvalidParameter},
      {u"ESCAPE", FileProperty(u"..\\..\\x"), err::kInvalidName},  // would leave the folder
      {u"ESCAPE2", FileProperty(u"ROZ", u"/x"), err::kInvalidName},
      {u"MISSING", missingFolder, kErrorPathNotFound},
  };
  for (const Case& c : cases) AddPort(c.name, c.property);
  for (const Case& c : cases) {
    SCOPED_TRACE(plat::ToUtf8(c.name));
    plat::PortHandle port = Open(c.name);
    EXPECT_FALSE(Start(port));
    EXPECT_EQ(GetLastError(), c.error);
    std::uint32_t written = 0;
    EXPECT_FALSE(t_->WritePort(port, reinterpret_cast<const std::uint8_t*>("x"), 1, &written));
  }
  EXPECT_TRUE(Files().empty());
  EXPECT_EQ(spooler_.openPrinters(), 0);
}

TEST_F(JobPathTest, BadCallsAreRefused) {
  AddPort(u"NUL", PortProperty{});
  plat::PortHandle port = Open(u"NUL");
  plat::PortHandle none = nullptr;
  EXPECT_FALSE(t_->OpenPort(monitor_, u"NOPE", &none));
  EXPECT_EQ(GetLastError(), err::kUnknownPort);
  EXPECT_FALSE(t_->OpenPort(monitor_, nullptr, &none));
  EXPECT_EQ(GetLastError(), err::kInvalidParameter);
  PortRecord foreign;
  EXPECT_FALSE(t_->StartDocPort(&foreign, u"P", 1, 1, nullptr));
  EXPECT_EQ(GetLastError(), err::kInvalidParameter);
  EXPECT_FALSE(t_->EndDocPort(nullptr));

  ASSERT_TRUE(Start(port));
  std::uint32_t written = 0;
  const std::uint8_t b[1] = {0};
  EXPECT_FALSE(t_->WritePort(port, b, 0, &written));
  EXPECT_FALSE(t_->WritePort(port, nullptr, 1, &written));
  EXPECT_FALSE(t_->SetPortTimeOuts(port, nullptr, 0));
  EXPECT_TRUE(t_->EndDocPort(port));
  EXPECT_FALSE(t_->EndDocPort(port));  // no document in progress
  EXPECT_EQ(GetLastError(), err::kInvalidParameter);
}

TEST_F(JobPathTest, TcpPortTimeOutsAndPrinterData) {
  PrinterStandIn printer;
  AddPort(u"KELTCP", testing::TcpPortPropertyBytes(printer.port(), 0, 200));
  plat::PortHandle port = Open(u"KELTCP");
  const plat::CommTimeouts timeouts{1, 2, 3, 4, 5};
  ASSERT_TRUE(t_->SetPortTimeOuts(port, &timeouts, 0));
  EXPECT_EQ(static_cast<PortRecord*>(port)->connection.commTimeouts.writeTotalTimeoutConstant, 5u);
  // An address change the printer never answers must not look done.
  EXPECT_FALSE(t_->GetPrinterDataFromPort(port, 0, u"IPADDRESS1", u"1.2.3.4", 16, nullptr, 0, nullptr));
  EXPECT_EQ(GetLastError(), err::kTimeout);
  SetLastError(0);
  EXPECT_FALSE(t_->GetPrinterDataFromPort(port, 0, u"OTHER", nullptr, 0, nullptr, 0, nullptr));
  EXPECT_EQ(GetLastError(), 0u);
}

TEST_F(JobPathTest, ThroughputReportNamesTheJob) {
  PortProperty p;
  p.tcp.throughput = 1;
  AddPort(u"NUL", p);
  spooler_.AddJob(3, u"Label");
  plat::PortHandle port = Open(u"NUL");
  ASSERT_TRUE(t_->StartDocPort(port, u"QLP", 3, 1, nullptr));
  ASSERT_TRUE(WriteAll(port, testing::JobBytes(1234), 1000));
  ASSERT_TRUE(t_->EndDocPort(port));
  const auto messages = spooler_.messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].rfind(u"ZE-DIV Print Throuput|PrinterName : QLP\nDocumentName : Label\nJobSize : 1234\n", 0), 0u);
  EXPECT_EQ(ThroughputReportText(u"P", u"D", 5, 3723004),
            u"PrinterName : P\nDocumentName : D\nJobSize : 5\nTime : 3723004 milliseconds(01:02:03:004)\n");
}

}  // namespace
}  // namespace qlport

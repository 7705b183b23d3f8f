// LPR jobs through the monitor's job path: the exchange with a scripted daemon byte for byte,
// the reserved source ports, spool-all retries, and a real LPRng lpd receiving jobs.
#include "portmonitor/monitor/lpr_job.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

#include <gtest/gtest.h>

#include "platform/base/path.h"
#include "platform/base/text.h"
#include "portmonitor/monitor/job_path.h"
#include "portmonitor/monitor/monitor_clock.h"
#include "portmonitor/monitor/monitor_entry.h"
#include "portmonitor/monitor/monitor_errors.h"
#include "portmonitor/monitor/tests/fake_lpd.h"
#include "portmonitor/monitor/tests/memory_registry.h"
#include "portmonitor/monitor/tests/printer_stand_in.h"
#include "portmonitor/monitor/tests/real_lpd.h"

namespace qlport {
namespace {

namespace fs = std::filesystem;
namespace reg = plat::monitor_reg;
using namespace std::chrono_literals;
using testing::FakeLpd;
using testing::FakeSpooler;
using testing::MemoryRegistry;
using testing::RealLpd;

constexpr std::uint32_t kJobId = 7;
constexpr char16_t kPrinter[] = u"QLP-W4 Printer";

std::string Str(const std::vector<std::uint8_t>& v) { return std::string(v.begin(), v.end()); }

// The names the control file must carry, read here from the system on its own.
std::string ShortHostName() {
  char name[256] = {};
  ::gethostname(name, sizeof name - 1);
  std::string host(name);
  host = host.substr(0, host.find('.'));
  return host.size() < 16 ? host : "hostname";
}
std::string UserName() {
  const passwd* p = ::getpwuid(::geteuid());
  const std::string user = p ? p->pw_name : "";
  return !user.empty() && user.size() < 16 ? user : "username";
}

// A listening socket on a local port keeps every other socket off it.
int BlockLocalPort(std::uint16_t port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in sin{};
  sin.sin_family = AF_INET;
  sin.sin_port = htons(port);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&sin), sizeof sin) != 0 || ::listen(fd, 1) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool MayBindReservedPorts() {
  const int fd = BlockLocalPort(1000);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

// Sleeping runs the test's hook first: the moment a retrying job waits is the moment to change
// the world it waits for.
class HookClock : public MonitorClock {
 public:
  void Sleep(std::uint32_t ms) override {
    if (ms >= 1000 && onLongSleep) onLongSleep();
    if (ms > 0) MonitorClock::Sleep(std::min<std::uint32_t>(ms, 20));
  }
  std::function<void()> onLongSleep;
};

class LprJobTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The reserved local ports are the machine's: tests of other processes wait for them.
    lockFd_ = ::open("/tmp/tavik-lpr-reserved-ports.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    ASSERT_GE(lockFd_, 0);
    ASSERT_EQ(::flock(lockFd_, LOCK_EX), 0);
    SetClock(&clock_);
  }
  void TearDown() override {
    UnloadMonitor();
    SetClock(nullptr);
    SetLprServicePort(515);
    ::close(lockFd_);
  }

  void AddLprPort(const std::u16string& name, std::uint16_t lpdPort, bool spoolAll, std::u16string_view queue) {
    auto bytes = testing::TcpPortPropertyBytes(9100);
    PortProperty p = PortProperty::FromBytes(std::span<const std::uint8_t, PortProperty::kSize>(bytes.data(), 1248));
    p.tcp.protocol = kProtocolLpr;
    p.tcp.lprSpoolAll = spoolAll ? 1 : 0;
    SetFieldText(p.tcp.lprQueue, queue);
    const auto b = p.ToBytes();
    registry_.SetValue(u"Ports\\" + name, u"Property", reg::kTypeBinary, std::vector<std::uint8_t>(b.begin(), b.end()));
    SetLprServicePort(lpdPort);
  }

  plat::PortHandle Open(const std::u16string& name) {
    if (!t_) {
      init_ = registry_.Init(spooler_.services());
      t_ = InitializeMonitor(&init_, &monitor_);
      if (!t_) return nullptr;
    }
    plat::PortHandle port = nullptr;
    EXPECT_TRUE(t_->OpenPort(monitor_, name.c_str(), &port));
    return port;
  }

  // Start, write in pieces, end: what the spooler does with one job.
  bool PrintJob(plat::PortHandle port, const std::vector<std::uint8_t>& job, std::size_t chunk = 64 * 1024,
                std::uint32_t jobId = kJobId) {
    if (!t_->StartDocPort(port, kPrinter, jobId, 1, nullptr)) return false;
    for (std::size_t done = 0; done < job.size();) {
      std::uint32_t written = 0;
      const auto n = std::uint32_t(std::min(chunk, job.size() - done));
      if (!t_->WritePort(port, job.data() + done, n, &written)) return false;
      done += written;
    }
    return t_->EndDocPort(port);
  }

  std::string ExpectedControlFile() const {
    const std::string h = ShortHostName();
    return "H" + h + "\nP" + UserName() + "\nldfA007" + h + "\nUdfA007" + h + "\n";
  }

  int lockFd_ = -1;
  HookClock clock_;
  MemoryRegistry registry_;
  FakeSpooler spooler_;
  plat::MonitorInit init_{};
  plat::MonitorHandle monitor_ = nullptr;
  plat::MonitorFunctions* t_ = nullptr;
};

TEST(LprTextTest, ControlFileAndSizeText) {
  EXPECT_EQ(LprControlFile("PC1", "kim", 7), "HPC1\nPkim\nldfA007PC1\nUdfA007PC1\n");
  EXPECT_EQ(LprControlFile("PC1", "kim", 12345), "HPC1\nPkim\nldfA12345PC1\nUdfA12345PC1\n");
  struct Case { std::uint64_t size; const char* text; };
  for (const Case c : {Case{0, "125899906843000"}, Case{0xFFFFFFFFu, "125899906843000"}, Case{1, "1"},
                       Case{30000, "30000"}, Case{100u << 20, "104857600"}}) {
    EXPECT_EQ(LprSizeText(c.size), c.text) << c.size;
  }
}

TEST_F(LprJobTest, StreamedJobFollowsTheReceiveJobExchangeByteForByte) {
  FakeLpd lpd;
  AddLprPort(u"KELTCP_LPR", lpd.port(), false, u"labels");
  spooler_.AddJob(kJobId, u"Sign.lpb");
  plat::PortHandle port = Open(u"KELTCP_LPR");
  ASSERT_NE(port, nullptr);
  const auto job = testing::JobBytes(200000);
  ASSERT_TRUE(PrintJob(port, job));
  ASSERT_TRUE(lpd.WaitForEnded(1, 10s));
  const auto s = lpd.submissions().at(0);
  const std::string cf = ExpectedControlFile();
  const std::string h = ShortHostName();
  ASSERT_EQ(s.steps.size(), 4u);
  EXPECT_EQ(s.steps[0], "\x02labels\n");
  EXPECT_EQ(s.steps[1], "\x02" + std::to_string(cf.size()) + " cfA007" + h + "\n");
  EXPECT_EQ(s.steps[2], cf + std::string(1, '\0'));
  EXPECT_EQ(s.steps[3], "\x03" "125899906843000 dfA007" + h + "\n");
  EXPECT_EQ(s.data, Str(job));  // the close ends the data file: no closing zero byte
  EXPECT_EQ(spooler_.job(kJobId).sentToPrinter, 1);
  if (MayBindReservedPorts()) {
    EXPECT_GE(s.peerPort, kLprFirstLocalPort);
    EXPECT_LE(s.peerPort, kLprLastLocalPort);
  } else {
    EXPECT_GE(s.peerPort, 1024);  // without the right to reserved ports the job still goes
  }
}

TEST_F(LprJobTest, SpoolAllJobIsCollectedThenSentWithItsSizeAndAClosingZero) {
  FakeLpd lpd;
  AddLprPort(u"KELTCP_LPR", lpd.port(), true, u"q");
  spooler_.AddJob(kJobId, u"Sign.lpb");
  plat::PortHandle port = Open(u"KELTCP_LPR");
  const auto job = testing::JobBytes(30000);
  ASSERT_TRUE(t_->StartDocPort(port, kPrinter, kJobId, 1, nullptr));
  const fs::path copy = plat::ToFileSystemPath(static_cast<PortRecord*>(port)->connection.spoolCopyName);
  std::uint32_t written = 0;
  ASSERT_TRUE(t_->WritePort(port, job.data(), 30000, &written));
  EXPECT_EQ(written, 30000u);
  EXPECT_TRUE(fs::exists(copy));
  EXPECT_FALSE(lpd.WaitForEnded(1, 50ms));  // nothing is sent before the job is complete
  ASSERT_TRUE(t_->EndDocPort(port));
  ASSERT_TRUE(lpd.WaitForEnded(1, 10s));
  const auto s = lpd.submissions().at(0);
  ASSERT_EQ(s.steps.size(), 4u);
  EXPECT_EQ(s.steps[3], "\x03" "30000 dfA007" + ShortHostName() + "\n");
  EXPECT_EQ(s.data, Str(job));
  EXPECT_TRUE(s.closingZero);
  EXPECT_FALSE(fs::exists(copy));
  EXPECT_EQ(spooler_.job(kJobId).status & plat::kJobStatusError, 0u);

  // An empty job sends nothing at all.
  ASSERT_TRUE(t_->StartDocPort(port, kPrinter, kJobId, 1, nullptr));
  ASSERT_TRUE(t_->EndDocPort(port));
  EXPECT_FALSE(lpd.WaitForEnded(2, 100ms));
}

TEST_F(LprJobTest, AWrongAnswerEndsTheSubmissionAtItsStep) {
  for (std::size_t step = 0; step < 4; ++step) {
    SCOPED_TRACE(step);
    std::vector<std::uint8_t> answers(FakeLpd::kSteps, 0);
    answers[step] = 1;
    FakeLpd lpd(answers);
    AddLprPort(u"KELTCP_LPR", lpd.port(), false, u"q");
    plat::PortHandle port = Open(u"KELTCP_LPR");
    EXPECT_FALSE(t_->StartDocPort(port, kPrinter, kJobId, 1, nullptr));
    EXPECT_EQ(GetLastError(), err::kNotReady);
    ASSERT_TRUE(lpd.WaitForEnded(1, 10s));
    EXPECT_EQ(lpd.submissions().at(0).steps.size(), step + 1);
    EXPECT_TRUE(lpd.submissions().at(0).data.empty());
    t_->ClosePort(port);
    UnloadMonitor();
    t_ = nullptr;
  }
}

TEST_F(LprJobTest, QueueNameIsCutToItsFirst32Bytes) {
  FakeLpd lpd;
  const std::u16string queue = u"abcdefghijklmnopqrstuvwxyz0123456789ABCD";  // 40 characters
  const plat::Ipv4Endpoint address{0x7F000001, lpd.port()};
  plat::TcpSocket s = ConnectLpr(&address, 9, 10, queue, 5000, nullptr);
  ASSERT_TRUE(s.valid());
  s.Close();
  ASSERT_TRUE(lpd.WaitForEnded(1, 10s));
  EXPECT_EQ(lpd.submissions().at(0).steps.at(0), "\x02" "abcdefghijklmnopqrstuvwxyz012345\n");
  EXPECT_EQ(ConnectLpr(nullptr, 9, 10, queue, 5000, nullptr).valid(), false);
  EXPECT_EQ(GetLastError(), err::kInvalidParameter);
}

TEST_F(LprJobTest, SourcePortsAreTheReservedOnesInTurn) {
  if (!MayBindReservedPorts()) GTEST_SKIP() << "binding local ports below 1024 takes root";
  FakeLpd lpd;
  const plat::Ipv4Endpoint address{0x7F000001, lpd.port()};
  std::vector<int> blocked;
  for (std::uint16_t p = kLprFirstLocalPort; p < kLprLastLocalPort; ++p) blocked.push_back(BlockLocalPort(p));
  for (int fd : blocked) ASSERT_GE(fd, 0);
  plat::TcpSocket s = ConnectLpr(&address, 1, 10, u"q", 5000, nullptr);
  ASSERT_TRUE(s.valid());
  s.Close();
  ASSERT_TRUE(lpd.WaitForEnded(1, 10s));
  EXPECT_EQ(lpd.submissions().at(0).peerPort, kLprLastLocalPort);

  // All eleven taken: no connection at all.
  blocked.push_back(BlockLocalPort(kLprLastLocalPort));
  ASSERT_GE(blocked.back(), 0);
  EXPECT_FALSE(ConnectLpr(&address, 2, 10, u"q", 5000, nullptr).valid());
  EXPECT_EQ(GetLastError(), err::kOpenFailed);
  EXPECT_FALSE(lpd.WaitForEnded(2, 100ms));
  for (int fd : blocked) ::close(fd);
}

TEST_F(LprJobTest, WithoutTheRightToReservedPortsTheJobComesFromAnOrdinaryPort) {
  if (::geteuid() != 0) GTEST_SKIP() << "the streamed job test covers this case for an ordinary user";
  FakeLpd lpd;
  const plat::Ipv4Endpoint address{0x7F000001, lpd.port()};
  const pid_t child = ::fork();
  if (child == 0) {
    // An ordinary user from here on: binding ports below 1024 is refused.
    if (::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0) ::_exit(2);
    plat::TcpSocket s = ConnectLpr(&address, 3, 10, u"q", 5000, nullptr);
    ::_exit(s.valid() ? 0 : 1);
  }
  ASSERT_GT(child, 0);
  int status = -1;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  ASSERT_TRUE(lpd.WaitForEnded(1, 10s));
  EXPECT_GE(lpd.submissions().at(0).peerPort, 1024);
}

TEST_F(LprJobTest, SpoolAllRetriesEverySecondWhileThePrinterIsAwayAndMarksTheJob) {
  const std::uint16_t lpdPort = testing::UnusedLoopbackPort();
  AddLprPort(u"KELTCP_LPR", lpdPort, true, u"q");
  spooler_.AddJob(kJobId, u"Sign.lpb");
  std::unique_ptr<FakeLpd> lpd;
  std::uint32_t statusWhileAway = 0;
  clock_.onLongSleep = [&] {
    // The daemon comes back once the job has been marked as failing.
    if (lpd || !(spooler_.job(kJobId).status & plat::kJobStatusError)) return;
    statusWhileAway = spooler_.job(kJobId).status;
    lpd = std::make_unique<FakeLpd>(std::vector<std::uint8_t>(FakeLpd::kSteps, 0), lpdPort);
  };
  plat::PortHandle port = Open(u"KELTCP_LPR");
  const auto job = testing::JobBytes(5000);
  ASSERT_TRUE(PrintJob(port, job));
  EXPECT_NE(statusWhileAway & plat::kJobStatusError, 0u);
  ASSERT_TRUE(lpd);
  ASSERT_TRUE(lpd->WaitForEnded(1, 10s));
  EXPECT_EQ(lpd->submissions().at(0).data, Str(job));
  EXPECT_EQ(spooler_.job(kJobId).status & plat::kJobStatusError, 0u);

  // A deleted job stops the retries; the job ends and its copy is gone.
  const std::uint16_t nobody = testing::UnusedLoopbackPort();
  SetLprServicePort(nobody);
  spooler_.SetJobStatus(kJobId, plat::kJobStatusDeleting);
  ASSERT_TRUE(t_->StartDocPort(port, kPrinter, kJobId, 1, nullptr));
  const fs::path copy = plat::ToFileSystemPath(static_cast<PortRecord*>(port)->connection.spoolCopyName);
  std::uint32_t written = 0;
  ASSERT_TRUE(t_->WritePort(port, job.data(), 100, &written));
  EXPECT_FALSE(t_->EndDocPort(port));  // deleted unsent is no printed job
  EXPECT_EQ(GetLastError(), kErrorPrintCancelled);
  EXPECT_FALSE(fs::exists(copy));
}

// Every way a daemon can fail to take a spool-all job: the job is tried again on a new
// connection each time, the user's deletion ends it within a second, and it ends as not sent
// with the reason of the last failure.
TEST_F(LprJobTest, SpoolAllJobTheDaemonNeverTookEndsAsNotSent) {
  using Fault = FakeLpd::Fault;
  struct Case {
    const char* name;
    std::size_t refusedStep;  // FakeLpd::kSteps: none
    Fault fault;
    std::uint32_t reason;  // 0: any failure of the connection
  };
  const Case cases[] = {
      {"refuses the control file", 1, Fault::kNone, err::kOpenFailed},
      {"answers the closing byte with non-zero", 4, Fault::kNone, err::kNotReady},
      {"closes in the middle of the data", FakeLpd::kSteps, Fault::kCloseMidData, 0},
      {"stalls after the data header", FakeLpd::kSteps, Fault::kStall, kErrorPrintCancelled},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint8_t> answers(FakeLpd::kSteps, 0);
    if (c.refusedStep < FakeLpd::kSteps) answers[c.refusedStep] = 1;
    FakeLpd lpd(answers, 0, c.fault);
    AddLprPort(u"KELTCP_LPR", lpd.port(), true, u"q");
    spooler_.AddJob(kJobId, u"Sign.lpb");
    plat::PortHandle port = Open(u"KELTCP_LPR");
    const auto job = testing::JobBytes(200000);
    ASSERT_TRUE(t_->StartDocPort(port, kPrinter, kJobId, 1, nullptr));
    const fs::path copy = plat::ToFileSystemPath(static_cast<PortRecord*>(port)->connection.spoolCopyName);
    std::uint32_t written = 0;
    ASSERT_TRUE(t_->WritePort(port, job.data(), std::uint32_t(job.size()), &written));

    // The user deletes the job once the daemon stalls or has been tried twice.
    std::atomic<std::int64_t> deletedAt{0};
    std::thread user([&] {
      testing::WaitUntil([&] { return lpd.stalled() || lpd.accepted() >= 2; }, 30s);
      deletedAt = std::chrono::steady_clock::now().time_since_epoch().count();
      spooler_.SetJobStatus(kJobId, plat::kJobStatusDeleting);
    });
    EXPECT_FALSE(t_->EndDocPort(port));
    const std::uint32_t error = GetLastError();
    const auto ended = std::chrono::steady_clock::now().time_since_epoch().count();
    user.join();
    const auto late = std::chrono::steady_clock::duration(ended - deletedAt.load());
    EXPECT_LT(late, 1s);
    if (c.reason != 0) {
      EXPECT_EQ(error, c.reason);
    } else {
      EXPECT_TRUE(error == err::kNotReady || error == err::kTimeout) << error;
    }
    if (c.fault != Fault::kStall) {
      EXPECT_GE(lpd.accepted(), 2u);  // each retry on a new connection
    }
    EXPECT_EQ(spooler_.job(kJobId).sentToPrinter, 0);
    EXPECT_FALSE(fs::exists(copy));
    t_->ClosePort(port);
    UnloadMonitor();
    t_ = nullptr;
  }
}

// ---- a real lpd ----

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Any data file of the queue.
fs::path DataFile(const fs::path& queue) {
  for (const auto& e : fs::directory_iterator(queue)) {
    if (e.path().filename().string().rfind("dfA", 0) == 0) return e.path();
  }
  return {};
}

TEST_F(LprJobTest, RealLpdKeepsSpoolAllJobsByteForByte) {
  RealLpd lpd;
  if (!lpd.available()) GTEST_SKIP() << lpd.reason();
  AddLprPort(u"KELTCP_LPR", lpd.port(), true, plat::FromUtf8(RealLpd::kQueue));
  plat::PortHandle port = Open(u"KELTCP_LPR");
  struct Case { std::uint32_t jobId; std::size_t size; };
  for (const Case c : {Case{21, 4321}, Case{22, std::size_t(100) << 20}}) {
    SCOPED_TRACE(c.size);
    const auto job = testing::JobBytes(c.size, c.jobId);
    ASSERT_TRUE(PrintJob(port, job, 1 << 20, c.jobId));
    const fs::path data = lpd.queueFolder() / ("dfA0" + std::to_string(c.jobId) + ShortHostName());
    // The daemon files the job once the connection has ended.
    for (int i = 0; i < 200 && !fs::exists(data); ++i) std::this_thread::sleep_for(50ms);
    ASSERT_TRUE(fs::exists(data)) << lpd.log();
    const std::string kept = ReadAll(data);
    EXPECT_EQ(kept.size(), c.size);
    EXPECT_TRUE(kept == Str(job));
  }
}

TEST_F(LprJobTest, RealLpdRefusesAStreamedJobOfUnknownSize) {
  // LPRng checks the announced size against its free space; the size-unknown text is far beyond
  // it, so streamed jobs need a daemon that accepts it (printers do) and fail clearly here.
  RealLpd lpd;
  if (!lpd.available()) GTEST_SKIP() << lpd.reason();
  AddLprPort(u"KELTCP_LPR", lpd.port(), false, plat::FromUtf8(RealLpd::kQueue));
  plat::PortHandle port = Open(u"KELTCP_LPR");
  EXPECT_FALSE(t_->StartDocPort(port, kPrinter, kJobId, 1, nullptr));
  EXPECT_EQ(GetLastError(), err::kNotReady);
  EXPECT_TRUE(DataFile(lpd.queueFolder()).empty());
}

}  // namespace
}  // namespace qlport

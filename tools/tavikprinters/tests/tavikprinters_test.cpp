// tavikprinters run as a program over a private printer store: the model definition read back
// through the model-information library, printers and ports read back through the store and the
// port monitor's record, refusals of bad input, and a label job through a printer it made to a
// listener on 127.0.0.1.

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "design/document/tavik_doc.h"
#include "design/shell/tavik_app.h"
#include "libs/modelinfo/model_definition.h"
#include "platform/base/le_bytes.h"
#include "platform/base/text.h"
#include "platform/spool/dev_names.h"
#include "platform/spool/printer_store.h"
#include "platform/system/resources.h"
#include "platform/system/settings_store.h"
#include "platform/ui/ui_runtime.h"
#include "tools/tavikprinters/printer_setup.h"
#include "portmonitor/monitor/port_property.h"
#include "platform/ui/tests/window_press.h"

namespace {

namespace fs = std::filesystem;

struct ToolRun {
  int exitCode = -1;
  std::string out, err;
};

std::string ReadAll(int fd) {
  std::string s;
  char buffer[4096];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) s.append(buffer, std::size_t(n));
  ::close(fd);
  return s;
}

// Runs the program with the arguments, collecting what it writes.
ToolRun Tool(const std::vector<std::string>& args) {
  int out[2], err[2];
  if (::pipe(out) != 0 || ::pipe(err) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    ::close(out[0]), ::close(err[0]), ::close(out[1]), ::close(err[1]);
    std::vector<char*> argv{const_cast<char*>(TAVIKPRINTERS_PATH)};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(TAVIKPRINTERS_PATH, argv.data());
    ::_exit(127);
  }
  ::close(out[1]), ::close(err[1]);
  ToolRun r;
  std::thread errReader([&] { r.err = ReadAll(err[0]); });
  r.out = ReadAll(out[0]);
  errReader.join();
  int status = 0;
  ::waitpid(pid, &status, 0);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
  return r;
}

class ToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) /
           ("tavikprinters_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "settings");
    ::setenv("TAVIK_SETTINGS_DIR", (dir_ / "settings").c_str(), 1);
    ::setenv("TAVIK_SPOOL_DIR", (dir_ / "spool").c_str(), 1);
    plat::ResetSettingsCache();
  }
  void TearDown() override {
    ::unsetenv("TAVIK_SETTINGS_DIR");
    ::unsetenv("TAVIK_SPOOL_DIR");
    plat::ResetSettingsCache();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  static std::optional<qlport::PortProperty> StoredPort(const std::u16string& name) {
    plat::RegKey key;
    if (plat::RegKey::Open(plat::Hive::LocalMachine,
                           std::u16string(plat::kPrintKeyPath) + u"\\Monitors\\Kel QLP-K9 TCP/IP Port\\Ports\\" + name,
                           plat::KeyAccess::Read, key) != plat::RegStatus::Success)
      return std::nullopt;
    std::vector<std::uint8_t> b;
    if (key.QueryBinary(u"Property", b) != plat::RegStatus::Success || b.size() != qlport::PortProperty::kSize)
      return std::nullopt;
    return qlport::PortProperty::FromBytes(std::span<const std::uint8_t, qlport::PortProperty::kSize>(b.data(), b.size()));
  }
  fs::path dir_;
};

TEST_F(ToolTest, InstallsTheModelsAndAddsListsAndRemovesPrintersWithTheirPorts) {
  EXPECT_EQ(Tool({"list"}).out, "no printers\n");
  const ToolRun installed = Tool({"install-model"});
  ASSERT_EQ(installed.exitCode, 0);
  EXPECT_EQ(installed.out,
            "Installed the model definition, the drivers of K9, A9, W4, A7 and the port monitor Kel QLP-K9 TCP/IP Port.\n");
  std::array<std::uint8_t, modelinfo::kRecordSize> record{};
  ASSERT_EQ(modelinfo::ReadModelDefinition(record.data()), modelinfo::kResultOk);
  EXPECT_EQ(plat::GetU32(record, 0), (1u << 11) | (1u << 22) | (1u << 23) | (1u << 24));
  EXPECT_EQ(plat::GetWideText(record, 456, 64), u"Kel QLP-A7");
  EXPECT_EQ(plat::GetU32(record, 972), 1u) << "MD21 offers the GHS label wizard";
  EXPECT_EQ(plat::GetU32(record, 712), 1u) << "MD19 offers the safety-sign and board wizards";
  for (const char16_t* driver : {u"Kel QLP-K9", u"Kel QLP-A9", u"Kel QLP-W4", u"Kel QLP-A7"}) {
    const auto d = plat::GetPrinterDriver(driver);
    ASSERT_TRUE(d) << plat::ToUtf8(driver);
    EXPECT_TRUE(fs::exists(plat::ResolveDriverFile(d->configFile)));
    EXPECT_TRUE(fs::exists(plat::ResolveDriverFile(d->driverPath)));
  }

  const std::string folder = (dir_ / "jobs").string();
  fs::create_directories(folder);
  const ToolRun added = Tool({"add", "Shop K9", "--model=K9", "--tcp=localhost:9101"});
  EXPECT_EQ(added.exitCode, 0);
  EXPECT_EQ(added.out, "Added the printer Shop K9 (Kel QLP-K9) on the port KELTCP_localhost_9101.\n");
  EXPECT_EQ(Tool({"add", "Files", "--model", "a7", "--file", folder}).exitCode, 0);
  EXPECT_EQ(Tool({"add", "Nowhere", "--model=W4", "--null"}).exitCode, 0);
  EXPECT_EQ(Tool({"add", "Nowhere 2", "--model=A9", "--null"}).exitCode, 0);
  EXPECT_EQ(Tool({"list"}).out,
            "Files\tKel QLP-A7\tKELFILE_Files\tfile " + folder + "\n"
            "Nowhere\tKel QLP-W4\tKELNULL\tnull\n"
            "Nowhere 2\tKel QLP-A9\tKELNULL\tnull\n"
            "Shop K9\tKel QLP-K9\tKELTCP_localhost_9101\ttcp localhost:9101\n");
  const auto tcp = StoredPort(u"KELTCP_localhost_9101");
  ASSERT_TRUE(tcp);
  EXPECT_EQ(tcp->kind, qlport::kPortKindTcp);
  EXPECT_EQ(tcp->tcp.rawPort, 9101u);
  EXPECT_EQ(qlport::FieldText(tcp->tcp.hostAddress), u"localhost");
  const auto file = StoredPort(u"KELFILE_Files");
  ASSERT_TRUE(file);
  EXPECT_EQ(file->kind, qlport::kPortKindFile);
  EXPECT_EQ(qlport::FieldText(file->fileFolder), plat::FromUtf8(folder));
  EXPECT_EQ(file->fileOutputEnabled, 1u);

  EXPECT_EQ(Tool({"remove", "Files"}).out, "Removed the printer Files.\n");
  EXPECT_EQ(Tool({"remove", "Nowhere"}).exitCode, 0);
  EXPECT_FALSE(StoredPort(u"KELFILE_Files"));
  EXPECT_TRUE(StoredPort(u"KELNULL"));  // still used by "Nowhere 2"
  EXPECT_EQ(Tool({"list"}).out,
            "Nowhere 2\tKel QLP-A9\tKELNULL\tnull\n"
            "Shop K9\tKel QLP-K9\tKELTCP_localhost_9101\ttcp localhost:9101\n");
}

struct BadInput {
  std::vector<std::string> args;
  int exitCode;
  std::string says;
};

TEST_F(ToolTest, BadInputIsRefusedWithAReasonAndChangesNothing) {
  EXPECT_EQ(Tool({"add", "Early", "--model=K9", "--null"}).err,
            "tavikprinters: the driver is not installed (run: tavikprinters install-model)\n");
  EXPECT_EQ(Tool({"install-model", "--models=K9,Q1"}).exitCode, 2);
  ASSERT_EQ(Tool({"install-model", "--models=K9,W4"}).exitCode, 0);
  for (const char* folder : {"a", "b"}) fs::create_directories(dir_ / folder);
  ASSERT_EQ(Tool({"add", "Files", "--model=K9", "--file=" + (dir_ / "a").string()}).exitCode, 0);
  const std::string before = Tool({"list"}).out;

  const BadInput kCases[] = {
      {{}, 2, "a command is needed"},
      {{"print"}, 2, "unknown command"},
      {{"add", "--model=K9", "--null"}, 2, "needs a printer name"},
      {{"add", "P", "--null"}, 2, "needs --model"},
      {{"add", "P", "--model=X1", "--null"}, 2, "unknown model"},
      {{"add", "P", "--model=A9", "--null"}, 1, "not installed"},
      {{"add", "P", "--model=K9"}, 2, "exactly one of"},
      {{"add", "P", "--model=K9", "--null", "--tcp=h"}, 2, "exactly one of"},
      {{"add", "P", "--model=K9", "--tcp=h:0"}, 2, "port from 1 to 65535"},
      {{"add", "P", "--model=K9", "--tcp=h:70000"}, 2, "port from 1 to 65535"},
      {{"add", "P", "--model=K9", "--tcp=h:9x"}, 2, "port from 1 to 65535"},
      {{"add", "P", "--model=K9", "--tcp=:9100"}, 2, "--tcp needs"},
      {{"add", "P", "--model=K9", "--file=relative/jobs"}, 2, "absolute folder"},
      {{"add", "P", "--model=K9", "--colour"}, 2, "unknown option"},
      {{"add", "P", "Q", "--model=K9", "--null"}, 2, "one printer name"},
      {{"add", "Files", "--model=K9", "--file=" + (dir_ / "b").string()}, 1, "a printer of that name exists"},
      {{"add", "A\\B", "--model=K9", "--null"}, 1, "holds \\ or ,"},
      // What the port's own page refuses, and what cannot be a printer's name or folder.
      {{"add", "P", "--model=K9", "--tcp=300.1.2.3"}, 2, "--tcp: the number 1 of 300.1.2.3 must be from 1 to 223"},
      {{"add", "P", "--model=K9", "--tcp=10.0.0.256:9100"}, 2, "--tcp: the number 4 of 10.0.0.256 must be from 0 to 255"},
      {{"add", "P", "--model=K9", "--tcp=10.0.1"}, 2, "--tcp: 10.0.1 is not an IPv4 address of four numbers"},
      {{"add", "P", "--model=K9", "--tcp=printer.invalid"}, 2, "--tcp: the host name printer.invalid cannot be resolved"},
      {{"add", "P", "--model=K9", "--file=/etc/passwd"}, 2, "--file: /etc/passwd is not a folder"},
      {{"add", "P", "--model=K9", "--file=/nonexistent/dir"}, 2, "--file: the folder /nonexistent/dir does not exist"},
      {{"add", "A/B", "--model=K9", "--null"}, 2, "printer name A/B: a printer's name may not hold /"},
      {{"add", "A:B", "--model=K9", "--file=" + (dir_ / "b").string()}, 2, "printer name A:B: a printer printing into files"},
      {{"remove", "Nope"}, 1, "no printer is named Nope"},
      {{"remove"}, 2, "one printer name"},
      {{"list", "-l"}, 2, "no arguments"},
  };
  for (const BadInput& c : kCases) {
    const ToolRun r = Tool(c.args);
    std::string line;
    for (const auto& a : c.args) line += a + " ";
    EXPECT_EQ(r.exitCode, c.exitCode) << line;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << line << ": " << r.err;
  }
  EXPECT_EQ(Tool({"list"}).out, before);
  // The refused duplicate did not move the existing printer's output folder, nor leave a port.
  EXPECT_EQ(qlport::FieldText(StoredPort(u"KELFILE_Files")->fileFolder), plat::FromUtf8((dir_ / "a").string()));
  EXPECT_FALSE(StoredPort(u"KELNULL"));
  EXPECT_FALSE(StoredPort(u"KELTCP_300.1.2.3_9100"));
  EXPECT_FALSE(StoredPort(u"KELFILE_A:B"));
  EXPECT_EQ(Tool({"--help"}).exitCode, 0);

  // Whoever may not write the machine settings may not change the printers.
  fs::permissions(dir_ / "settings" / "machine.reg", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const ToolRun refused = Tool({"add", "P", "--model=K9", "--null"});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.err.find("you may not change the printers"), std::string::npos) << refused.err;
  EXPECT_EQ(Tool({"remove", "Files"}).exitCode, 1);
  EXPECT_EQ(Tool({"list"}).out, before);
}

// A one-job printer on 127.0.0.1: takes one connection and keeps what arrives until it closes.
// A printer on 127.0.0.1 that takes one connection and keeps what it was sent. A job that never
// comes (the print failed) ends the wait with a failure instead of holding the test.
class Listener {
 public:
  Listener() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd_, 1);
    socklen_t n = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] {
      std::string received;
      if (Ready(fd_)) {
        const int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (c >= 0) {
          char buffer[4096];
          for (ssize_t got; Ready(c) && (got = ::read(c, buffer, sizeof buffer)) > 0;)
            received.append(buffer, std::size_t(got));
          ::close(c);
        }
      }
      std::lock_guard lock(mutex_);
      received_ = std::move(received);
      done_ = true;
      changed_.notify_all();
    });
  }
  ~Listener() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    ::close(fd_);
  }
  std::uint16_t port() const { return port_; }
  // What the one connection brought once the sender closed it; within `bound`, else a failure.
  std::string Wait(std::chrono::seconds bound = std::chrono::seconds(60)) {
    {
      std::unique_lock lock(mutex_);
      if (!changed_.wait_for(lock, bound, [this] { return done_; })) ADD_FAILURE() << "no job came to the printer";
    }
    stop_ = true;
    thread_.join();
    return received_;
  }

 private:
  // Until `fd` can be read, or the listener is told to stop.
  bool Ready(int fd) const {
    pollfd p{fd, POLLIN, 0};
    while (!stop_) {
      const int n = ::poll(&p, 1, 50);
      if (n > 0) return true;
      if (n < 0 && errno != EINTR) return false;
    }
    return false;
  }

  int fd_ = -1;
  std::uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::condition_variable changed_;
  bool done_ = false;
  std::string received_;
  std::thread thread_;
};

TEST_F(ToolTest, APrinterItMadeIsDiscoveredBoundAndPrintsToTheListener) {
  Listener printer;
  ASSERT_EQ(Tool({"install-model"}).exitCode, 0);
  ASSERT_EQ(Tool({"add", "Label printer", "--model=K9", "--tcp=127.0.0.1:" + std::to_string(printer.port())}).exitCode,
            0);

  // Most models' driver names are string resources of the program.
  plat::SetProgramResources(plat::Resources::Load(u"Eng"));
  CTavikApp app;
  ASSERT_TRUE(app.m_modelInfo.Load());  // through libtavikmodelinfo.so
  // Serial numbering of ASCII digits and letters is offered; the full-width forms are not.
  EXPECT_EQ(app.m_modelInfo.GetMD15() & 0xF, 0x3u);
  const std::uint64_t found = app.DiscoverPrinters();
  EXPECT_EQ(found, ModelFlags{1} << 23);
  app.m_modelFlags = ModelFlags{1} << 23;
  app.ApplyModelPrinter(app.m_modelFlags);
  ASSERT_NE(app.m_hDevNames, nullptr);
  const auto names = plat::DevNames::Parse(*app.m_hDevNames);
  ASSERT_TRUE(names);
  EXPECT_EQ(names->device, u"Label printer");

  auto job = plat::OpenSpoolPrinter(names->device, plat::PrinterAccess::Default);
  ASSERT_NE(job, nullptr);
  ASSERT_NE(job->StartDocPrinter(u"label"), 0u);
  const std::string bytes = "\x1b%-12345X@PJL label job\r\n";
  std::uint32_t written = 0;
  ASSERT_TRUE(job->WritePrinter(plat::ConstByteSpan(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
                                written));
  EXPECT_EQ(written, bytes.size());
  EXPECT_TRUE(job->EndDocPrinter());
  EXPECT_EQ(printer.Wait(), bytes);
}

// A job of a few bytes through the spooler to the printer `name`: whether the spooler took it
// whole (when not, nothing waits for the printer).
::testing::AssertionResult SendJob(const std::u16string& name, const std::string& bytes) {
  auto job = plat::OpenSpoolPrinter(name, plat::PrinterAccess::Default);
  if (job == nullptr) return ::testing::AssertionFailure() << "the printer does not open";
  if (job->StartDocPrinter(u"label") == 0u) return ::testing::AssertionFailure() << "the job does not start";
  std::uint32_t written = 0;
  if (!job->WritePrinter(plat::ConstByteSpan(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
                         written) ||
      written != bytes.size())
    return ::testing::AssertionFailure() << "the job's bytes are not written";
  if (!job->EndDocPrinter()) return ::testing::AssertionFailure() << "the job does not end";
  return ::testing::AssertionSuccess();
}

// An administrator moves a printer to another address from the command line: the port's
// monitor takes it through its configuration channel, and the next job goes there. What cannot
// be an address, and a printer without a network port, are refused and change nothing.
TEST_F(ToolTest, ConfigurePortMovesAPrintersNetworkPort) {
  Listener printer;
  ASSERT_EQ(Tool({"install-model", "--models=K9"}).exitCode, 0);
  ASSERT_EQ(Tool({"add", "Label printer", "--model=K9", "--tcp=192.0.2.5"}).exitCode, 0);
  fs::create_directories(dir_ / "jobs");
  ASSERT_EQ(Tool({"add", "Files", "--model=K9", "--file=" + (dir_ / "jobs").string()}).exitCode, 0);
  const std::string address = "127.0.0.1:" + std::to_string(printer.port());
  const ToolRun moved = Tool({"configure-port", "Label printer", "--tcp=" + address});
  EXPECT_EQ(moved.exitCode, 0) << moved.err;
  EXPECT_EQ(moved.out, "The port of Label printer: tcp " + address + ".\n");
  const auto port = StoredPort(u"KELTCP_192.0.2.5_9100");
  ASSERT_TRUE(port);
  EXPECT_EQ(qlport::FieldText(port->tcp.ipAddress), u"127.0.0.1");
  EXPECT_EQ(port->tcp.rawPort, printer.port());
  const std::string bytes = "\x1b%-12345X@PJL moved job\r\n";
  ASSERT_TRUE(SendJob(u"Label printer", bytes));
  EXPECT_EQ(printer.Wait(), bytes);

  const std::string before = Tool({"list"}).out;
  const BadInput kCases[] = {
      {{"configure-port", "Nope", "--tcp=192.0.2.6"}, 1, "no printer is named Nope"},
      {{"configure-port", "Label printer", "--tcp=300.1.2.3"}, 2, "--tcp: the number 1 of 300.1.2.3 must be from 1 to 223"},
      {{"configure-port", "Label printer", "--tcp=printer.invalid"}, 2, "--tcp: the host name printer.invalid cannot be resolved"},
      {{"configure-port", "Files", "--tcp=192.0.2.6"}, 1, "the port of Files is no network port"},
      {{"configure-port"}, 2, "needs a printer name"},
  };
  for (const BadInput& c : kCases) {
    const ToolRun r = Tool(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.args[1];
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args[1] << ": " << r.err;
  }
  EXPECT_EQ(Tool({"list"}).out, before);
}

// The port's own settings dialog, the one the monitor offers, opened for a printer's port: the
// address typed into its fields and OK, pressed where a user presses them, is the port's address.
TEST_F(ToolTest, ThePortsOwnDialogChangesItsAddress) {
  ASSERT_EQ(Tool({"install-model", "--models=K9"}).exitCode, 0);
  ASSERT_EQ(Tool({"add", "Label printer", "--model=K9", "--tcp=192.0.2.5"}).exitCode, 0);
  plat::EnsureUiRuntime();
  bool answered = false;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, &timer, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal->windowTitle() != "Kel QLP-K9 TCP/IP Port" || !modal->isVisible()) return;
    timer.stop();
    answered = true;
    auto press = [](QWidget* w) { plat::test::PressAt(w); };
    const std::pair<unsigned, const char*> octets[] = {{1009, "192"}, {1035, "0"}, {1039, "2"}, {1040, "77"}};
    for (const auto& [id, text] : octets)
      for (QLineEdit* e : modal->findChildren<QLineEdit*>())
        if (e->property("controlId").toUInt() == id) {
          press(e);
          QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
          QTest::keyClicks(QApplication::focusWidget(), text);
        }
    for (QAbstractButton* b : modal->findChildren<QAbstractButton*>())
      if (b->text().remove('&') == "OK" && b->isVisible()) press(b);
  });
  timer.start(10);
  EXPECT_EQ(tavikprinters::ConfigurePrinterPort(u"Label printer"), std::nullopt);
  EXPECT_TRUE(answered);
  const auto port = StoredPort(u"KELTCP_192.0.2.5_9100");
  ASSERT_TRUE(port);
  EXPECT_EQ(qlport::FieldText(port->tcp.ipAddress), u"192.0.2.77");
  EXPECT_EQ(tavikprinters::DescribePrinterPort(u"Label printer"), u"tcp 192.0.2.77:9100");
}

}  // namespace

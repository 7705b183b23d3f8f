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
#include <fstream>
#include <iterator>
#include <map>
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
#include "platform/net/address.h"
#include "platform/spool/port_monitors.h"
#include "platform/system/atomic_file.h"
#include "platform/system/settings_store.h"
#include "platform/ui/ui_runtime.h"
#include "tools/tavikprinters/port_settings.h"
#include "tools/tavikprinters/printer_setup.h"
#include "portmonitor/monitor/port_property.h"
#include "portmonitor/ui/tests/port_page_keys.h"
#include "platform/ui/tests/modal_press.h"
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
      {{"add", "A\\B", "--model=K9", "--null"}, 2, "printer name 'A\\B': a printer's name may not hold \\"},
      // What the port's own page refuses, and what cannot be a printer's name or folder.
      {{"add", "P", "--model=K9", "--tcp=300.1.2.3"}, 2, "--tcp: the number 1 of 300.1.2.3 must be from 1 to 223"},
      {{"add", "P", "--model=K9", "--tcp=10.0.0.256:9100"}, 2, "--tcp: the number 4 of 10.0.0.256 must be from 0 to 255"},
      {{"add", "P", "--model=K9", "--tcp=10.0.1"}, 2, "--tcp: 10.0.1 is not an IPv4 address of four numbers"},
      {{"add", "P", "--model=K9", "--tcp=printer.invalid"}, 2, "--tcp: the host name printer.invalid cannot be resolved"},
      {{"add", "P", "--model=K9", "--file=/etc/passwd"}, 2, "--file: /etc/passwd is not a folder"},
      {{"add", "P", "--model=K9", "--file=/nonexistent/dir"}, 2, "--file: the folder /nonexistent/dir does not exist"},
      {{"add", "A/B", "--model=K9", "--null"}, 2, "printer name 'A/B': a printer's name may not hold /"},
      {{"add", "A:B", "--model=K9", "--file=" + (dir_ / "b").string()}, 2, "printer name 'A:B': a printer printing into files"},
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

// A one-job printer on a loopback address (127.0.0.1 unless told): takes one connection and keeps
// what it was sent. A job that never comes (the print failed) ends the wait with a failure
// instead of holding the test.
class Listener {
 public:
  explicit Listener(std::uint32_t address = INADDR_LOOPBACK, std::uint16_t port = 0) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(address);
    a.sin_port = htons(port);
    const int on = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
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

// The two hive files of the test's store as bytes, the machine's first; a missing one as none.
std::array<std::optional<std::string>, 2> HiveFiles() {
  std::array<std::optional<std::string>, 2> files;
  const plat::Hive hives[] = {plat::Hive::LocalMachine, plat::Hive::CurrentUser};
  for (std::size_t i = 0; i < files.size(); ++i) {
    std::ifstream in(plat::SettingsFilePath(hives[i]), std::ios::binary);
    if (in) files[i] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return files;
}

// A printer of the store with its port's settings, as the store has them now.
struct StoredPrinter {
  plat::PrinterRecord record;
  std::optional<tavikprinters::PrinterPort> port;
  bool operator==(const StoredPrinter& o) const {
    return record == o.record && port.has_value() == o.port.has_value() &&
           (!port || (port->name == o.port->name && port->property.ToBytes() == o.port->property.ToBytes()));
  }
};
std::map<std::u16string, StoredPrinter> StoredPrinters() {
  plat::ResetSettingsCache();
  std::map<std::u16string, StoredPrinter> printers;
  for (const plat::PrinterRecord& r : plat::EnumPrinters())
    printers[r.printerName] = {r, tavikprinters::FindPrinterPort(r.printerName)};
  return printers;
}

// A store as an administrator leaves it: P1 added on one address and moved by configure-port to
// another (its port keeps the first address's name), P2 printing into files.
class TwoPrintersTest : public ToolTest {
 protected:
  void SetUp() override {
    ToolTest::SetUp();
    ASSERT_EQ(Tool({"install-model", "--models=K9"}).exitCode, 0);
    ASSERT_EQ(Tool({"add", "P1", "--model=K9", "--tcp=192.0.2.2:19174"}).exitCode, 0);
    ASSERT_EQ(Tool({"configure-port", "P1", "--tcp=127.0.0.1:19175"}).out, "The port of P1: tcp 127.0.0.1:19175.\n");
    fs::create_directories(dir_ / "jobs");
    ASSERT_EQ(Tool({"add", "P2", "--model=K9", "--file=" + (dir_ / "jobs").string()}).exitCode, 0);
    fs::copy(dir_ / "settings", dir_ / "prepared", fs::copy_options::recursive);
  }
  // The prepared store again, as it was when it was made.
  void FreshStore() {
    fs::remove_all(dir_ / "settings");
    fs::copy(dir_ / "prepared", dir_ / "settings", fs::copy_options::recursive);
    plat::ResetSettingsCache();
  }
};

// Every command on a fresh copy of that store: a refused one leaves both hives byte for byte as
// they were; an accepted one changes the printer it names and no other, with the address stored
// as it was checked (a leading zero read as decimal, a name beside the address it resolves to).
TEST_F(TwoPrintersTest, ARefusedCommandChangesNothingAndAnAcceptedOneOnlyThePrinterItNames) {
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string says;          // on stderr when refused, on stdout when accepted
    std::string printer = {};  // accepted: the printer it changes
    std::string listed = {};   // its port name and description in `list` afterwards; empty: gone
    std::u16string ip = {};    // the dotted address its port stores, for a network port
  };
  const Case kCases[] = {
      {{"add", "X,Y", "--model=K9", "--tcp=192.0.2.2:19174"}, 2, "printer name 'X,Y': a printer's name may not hold ,"},
      {{"add", "A\\B", "--model=K9", "--tcp=192.0.2.3"}, 2, "printer name 'A\\B': a printer's name may not hold \\"},
      {{"add", " ", "--model=K9", "--null"}, 2, "printer name ' ': a printer's name needs more than blanks"},
      {{"add", ".", "--model=K9", "--null"}, 2, "printer name '.': a printer's name may not be . or .."},
      {{"add", "..", "--model=K9", "--null"}, 2, "printer name '..': a printer's name may not be . or .."},
      {{"add", std::string(221, 'n'), "--model=K9", "--null"}, 2, "a printer's name has at most 220 characters"},
      {{"add", "P1", "--model=K9", "--tcp=192.0.2.2:19174"}, 1, "a printer of that name exists"},
      {{"add", "P3", "--model=K9", "--tcp=0x7f.0.0.1"}, 2, "--tcp: the host name 0x7f.0.0.1 cannot be resolved"},
      {{"add", "P3", "--model=K9", "--tcp=127.1"}, 2, "--tcp: 127.1 is not an IPv4 address of four numbers"},
      {{"add", "P3", "--model=K9", "--tcp=10.0.0.0010"}, 2, "--tcp: 10.0.0.0010 is not an IPv4 address of four numbers"},
      {{"add", "P3", "--model=K9", "--tcp=10.0.0.256"}, 2, "--tcp: the number 4 of 10.0.0.256 must be from 0 to 255"},
      {{"configure-port", "P1", "--tcp=0x7f.0.0.1"}, 2, "--tcp: the host name 0x7f.0.0.1 cannot be resolved"},
      {{"configure-port", "P1", "--tcp=127.1:9100"}, 2, "--tcp: 127.1 is not an IPv4 address of four numbers"},
      {{"configure-port", "P2", "--tcp=192.0.2.9"}, 1, "the port of P2 is no network port"},
      {{"configure-port", "P3", "--tcp=192.0.2.9"}, 1, "no printer is named P3"},
      {{"remove", "P3"}, 1, "no printer is named P3"},
      // The first address of P1 again: P1's port now holds another, so P3 gets a port of its own.
      {{"add", "P3", "--model=K9", "--tcp=192.0.2.2:19174"}, 0, "on the port KELTCP_192.0.2.2_19174_2.\n", "P3",
       "KELTCP_192.0.2.2_19174_2\ttcp 192.0.2.2:19174", u"192.0.2.2"},
      {{"add", "P3", "--model=K9", "--tcp=09.1.2.3"}, 0, "on the port KELTCP_9.1.2.3_9100.\n", "P3",
       "KELTCP_9.1.2.3_9100\ttcp 9.1.2.3:9100", u"9.1.2.3"},
      {{"add", "P3", "--model=K9", "--tcp=127.0.0.010:9101"}, 0, "on the port KELTCP_127.0.0.10_9101.\n", "P3",
       "KELTCP_127.0.0.10_9101\ttcp 127.0.0.10:9101", u"127.0.0.10"},
      {{"add", "P3", "--model=K9", "--tcp=localhost:9102"}, 0, "on the port KELTCP_localhost_9102.\n", "P3",
       "KELTCP_localhost_9102\ttcp localhost:9102", u"127.0.0.1"},
      {{"add", "P 3", "--model=K9", "--null"}, 0, "on the port KELNULL.\n", "P 3", "KELNULL\tnull"},
      {{"configure-port", "P1", "--tcp=localhost:9103"}, 0, "The port of P1: tcp localhost:9103.\n", "P1",
       "KELTCP_192.0.2.2_19174\ttcp localhost:9103", u"127.0.0.1"},
      {{"configure-port", "P1", "--tcp=010.000.0.1"}, 0, "The port of P1: tcp 10.0.0.1:9100.\n", "P1",
       "KELTCP_192.0.2.2_19174\ttcp 10.0.0.1:9100", u"10.0.0.1"},
      {{"configure-port", "P1", "--tcp=127.0.0.1:19175"}, 0, "The port of P1 is unchanged: tcp 127.0.0.1:19175.\n", "P1",
       "KELTCP_192.0.2.2_19174\ttcp 127.0.0.1:19175", u"127.0.0.1"},
      {{"remove", "P2"}, 0, "Removed the printer P2.\n", "P2"},
  };
  for (const Case& c : kCases) {
    FreshStore();
    std::string line;
    for (const auto& a : c.args) line += "'" + a.substr(0, 20) + "' ";
    SCOPED_TRACE(line);
    const auto hives = HiveFiles();
    const auto printers = StoredPrinters();
    const ToolRun r = Tool(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    EXPECT_NE((c.exitCode == 0 ? r.out : r.err).find(c.says), std::string::npos) << r.out << r.err;
    if (c.exitCode != 0) {
      EXPECT_EQ(HiveFiles(), hives);
      continue;
    }
    EXPECT_EQ(HiveFiles()[1], hives[1]) << "the user's settings";
    auto after = StoredPrinters();
    const std::u16string named = plat::FromUtf8(c.printer);
    for (const auto& [name, stored] : printers) {
      if (name == named) continue;
      ASSERT_TRUE(after.count(name)) << plat::ToUtf8(name);
      EXPECT_TRUE(after[name] == stored) << plat::ToUtf8(name) << " changed";
    }
    const std::string list = Tool({"list"}).out;
    const std::string prefix = c.printer + "\tKel QLP-K9\t";
    const auto at = list.find(prefix);
    if (c.listed.empty()) {
      EXPECT_EQ(at, std::string::npos) << list;
      continue;
    }
    ASSERT_NE(at, std::string::npos) << list;
    EXPECT_EQ(list.substr(at + prefix.size(), list.find('\n', at) - at - prefix.size()), c.listed);
    if (!c.ip.empty()) {
      ASSERT_TRUE(after[named].port);
      EXPECT_EQ(qlport::FieldText(after[named].port->property.tcp.ipAddress), c.ip);
    }
  }
}

// Each form of address that add takes, printed to: the job reaches a listener at the address the
// tool lists for the printer (a leading zero is ten's digit, not octal's: 127.0.0.010 is .10, not .8).
TEST_F(ToolTest, APrintReachesTheAddressTheToolListsForEachFormItTakes) {
  ASSERT_EQ(Tool({"install-model", "--models=K9"}).exitCode, 0);
  int n = 0;
  for (const std::string form : {"127.0.0.1", "127.000.000.001", "127.0.0.010", "localhost"}) {
    SCOPED_TRACE(form);
    const std::string name = "Form " + std::to_string(++n);
    const std::uint16_t port = Listener().port();  // a port nothing listens on now
    ASSERT_EQ(Tool({"add", name, "--model=K9", "--tcp=" + form + ":" + std::to_string(port)}).exitCode, 0);
    const auto described = tavikprinters::DescribePrinterPort(plat::FromUtf8(name));
    ASSERT_TRUE(described);
    const std::string listed = plat::ToUtf8(*described);
    ASSERT_EQ(listed.rfind("tcp ", 0), 0u) << listed;
    const std::string host = listed.substr(4, listed.rfind(':') - 4);
    const auto address = plat::ResolveIpv4(host);
    ASSERT_TRUE(address) << listed;
    ASSERT_EQ(listed.substr(listed.rfind(':') + 1), std::to_string(port));
    Listener printer(*address, port);
    const std::string bytes = "\x1b%-12345X@PJL job to " + form + "\r\n";
    ASSERT_TRUE(SendJob(plat::FromUtf8(name), bytes)) << listed;
    EXPECT_EQ(printer.Wait(), bytes) << listed;
  }
}

// configure-port says what happened: a change the store refused (another program holds its
// writers' lock) is a failure with its reason and changes nothing; once the lock is free the
// same change is made.
TEST_F(ToolTest, ConfigurePortSaysWhenTheStoreKeptTheChangeFromBeingMade) {
  ASSERT_EQ(Tool({"install-model", "--models=K9"}).exitCode, 0);
  ASSERT_EQ(Tool({"add", "Label printer", "--model=K9", "--tcp=192.0.2.5"}).exitCode, 0);
  {
    const fs::path hive = plat::SettingsFilePath(plat::Hive::LocalMachine);
    plat::BoundedLock store(hive.string() + ".lock"), beside(plat::LockFileBeside(hive));
    ASSERT_TRUE(store.locked() && beside.locked());
    const auto hives = HiveFiles();
    const ToolRun refused = Tool({"configure-port", "Label printer", "--tcp=192.0.2.7"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("tavikprinters: the change was not made: the machine settings could not be written"),
              std::string::npos)
        << refused.err;
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(HiveFiles(), hives);
  }
  EXPECT_EQ(tavikprinters::DescribePrinterPort(u"Label printer"), u"tcp 192.0.2.5:9100");
  EXPECT_EQ(Tool({"configure-port", "Label printer", "--tcp=192.0.2.7"}).out, "The port of Label printer: tcp 192.0.2.7:9100.\n");
}

// While a job holds the port (a job of this process: the monitor of another one moves a printing
// port over after its job), an address change waits for it within its bound and then says why it
// was not made; after the job the same change is made.
TEST_F(ToolTest, AnAddressChangeWaitsForAJobOnThePortWithinItsBoundAndSaysWhy) {
  Listener job;
  ASSERT_EQ(Tool({"install-model", "--models=K9"}).exitCode, 0);
  const std::string address = "127.0.0.1:" + std::to_string(job.port());
  ASSERT_EQ(Tool({"add", "Label printer", "--model=K9", "--tcp=" + address}).exitCode, 0);
  const auto port = tavikprinters::FindPrinterPort(u"Label printer");
  ASSERT_TRUE(port);
  // The port's first opening writes the monitor's defaults into the store, after which the
  // monitor reads its ports again; the job then runs on the port as it stays.
  {
    plat::PortLease first;
    ASSERT_EQ(plat::AcquirePort(port->name, first), 0u);
  }
  ASSERT_EQ(plat::FindPortMonitor(port->name), 0u);
  plat::PortLease lease;
  ASSERT_EQ(plat::AcquirePort(port->name, lease), 0u);
  ASSERT_TRUE(lease.functions->StartDocPort(lease.port, u"Label printer", 1, 1, nullptr));

  tavikprinters::PortSpec moved;
  moved.kind = tavikprinters::PortSpec::Tcp;
  moved.host = u"192.0.2.7";
  ASSERT_FALSE(tavikprinters::CheckTcpHost(moved));
  const auto busy = tavikprinters::SetPrinterAddress(u"Label printer", moved);
  ASSERT_TRUE(busy);
  EXPECT_EQ(*busy, "the port " + plat::ToUtf8(port->name) +
                       " of Label printer is printing a job; after waiting 10 seconds for it to end the change was not made");
  EXPECT_EQ(tavikprinters::DescribePrinterPort(u"Label printer"), plat::FromUtf8("tcp " + address));
  EXPECT_TRUE(lease.functions->EndDocPort(lease.port));
  lease = plat::PortLease();
  EXPECT_EQ(job.Wait(), "");
  EXPECT_EQ(tavikprinters::SetPrinterAddress(u"Label printer", moved), std::nullopt);
  EXPECT_EQ(tavikprinters::DescribePrinterPort(u"Label printer"), u"tcp 192.0.2.7:9100");
}

// The port's own dialog opened for a printer's port hears the keys the tool hears: Shift+K+E+L
// held while Version Info is pressed shows the About box's Option button, which opens the Option
// dialog.
TEST_F(ToolTest, ThePortsHiddenOptionOpensUnderTheChord) {
  ASSERT_EQ(Tool({"install-model", "--models=K9"}).exitCode, 0);
  ASSERT_EQ(Tool({"add", "Label printer", "--model=K9", "--tcp=192.0.2.5"}).exitCode, 0);
  plat::EnsureUiRuntime();
  port_page_keys::ChordAnswer chord;
  plat::test::DriveWhenModalUp([&](QWidget* sheet) {
    chord = port_page_keys::OpenOptionUnderTheChord(sheet);
    plat::test::PressAt(plat::test::ButtonIn(sheet, "Cancel"));
  });
  EXPECT_EQ(tavikprinters::ConfigurePrinterPort(u"Label printer"), std::nullopt);
  EXPECT_TRUE(chord.optionShown) << "the About box showed no Option button";
  EXPECT_EQ(chord.opened, "Option");
}

}  // namespace

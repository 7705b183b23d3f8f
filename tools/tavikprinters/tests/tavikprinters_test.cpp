// tavikprinters run as a program over a private printer store: the model definition read back
// through the model-information library, printers and ports read back through the store and the
// port monitor's record, refusals of bad input, and a label job through a printer it made to a
// listener on 127.0.0.1.

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "design/document/tavik_doc.h"
#include "design/shell/tavik_app.h"
#include "libs/modelinfo/model_definition.h"
#include "platform/base/le_bytes.h"
#include "platform/base/text.h"
#include "platform/spool/dev_names.h"
#include "platform/spool/printer_store.h"
#include "platform/system/resources.h"
#include "platform/system/settings_store.h"
#include "portmonitor/monitor/port_property.h"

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
  ASSERT_EQ(Tool({"install-model"}).exitCode, 0);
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
  EXPECT_EQ(Tool({"add", "Shop K9", "--model=K9", "--tcp=printer.local:9101"}).exitCode, 0);
  EXPECT_EQ(Tool({"add", "Files", "--model", "a7", "--file", folder}).exitCode, 0);
  EXPECT_EQ(Tool({"add", "Nowhere", "--model=W4", "--null"}).exitCode, 0);
  EXPECT_EQ(Tool({"add", "Nowhere 2", "--model=A9", "--null"}).exitCode, 0);
  EXPECT_EQ(Tool({"list"}).out,
            "Files\tKel QLP-A7\tKELFILE_Files\tfile " + folder + "\n"
            "Nowhere\tKel QLP-W4\tKELNULL\tnull\n"
            "Nowhere 2\tKel QLP-A9\tKELNULL\tnull\n"
            "Shop K9\tKel QLP-K9\tKELTCP_printer.local_9101\ttcp printer.local:9101\n");
  const auto tcp = StoredPort(u"KELTCP_printer.local_9101");
  ASSERT_TRUE(tcp);
  EXPECT_EQ(tcp->kind, qlport::kPortKindTcp);
  EXPECT_EQ(tcp->tcp.rawPort, 9101u);
  EXPECT_EQ(qlport::FieldText(tcp->tcp.hostAddress), u"printer.local");
  const auto file = StoredPort(u"KELFILE_Files");
  ASSERT_TRUE(file);
  EXPECT_EQ(file->kind, qlport::kPortKindFile);
  EXPECT_EQ(qlport::FieldText(file->fileFolder), plat::FromUtf8(folder));
  EXPECT_EQ(file->fileOutputEnabled, 1u);

  EXPECT_EQ(Tool({"remove", "Files"}).exitCode, 0);
  EXPECT_EQ(Tool({"remove", "Nowhere"}).exitCode, 0);
  EXPECT_FALSE(StoredPort(u"KELFILE_Files"));
  EXPECT_TRUE(StoredPort(u"KELNULL"));  // still used by "Nowhere 2"
  EXPECT_EQ(Tool({"list"}).out,
            "Nowhere 2\tKel QLP-A9\tKELNULL\tnull\n"
            "Shop K9\tKel QLP-K9\tKELTCP_printer.local_9101\ttcp printer.local:9101\n");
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
class Listener {
 public:
  Listener() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd_, 1);
    socklen_t n = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] {
      const int c = ::accept(fd_, nullptr, nullptr);
      if (c >= 0) received_ = ReadAll(c);
    });
  }
  ~Listener() {
    ::shutdown(fd_, SHUT_RDWR);
    if (thread_.joinable()) thread_.join();
    ::close(fd_);
  }
  std::uint16_t port() const { return port_; }
  std::string Wait() {
    thread_.join();
    return received_;
  }

 private:
  int fd_ = -1;
  std::uint16_t port_ = 0;
  std::thread thread_;
  std::string received_;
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

}  // namespace

// The status monitor's exports end to end: the real library, the real service program started on
// demand, its status server for a printer of the printer store, and a fake PJL printer on
// 127.0.0.1 that the test sets to each state.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <thread>

#include "optionui/ou_messages.h"
#include "optionui/rtou.h"
#include "platform/base/le_bytes.h"
#include "platform/base/text.h"
#include "platform/system/library.h"
#include "platform/system/shared_memory.h"
#include "platform/system/tests/test_support.h"
#include "platform/spool/printer_store.h"
#include "platform/system/user_service.h"
#include "statusmonitor/smon_records.h"
#include "statusmonitor/tests/fake_pjl_printer.h"
#include "statusmonitor/tests/scripted_status_server.h"
#include "tools/tavikprinters/printer_setup.h"

namespace {

using namespace std::chrono_literals;
using NameFn = std::int32_t(const char*);
using StatusFn = std::int32_t(const char*, std::uint8_t*, std::int32_t);
using VersionFn = std::int32_t(const char*, std::uint32_t*);
using StateFn = std::int32_t(const char*, std::uint16_t*);
using smon::testing::AskToRecover;
using smon::testing::ScriptedStatusServer;

class SmonEndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("XDG_RUNTIME_DIR", folder_.path().c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (folder_.path() / "config").c_str(), 1);
    ASSERT_FALSE(tavikprinters::InstallModels({tavikprinters::FindBuild("K9")}));
    tavikprinters::PortSpec port;
    port.kind = tavikprinters::PortSpec::Tcp;
    port.host = u"127.0.0.1";
    port.port = printer_->port();
    ASSERT_FALSE(tavikprinters::AddPrinterWithPort(u"Label Printer", u"Kel QLP-K9", port));
    library_ = plat::Library::Load(plat::FromUtf8(QLK9SMON));
    ASSERT_TRUE(library_);
  }
  void TearDown() override {
    // Ended before the test's folders go, or it would write into them afterwards.
    EXPECT_TRUE(plat::StopUserService(u"KelOuSvQLPK9", 60000)) << "the service did not end";
  }
  template <class F>
  F* Export(const char* name) {
    return library_->Function<F>(name);
  }
  // Waits until the service (started by the first call) serves the printer.
  bool WaitForServer() {
    auto* wake = Export<NameFn>("SmaWakeupSmon");
    return qlport::testing::WaitUntil([&] { return wake("Label Printer") == 1; }, 15s);
  }
  // "Offline Printer": the label printer's model and port, set to work offline, once the service
  // serves it.
  bool AddOfflinePrinter() {
    if (!smon::testing::AddOfflineCopy(u"Label Printer", u"Offline Printer")) return false;
    auto* wake = Export<NameFn>("SmaWakeupSmon");
    return qlport::testing::WaitUntil([&] { return wake("Offline Printer") == 1; }, 15s);
  }

  plat::testing::TempFolder folder_;
  plat::testing::SavedVariable savedXdgRuntimeDir_{"XDG_RUNTIME_DIR"};
  plat::testing::SavedVariable savedXdgConfigHome_{"XDG_CONFIG_HOME"};
  std::unique_ptr<smon::testing::FakePjlPrinter> printer_ = std::make_unique<smon::testing::FakePjlPrinter>();
  std::unique_ptr<plat::Library> library_;
};

TEST_F(SmonEndToEndTest, ExportsReportEachPrinterState) {
  ASSERT_TRUE(WaitForServer());
  auto* getStatus = Export<StatusFn>("SmaGetPrinterStatus");
  struct Case {
    const char* what;
    int pjlCode;
    bool online;
    std::int16_t alert;
    std::uint16_t code;
  };
  for (const Case& c : {Case{"online", 10001, true, 0, 0}, Case{"paper out", 41000, true, -1, 201},
                        Case{"cover open", 40021, true, -1, 200}, Case{"cutter error", 50601, true, -1, 601},
                        Case{"offline", 10001, false, -1, 500}}) {
    printer_->Set(c.pjlCode, c.online, c.what);
    std::uint8_t record[148];
    std::fill(std::begin(record), std::end(record), 0xAA);
    ASSERT_EQ(getStatus("Label Printer", record, 148), 1) << c.what;
    EXPECT_EQ(plat::GetI16(record, 56), c.alert) << c.what;
    EXPECT_EQ(plat::GetU16(record, 60), c.code) << c.what;
    EXPECT_EQ(plat::GetU32(record, 24), 0x0100007Fu) << c.what;  // 127.0.0.1 in dotted order
  }
  // A buffer one byte short takes nothing.
  std::uint8_t small[147];
  std::fill(std::begin(small), std::end(small), 0xAA);
  EXPECT_EQ(getStatus("Label Printer", small, 147), 0);
  EXPECT_EQ(small[0], 0xAA);

  std::uint32_t version = 0;
  EXPECT_EQ(Export<VersionFn>("SmaGetSmonVersion")("Label Printer", &version), 1);
  EXPECT_EQ(version, 0x11E00u);
  std::uint16_t state = 0;
  EXPECT_EQ(Export<StateFn>("SmaGetSmonStatus")("Label Printer", &state), 1);
  EXPECT_EQ(state, 1);
  // The session's UI manager (this test holds its place) shows no window for the printer: the
  // show loop gives the last command's result after ten tries.
  {
    plat::NamedLock uiManager(u"KelOuSvQLPK9DupMutex");
    ASSERT_TRUE(uiManager.try_lock());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Export<NameFn>("SmaSmonShow")("Label Printer"), 1);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 1s);
    uiManager.unlock();
  }
  EXPECT_EQ(Export<NameFn>("SmaSmonLogError")("Label Printer"), 1);
  EXPECT_EQ(Export<NameFn>("SmaSmonEnd")("Label Printer"), 0);
  std::uint16_t dll = 7;
  EXPECT_EQ(Export<StateFn>("SmaGetDllVersion")("Label Printer", &dll), 0);
  EXPECT_EQ(dll, 0);
  // A printer nobody serves, and a printer that went away.
  EXPECT_EQ(Export<NameFn>("SmaWakeupSmon")("No Such Printer"), 0);
  printer_.reset();
  std::uint8_t record[148];
  ASSERT_EQ(getStatus("Label Printer", record, 148), 1);
  EXPECT_EQ(plat::GetI16(record, 56), -1);
  EXPECT_EQ(plat::GetU16(record, 60), 901);
}

// Asked to recover the port, the exports send an empty job over the port of a printer that works
// on line and ask once more; a printer set to work offline needs no recovery and reads as offline
// (900); a printer the store lacks cannot be recovered.
// A session opened by print job reaches the printer's status server when the job is one of that
// printer; an unknown job, another printer's job and an unknown printer are refused.
TEST_F(SmonEndToEndTest, SessionOpenedByPrintJob) {
  ASSERT_TRUE(WaitForServer());
  const auto printer = plat::OpenSpoolPrinter(u"Label Printer", plat::PrinterAccess::Default);
  ASSERT_TRUE(printer);
  const std::uint32_t job = printer->StartDocPrinter(u"Label 1");
  ASSERT_NE(job, 0u);
  OU_SESSION_tag* session = RtouOpenSessionW(u"Label Printer", OU_CHANNEL_STATUS, u"Label Printer", job);
  ASSERT_NE(session, nullptr) << std::hex << RtouGetLastError();
  const std::uint8_t request[2] = {smon::SMON_STATUS, 0};
  std::uint8_t reply[512] = {};
  std::uint32_t length = 0;
  EXPECT_EQ(RtouSendMessage(session, request, 2, reply, sizeof reply, &length), 1) << std::hex << RtouGetLastError();
  EXPECT_EQ(length, 1 + 148u);
  EXPECT_EQ(RtouCloseSession(session), 1);
  ASSERT_TRUE(smon::testing::AddOfflineCopy(u"Label Printer", u"Offline Printer"));
  const struct {
    const char16_t* printer;
    std::uint32_t job;
    std::uint32_t error;
  } refused[] = {{u"Label Printer", job + 1000, OU_ERROR_GET_JOB},
                 {u"Offline Printer", job, OU_ERROR_GET_JOB},
                 {u"No Such Printer", job, OU_ERROR_OPEN_PRINTER}};
  for (const auto& r : refused) {
    EXPECT_EQ(RtouOpenSessionW(u"Label Printer", OU_CHANNEL_STATUS, r.printer, r.job), nullptr);
    EXPECT_EQ(RtouGetLastError(), r.error) << plat::ToUtf8(r.printer);
  }
  EXPECT_TRUE(printer->AbortPrinter());
}

TEST_F(SmonEndToEndTest, RecoveryOfThePrintersPort) {
  ASSERT_TRUE(WaitForServer());
  auto* getStatus = Export<StatusFn>("SmaGetPrinterStatus");
  auto* getVersion = Export<VersionFn>("SmaGetSmonVersion");
  ASSERT_TRUE(AddOfflinePrinter());
  std::uint8_t record[148];

  {
    // Once: an empty job goes to the printer, and the second answer is taken.
    ScriptedStatusServer server(u"Label Printer", AskToRecover(1));
    ASSERT_TRUE(server.serving());
    const int jobs = printer_->jobs();
    ASSERT_EQ(getStatus("Label Printer", record, 148), 1);
    EXPECT_EQ(plat::GetU16(record, 60), 123);
    EXPECT_EQ(server.asked(), 2);
    EXPECT_TRUE(qlport::testing::WaitUntil([&] { return printer_->jobs() == jobs + 1; }, 10s));
  }
  {
    // Still asking after the recovery: nothing is taken.
    ScriptedStatusServer server(u"Label Printer", AskToRecover(2));
    std::fill(std::begin(record), std::end(record), 0xAA);
    EXPECT_EQ(getStatus("Label Printer", record, 148), 0);
    EXPECT_EQ(record[60], 0xAA);
    EXPECT_EQ(server.asked(), 2);
  }
  {
    // Working offline: no job, and the offline record (the version the build's own).
    ScriptedStatusServer server(u"Offline Printer", AskToRecover(5));
    const int jobs = printer_->jobs();
    ASSERT_EQ(getStatus("Offline Printer", record, 148), 1);
    EXPECT_EQ(plat::GetU16(record, 60), smon::kStatusOfflineOrPaused);
    EXPECT_EQ(plat::GetI16(record, 56), -1);
    std::uint32_t version = 0;
    EXPECT_EQ(getVersion("Offline Printer", &version), 1);
    EXPECT_EQ(version, 0x11E00u);
    EXPECT_EQ(server.asked(), 2) << "asked once by each export, never again";
    EXPECT_EQ(printer_->jobs(), jobs);
  }
  {
    // No such printer in the store: recovery fails.
    ScriptedStatusServer server(u"Ghost Printer", AskToRecover(5));
    std::uint32_t version = 7;
    EXPECT_EQ(getStatus("Ghost Printer", record, 148), 0);
    EXPECT_EQ(getVersion("Ghost Printer", &version), 0);
    EXPECT_EQ(version, 7u);
    EXPECT_EQ(server.asked(), 2);
  }
}

// The show and hide loops: a window that reaches the wanted state ends the loop at once; a
// request the server answers by asking for recovery of a printer that works offline needs no
// recovery and counts as done; one whose recovery fails is tried ten times and fails.
TEST_F(SmonEndToEndTest, ShowAndHideLoopsEndOnTheWindowStateOrTheOutcome) {
  ASSERT_TRUE(WaitForServer());
  ASSERT_TRUE(AddOfflinePrinter());
  auto state = [](std::uint16_t s) {
    return [s](std::uint8_t command) {
      return command == smon::SMON_WINDOW_STATE ? smon::testing::Answered({std::uint8_t(s), 0}) : smon::testing::Answered();
    };
  };
  auto recover = [](std::uint8_t) { return std::vector<std::uint8_t>{smon::kSmonRecover}; };
  struct Case {
    const char* what;
    const char16_t* server;
    const char* printer;
    const char* export_;
    ScriptedStatusServer::Script script;
    std::int32_t result;
    int asked;  // requests the server took
    bool quick;  // done without the ten tries
  };
  const Case cases[] = {
      {"shown", u"Offline Printer", "Offline Printer", "SmaSmonShow", state(smon::kWindowShown), 1, 2, true},
      {"hidden", u"Offline Printer", "Offline Printer", "SmaSmonHide", state(smon::kWindowHidden), 1, 2, true},
      {"still hidden", u"Offline Printer", "Offline Printer", "SmaSmonHide", state(smon::kWindowShown), 1, 20, false},
      {"offline", u"Offline Printer", "Offline Printer", "SmaSmonShow", recover, 1, 1, true},
      {"not recovered", u"Ghost Printer", "Ghost Printer", "SmaSmonHide", recover, 0, 10, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedStatusServer server(c.server, c.script);
    ASSERT_TRUE(server.serving());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Export<NameFn>(c.export_)(c.printer), c.result);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(server.asked(), c.asked);
    // The tries are told by the requests the server took; the ten take their pauses.
    if (!c.quick) {
      EXPECT_GE(took, 1s);
    }
  }
}

}  // namespace

// The binding with the real status monitor library (no stand-in): the service started on demand
// serves a printer of the printer store whose port leads to a fake PJL printer on 127.0.0.1.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "driver/ui/status_monitor_binding.h"
#include "driver/ui/tests/sheet_test_support.h"
#include "platform/base/le_bytes.h"
#include "platform/base/path.h"
#include "platform/system/tests/test_support.h"
#include "platform/system/user_service.h"
#include "statusmonitor/tests/fake_pjl_printer.h"
#include "tools/tavikprinters/printer_setup.h"

namespace {

using namespace std::chrono_literals;

struct RealCase {
  ModelId model;
  const char* build;
  const char16_t* driver;
  const char16_t* service;
  std::size_t statusCode;  // offset in the model's record
};

class StatusMonitorRealTest : public ::testing::TestWithParam<RealCase> {};

// The QLP-W4's record is 176 bytes: its monitor answers only a buffer that holds it.
INSTANTIATE_TEST_SUITE_P(Models, StatusMonitorRealTest,
                         ::testing::Values(RealCase{ModelId::K9, "K9", u"Kel QLP-K9", u"KelOuSvQLPK9", 60},
                                           RealCase{ModelId::W4, "W4", u"Kel QLP-W4", u"KelOuSvQLPW4", 58}),
                         [](const auto& info) { return std::string(info.param.build); });

TEST_P(StatusMonitorRealTest, BindingReadsThePrinterThroughTheRealMonitor) {
  const RealCase& c = GetParam();
  sheet_test::UseDriverResources(c.model);
  plat::testing::TempFolder folder;
  const plat::testing::SavedVariable savedRuntime("XDG_RUNTIME_DIR"), savedConfig("XDG_CONFIG_HOME");
  ::setenv("XDG_RUNTIME_DIR", folder.path().c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (folder.path() / "config").c_str(), 1);
  smon::testing::FakePjlPrinter printer;
  printer.Set(40021, true, "COVER OPEN");
  ASSERT_FALSE(tavikprinters::InstallModels({tavikprinters::FindBuild(c.build)}));
  tavikprinters::PortSpec port;
  port.kind = tavikprinters::PortSpec::Tcp;
  port.host = u"127.0.0.1";
  port.port = printer.port();
  ASSERT_FALSE(tavikprinters::AddPrinterWithPort(u"Label Printer", c.driver, port));

  // The library installed with the programs, found in the program folder.
  const StatusMonitorTarget target{&GetModelTable(c.model), plat::ProgramFolder(), u"Label Printer"};
  EXPECT_TRUE(qlport::testing::WaitUntil([&] { return CallSmaWakeupSmon(target) == 0; }, 15s));
  std::uint8_t status[kPrinterStatusSize];
  EXPECT_EQ(CallSmaGetPrinterStatus(target, status), 0);
  EXPECT_EQ(plat::GetU16(status, c.statusCode), 200);  // the cover is open
  EXPECT_EQ(plat::GetU16(status, kFirmwareVersionOffset), 0xFFFF);
  std::int32_t version = 0;
  EXPECT_EQ(CallSmaGetSmonVersion(target, version), 0);
  if (c.model == ModelId::K9) {
    EXPECT_EQ(version, 0x11E00);
  }

  // Ended before the test's folders go, or it would write into them afterwards.
  EXPECT_TRUE(plat::StopUserService(c.service, 60000)) << "the service did not end";
}

}  // namespace

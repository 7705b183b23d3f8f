// The service program's command line: installing (unit file, autostart entry with the quoted
// program and "-uimanage", the service started), installing twice, removing, and refusals.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "optionui/rtou.h"
#include "optionui/ou_service.h"
#include "platform/system/process.h"
#include "platform/system/tests/test_support.h"
#include "platform/system/user_service.h"

namespace {

class OuServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("XDG_RUNTIME_DIR", folder_.path().c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (folder_.path() / "config").c_str(), 1);
  }
  void TearDown() override {
    plat::StopUserService(OuBuild().serviceName, 5000);
    ::unsetenv("XDG_RUNTIME_DIR");
    ::unsetenv("XDG_CONFIG_HOME");
  }
  int Run(std::u16string argument) {
    plat::ProcessOptions options;
    options.wait = true;
    return plat::StartProcess(QLW4OPTSVC, {argument}, options).exitCode;
  }
  std::string Read(const std::filesystem::path& file) { return plat::testing::ReadFile(file); }
  plat::testing::TempFolder folder_;
};

TEST_F(OuServiceTest, InstallAndRemove) {
  const auto unit = folder_.path() / "config/systemd/user/KelOuSvQLPW4.service";
  const auto autostart = folder_.path() / "config/autostart/KelOuSvQLPW4.desktop";
  // Removing what is not there succeeds.
  EXPECT_EQ(Run(u"-remove"), 0);
  EXPECT_EQ(Run(u"-install"), 0);
  EXPECT_EQ(Run(u"-INSTALL"), 0);
  const std::string program = std::filesystem::path(QLW4OPTSVC).string();
  EXPECT_NE(Read(unit).find("ExecStart=\"" + program + "\"\n"), std::string::npos) << Read(unit);
  EXPECT_NE(Read(unit).find("Description=Kel QLP-W4 Option UI Manager"), std::string::npos);
  EXPECT_NE(Read(autostart).find("Exec=\"" + program + "\" \"-uimanage\"\n"), std::string::npos) << Read(autostart);
  // One of each after installing twice, and the service answers.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(unit.parent_path()), {}), 1);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(autostart.parent_path()), {}), 1);
  EXPECT_EQ(CouCallServerProcEx(1), OU_SERVER_PROC_RESULT);

  EXPECT_EQ(Run(u"-remove"), 0);
  EXPECT_FALSE(std::filesystem::exists(unit));
  EXPECT_FALSE(std::filesystem::exists(autostart));
  EXPECT_FALSE(plat::PipeConnection::Connect(plat::PipePath(CentralPipeName(OuBuild())), 100).valid());
  EXPECT_EQ(Run(u"-unknown"), 1);
}

TEST_F(OuServiceTest, SecondServiceInstanceLeavesThePipeToTheFirst) {
  EXPECT_EQ(CouCallServerProcEx(7), OU_SERVER_PROC_RESULT);  // started on demand
  EXPECT_EQ(Run(u""), 1);
  EXPECT_EQ(CouCallServerProcEx(7), OU_SERVER_PROC_RESULT);
}

}  // namespace

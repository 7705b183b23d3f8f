// The service program's command line: installing (unit file, autostart entry with the quoted
// program and "-uimanage", the service started), installing twice, removing, and refusals.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <fstream>
#include <sstream>
#include <string>

#include "optionui/rtou.h"
#include "optionui/ou_messages.h"
#include "optionui/ou_service.h"
#include "platform/system/process.h"
#include "platform/system/shared_memory.h"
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
    // Ended before the test's folders go, or it would write into them afterwards.
    EXPECT_TRUE(plat::StopUserService(OuBuild().serviceName, 60000)) << "the service did not end";
  }
  int Run(std::u16string argument) {
    plat::ProcessOptions options;
    options.wait = true;
    return plat::StartProcess(QLW4OPTSVC, {argument}, options).exitCode;
  }
  std::string Read(const std::filesystem::path& file) { return plat::testing::ReadFile(file); }
  plat::testing::TempFolder folder_;
  plat::testing::SavedVariable savedXdgRuntimeDir_{"XDG_RUNTIME_DIR"};
  plat::testing::SavedVariable savedXdgConfigHome_{"XDG_CONFIG_HOME"};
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

// A service started on demand by a client runs while a listener of another process is
// registered with it, and ends once nothing uses it (no client connected, no such listener,
// no UI manager): a listener's server would start it again, and nothing else needs it running.
TEST_F(OuServiceTest, AServiceStartedOnDemandEndsWhenNothingUsesIt) {
  using namespace std::chrono;
  const std::filesystem::path pipe = plat::PipePath(CentralPipeName(OuBuild()));
  OU_SERVER_tag* server = RtouInitServerW(u"Idle Listener");  // starts the service
  ASSERT_NE(server, nullptr);
  std::this_thread::sleep_for(milliseconds(kOuServiceIdleEndMs) + 3s);
  EXPECT_TRUE(std::filesystem::exists(pipe));
  ASSERT_EQ(RtouCloseServer(server), 1);
  // Looked at without connecting: a connection is a use.
  const auto end = steady_clock::now() + milliseconds(kOuServiceIdleEndMs) + 10s;
  while (std::filesystem::exists(pipe) && steady_clock::now() < end) std::this_thread::sleep_for(200ms);
  EXPECT_FALSE(std::filesystem::exists(pipe));
  // The next client starts it again.
  EXPECT_EQ(CouCallServerProcEx(7), OU_SERVER_PROC_RESULT);
}

}  // namespace

namespace {

// The central pipe's handler on a registry of its own: an unregister for the right name from
// another process answers 0x300A and removes nothing; the registering process's own removes it.
TEST(OuRegistry, OnlyTheRegisteringProcessUnregistersItsName) {
  OuListenerRegistry registry;
  registry.centralPipeName = u"TestPipe";
  plat::ManualEvent stop;
  auto send = [&](std::uint32_t type, std::uint32_t process) {
    OU_MSG_HEADER_tag header;
    header.messageType = type;
    header.processId = process;
    header.serverName = u"Label Printer";
    header.userName = u"user";
    std::vector<std::uint8_t> request = EncodeMessageHeader(header), answer(OU_PIPE_BUFFER_SIZE);
    OU_PIPE_CLINENT_INFO_tag client;
    client.peerProcessId = process;
    std::uint32_t length = 0;
    EXPECT_EQ(DispatchOptUIMessage(&client, request.data(), std::uint32_t(request.size()), answer.data(),
                                   std::uint32_t(answer.size()), &length, &registry, &stop), 1);
    answer.resize(length);
    const auto response = DecodeResponse(answer);
    return response ? response->error : 0xFFFFFFFFu;
  };
  const std::uint32_t self = std::uint32_t(plat::ProcessIdentity::Current().pid);
  ASSERT_EQ(send(OU_MSG_REGISTER, self), 0u);
  EXPECT_EQ(send(OU_MSG_UNREGISTER, self + 1), std::uint32_t(OU_ERROR_NOT_REGISTERED));
  EXPECT_EQ(registry.entries.size(), 1u);
  EXPECT_EQ(send(OU_MSG_UNREGISTER, self), 0u);
  EXPECT_TRUE(registry.entries.empty());
  EXPECT_EQ(send(OU_MSG_UNREGISTER, self), std::uint32_t(OU_ERROR_NOT_REGISTERED));
}

}  // namespace

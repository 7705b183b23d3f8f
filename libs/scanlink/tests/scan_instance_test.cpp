// One scan application per user: the instance lock and the socket a second start asks the first
// through.
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

#include "platform/ui/application.h"
#include "libs/scanlink/scan_instance.h"

namespace {

TEST(ScanInstance, OnlyTheFirstClaimsAndASecondStartBringsItForward) {
  // Sockets of this test's own, apart from any scan program running beside it.
  char runtime[] = "/tmp/scaninstXXXXXX";
  ASSERT_NE(::mkdtemp(runtime), nullptr);
  ::setenv("XDG_RUNTIME_DIR", runtime, 1);
  const std::u16string lock = u"tavikscan_test_" + std::u16string(u"") + char16_t(u'0' + ::getpid() % 10);
  ScanInstance first(lock), second(lock);
  ASSERT_TRUE(first.Claim());
  EXPECT_FALSE(second.Claim());

  int restored = 0;
  ASSERT_TRUE(first.Listen([&] { ++restored; }));
  EXPECT_TRUE(std::filesystem::exists(ScanSocketPath(::getpid())));
  std::atomic<int> answered = -1;
  std::thread asker([&] { answered = ScanInstance::AskRunningToRestore() ? 1 : 0; });
  while (answered < 0) plat::ProcessPendingEvents();
  asker.join();
  EXPECT_EQ(answered, 1);
  EXPECT_EQ(restored, 1);

  // Once the first has ended, a new start is the first again and finds nobody to ask.
  first.Close();
  EXPECT_FALSE(std::filesystem::exists(ScanSocketPath(::getpid())));
  EXPECT_TRUE(second.Claim());
  EXPECT_EQ(FindRunningScanProgram(), 0);
  ::unsetenv("XDG_RUNTIME_DIR");
  std::filesystem::remove_all(runtime);
}

}  // namespace

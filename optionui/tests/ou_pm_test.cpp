// The printer-manager notification client, the product's settings key, the runtime library's
// own name and the wait on any number of events.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "optionui/ou_messages.h"
#include "optionui/ou_pm_notify.h"
#include "optionui/ou_support.h"
#include "platform/base/text.h"
#include "platform/system/library.h"
#include "platform/system/message_pipe.h"
#include "platform/system/settings_store.h"
#include "platform/system/tests/test_support.h"

namespace {

// Exercises four separate helpers: the notification client's single instance, the product's
// settings keys, a function looked up in a loaded library, and the wait on a list of events. Calls
// that fail are checked by their result and, for the notification client, by the last error too.
// Steps within a test build on each other, since keys and set events stay as earlier calls left
// them.
TEST(OuPrinterManager, NotifyClientNeverRegistersAndKnowsNoClient) {
  COUPM_NotifyClient::Initialize();
  ASSERT_NE(COUPM_NotifyClient::sm_pThis, nullptr);
  EXPECT_EQ(COUPM_NotifyClient::Register(u"watcher", 0x1, 0), nullptr);
  EXPECT_EQ(RtouGetLastError(), std::uint32_t(OU_ERROR_NOT_SUPPORTED));
  COUPM_NotifyClient::Client stranger;
  // The sevens are markers: a failed lookup must leave the caller's value alone, as the check on
  // bits shows.
  std::uint32_t bits = 7, printer = 7, job = 7;
  EXPECT_EQ(COUPM_NotifyClient::GetEventInfo(&stranger, &bits, &printer, &job), 0);
  EXPECT_EQ(RtouGetLastError(), std::uint32_t(OU_ERROR_UNKNOWN_CLIENT));
  EXPECT_EQ(bits, 7u);
  EXPECT_EQ(COUPM_NotifyClient::Unregister(&stranger), 0);
  EXPECT_EQ(RtouGetLastError(), std::uint32_t(OU_ERROR_UNKNOWN_CLIENT));
  COUPM_NotifyClient::Destroy();
  EXPECT_EQ(COUPM_NotifyClient::sm_pThis, nullptr);
  EXPECT_EQ(COUPM_NotifyClient::Unregister(&stranger), 0) << "without the instance every client is unknown";
}

TEST(OuPrinterManager, SetupRegistryMakesAndRemovesTheProductKey) {
  plat::testing::TempFolder folder;
  plat::ResetSettingsCache();
  auto exists = [](const std::u16string& path) {
    plat::RegKey key;
    return plat::RegKey::Open(plat::Hive::LocalMachine, path, plat::KeyAccess::Read, key) == plat::RegStatus::Success;
  };
  const std::u16string company = u"Software\\Torvel Systems";
  const std::u16string service = company + u"\\" + std::u16string(OuBuild().serviceName);
  ASSERT_EQ(CouPMSetupRegistry(1, nullptr), 1);
  EXPECT_TRUE(exists(service)) << "the service's name stands for a null product key";
  // A second product under the company key lets the first removal show that the shared parent
  // survives.
  ASSERT_EQ(CouPMSetupRegistry(1, u"OtherProduct"), 1);
  {
    // The block ends the key object's lifetime before the removal below.
    plat::RegKey key;
    ASSERT_EQ(plat::RegKey::Open(plat::Hive::LocalMachine, service, plat::KeyAccess::ReadWrite, key),
              plat::RegStatus::Success);
    ASSERT_EQ(key.SetDword(u"NextPrinterID", 8), plat::RegStatus::Success);
  }
  // The product key goes with what is under it; the company key stays while another product has one.
  ASSERT_EQ(CouPMSetupRegistry(0, nullptr), 1);
  EXPECT_FALSE(exists(service));
  EXPECT_TRUE(exists(company));
  // With the last product gone the company key goes too, but its parent stays.
  ASSERT_EQ(CouPMSetupRegistry(0, u"OtherProduct"), 1);
  EXPECT_FALSE(exists(company));
  EXPECT_TRUE(exists(u"Software"));
  EXPECT_EQ(CouPMSetupRegistry(0, u"OtherProduct"), 0) << "nothing left to delete";
}

TEST(OuPrinterManager, ModuleNameIsTheLibraryFileWithoutFolderOrExtension) {
  std::string error;
  auto library = plat::Library::Load(plat::FromUtf8(QLW4OPTLIB), &error);
  ASSERT_TRUE(library) << error;
  auto* name = library->Function<int(char16_t*, std::size_t)>("CouGetModuleName");
  ASSERT_NE(name, nullptr);
  char16_t buffer[64] = {};
  ASSERT_EQ(name(buffer, 64), 1);
  EXPECT_EQ(std::u16string(buffer), u"libqlw4optlib");
  // The name has 13 units, so it needs room for 14; a buffer of 13 is refused, not given a cut
  // name.
  EXPECT_EQ(name(buffer, 13), 0) << "no room for the terminator";
}

TEST(OuPrinterManager, WaitsOnAnyNumberOfEvents) {
  std::vector<std::unique_ptr<plat::ManualEvent>> owned;
  std::vector<const plat::ManualEvent*> events;
  for (int i = 0; i < 130; ++i) {
    owned.push_back(std::make_unique<plat::ManualEvent>());
    // The raw pointers are valid only as long as the owning vector keeps the events.
    events.push_back(owned.back().get());
  }
  EXPECT_EQ(CouWaitForMultipleObjects(130, events.data(), 0, 10), OU_WAIT_TIMEOUT);
  owned[100]->Set();
  // A zero time-out only polls. The result is the base value plus the event's index in the list.
  EXPECT_EQ(CouWaitForMultipleObjects(130, events.data(), 0, 0), OU_WAIT_OBJECT_0 + 100);
  owned[120]->Set();
  // Event 100 is still set because a wait does not reset a manual event, so it wins over 120.
  EXPECT_EQ(CouWaitForMultipleObjects(130, events.data(), 0, OU_NO_TIMEOUT), OU_WAIT_OBJECT_0 + 100)
      << "the first set event in the list";
  EXPECT_EQ(CouWaitForMultipleObjects(130, events.data(), 1, 10), OU_WAIT_TIMEOUT) << "not all are set";
  // Wait for all: the rest set by another thread while the caller waits.
  std::thread setter([&] {
    for (auto& e : owned) e->Set();
  });
  // When waiting for all, success is the bare base value, with no index added.
  EXPECT_EQ(CouWaitForMultipleObjects(130, events.data(), 1, 5000), OU_WAIT_OBJECT_0);
  // The thread uses the events by reference, so it has to end before they are destroyed.
  setter.join();
  EXPECT_EQ(CouWaitForMultipleObjects(0, events.data(), 0, 0), OU_WAIT_FAILED);
  events[3] = nullptr;
  // One null entry fails the whole call, although every event is set by now and those before index
  // 3 would satisfy the wait.
  EXPECT_EQ(CouWaitForMultipleObjects(130, events.data(), 0, 0), OU_WAIT_FAILED);
}

}  // namespace

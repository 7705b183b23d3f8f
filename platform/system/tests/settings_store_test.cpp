#include "platform/system/settings_store.h"

#include <chrono>
#include <csignal>
#include <thread>

#include <gtest/gtest.h>

#include "platform/base/text.h"
#include "platform/system/tests/file_replacements.h"
#include "platform/system/tests/test_support.h"

namespace plat {
namespace {

using testing::TempFolder;

constexpr Hive kUser = Hive::CurrentUser;
constexpr std::u16string_view kRoot = u"Software\\Kel\\TavikStudio";

// Another process sets the root's "Width"; its exit code, 0 when it could.
int WidthWrittenByAnotherProcess(std::uint32_t width) {
  const pid_t child = testing::RunInChild([width] {
    RegKey k;
    if (RegKey::Create(kUser, kRoot, k) != RegStatus::Success) return 1;
    return k.SetDword(u"Width", width) == RegStatus::Success ? 0 : 2;
  });
  return testing::WaitForChild(child);
}

class SettingsStoreTest : public ::testing::Test {
 protected:
  TempFolder temp_;
};

TEST_F(SettingsStoreTest, KeysAndValuesWithTheRegistryResults) {
  RegKey key;
  EXPECT_EQ(RegKey::Open(kUser, kRoot, KeyAccess::Read, key), RegStatus::FileNotFound);
  bool created = false;
  ASSERT_EQ(RegKey::Create(kUser, u"Software\\Kel\\TavikStudio\\Path", key, &created), RegStatus::Success);
  EXPECT_TRUE(created);
  EXPECT_EQ(key.SetString(u"AppPath", u"/opt/tavik"), RegStatus::Success);
  EXPECT_EQ(key.SetDword(u"Count", 7), RegStatus::Success);
  EXPECT_EQ(key.SetQword(u"Big", 0x1122334455667788ull), RegStatus::Success);
  EXPECT_EQ(key.SetMultiString(u"List", {u"a", u"b"}), RegStatus::Success);
  EXPECT_EQ(key.SetMultiString(u"Bad", {u"a", u""}), RegStatus::InvalidParameter);

  // Names of keys and values ignore case and keep the case they were made with.
  RegKey again;
  ASSERT_EQ(RegKey::Create(kUser, u"SOFTWARE\\kel\\tavikstudio\\PATH", again, &created), RegStatus::Success);
  EXPECT_FALSE(created);
  std::u16string text;
  EXPECT_EQ(again.QueryString(u"apppath", text), RegStatus::Success);
  EXPECT_EQ(text, u"/opt/tavik");
  std::uint32_t number = 0;
  EXPECT_EQ(again.QueryDword(u"COUNT", number), RegStatus::Success);
  EXPECT_EQ(number, 7u);
  std::uint64_t big = 0;
  EXPECT_EQ(again.QueryQword(u"Big", big), RegStatus::Success);
  EXPECT_EQ(big, 0x1122334455667788ull);
  std::vector<std::u16string> list;
  EXPECT_EQ(again.QueryMultiString(u"List", list), RegStatus::Success);
  EXPECT_EQ(list, (std::vector<std::u16string>{u"a", u"b"}));
  EXPECT_EQ(again.QueryDword(u"AppPath", number), RegStatus::UnsupportedType);
  EXPECT_EQ(again.QueryDword(u"Missing", number), RegStatus::FileNotFound);

  RegKey parent;
  ASSERT_EQ(RegKey::Open(kUser, kRoot, KeyAccess::Read, parent), RegStatus::Success);
  std::u16string name;
  EXPECT_EQ(parent.EnumSubkey(0, name), RegStatus::Success);
  EXPECT_EQ(name, u"Path");
  EXPECT_EQ(parent.EnumSubkey(1, name), RegStatus::NoMoreItems);
  std::uint32_t type = 0;
  EXPECT_EQ(key.EnumValue(1, name, &type), RegStatus::Success);
  EXPECT_EQ(name, u"Count");
  EXPECT_EQ(type, std::uint32_t(ValueType::Dword));
  EXPECT_EQ(key.EnumValue(4, name), RegStatus::NoMoreItems);

  // A read-only handle cannot change anything, a key with subkeys is not deleted on its own.
  EXPECT_EQ(parent.SetDword(u"x", 1), RegStatus::AccessDenied);
  RegKey sub;
  EXPECT_EQ(parent.CreateSubkey(u"New", sub), RegStatus::AccessDenied);
  RegKey writable;
  ASSERT_EQ(RegKey::Open(kUser, u"Software\\Kel", KeyAccess::ReadWrite, writable), RegStatus::Success);
  EXPECT_EQ(writable.DeleteSubkey(u"TavikStudio"), RegStatus::AccessDenied);
  EXPECT_EQ(writable.DeleteSubkey(u"Nothing"), RegStatus::FileNotFound);
  EXPECT_EQ(writable.DeleteSubkey(u"TavikStudio\\path"), RegStatus::Success);
  // The handle of the deleted key now says so.
  EXPECT_EQ(key.SetDword(u"Count", 8), RegStatus::KeyDeleted);
  EXPECT_EQ(key.QueryDword(u"Count", number), RegStatus::KeyDeleted);

  EXPECT_EQ(RegKey::Open(kUser, u"\\Software", KeyAccess::Read, key), RegStatus::BadPathname);
  EXPECT_EQ(RegKey().QueryDword(u"x", number), RegStatus::InvalidHandle);
  EXPECT_EQ(writable.DeleteValue(u"none"), RegStatus::FileNotFound);
  EXPECT_EQ(writable.DeleteTree(u"TavikStudio"), RegStatus::Success);
  EXPECT_EQ(RegKey::Open(kUser, kRoot, KeyAccess::Read, key), RegStatus::FileNotFound);
}

// Readers that ask for a fixed number of bytes and ignore the type get MoreData for a longer
// value and the size it needs; a string of one character (4 bytes with its null) fits 4 bytes.
TEST_F(SettingsStoreTest, RawQueriesFollowTheBufferSize) {
  RegKey key;
  ASSERT_EQ(RegKey::Create(Hive::LocalMachine, u"SOFTWARE\\Kel\\TavikStudio\\ModelDefinition", key), RegStatus::Success);
  ASSERT_EQ(key.SetString(u"One", u"A"), RegStatus::Success);
  ASSERT_EQ(key.SetString(u"Two", u"AB"), RegStatus::Success);
  const std::uint8_t md3 = 1;
  ASSERT_EQ(key.SetBinary(u"MD3", &md3, 1), RegStatus::Success);

  struct Case {
    const char16_t* name;
    std::uint32_t room;
    RegStatus status;
    std::uint32_t size;
  };
  const Case cases[] = {
      {u"One", 4, RegStatus::Success, 4},
      {u"Two", 4, RegStatus::MoreData, 6},
      {u"Two", 6, RegStatus::Success, 6},
      {u"MD3", 4, RegStatus::Success, 1},
      {u"Nope", 4, RegStatus::FileNotFound, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(c.name));
    std::uint8_t buffer[8] = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
    std::uint32_t size = c.room, type = 99;
    EXPECT_EQ(key.QueryValue(c.name, &type, buffer, &size), c.status);
    EXPECT_EQ(size, c.size);
    if (c.status == RegStatus::MoreData) {
      EXPECT_EQ(buffer[0], 0xEE);
    }
  }
  std::uint32_t size = 0, type = 0;
  EXPECT_EQ(key.QueryValue(u"Two", &type, nullptr, &size), RegStatus::Success);
  EXPECT_EQ(size, 6u);
  EXPECT_EQ(type, std::uint32_t(ValueType::String));
  // The machine hive is its own file.
  EXPECT_TRUE(std::filesystem::exists(temp_ / "machine.reg"));
  EXPECT_FALSE(std::filesystem::exists(temp_ / "user.reg"));
}

TEST_F(SettingsStoreTest, SettingsSurviveARestartOfTheProcess) {
  const pid_t child = testing::RunInChild([] {
    RegKey key;
    if (RegKey::Create(kUser, u"Software\\Kel\\TavikStudio\\Color", key) != RegStatus::Success) return 1;
    if (key.SetDword(u"SheetColor", 0x00FFFFFF) != RegStatus::Success) return 2;
    return key.SetString(u"Name", u"\u65E5\u672C\u8A9E \"quoted\"") == RegStatus::Success ? 0 : 3;
  });
  ASSERT_EQ(testing::WaitForChild(child), 0);
  ResetSettingsCache();
  RegKey key;
  ASSERT_EQ(RegKey::Open(kUser, u"software\\kel\\tavikstudio\\color", KeyAccess::Read, key), RegStatus::Success);
  std::uint32_t color = 0;
  EXPECT_EQ(key.QueryDword(u"SheetColor", color), RegStatus::Success);
  EXPECT_EQ(color, 0x00FFFFFFu);
  std::u16string name;
  EXPECT_EQ(key.QueryString(u"Name", name), RegStatus::Success);
  EXPECT_EQ(name, u"\u65E5\u672C\u8A9E \"quoted\"");
  const std::string file = testing::ReadFile(temp_ / "user.reg");
  EXPECT_NE(file.find("[Software\\Kel\\TavikStudio\\Color]\n\"SheetColor\"=dword:00ffffff\n"), std::string::npos) << file;
}

TEST_F(SettingsStoreTest, ConcurrentWritersInSeveralProcessesLoseNothing) {
  constexpr int kWriters = 4, kValues = 60;
  RegKey shared;
  ASSERT_EQ(RegKey::Create(kUser, kRoot, shared), RegStatus::Success);  // this process caches the hive too
  std::vector<pid_t> children;
  for (int w = 0; w < kWriters; ++w) {
    children.push_back(testing::RunInChild([w] {
      RegKey key;
      for (int i = 0; i < kValues; ++i) {
        // Every writer uses the shared key and a key of its own, so that both kinds of change race.
        if (RegKey::Create(kUser, kRoot, key) != RegStatus::Success) return 1;
        if (key.SetDword(Format(u"w%d_%d", w, i), std::uint32_t(w * 1000 + i)) != RegStatus::Success) return 2;
        RegKey own;
        if (key.CreateSubkey(Format(u"Writer%d", w), own) != RegStatus::Success) return 3;
        if (own.SetDword(Format(u"v%d", i), std::uint32_t(i)) != RegStatus::Success) return 4;
      }
      return 0;
    }));
  }
  for (int i = 0; i < kValues; ++i) ASSERT_EQ(shared.SetDword(Format(u"parent%d", i), std::uint32_t(i)), RegStatus::Success);
  for (const pid_t child : children) EXPECT_EQ(testing::WaitForChild(child), 0);

  std::uint32_t subkeys = 0, values = 0;
  ASSERT_EQ(shared.CountEntries(&subkeys, &values), RegStatus::Success);
  EXPECT_EQ(subkeys, std::uint32_t(kWriters));
  EXPECT_EQ(values, std::uint32_t(kWriters * kValues + kValues));
  for (int w = 0; w < kWriters; ++w) {
    for (int i = 0; i < kValues; i += 7) {
      std::uint32_t v = 0;
      EXPECT_EQ(shared.QueryDword(Format(u"w%d_%d", w, i), v), RegStatus::Success);
      EXPECT_EQ(v, std::uint32_t(w * 1000 + i));
    }
  }
}

TEST_F(SettingsStoreTest, AReadScopeSeesOneStateOfTheHiveAndThisProcesssChanges) {
  // A record's values are read in a scope: another process's change made meanwhile waits for
  // the scope's end, so the record is never half old and half new; this process's own changes
  // are seen at once.
  RegKey key;
  ASSERT_EQ(RegKey::Create(kUser, kRoot, key), RegStatus::Success);
  ASSERT_EQ(key.SetDword(u"Width", 1), RegStatus::Success);
  auto width = [&] {
    std::uint32_t v = 0;
    EXPECT_EQ(key.QueryDword(u"Width", v), RegStatus::Success);
    return v;
  };
  {
    SettingsReadScope scope;
    EXPECT_EQ(width(), 1u);
    ASSERT_EQ(WidthWrittenByAnotherProcess(2), 0);
    {
      SettingsReadScope inner;
      EXPECT_EQ(width(), 1u) << "a scope inside a scope keeps the outer one's state";
    }
    EXPECT_EQ(width(), 1u);
    ASSERT_EQ(key.SetDword(u"Length", 7), RegStatus::Success);
    std::uint32_t length = 0;
    EXPECT_EQ(key.QueryDword(u"Length", length), RegStatus::Success);
    EXPECT_EQ(length, 7u);
  }
  ASSERT_EQ(WidthWrittenByAnotherProcess(3), 0);
  EXPECT_EQ(width(), 3u) << "without a scope every read looks at the file";
}

// A reader that keeps what it made of the hive asks its generation: it stays while nothing could
// have changed and moves with another process's write, this process's own, a dropped cache and
// another hive file in place; inside a read scope it is the scope's state.
TEST_F(SettingsStoreTest, TheGenerationMovesWithEveryChangeSeen) {
  RegKey key;
  ASSERT_EQ(RegKey::Create(kUser, kRoot, key), RegStatus::Success);
  ASSERT_EQ(key.SetDword(u"Width", 1), RegStatus::Success);
  std::uint64_t seen = SettingsGeneration(kUser);
  ASSERT_NE(seen, 0u);
  EXPECT_EQ(SettingsGeneration(kUser), seen) << "nothing changed";
  auto moved = [&] {
    const std::uint64_t now = SettingsGeneration(kUser);
    const bool changed = now != seen && now != 0;
    seen = now;
    return changed;
  };
  ASSERT_EQ(WidthWrittenByAnotherProcess(2), 0);
  EXPECT_TRUE(moved()) << "another process's write";
  ASSERT_EQ(key.SetDword(u"Width", 3), RegStatus::Success);
  EXPECT_TRUE(moved()) << "this process's write";
  ResetSettingsCache();
  EXPECT_TRUE(moved()) << "the cache dropped";
  {
    SettingsReadScope scope;
    const std::uint64_t inScope = SettingsGeneration(kUser);
    ASSERT_EQ(WidthWrittenByAnotherProcess(4), 0);
    EXPECT_EQ(SettingsGeneration(kUser), inScope) << "a scope keeps its state";
    std::uint32_t width = 0;
    EXPECT_EQ(key.QueryDword(u"Width", width), RegStatus::Success);
    EXPECT_EQ(width, 3u);
  }
  EXPECT_TRUE(moved()) << "the write made during the scope";
  TempFolder other;  // moves the hives to an empty folder
  EXPECT_TRUE(moved()) << "another hive file";
}

TEST_F(SettingsStoreTest, OnlyAChangeIsWrittenAndSeveralNumbersGoInOneWrite) {
  RegKey key;
  ASSERT_EQ(RegKey::Create(kUser, kRoot, key), RegStatus::Success);
  ASSERT_EQ(key.SetDword(u"Width", 1), RegStatus::Success);
  testing::FileReplacements writes(SettingsFilePath(kUser));
  ASSERT_TRUE(writes.watching());
  // The same value again, in any case of its name: nothing is written.
  ASSERT_EQ(key.SetDword(u"Width", 1), RegStatus::Success);
  ASSERT_EQ(key.SetDword(u"WIDTH", 1), RegStatus::Success);
  ASSERT_EQ(key.SetDwords({{u"Width", 1}}), RegStatus::Success);
  EXPECT_EQ(writes.Take(), 0);
  // Three numbers, one of them changed and two new: one write holding all three.
  ASSERT_EQ(key.SetDwords({{u"Width", 2}, {u"Length", 3}, {u"Depth", 4}}), RegStatus::Success);
  EXPECT_EQ(writes.Take(), 1);
  ResetSettingsCache();
  for (const auto& [name, value] : {std::pair{u"Width", 2u}, {u"Length", 3u}, {u"Depth", 4u}}) {
    std::uint32_t stored = 0;
    EXPECT_EQ(key.QueryDword(name, stored), RegStatus::Success);
    EXPECT_EQ(stored, value);
  }
  // A value of another type is a change even with the same bytes.
  const std::uint8_t two[4] = {2, 0, 0, 0};
  ASSERT_EQ(key.SetValue(u"Width", std::uint32_t(ValueType::Binary), two, 4), RegStatus::Success);
  EXPECT_EQ(writes.Take(), 1);
  EXPECT_EQ(key.SetDwords({{std::u16string(kMaxValueNameLength + 1, u'x'), 1}}), RegStatus::InvalidParameter);
}

TEST_F(SettingsStoreTest, AWriterKilledMidWriteLeavesThePreviousFile) {
  RegKey key;
  ASSERT_EQ(RegKey::Create(kUser, kRoot, key), RegStatus::Success);
  ASSERT_EQ(key.SetString(u"Stable", u"kept"), RegStatus::Success);
  std::vector<std::string> damage;
  SetSettingsDamageHandler([&](const SettingsDamage& d) { damage.push_back(d.reason); });

  const pid_t child = testing::RunInChild([] {
    RegKey k;
    if (RegKey::Create(kUser, kRoot, k) != RegStatus::Success) return 1;
    std::vector<std::uint8_t> big(4 << 20);
    for (std::uint8_t round = 0;; ++round) {
      std::fill(big.begin(), big.end(), round);
      k.SetBinary(u"Big", big.data(), big.size());
    }
  });
  // Kill it while its temporary file is being written.
  auto writing = [&] {
    for (const auto& entry : std::filesystem::directory_iterator(temp_.path()))
      if (entry.path().filename().string().find(".tmp-") != std::string::npos) return true;
    return false;
  };
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!writing() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_TRUE(writing());
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ::kill(child, SIGKILL);
  EXPECT_EQ(testing::WaitForChild(child), 128 + SIGKILL);

  ResetSettingsCache();
  std::u16string stable;
  EXPECT_EQ(key.QueryString(u"Stable", stable), RegStatus::Success);
  EXPECT_EQ(stable, u"kept");
  std::vector<std::uint8_t> big;
  if (key.QueryBinary(u"Big", big) == RegStatus::Success) {
    ASSERT_EQ(big.size(), std::size_t(4 << 20));
    EXPECT_EQ(std::count(big.begin(), big.end(), big[0]), std::ptrdiff_t(big.size())) << "a value from two writes";
  }
  EXPECT_TRUE(damage.empty());

  // The next change clears what the killed writer left behind.
  ASSERT_EQ(key.SetDword(u"After", 1), RegStatus::Success);
  for (const auto& entry : std::filesystem::directory_iterator(temp_.path()))
    EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
  SetSettingsDamageHandler(nullptr);
}

TEST_F(SettingsStoreTest, ADamagedFileIsKeptAsideAndReported) {
  const std::string garbage = "Tavik Settings Hive 1\n[Software]\n\"v\"=dword:zz\n";
  testing::WriteFile(temp_ / "user.reg", garbage);
  std::vector<SettingsDamage> damage;
  RegStatus inHandler = RegStatus::InvalidHandle;
  SetSettingsDamageHandler([&](const SettingsDamage& d) {
    damage.push_back(d);
    RegKey probe;  // a handler may use the store, for example to read the language of its message
    inHandler = RegKey::Open(kUser, u"Software", KeyAccess::Read, probe);
  });

  RegKey key;
  EXPECT_EQ(RegKey::Open(kUser, u"Software", KeyAccess::Read, key), RegStatus::FileNotFound);
  ASSERT_EQ(damage.size(), 1u);
  EXPECT_EQ(damage[0].line, 3u);
  EXPECT_EQ(damage[0].file, temp_ / "user.reg");
  EXPECT_EQ(testing::ReadFile(damage[0].keptAs), garbage);
  EXPECT_EQ(inHandler, RegStatus::FileNotFound);

  ASSERT_EQ(RegKey::Create(kUser, u"Software", key), RegStatus::Success);
  ASSERT_EQ(key.SetDword(u"v", 5), RegStatus::Success);
  EXPECT_EQ(damage.size(), 1u);
  EXPECT_EQ(testing::ReadFile(damage[0].keptAs), garbage);
  ResetSettingsCache();
  std::uint32_t v = 0;
  EXPECT_EQ(key.QueryDword(u"v", v), RegStatus::Success);
  EXPECT_EQ(v, 5u);
  SetSettingsDamageHandler(nullptr);
}

// A file that cannot be read is not damaged: nothing is moved or reported, and nothing is written.
TEST_F(SettingsStoreTest, AnUnreadableHiveIsNotTakenForDamage) {
  std::filesystem::create_directory(temp_ / "user.reg");
  bool reported = false;
  SetSettingsDamageHandler([&](const SettingsDamage&) { reported = true; });
  RegKey key;
  EXPECT_EQ(RegKey::Open(kUser, u"Software", KeyAccess::Read, key), RegStatus::CantRead);
  EXPECT_EQ(RegKey::Create(kUser, u"Software", key), RegStatus::CantRead);
  EXPECT_FALSE(reported);
  EXPECT_TRUE(std::filesystem::is_directory(temp_ / "user.reg"));
  SetSettingsDamageHandler(nullptr);
}

TEST(SettingsPathTest, HivesLiveInTheConfigFolderUnlessMoved) {
  TempFolder temp;
  EXPECT_EQ(SettingsFilePath(Hive::CurrentUser), temp / "user.reg");
  ::unsetenv("TAVIK_SETTINGS_DIR");
  const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
  const std::string saved = oldXdg ? oldXdg : "";
  ::setenv("XDG_CONFIG_HOME", temp.path().c_str(), 1);
  EXPECT_EQ(SettingsFilePath(Hive::CurrentUser), temp / "tavik/user.reg");
  const auto machine = SettingsFilePath(Hive::LocalMachine);
  EXPECT_TRUE(machine == "/etc/tavik/machine.reg" || machine == temp / "tavik/machine.reg") << machine;
  if (oldXdg) ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  else ::unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace plat

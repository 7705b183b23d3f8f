#include "platform/system/settings_store.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/base/text.h"
#include "platform/system/atomic_file.h"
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

// Sixteen processes changing one hive back to back, a value at a time: each change has its turn at
// the lock within the wait, so none is refused and every value lands.
TEST_F(SettingsStoreTest, SixteenWritersBackToBackDropNoChange) {
  constexpr int kWriters = 16, kChanges = 100;
  std::vector<pid_t> children;
  for (int w = 0; w < kWriters; ++w) {
    children.push_back(testing::RunInChild([w] {
      ResetSettingsCache();
      int refused = 0;
      for (int i = 0; i < kChanges; ++i) {
        RegKey key;
        if (RegKey::Create(kUser, kRoot, key) != RegStatus::Success ||
            key.SetDword(Format(u"w%d_%d", w, i), std::uint32_t(i)) != RegStatus::Success)
          ++refused;
      }
      return refused;
    }));
  }
  int refused = 0;
  for (const pid_t child : children) refused += testing::WaitForChild(child);
  EXPECT_EQ(refused, 0);
  ResetSettingsCache();
  RegKey key;
  ASSERT_EQ(RegKey::Open(kUser, kRoot, KeyAccess::Read, key), RegStatus::Success);
  std::uint32_t values = 0;
  ASSERT_EQ(key.CountEntries(nullptr, &values), RegStatus::Success);
  EXPECT_EQ(values, std::uint32_t(kWriters * kChanges));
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

// A settings call in another process, its standard error kept in `told`: 0 when it came back
// with `expected`, 1 with another status; nullopt when it had not come back within `bound` (a
// minute unless told: many times the lock's wait), for a test of a hang to fail with a message.
std::optional<int> SettingsCallApart(const std::function<RegStatus()>& call, RegStatus expected,
                                     const std::filesystem::path& told,
                                     std::chrono::milliseconds bound = std::chrono::seconds(60)) {
  const pid_t child = testing::RunInChild([&] {
    testing::StandardErrorTo(told);
    return call() == expected ? 0 : 1;
  });
  return testing::WaitForChildWithin(child, bound);
}

// A call that meets a held lock gives up after the lock's wait: not sooner, and well before a
// few times that (a wait many times longer would hold a user's every change that long).
constexpr std::chrono::milliseconds kGivenUpWithin = 6 * kLockWait;

RegStatus SetWidth() {
  RegKey k;
  const RegStatus status = RegKey::Create(kUser, kRoot, k);
  return status != RegStatus::Success ? status : k.SetDword(u"Width", 9);
}

RegStatus OpenRoot() {
  RegKey k;
  return RegKey::Open(kUser, kRoot, KeyAccess::Read, k);
}

// Kills a child on every way out of a test, a failed assertion's as well, or when told to.
class Ended {
 public:
  explicit Ended(pid_t child) : child_(child) {}
  ~Ended() { Now(); }
  Ended(const Ended&) = delete;
  Ended& operator=(const Ended&) = delete;
  void Now() {
    if (child_ <= 0) return;
    ::kill(child_, SIGKILL);
    testing::WaitForChild(child_);
    child_ = -1;
  }

 private:
  pid_t child_;
};

// Another program holding the hive's lock, running or stopped, makes a change give up after a
// few seconds and say which file is held; the file stays as it was. A damaged hive met then is
// left to the holder (it may be replacing it), not moved aside. Once the holder is gone the
// change goes through.
TEST_F(SettingsStoreTest, ALockAnotherProgramKeepsIsGivenUpAndTold) {
  for (const bool stopped : {false, true}) {
    SCOPED_TRACE(stopped ? "a stopped holder" : "a running holder");
    ResetSettingsCache();
    RegKey key;
    ASSERT_EQ(RegKey::Create(kUser, kRoot, key), RegStatus::Success);
    ASSERT_EQ(key.SetDword(u"Width", 1), RegStatus::Success);
    const std::string before = testing::ReadFile(temp_ / "user.reg");
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const std::filesystem::path lockFile = temp_ / "user.reg.lock";
    const pid_t holder = testing::RunInChild([&] {
      BoundedLock lock(lockFile, std::chrono::milliseconds(0));
      if (!lock.locked() || ::write(ready[1], "x", 1) != 1) return 1;
      if (stopped) ::raise(SIGSTOP);
      ::pause();
      return 0;
    });
    Ended ended(holder);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);
    if (stopped) {
      int status = 0;
      ASSERT_EQ(::waitpid(holder, &status, WUNTRACED), holder);
      ASSERT_TRUE(WIFSTOPPED(status));
    }
    const std::filesystem::path told = temp_ / "told.txt";
    const auto asked = std::chrono::steady_clock::now();
    const auto changed = SettingsCallApart(SetWidth, RegStatus::CantWrite, told, kGivenUpWithin);
    ASSERT_TRUE(changed.has_value()) << "the change waited for the lock far past its wait";
    EXPECT_GE(std::chrono::steady_clock::now() - asked, kLockWait);
    EXPECT_EQ(*changed, 0) << "the change was not refused";
    EXPECT_NE(testing::ReadFile(told).find((temp_ / "user.reg").string() +
                                           ": the settings could not be saved: another program holds its lock " +
                                           lockFile.string()),
              std::string::npos)
        << testing::ReadFile(told);
    EXPECT_EQ(testing::ReadFile(temp_ / "user.reg"), before);

    const std::string damaged = "Tavik Settings Hive 1\n[Software]\n\"v\"=dword:zz\n";
    testing::WriteFile(temp_ / "user.reg", damaged);
    const auto read = SettingsCallApart(OpenRoot, RegStatus::CantRead, told, kGivenUpWithin);
    ASSERT_TRUE(read.has_value()) << "the read waited for the lock far past its wait";
    EXPECT_EQ(*read, 0);
    EXPECT_EQ(testing::ReadFile(temp_ / "user.reg"), damaged);
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(temp_.path())) ++entries;
    EXPECT_EQ(entries, 3u) << "user.reg, its lock and told.txt; nothing moved aside";

    ended.Now();
    testing::WriteFile(temp_ / "user.reg", before);
    ResetSettingsCache();
    EXPECT_EQ(SetWidth(), RegStatus::Success);
    std::uint32_t width = 0;
    EXPECT_EQ(key.QueryDword(u"Width", width), RegStatus::Success);
    EXPECT_EQ(width, 9u);
    std::filesystem::remove(told);
  }
}

// A lock file at the hive's that is not the user's own (a link, or a file another user put in a
// shared settings folder): every change fails at once, told once with the planted file's name,
// and the hive stays as it was.
TEST_F(SettingsStoreTest, APlantedLockFileFailsChangesAndIsNamed) {
  ASSERT_EQ(SetWidth(), RegStatus::Success);
  const std::string before = testing::ReadFile(temp_ / "user.reg");
  const std::filesystem::path lockFile = temp_ / "user.reg.lock", told = temp_ / "told.txt";
  struct Case { const char* planted; bool otherUser; RegStatus status; };
  for (const Case& c : {Case{"a link", false, RegStatus::CantWrite}, Case{"another user's file", true, RegStatus::AccessDenied}}) {
    SCOPED_TRACE(c.planted);
    if (c.otherUser && ::geteuid() != 0) continue;  // only root can act as another user here
    std::filesystem::remove(lockFile);
    if (c.otherUser) {
      testing::WriteFile(lockFile, "");
      ASSERT_EQ(::chown(lockFile.c_str(), 65534, 65534), 0);
    } else {
      std::filesystem::create_symlink(temp_ / "elsewhere", lockFile);
    }
    const auto changed = SettingsCallApart([] {
      ResetSettingsCache();
      const RegStatus first = SetWidth();
      RegKey k;
      // The second change is refused as well, and not told again.
      return RegKey::Open(kUser, kRoot, KeyAccess::ReadWrite, k) == RegStatus::Success &&
                     k.SetDword(u"Height", 4) != RegStatus::Success
                 ? first
                 : RegStatus::Success;
    }, c.status, told);
    ASSERT_TRUE(changed.has_value());
    EXPECT_EQ(*changed, 0);
    const std::string said = testing::ReadFile(told);
    const std::string naming = "its lock file " + lockFile.string() + " is not this user's own file";
    EXPECT_NE(said.find(naming), std::string::npos) << said;
    EXPECT_EQ(said.find(naming, said.find(naming) + 1), std::string::npos) << "told twice: " << said;
    EXPECT_EQ(testing::ReadFile(temp_ / "user.reg"), before);
    EXPECT_FALSE(std::filesystem::exists(temp_ / "elsewhere"));
  }
  std::filesystem::remove(lockFile);
}

// A pipe at the hive's name is refused at once, for reading and for a change, and told; it is
// never opened to wait for a writer.
TEST_F(SettingsStoreTest, APipeAtTheHivesNameIsRefusedNotWaitedOn) {
  ASSERT_EQ(::mkfifo((temp_ / "user.reg").c_str(), 0600), 0);
  const std::filesystem::path told = temp_ / "told.txt";
  for (const auto& call : {std::function<RegStatus()>(OpenRoot), std::function<RegStatus()>(SetWidth)}) {
    const auto result = SettingsCallApart(call, RegStatus::CantRead, told);
    ASSERT_TRUE(result.has_value()) << "the settings call waited on the pipe for ever";
    EXPECT_EQ(*result, 0);
    EXPECT_NE(testing::ReadFile(told).find((temp_ / "user.reg").string() + " cannot be read"), std::string::npos)
        << testing::ReadFile(told);
  }
  struct stat st {};
  ASSERT_EQ(::lstat((temp_ / "user.reg").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// Whether user "nobody" can take the lock of `file` (flock needs only a descriptor open for
// reading); nullopt when the test cannot act as another user (not root, or no setpriv).
std::optional<bool> NobodyCanLock(const std::filesystem::path& file) {
  if (::geteuid() != 0 || !std::filesystem::exists("/usr/bin/setpriv") || !std::filesystem::exists("/usr/bin/flock"))
    return std::nullopt;
  const std::string command = "/usr/bin/setpriv --reuid=nobody --regid=nogroup --clear-groups /usr/bin/flock -n -x '" +
                              file.string() + "' true >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

unsigned ModeOf(const std::filesystem::path& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// The settings folder the program makes (the configuration folder itself included) is the
// user's alone and the hive's lock file is private, also where an earlier version left them open
// or the store is moved into an open folder: another user can neither reach nor hold the lock.
TEST(SettingsPrivacyTest, AnotherUserCannotHoldTheSettingsLock) {
  TempFolder temp;
  ::chmod(temp.path().c_str(), 0755);  // only the modes made here stand between another user and the lock
  ::unsetenv("TAVIK_SETTINGS_DIR");
  const testing::SavedVariable config("XDG_CONFIG_HOME", (temp / "config").c_str());
  ResetSettingsCache();
  const mode_t usual = ::umask(022);
  const std::filesystem::path folder = temp / "config" / "tavik";
  const RegStatus made = SetWidth();
  // An earlier version's open folder and lock file are closed at the user's next change (a root
  // run changes nothing it found).
  ::chmod(folder.c_str(), 0755);
  ::chmod((folder / "user.reg.lock").c_str(), 0644);
  const int again = testing::AsOrdinaryUser(temp / "config", [] {
    ResetSettingsCache();
    RegKey key;
    return RegKey::Create(kUser, kRoot, key) == RegStatus::Success && key.SetDword(u"Height", 3) == RegStatus::Success ? 0 : 1;
  });
  // A store moved into an open folder keeps its lock file private.
  std::filesystem::create_directory(temp / "moved");
  ::chmod((temp / "moved").c_str(), 0755);
  ::setenv("TAVIK_SETTINGS_DIR", (temp / "moved").c_str(), 1);
  ResetSettingsCache();
  const RegStatus moved = SetWidth();
  // A store moved to a folder that is not there yet: each level made is the user's alone.
  ::setenv("TAVIK_SETTINGS_DIR", (temp / "fresh" / "store").c_str(), 1);
  ResetSettingsCache();
  const RegStatus fresh = SetWidth();
  ::umask(usual);
  ASSERT_EQ(made, RegStatus::Success);
  ASSERT_EQ(again, 0);
  ASSERT_EQ(moved, RegStatus::Success);
  ASSERT_EQ(fresh, RegStatus::Success);
  EXPECT_EQ(ModeOf(temp / "fresh"), 0700u);
  EXPECT_EQ(ModeOf(temp / "fresh" / "store"), 0700u);
  EXPECT_EQ(ModeOf(temp / "config"), 0700u);
  EXPECT_EQ(ModeOf(folder), 0700u);
  EXPECT_EQ(ModeOf(folder / "user.reg.lock"), 0600u);
  EXPECT_EQ(ModeOf(temp / "moved" / "user.reg.lock"), 0600u);

  testing::WriteFile(temp / "open.lock", "");
  ::chmod((temp / "open.lock").c_str(), 0644);
  const auto control = NobodyCanLock(temp / "open.lock");
  if (!control) GTEST_SKIP() << "needs root, setpriv and flock to act as another user";
  EXPECT_TRUE(*control);  // the second user does hold a lock open to it
  EXPECT_EQ(NobodyCanLock(folder / "user.reg.lock"), false);
  EXPECT_EQ(NobodyCanLock(temp / "moved" / "user.reg.lock"), false);
}

TEST(SettingsPathTest, HivesLiveInTheConfigFolderUnlessMoved) {
  TempFolder temp;
  EXPECT_EQ(SettingsFilePath(Hive::CurrentUser), temp / "user.reg");
  ::unsetenv("TAVIK_SETTINGS_DIR");
  const testing::SavedVariable config("XDG_CONFIG_HOME", temp.path().c_str());
  EXPECT_EQ(SettingsFilePath(Hive::CurrentUser), temp / "tavik/user.reg");
  const auto machine = SettingsFilePath(Hive::LocalMachine);
  EXPECT_TRUE(machine == "/etc/tavik/machine.reg" || machine == temp / "tavik/machine.reg") << machine;
}

}  // namespace
}  // namespace plat

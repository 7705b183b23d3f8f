#include "platform/system/shared_memory.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/base/text.h"
#include "platform/system/process.h"
#include "platform/system/tests/test_support.h"
#include "platform/system/tests/watchdog.h"

namespace plat {
namespace {

using testing::RunInChild;
using testing::WaitForChild;

// A name of its own per test run, so that runs in parallel do not meet; its files go at the end.
// They lie in a runtime folder of the test's own (its children's too): whatever the other tests
// of the run keep in the shared one, and do to it, stays apart from what this test looks at.
class UniqueName {
 public:
  explicit UniqueName(std::u16string_view what) : name_(Format(u"test %s %d/\u00E9", what, int(::getpid()))) {
    ::setenv("XDG_RUNTIME_DIR", runtime_.path().c_str(), 1);
  }
  ~UniqueName() { NamedLock::RemoveFiles(name_); }
  operator std::u16string_view() const { return name_; }

 private:
  testing::TempFolder runtime_;
  testing::SavedVariable saved_{"XDG_RUNTIME_DIR"};
  std::u16string name_;
};

// One slot of a table: the owner's identity and a value, as a cross-process table keeps them.
struct Slot {
  ProcessIdentity owner;
  std::uint32_t value;
};

TEST(SharedMemoryTest, ATableMadeByOneProcessIsSeenByAnother) {
  const UniqueName name(u"table");
  bool created = false;
  auto block = SharedMemory::Open(name, 4096, &created);
  ASSERT_TRUE(block);
  EXPECT_TRUE(created);
  EXPECT_EQ(std::count(block->data(), block->data() + 4096, 0), 4096);
  const Slot mine{ProcessIdentity::Current(), 1234};
  std::memcpy(block->data(), &mine, sizeof mine);

  const pid_t child = RunInChild([&] {
    bool made = true;
    auto other = SharedMemory::Open(name, 4096, &made);
    if (!other || made) return 1;
    Slot seen;
    std::memcpy(&seen, other->data(), sizeof seen);
    if (seen.value != 1234 || !(seen.owner == ProcessIdentity::Of(::getppid())) || !seen.owner.IsAlive()) return 2;
    const Slot reply{ProcessIdentity::Current(), 5678};
    std::memcpy(other->data() + sizeof(Slot), &reply, sizeof reply);
    return 0;
  });
  ASSERT_EQ(WaitForChild(child), 0);
  Slot reply;
  std::memcpy(&reply, block->data() + sizeof(Slot), sizeof reply);
  EXPECT_EQ(reply.value, 5678u);
  EXPECT_EQ(reply.owner.pid, child);
  // The child has ended: its entry is stale.
  EXPECT_FALSE(reply.owner.IsAlive());

  std::error_code error;
  EXPECT_FALSE(SharedMemory::Open(name, 8192, nullptr, &error)) << "an existing block smaller than asked for";
  EXPECT_TRUE(error);
}

// A block lives while a process holds it, also when every holder died without closing it.
TEST(SharedMemoryTest, TheLastHolderTakesTheBlockWithIt) {
  const UniqueName name(u"lifetime");
  bool created = false;
  {
    auto block = SharedMemory::Open(name, 64, &created);
    ASSERT_TRUE(block && created);
    block->data()[0] = 7;
    auto second = SharedMemory::Open(name, 64, &created);
    ASSERT_TRUE(second);
    EXPECT_FALSE(created);
    EXPECT_EQ(second->data()[0], 7);
  }
  auto block = SharedMemory::Open(name, 64, &created);
  ASSERT_TRUE(block);
  EXPECT_TRUE(created);
  EXPECT_EQ(block->data()[0], 0);
  block.reset();

  // The child says when it holds the block; opened before that, the parent's own open would make
  // the block and the child would then join the parent's, not the other way round.
  int held[2];
  ASSERT_EQ(::pipe(held), 0);
  const pid_t child = RunInChild([&] {
    auto mine = SharedMemory::Open(name, 64);
    if (!mine) return 1;
    mine->data()[0] = 9;
    if (::write(held[1], "h", 1) != 1) return 1;
    ::pause();  // killed while holding it
    return 0;
  });
  ::close(held[1]);  // a child that failed before telling ends the read
  char told = 0;
  ASSERT_EQ(::read(held[0], &told, 1), 1);
  ::close(held[0]);
  block = SharedMemory::Open(name, 64, &created);
  ASSERT_TRUE(block);
  EXPECT_FALSE(created);
  ::kill(child, SIGKILL);
  EXPECT_EQ(WaitForChild(child), 128 + SIGKILL);
  EXPECT_EQ(block->data()[0], 9);
  block.reset();
  block = SharedMemory::Open(name, 64, &created);
  ASSERT_TRUE(block);
  EXPECT_TRUE(created);
  EXPECT_EQ(block->data()[0], 0);
  block.reset();

  // Its only holder dies: the file stays behind with its bytes, and the next holder starts afresh.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t lone = RunInChild([&] {
    auto held = SharedMemory::Open(name, 64);
    if (!held) return 1;
    held->data()[0] = 9;
    if (::write(ready[1], "w", 1) != 1) return 1;
    ::pause();
    return 0;
  });
  char written = 0;
  ASSERT_EQ(::read(ready[0], &written, 1), 1);
  ::close(ready[0]);
  ::close(ready[1]);
  ::kill(lone, SIGKILL);
  EXPECT_EQ(WaitForChild(lone), 128 + SIGKILL);
  block = SharedMemory::Open(name, 64, &created);
  ASSERT_TRUE(block);
  EXPECT_TRUE(created);
  EXPECT_EQ(block->data()[0], 0);
}

TEST(ProcessIdentityTest, AKilledOwnerIsRecognisedAsStale) {
  const ProcessIdentity self = ProcessIdentity::Current();
  EXPECT_EQ(self.pid, ::getpid());
  EXPECT_NE(self.startTime, 0u);
  EXPECT_TRUE(self.IsAlive());
  // The same id with another start time is a process that has taken over a freed id.
  EXPECT_FALSE((ProcessIdentity{self.pid, self.startTime + 1}).IsAlive());
  EXPECT_FALSE((ProcessIdentity{0, 0}).IsAlive());

  const pid_t child = RunInChild([] {
    ::pause();
    return 0;
  });
  ProcessIdentity owner;
  for (int i = 0; i < 1000 && owner.startTime == 0; ++i) owner = ProcessIdentity::Of(child);
  ASSERT_TRUE(owner.IsAlive());
  ::kill(child, SIGKILL);
  // Dead but not yet reaped is already stale.
  for (int i = 0; i < 1000 && owner.IsAlive(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_FALSE(owner.IsAlive());
  EXPECT_EQ(WaitForChild(child), 128 + SIGKILL);
  EXPECT_FALSE(owner.IsAlive());
  EXPECT_EQ(ProcessIdentity::Of(child).startTime, 0u);
}

TEST(NamedLockTest, ExcludesOtherProcessesAndDiesWithItsHolder) {
  const UniqueName name(u"lock");
  NamedLock lock(name);
  ASSERT_TRUE(lock.valid());
  lock.lock();
  // Another process cannot take it (the "already running" test).
  pid_t child = RunInChild([&] { return NamedLock(name).try_lock() ? 1 : 0; });
  EXPECT_EQ(WaitForChild(child), 0);
  lock.unlock();

  // A holder that dies frees it.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  child = RunInChild([&] {
    NamedLock held(name);
    held.lock();
    if (::write(ready[1], "x", 1) != 1) return 1;
    ::pause();
    return 0;
  });
  char c;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  EXPECT_FALSE(lock.try_lock());
  ::kill(child, SIGKILL);
  WaitForChild(child);
  EXPECT_TRUE(lock.try_lock());
  lock.unlock();
  ::close(ready[0]);
  ::close(ready[1]);
}

TEST(NamedLockTest, AWaitForALockHeldElsewhereEnds) {
  const UniqueName name(u"bounded");
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = RunInChild([&] {
    NamedLock held(name);
    held.lock();
    if (::write(ready[1], "x", 1) != 1) return 1;
    ::pause();
    return 0;
  });
  char c;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  NamedLock lock(name);
  const auto start = std::chrono::steady_clock::now();
  bool taken = true;
  EXPECT_TRUE(testing::ReturnsWithoutWaiting(
      "a bounded wait for a lock held elsewhere", [&] { taken = lock.try_lock_for(std::chrono::milliseconds(200)); },
      [&] { ::kill(child, SIGKILL); }));
  EXPECT_FALSE(taken);
  if (taken) lock.unlock();
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
  ::kill(child, SIGKILL);
  WaitForChild(child);
  EXPECT_TRUE(lock.try_lock_for(std::chrono::seconds(5)));
  lock.unlock();
  ::close(ready[0]);
  ::close(ready[1]);
}

TEST(NamedLockTest, GuardsATableAgainstLostUpdates) {
  const UniqueName name(u"counter");
  auto block = SharedMemory::Open(name, sizeof(std::uint32_t));
  ASSERT_TRUE(block);
  constexpr int kProcesses = 4, kThreads = 2, kRounds = 2000;
  auto work = [&] {
    auto shared = SharedMemory::Open(name, sizeof(std::uint32_t));
    NamedLock lock(name);
    if (!shared || !lock.valid()) return 1;
    auto bump = [&] {
      for (int i = 0; i < kRounds; ++i) {
        std::lock_guard guard(lock);
        volatile std::uint32_t* counter = reinterpret_cast<std::uint32_t*>(shared->data());
        const std::uint32_t v = *counter;
        if (i % 64 == 0) std::this_thread::yield();
        *counter = v + 1;
      }
    };
    std::thread other(bump);
    bump();
    other.join();
    return 0;
  };
  std::vector<pid_t> children;
  for (int p = 0; p < kProcesses; ++p) children.push_back(RunInChild(work));
  for (const pid_t child : children) EXPECT_EQ(WaitForChild(child), 0);
  std::uint32_t total;
  std::memcpy(&total, block->data(), sizeof total);
  EXPECT_EQ(total, std::uint32_t(kProcesses * kThreads * kRounds));
}

}  // namespace
}  // namespace plat

namespace plat {
namespace {

TEST(RuntimeFolderTest, LocksAndBlocksLiveInAFolderOfTheUsersOwn) {
  testing::TempFolder temp;
  const testing::SavedVariable runtime("XDG_RUNTIME_DIR", temp.path().c_str());
  const testing::SavedVariable homeVariable("HOME", (temp / "home").c_str());
  // Our own folder left open to others is closed before use; a root run, which changes the mode
  // only of what it has just made, leaves it as it is and uses the home's.
  std::filesystem::create_directory(temp / "tavik");
  ::chmod((temp / "tavik").c_str(), 0777);
  const bool root = ::geteuid() == 0;
  const std::filesystem::path used = root ? temp / "home" / ".cache" / "tavik" : temp / "tavik";
  {
    const std::u16string name = Format(u"runtime %d", int(::getpid()));
    NamedLock lock(name);
    ASSERT_TRUE(lock.valid()) << lock.error().message();
    auto block = SharedMemory::Open(name, 64);
    ASSERT_NE(block, nullptr);
    struct stat st {};
    ASSERT_EQ(::stat(used.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat((temp / "tavik").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, root ? 0777u : 0700u);
    std::size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(used)) {
      EXPECT_EQ(e.path().filename().string().rfind("tavik-" + std::to_string(::getuid()) + "-runtime", 0), 0u);
      ++files;
    }
    EXPECT_EQ(files, 3u);  // the lock, the block and the block's guard
    // Nothing in the system-wide namespace, where another user could make it first.
    for (const auto& e : std::filesystem::directory_iterator("/dev/shm")) {
      EXPECT_EQ(e.path().filename().string().find("runtime"), std::string::npos) << e.path();
    }
    NamedLock::RemoveFiles(name);
  }
  // A folder under that name that another user made first is passed over for one in the home.
  if (::geteuid() == 0) {
    const std::string home = (temp / "home").string();
    const pid_t child = testing::RunInChild([&] {
      ::setenv("HOME", home.c_str(), 1);
      if (::chown((temp / "tavik").c_str(), 54321, 54321) != 0) return 2;
      NamedLock lock(u"taken first");
      if (!lock.valid()) return 3;
      struct stat st {};
      if (::stat((temp / "home" / ".cache" / "tavik").c_str(), &st) != 0 || (st.st_mode & 0777) != 0700) return 4;
      return 0;
    });
    EXPECT_EQ(testing::WaitForChild(child), 0);
  }
}

// Sockets, locks and blocks share one folder; without a usable XDG_RUNTIME_DIR it is in the home's
// cache, never in the shared temporary folder.
TEST(RuntimeFolderTest, OneFolderForEverythingPrivate) {
  testing::TempFolder temp;
  const std::string home = (temp / "home").string();
  const pid_t child = testing::RunInChild([&] {
    ::setenv("XDG_RUNTIME_DIR", temp.path().c_str(), 1);
    if (UserRuntimeFolder() != temp / "tavik") return 2;
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", "relative", 1);
    if (UserRuntimeFolder() != temp / "home" / ".cache" / "tavik") return 3;
    struct stat st {};
    if (::stat((temp / "home" / ".cache" / "tavik").c_str(), &st) != 0 || (st.st_mode & 0777) != 0700) return 4;
    return 0;
  });
  EXPECT_EQ(testing::WaitForChild(child), 0);
}

// The folder found at one call is looked at again at the next: what happened to it meanwhile
// (opened to others, removed, replaced by a link, given to another user) is put right or passed
// over as on the first call. A root run closes only a folder it made: one opened to others is
// passed over.
TEST(RuntimeFolderTest, EveryCallSeesWhatBecameOfTheFolder) {
  namespace fs = std::filesystem;
  testing::TempFolder temp;
  const fs::path run = temp / "run", folder = run / "tavik", home = temp / "home";
  const fs::path inHome = home / ".cache" / "tavik";
  struct Case {
    const char* what;
    std::function<bool()> change;
    fs::path expected;
  };
  const Case cases[] = {
      {"unchanged", [] { return true; }, folder},
      {"opened to others", [&] { return ::chmod(folder.c_str(), 0755) == 0; }, ::geteuid() == 0 ? inHome : folder},
      {"removed", [&] { return fs::remove(folder); }, folder},
      {"replaced by a link",
       [&] {
         fs::remove(folder);
         fs::create_directories(temp / "elsewhere");
         ::chmod((temp / "elsewhere").c_str(), 0700);
         fs::create_directory_symlink(temp / "elsewhere", folder);
         return true;
       },
       inHome},
  };
  // In a child on fresh folders, once it has found its runtime folder where it belongs: what
  // `then` answers (0 for all well).
  auto onFreshFolders = [&](const std::function<int()>& then) {
    fs::remove_all(run);
    fs::remove_all(home);
    fs::create_directories(run);
    const pid_t child = testing::RunInChild([&] {
      ::setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
      ::setenv("HOME", home.c_str(), 1);
      if (UserRuntimeFolder() != folder) return 2;
      return then();
    });
    return testing::WaitForChild(child);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(onFreshFolders([&] {
                if (!c.change()) return 3;
                const fs::path now = UserRuntimeFolder();
                if (now != c.expected) return 4;
                struct stat st {};
                if (::lstat(now.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || (st.st_mode & 0777) != 0700) return 5;
                // What root passed over keeps the mode it found.
                if (now != folder && ::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & 0777) == 0700)
                  return 6;
                return 0;
              }),
              0);
  }
  if (::geteuid() == 0) {
    EXPECT_EQ(onFreshFolders([&] {
                if (::chown(folder.c_str(), 54321, 54321) != 0) return 3;
                return UserRuntimeFolder() == inHome ? 0 : 4;
              }),
              0);
  }
}

// The session's runtime folder is the login's to make and remove: once it is gone (the session
// ended, or a test removed its folder) a program still running passes it over for the home's and
// never makes it again, at the first call nor at one after it was found.
TEST(RuntimeFolderTest, ASessionsFolderThatIsGoneIsNeverMadeAgain) {
  namespace fs = std::filesystem;
  testing::TempFolder temp;
  const fs::path run = temp / "run", inHome = temp / "home" / ".cache" / "tavik";
  fs::create_directories(run);
  const pid_t child = testing::RunInChild([&] {
    ::setenv("HOME", (temp / "home").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (temp / "never").c_str(), 1);
    if (UserRuntimeFolder() != inHome || fs::exists(temp / "never")) return 2;
    ::setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
    if (UserRuntimeFolder() != run / "tavik") return 3;
    fs::remove_all(run);
    if (UserRuntimeFolder() != inHome || fs::exists(run)) return 4;
    return 0;
  });
  EXPECT_EQ(testing::WaitForChild(child), 0);
}

}  // namespace
}  // namespace plat

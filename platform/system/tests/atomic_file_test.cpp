// Saving files whole: planted links, permission bits, abandoned saves, the lock file.
#include "platform/system/atomic_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/system/process.h"
#include "platform/system/tests/test_support.h"
#include "platform/system/tests/watchdog.h"

namespace plat {
namespace {

namespace fs = std::filesystem;
using testing::OpenWritingEnd;
using testing::ReadFile;
using testing::ReturnsWithoutWaiting;
using testing::TempFolder;
using testing::WriteFile;

unsigned ModeOf(const fs::path& file) {
  struct stat st {};
  ::lstat(file.c_str(), &st);
  return st.st_mode & 07777;
}

std::size_t EntriesIn(const fs::path& folder) {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder)) ++n;
  return n;
}

TEST(AtomicSaveTest, ReplacesTheNameNeverWhatALinkThereReaches) {
  TempFolder temp;
  WriteFile(temp / "victim", "precious");
  fs::create_symlink(temp / "victim", temp / "label.lpb");
  ASSERT_FALSE(ReplaceFileAtomically(temp / "label.lpb", "new"));
  EXPECT_EQ(ReadFile(temp / "victim"), "precious");
  EXPECT_FALSE(fs::is_symlink(temp / "label.lpb"));
  EXPECT_EQ(ReadFile(temp / "label.lpb"), "new");
  EXPECT_EQ(EntriesIn(temp.path()), 2u);  // no temporary file left behind
}

TEST(AtomicSaveTest, GivesEachKindOfFileItsPermissionBits) {
  TempFolder temp;
  struct Case { const char* name; bool exists; unsigned before; SaveAccess access; unsigned after; };
  const Case cases[] = {
      // A user's new file is theirs alone; one they opened to others stays as they set it.
      {"new label", false, 0, SaveAccess::UserFile, 0600},
      {"opened label", true, 0644, SaveAccess::UserFile, 0644},
      {"closed label", true, 0600, SaveAccess::UserFile, 0600},
      // A private save closes a file that was left open to others.
      {"new settings", false, 0, SaveAccess::Private, 0600},
      {"open settings", true, 0664, SaveAccess::Private, 0600},
      {"new profile", false, 0, SaveAccess::Shared, 0644},
      {"group profile", true, 0664, SaveAccess::Shared, 0664},
      {"closed profile", true, 0600, SaveAccess::Shared, 0600},
  };
  const mode_t usual = ::umask(022);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = temp / c.name;
    if (c.exists) {
      WriteFile(file, "old");
      ::chmod(file.c_str(), c.before);
    }
    ASSERT_FALSE(ReplaceFileAtomically(file, "contents", c.access));
    EXPECT_EQ(ModeOf(file), c.after);
    EXPECT_EQ(ReadFile(file), "contents");
  }
  // A new file obeys the user's creation mask as any file the user makes.
  ::umask(077);
  const std::error_code masked = ReplaceFileAtomically(temp / "masked", "x", SaveAccess::Shared);
  ::umask(usual);
  ASSERT_FALSE(masked);
  EXPECT_EQ(ModeOf(temp / "masked"), 0600u);
}

// Whether user "nobody" can read `file` (or list a folder); nullopt when the test cannot act as
// another user (not root, or no setpriv).
std::optional<bool> NobodyCanRead(const fs::path& path) {
  if (::geteuid() != 0 || !fs::exists("/usr/bin/setpriv")) return std::nullopt;
  const std::string command = "/usr/bin/setpriv --reuid=nobody --regid=nogroup --clear-groups " +
                              std::string(fs::is_directory(path) ? "ls " : "cat ") + "'" + path.string() +
                              "' >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

TEST(PrivateFilesTest, FoldersLogsAndSavesMadePrivateAreClosedToAnotherUser) {
  TempFolder temp;
  ::chmod(temp.path().c_str(), 0755);  // only the modes made here stand between another user and the files
  const mode_t usual = ::umask(022);
  const fs::path folder = temp / "made" / "here";
  ASSERT_TRUE(CreatePrivateFolders(folder));
  WriteFile(temp / "open.txt", "anyone");
  ::chmod((temp / "open.txt").c_str(), 0644);
  WriteFile(temp / "old.ini", "old");
  ::chmod((temp / "old.ini").c_str(), 0644);
  const bool appended = AppendLogLine(temp / "new.log", "header\n", "line\n");
  const bool saved = !ReplaceFileAtomically(temp / "new.ini", "data", SaveAccess::Private) &&
                     !ReplaceFileAtomically(temp / "old.ini", "data", SaveAccess::Private);
  ASSERT_TRUE(appended);
  ASSERT_TRUE(saved);
  EXPECT_EQ(ModeOf(temp / "made"), 0700u);
  EXPECT_EQ(ModeOf(folder), 0700u);
  for (const char* name : {"new.log", "new.ini", "old.ini"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ModeOf(temp / name), 0600u);
  }
  // A log and a folder of this system's that an earlier version left open are closed by the
  // user's next run (a root run changes nothing it found); a folder of the user's own is left.
  const fs::path found = temp / "found";
  fs::create_directory(found);
  WriteFile(found / "old.log", "an older version's log\n");
  ::chmod((found / "old.log").c_str(), 0644);
  fs::create_directory(found / "ours");
  ::chmod((found / "ours").c_str(), 0755);
  EXPECT_EQ(testing::AsOrdinaryUser(found, [&] {
              return AppendLogLine(found / "old.log", "", "line\n") && MakePrivateFolder(found / "ours") ? 0 : 1;
            }),
            0);
  ::umask(usual);
  EXPECT_EQ(ModeOf(found / "old.log"), 0600u);
  EXPECT_EQ(ModeOf(found / "ours"), 0700u);
  EXPECT_EQ(ReadFile(found / "old.log"), "an older version's log\nline\n");
  ASSERT_TRUE(CreatePrivateFolders(temp / "open"));
  ::chmod((temp / "open").c_str(), 0755);
  ASSERT_TRUE(CreatePrivateFolders(temp / "open"));
  EXPECT_EQ(ModeOf(temp / "open"), 0755u);

  const auto control = NobodyCanRead(temp / "open.txt");
  if (!control) GTEST_SKIP() << "needs root and setpriv to act as another user";
  EXPECT_TRUE(*control);  // the second user does read what is open to it
  for (const fs::path& path : {temp / "new.log", temp / "new.ini", temp / "old.ini", folder.parent_path()}) {
    SCOPED_TRACE(path.string());
    EXPECT_EQ(NobodyCanRead(path), false);
  }
}

TEST(AtomicSaveTest, AnAbandonedSaveLeavesTheTargetAsItWas) {
  TempFolder temp;
  WriteFile(temp / "job.prn", "first job");
  {
    AtomicSave save(temp / "job.prn");
    ASSERT_FALSE(save.error());
    ASSERT_FALSE(save.Write("half of the sec"));
  }
  EXPECT_EQ(ReadFile(temp / "job.prn"), "first job");
  EXPECT_EQ(EntriesIn(temp.path()), 1u);

  AtomicSave save(temp / "job.prn");
  ASSERT_FALSE(save.Write("second "));
  ASSERT_FALSE(save.Write("job"));
  EXPECT_EQ(ReadFile(temp / "job.prn"), "first job");  // nothing shows before the commit
  ASSERT_FALSE(save.Commit());
  EXPECT_EQ(ReadFile(temp / "job.prn"), "second job");
}

// A save that must not replace anything takes a name only when nothing has it: a file, a link
// (followed or not), a folder; the contents then wait for another name.
TEST(AtomicSaveTest, ASaveAsNewReplacesNothingAndWaitsForAFreeName) {
  TempFolder temp;
  WriteFile(temp / "victim", "precious");
  WriteFile(temp / "job", "earlier job");
  fs::create_symlink(temp / "victim", temp / "job_2");
  fs::create_symlink(temp / "elsewhere", temp / "job_3");
  fs::create_directory(temp / "job_4");
  const mode_t usual = ::umask(022);
  AtomicSave save(temp / "job", SaveAccess::Private);
  ASSERT_FALSE(save.Write("new job"));
  for (const char* taken : {"job", "job_2", "job_3", "job_4"}) {
    EXPECT_EQ(save.CommitAsNew(temp / taken), std::errc::file_exists) << taken;
  }
  EXPECT_FALSE(save.CommitAsNew(temp / "job_5"));
  ::umask(usual);
  EXPECT_EQ(ReadFile(temp / "job_5"), "new job");
  EXPECT_EQ(ModeOf(temp / "job_5"), 0600u);
  EXPECT_EQ(ReadFile(temp / "job"), "earlier job");
  EXPECT_EQ(ReadFile(temp / "victim"), "precious");
  EXPECT_FALSE(fs::exists(temp / "elsewhere"));
  EXPECT_EQ(EntriesIn(temp.path()), 6u);  // no temporary file left behind
}

// Leftovers of this target's temporaries in the folder.
std::size_t TemporariesOf(const fs::path& target) {
  std::size_t n = 0;
  for (const auto& e : fs::directory_iterator(target.parent_path())) {
    n += e.path().filename().string().rfind(target.filename().string() + ".tmp-", 0) == 0;
  }
  return n;
}

TEST(AtomicSaveTest, TheNextSaveRemovesWhatKilledWritersLeftAndNothingElse) {
  TempFolder temp;
  const fs::path label = temp / "label.lpb";
  WriteFile(label, "old");
  AtomicSave inProgress(label);  // a writer still at work is no leftover
  ASSERT_FALSE(inProgress.Write("the latest"));
  // Five writers at work at once, then killed as by kill -9 before their rename.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  std::vector<pid_t> writers;
  for (int i = 0; i < 5; ++i) {
    writers.push_back(testing::RunInChild([&] {
      AtomicSave save(label);
      save.Write("half a label");
      [[maybe_unused]] const ssize_t n = ::write(ready[1], "x", 1);
      for (;;) ::pause();
      return 0;
    }));
  }
  for (int i = 0; i < 5; ++i) {
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
  }
  for (const pid_t writer : writers) {
    ::kill(writer, SIGKILL);
    EXPECT_EQ(testing::WaitForChild(writer), 128 + SIGKILL);
  }
  ::close(ready[0]);
  ::close(ready[1]);
  WriteFile(temp / "other.lpb.tmp-ABCDEF", "another file's");
  fs::create_symlink(temp / "other.lpb.tmp-ABCDEF", temp / "label.lpb.tmp-LINKED");
  ASSERT_EQ(TemporariesOf(label), 7u);

  ASSERT_FALSE(ReplaceFileAtomically(label, "new"));
  EXPECT_EQ(ReadFile(label), "new");
  EXPECT_EQ(TemporariesOf(label), 2u);  // the live writer's and the link
  EXPECT_EQ(ReadFile(temp / "other.lpb.tmp-ABCDEF"), "another file's");
  ASSERT_FALSE(inProgress.Commit());
  EXPECT_EQ(ReadFile(label), "the latest");
  EXPECT_EQ(TemporariesOf(label), 1u);
}

TEST(AtomicSaveTest, FailuresAreReported) {
  TempFolder temp;
  EXPECT_EQ(ReplaceFileAtomically(temp / "missing" / "x", "x"), std::errc::no_such_file_or_directory);
  fs::create_directory(temp / "folder");
  EXPECT_TRUE(ReplaceFileAtomically(temp / "folder", "x"));  // a folder is never replaced
  EXPECT_TRUE(fs::is_directory(temp / "folder"));
  EXPECT_EQ(EntriesIn(temp.path()), 1u);
}

TEST(ReadWholeFileTest, ReadsFilesOfEverySizeAndFilesWithoutOne) {
  TempFolder temp;
  for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{65536}, std::size_t{65537}, std::size_t{3} << 20}) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = char(i * 7 + i / 251);
    WriteFile(temp / "data", bytes);
    std::string read = "left over";
    ASSERT_FALSE(ReadWholeFile(temp / "data", read)) << size;
    EXPECT_EQ(read, bytes) << size;
  }
  // A file the system gives no size for is read to its end all the same.
  std::string status;
  ASSERT_FALSE(ReadWholeFile("/proc/self/status", status));
  EXPECT_NE(status.find("\nUmask:"), std::string::npos);
  // Nor for a pipe, which here brings more than the first room.
  ASSERT_EQ(::mkfifo((temp / "pipe").c_str(), 0600), 0);
  const std::string piped(300000, 'p');
  std::thread writer([&] { WriteFile(temp / "pipe", piped); });
  std::string fromPipe;
  EXPECT_FALSE(ReadWholeFile(temp / "pipe", fromPipe));
  writer.join();
  EXPECT_EQ(fromPipe, piped);
  EXPECT_EQ(ReadWholeFile(temp / "missing", status), std::errc::no_such_file_or_directory);
}

TEST(ReadRegularFileTest, ReadsFilesAndRefusesWhatIsNoneWithoutWaiting) {
  TempFolder temp;
  WriteFile(temp / "data", "contents");
  std::string read = "left over";
  ASSERT_FALSE(ReadRegularFile(temp / "data", read));
  EXPECT_EQ(read, "contents");
  // A link to a file reads as the file.
  fs::create_symlink(temp / "data", temp / "link");
  EXPECT_FALSE(ReadRegularFile(temp / "link", read));
  EXPECT_EQ(read, "contents");
  fs::create_directory(temp / "folder");
  EXPECT_EQ(ReadRegularFile(temp / "folder", read), std::errc::is_a_directory);
  EXPECT_TRUE(read.empty());
  // A pipe nobody writes to is refused at once, not waited on.
  ASSERT_EQ(::mkfifo((temp / "pipe").c_str(), 0600), 0);
  std::error_code piped;
  EXPECT_TRUE(ReturnsWithoutWaiting(
      "a read of a pipe nobody writes to", [&] { piped = ReadRegularFile(temp / "pipe", read); },
      [&] { OpenWritingEnd(temp / "pipe"); }));
  EXPECT_EQ(piped, std::errc::operation_not_supported);
  EXPECT_EQ(ReadRegularFile("/dev/null", read), std::errc::operation_not_supported);
  EXPECT_EQ(ReadRegularFile(temp / "missing", read), std::errc::no_such_file_or_directory);
}

TEST(TemporaryFileTest, EachIsNewPrivateAndReadableAfterWriting) {
  TempFolder temp;
  const testing::SavedVariable tmpdir("TMPDIR", temp.path().c_str());
  fs::path first, second;
  std::FILE* a = CreateTemporaryFile("Tav", &first);
  std::FILE* b = CreateTemporaryFile("Tav", &second);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(first.parent_path(), temp.path());
  EXPECT_EQ(first.filename().string().rfind("Tav", 0), 0u);
  EXPECT_EQ(first.filename().string().size(), 9u);
  EXPECT_EQ(ModeOf(first), 0600u);
  ASSERT_EQ(std::fputs("job", a), 1);
  std::rewind(a);
  char back[4] = {};
  EXPECT_EQ(std::fread(back, 1, 3, a), 3u);
  EXPECT_STREQ(back, "job");
  std::fclose(a);
  std::fclose(b);
  // A temporary folder that is not there gives way to /tmp.
  ::setenv("TMPDIR", (temp / "missing").c_str(), 1);
  fs::path fallback;
  std::FILE* c = CreateTemporaryFile("Tav", &fallback);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(fallback.parent_path(), fs::path("/tmp"));
  std::fclose(c);
  fs::remove(fallback);
}

// A holder of a lock beside the file, and what a taker that finds it held does at the start of its
// wait: the holder lets go then (the wait wakes and takes the lock) or holds on; the wait the taker
// then makes is given, so nothing here depends on a clock but for a wait that runs its course.
struct HeldLock {
  static inline int fd = -1;
  static inline bool release = false;
  static inline int waits = 0;
  static inline std::chrono::milliseconds wait{0};
  static std::chrono::milliseconds Hook(std::chrono::milliseconds budget) {
    ++waits;
    if (release && fd >= 0) {
      // Let go from another thread while the taker waits, as another process would.
      std::thread([held = fd] { ::close(held); }).detach();
      fd = -1;
    }
    return std::min(budget, wait);
  }
  HeldLock(const fs::path& lockFile, bool releaseInWait, std::chrono::milliseconds waitFor) {
    fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ::flock(fd, LOCK_EX);
    release = releaseInWait;
    wait = waitFor;
    waits = 0;
    SetLockWaitHook(&Hook);
  }
  ~HeldLock() {
    SetLockWaitHook(nullptr);
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
};

TEST(BoundedLockTest, WaitsForAHolderNoLongerThanItsBudget) {
  TempFolder temp;
  const fs::path lockFile = LockFileBeside(temp / "file.ini");
  EXPECT_EQ(lockFile, temp / ".file.ini.lock");
  using std::chrono::milliseconds;
  struct Case { const char* holder; bool release; milliseconds budget, wait; bool locked; };
  const Case cases[] = {
      {"lets go while waited for", true, milliseconds(5000), milliseconds(600000), true},
      {"holds on throughout", false, milliseconds(300), milliseconds(300), false},
      {"holds on, no wait at all", false, milliseconds(0), milliseconds(0), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.holder);
    HeldLock holder(lockFile, c.release, c.wait);
    const auto start = std::chrono::steady_clock::now();
    BoundedLock lock(lockFile, c.budget);
    EXPECT_EQ(lock.locked(), c.locked);
    EXPECT_EQ(HeldLock::waits, 1);
    if (!c.locked) {
      EXPECT_EQ(lock.error(), std::errc::device_or_resource_busy);
      EXPECT_GE(std::chrono::steady_clock::now() - start, c.budget) << "given up before the budget";
    }
  }
  // Free, it is taken at once, with no wait; the lock file is private and stays.
  {
    HeldLock none(temp / "other.lock", false, milliseconds(0));
    ::close(HeldLock::fd);
    HeldLock::fd = -1;
    BoundedLock lock(lockFile);
    EXPECT_TRUE(lock.locked());
    EXPECT_EQ(HeldLock::waits, 0);
  }
  EXPECT_EQ(ModeOf(lockFile), 0600u);
}

// Within one operation a lock found held past its budget is refused to the operation's later
// takers without a wait; free again, it is taken; the next operation waits afresh.
TEST(BoundedLockTest, AnOperationWaitsForAHeldLockOnce) {
  TempFolder temp;
  const fs::path lockFile = LockFileBeside(temp / "file.ini");
  HeldLock holder(lockFile, false, std::chrono::milliseconds(50));
  {
    LockWaitScope operation;
    for (int change = 0; change < 5; ++change) {
      LockWaitScope part;  // a part of the operation, as a nested command is
      EXPECT_EQ(BoundedLock(lockFile).error(), std::errc::device_or_resource_busy);
    }
    EXPECT_EQ(HeldLock::waits, 1);
    EXPECT_TRUE(BoundedLock(temp / "another.lock").locked());
    ::close(HeldLock::fd);
    HeldLock::fd = -1;
    EXPECT_TRUE(BoundedLock(lockFile).locked());
  }
  const int held = ::open(lockFile.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  {
    LockWaitScope next;
    EXPECT_FALSE(BoundedLock(lockFile).locked());
  }
  EXPECT_FALSE(BoundedLock(lockFile).locked());
  EXPECT_EQ(HeldLock::waits, 3);
  ::close(held);
}

// Writers of several processes that take one lock back to back each get it in turn: none is
// passed over until its budget runs out while the others take turns.
TEST(BoundedLockTest, TakersGetTheLockInTurn) {
  TempFolder temp;
  const fs::path lockFile = temp / "turns.lock";
  const fs::path counter = temp / "count";
  WriteFile(counter, "0");
  constexpr int kWriters = 16, kChanges = 100;
  std::vector<pid_t> writers;
  for (int w = 0; w < kWriters; ++w) {
    writers.push_back(testing::RunInChild([&] {
      int refused = 0;
      for (int i = 0; i < kChanges; ++i) {
        BoundedLock lock(lockFile, std::chrono::milliseconds(2000));
        if (!lock.locked()) {
          ++refused;
          continue;
        }
        // A change that takes a while under the lock, as a settings change does with its sync.
        const int n = std::stoi(ReadFile(counter));
        if (ReplaceFileAtomically(counter, std::to_string(n + 1))) return 100;
      }
      return refused;
    }));
  }
  int refused = 0;
  for (const pid_t w : writers) refused += testing::WaitForChild(w);
  EXPECT_EQ(refused, 0);
  EXPECT_EQ(ReadFile(counter), std::to_string(kWriters * kChanges));
}

TEST(BoundedLockTest, OnlyAPrivateFileOfTheUsersOwnIsTaken) {
  TempFolder temp;
  // One this user left open to others is closed (by a run that is not root's).
  ::chmod(temp.path().c_str(), 0755);
  fs::create_directory(temp / "mine");
  WriteFile(temp / "mine" / "open.lock", "");
  ::chmod((temp / "mine" / "open.lock").c_str(), 0644);
  EXPECT_EQ(testing::AsOrdinaryUser(temp / "mine", [&] { return BoundedLock(temp / "mine" / "open.lock").locked() ? 0 : 1; }), 0);
  EXPECT_EQ(ModeOf(temp / "mine" / "open.lock"), 0600u);
  // A second name of a file is no lock file: refused, and left as it is.
  WriteFile(temp / "file", "");
  ::chmod((temp / "file").c_str(), 0644);
  fs::create_hard_link(temp / "file", temp / "hard.lock");
  EXPECT_EQ(BoundedLock(temp / "hard.lock").error(), std::errc::permission_denied);
  EXPECT_EQ(ModeOf(temp / "file"), 0644u);
  // A link, a pipe or a folder at the name: refused at once, nothing made elsewhere.
  fs::create_symlink(temp / "elsewhere", temp / "link.lock");
  ::mkfifo((temp / "pipe.lock").c_str(), 0600);
  fs::create_directory(temp / "folder.lock");
  for (const char* name : {"link.lock", "pipe.lock", "folder.lock"}) {
    SCOPED_TRACE(name);
    BoundedLock lock(temp / name);
    EXPECT_FALSE(lock.locked());
    EXPECT_TRUE(lock.error());
  }
  EXPECT_FALSE(fs::exists(temp / "elsewhere"));
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  // Another user's lock file in a folder this user owns is never taken, so that user cannot hold
  // this user's lock.
  WriteFile(temp / "planted.lock", "");
  ASSERT_EQ(::chown((temp / "planted.lock").c_str(), 65534, 65534), 0);
  BoundedLock planted(temp / "planted.lock");
  EXPECT_FALSE(planted.locked());
  EXPECT_EQ(planted.error(), std::errc::permission_denied);
}

}  // namespace
}  // namespace plat

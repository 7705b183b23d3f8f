#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/base/path.h"
#include "platform/system/debug_log.h"
#include "platform/system/library.h"
#include "platform/system/atomic_file.h"
#include "platform/system/process.h"
#include "platform/system/profile_file.h"
#include "platform/system/settings_store.h"
#include "platform/system/shared_memory.h"
#include "platform/system/tests/test_support.h"

namespace plat {
namespace {

using testing::ReadFile;
using testing::SavedVariable;
using testing::TempFolder;
using testing::WriteFile;

const ProcessOptions kWait{.wait = true, .workingFolder = {}};

TEST(ProcessTest, ArgumentsReachTheProgramAsTheyAre) {
  TempFolder temp;
  const auto out = temp / "args.txt";
  // Characters a shell would act on must arrive untouched.
  const std::vector<std::u16string> args = {u"-c", u"printf '%s|' \"$@\" > \"$0\"", FromFileSystemPath(out),
                                            u"a b", u"$(touch gotcha)", u"; rm -rf x", u"\u65E5\u672C", u""};
  const ProcessResult r = StartProcess("sh", args, {.wait = true, .workingFolder = temp.path()});
  ASSERT_TRUE(r.started) << r.error.message();
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(ReadFile(out), "a b|$(touch gotcha)|; rm -rf x|\xE6\x97\xA5\xE6\x9C\xAC||");
  EXPECT_FALSE(std::filesystem::exists(temp / "gotcha"));

  EXPECT_EQ(StartProcess("sh", {u"-c", u"exit 3"}, kWait).exitCode, 3);
  EXPECT_EQ(StartProcess("sh", {u"-c", u"kill -9 $$"}, kWait).exitCode, 128 + 9);
  const ProcessResult missing = StartProcess("/nonexistent/program", {}, kWait);
  EXPECT_FALSE(missing.started);
  EXPECT_EQ(missing.error, std::errc::no_such_file_or_directory);
  EXPECT_FALSE(StartProcess("no-such-program-anywhere", {}).started);
}

// A test's folder ends what the test program started there before it goes (a service started on
// demand would write into it afterwards), and nothing else, whatever its environment names.
TEST(TempFolderTest, EndsOnlyWhatItsProgramStartedThere) {
  std::optional<TempFolder> temp(std::in_place);
  const std::string folder = temp->path().string();
  const auto told = *temp / "detached.pid";
  // Started detached, as a service is: it inherits the folder through the settings variable.
  ASSERT_TRUE(StartProcess("sh", {u"-c", u"echo $$ > \"$0.part\" && mv \"$0.part\" \"$0\" && exec sleep 600",
                                  FromFileSystemPath(told)},
                           {.wait = false, .workingFolder = {}, .detached = true})
                  .started);
  for (int i = 0; i < 6000 && !std::filesystem::exists(told); ++i) ::usleep(10000);
  const ProcessIdentity detached = ProcessIdentity::Of(pid_t(std::stol(ReadFile(told))));
  ASSERT_TRUE(detached.IsAlive());
  // Processes this program did not start that name the folder: they stay.
  const std::string settings = "TAVIK_SETTINGS_DIR=" + folder;
  const std::vector<std::vector<std::string>> strangers = {{settings}, {settings, "TAVIK_TEST_STARTED_BY=1-1"}};
  std::vector<pid_t> started;
  for (const auto& environment : strangers) {
    std::vector<char*> envp;
    for (const std::string& v : environment) envp.push_back(const_cast<char*>(v.c_str()));
    envp.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::execle("/bin/sleep", "sleep", "600", static_cast<char*>(nullptr), envp.data());
      ::_exit(127);
    }
    ASSERT_GT(pid, 0);
    started.push_back(pid);
  }
  // Once each stranger runs the program with its own environment.
  for (const pid_t pid : started)
    for (int i = 0; i < 6000 && ReadFile("/proc/" + std::to_string(pid) + "/environ").find(settings) == std::string::npos; ++i)
      ::usleep(10000);
  temp.reset();
  EXPECT_FALSE(detached.IsAlive()) << "what the test started in its folder lives on";
  EXPECT_FALSE(std::filesystem::exists(folder));
  for (const pid_t pid : started) {
    int status = 0;
    EXPECT_EQ(::waitpid(pid, &status, WNOHANG), 0) << "a process the test did not start was ended";
    ::kill(pid, SIGKILL);
    testing::WaitForChild(pid);
  }
}

TEST(ProcessTest, OpenWithDesktopHandsOverTheTarget) {
  TempFolder temp;
  const auto handler = temp / "handler.sh";
  const auto out = temp / "opened.txt";
  WriteFile(handler, "#!/bin/sh\nprintf '%s' \"$1\" > '" + out.string() + ".part' && mv '" + out.string() + ".part' '" +
                         out.string() + "'\n");
  std::filesystem::permissions(handler, std::filesystem::perms::owner_all);
  ::setenv("TAVIK_OPEN_COMMAND", handler.c_str(), 1);
  EXPECT_TRUE(OpenWithDesktop(u"https://example.invalid/a b?x=1&y=2"));
  for (int i = 0; i < 5000 && !std::filesystem::exists(out); ++i) usleep(1000);
  EXPECT_EQ(ReadFile(out), "https://example.invalid/a b?x=1&y=2");
  ::setenv("TAVIK_OPEN_COMMAND", (temp / "missing-handler").c_str(), 1);
  EXPECT_FALSE(OpenWithDesktop(u"/tmp"));
  ::unsetenv("TAVIK_OPEN_COMMAND");
}

TEST(ProcessTest, UserFoldersFollowXdg) {
  TempFolder temp;
  const SavedVariable data("XDG_DATA_HOME", temp.path().c_str());
  EXPECT_EQ(UserDataFolder(), temp / "tavik");
  EXPECT_TRUE(std::filesystem::is_directory(temp / "tavik"));
}

// One rule whatever the home (a root run with a home of its own as well): the machine hive is
// the system's wherever that is in use (its folder exists, or the process is root), the user's
// hive is in the user's configuration folder, and a moved store holds both.
TEST(ProcessTest, TheMachineHiveIsTheSystemsWhateverTheHome) {
  TempFolder temp;
  SavedVariable noMove("TAVIK_SETTINGS_DIR", nullptr);
  SavedVariable noConfig("XDG_CONFIG_HOME", nullptr);
  std::error_code ec;
  const bool systemInUse = std::filesystem::is_directory("/etc/tavik", ec) || ::geteuid() == 0;
  for (const std::string& home : {temp.path().string(), std::string(::getpwuid(::getuid())->pw_dir)}) {
    SCOPED_TRACE(home);
    SavedVariable set("HOME", home.c_str());
    EXPECT_EQ(SettingsFilePath(Hive::LocalMachine),
              systemInUse ? std::filesystem::path("/etc/tavik/machine.reg") : std::filesystem::path(home) / ".config/tavik/machine.reg");
    EXPECT_EQ(SettingsFilePath(Hive::CurrentUser), std::filesystem::path(home) / ".config/tavik/user.reg");
  }
  SavedVariable home("HOME", temp.path().c_str());
  SavedVariable config("XDG_CONFIG_HOME", (temp / "config").c_str());
  EXPECT_EQ(SettingsFilePath(Hive::LocalMachine), systemInUse ? std::filesystem::path("/etc/tavik/machine.reg") : temp / "config/tavik/machine.reg");
  EXPECT_EQ(SettingsFilePath(Hive::CurrentUser), temp / "config/tavik/user.reg");
  SavedVariable move("TAVIK_SETTINGS_DIR", (temp / "moved").c_str());
  EXPECT_EQ(SettingsFilePath(Hive::LocalMachine), temp / "moved/machine.reg");
  EXPECT_EQ(SettingsFilePath(Hive::CurrentUser), temp / "moved/user.reg");
}

TEST(ProcessTest, WithoutHomeTheFoldersComeFromThePasswordDatabase) {
  const passwd* entry = ::getpwuid(::getuid());
  ASSERT_NE(entry, nullptr);
  const std::filesystem::path home = entry->pw_dir;
  SavedVariable noHome("HOME", nullptr);
  SavedVariable noConfig("XDG_CONFIG_HOME", nullptr);
  SavedVariable noData("XDG_DATA_HOME", nullptr);
  SavedVariable noMove("TAVIK_SETTINGS_DIR", nullptr);
  EXPECT_EQ(HomeFolder(), home);
  EXPECT_EQ(SettingsFilePath(Hive::CurrentUser), home / ".config" / "tavik" / "user.reg");
  EXPECT_EQ(MissingHomeMessage(), u"");
  {
    SavedVariable relative("HOME", "not/absolute");  // taken for no home at all
    EXPECT_EQ(HomeFolder(), home);
  }
  SavedVariable set("HOME", "/home/elsewhere");
  EXPECT_EQ(HomeFolder(), "/home/elsewhere");
}

// The names print jobs carry are the ones the system's own tools give.
TEST(ProcessTest, ComputerAndUserNamesAreTheSystems) {
  const auto firstLineOf = [](const char* command) {
    std::string line;
    if (std::FILE* out = ::popen(command, "r")) {
      char buffer[512] = {};
      if (std::fgets(buffer, sizeof buffer, out)) line = buffer;
      ::pclose(out);
    }
    while (!line.empty() && line.back() == '\n') line.pop_back();
    return line;
  };
  EXPECT_EQ(ComputerName(), firstLineOf("uname -n"));
  EXPECT_EQ(UserName(), firstLineOf("id -un"));
}

TEST(ProcessTest, AUserWithoutAnyHomeGetsNoFoldersAndAClearRefusal) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs to become a user the password database does not know";
  uid_t stranger = 54321;
  while (::getpwuid(stranger)) ++stranger;
  const pid_t child = testing::RunInChild([stranger] {
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "TAVIK_SETTINGS_DIR"}) ::unsetenv(name);
    if (::setuid(stranger) != 0) return 10;
    if (!HomeFolder().empty()) return 2;
    if (!UserName().empty()) return 7;
    if (MissingHomeMessage().find(u"no home folder") == std::u16string::npos) return 3;
    if (!UserDataFolder().empty() || !UserConfigFolder().empty()) return 4;
    // Settings have no place: they are refused, never put in a shared folder.
    if (!SettingsFilePath(Hive::CurrentUser).empty()) return 5;
    RegKey key;
    if (RegKey::Create(Hive::CurrentUser, u"Software\\Tavik", key) == RegStatus::Success) return 6;
    return 0;
  });
  EXPECT_EQ(testing::WaitForChild(child), 0);
}

// A library folder of the installation that the user may not write (a shipped symbol library)
// stands for the folder of its name in the user's data folder, which starts as the user's own
// copy of what the installation ships and is theirs from then on: made once, never filled again.
TEST(ProcessTest, AnUnwritableLibraryFolderGivesTheUserAnOwnCopyOnce) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs to become a user that may not write the installation";
  uid_t user = 54321;
  while (::getpwuid(user)) ++user;
  TempFolder temp;
  const std::filesystem::path shipped = temp / "program" / "Symbol", data = temp / "data";
  std::filesystem::create_directories(shipped / "Shapes");
  WriteFile(shipped / "Shapes" / "Star.pcf", "star");
  std::filesystem::create_directories(data);
  ASSERT_EQ(::chown(data.c_str(), user, user), 0);
  for (const std::filesystem::path& p : {temp.path(), temp / "program", shipped, shipped / "Shapes"})
    std::filesystem::permissions(p, std::filesystem::perms(0755));
  std::filesystem::permissions(shipped / "Shapes" / "Star.pcf", std::filesystem::perms(0444));
  const pid_t child = testing::RunInChild([&] {
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    if (::setuid(user) != 0) return 10;
    const std::filesystem::path own = WritableSubfolder(shipped);
    if (own != UserDataFolder() / "Symbol") return 2;
    if (ReadFile(own / "Shapes" / "Star.pcf") != "star") return 3;
    // The copy is the user's: private, and writable where the shipped one is not.
    struct stat file {};
    if (::stat((own / "Shapes" / "Star.pcf").c_str(), &file) != 0 || (file.st_mode & 0777) != 0600) return 4;
    if (!MayWrite(own / "Shapes") || MayWrite(shipped / "Shapes")) return 5;
    std::filesystem::remove(own / "Shapes" / "Star.pcf");
    if (WritableSubfolder(shipped) != own || std::filesystem::exists(own / "Shapes" / "Star.pcf")) return 6;
    return 0;
  });
  EXPECT_EQ(testing::WaitForChild(child), 0);
  // A folder the user may write is used as it is, copied nowhere.
  EXPECT_EQ(WritableSubfolder(shipped), shipped);
}

// A user who may not write the shipped library: as root, a user id of no account given the data
// folder; else this user, the shipped folders closed to writing.
struct LibraryUser {
  uid_t uid = ::geteuid();
  LibraryUser() {
    if (::geteuid() != 0) return;
    uid = 54321;
    while (::getpwuid(uid)) ++uid;
  }
  // In the child: becomes the user, with `data` as the data folder.
  bool Become(const std::filesystem::path& data) const {
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    return ::geteuid() != 0 || (::setgroups(0, nullptr) == 0 && ::setresgid(uid, uid, uid) == 0 && ::setresuid(uid, uid, uid) == 0);
  }
};

// A shipped library of `count` files in a few folders, closed to writing; the data folder made
// for `user`.
void ShipLibrary(const std::filesystem::path& shipped, const std::filesystem::path& data, const LibraryUser& user,
                 int count) {
  for (int i = 0; i < count; ++i) {
    const auto folder = shipped / ("Group" + std::to_string(i % 7));
    std::filesystem::create_directories(folder);
    WriteFile(folder / ("Symbol" + std::to_string(i) + ".pcf"), "symbol " + std::to_string(i) + std::string(200, 'x'));
    ::chmod((folder / ("Symbol" + std::to_string(i) + ".pcf")).c_str(), 0444);
  }
  for (const auto& entry : std::filesystem::recursive_directory_iterator(shipped))
    if (entry.is_directory()) ::chmod(entry.path().c_str(), 0555);
  ::chmod(shipped.c_str(), 0555);
  ::chmod(shipped.parent_path().c_str(), 0755);
  ::chmod(shipped.parent_path().parent_path().c_str(), 0755);
  std::filesystem::create_directories(data);
  if (::geteuid() == 0 && ::chown(data.c_str(), user.uid, user.uid) != 0) ADD_FAILURE() << "data folder not given";
}

// How many of the shipped files `own` holds whole; -1 when it holds anything else.
int WholeFilesIn(const std::filesystem::path& own, const std::filesystem::path& shipped) {
  int whole = 0;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(own, ec); !ec && it != std::filesystem::recursive_directory_iterator();
       it.increment(ec)) {
    if (it->is_directory()) continue;
    const auto relative = it->path().lexically_relative(own);
    if (ReadFile(it->path()) != ReadFile(shipped / relative)) return -1;
    ++whole;
  }
  return ec ? -1 : whole;
}

std::vector<std::string> AsidesIn(const std::filesystem::path& data) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(data))
    if (entry.path().filename().string().find(".copying") != std::string::npos) names.push_back(entry.path().filename());
  return names;
}

void Reopen(const std::filesystem::path& folder) {
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, ec); !ec && it != std::filesystem::recursive_directory_iterator();
       it.increment(ec))
    ::chmod(it->path().c_str(), it->is_directory() ? 0755 : 0644);
  ::chmod(folder.c_str(), 0755);
}

// Several starts at once, each in a process of its own, all needing the user's copy of the
// shipped library: one copy is made, whole, and each start is given it.
TEST(ProcessTest, StartsAtOnceShareOneWholeCopyOfTheLibrary) {
  const LibraryUser user;
  TempFolder temp;
  const std::filesystem::path shipped = temp / "program" / "Symbol", data = temp / "data";
  constexpr int kFiles = 1000;
  ShipLibrary(shipped, data, user, kFiles);
  int go[2];
  ASSERT_EQ(::pipe(go), 0);
  std::vector<pid_t> starts;
  for (int i = 0; i < 6; ++i) {
    starts.push_back(testing::RunInChild([&] {
      if (!user.Become(data)) return 90;
      ::close(go[1]);
      char c;
      if (::read(go[0], &c, 1) != 0) return 91;
      const std::filesystem::path own = WritableSubfolder(shipped);
      if (own != data / "tavik" / "Symbol") return 2;
      return WholeFilesIn(own, shipped) == kFiles ? 0 : 3;
    }));
  }
  ::close(go[0]);
  ::close(go[1]);
  for (const pid_t start : starts) EXPECT_EQ(testing::WaitForChild(start), 0) << "2: another folder; 3: not the whole copy";
  EXPECT_EQ(WholeFilesIn(data / "tavik" / "Symbol", shipped), kFiles);
  EXPECT_TRUE(AsidesIn(data / "tavik").empty());
  Reopen(temp / "program");
}

// A copy cut short by a kill leaves no own folder, so the user is never given a part of the
// library for the whole; the next start makes the copy again. What the user may not read is left
// out of the copy and named, and the copy is the user's all the same.
TEST(ProcessTest, ACopyCutShortIsMadeAgainAtTheNextStart) {
  const LibraryUser user;
  TempFolder temp;
  const std::filesystem::path shipped = temp / "program" / "Symbol", data = temp / "data";
  const std::filesystem::path own = data / "tavik" / "Symbol";
  constexpr int kFiles = 600;
  // Besides the symbols: a folder the user may not read and a pipe among the files.
  std::filesystem::create_directories(shipped / "Closed");
  WriteFile(shipped / "Closed" / "Hidden.pcf", "hidden");
  std::filesystem::create_directories(shipped / "Group1");
  ASSERT_EQ(::mkfifo((shipped / "Group1" / "Pipe.pcf").c_str(), 0644), 0);
  ShipLibrary(shipped, data, user, kFiles);
  ::chmod((shipped / "Closed").c_str(), 0000);
  const auto start = [&] {
    return testing::WaitForChild(testing::RunInChild([&] {
      if (!user.Become(data)) return 90;
      const std::filesystem::path given = WritableSubfolder(shipped);
      return given == own ? 0 : given == shipped ? 1 : 2;
    }));
  };
  // And one symbol the user may not read.
  const auto unreadable = shipped / ("Group" + std::to_string(300 % 7)) / "Symbol300.pcf";
  ASSERT_TRUE(std::filesystem::exists(unreadable));
  ::chmod(unreadable.c_str(), 0000);
  const int told = testing::WaitForChild(testing::RunInChild([&] {
    if (!user.Become(data)) return 90;
    if (::access(unreadable.c_str(), R_OK) == 0) return 91;
    std::string note;
    if (WritableSubfolder(shipped, &note) != own) return 1;
    for (const std::string& named : {std::string("Group6/Symbol300.pcf"), std::string("Closed"),
                                    std::string("Group1/Pipe.pcf"), own.string()})
      if (note.find(named) == std::string::npos) return 2;
    // Told once: the next start takes the copy as it is.
    note.clear();
    return WritableSubfolder(shipped, &note) == own && note.empty() ? 0 : 3;
  }));
  EXPECT_EQ(told, 0) << "1: no own copy; 2: a part left out is not named; 3: told again";
  EXPECT_EQ(WholeFilesIn(own, shipped), kFiles - 1) << "the rest of the library is the user's";
  EXPECT_TRUE(AsidesIn(data / "tavik").empty());
  ::chmod(unreadable.c_str(), 0444);

  // Starts killed while they copy: what they leave is no copy or a whole one.
  std::filesystem::remove_all(own);
  const int killedWhileCopying = testing::KillWritersAtRandom(
      20,
      [&] {
        if (!user.Become(data)) return 90;
        return WritableSubfolder(shipped) == own ? 0 : 1;
      },
      [&] { return !AsidesIn(data / "tavik").empty(); },
      [&](int trial, int exitCode) {
        SCOPED_TRACE(trial);
        EXPECT_TRUE(exitCode == 0 || exitCode == 128 + SIGKILL) << exitCode;
        if (std::filesystem::exists(own)) {
          EXPECT_EQ(WholeFilesIn(own, shipped), kFiles);
        }
        std::filesystem::remove_all(own);
        return !::testing::Test::HasFailure();
      });
  EXPECT_GT(killedWhileCopying, 0) << "no kill came while a copy was made";
  EXPECT_EQ(start(), 0);
  EXPECT_EQ(WholeFilesIn(own, shipped), kFiles);
  EXPECT_TRUE(AsidesIn(data / "tavik").empty()) << "what the killed starts left stays";
  Reopen(temp / "program");
}

// An own folder an older version left empty is filled as a new one is; a start beside another
// start stopped inside its copy waits a few seconds, not a minute, then says why it goes on with
// the installed folder.
TEST(ProcessTest, AnEmptyOwnFolderIsFilledAndAStoppedCopyIsWaitedForBriefly) {
  const LibraryUser user;
  TempFolder temp;
  const std::filesystem::path shipped = temp / "program" / "Symbol", data = temp / "data";
  const std::filesystem::path own = data / "tavik" / "Symbol";
  constexpr int kFiles = 20;
  ShipLibrary(shipped, data, user, kFiles);
  const int filled = testing::WaitForChild(testing::RunInChild([&] {
    if (!user.Become(data)) return 90;
    if (!CreatePrivateFolders(own)) return 91;
    return WritableSubfolder(shipped) == own ? 0 : 1;
  }));
  EXPECT_EQ(filled, 0);
  EXPECT_EQ(WholeFilesIn(own, shipped), kFiles);

  std::filesystem::remove_all(own);
  int held[2];
  ASSERT_EQ(::pipe(held), 0);
  const pid_t holder = testing::RunInChild([&] {
    if (!user.Become(data)) return 90;
    const BoundedLock lock(LockFileBeside(own));
    if (!lock.locked()) return 91;
    ::close(held[0]);
    if (::write(held[1], "x", 1) != 1) return 92;
    ::raise(SIGSTOP);  // a start stopped inside its copy
    return 0;
  });
  ::close(held[1]);
  char c = 0;
  ASSERT_EQ(::read(held[0], &c, 1), 1);
  ::close(held[0]);
  const pid_t waiting = testing::RunInChild([&] {
    if (!user.Become(data)) return 90;
    std::string note;
    if (WritableSubfolder(shipped, &note) != shipped) return 1;
    return note.find(LockFileBeside(own).string()) != std::string::npos &&
                   note.find(shipped.string() + " as installed") != std::string::npos
               ? 0
               : 2;
  });
  // Many times the wait, far below the minute a start once waited.
  const std::optional<int> gaveUp = testing::WaitForChildWithin(waiting, std::chrono::seconds(30));
  ::kill(holder, SIGKILL);
  testing::WaitForChild(holder);
  ASSERT_TRUE(gaveUp.has_value()) << "still waiting for the stopped start";
  EXPECT_EQ(*gaveUp, 0) << "1: not the installed folder; 2: not told why";
  EXPECT_FALSE(std::filesystem::exists(own));
  Reopen(temp / "program");
}

// A file of another user's that this user may write (a shipped list left 0666 in a program folder
// every user may write) is not the user's own: each user keeps a copy of their own instead of
// changing the shared file.
TEST(ProcessTest, AFileOfAnotherUserThatThisUserMayWriteIsNotTheirOwn) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  const LibraryUser user;
  TempFolder temp;
  const std::filesystem::path program = temp / "program", data = temp / "data";
  std::filesystem::create_directories(program);
  std::filesystem::create_directories(data);
  ASSERT_EQ(::chown(data.c_str(), user.uid, user.uid), 0);
  ::chmod(temp.path().c_str(), 0755);
  ::chmod(program.c_str(), 0777);
  WriteFile(program / "WireMarking.ini", "[WireShape_V1]\r\nEntry=0\r\n");
  ::chmod((program / "WireMarking.ini").c_str(), 0666);
  const pid_t child = testing::RunInChild([&] {
    if (!user.Become(data)) return 90;
    if (!MayWrite(program / "WireMarking.ini")) return 1;  // the user could write it
    if (IsOwnEntry(program / "WireMarking.ini")) return 2;
    if (WritableFileIn(program, "WireMarking.ini") != data / "tavik" / "WireMarking.ini") return 3;
    // A name nobody has yet is the user's to take in the shared folder.
    return WritableFileIn(program, "Fresh.ini") == program / "Fresh.ini" ? 0 : 4;
  });
  EXPECT_EQ(testing::WaitForChild(child), 0);
}

// A root run that kept a user's HOME (sudo -E) makes settings, profiles, logs and their folders
// there that the user's own next run still reads and changes: all of it is the user's.
TEST(ProcessTest, ARootRunInAUsersHomeLeavesItAllToTheUser) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  const LibraryUser user;
  TempFolder temp;
  const std::filesystem::path home = temp / "home";
  std::filesystem::create_directories(home);
  ASSERT_EQ(::chown(home.c_str(), user.uid, user.uid), 0);
  ::chmod(temp.path().c_str(), 0755);
  ::chmod(home.c_str(), 0700);
  // The same work in the root run and then in the user's own.
  const auto work = [&](const char16_t* value) {
    ::unsetenv("TAVIK_SETTINGS_DIR");
    for (const char* xdg : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"}) ::unsetenv(xdg);
    ::setenv("HOME", home.c_str(), 1);
    ResetSettingsCache();
    RegKey key;
    if (RegKey::Create(Hive::CurrentUser, u"Software\\Tavik\\Test", key) != RegStatus::Success) return 1;
    if (key.SetString(u"Value", value) != RegStatus::Success) return 2;
    if (!WritePrivateProfileString(u"S", u"k", value, UserDataFolder() / "profile.ini")) return 3;
    // The command log's folder, made as the log makes it.
    if (!MakePrivateFolder(UserStateFolder() / "CMDLOG") ||
        !AppendLogLine(UserStateFolder() / "CMDLOG" / "command.log", "", "line\n"))
      return 4;
    return 0;
  };
  EXPECT_EQ(testing::WaitForChild(testing::RunInChild([&] { return work(u"root"); })), 0);
  std::vector<std::string> roots;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(home)) {
    struct stat st {};
    ::lstat(entry.path().c_str(), &st);
    if (st.st_uid != user.uid) roots.push_back(entry.path().lexically_relative(home));
  }
  EXPECT_EQ(roots, std::vector<std::string>{}) << "the root run's own";
  EXPECT_EQ(testing::WaitForChild(testing::RunInChild([&] {
              ::setenv("XDG_DATA_HOME", (home / ".local" / "share").c_str(), 1);
              if (!user.Become(home / ".local" / "share")) return 90;
              return work(u"user");
            })),
            0)
      << "1, 2: a setting; 3: a profile; 4: a log";
  EXPECT_EQ(GetPrivateProfileString(u"S", u"k", u"", home / ".local" / "share" / "tavik" / "profile.ini"), u"user");
}

TEST(LibraryTest, LoadsFromTheProgramFolderOrAnAbsolutePathOnly) {
  using GetInfo = int(void*);
  std::string error;
  // The name the callers use; the file beside the test program is libtavik_test_module.so.
  auto byName = Library::Load(u"tavik_test_module.dll", &error);
  ASSERT_TRUE(byName) << error;
  EXPECT_EQ(byName->path().parent_path(), ProgramFolder());
  auto* getInfo = byName->Function<GetInfo>("fnModelInfoDLL_GetInfo");
  ASSERT_TRUE(getInfo);
  unsigned char record[1024] = {};
  EXPECT_EQ(getInfo(record), 256);
  EXPECT_EQ(record[0], 42);
  EXPECT_FALSE(byName->Symbol("NoSuchExport"));

  auto byPath = Library::Load(FromFileSystemPath(byName->path()), &error);
  ASSERT_TRUE(byPath) << error;
  EXPECT_TRUE(byPath->Symbol("fnModelInfoDLL_GetInfo"));

  // A system library by bare name would come from the system's search: refused here.
  EXPECT_FALSE(Library::Load(u"libc.so.6", &error));
  EXPECT_NE(error.find("not found"), std::string::npos) << error;
  for (std::u16string_view refused : {u"sub/libx.so", u"..\\x.dll", u"", u".."}) {
    EXPECT_FALSE(Library::Load(refused, &error));
    EXPECT_NE(error.find("refused"), std::string::npos) << error;
  }
  EXPECT_FALSE(Library::Load(u"/nonexistent/libx.so", &error));

  const std::filesystem::path folder = "/f";
  EXPECT_EQ(LibraryCandidates(u"Tavik_rc_Eng_NP.DLL", folder),
            (std::vector<std::filesystem::path>{"/f/Tavik_rc_Eng_NP.DLL", "/f/libTavik_rc_Eng_NP.so", "/f/Tavik_rc_Eng_NP.so"}));
  EXPECT_EQ(LibraryCandidates(u"libqlk9gdi.so", folder), (std::vector<std::filesystem::path>{"/f/libqlk9gdi.so"}));
}

TEST(DebugLogTest, OffUntilTurnedOn) {
  TempFolder temp;
  const auto file = temp / "debug.log";
  SetDebugLog(false);
  DebugLog(u"hidden");
  EXPECT_FALSE(DebugLogEnabled());
  SetDebugLog(true, file);
  DebugLogFormat(u"port %s: error %d\n", u"IP_10.0.0.5", 1168);
  SetDebugLog(false);
  DebugLog(u"hidden again");
  const std::string text = ReadFile(file);
  EXPECT_NE(text.find("] port IP_10.0.0.5: error 1168\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("hidden"), std::string::npos);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
}

}  // namespace
}  // namespace plat

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/base/path.h"
#include "platform/system/debug_log.h"
#include "platform/system/library.h"
#include "platform/system/process.h"
#include "platform/system/settings_store.h"
#include "platform/system/tests/test_support.h"

namespace plat {
namespace {

using testing::ReadFile;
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
  const char* saved = std::getenv("XDG_DATA_HOME");
  const std::string old = saved ? saved : "";
  ::setenv("XDG_DATA_HOME", temp.path().c_str(), 1);
  EXPECT_EQ(UserDataFolder(), temp / "tavik");
  EXPECT_TRUE(std::filesystem::is_directory(temp / "tavik"));
  if (saved) ::setenv("XDG_DATA_HOME", old.c_str(), 1);
  else ::unsetenv("XDG_DATA_HOME");
}

// Sets or clears an environment variable for one test.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    had_ = std::getenv(name) != nullptr;
    if (value) ::setenv(name, value, 1);
    else ::unsetenv(name);
  }
  ~ScopedVariable() {
    if (had_) ::setenv(name_, old_.c_str(), 1);
    else ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::string old_;
  bool had_ = false;
};

// The machine hive of a process with a home of its own (a test's) is under that home, root's as
// well, unless it asks for the system's; with the account's home it is the system's where that
// is in use (its folder exists, or the process is root).
TEST(ProcessTest, AHomeOfItsOwnKeepsItsMachineHive) {
  const passwd* entry = ::getpwuid(::getuid());
  ASSERT_NE(entry, nullptr);
  const std::filesystem::path account = entry->pw_dir;
  TempFolder temp;
  ScopedVariable noMove("TAVIK_SETTINGS_DIR", nullptr);
  ScopedVariable noConfig("XDG_CONFIG_HOME", nullptr);
  ScopedVariable noAsk("TAVIK_MACHINE_HIVE", nullptr);
  std::error_code ec;
  const bool systemInUse = std::filesystem::is_directory("/etc/tavik", ec) || ::geteuid() == 0;
  const std::filesystem::path system = "/etc/tavik/machine.reg", own = temp.path() / ".config/tavik/machine.reg";
  {
    ScopedVariable home("HOME", temp.path().c_str());
    EXPECT_TRUE(HomeOfItsOwn());
    EXPECT_EQ(SettingsFilePath(Hive::LocalMachine), own);
    EXPECT_EQ(SettingsFilePath(Hive::CurrentUser), temp.path() / ".config/tavik/user.reg");
    ScopedVariable ask("TAVIK_MACHINE_HIVE", "system");
    EXPECT_EQ(SettingsFilePath(Hive::LocalMachine), systemInUse ? system : own);
  }
  {
    ScopedVariable home("HOME", (account.string() + "/").c_str());
    EXPECT_FALSE(HomeOfItsOwn());
    EXPECT_EQ(SettingsFilePath(Hive::LocalMachine), systemInUse ? system : account / ".config/tavik/machine.reg");
  }
}

TEST(ProcessTest, WithoutHomeTheFoldersComeFromThePasswordDatabase) {
  const passwd* entry = ::getpwuid(::getuid());
  ASSERT_NE(entry, nullptr);
  const std::filesystem::path home = entry->pw_dir;
  ScopedVariable noHome("HOME", nullptr);
  ScopedVariable noConfig("XDG_CONFIG_HOME", nullptr);
  ScopedVariable noData("XDG_DATA_HOME", nullptr);
  ScopedVariable noMove("TAVIK_SETTINGS_DIR", nullptr);
  EXPECT_EQ(HomeFolder(), home);
  EXPECT_EQ(SettingsFilePath(Hive::CurrentUser), home / ".config" / "tavik" / "user.reg");
  EXPECT_EQ(MissingHomeMessage(), u"");
  {
    ScopedVariable relative("HOME", "not/absolute");  // taken for no home at all
    EXPECT_EQ(HomeFolder(), home);
  }
  ScopedVariable set("HOME", "/home/elsewhere");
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

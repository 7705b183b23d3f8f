// A root run that kept a user's home (sudo -E): what the user planted in their own folder (hard
// links and links at the names of locks, logs and settings) gives them nothing of root's or of
// another user's, and no file of root's changes mode or owner.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/system/atomic_file.h"
#include "platform/system/process.h"
#include "platform/system/profile_file.h"
#include "platform/system/settings_store.h"
#include "platform/system/tests/test_support.h"

namespace plat {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::TempFolder;
using testing::WriteFile;

constexpr uid_t kUser = 65534;   // whose home the root run kept
constexpr uid_t kOther = 54321;  // a third user, who shares nothing with them
constexpr std::u16string_view kRoot = u"Software\\Kel\\TavikStudio";

struct Look {
  uid_t uid = 0;
  unsigned mode = 0;
  std::string bytes;
  bool operator==(const Look&) const = default;
};

Look LookAt(const fs::path& file) {
  struct stat st {};
  if (::lstat(file.c_str(), &st) != 0) return {};
  return {st.st_uid, unsigned(st.st_mode & 07777), S_ISREG(st.st_mode) ? ReadFile(file) : std::string()};
}

RegStatus ChangeSettings() {
  ResetSettingsCache();
  RegKey key;
  const RegStatus opened = RegKey::Create(Hive::CurrentUser, kRoot, key);
  return opened == RegStatus::Success ? key.SetDword(u"Width", 7) : opened;
}

class RootRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "a root run needs root";
    ::chmod(temp_.path().c_str(), 0755);
    // Settings text of root's alone and of the third user's, each in a hive file that parses.
    fs::create_directory(temp_ / "made");
    fs::create_directory(temp_ / "other");
    ::setenv("TAVIK_SETTINGS_DIR", (temp_ / "made").c_str(), 1);
    for (const auto& [file, words] : {std::pair{&secret_, u"root's secret"}, {&theirs_, u"the other user's secret"}}) {
      ResetSettingsCache();
      RegKey key;
      ASSERT_EQ(RegKey::Create(Hive::CurrentUser, kRoot, key), RegStatus::Success);
      ASSERT_EQ(key.SetString(u"Secret", words), RegStatus::Success);
      fs::rename(temp_ / "made" / "user.reg", *file);
    }
    ::chmod(secret_.c_str(), 0600);
    ASSERT_EQ(::chown(theirs_.c_str(), kOther, kOther), 0);
    ASSERT_EQ(::chown((temp_ / "other").c_str(), kOther, kOther), 0);
    ::chmod((temp_ / "other").c_str(), 0700);
    WriteFile(rootFile_, "root's own file\n");
    ::chmod(rootFile_.c_str(), 0644);
    fs::create_directory(home_);
    ASSERT_EQ(::chown(home_.c_str(), kUser, kUser), 0);
    ::setenv("TAVIK_SETTINGS_DIR", home_.c_str(), 1);
    before_[0] = LookAt(secret_);
    before_[1] = LookAt(theirs_);
    before_[2] = LookAt(rootFile_);
  }

  // Root's and the third user's files are as they were, and no file of the user's holds a word of
  // theirs.
  void ExpectNothingGivenAway() {
    EXPECT_EQ(LookAt(secret_), before_[0]);
    EXPECT_EQ(LookAt(theirs_), before_[1]);
    EXPECT_EQ(LookAt(rootFile_), before_[2]);
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(home_, ec)) {
      const Look look = LookAt(entry.path());
      if (look.uid != kUser) continue;
      SCOPED_TRACE(entry.path().string());
      EXPECT_EQ(look.bytes.find("secret"), std::string::npos);
      EXPECT_EQ(look.bytes.find("root's own"), std::string::npos);
    }
  }

  TempFolder temp_;
  const fs::path home_ = temp_ / "home";
  const fs::path secret_ = temp_ / "root-only.reg";
  const fs::path theirs_ = temp_ / "other" / "theirs.reg";
  const fs::path rootFile_ = temp_ / "root-file";
  Look before_[3];
};

// A hard link to root's file at the name of a lock or of a log: refused, and the file keeps its
// mode, owner and bytes.
TEST_F(RootRunTest, AHardLinkAtALockOrLogNameIsRefusedAndLeftAsItWas) {
  struct Case { const char* name; std::function<bool()> save; };
  const Case cases[] = {
      {".WireMarking.ini.lock", [&] { return WritePrivateProfileString(u"S", u"k", u"1", home_ / "WireMarking.ini"); }},
      {"user.reg.lock", [] { return ChangeSettings() == RegStatus::Success; }},
      {"status.log", [&] { return AppendLogLine(home_ / "status.log", "", "an entry\n"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::create_hard_link(rootFile_, home_ / c.name);
    EXPECT_FALSE(c.save());
    ExpectNothingGivenAway();
    fs::remove(home_ / c.name);
  }
}

// A link at the hive's name to root's file or to the third user's, or a second name of either: the
// root run's change is refused and copies nothing of them into a file of the user's. The user's own
// hive it changes, and leaves theirs.
TEST_F(RootRunTest, TheHiveIsChangedOnlyWhenItIsTheUsersOwn) {
  struct Case { const char* planted; fs::path target; bool hard; };
  const Case cases[] = {
      {"a link to root's settings", secret_, false},
      {"a link to another user's settings", theirs_, false},
      {"a second name of root's settings", secret_, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.planted);
    if (c.hard) fs::create_hard_link(c.target, home_ / "user.reg");
    else fs::create_symlink(c.target, home_ / "user.reg");
    EXPECT_NE(ChangeSettings(), RegStatus::Success);
    ExpectNothingGivenAway();
    fs::remove(home_ / "user.reg");
  }
  EXPECT_EQ(testing::AsOrdinaryUser(home_, [] { return ChangeSettings() == RegStatus::Success ? 0 : 1; }), 0);
  ASSERT_EQ(::chown(home_.c_str(), kUser, kUser), 0);
  ASSERT_EQ(::chown((home_ / "user.reg").c_str(), kUser, kUser), 0);
  ResetSettingsCache();
  RegKey key;
  ASSERT_EQ(RegKey::Create(Hive::CurrentUser, kRoot, key), RegStatus::Success);
  EXPECT_EQ(key.SetDword(u"Height", 3), RegStatus::Success);
  EXPECT_EQ(LookAt(home_ / "user.reg").uid, kUser);
  EXPECT_EQ(LookAt(home_ / "user.reg").mode, 0600u);
  ExpectNothingGivenAway();
}

// The folders a root run makes in the user's folder are the user's, each private.
TEST_F(RootRunTest, FoldersMadeGoToTheFoldersOwner) {
  ASSERT_TRUE(CreatePrivateFolders(home_ / "a" / "b"));
  for (const fs::path& level : {home_ / "a", home_ / "a" / "b"}) {
    SCOPED_TRACE(level.string());
    EXPECT_EQ(LookAt(level).uid, kUser);
    EXPECT_EQ(LookAt(level).mode, 0700u);
  }
  // Made in a folder of root's (the user's link leads there), a folder stays root's.
  fs::create_directory(temp_ / "roots");
  fs::create_symlink(temp_ / "roots", home_ / "led");
  ASSERT_TRUE(CreatePrivateFolders(home_ / "led" / "c"));
  EXPECT_EQ(LookAt(temp_ / "roots" / "c").uid, 0u);
}

}  // namespace
}  // namespace plat

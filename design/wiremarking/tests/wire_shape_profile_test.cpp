// The cross-section profile file: records against Python struct's bytes, the inch conversions,
// the shipped file, register / overwrite / delete with the count and its limit, damaged values,
// keys without case, a first key that is a profile, two writers at once, a listing that reads
// the file once, writers killed half-way, and a program folder shared by several users.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "design/document/tests/app_environment.h"
#include "design/wiremarking/wire_shape_profile.h"
#include "platform/system/tests/test_support.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/system/process.h"
#include "platform/system/profile_file.h"

namespace {

namespace fs = std::filesystem;

class WireShapeProfiles : public testing::Test {
 protected:
  void SetUp() override {
    PrepareTestApplication("wire_shape_profile_");
    folder_ = fs::temp_directory_path() / ("wire_profiles_" + std::to_string(::getpid()) + "_" +
                                           testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    file_ = folder_ / "WireMarking.ini";
  }
  void TearDown() override { fs::remove_all(folder_); }
  void Write(const std::string& text) { std::ofstream(file_, std::ios::binary) << text; }

  fs::path folder_, file_;
};

std::string Hex(const std::array<std::uint8_t, 48>& b) {
  std::string s;
  char two[3];
  unsigned sum = 0;
  for (std::uint8_t v : b) {
    std::snprintf(two, sizeof two, "%02X", v);
    s += two;
    sum += v;
  }
  std::snprintf(two, sizeof two, "%02X", sum % 256);
  return s + two;
}

TEST_F(WireShapeProfiles, RecordMatchesPythonStructAndTheInchConversion) {
  // 0.236 inch is 5.99 mm; the corner radius of 0.05 inch is 1.3 mm (whole tenths).
  const WireShapeProfile p = WireShapeProfile::FromInches(2, 0.236, 0.157, 0.236, 0.05f, 0.709);
  EXPECT_EQ(p.diameter, 5.99);
  EXPECT_EQ(p.thickness, 3.99);
  EXPECT_EQ(p.cornerRadius, 1.3f);
  const std::string script =
      "import struct,sys; sys.stdout.write(struct.pack('<i4xdddf4xd', 2, 5.99, 3.99, 5.99, 1.3, " +
      std::to_string(p.circumference) + ").hex())";
  FILE* out = ::popen(("/usr/bin/python3 -c \"" + script + "\"").c_str(), "r");
  ASSERT_NE(out, nullptr);
  char text[200] = {};
  ASSERT_NE(std::fgets(text, sizeof text, out), nullptr);
  ::pclose(out);
  std::string expected = text;
  for (char& c : expected) c = char(std::toupper(c));
  EXPECT_EQ(Hex(p.ToBytes()).substr(0, 96), expected);
  EXPECT_EQ(WireShapeProfile::FromBytes(p.ToBytes()), p);
}

TEST_F(WireShapeProfiles, ShippedFileCountsItsProfiles) {
  const fs::path shipped = plat::ProgramFolder() / "WireMarking.ini";
  ASSERT_TRUE(fs::exists(shipped)) << shipped;
  const auto names = ListWireShapeProfiles(shipped);
  EXPECT_GE(names.size(), 10u);
  EXPECT_EQ(WireShapeProfileCount(shipped), int(names.size()));
  for (const auto& name : names) {
    const auto p = ReadWireShapeProfile(shipped, name);
    ASSERT_TRUE(p);
    EXPECT_GE(p->shape, 0);
    EXPECT_LE(p->shape, 3);
  }
}

TEST_F(WireShapeProfiles, RegisterOverwriteDeleteKeepTheCount) {
  const WireShapeProfile a = WireShapeProfile::FromInches(0, 0.236, 0.157, 0.236, 0, 0.709);
  WireShapeProfile b = a;
  b.diameter = 8.5;
  EXPECT_EQ(StoreWireShapeProfile(file_, u"Feeder", a), ProfileChange::Done);
  EXPECT_EQ(StoreWireShapeProfile(file_, u"Lamp", a), ProfileChange::Done);
  EXPECT_EQ(WireShapeProfileCount(file_), 2);
  // An existing name (in any case) is overwritten without counting it again.
  EXPECT_EQ(StoreWireShapeProfile(file_, u"FEEDER", b), ProfileChange::Done);
  EXPECT_EQ(WireShapeProfileCount(file_), 2);
  EXPECT_EQ(ReadWireShapeProfile(file_, u"feeder"), b);
  EXPECT_EQ(ListWireShapeProfiles(file_), (std::vector<std::u16string>{u"Feeder", u"Lamp"}));

  EXPECT_EQ(DeleteWireShapeProfile(file_, u"Lamp"), ProfileChange::Done);
  EXPECT_EQ(DeleteWireShapeProfile(file_, u"Lamp"), ProfileChange::Missing);
  EXPECT_EQ(WireShapeProfileCount(file_), 1);
  EXPECT_EQ(ListWireShapeProfiles(file_), (std::vector<std::u16string>{u"Feeder"}));

  // At the limit a new name is refused, an existing one still overwritten.
  plat::WritePrivateProfileString(kWireShapeSection, kWireShapeEntryKey, u"500", file_);
  EXPECT_EQ(StoreWireShapeProfile(file_, u"New", a), ProfileChange::Full);
  EXPECT_EQ(StoreWireShapeProfile(file_, u"Feeder", a), ProfileChange::Done);
  EXPECT_FALSE(ReadWireShapeProfile(file_, u"New"));

  // A folder this user cannot write says so.
  fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
  if (!plat::MayWrite(folder_)) {
    EXPECT_EQ(StoreWireShapeProfile(file_, u"Feeder", b), ProfileChange::WriteFailed);
  }
  fs::permissions(folder_, fs::perms::owner_all);
}

TEST_F(WireShapeProfiles, DamagedValuesAndAFirstProfileKey) {
  const std::string good = Hex(WireShapeProfile::FromInches(1, 0.1, 0.1, 0.3, 0, 0.7).ToBytes());
  std::string badSum = good;
  badSum.back() = badSum.back() == '0' ? '1' : '0';
  // The first key is a profile, "Entry" comes later: the list is looked up by names. A name given
  // twice is what its first key holds, as a lookup of the name finds it.
  Write("[WireShape_V1]\r\nFirst=" + good + "\r\nShort=" + good.substr(0, 96) + "\r\nBadSum=" + badSum +
        "\r\nEntry=1\r\nFIRST=" + badSum + "\r\nbadsum=" + good + "\r\n");
  EXPECT_EQ(ListWireShapeProfiles(file_), (std::vector<std::u16string>{u"First", u"FIRST"}));
  EXPECT_EQ(WireShapeProfileCount(file_), 1);
  // A file with a count and no profile lists none.
  Write("[WireShape_V1]\r\nEntry=3\r\n");
  EXPECT_TRUE(ListWireShapeProfiles(file_).empty());
}

TEST_F(WireShapeProfiles, TwoWritersAtOnceLoseNoProfile) {
  const WireShapeProfile p = WireShapeProfile::FromInches(0, 0.2, 0.1, 0.2, 0, 0.6);
  auto writer = [&](char16_t tag) {
    for (int i = 0; i < 40; ++i) {
      std::u16string name = u"Cable ";
      name += tag;
      for (char c : std::to_string(i)) name += char16_t(c);
      StoreWireShapeProfile(file_, name, p);
    }
  };
  std::thread one(writer, u'A'), two(writer, u'B');
  one.join();
  two.join();
  EXPECT_EQ(ListWireShapeProfiles(file_).size(), 80u);
  EXPECT_EQ(WireShapeProfileCount(file_), 80);
}

TEST_F(WireShapeProfiles, ACountThatCountsNothingGoesNoLowerOnDelete) {
  const WireShapeProfile p = WireShapeProfile::FromInches(0, 0.2, 0.1, 0.2, 0, 0.6);
  struct {
    const char16_t* stored;
    int after;
  } const cases[] = {{u"3", 2}, {u"1", 0}, {u"0", 0}, {u"-5", 0}, {u"-2147483649", 0}, {u"-2147483648", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(plat::ToUtf8(c.stored));
    ASSERT_EQ(StoreWireShapeProfile(file_, u"Feeder", p), ProfileChange::Done);
    ASSERT_TRUE(plat::WritePrivateProfileString(kWireShapeSection, kWireShapeEntryKey, c.stored, file_));
    EXPECT_EQ(DeleteWireShapeProfile(file_, u"Feeder"), ProfileChange::Done);
    EXPECT_EQ(WireShapeProfileCount(file_), c.after);
  }
}

// What this process has read from files so far (the kernel's count, links and all).
std::uint64_t BytesRead() {
  std::ifstream io("/proc/self/io");
  std::string name;
  std::uint64_t value = 0;
  while (io >> name >> value)
    if (name == "rchar:") return value;
  return 0;
}

TEST_F(WireShapeProfiles, AListingReadsTheFileOnce) {
  const std::string record = Hex(WireShapeProfile::FromInches(0, 0.2, 0.1, 0.2, 0, 0.6).ToBytes());
  std::string text = "[WireShape_V1]\r\nEntry=2000\r\n";
  std::vector<std::u16string> expected;
  for (int i = 0; i < 2000; ++i) {
    const std::string name = "Cable " + std::to_string(i);
    text += name + "=" + (i % 7 == 3 ? record.substr(2) : record) + "\r\n";
    if (i % 7 != 3) expected.push_back(plat::FromUtf8(name));
  }
  Write(text);
  if (BytesRead() == 0) GTEST_SKIP() << "the kernel does not count this process's reads";
  const std::uint64_t before = BytesRead();
  EXPECT_EQ(ListWireShapeProfiles(file_), expected);
  EXPECT_LT(BytesRead() - before, 2 * text.size());
}

// Another user on this machine for the tests that share a folder with one; none when this test
// cannot become one (only root can).
struct OtherUser {
  uid_t uid;
  gid_t gid;
};
std::optional<OtherUser> Nobody() {
  if (::geteuid() != 0) return std::nullopt;
  const passwd* pw = ::getpwnam("nobody");
  if (pw == nullptr) return std::nullopt;
  return OtherUser{pw->pw_uid, pw->pw_gid};
}

// In a child process: becomes `user` when given, with `home` as its home and data folders.
void Become(const std::optional<OtherUser>& user, const fs::path& home) {
  if (user && (::setgroups(0, nullptr) != 0 || ::setresgid(user->gid, user->gid, user->gid) != 0 ||
               ::setresuid(user->uid, user->uid, user->uid) != 0))
    ::_exit(90);
  if (!home.empty()) {
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (home / "run").c_str(), 1);
  }
}

// Runs `work` in a process of its own, as `user` when given with `home` as that user's home and
// data folders; its exit code, or nullopt when it was still running after `limit` (then killed).
std::optional<int> RunApart(const std::optional<OtherUser>& user, const fs::path& home, const std::function<int()>& work,
                            std::chrono::milliseconds limit = std::chrono::seconds(30)) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    Become(user, home);
    ::_exit(work());
  }
  const auto until = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() >= until) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return std::nullopt;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A home folder for a user of a test: made here, given to them.
fs::path HomeOf(const fs::path& home, const std::optional<OtherUser>& user) {
  fs::create_directories(home);
  if (user) {
    (void)::chown(home.c_str(), user->uid, user->gid);
  }
  ::chmod(home.c_str(), 0700);
  return home;
}

std::string Contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// A user who may not write the program folder gets a copy of the shipped list in the user's data
// folder: this user, or user nobody when this is root, who writes every folder.
TEST_F(WireShapeProfiles, UnwritableProgramFolderUsesTheUsersCopy) {
  const std::optional<OtherUser> user = Nobody();
  const fs::path program = folder_ / "bin";
  fs::create_directories(program);
  fs::copy_file(plat::ProgramFolder() / "WireMarking.ini", program / "WireMarking.ini");
  EXPECT_EQ(WireShapeProfilePath(program), program / "WireMarking.ini");
  ::chmod(folder_.c_str(), 0755);
  ::chmod(program.c_str(), 0555);
  const fs::path home = HomeOf(folder_ / "home", user);
  const fs::path copy = home / "data" / "tavik" / "WireMarking.ini";
  const std::optional<int> given = RunApart(user, home, [&] { return WireShapeProfilePath(program) == copy ? 0 : 1; });
  ::chmod(program.c_str(), 0700);
  ASSERT_EQ(given, std::optional<int>(0)) << "1: another path than the user's copy; 90: no other user";
  EXPECT_EQ(ListWireShapeProfiles(copy), ListWireShapeProfiles(program / "WireMarking.ini"));
  EXPECT_EQ(fs::status(copy).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

// Registrations and deletions killed at random moments, each followed by a look at the file: it
// holds the profiles before the change or after it, and its count says how many. As root the
// writer is another user and the program folder is shared (1777) with the shipped file of root.
TEST_F(WireShapeProfiles, KillsDuringRegisterAndDeleteLeaveTheOldFileOrTheNewWithItsCount) {
  const std::optional<OtherUser> user = Nobody();
  const fs::path program = folder_ / "bin";
  fs::create_directories(program);
  fs::copy_file(plat::ProgramFolder() / "WireMarking.ini", program / "WireMarking.ini");
  const std::string shipped = Contents(program / "WireMarking.ini");
  ::chmod(folder_.c_str(), 0755);
  if (user) ::chmod(program.c_str(), 01777);
  const fs::path home = user ? HomeOf(folder_ / "home", user) : fs::path();
  const fs::path file = user ? home / "data" / "tavik" / "WireMarking.ini" : program / "WireMarking.ini";
  const std::set<std::u16string> before = [&] {
    const auto names = ListWireShapeProfiles(program / "WireMarking.ini");
    return std::set<std::u16string>(names.begin(), names.end());
  }();
  const auto trialName = [](int i) { return u"Trial " + plat::FromUtf8(std::to_string(i)); };
  const WireShapeProfile p = WireShapeProfile::FromInches(2, 0.3, 0.2, 0.4, 0.05f, 1);
  int registered = 0, deleted = 0;
  // Looks at the file after a kill: the shipped profiles and the trial profiles from `deleted` to
  // `registered` (one more or fewer at the end the kill cut), counted.
  const auto look = [&](bool deleting) {
    const auto names = ListWireShapeProfiles(fs::exists(file) ? file : program / "WireMarking.ini");
    EXPECT_EQ(WireShapeProfileCount(fs::exists(file) ? file : program / "WireMarking.ini"), int(names.size()));
    std::set<std::u16string> trials;
    for (const auto& name : names)
      if (!before.count(name)) trials.insert(name);
    EXPECT_EQ(names.size() - trials.size(), before.size());
    if (deleting) {
      while (deleted < registered && !trials.count(trialName(deleted))) ++deleted;
    } else {
      while (trials.count(trialName(registered))) ++registered;
    }
    for (int i = deleted; i < registered; ++i) EXPECT_TRUE(trials.count(trialName(i))) << i;
    EXPECT_EQ(trials.size(), std::size_t(registered - deleted));
  };
  for (const bool deleting : {false, true}) {
    SCOPED_TRACE(deleting ? "delete" : "register");
    plat::testing::KillWritersAtRandom(
        20,
        [&, from = deleting ? &deleted : &registered] {
          Become(user, home);
          const fs::path mine = WireShapeProfilePath(program);
          if (mine != file) return 91;
          for (int i = *from; i < *from + 12; ++i) {
            if (deleting) DeleteWireShapeProfile(mine, trialName(i));
            else StoreWireShapeProfile(mine, trialName(i), p);
          }
          return 0;
        },
        [&] { return plat::testing::SaveUnderWay(file.parent_path()); },
        [&](int trial, int exitCode) {
          SCOPED_TRACE(trial);
          EXPECT_TRUE(exitCode == 0 || exitCode == 128 + SIGKILL) << exitCode << " (90: no other user, 91: another file than the user's)";
          look(deleting);
          return !HasFailure();
        });
  }
  EXPECT_GT(registered, 0);
  EXPECT_GT(deleted, 0);
  // The other user's changes went to their own copy: the shared file is as shipped.
  EXPECT_EQ(Contents(program / "WireMarking.ini"), shipped);
}

// A program folder open to every user (as on a lab machine): each user changes a copy of their
// own where the shipped file is not theirs; nobody's lock stops another user's change; a link
// another user planted at the file's name is never written through.
TEST_F(WireShapeProfiles, ASharedProgramFolderKeepsEachUsersChangesTheirOwn) {
  const std::optional<OtherUser> user = Nobody();
  if (!user) GTEST_SKIP() << "needs root to act as another user";
  const fs::path program = folder_ / "bin";
  fs::create_directories(program);
  fs::copy_file(plat::ProgramFolder() / "WireMarking.ini", program / "WireMarking.ini");
  ::chmod(folder_.c_str(), 0755);
  ::chmod(program.c_str(), 0777);
  const fs::path rootHome = HomeOf(folder_ / "root", std::nullopt);
  const fs::path otherHome = HomeOf(folder_ / "other", user);
  const WireShapeProfile p = WireShapeProfile::FromInches(0, 0.2, 0.1, 0.2, 0, 0.6);
  const auto store = [&](const char16_t* name) {
    return [&program, &p, name] {
      const fs::path file = WireShapeProfilePath(program);
      return StoreWireShapeProfile(file, name, p) == ProfileChange::Done ? 0 : 1;
    };
  };

  // The owner of the shipped file changes it in place; the other user then changes a copy.
  EXPECT_EQ(RunApart(std::nullopt, rootHome, store(u"Root's")), 0);
  EXPECT_EQ(RunApart(user, otherHome, store(u"Other's")), 0);
  const fs::path copy = otherHome / "data" / "tavik" / "WireMarking.ini";
  const auto shared = ListWireShapeProfiles(program / "WireMarking.ini");
  const auto own = ListWireShapeProfiles(copy);
  EXPECT_NE(std::find(shared.begin(), shared.end(), u"Root's"), shared.end());
  EXPECT_EQ(std::find(shared.begin(), shared.end(), u"Other's"), shared.end());
  EXPECT_NE(std::find(own.begin(), own.end(), u"Other's"), own.end());
  EXPECT_EQ(WireShapeProfileCount(copy), int(own.size()));
  struct stat st {};
  ASSERT_EQ(::stat(copy.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, user->uid);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // Another user holding a lock on the folder or on a name beside the file keeps nobody waiting.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t holder = ::fork();
  if (holder == 0) {
    Become(user, {});
    const int folderFd = ::open(program.c_str(), O_RDONLY | O_DIRECTORY);
    const int nameFd = ::open((program / "WireMarking.ini.lock").c_str(), O_RDWR | O_CREAT, 0644);
    ::flock(folderFd, LOCK_EX);
    ::flock(nameFd, LOCK_EX);
    (void)::write(ready[1], "x", 1);
    ::pause();
    ::_exit(0);
  }
  char got = 0;
  ASSERT_EQ(::read(ready[0], &got, 1), 1);
  EXPECT_EQ(RunApart(std::nullopt, rootHome, store(u"Root's second"), std::chrono::seconds(10)), 0);
  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);
  ::close(ready[0]);
  ::close(ready[1]);

  // A link planted at the shared file's name, to a private file of root's: root's change goes to
  // root's own copy, and the private file stays as it was.
  const fs::path secret = rootHome / "private.ini";
  std::ofstream(secret) << "[Mine]\nkept=1\n";
  ::chmod(secret.c_str(), 0600);
  EXPECT_EQ(RunApart(user, otherHome, [&] {
              fs::remove(program / "WireMarking.ini");
              fs::create_symlink(secret, program / "WireMarking.ini");
              return 0;
            }),
            0);
  ASSERT_TRUE(fs::is_symlink(program / "WireMarking.ini"));
  EXPECT_EQ(RunApart(std::nullopt, rootHome, store(u"Root's third")), 0);
  EXPECT_EQ(Contents(secret), "[Mine]\nkept=1\n");
  const auto rootCopy = ListWireShapeProfiles(rootHome / "data" / "tavik" / "WireMarking.ini");
  EXPECT_NE(std::find(rootCopy.begin(), rootCopy.end(), u"Root's third"), rootCopy.end());
}

}  // namespace

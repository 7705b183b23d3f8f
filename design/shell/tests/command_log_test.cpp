#include "design/shell/command_log.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <chrono>
#include <csignal>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "design/shell/tavik_app.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/system/atomic_file.h"
#include "platform/system/process.h"
#include "platform/system/tests/test_support.h"

namespace {

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class CommandLogTest : public testing::Test {
 protected:
  void SetUp() override {
    folder = std::filesystem::path(testing::TempDir()) / ("cmdlog_" + std::to_string(::getpid()) + "_" +
                                                          testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    app.m_logFolder = folder / "CMDLOG";
    std::filesystem::create_directories(folder);
    app.m_modelFlags = ModelFlags{1} << 23;
    for (CDailyLogFile* log : {static_cast<CDailyLogFile*>(&app.m_commandLog), static_cast<CDailyLogFile*>(&app.m_versionLog)})
      log->m_clock = [this] { return now; };
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  std::filesystem::path DayFile() const { return app.m_commandLog.FilePath(now); }

  CTavikApp app;
  std::filesystem::path folder;
  plat::LocalTime now{2026, 3, 7, 6, 9, 5, 1, 0};
};

TEST_F(CommandLogTest, FirstEntryOfTheDayWritesBannerHeaderAndEntry) {
  EXPECT_EQ(app.m_commandLog.Write(57603, u""), 1);
  EXPECT_EQ(DayFile().filename(), "CommandLog_20260307_QLPK9-.log");
  EXPECT_EQ(ReadFile(DayFile()), std::string(CDailyLogFile::kBanner) + std::string(CDailyLogFile::kCommandHeader) +
                                     "2026-03-07 09:05:01,0,0,-,-,-,-,-,-,-,ID_FILE_SAVE,\n");
}

// The log says what the user did with which files: folder and file are the user's alone, also
// when an earlier version left them open.
TEST_F(CommandLogTest, TheLogAndItsFolderAreClosedToOthers) {
  namespace fs = std::filesystem;
  const auto modeOf = [](const fs::path& path) { return fs::status(path).permissions() & fs::perms::all; };
  const fs::perms open = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read;
  ASSERT_EQ(app.m_commandLog.Write(57603, u""), 1);
  EXPECT_EQ(modeOf(app.m_logFolder), fs::perms::owner_all);
  EXPECT_EQ(modeOf(DayFile()), fs::perms::owner_read | fs::perms::owner_write);
  fs::permissions(app.m_logFolder, open | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec);
  fs::permissions(DayFile(), open);
  // Closed by the user's next run (a root run changes nothing it found).
  ::chmod(folder.c_str(), 0755);
  EXPECT_EQ(plat::testing::AsOrdinaryUser(folder, [&] { return app.m_commandLog.Write(57601, u"") == 1 ? 0 : 1; }), 0);
  EXPECT_EQ(modeOf(app.m_logFolder), fs::perms::owner_all);
  EXPECT_EQ(modeOf(DayFile()), fs::perms::owner_read | fs::perms::owner_write);
}

// Entries are added to the day's file in place: the file stays the one it was (a reader that has
// it open sees them), even once it has become a ring. What is at its name and is no file of
// the log's (a link, a pipe) is not written and not waited for.
TEST_F(CommandLogTest, EntriesAreAddedToTheFileInPlace) {
  namespace fs = std::filesystem;
  const auto inode = [](const fs::path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_ino : 0;
  };
  ASSERT_EQ(app.m_commandLog.Write(57600, u""), 1);
  const auto first = inode(DayFile());
  std::ifstream reader(DayFile(), std::ios::binary);
  ASSERT_EQ(app.m_commandLog.Write(57601, u""), 1);
  ASSERT_EQ(app.m_versionLog.Write(u"1", u"os", u"64bit"), 1);
  EXPECT_EQ(inode(DayFile()), first);
  std::stringstream seen;
  seen << reader.rdbuf();
  EXPECT_NE(seen.str().find("ID_FILE_OPEN"), std::string::npos);
  EXPECT_NE(seen.str().find("\"os\""), std::string::npos);
  {
    std::ofstream grow(DayFile(), std::ios::app | std::ios::binary);
    grow << std::string(CDailyLogFile::kWrapSize, 'x');
  }
  ASSERT_EQ(app.m_commandLog.Write(57603, u""), 1);
  EXPECT_EQ(inode(DayFile()), first);

  const fs::path target = folder / "elsewhere.txt";
  std::ofstream(target) << "kept";
  fs::remove(DayFile());
  fs::create_symlink(target, DayFile());
  EXPECT_EQ(app.m_commandLog.Write(57600, u""), 0);
  EXPECT_EQ(ReadFile(target), "kept");
  fs::remove(DayFile());
  ASSERT_EQ(::mkfifo(DayFile().c_str(), 0600), 0);
  EXPECT_EQ(app.m_commandLog.Write(57600, u""), 0);
}

TEST_F(CommandLogTest, EntriesNameCommandsAndPages) {
  app.m_commandLogPage = [] {
    CommandLogPage p;
    p.tapeWidthMm = 100;
    p.pageLengthMm = 50;
    p.labelSheetMode = true;
    p.labelWidth = 40; p.labelHeight = 20; p.cornerRadius = 2; p.pitchH = 45; p.pitchV = 25; p.columns = 2; p.rows = 2;
    return p;
  };
  app.m_commandLog.Write(32910, GetBarCodeLogName(16));
  app.m_commandLog.Write(40000, u"");  // no name: logged by its number
  const std::string text = ReadFile(DayFile());
  EXPECT_NE(text.find("2026-03-07 09:05:01,100,50,40,20,2,45,25,2,2,ID_OBJECT_BARCODE,PDF417\n"), std::string::npos);
  EXPECT_NE(text.find(",40000,\n"), std::string::npos);
}

TEST_F(CommandLogTest, VersionEntryFollowsEarlierLinesWithHeaders) {
  app.m_commandLog.Write(57600, u"");
  app.m_versionLog.Write(u"1.2.3.4", u"Linux 6.1", u"64bit");
  const std::string text = ReadFile(DayFile());
  const std::string tail = std::string(CDailyLogFile::kVersionHeader) +
                           "2026-03-07 09:05:01,0001,\"1.2.3.4\",\"Linux 6.1\",\"64bit\"\n" +
                           std::string(CDailyLogFile::kCommandHeader);
  ASSERT_GE(text.size(), tail.size());
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

TEST_F(CommandLogTest, StartupLineNamesOwnVersionSystemAndWordSize) {
  ASSERT_EQ(app.WriteStartupLogLine(), 1);
  const std::string line = "2026-03-07 09:05:01,0001,\"2.90.00\",\"" + plat::ToUtf8(GetSystemVersionText()) + "\",\"64bit\"\n";
  EXPECT_NE(ReadFile(DayFile()).find(std::string(CDailyLogFile::kVersionHeader) + line), std::string::npos);
}

TEST(SystemVersionTextTest, ReadsTheOsReleaseFileAndTheKernelRelease) {
  std::string kernel;
  std::getline(std::ifstream("/proc/sys/kernel/osrelease"), kernel);
  ASSERT_FALSE(kernel.empty());
  const auto folder = std::filesystem::path(testing::TempDir()) / ("osrelease_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  struct Case {
    std::string content;
    std::string expected;  // before the colon
  };
  const Case cases[] = {
      {"NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nID=debian\n",
       "Debian GNU/Linux 12 (bookworm)"},
      {"PRETTY_NAME='Fedora Linux 40'\n", "Fedora Linux 40"},
      {"PRETTY_NAME=Arch\\ Linux\n", "Arch Linux"},
      {"PRETTY_NAME=\"Say \\\"hi\\\"\"\n", "Say hi"},  // a quote would end the log's quoted field
      {"NAME=Plain\n", "xx"},
      {"", "xx"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    std::ofstream(folder / "os-release", std::ios::trunc) << c.content;
    EXPECT_EQ(plat::ToUtf8(GetSystemVersionText(folder / "os-release")), c.expected + ":" + kernel);
  }
  EXPECT_EQ(GetSystemVersionText(folder / "missing"), u"NODATA");
  // This machine's own text is one of the two forms.
  const std::string own = plat::ToUtf8(GetSystemVersionText());
  EXPECT_TRUE(own == "NODATA" || own.ends_with(":" + kernel)) << own;
  std::filesystem::remove_all(folder);
}

TEST_F(CommandLogTest, FileNamesFollowDayAndModel) {
  const auto first = DayFile();
  app.m_modelFlags = (ModelFlags{1} << 23) | (ModelFlags{1} << 1);
  EXPECT_EQ(DayFile().filename(), "CommandLog_20260307_800002-.log");
  app.m_modelFlags = 0;
  EXPECT_EQ(DayFile().filename(), "CommandLog_20260307_UNKNOWN-.log");
  now.day = 8;
  EXPECT_NE(DayFile(), first);
}

TEST_F(CommandLogTest, FullFileWrapsAfterTheBannerAndRemembersThePosition) {
  app.m_commandLog.Write(57600, u"");
  {
    std::ofstream grow(DayFile(), std::ios::app | std::ios::binary);
    grow << std::string(CDailyLogFile::kWrapSize, 'x');
  }
  ASSERT_EQ(app.m_commandLog.Write(57601, u""), 1);
  std::string text = ReadFile(DayFile());
  const std::string entry = "2026-03-07 09:05:01,0,0,-,-,-,-,-,-,-,ID_FILE_OPEN,\n";
  const std::size_t after = CDailyLogFile::kBanner.size() + entry.size();
  EXPECT_EQ(text.substr(0, 10), std::to_string(after) + std::string(10 - std::to_string(after).size(), ' '));
  EXPECT_EQ(text.substr(CDailyLogFile::kBanner.size(), entry.size()), entry);

  app.m_commandLog.Write(57603, u"");  // continues from the stored position
  text = ReadFile(DayFile());
  EXPECT_EQ(text.substr(after, 20), "2026-03-07 09:05:01,");
  EXPECT_NE(text.find("ID_FILE_SAVE", after), std::string::npos);

  // A stored position at or past the limit, or within the banner, starts again after the banner.
  for (const char* mark : {"2020000   ", "0000000000", "42        "}) {
    SCOPED_TRACE(mark);
    std::fstream(DayFile(), std::ios::in | std::ios::out | std::ios::binary) << mark;
    app.m_commandLog.Write(57604, u"");
    text = ReadFile(DayFile());
    EXPECT_EQ(text.substr(CDailyLogFile::kBanner.size(), 55), "2026-03-07 09:05:01,0,0,-,-,-,-,-,-,-,ID_FILE_SAVE_AS,\n");
    EXPECT_EQ(text.substr(10, CDailyLogFile::kBanner.size() - 10), CDailyLogFile::kBanner.substr(10));
  }

  // An entry that ends at or past the limit sends the next one back to after the banner.
  const std::string last = "2026-03-07 09:05:01,0,0,-,-,-,-,-,-,-,ID_EDIT_CUT,\n";
  const std::uintmax_t start = CDailyLogFile::kWrapSize - last.size() + 1;
  std::fstream(DayFile(), std::ios::in | std::ios::out | std::ios::binary) << std::to_string(start);
  ASSERT_EQ(app.m_commandLog.Write(57635, u""), 1);
  text = ReadFile(DayFile());
  EXPECT_EQ(text.substr(start, last.size()), last);
  EXPECT_EQ(text.substr(0, 10), std::to_string(CDailyLogFile::kBanner.size()) + std::string(8, ' '));
}

TEST_F(CommandLogTest, TwoProcessesWritingAtOnceLoseNoLine) {
  constexpr int kLines = 200;
  const pid_t child = fork();
  if (child == 0) {
    for (int i = 0; i < kLines; ++i) app.m_commandLog.Write(57600, u"child");
    _exit(0);
  }
  for (int i = 0; i < kLines; ++i) app.m_commandLog.Write(57601, u"parent");
  int status = 0;
  waitpid(child, &status, 0);
  const std::string text = ReadFile(DayFile());
  std::size_t child_lines = 0, parent_lines = 0, headers = 0;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.ends_with("ID_FILE_NEW,child")) ++child_lines;
    else if (line.ends_with("ID_FILE_OPEN,parent")) ++parent_lines;
    else if (line.starts_with("[YYYY")) ++headers;
  }
  EXPECT_EQ(child_lines, std::size_t(kLines));
  EXPECT_EQ(parent_lines, std::size_t(kLines));
  EXPECT_EQ(headers, 1u);
}

// Runs `work` in a child process; its exit code, or nullopt when it had not ended within `bound`
// (a minute unless told; it is then killed), for a test of a hang to fail with a message.
std::optional<int> ApartWithin(const std::function<int()>& work,
                               std::chrono::milliseconds bound = std::chrono::seconds(60)) {
  const pid_t child = fork();
  if (child == 0) _exit(work());
  const auto deadline = std::chrono::steady_clock::now() + bound;
  for (;;) {
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == child) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      return std::nullopt;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// Another program holding the day's log, running or stopped, costs an entry, never the program:
// the entry is skipped within a moment and the log stays as it was; once the holders are gone
// entries go in again.
TEST_F(CommandLogTest, AnEntryIsSkippedWhileAnotherProgramHoldsTheLog) {
  ASSERT_EQ(app.m_commandLog.Write(57600, u""), 1);
  for (const bool stopped : {false, true}) {
    SCOPED_TRACE(stopped ? "a stopped holder" : "a running holder");
    const std::string before = ReadFile(DayFile());
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    if (holder == 0) {
      plat::LogFileWriter held(DayFile());
      if (!held.IsOpen() || write(ready[1], "x", 1) != 1) _exit(1);
      if (stopped) raise(SIGSTOP);
      pause();
      _exit(0);
    }
    // Ended on every way out of the test, a failed assertion's as well.
    const std::unique_ptr<void, std::function<void(void*)>> ended(&ready, [holder](void*) {
      kill(holder, SIGKILL);
      waitpid(holder, nullptr, 0);
    });
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    close(ready[1]);
    // Skipped within a moment (half a second's wait; the bound is many times that): a command
    // never holds the user for its log line.
    const auto written = ApartWithin([this] { return app.m_commandLog.Write(57601, u""); }, std::chrono::seconds(4));
    ASSERT_TRUE(written.has_value()) << "the entry waited for the log's lock far past a moment";
    EXPECT_EQ(*written, 0);
    EXPECT_EQ(ReadFile(DayFile()), before);
  }
  // The holders are gone: entries go in again.
  {
    const std::string before = ReadFile(DayFile());
    EXPECT_EQ(app.m_commandLog.Write(57603, u""), 1);
    EXPECT_EQ(ReadFile(DayFile()), before + "2026-03-07 09:05:01,0,0,-,-,-,-,-,-,-,ID_FILE_SAVE,\n");
  }
}

// An entry the disk takes only in part (here the file-size limit; a full disk or a quota alike)
// is undone, at the file's end and where a ring's entry runs past it: the log is left byte for
// byte as it was, and the next entry follows the last whole one.
TEST_F(CommandLogTest, AnEntryTheDiskTakesOnlyInPartLeavesTheLogAsItWas) {
  const std::string entry = "2026-03-07 09:05:01,0,0,-,-,-,-,-,-,-,ID_FILE_SAVE,\n";
  const auto writtenUnderALimit = [this](std::uint64_t limit) {
    return ApartWithin([this, limit] {
      signal(SIGXFSZ, SIG_IGN);  // the write then fails with EFBIG, as one on a full disk fails
      const rlimit size{rlim_t(limit), rlim_t(limit)};
      if (setrlimit(RLIMIT_FSIZE, &size) != 0) return 9;
      return app.m_commandLog.Write(57601, u"");
    });
  };
  ASSERT_EQ(app.m_commandLog.Write(57600, u""), 1);
  std::string before = ReadFile(DayFile());
  EXPECT_EQ(writtenUnderALimit(before.size() + 10), 0);
  EXPECT_EQ(ReadFile(DayFile()), before);
  ASSERT_EQ(app.m_commandLog.Write(57603, u""), 1);
  EXPECT_EQ(ReadFile(DayFile()), before + entry);

  // A ring whose next position lies five bytes before the end.
  {
    std::ofstream grow(DayFile(), std::ios::app | std::ios::binary);
    grow << std::string(CDailyLogFile::kWrapSize - ReadFile(DayFile()).size(), 'x');
  }
  const std::string position = std::to_string(CDailyLogFile::kWrapSize - 5);
  std::fstream(DayFile(), std::ios::in | std::ios::out | std::ios::binary) << position + std::string(10 - position.size(), ' ');
  before = ReadFile(DayFile());
  ASSERT_EQ(before.size(), CDailyLogFile::kWrapSize);
  EXPECT_EQ(writtenUnderALimit(CDailyLogFile::kWrapSize), 0);
  EXPECT_TRUE(ReadFile(DayFile()) == before) << "the ring's entry stayed torn";
  ASSERT_EQ(app.m_commandLog.Write(57603, u""), 1);
  const std::string after = ReadFile(DayFile());
  EXPECT_EQ(after.substr(CDailyLogFile::kWrapSize - 5), entry);
}

TEST(CommandLogFailureTest, UnwritableFolderReturnsZero) {
  CTavikApp app;
  app.m_logFolder = "/proc/no/such/CMDLOG";
  EXPECT_EQ(app.m_commandLog.Write(57600, u""), 0);
}

}  // namespace

namespace {

// A new application object logs from the start: nothing has to set the folder first.
TEST(CommandLogFolderTest, TheApplicationStartsWithTheDefaultFolder) {
  CTavikApp app;
  EXPECT_EQ(app.m_logFolder, CTavikApp::DefaultLogFolder());
}

TEST(CommandLogFolderTest, LogsGoToTheUsersStateFolderEvenWhenTheProgramFolderIsWritable) {
  // The test program's folder is writable (a build tree every user of it shares), yet each user
  // logs in a folder of their own.
  ASSERT_TRUE(plat::MayWrite(plat::ProgramFolder()));
  const std::string was = std::getenv("XDG_STATE_HOME") ? std::getenv("XDG_STATE_HOME") : "";
  const std::filesystem::path state = std::filesystem::path(testing::TempDir()) / ("state_" + std::to_string(::getpid()));
  ::setenv("XDG_STATE_HOME", state.c_str(), 1);
  EXPECT_EQ(CTavikApp::DefaultLogFolder(), state / "tavik" / "CMDLOG");
  CTavikApp app;
  EXPECT_NE(app.m_commandLog.Write(57600, u""), 0);
  EXPECT_TRUE(std::filesystem::is_directory(state / "tavik" / "CMDLOG"));
  if (was.empty()) ::unsetenv("XDG_STATE_HOME");
  else ::setenv("XDG_STATE_HOME", was.c_str(), 1);
  std::filesystem::remove_all(state);
}

}  // namespace

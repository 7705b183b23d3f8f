// The recent-file list: newest first, an entry listed again moves up, the oldest falls off, the
// list survives in the settings, and long paths are shortened for the menu.

#include <sys/inotify.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/system/settings_store.h"
#include "platform/ui/recent_file_list.h"

namespace {

class RecentFiles : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::path(testing::TempDir()) / ("recent_files_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    ::setenv("TAVIK_SETTINGS_DIR", folder_.c_str(), 1);
    plat::ResetSettingsCache();
  }
  void TearDown() override {
    plat::ResetSettingsCache();
    ::unsetenv("TAVIK_SETTINGS_DIR");
    std::filesystem::remove_all(folder_);
  }
  std::filesystem::path folder_;
};

TEST_F(RecentFiles, NewestFirstKeptInTheSettings) {
  const std::u16string key = u"Software\\Test\\Recent File List";
  plat::RecentFileList list(key, 4, 30);
  for (const char16_t* path : {u"/a.lpb", u"/b.lpb", u"/c.lpb", u"/d.lpb", u"/b.lpb", u"/e.lpb"}) list.Add(path);
  ASSERT_EQ(list.GetSize(), 4);
  EXPECT_EQ(list[0], u"/e.lpb");
  EXPECT_EQ(list[1], u"/b.lpb") << "listed again: moved up, not twice";
  EXPECT_EQ(list[2], u"/d.lpb");
  EXPECT_EQ(list[3], u"/c.lpb") << "the oldest fell off";
  plat::RecentFileList full(key, 4, 30);
  full.ReadList();
  ASSERT_EQ(full.GetSize(), 4);
  EXPECT_EQ(full[3], u"/c.lpb");
  list.Remove(1);

  plat::RecentFileList again(key, 4, 30);
  again.ReadList();
  ASSERT_EQ(again.GetSize(), 3);
  EXPECT_EQ(again[0], u"/e.lpb");
  EXPECT_EQ(again[1], u"/d.lpb");
  EXPECT_EQ(again[2], u"/c.lpb");
  plat::RegKey stored;
  ASSERT_EQ(plat::RegKey::Open(plat::Hive::CurrentUser, key, plat::KeyAccess::Read, stored), plat::RegStatus::Success);
  std::u16string value;
  EXPECT_EQ(stored.QueryString(u"File1", value), plat::RegStatus::Success);
  EXPECT_EQ(value, u"/e.lpb");
  EXPECT_NE(stored.QueryString(u"File4", value), plat::RegStatus::Success) << "a removed entry leaves no value";
}

// Each update of the list (a file opened, an entry removed) is one write of the settings, however
// many entries move: counted as the hive file's replacements in its folder.
TEST_F(RecentFiles, AnUpdateIsOneWriteOfTheSettings) {
  const std::u16string key = u"Software\\Test\\Recent File List";
  plat::RecentFileList list(key, 4, 30);
  for (const char16_t* path : {u"/a.lpb", u"/b.lpb", u"/c.lpb"}) list.Add(path);
  const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(::inotify_add_watch(watch, folder_.c_str(), IN_MOVED_TO), 0);
  const auto writes = [&] {
    int count = 0;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;) {
      for (char* at = buffer; at < buffer + n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(at);
        if (event->len > 0 && std::string(event->name) == "user.reg") ++count;
        at += sizeof(inotify_event) + event->len;
      }
    }
    return count;
  };
  list.Add(u"/d.lpb");  // every entry moves down
  EXPECT_EQ(writes(), 1);
  list.Add(u"/c.lpb");
  EXPECT_EQ(writes(), 1);
  list.Remove(0);
  EXPECT_EQ(writes(), 1);
  list.Add(u"/e.lpb");
  EXPECT_EQ(writes(), 1);
  list.Add(u"/e.lpb");  // already first: nothing to write
  EXPECT_EQ(writes(), 0);
  ::close(watch);
  plat::RecentFileList again(key, 4, 30);
  again.ReadList();
  ASSERT_EQ(again.GetSize(), 4);
  EXPECT_EQ(again[0], u"/e.lpb");
  EXPECT_EQ(again[1], u"/d.lpb");
  EXPECT_EQ(again[3], u"/a.lpb");
}

TEST_F(RecentFiles, MenuNamesAreShortenedAndNumbered) {
  struct Case {
    const char16_t* path;
    const char16_t* shown;
  } cases[] = {
      {u"/home/ann/a.lpb", u"/home/ann/a.lpb"},
      {u"/home/ann/labels/2024/Sample label.lpb", u"/.../2024/Sample label.lpb"},
      {u"/home/ann/labels/2024/A name far too long for the menu.lpb", u"A name far too long for the menu.lpb"},
      {u"/x/a-folder-name-that-is-long/b.lpb", u"/.../b.lpb"},
      {u"relative/folders/that/are/long/enough/c.lpb", u".../that/are/long/enough/c.lpb"},
      // Exactly 30 characters shown: the name alone after "/.../", and a folder before it.
      {u"/x/long-folder-name-here/012345678901234567890.lpb", u"/.../012345678901234567890.lpb"},
      {u"/root-folder-x/abcdefghij/0123456789.lpb", u"/.../abcdefghij/0123456789.lpb"},
  };
  for (const Case& c : cases) EXPECT_EQ(plat::RecentFileList::AbbreviateName(c.path, 30), c.shown);
  plat::RecentFileList list(u"Software\\Test\\Recent Names", 4, 30);
  list.Add(u"/tmp/R&D.lpb");
  EXPECT_EQ(list.GetDisplayName(0), u"&1 /tmp/R&&D.lpb");
}

}  // namespace

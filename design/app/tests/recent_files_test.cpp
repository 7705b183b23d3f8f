// The recent-file list of the running application: labels saved and opened are listed newest
// first in the ribbon's application menu and kept in the settings for the next start; an entry
// opens its label again, and one whose file is gone says so and leaves the list.

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include <QApplication>
#include <gtest/gtest.h>

#include "design/app/tests/k9_program.h"
#include "platform/base/path.h"
#include "platform/system/atomic_file.h"
#include "platform/system/settings_store.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/menu.h"

namespace {

namespace fs = std::filesystem;

class RecentFiles : public K9Program {
 protected:
  RecentFiles() : K9Program("recent_files") {}
  // The recent entries of the application menu: their command ids and texts.
  std::vector<std::pair<unsigned, std::u16string>> MenuEntries() {
    std::vector<std::pair<unsigned, std::u16string>> entries;
    const plat::Menu& menu = *frame().m_wndRibbonBar.layout().mainMenu;
    for (int i = 0; i < menu.GetMenuItemCount(); ++i)
      if (const int id = menu.GetMenuItemID(i); id >= int(ID_FILE_MRU_FILE1) && id < int(ID_FILE_MRU_FILE1 + 4))
        entries.emplace_back(unsigned(id), menu.GetMenuString(i));
    return entries;
  }
  std::u16string Shown(int number, const fs::path& path) {
    return u"&" + plat::FromUtf8(std::to_string(number)) + u" " +
           plat::RecentFileList::AbbreviateName(plat::FromFileSystemPath(path), 30);
  }

  fs::path chosen;
  bool fileAsked = false;
  plat::ScopedCommonDialogHooks dialogs{{.file = [this](const plat::FileDialogRequest&) {
                                           fileAsked = true;
                                           return plat::FileDialogResult{true, {plat::FromFileSystemPath(chosen)}, 1};
                                         },
                                         .folder = nullptr,
                                         .color = nullptr}};
};

TEST_F(RecentFiles, SavedAndOpenedLabelsAreListedKeptAndOpenedAgain) {
  EXPECT_TRUE(MenuEntries().empty());
  const fs::path first = store.folder() / "first.lpb", second = store.folder() / "l.lpb";
  doc().m_pageLength = 1500;
  chosen = first;
  ASSERT_TRUE(frame().RouteCommand(ID_FILE_SAVE_AS));
  {
    CTavikDoc other;
    other.m_pageLength = 2500;
    other.SaveToFile(second);
  }
  chosen = second;
  ASSERT_TRUE(frame().RouteCommand(ID_FILE_OPEN));
  ASSERT_EQ(doc().m_pageLength, 2500);
  using Entries = std::vector<std::pair<unsigned, std::u16string>>;
  EXPECT_EQ(MenuEntries(), (Entries{{ID_FILE_MRU_FILE1, Shown(1, second)}, {ID_FILE_MRU_FILE1 + 1, Shown(2, first)}}));

  // The next start lists them as they were.
  Stop();
  Start();
  EXPECT_EQ(MenuEntries(), (Entries{{ID_FILE_MRU_FILE1, Shown(1, second)}, {ID_FILE_MRU_FILE1 + 1, Shown(2, first)}}));
  plat::CmdUI entry(ID_FILE_MRU_FILE1 + 1);
  frame().UpdateCommand(entry);
  EXPECT_TRUE(entry.enabled());

  // An entry opens its label, which moves up.
  ASSERT_TRUE(frame().RouteCommand(ID_FILE_MRU_FILE1 + 1));
  EXPECT_EQ(doc().GetPathName(), first);
  EXPECT_EQ(doc().m_pageLength, 1500);
  EXPECT_EQ(MenuEntries(), (Entries{{ID_FILE_MRU_FILE1, Shown(1, first)}, {ID_FILE_MRU_FILE1 + 1, Shown(2, second)}}));

  // A changed label kept at the question keeps the entry too.
  doc().SetModifiedFlag(true);
  messages.answer = plat::IDNO;
  ASSERT_TRUE(frame().RouteCommand(ID_FILE_MRU_FILE1 + 1));
  EXPECT_EQ(doc().GetPathName(), first);
  EXPECT_EQ(MenuEntries().size(), 2u);
  EXPECT_EQ(messages.ids, (std::vector<std::uint32_t>{43339}));

  // A file that is gone: the user is told, the label stays as it was and the entry goes.
  fs::remove(second);
  messages.ids.clear();
  messages.answer = plat::IDYES;
  ASSERT_TRUE(frame().RouteCommand(ID_FILE_MRU_FILE1 + 1));
  EXPECT_EQ(messages.ids, (std::vector<std::uint32_t>{43339, 61697}));
  EXPECT_EQ(doc().GetPathName(), first);
  EXPECT_TRUE(doc().IsModified());
  EXPECT_EQ(MenuEntries(), (Entries{{ID_FILE_MRU_FILE1, Shown(1, first)}}));
  plat::RegKey key;
  ASSERT_EQ(plat::RegKey::Open(plat::Hive::CurrentUser, CTavikApp::SettingsRoot() + u"\\Recent File List",
                               plat::KeyAccess::Read, key),
            plat::RegStatus::Success);
  std::u16string stored;
  EXPECT_EQ(key.QueryString(u"File1", stored), plat::RegStatus::Success);
  EXPECT_EQ(stored, plat::FromFileSystemPath(first));
  EXPECT_NE(key.QueryString(u"File2", stored), plat::RegStatus::Success);
}

// Another program holding the user's settings and hanging: a label opened with Ctrl+O opens; the
// open waits for the settings' lock once, however many settings it stores, and the user is told
// in one box which file keeps them.
TEST_F(RecentFiles, AHungSettingsHolderCostsAnOpenOneWaitAndOneBox) {
  const fs::path label = store.folder() / "held.lpb";
  {
    CTavikDoc other;
    other.m_pageLength = 2500;
    other.SaveToFile(label);
  }
  const fs::path hive = plat::SettingsFilePath(plat::Hive::CurrentUser);
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t holder = ::fork();
  if (holder == 0) {
    plat::BoundedLock lock(hive.native() + ".lock", std::chrono::milliseconds(0));
    if (lock.locked() && ::write(ready[1], "x", 1) == 1) ::pause();
    ::_exit(1);
  }
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  // Only the open's own waits count: from its file dialog to its box. A timer of the program's
  // that stores a setting before or after is an operation of its own, with its own single wait.
  static int waits = 0;
  static const bool* asked = nullptr;
  static const MessageRecorder* told = nullptr;
  waits = 0;
  fileAsked = false;
  asked = &fileAsked;
  told = &messages;
  plat::SetLockWaitHook([](std::chrono::milliseconds) {
    if (*asked && told->texts.empty()) ++waits;
    return std::chrono::milliseconds(0);  // the wait runs its course at once
  });
  chosen = label;
  frame().ShowWindow(plat::SW_SHOW);
  QApplication::setActiveWindow(frame().widget());
  ClickKey(frame().widget(), Qt::Key_O, Qt::ControlModifier);
  const int openWaits = waits;
  plat::SetLockWaitHook(nullptr);
  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);
  ::close(ready[0]);
  ::close(ready[1]);
  EXPECT_EQ(doc().GetPathName(), label);
  EXPECT_EQ(doc().m_pageLength, 2500);
  EXPECT_EQ(openWaits, 1);
  ASSERT_EQ(messages.texts.size(), 1u);
  EXPECT_NE(messages.texts[0].find(hive.u16string()), std::u16string::npos) << plat::ToUtf8(messages.texts[0]);
}

}  // namespace

// The standard file dialogs of the running program as a user sees them: File Open and Save As
// over a folder of label files and other files list exactly the files of their filter, and Save
// As of a new label starts in the user's documents.

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

#include <QAbstractItemModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QListView>
#include <QTimer>

#include <gtest/gtest.h>

#include "design/app/design_app.h"
#include "design/app/main_frame.h"
#include "design/app/tests/app_test_support.h"
#include "design/document/tavik_doc.h"
#include "design/shell/tavik_app.h"
#include "platform/base/path.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/message_box.h"

namespace {

namespace fs = std::filesystem;
constexpr ModelFlags kK9 = ModelFlags{1} << 23;

// The names the dialog that `command` opens lists in `folder`, once its listing has settled;
// the dialog is then cancelled.
std::set<std::string> Listed(CMainFrame& frame, unsigned command, const fs::path& folder) {
  const plat::ScopedUnansweredModalWatcher realWindows(nullptr);
  std::set<std::string> names;
  bool seen = false;
  QElapsedTimer clock;
  clock.start();
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return;
    if (!seen) {
      seen = true;
      dialog->setDirectory(QString::fromStdString(folder.string()));
      clock.restart();
      return;
    }
    auto* list = dialog->findChild<QListView*>("listView");
    if (list == nullptr || list->model() == nullptr) return;
    std::set<std::string> now;
    const QModelIndex root = list->rootIndex();
    for (int row = 0; row < list->model()->rowCount(root); ++row)
      now.insert(list->model()->index(row, 0, root).data().toString().toStdString());
    names = now;
    // The folder is read in the background: give it a moment after the first names appear.
    if ((!names.empty() && clock.elapsed() > 1500) || clock.elapsed() > 8000) dialog->reject();
  });
  poll.start(50);
  frame.SendMessage(plat::WM_COMMAND, command);
  EXPECT_TRUE(seen) << "no file dialog opened";
  return names;
}

// The folder the dialog that `command` opens starts in; the dialog is then cancelled.
std::string StartFolder(CMainFrame& frame, unsigned command) {
  const plat::ScopedUnansweredModalWatcher realWindows(nullptr);
  std::string folder;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return;
    folder = dialog->directory().absolutePath().toStdString();
    dialog->reject();
  });
  poll.start(50);
  frame.SendMessage(plat::WM_COMMAND, command);
  return folder;
}

// Save As of a new label starts in the user's documents (not the folder the program was started
// in); a save remembers its folder for the next one.
TEST(FileDialogs, SaveAsStartsInTheDocumentsAndASaveRemembersItsFolder) {
  StartedApp started("save_as_folder", kK9);
  ASSERT_TRUE(started.started);
  const fs::path documents = started.store.folder() / "Documents", labels = started.store.folder() / "labels";
  fs::create_directories(documents);
  fs::create_directories(labels);
  ::setenv("XDG_DOCUMENTS_DIR", documents.c_str(), 1);
  EXPECT_EQ(StartFolder(started.frame(), ID_FILE_SAVE_AS), documents.string());
  {
    // The user saves the label into another folder.
    plat::ScopedCommonDialogHooks answer({.file = [&](const plat::FileDialogRequest& r) {
                                            EXPECT_EQ(plat::ToFileSystemPath(r.initialFolder), documents);
                                            return plat::FileDialogResult{true, {plat::FromFileSystemPath(labels / "first.lpb")}, 1};
                                          },
                                          .folder = nullptr,
                                          .color = nullptr});
    started.frame().SendMessage(plat::WM_COMMAND, ID_FILE_SAVE_AS);
  }
  EXPECT_TRUE(fs::exists(labels / "first.lpb"));
  std::u16string remembered;
  theApp().GetRegString(1, &remembered);
  EXPECT_EQ(plat::ToFileSystemPath(remembered), labels) << "the next Save As starts there";
  ::unsetenv("XDG_DOCUMENTS_DIR");
}

TEST(FileDialogs, OpenAndSaveAsListTheLabelFilesOfTheirFilter) {
  StartedApp started("file_dialogs", kK9);
  ASSERT_TRUE(started.started);
  const fs::path folder = started.store.folder() / "labels";
  fs::create_directories(folder / "sub");
  for (const char* name : {"a.lpb", "b.lcb", "c.lsb", "d.lgb", "OLD.LPB", "notes.txt", "picture.png", "lpb"})
    std::ofstream(folder / name) << "x";

  const std::set<std::string> open = Listed(started.frame(), ID_FILE_OPEN, folder);
  EXPECT_EQ(open, (std::set<std::string>{"sub", "a.lpb", "b.lcb", "c.lsb", "d.lgb", "OLD.LPB"}));
  const std::set<std::string> saveAs = Listed(started.frame(), ID_FILE_SAVE_AS, folder);
  EXPECT_EQ(saveAs, (std::set<std::string>{"sub", "a.lpb", "OLD.LPB"}));
}

}  // namespace

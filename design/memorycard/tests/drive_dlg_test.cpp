// "Save in CF Card" by control id on a card folder that an injected mount table lists: the root
// folder offered and made, folders created, renamed and deleted with their refusals, Save's
// checks of place and name, the path handed to the application, and the stored layout.

#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "design/memorycard/card_folders.h"
#include "design/memorycard/drive_dlg.h"
#include "design/shell/dialogs/tests/dialog_test_support.h"
#include "design/shell/tavik_app.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/system/settings_store.h"
#include "platform/ui/controls.h"
#include "platform/ui/image_list.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tree_view.h"

namespace {

namespace fs = std::filesystem;
using plat::TreeItem;

const std::u16string kLabels = u"\u30E9\u30D9\u30EB";  // a second-tier folder
const std::u16string kData = u"\u30C7\u30FC\u30BF";    // a file name

class DriveDlgTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(testing::TempDir()) / ("drive_dlg_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    card_ = dir_ / "card";
    fs::create_directories(card_);
    ::setenv("TAVIK_SETTINGS_DIR", (dir_ / "settings").c_str(), 1);
    plat::ResetSettingsCache();
    std::ofstream(dir_ / "mounts") << "/dev/sda1 / ext4 rw 0 0\n/dev/sdb1 " << card_.string() << " vfat rw 0 0\n";
    mounts_ = std::make_unique<card::ScopedCardMountTable>(dir_ / "mounts");
    theApp().m_modelFlags = ModelFlags{1} << 23;
    theApp().m_strCardOutputPath.clear();
  }
  void TearDown() override {
    mounts_.reset();
    plat::ResetSettingsCache();
    ::unsetenv("TAVIK_SETTINGS_DIR");
    fs::remove_all(dir_);
  }
  std::u16string Card() const { return plat::FromFileSystemPath(card_) + u"/"; }

  // Runs the dialog: `drive` works it; message boxes answer from `answers` (then OK) and the
  // name entry takes `names` (an empty name entry is cancelled once they run out).
  template <class Drive>
  std::intptr_t Run(CDriveDlg& dlg, Drive drive) {
    plat::ScopedMessageBoxHook boxes([this](const plat::MessageBoxRequest& r) {
      said.push_back(plat::ToUtf8(r.text));
      if (answers.empty()) return plat::IDOK;
      const int a = answers.front();
      answers.pop_front();
      return a;
    });
    plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
      // The hook runs without itself: the name entries the dialog opens get their own.
      plat::ScopedModalDialogHook entries([&](plat::Dialog& e) {
        captions.push_back(plat::ToUtf8(e.GetWindowText()));
        if (names.empty()) return e.ClickButton(plat::IDCANCEL);
        e.SetDlgItemText(CFolderDlg::IDC_FOLDER_NAME, names.front());
        names.pop_front();
        e.ClickButton(plat::IDOK);
      });
      drive(static_cast<CDriveDlg&>(d));
    });
    return dlg.DoModal();
  }
  static plat::TreeView& Tree(CDriveDlg& d) { return *d.Item<plat::TreeView>(CDriveDlg::IDC_FOLDERS); }
  static TreeItem Find(CDriveDlg& d, TreeItem parent, const std::u16string& text) {
    for (TreeItem i = Tree(d).GetChild(parent); i != 0; i = Tree(d).GetNextSibling(i))
      if (Tree(d).GetItemText(i) == text) return i;
    return 0;
  }
  static bool Enabled(CDriveDlg& d, unsigned id) { return d.GetDlgItem(id)->IsWindowEnabled(); }

  fs::path dir_, card_;
  std::unique_ptr<card::ScopedCardMountTable> mounts_;
  std::deque<int> answers;
  std::deque<std::u16string> names;
  std::vector<std::string> said, captions;
};

// A fresh card: the root folder is offered and made, a folder of plain letters is refused and one
// of double-byte characters made, a plain file name refused, and the chosen path handed back.
TEST_F(DriveDlgTest, AFreshCardGetsItsRootFolderAFolderAndAFile) {
  CDriveDlg dlg(0, 0, u"/somewhere/ABC.lpb", u"/home/not/a/card/", nullptr);
  EXPECT_EQ(dlg.m_strFileName, u"ABC.lpb");
  EXPECT_EQ(dlg.m_strFolder, u"");  // not on a removable volume
  answers = {plat::IDYES};
  names = {u"ABC", u"", kLabels};
  const auto result = Run(dlg, [&](CDriveDlg& d) {
    EXPECT_EQ(d.GetWindowText(), u"Save in CF Card");
    EXPECT_EQ(d.GetDlgItemText(CDriveDlg::IDC_HINT), u"(Specify a file name within 8 characters, using double-byte ones.)");
    const TreeItem drive = Find(d, 0, Card());
    ASSERT_NE(drive, 0);
    for (unsigned id : {unsigned(plat::IDOK), CDriveDlg::IDC_CREATE, CDriveDlg::IDC_DELETE, CDriveDlg::IDC_RENAME})
      EXPECT_FALSE(Enabled(d, id)) << id;
    ASSERT_TRUE(Tree(d).SelectItem(drive, plat::TVC_BYMOUSE));
    // Yes to the root folder: made, the drive's children rebuilt, the new folder selected.
    ASSERT_EQ(said.size(), 2u);
    EXPECT_NE(said[0].find("The TAVIK folder does not exist at the root of " + plat::ToUtf8(Card())), std::string::npos);
    EXPECT_NE(said[1].find("The TAVIK folder has been created"), std::string::npos);
    EXPECT_TRUE(fs::is_directory(card_ / "TAVIK"));
    EXPECT_EQ(d.m_strFolder, Card() + u"TAVIK/");
    EXPECT_EQ(Tree(d).GetItemText(Tree(d).GetSelectedItem()), u"TAVIK");
    EXPECT_TRUE(Enabled(d, CDriveDlg::IDC_CREATE));
    EXPECT_FALSE(Enabled(d, plat::IDOK));
    tavik_test::SaveScreen(d, "drive_dlg_root_folder");

    said.clear();
    d.ClickButton(CDriveDlg::IDC_CREATE);
    EXPECT_EQ(captions, (std::vector<std::string>{"Add New Folder", "Add New Folder", "Add New Folder"}));
    EXPECT_EQ(said, (std::vector<std::string>{"Specify a folder name within 8 characters, using double-byte characters.",
                                              "Input the folder name."}));
    EXPECT_FALSE(fs::exists(card_ / "TAVIK" / "ABC"));
    EXPECT_TRUE(fs::is_directory(card_ / "TAVIK" / plat::ToFileSystemPath(kLabels)));
    EXPECT_EQ(d.m_strFolder, Card() + u"TAVIK/" + kLabels + u"/");
    EXPECT_TRUE(Enabled(d, plat::IDOK));
    EXPECT_FALSE(Enabled(d, CDriveDlg::IDC_CREATE));

    said.clear();
    d.SetDlgItemText(CDriveDlg::IDC_FILE_NAME, u"ABC");
    d.ClickButton(plat::IDOK);
    EXPECT_EQ(said, std::vector<std::string>{"Specify a file name within 8 characters, using double-byte characters."});
    d.SetDlgItemText(CDriveDlg::IDC_FILE_NAME, kData);
    tavik_test::SaveScreen(d, "drive_dlg");
    EXPECT_TRUE(tavik_test::LayoutFaults(d).empty());
    d.ClickButton(plat::IDOK);
  });
  ASSERT_EQ(result, plat::IDOK);
  const std::u16string folder = Card() + u"TAVIK/" + kLabels + u"/";
  EXPECT_EQ(dlg.m_strOutputPath, folder + kData + u".bxr");
  EXPECT_EQ(theApp().m_strCardOutputPath, dlg.m_strOutputPath);
  std::u16string stored;
  theApp().GetRegString(36, &stored);
  EXPECT_EQ(stored, folder);
}

// Save refuses the wrong places and names, keeps a typed extension, and asks before it takes the
// name of an existing file.
TEST_F(DriveDlgTest, SaveChecksPlaceNameAndOverwrite) {
  const fs::path labels = card_ / "TAVIK" / plat::ToFileSystemPath(kLabels);
  fs::create_directories(labels / plat::ToFileSystemPath(kLabels));
  std::ofstream(labels / plat::ToFileSystemPath(kData + u".bxr")) << "earlier";
  const std::u16string folder = Card() + u"TAVIK/" + kLabels + u"/";
  CDriveDlg dlg(0, 0, u"", folder, nullptr);
  EXPECT_EQ(dlg.m_strFolder, folder);
  const std::string place = "Cannot save in the specified place. Save in the folder located immediately below TAVIK folder.";
  const auto result = Run(dlg, [&](CDriveDlg& d) {
    // The stored folder is selected, and its file listed.
    EXPECT_EQ(d.m_strFolder, folder);
    auto* list = d.Item<plat::ListView>(CDriveDlg::IDC_FILES);
    ASSERT_EQ(list->GetItemCount(), 1);
    EXPECT_EQ(list->GetItemText(0, 0), kData + u".bxr");
    EXPECT_EQ(list->GetItemText(0, 1), u"7");
    using Align = plat::ListView::ColumnAlign;
    EXPECT_EQ(list->GetColumnAlign(0), Align::Left);
    EXPECT_EQ(list->GetColumnAlign(1), Align::Right) << "sizes line up at their last digit";
    EXPECT_EQ(list->GetColumnAlign(2), Align::Left);
    const auto save = [&](TreeItem item, const std::u16string& name) {
      said.clear();
      if (item) Tree(d).SelectItem(item, plat::TVC_BYMOUSE);
      // The buttons already refuse the wrong places; Save itself checks again.
      d.GetDlgItem(plat::IDOK)->EnableWindow(true);
      d.SetDlgItemText(CDriveDlg::IDC_FILE_NAME, name);
      d.ClickButton(plat::IDOK);
    };
    const TreeItem drive = Find(d, 0, Card()), root = Find(d, drive, u"TAVIK"), second = Find(d, root, kLabels);
    const TreeItem third = (Tree(d).Expand(second, plat::TVE_EXPAND), Find(d, second, kLabels));
    ASSERT_NE(third, 0);
    for (TreeItem wrong : {drive, root, third}) {
      save(wrong, kData);
      ASSERT_EQ(said.size(), 1u);
      EXPECT_TRUE(said[0].starts_with(place)) << said[0];
    }
    save(second, u".bxr");
    EXPECT_EQ(said, std::vector<std::string>{"Input a file name."});
    answers = {plat::IDNO};
    save(0, kData);  // the existing file: No keeps the dialog open
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0], plat::ToUtf8(folder + kData) + ".bxr already exists. \nDo you want to overwrite?");
    answers = {plat::IDYES};
    save(0, kData + u".BXR");
  });
  ASSERT_EQ(result, plat::IDOK);
  EXPECT_EQ(dlg.m_strOutputPath, folder + kData + u".BXR");
  // Nothing is deleted at Save: a whole job replaces the file later.
  EXPECT_TRUE(fs::exists(labels / plat::ToFileSystemPath(kData + u".bxr")));
}

TEST_F(DriveDlgTest, RenameAndDeleteFolders) {
  const fs::path root = card_ / "TAVIK";
  fs::create_directories(root / plat::ToFileSystemPath(kLabels) / "inner");
  std::ofstream(root / plat::ToFileSystemPath(kLabels) / "inner" / "a.bxr") << "x";
  const std::u16string folder = Card() + u"TAVIK/" + kLabels + u"/";
  CDriveDlg dlg(0, 0, u"", folder, nullptr);
  const std::u16string renamed = u"\u65B0";
  Run(dlg, [&](CDriveDlg& d) {
    EXPECT_EQ(d.m_strFolder, folder);
    names = {u"\u30E9\u30D9\u30EB"};  // the same name: nothing changes
    d.ClickButton(CDriveDlg::IDC_RENAME);
    EXPECT_EQ(captions, std::vector<std::string>{"Rename Folder"});
    EXPECT_TRUE(fs::is_directory(root / plat::ToFileSystemPath(kLabels)));
    names = {renamed};
    d.ClickButton(CDriveDlg::IDC_RENAME);
    EXPECT_TRUE(fs::is_directory(root / plat::ToFileSystemPath(renamed) / "inner"));
    EXPECT_EQ(d.m_strFolder, Card() + u"TAVIK/" + renamed + u"/");
    EXPECT_EQ(Tree(d).GetItemText(Tree(d).GetSelectedItem()), renamed);

    said.clear();
    answers = {plat::IDNO};
    d.ClickButton(CDriveDlg::IDC_DELETE);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0], "Do you want to delete the folder '" + plat::ToUtf8(Card()) + "TAVIK/" + plat::ToUtf8(renamed) +
                           "' and all the files in the folder?");
    EXPECT_TRUE(fs::exists(root / plat::ToFileSystemPath(renamed)));
    answers = {plat::IDYES};
    d.ClickButton(CDriveDlg::IDC_DELETE);
    EXPECT_FALSE(fs::exists(root / plat::ToFileSystemPath(renamed)));
    EXPECT_TRUE(fs::is_directory(root));
    d.ClickButton(plat::IDCANCEL);
  });
}

// The window never gets smaller than it opened, from either side, and grows with its list; the
// separator between tree and list shows the west-east sizing cursor, the rest of the dialog its
// own; the tree shows the desktop's icons of a volume and of closed and open folders.
TEST_F(DriveDlgTest, TheWindowKeepsItsFirstSizeAndTheSeparatorItsCursor) {
  const fs::path labels = card_ / "TAVIK" / plat::ToFileSystemPath(kLabels);
  fs::create_directories(labels);
  CDriveDlg dlg(0, 0, u"", Card() + u"TAVIK/", nullptr);
  Run(dlg, [&](CDriveDlg& d) {
    const plat::Rect start = d.GetWindowRect();
    EXPECT_EQ(plat::Size(start.Width(), start.Height()), d.m_sizeMinWindow);
    const int listWidth = d.m_listFiles->GetWindowRect().Width();
    for (const plat::Rect smaller : {plat::Rect{start.left, start.top, start.right - 120, start.bottom - 80},
                                     plat::Rect{start.left + 120, start.top + 80, start.right, start.bottom}}) {
      d.MoveWindow(smaller);
      const plat::Rect now = d.GetWindowRect();
      EXPECT_EQ(plat::Size(now.Width(), now.Height()), d.m_sizeMinWindow);
      EXPECT_EQ(d.m_listFiles->GetWindowRect().Width(), listWidth);
    }
    d.MoveWindow({start.left, start.top, start.right + 90, start.bottom});
    EXPECT_EQ(d.GetWindowRect().Width(), start.Width() + 90);
    EXPECT_EQ(d.m_listFiles->GetWindowRect().Width(), listWidth + 90);

    const plat::Rect separator = d.m_wndSplitter->GetWindowRect();
    const auto over = d.OnSetCursor({separator.left, (separator.top + separator.bottom) / 2});
    ASSERT_TRUE(over.has_value());
    EXPECT_EQ(over->shape, plat::StandardCursor::SizeWE);
    EXPECT_FALSE(d.OnSetCursor({separator.right, separator.top + 5}).has_value());
    EXPECT_FALSE(d.OnSetCursor({separator.left, separator.bottom + 5}).has_value());

    const TreeItem volume = Find(d, 0, Card());
    const TreeItem root = Find(d, volume, u"TAVIK");
    const TreeItem folder = Find(d, root, kLabels);
    ASSERT_NE(folder, 0);
    EXPECT_EQ(Tree(d).GetItemImage(volume), plat::ImageList::kVolumeIcon);
    EXPECT_EQ(Tree(d).GetSelectedItem(), root);
    EXPECT_EQ(Tree(d).GetItemImage(root), plat::ImageList::kOpenFolderIcon);
    EXPECT_EQ(Tree(d).GetItemImage(folder), plat::ImageList::kFolderIcon);
    ASSERT_EQ(d.m_imlSystem.GetImageCount(), 3);
    d.ClickButton(plat::IDCANCEL);
  });
}

// The stored layout: the main rectangle gives only the size; three numbers are ignored; closing
// stores what the dialog shows.
TEST_F(DriveDlgTest, TheStoredLayoutIsReadAndWritten) {
  plat::RegKey key;
  ASSERT_EQ(plat::RegKey::Create(plat::Hive::CurrentUser, CTavikApp::SettingsRoot() + u"\\Settings", key),
            plat::RegStatus::Success);
  key.SetString(u"CFDlg_Main", u"10,20,900,700");
  key.SetString(u"CFDlg_Folder", u"1,2,3");
  CDriveDlg dlg(0, 0, u"", u"", nullptr);
  plat::Rect tree;
  Run(dlg, [&](CDriveDlg& d) {
    const plat::Rect window = d.GetWindowRect();
    EXPECT_EQ(window.Width(), 890);
    EXPECT_EQ(window.Height(), 680);
    tree = d.GetDlgItem(CDriveDlg::IDC_FOLDERS)->GetWindowRect();
    EXPECT_NE(tree, (plat::Rect{1, 2, 3, 0}));
    // The list followed the larger window, the tree did not widen.
    EXPECT_GT(d.GetDlgItem(CDriveDlg::IDC_FILES)->GetWindowRect().Width(), 192 * 2);
    d.ClickButton(plat::IDCANCEL);
  });
  plat::RegKey read;
  ASSERT_EQ(plat::RegKey::Open(plat::Hive::CurrentUser, CTavikApp::SettingsRoot() + u"\\Settings", plat::KeyAccess::Read, read),
            plat::RegStatus::Success);
  std::u16string text;
  ASSERT_EQ(read.QueryString(u"CFDlg_Folder", text), plat::RegStatus::Success);
  EXPECT_EQ(ReadLayoutRect(text), tree);
}

}  // namespace

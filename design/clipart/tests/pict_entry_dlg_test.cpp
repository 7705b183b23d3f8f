// "Register Clipart" and "Add Group" driven by control id over a real clipart folder: the group
// of the last registration chosen, the file names given back and refused, the question before a
// file is overwritten, groups made and refused, the start without any group, and the preview.

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "design/clipart/clipart_files.h"
#include "design/clipart/pict_entry_dlg.h"
#include "design/clipart/tests/clipart_test_support.h"
#include "design/picture/draw_pict.h"
#include "design/shell/dialogs/tests/dialog_test_support.h"
#include "platform/ui/controls.h"

namespace {

namespace fs = std::filesystem;
using clipart_test::Dialogs;

// Runs the real dialogs modally while a hook hands each one to a driver function, which types,
// clicks and checks as a user would. The fixture prepares two groups, two symbols and a picture to
// register; Run serves tests with one dialog, and tests that open "Add Group" as well install
// their own set of drivers. Message boxes are caught by an object that records their texts and
// gives a preset answer, so it has to exist while the dialog runs. Results are read from the
// dialog's members after it has closed.
class RegisterClipart : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = clipart_test::PrepareClipartFolder("pict_entry_dlg_");
    fs::create_directories(folder_ / "Animals");
    fs::create_directories(folder_ / "Signs");
    clipart_test::WriteSymbol(folder_ / "Signs" / "stop.pcf", clipart_test::Triangle(), 100, 50);
    clipart_test::WriteSymbol(folder_ / "Signs" / "exit.pcf", clipart_test::Triangle(), 100, 50);
    // Must not show up in the file list, which holds symbols only.
    std::ofstream(folder_ / "Signs" / "notes.txt") << "not a symbol";
    // Written in lower case on purpose: the dialog still has to find the group "Signs".
    theApp().SetRegString(kSetSymbolDir, u"signs");
    pict_.m_outline.points = {{0, 100}, {100, 0}, {200, 100}};
    pict_.m_outline.types = {6, 2, 3};
    // The extents are given by hand and have to match the largest coordinates of the points above.
    pict_.m_outline.extentWidth = 200;
    pict_.m_outline.extentHeight = 100;
  }
  static std::vector<std::u16string> Files(CPictEntryDlg& d) {
    std::vector<std::u16string> out;
    auto* list = d.Item<plat::ListView>(CPictEntryDlg::IDC_FILES);
    for (int i = 0; i < list->GetItemCount(); ++i) out.push_back(list->GetItemText(i, 0));
    return out;
  }
  // Runs the dialog with `drive`; its result.
  int Run(CPictEntryDlg& dlg, std::function<void(CPictEntryDlg&)> drive) {
    // The picture must be set before DoModal, and the drivers below have to stay alive until it
    // returns.
    dlg.m_pPict = &pict_;
    Dialogs dialogs;
    dialogs.On<CPictEntryDlg>(std::move(drive));
    return dlg.DoModal();
  }
  fs::path folder_;
  CDrawPict pict_{plat::Rect{0, 0, 200, 100}};
};

TEST_F(RegisterClipart, TypedNamesAndTheGroupGivenBack) {
  struct Case {
    const char16_t* typed;
    // Only a name ending in exactly ".pcf" is kept as it is. Any other ending counts as part of
    // the name, so "abc.PCF" becomes "abc.PCF.pcf".
    const char16_t* file;
  } cases[] = {{u"abc", u"abc.pcf"}, {u"abc.pcf", u"abc.pcf"}, {u"abc.PCF", u"abc.PCF.pcf"}, {u"a.b", u"a.b.pcf"}};
  for (const Case& c : cases) {
    CPictEntryDlg dlg;
    ASSERT_EQ(Run(dlg,
                  [&](CPictEntryDlg& d) {
                    EXPECT_EQ(d.GetWindowText(), u"Register Clipart");
                    auto* groups = d.Item<plat::ComboBox>(CPictEntryDlg::IDC_GROUPS);
                    EXPECT_EQ(groups->GetLBText(groups->GetCurSel()), u"Signs");
                    // The names come sorted and without extension, although "stop" was written
                    // first.
                    EXPECT_EQ(Files(d), (std::vector<std::u16string>{u"exit", u"stop"}));
                    auto* list = d.Item<plat::ListView>(CPictEntryDlg::IDC_FILES);
                    EXPECT_EQ(list->GetFocusedItem(), 0) << "the keys start at the first file";
                    EXPECT_EQ(list->GetSelectedItem(), -1) << "marked, not chosen";
                    d.SetDlgItemText(CPictEntryDlg::IDC_FILE_NAME, c.typed);
                    d.ClickButton(plat::IDOK);
                  }),
              plat::IDOK);
    EXPECT_EQ(dlg.m_chosenFile, c.file);
    // The folder is given back with a trailing slash, a form that WriteSymbolFile accepts.
    EXPECT_EQ(dlg.m_chosenFolder, plat::FromFileSystemPath(folder_ / "Signs") + u"/");
  }
  std::u16string last;
  theApp().GetRegString(kSetSymbolDir, &last);
  // The stored "signs" has been replaced by the group's name as the list spells it.
  EXPECT_EQ(last, u"Signs");
}

TEST_F(RegisterClipart, RefusedNamesKeepTheDialogOpen) {
  tavik_test::MessageBoxes boxes;
  CPictEntryDlg dlg;
  Run(dlg, [](CPictEntryDlg& d) {
    // The dialog is stricter than the writer, which accepts a name such as "a*b?|.pcf".
    for (const char16_t* typed : {u"", u".hidden", u"a/b", u"a:b", u"a;b", u"a|b"}) {
      d.SetDlgItemText(CPictEntryDlg::IDC_FILE_NAME, typed);
      d.ClickButton(plat::IDOK);
      EXPECT_TRUE(d.IsRunning());
      // The focus returns to the name field so that the user can correct it at once.
      EXPECT_TRUE(d.GetDlgItem(CPictEntryDlg::IDC_FILE_NAME)->HasFocus());
    }
    // 65 characters are refused for their length alone, with a message of their own.
    d.SetDlgItemText(CPictEntryDlg::IDC_FILE_NAME, std::u16string(65, u'x'));
    d.ClickButton(plat::IDOK);
    EXPECT_TRUE(d.IsRunning());
    d.ClickButton(plat::IDCANCEL);
  });
  // One box for each of the six names in the loop and one for the long name; entries 1 to 5 are
  // those with a forbidden character or a leading dot.
  ASSERT_EQ(boxes.shown.size(), 7u);
  EXPECT_EQ(boxes.shown[0].text, u"Enter filename");
  for (std::size_t i = 1; i < 6; ++i) EXPECT_EQ(boxes.shown[i].text, u"Incorrect file name. Please re-enter file name.");
  EXPECT_EQ(boxes.shown[6].text, u"Filename is too long. \nShorten filename.");
}

// A file of the group (in any letter case) is overwritten only after Yes; a chosen file fills
// the name and a double click registers it.
TEST_F(RegisterClipart, ExistingNamesAskBeforeOverwriting) {
  for (int answer : {plat::IDNO, plat::IDYES}) {
    tavik_test::MessageBoxes boxes(answer);
    CPictEntryDlg dlg;
    const int result = Run(dlg, [&](CPictEntryDlg& d) {
      // The file on disk is "stop.pcf", so the question depends on a comparison that ignores case,
      // while its text repeats the name as typed.
      d.SetDlgItemText(CPictEntryDlg::IDC_FILE_NAME, u"STOP");
      d.ClickButton(plat::IDOK);
      EXPECT_EQ(d.IsRunning(), answer == plat::IDNO);
    });
    // After No the driver returns with the dialog still open, and the run then ends as cancelled.
    EXPECT_EQ(result, answer == plat::IDNO ? plat::IDCANCEL : plat::IDOK);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, u"STOP.pcf\nThe filename you entered already exist. Do you want to overwrite?");
  }
  CPictEntryDlg dlg;
  EXPECT_EQ(Run(dlg,
                [](CPictEntryDlg& d) {
                  auto* list = d.Item<plat::ListView>(CPictEntryDlg::IDC_FILES);
                  // Selecting an item notifies the dialog, which copies the name into the field.
                  list->SelectItem(0);
                  EXPECT_EQ(d.GetDlgItemText(CPictEntryDlg::IDC_FILE_NAME), u"exit");
                  // Answers the overwrite question that the double click raises, since "exit.pcf"
                  // exists already.
                  tavik_test::MessageBoxes yes(plat::IDYES);
                  list->Notify(plat::NM_DBLCLK);
                }),
            plat::IDOK);
  EXPECT_EQ(dlg.m_chosenFile, u"exit.pcf");
}

TEST_F(RegisterClipart, GroupsAreMadeAndTheirNamesChecked) {
  tavik_test::MessageBoxes boxes;
  CPictEntryDlg dlg;
  Dialogs dialogs;
  int addRuns = 0;
  // Both drivers are needed: "Add Group" opens from inside the driver of the registration dialog,
  // and each dialog is matched by its class.
  dialogs
      .On<CPictEntAddGrp>([&](CPictEntAddGrp& d) {
        ++addRuns;
        EXPECT_EQ(d.GetWindowText(), u"Add Group");
        EXPECT_EQ(d.GetDlgItemText(CPictEntAddGrp::IDC_NAME), u"New group");
        EXPECT_EQ(tavik_test::LayoutFaults(d), std::vector<std::string>{});
        tavik_test::SaveScreen(d, "pict_ent_add_grp");
        // Each of the five names must be refused with one message, which accounts for the five
        // boxes counted below.
        for (const char16_t* refused : {u"", u"a.b", u".x", u"a?b", u"Animals"}) {
          d.SetDlgItemText(CPictEntAddGrp::IDC_NAME, refused);
          d.ClickButton(plat::IDOK);
          EXPECT_TRUE(d.IsRunning());
        }
        // Group names are compared exactly: "Animals" was refused as existing, yet "animals" is a
        // new group. This needs a file system that tells the two apart.
        d.SetDlgItemText(CPictEntAddGrp::IDC_NAME, u"animals");
        d.ClickButton(plat::IDOK);
      })
      .On<CPictEntryDlg>([&](CPictEntryDlg& d) {
        d.SetDlgItemText(CPictEntryDlg::IDC_FILE_NAME, u"typed");
        d.ClickButton(CPictEntryDlg::IDC_ADD_GROUP);
        auto* groups = d.Item<plat::ComboBox>(CPictEntryDlg::IDC_GROUPS);
        EXPECT_EQ(groups->GetLBText(groups->GetCurSel()), u"animals");
        EXPECT_TRUE(Files(d).empty());
        // The name typed before the new group was made is cleared along with the change of group.
        EXPECT_EQ(d.GetDlgItemText(CPictEntryDlg::IDC_FILE_NAME), u"");
        EXPECT_EQ(d.Item<plat::ListView>(CPictEntryDlg::IDC_FILES)->GetFocusedItem(), -1) << "an empty group";
        // Choose acts like the user's own choice, so the file list is filled again.
        groups->Choose(groups->FindStringExact(-1, u"Signs"));
        EXPECT_EQ(Files(d).size(), 2u);
        EXPECT_EQ(d.Item<plat::ListView>(CPictEntryDlg::IDC_FILES)->GetFocusedItem(), 0);
        d.ClickButton(plat::IDCANCEL);
      });
  dlg.m_pPict = &pict_;
  dlg.DoModal();
  // Without this count the test could pass over an "Add Group" dialog that never opened.
  EXPECT_EQ(addRuns, 1);
  EXPECT_TRUE(fs::is_directory(folder_ / "animals"));
  ASSERT_EQ(boxes.shown.size(), 5u);
  EXPECT_EQ(boxes.shown[0].text, u"Enter group name");
  EXPECT_EQ(boxes.shown[1].text, u"Incorrect file name. Please re-enter file name.");
  EXPECT_EQ(boxes.shown[4].text, u"The group name you entered already exist.\nEnter new group name.");
}

TEST_F(RegisterClipart, WithoutGroupsTheFirstIsMadeFirst) {
  fs::remove_all(folder_ / "Animals");
  fs::remove_all(folder_ / "Signs");
  // The order matters: the run with true leaves the group "Mine" behind, so the run that needs an
  // empty folder has to come first.
  for (bool made : {false, true}) {
    tavik_test::MessageBoxes boxes;
    CPictEntryDlg dlg;
    Dialogs dialogs;
    dialogs
        .On<CPictEntAddGrp>([&](CPictEntAddGrp& d) {
          // The suggested "New group" appears only when the dialog is opened by the button; for
          // the first group the field starts empty.
          EXPECT_EQ(d.GetDlgItemText(CPictEntAddGrp::IDC_NAME), u"");
          d.SetDlgItemText(CPictEntAddGrp::IDC_NAME, u"Mine");
          d.ClickButton(made ? plat::IDOK : plat::IDCANCEL);
        })
        .On<CPictEntryDlg>([&](CPictEntryDlg& d) {
          EXPECT_TRUE(made) << "a registration without a group does not show";
          auto* groups = d.Item<plat::ComboBox>(CPictEntryDlg::IDC_GROUPS);
          EXPECT_EQ(groups->GetLBText(groups->GetCurSel()), u"Mine");
          d.ClickButton(plat::IDCANCEL);
        });
    dlg.m_pPict = &pict_;
    // Both runs end as cancelled, the first because no group was made, the second because the
    // driver clicks Cancel.
    EXPECT_EQ(dlg.DoModal(), plat::IDCANCEL);
    ASSERT_GE(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, u"There are no groups. Make new groups.\nClick [OK] to continue.");
    if (!made) {
      // Cancelling the first group adds a second message, which says that the registration failed.
      ASSERT_EQ(boxes.shown.size(), 2u);
      EXPECT_EQ(boxes.shown[1].text, u"Failed to register symbol.");
    }
  }
}

TEST_F(RegisterClipart, PreviewAndPicture) {
  CPictEntryDlg dlg;
  Run(dlg, [](CPictEntryDlg& d) {
    EXPECT_EQ(tavik_test::LayoutFaults(d), std::vector<std::string>{});
    tavik_test::SaveScreen(d, "pict_entry_dlg");
    // The outline's top corner lies in the middle of the preview's top edge inside the frame.
    auto* image = d.GetDlgItem(CPictEntryDlg::IDC_IMAGE);
    const plat::Rect area = image->GetClientRect();
    int black = 0;
    // The peak (100, 0) lies halfway across the outline's width of 200, so a scan down the middle
    // column must meet black pixels.
    for (int y = 0; y < area.Height(); ++y)
      if (image->GetPaintedPixel({area.Width() / 2, y}) == RGB(0, 0, 0)) ++black;
    EXPECT_GT(black, 0);
    EXPECT_EQ(image->GetPaintedPixel({1, 1}), RGB(255, 255, 255));
    d.ClickButton(plat::IDCANCEL);
  });
  // Without a clipart folder that can be made, the dialog does not open.
  const fs::path blocked = folder_.parent_path() / "plain file";
  std::ofstream(blocked) << "x";
  theApp().SetRegString(kSetSymbolPath, plat::FromFileSystemPath(blocked / "Symbol"));
  // The fallback is blocked as well, since it would also lie beneath a plain file. The variable is
  // set only around the constructor, so the folder has to be settled there and not in DoModal.
  setenv("XDG_DATA_HOME", (blocked / "data").c_str(), 1);
  tavik_test::MessageBoxes boxes;
  CPictEntryDlg gone;
  unsetenv("XDG_DATA_HOME");
  // The driver fails the test if the dialog appears at all.
  EXPECT_EQ(Run(gone, [](CPictEntryDlg&) { ADD_FAILURE() << "shown"; }), plat::IDCANCEL);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].caption, u"Error");
}

}  // namespace

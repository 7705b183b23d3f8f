// The save-template dialog on a real template tree: groups and files, a new group, the template
// name rules and the overwrite question, and the data file choices of a linked label.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "design/document/dialogs/save_template_dlg.h"
#include "design/shell/dialogs/new_folder_dlg.h"
#include "design/shell/dialogs/tests/dialog_test_support.h"
#include "platform/base/text.h"
#include "platform/ui/controls.h"

namespace {

namespace fs = std::filesystem;

// Runs the dialog modally over a small folder tree made for each test and checks its message
// boxes, controls and result path. Run hands the folder and document to the dialog and installs a
// modal hook, which calls the test's lambda while the dialog is open. MessageBoxes answers the
// boxes with a fixed button and records their texts. What the dialog decided is read from
// DoModal's result and m_resultPath after Run returns.
class SaveTemplateDlgTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps parallel runs apart; remove_all clears what an aborted run with the
    // same id may have left.
    root_ = fs::path(testing::TempDir()) / ("tavik_save_templates_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "Shelf");
    // The checks here concern names only, so one byte of content is enough.
    std::ofstream(root_ / "Shelf" / "Plan.lpb") << "x";
    std::ofstream(root_ / "Shelf" / "sign.lcb") << "x";
    doc_.SetTitle(u"Door sign");
    // Marked as modified so that the proposed file name is tested against a title that may carry a
    // change mark.
    doc_.SetModifiedFlag(true);
  }
  void TearDown() override { fs::remove_all(root_); }

  // Drives the dialog; nested dialogs (the new group) are driven by `nested`.
  template <class Drive, class Nested>
  std::intptr_t Run(CSaveTemplateDlg& dlg, Drive drive, Nested nested) {
    // Both members must be set before DoModal, because the dialog reads the folder while it
    // starts.
    dlg.m_folder = root_;
    dlg.m_pDocument = &doc_;
    // The cast is unchecked: a dialog that is not a CSaveTemplateDlg must be a CNewFolderDlg.
    const auto group = [&](plat::Dialog& d) { nested(static_cast<CNewFolderDlg&>(d)); };
    plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
      if (auto* save = dynamic_cast<CSaveTemplateDlg*>(&d)) {
        // The hook runs without itself: the dialogs the button opens need their own.
        plat::ScopedModalDialogHook inner(group);
        drive(*save);
      } else {
        group(d);  // the first group, asked for while the dialog starts
      }
    });
    return dlg.DoModal();
  }

  fs::path root_;
  CTavikDoc doc_;
};

TEST_F(SaveTemplateDlgTest, NamesAreCheckedAndAnExistingTemplateNeedsYes) {
  // The overwrite question is answered with No, so the "plan" row below leaves the dialog open
  // like the other refusals.
  tavik_test::MessageBoxes boxes(plat::IDNO);
  CSaveTemplateDlg dlg;
  const auto result = Run(
      dlg,
      [&](CSaveTemplateDlg& d) {
        EXPECT_EQ(d.GetWindowText(), u"Save a New User Template");
        EXPECT_EQ(d.GetDlgItemText(CSaveTemplateDlg::IDC_FILE_NAME), u"Door sign");  // without the mark
        EXPECT_FALSE(d.GetDlgItem(CSaveTemplateDlg::IDC_ENCODING)->IsWindowEnabled());  // not linked
        EXPECT_FALSE(d.GetDlgItem(CSaveTemplateDlg::IDC_FILE_TYPE)->IsWindowEnabled());
        tavik_test::SaveScreen(d, "save_template_dlg");
        // "plan" is reported as "plan.lpb", so the extension is added before the name is compared
        // with the files of the group.
        const std::pair<std::u16string, std::string> refused[] = {
            {u"", "Enter filename"},
            {u".lpb", "Incorrect file name. Please re-enter file name."},
            {u"a:b", "Incorrect file name. Please re-enter file name."},
            {std::u16string(65, u'n'), "Filename is too long. \nShorten filename."},
            {u"plan", "plan.lpb already exists. \nDo you want to overwrite?"},  // Plan.lpb is listed: case is ignored
        };
        for (const auto& [name, text] : refused) {
          // Emptied for each name, so that a size of 1 means exactly one box for this click.
          boxes.shown.clear();
          d.SetDlgItemText(CSaveTemplateDlg::IDC_FILE_NAME, name);
          d.ClickButton(plat::IDOK);
          ASSERT_EQ(boxes.shown.size(), 1u) << plat::ToUtf8(name);
          EXPECT_EQ(plat::ToUtf8(boxes.shown[0].text), text);
          EXPECT_TRUE(d.IsWindowVisible());
          EXPECT_EQ(plat::Window::GetFocus(), d.GetDlgItem(CSaveTemplateDlg::IDC_FILE_NAME));
        }
        // Only the last extension is exchanged: the dot in "1.2" stays and ".lcb" becomes ".lpb",
        // giving "rev 1.2 sign.lpb".
        d.SetDlgItemText(CSaveTemplateDlg::IDC_FILE_NAME, u"rev 1.2 sign.lcb");
        d.ClickButton(plat::IDOK);
      },
      [](CNewFolderDlg& d) { d.ClickButton(plat::IDCANCEL); });
  EXPECT_EQ(result, plat::IDOK);
  EXPECT_EQ(dlg.m_resultPath, root_ / "Shelf" / "rev 1.2 sign.lpb");
}

TEST_F(SaveTemplateDlgTest, CreateFolderMakesAndSelectsTheNewGroup) {
  tavik_test::MessageBoxes boxes;
  // Takes the default group name, so the new group dialog has none to propose.
  fs::create_directories(root_ / "New group");
  // Also counts the calls: comparing it with a one-element vector shows that the nested dialog
  // opened once.
  std::vector<std::u16string> proposed;
  CSaveTemplateDlg dlg;
  const auto result = Run(
      dlg,
      [&](CSaveTemplateDlg& d) {
        auto* groups = d.Item<plat::ComboBox>(CSaveTemplateDlg::IDC_GROUPS);
        // Shelf from SetUp and "New group"; Racks becomes the third.
        EXPECT_EQ(groups->GetCount(), 2);
        d.ClickButton(CSaveTemplateDlg::IDC_CREATE_FOLDER);
        EXPECT_EQ(groups->GetCount(), 3);
        EXPECT_EQ(groups->GetLBText(groups->GetCurSel()), u"Racks");
        // The new group has no files, so the two of Shelf must have left the list.
        EXPECT_EQ(d.Item<plat::ListView>(CSaveTemplateDlg::IDC_FILES)->GetItemCount(), 0);
        d.ClickButton(plat::IDOK);
      },
      [&](CNewFolderDlg& d) {
        proposed.push_back(d.GetDlgItemText(CNewFolderDlg::IDC_NAME));  // "New group" exists: empty
        d.SetDlgItemText(CNewFolderDlg::IDC_NAME, u"Racks");
        d.ClickButton(plat::IDOK);
      });
  EXPECT_EQ(result, plat::IDOK);
  EXPECT_EQ(proposed, (std::vector<std::u16string>{u""}));
  EXPECT_TRUE(fs::is_directory(root_ / "Racks"));
  EXPECT_EQ(dlg.m_resultPath, root_ / "Racks" / "Door sign.lpb");
}

TEST_F(SaveTemplateDlgTest, WithoutGroupsTheFirstIsCreatedOrTheDialogCancels) {
  // SetUp made Shelf; the folder itself must exist but hold no group.
  fs::remove_all(root_);
  fs::create_directories(root_);
  {
    // Declining the offer to create a group ends DoModal with IDCANCEL, although the driver would
    // press OK. The inner scope removes this recorder before the next one is made.
    tavik_test::MessageBoxes boxes(plat::IDCANCEL);
    CSaveTemplateDlg dlg;
    EXPECT_EQ(Run(dlg, [](CSaveTemplateDlg& d) { d.ClickButton(plat::IDOK); }, [](CNewFolderDlg&) {}), plat::IDCANCEL);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(plat::ToUtf8(boxes.shown[0].text), "No folder in the designated location.\nTo create a new folder, press OK.");
  }
  // Accepting opens the new group dialog while the save dialog is still starting, so it reaches
  // the else branch of the hook in Run.
  tavik_test::MessageBoxes boxes(plat::IDOK);
  CSaveTemplateDlg dlg;
  EXPECT_EQ(Run(dlg, [](CSaveTemplateDlg& d) { d.ClickButton(plat::IDOK); },
                [](CNewFolderDlg& d) {
                  EXPECT_EQ(d.GetDlgItemText(CNewFolderDlg::IDC_NAME), u"New group");
                  d.ClickButton(plat::IDOK);
                }),
            plat::IDOK);
  EXPECT_EQ(dlg.m_resultPath, root_ / "New group" / "Door sign.lpb");
}

TEST_F(SaveTemplateDlgTest, DataFileChoicesOfALinkedLabel) {
  // A link file is what enables the encoding and file type boxes, which the first test finds
  // disabled.
  doc_.m_linkFile = u"/data/names.xlsx";
  // The first four fields are set on the dialog, the last three are expected of it. Without a grid
  // no type is selected (-1). Encoding 7 comes out as 3, and ".CSV" selects type 0 whatever its
  // case. With a spreadsheet writer, an .xlsx file selects type 3, and the encoding goes to 0 and
  // is disabled.
  struct Case {
    bool grid;
    int encoding;
    std::u16string file;
    bool excel;
    int wantEncoding, wantType;
    bool encodingEnabled;
  } cases[] = {
      {false, 0, u"", false, 0, -1, true},
      {true, 2, u"/d/a.CSV", false, 2, 0, true},
      {true, 7, u"/d/a.txt", false, 3, 1, true},
      {true, 1, u"/d/a.xlsx", false, 1, 1, true},  // no spreadsheet writer: text
      {true, 1, u"/d/a.xlsx", true, 0, 3, false},
  };
  for (const Case& c : cases) {
    // A new dialog for each row, so no choice carries over from the row before.
    CSaveTemplateDlg dlg;
    dlg.m_hasRecordGrid = c.grid;
    dlg.m_gridEncoding = c.encoding;
    dlg.m_gridDataFile = c.file;
    dlg.m_excelAvailable = c.excel;
    Run(
        dlg,
        [&c](CSaveTemplateDlg& d) {
          EXPECT_EQ(d.Item<plat::ComboBox>(CSaveTemplateDlg::IDC_ENCODING)->GetCurSel(), c.wantEncoding);
          EXPECT_EQ(d.Item<plat::ComboBox>(CSaveTemplateDlg::IDC_FILE_TYPE)->GetCurSel(), c.wantType);
          // The spreadsheet writer adds two file types to the two text ones.
          EXPECT_EQ(d.Item<plat::ComboBox>(CSaveTemplateDlg::IDC_FILE_TYPE)->GetCount(), c.excel ? 4 : 2);
          EXPECT_EQ(d.GetDlgItem(CSaveTemplateDlg::IDC_ENCODING)->IsWindowEnabled(), c.encodingEnabled);
          d.ClickButton(plat::IDCANCEL);
        },
        [](CNewFolderDlg&) {});
  }
}

}  // namespace

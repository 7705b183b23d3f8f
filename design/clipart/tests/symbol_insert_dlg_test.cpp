// "Insert/Delete Clipart" driven by control id over a real clipart folder: the group of the last
// insert, the grid that scrolls by rows and follows the file list, the files and groups moved to
// the user's trash, the result for each insert button, and the start without any group.

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "design/clipart/symbol_insert_dlg.h"
#include "design/clipart/tests/clipart_test_support.h"
#include "design/shell/dialogs/tests/dialog_test_support.h"
#include "platform/base/text.h"
#include "platform/ui/controls.h"

namespace {

namespace fs = std::filesystem;
using clipart_test::Dialogs;

// Two groups cover both states of the scroll bar: "Many" has 21 files, one more than the 20 cells
// of the grid, and "Signs" has three, which fit in one row.
class InsertClipart : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = clipart_test::PrepareClipartFolder("symbol_insert_dlg_");
    trash_ = folder_.parent_path() / "data";
    // Deleted clipart lands under this folder, beside the clipart folder, so the tests can look
    // for it there and leave the real trash of the user running them alone.
    setenv("XDG_DATA_HOME", trash_.c_str(), 1);
    fs::create_directories(folder_ / "Many");
    fs::create_directories(folder_ / "Signs");
    for (int i = 0; i < 21; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "s%02d.pcf", i);
      clipart_test::WriteSymbol(folder_ / "Many" / name, clipart_test::Triangle(), 100, 50);
    }
    clipart_test::WriteSymbol(folder_ / "Signs" / "stop.pcf", clipart_test::Triangle(), 100, 50);
    // A line without height: its scale comes from its width.
    clipart_test::WriteSymbol(folder_ / "Signs" / "line.pcf", {{0, 0, 6}, {100, 0, 2}}, 100, 0);
    std::ofstream(folder_ / "Signs" / "broken.pcf") << "not a symbol";
    // The stored name differs in case from the folder "Many"; the first test reads the setting
    // back and expects the folder's own spelling.
    theApp().SetRegString(kSetSymbolDir, u"many");
  }
  // The environment belongs to the whole process, so the variable would otherwise stay set for
  // tests that run later.
  void TearDown() override { unsetenv("XDG_DATA_HOME"); }
  // The drive is registered before DoModal, because it has to act while the dialog is open, and it
  // must close the dialog with a button for DoModal to return. If the dialog ends itself during
  // its start, the drive does not run.
  int Run(CSymbolInsertDlg& dlg, std::function<void(CSymbolInsertDlg&)> drive) {
    dlg.m_clipartFolder = folder_;
    Dialogs dialogs;
    dialogs.On<CSymbolInsertDlg>(std::move(drive));
    return dlg.DoModal();
  }
  static plat::ListView& Files(CSymbolInsertDlg& d) { return *d.Item<plat::ListView>(CSymbolInsertDlg::IDC_FILES); }
  static plat::ScrollBar& Bar(CSymbolInsertDlg& d) { return *d.Item<plat::ScrollBar>(CSymbolInsertDlg::IDC_SCROLL); }
  fs::path folder_, trash_;
};

TEST_F(InsertClipart, TheGridScrollsByRowsAndFollowsTheList) {
  CSymbolInsertDlg dlg;
  const int result = Run(dlg, [](CSymbolInsertDlg& d) {
    EXPECT_EQ(d.GetWindowText(), u"Insert/Delete Clipart");
    EXPECT_EQ(Files(d).GetItemCount(), 21);
    EXPECT_EQ(d.GetDlgItemText(CSymbolInsertDlg::IDC_FILE_NAME), u"s00");
    EXPECT_EQ(d.m_nScrollMax, 1) << "5 rows of 5, 4 shown";
    EXPECT_TRUE(Bar(d).IsWindowEnabled());
    EXPECT_FALSE(d.GetDlgItem(CSymbolInsertDlg::IDC_INSERT_AS_CUT)->IsWindowEnabled());
    EXPECT_EQ(tavik_test::LayoutFaults(d), std::vector<std::string>{});
    tavik_test::SaveScreen(d, "symbol_insert_dlg");
    // The thumbnail of the first file is drawn in black inside the first cell.
    auto* image = d.GetDlgItem(CSymbolInsertDlg::IDC_IMAGE);
    const plat::Rect area = image->GetClientRect();
    int black = 0;
    // A quarter of the height and a fifth of the width bound the first of 4 x 5 cells; every
    // second pixel each way is sampled.
    for (int y = 0; y < area.Height() / 4; y += 2)
      for (int x = 0; x < area.Width() / 5; x += 2) black += image->GetPaintedPixel({x, y}) == RGB(0, 0, 0);
    EXPECT_GT(black, 5);

    // The last file lies below the grid: the grid scrolls one row to show it.
    Files(d).SelectItem(20);
    // File 20 is in row 4, counted from 0. With rows 1 to 4 shown it sits in the grid's last row,
    // which is row 3 of the cells.
    EXPECT_EQ(Bar(d).GetScrollPos(), 1);
    EXPECT_EQ(d.m_nSelectedColumn, 0);
    EXPECT_EQ(d.m_nSelectedRow, 3);
    // Scrolling up keeps the cell: the file five before is selected.
    Bar(d).Scroll(plat::SB_LINEUP);
    EXPECT_EQ(Bar(d).GetScrollPos(), 0);
    EXPECT_EQ(Files(d).GetSelectedItem(), 15);
    Bar(d).Scroll(plat::SB_LINEDOWN);
    EXPECT_EQ(Files(d).GetSelectedItem(), 20);
    // A click on a cell selects its file.
    const plat::Rect grid = image->GetWindowRect();
    // 3/10 of the width falls in column 1 and 1/8 of the height in row 0. The grid is scrolled
    // down by one row, so the file is 5 + 1 = 6.
    d.OnLButtonDown(0, {grid.left + grid.Width() * 3 / 10, grid.top + grid.Height() / 8});
    EXPECT_EQ(Files(d).GetSelectedItem(), 6);
    EXPECT_EQ(d.GetDlgItemText(CSymbolInsertDlg::IDC_FILE_NAME), u"s06");
    d.ClickButton(plat::IDOK);
  });
  EXPECT_EQ(result, plat::IDOK);
  EXPECT_EQ(dlg.m_nResult, 1);
  // The dialog shows the name without its extension, but the caller receives the full file name.
  EXPECT_EQ(dlg.m_strCurrentFile, u"s06.pcf");
  EXPECT_EQ(dlg.m_groupFolder, folder_ / "Many");
  std::u16string last;
  theApp().GetRegString(kSetSymbolDir, &last);
  EXPECT_EQ(last, u"Many");
}

TEST_F(InsertClipart, GroupsFilesAndTheCutShapeButton) {
  CSymbolInsertDlg dlg;
  dlg.m_bCutPermission = true;
  Run(dlg, [](CSymbolInsertDlg& d) {
    auto* groups = d.Item<plat::ComboBox>(CSymbolInsertDlg::IDC_GROUPS);
    groups->Choose(groups->FindStringExact(-1, u"Signs"));
    ASSERT_EQ(Files(d).GetItemCount(), 3) << "an unreadable file stays in the list";
    EXPECT_EQ(Files(d).GetItemText(0, 0), u"broken");
    EXPECT_EQ(d.m_nScrollMax, 0);
    EXPECT_FALSE(Bar(d).IsWindowEnabled());
    EXPECT_TRUE(d.GetDlgItem(CSymbolInsertDlg::IDC_INSERT_AS_CUT)->IsWindowEnabled());
    tavik_test::SaveScreen(d, "symbol_insert_dlg_signs");
    // The list is in name order: broken, line, stop.
    Files(d).SelectItem(2);
    d.ClickButton(CSymbolInsertDlg::IDC_INSERT_AS_CUT);
  });
  EXPECT_EQ(dlg.m_nResult, 2);
  EXPECT_EQ(dlg.m_strCurrentFile, u"stop.pcf");
}

TEST_F(InsertClipart, DeletedClipartAndGroupsGoToTheTrash) {
  // The refusal has to come first: it leaves all 21 files in place for the second pass, while the
  // accepted deletion removes the whole group.
  for (int answer : {plat::IDNO, plat::IDYES}) {
    tavik_test::MessageBoxes boxes(answer);
    CSymbolInsertDlg dlg;
    Run(dlg, [&](CSymbolInsertDlg& d) {
      Files(d).SelectItem(3);
      Files(d).PressKey(0x2E);
      EXPECT_EQ(Files(d).GetItemCount(), answer == plat::IDYES ? 20 : 21);
      if (answer == plat::IDYES) {
        // This button acts on the current group, "Many"; the remaining group then becomes current
        // and its three files fill the list.
        d.ClickButton(CSymbolInsertDlg::IDC_DELETE_GROUP);
        auto* groups = d.Item<plat::ComboBox>(CSymbolInsertDlg::IDC_GROUPS);
        EXPECT_EQ(groups->GetCount(), 1);
        EXPECT_EQ(groups->GetLBText(groups->GetCurSel()), u"Signs");
        EXPECT_EQ(Files(d).GetItemCount(), 3);
      }
      d.ClickButton(plat::IDCANCEL);
    });
    ASSERT_GE(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].text.find(u"s03.pcf"), std::u16string::npos);
  }
  EXPECT_FALSE(fs::exists(folder_ / "Many"));
  // This file was deleted by itself, so it lies directly in the trash, while the other files of
  // the group were moved inside their folder.
  EXPECT_TRUE(fs::exists(trash_ / "Trash" / "files" / "s03.pcf"));
  EXPECT_TRUE(fs::exists(trash_ / "Trash" / "files" / "Many" / "s00.pcf"));
}

TEST_F(InsertClipart, WithoutGroupsTheDialogCancelsItself) {
  // The clipart folder itself remains, so this exercises a folder that has no groups, not a
  // missing folder.
  fs::remove_all(folder_ / "Many");
  fs::remove_all(folder_ / "Signs");
  tavik_test::MessageBoxes boxes;
  CSymbolInsertDlg dlg;
  EXPECT_EQ(Run(dlg, [](CSymbolInsertDlg&) { ADD_FAILURE() << "shown"; }), plat::IDCANCEL);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, u"Cannot find the file group. \n Symbol insert cannot be completed.");
}

}  // namespace

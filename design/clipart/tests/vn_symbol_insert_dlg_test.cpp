// "Insert Multi-Color Clipart" driven by control id over a real colour clipart folder: the group
// of the last insert, the grid of previews read from the files, scrolling by rows and following
// the list, the path given back, and the start without any group.

#include <filesystem>

#include <gtest/gtest.h>

#include "design/clipart/tests/clipart_test_support.h"
#include "design/clipart/vn_symbol_insert_dlg.h"
#include "design/picture/color_symbol.h"
#include "design/picture/draw_pict.h"
#include "design/shell/dialogs/tests/dialog_test_support.h"
#include "platform/base/path.h"
#include "platform/ui/controls.h"

namespace {

namespace fs = std::filesystem;
using clipart_test::Dialogs;

// A colour clipart as the program saves one: a printed label of 100 mm tape holding one outline
// picture at the origin.
void SaveClipart(const fs::path& file) {
  CTavikDoc label;
  label.m_pageWidthMm = 100;
  label.m_pageWidth = 1000;
  label.m_outputMode = 1;
  auto pict = std::make_unique<CDrawPict>(plat::Rect{0, 0, 400, 200});
  pict->m_outline.points = {{0, 200}, {200, 0}, {400, 200}};
  pict->m_outline.types = {6, 2, 3};
  pict->m_outline.extentWidth = 400;
  pict->m_outline.extentHeight = 200;
  pict->m_nColorIndex = 2;
  label.AddObject(std::move(pict));
  label.SaveToFile(file);
}

class InsertColorClipart : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = PrepareTestApplication("vn_symbol_insert_dlg_") / "ColorSymbol";
    RegisterPictTraits();
    RegisterColorSymbolTraits();
    fs::create_directories(folder_ / "Pictos");
    fs::create_directories(folder_ / "Pairs");
    for (int i = 0; i < 23; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "c%02d.lcb", i);
      if (i == 0) SaveClipart(folder_ / "Pictos" / name);
      else fs::copy_file(folder_ / "Pictos" / "c00.lcb", folder_ / "Pictos" / name);
    }
    fs::copy_file(folder_ / "Pictos" / "c00.lcb", folder_ / "Pairs" / "a.lcb");
    fs::copy_file(folder_ / "Pictos" / "c00.lcb", folder_ / "Pairs" / "a.lpb");
    theApp().SetRegString(kSetColorSymbolDir, u"pictos");
  }
  int Run(CVnSymbolInsertDlg& dlg, std::function<void(CVnSymbolInsertDlg&)> drive) {
    dlg.SetFolder(plat::FromFileSystemPath(folder_));
    Dialogs dialogs;
    dialogs.On<CVnSymbolInsertDlg>(std::move(drive));
    return dlg.DoModal();
  }
  static plat::ListView& Files(CVnSymbolInsertDlg& d) { return *d.Item<plat::ListView>(CVnSymbolInsertDlg::IDC_FILES); }
  fs::path folder_;
};

TEST_F(InsertColorClipart, PreviewsScrollingAndThePathGivenBack) {
  CVnSymbolInsertDlg dlg;
  const int result = Run(dlg, [](CVnSymbolInsertDlg& d) {
    EXPECT_EQ(d.GetWindowText(), u"Insert Multi-Color Clipart");
    EXPECT_EQ(Files(d).GetItemCount(), 23);
    EXPECT_EQ(d.GetDlgItemText(CVnSymbolInsertDlg::IDC_CURRENT_FILE), u"c00");
    EXPECT_EQ(d.m_nScrollMax, 100) << "5 rows, 4 shown";
    EXPECT_EQ(d.m_nSelectedCell, 1);
    EXPECT_EQ(tavik_test::LayoutFaults(d), std::vector<std::string>{});
    tavik_test::SaveScreen(d, "vn_symbol_insert_dlg");
    // The first cell shows the clipart's picture: its red outline inside the cell's frame.
    auto* cell = d.GetDlgItem(CVnSymbolInsertDlg::IDC_FIRST_CELL);
    const plat::Rect r = cell->GetClientRect();
    int drawn = 0;
    for (int y = r.Height() / 8; y < r.Height() * 7 / 8; y += 3)
      for (int x = r.Width() / 8; x < r.Width() * 7 / 8; x += 3) drawn += cell->GetPaintedPixel({x, y}) == theApp().GetColorRgb(2);
    EXPECT_GT(drawn, 0);

    // One line down shows files 6 to 23 in the grid.
    auto* bar = d.Item<plat::ScrollBar>(CVnSymbolInsertDlg::IDC_SCROLL);
    bar->Scroll(plat::SB_LINEDOWN);
    EXPECT_EQ(d.m_nTopRow, 2);
    bar->Scroll(plat::SB_TOP);
    EXPECT_EQ(d.m_nTopRow, 1);
    // The last file chosen in the list: its row becomes the grid's last.
    Files(d).SelectItem(22);
    EXPECT_EQ(d.m_nTopRow, 2);
    EXPECT_EQ(d.m_nSelectedCell, 18);
    EXPECT_EQ(d.GetDlgItemText(CVnSymbolInsertDlg::IDC_CURRENT_FILE), u"c22");
    // A click on the grid's first cell chooses the first file shown.
    const plat::Rect area = d.GetDlgItem(CVnSymbolInsertDlg::IDC_PREVIEW_AREA)->GetWindowRect();
    d.OnLButtonDown(0, {area.left + 3, area.top + 3});
    EXPECT_EQ(Files(d).GetSelectedItem(), 5);
    d.ClickButton(plat::IDOK);
  });
  EXPECT_EQ(result, plat::IDOK);
  EXPECT_EQ(dlg.m_strFolder, plat::FromFileSystemPath(folder_ / "Pictos" / "c05.lcb"));
  EXPECT_EQ(dlg.m_strCurrentFile, u"c05.lcb");
  std::u16string last;
  theApp().GetRegString(kSetColorSymbolDir, &last);
  EXPECT_EQ(last, u"Pictos");
}

// A name with both kinds is listed twice, the ".lcb" first; the second gives the ".lpb" path.
TEST_F(InsertColorClipart, BothKindsOfOneName) {
  theApp().SetRegString(kSetColorSymbolDir, u"Pairs");
  CVnSymbolInsertDlg dlg;
  Run(dlg, [](CVnSymbolInsertDlg& d) {
    ASSERT_EQ(Files(d).GetItemCount(), 2);
    EXPECT_EQ(Files(d).GetItemText(0, 0), u"a");
    EXPECT_EQ(Files(d).GetItemText(1, 0), u"a");
    EXPECT_FALSE(d.GetDlgItem(CVnSymbolInsertDlg::IDC_SCROLL)->IsWindowEnabled());
    EXPECT_EQ(Files(d).GetFocusedItem(), 0) << "the keys start at the first file";
    Files(d).SelectItem(1);
    d.ClickButton(plat::IDOK);
  });
  EXPECT_EQ(dlg.m_nCurrentKind, 1);
  EXPECT_EQ(dlg.m_strFolder, plat::FromFileSystemPath(folder_ / "Pairs" / "a.lpb"));
}

TEST_F(InsertColorClipart, WithoutGroupsTheDialogCancelsItself) {
  fs::remove_all(folder_ / "Pictos");
  fs::remove_all(folder_ / "Pairs");
  tavik_test::MessageBoxes boxes;
  CVnSymbolInsertDlg dlg;
  EXPECT_EQ(Run(dlg, [](CVnSymbolInsertDlg&) { ADD_FAILURE() << "shown"; }), plat::IDCANCEL);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, u"Cannot find group.\nCannot insert multi color clipart.");
}

}  // namespace

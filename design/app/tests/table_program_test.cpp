// Tables in the running program: the table tool's drag opens "Table Properties" on the new
// table, whose Cancel takes the table away again and whose OK keeps it with the rows and columns
// chosen; the cell tool picks cells with the mouse and grows them with the keys; the main frame's
// cell-alignment panel, shown by the cell tool, enables its nine pictures exactly when the
// selection holds a table in cell selection and another object.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include "design/app/design_app.h"
#include "design/app/main_frame.h"
#include "design/app/tests/app_test_support.h"
#include "design/document/draw_rect.h"
#include "design/document/draw_tool.h"
#include "design/document/object_traits.h"
#include "design/document/tavik_doc.h"
#include "design/table/dialogs/table_dlg.h"
#include "design/table/dialogs/table_text_dlg.h"
#include "design/table/draw_table.h"
#include "design/view/object_commands.h"
#include "design/view/tavik_view.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/menu.h"
#include "platform/ui/tests/window_press.h"

namespace {

using plat::Rect;

constexpr unsigned kTableToolCommand = 32892;

class TableProgram : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(run.started);
    frame().ShowWindow(plat::SW_SHOW);
    view().MoveWindow({0, 0, 1200, 900});
  }
  CMainFrame& frame() { return run.frame(); }
  CTavikView& view() { return *frame().GetLayoutView(); }
  CTavikDoc& doc() { return *view().GetDocument(); }
  std::vector<CDrawTable*> Tables() {
    std::vector<CDrawTable*> found;
    for (const auto& o : doc().GetObjects())
      if (auto* t = dynamic_cast<CDrawTable*>(o.get())) found.push_back(t);
    return found;
  }
  void Drag(plat::Point from, plat::Point to) {
    const plat::Point a = view().DocToClient(from), b = view().DocToClient(to);
    plat::test::DragAt(view().widget(), QPoint(a.x, a.y), QPoint(b.x, b.y));
  }
  void Click(plat::Point at, Qt::MouseButton button = Qt::LeftButton) {
    const plat::Point p = view().DocToClient(at);
    plat::test::PressAt(view().widget(), QPoint(p.x, p.y), Qt::NoModifier, button);
  }

  StartedApp run{"table_program", ModelFlags{1} << 23};
};

TEST_F(TableProgram, TheTableToolsDialogKeepsOrTakesAwayTheNewTable) {
  std::vector<unsigned> shown;
  {
    plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
      shown.push_back(d.templateId());
      d.ClickButton(plat::IDCANCEL);
    });
    ASSERT_TRUE(frame().RouteCommand(kTableToolCommand));
    Drag({200, 200}, {800, 600});
  }
  EXPECT_EQ(shown, std::vector<unsigned>{CTableDlg::IDD});
  EXPECT_TRUE(Tables().empty()) << "Cancel takes the new table away";
  EXPECT_EQ(CDrawTool::s_nCurrentShape, 0);
  {
    plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
      d.SetDlgItemText(CTableDlg::IDC_ROWS, u"3");
      d.SetDlgItemText(CTableDlg::IDC_COLUMNS, u"4");
      d.ClickButton(plat::IDOK);
    });
    ASSERT_TRUE(frame().RouteCommand(kTableToolCommand));
    Drag({200, 200}, {800, 600});
  }
  ASSERT_EQ(Tables().size(), 1u);
  EXPECT_EQ(Tables()[0]->m_nRows, 3);
  EXPECT_EQ(Tables()[0]->m_nColumns, 4);
  ASSERT_TRUE(frame().RouteCommand(ID_EDIT_UNDO));
  EXPECT_TRUE(Tables().empty()) << "the new table is one undo step";
}

TEST_F(TableProgram, TheCellAlignmentPanelFollowsTheSelection) {
  auto table = std::make_unique<CDrawTable>(Rect{200, 200, 800, 600});
  table->m_nOutputMode = 1;
  table->CreateGrid(2, 2, 2, 2, 10, 10, table->m_rcBase, table->m_rcBase);
  table->UpdateCells();
  CDrawTable* t = static_cast<CDrawTable*>(doc().AddObject(std::move(table)));
  auto rect = std::make_unique<CDrawRect>(Rect{300, 250, 400, 350});
  rect->m_nShapeKind = CDrawRect::kRectangle;
  rect->m_nOutputMode = 1;
  CFrame* shape = doc().AddObject(std::move(rect));
  auto pictures = [this] {
    std::vector<bool> on;
    for (unsigned id = CTableCellAlignNewDlg::IDC_FIRST; id <= CTableCellAlignNewDlg::IDC_LAST; ++id) {
      const auto* picture = frame().m_wndCellAlign.Item<plat::StaticControl>(id);
      const unsigned i = id - CTableCellAlignNewDlg::IDC_FIRST;
      EXPECT_EQ(picture->bitmapResource(), picture->IsWindowEnabled() ? CTableCellAlignNewDlg::kNormalPictures[i]
                                                                      : CTableCellAlignNewDlg::kDisabledPictures[i]);
      on.push_back(picture->IsWindowEnabled());
    }
    return on;
  };
  const std::vector<bool> all(9, true), none(9, false);

  // A click on the selected table takes the cell tool and picks a cell; a click on the rectangle
  // over the table adds it to the selection and shows the panel, its pictures enabled.
  view().Select(t, false, true);
  Click({600, 500});
  ASSERT_EQ(CDrawTool::s_nCurrentShape, 19);
  ASSERT_EQ(view().m_selection.size(), 1u);
  EXPECT_EQ(TableSelectedCellCount(t), 1);
  // Shift and an arrow key grow the cell selection by the cell beside it.
  ClickKey(view().widget(), Qt::Key_Left, Qt::ShiftModifier);
  EXPECT_EQ(TableSelectedCellCount(t), 2);
  QTest::keyClick(view().widget(), Qt::Key_Left);
  EXPECT_EQ(TableSelectedCellCount(t), 1) << "without Shift the selection moves";
  Click({350, 300});
  ASSERT_EQ(view().m_selection.size(), 2u);
  EXPECT_TRUE(frame().m_wndCellAlign.IsWindowVisible());
  EXPECT_EQ(pictures(), all) << "a table in cell selection and an object over it";
  view().Select(t, false, true);
  frame().m_wndCellAlign.Refresh();
  EXPECT_EQ(pictures(), none) << "the table alone";
  view().Select(nullptr, false, true);
  view().Select(shape, false, true);
  frame().m_wndCellAlign.Refresh();
  EXPECT_EQ(pictures(), none) << "no table";
}

// Texts in cell from the table menu: the font sample under the text shows the chosen face's name
// while the user types, and shows it again in the face chosen next.
TEST_F(TableProgram, TextsInCellShowsTheFontSampleWhileTyping) {
  auto table = std::make_unique<CDrawTable>(Rect{200, 200, 800, 600});
  table->m_nOutputMode = 1;
  table->CreateGrid(2, 2, 2, 2, 10, 10, table->m_rcBase, table->m_rcBase);
  table->UpdateCells();
  CDrawTable* t = static_cast<CDrawTable*>(doc().AddObject(std::move(table)));
  view().Select(t, false, true);
  Click({600, 500});
  ASSERT_EQ(TableSelectedCellCount(t), 1);
  // The sample's dark pixels, by row: what it shows.
  const auto shown = [](plat::Dialog& d) {
    plat::Window* sample = d.GetDlgItem(CTableTextDlg::IDC_FONT_SAMPLE);
    const plat::Rect r = sample->GetClientRect();
    std::vector<int> dark;
    for (int y = 0; y < r.Height(); ++y) {
      int n = 0;
      for (int x = 0; x < r.Width(); ++x) {
        const COLORREF c = sample->GetPaintedPixel({x, y});
        n += (c & 0xFF) + (c >> 8 & 0xFF) + (c >> 16 & 0xFF) < 384;
      }
      dark.push_back(n);
    }
    return dark;
  };
  bool opened = false;
  {
    plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
      ASSERT_EQ(d.templateId(), CTableTextDlg::IDD);
      opened = true;
      QWidget* text = d.GetDlgItem(CTableTextDlg::IDC_TEXT)->widget();
      text->setFocus();
      QTest::keyClicks(text, "Price");
      const std::vector<int> first = shown(d);
      EXPECT_GT(*std::max_element(first.begin(), first.end()), 0) << "the sample shows the face";
      auto* fonts = d.Item<plat::ComboBox>(CTableTextDlg::IDC_FONT);
      ASSERT_GT(fonts->GetCount(), 1);
      QWidget* list = fonts->widget();
      list->setFocus();
      QTest::keyClick(list, fonts->GetCurSel() + 1 < fonts->GetCount() ? Qt::Key_Down : Qt::Key_Up);
      const std::vector<int> next = shown(d);
      EXPECT_GT(*std::max_element(next.begin(), next.end()), 0);
      EXPECT_NE(next, first) << "another face, another sample";
      QWidget* cancel = d.GetDlgItem(plat::IDCANCEL)->widget();
      plat::test::PressAt(cancel);
    });
    // The right button on the cell, and the menu's Texts in Cell.
    bool offered = false;
    plat::ScopedPopupMenuHook menu([&](const plat::Menu& shown) {
      offered = shown.GetMenuState(ID_TABLE_PROPERTIES) == 0;
      return offered ? ID_TABLE_PROPERTIES : 0u;
    });
    Click({600, 500}, Qt::RightButton);
    EXPECT_TRUE(offered) << "the cell's menu offers its texts";
  }
  EXPECT_TRUE(opened);
}

}  // namespace

// A table in the running layout view: a click on the selected table enters the cell tool on the
// clicked cell, Shift-clicks, drags and arrow keys grow the cell selection, every structure
// command is one undo step whose undo gives back the saved label, the commands' enable rules,
// text style commands reach the selected cells, and objects are aligned into the cell.

#include <gtest/gtest.h>

#include <algorithm>

#include "design/document/draw_rect.h"
#include "design/table/tests/table_test_support.h"
#include "design/view/tests/view_fixture.h"
#include "design/view/tools/draw_tools.h"
#include "platform/ui/message_box.h"

namespace {

using plat::Point;
using plat::Rect;

class TableInView : public view_test::ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    RegisterTableTraits();
    auto t = MakeTable(3, 3, {100, 100, 700, 400});
    t->m_pDocument = doc_.get();
    for (auto& cell : t->m_lstCells) cell->m_pText->m_pDocument = doc_.get();
    table_ = static_cast<CDrawTable*>(doc_->AddObject(std::move(t)));
    doc_->ClearUndoHistory();
  }
  // The middle of the cell at (row, column) on the screen.
  Point CellPoint(int row, int column) const {
    const Rect b = CellAt(*table_, row, column)->m_rcBase;
    return At({(b.left + b.right) / 2, (b.top + b.bottom) / 2});
  }
  // Clicks the table, then the cell: the cell tool with that cell selected.
  void EnterCells(int row, int column) {
    Click(CellPoint(row, column));
    Click(CellPoint(row, column));
  }
  int UndoSteps() const { return int(std::count(doc_->m_undoValid.begin(), doc_->m_undoValid.end(), 1)); }

  CDrawTable* table_ = nullptr;
};

TEST_F(TableInView, ClicksDragsAndKeysSelectCells) {
  EnterCells(1, 1);
  EXPECT_EQ(CDrawTool::s_nCurrentShape, kCellShape);
  EXPECT_EQ(table_->m_lstSelCells, (std::vector<CTableCellBase*>{CellAt(*table_, 1, 1)}));
  Click(CellPoint(2, 2), Qt::ShiftModifier);
  EXPECT_EQ(table_->GetCellRange(&table_->m_lstSelCells), (Rect{1, 1, 2, 2}));
  EXPECT_EQ(table_->m_lstSelCells.front(), CellAt(*table_, 1, 1)) << "the anchor stays first";
  Drag(CellPoint(0, 0), CellPoint(0, 2));
  EXPECT_EQ(table_->GetCellRange(&table_->m_lstSelCells), (Rect{0, 0, 2, 0}));
  Click(CellPoint(0, 0));
  Key(Qt::Key_Right);
  Key(Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(table_->GetCellRange(&table_->m_lstSelCells), (Rect{1, 0, 1, 1}));
  EXPECT_EQ(table_->m_rcPosition, (Rect{100, 100, 700, 400})) << "the keys do not move the table";
  // A click beside the table leaves the cell tool.
  Click(At({50, 50}));
  EXPECT_EQ(CDrawTool::s_nCurrentShape, 0);
}

TEST_F(TableInView, EveryStructureCommandIsOneUndoStep) {
  using namespace menu_item;
  struct Case {
    unsigned id;
    Rect selection;  // first column, first row, last column, last row
  } cases[] = {
      {ID_TABLE_MERGE_CELLS, {0, 0, 1, 1}},     {ID_TABLE_INSERT_ROW, {0, 1, 0, 1}},
      {ID_TABLE_INSERT_COLUMN, {1, 0, 1, 0}},   {ID_TABLE_DELETE_ROWS, {0, 1, 0, 1}},
      {ID_TABLE_DELETE_COLUMNS, {2, 0, 2, 2}},  {ID_TABLE_DISTRIBUTE_COLUMNS, {0, 0, 2, 0}},
  };
  // Uneven columns, so that distributing them changes the label.
  table_->m_pColLines = table_->m_pTrackColLines = {105, 205, 405, 695};
  table_->UpdateCells();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EnterCells(c.selection.top, c.selection.left);
    SelectBlock(*table_, c.selection.top, c.selection.left, c.selection.bottom, c.selection.right);
    plat::CmdUI ui(c.id);
    view_->UpdateCommand(ui);
    EXPECT_TRUE(ui.enabled());
    const auto before = Saved();
    const int steps = UndoSteps();
    EXPECT_TRUE(view_->RouteCommand(c.id));
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_NE(Saved(), before);
    doc_->OnEditUndo();
    EXPECT_EQ(Saved(), before) << "undo gives back the saved label";
    table_ = static_cast<CDrawTable*>(doc_->GetObjects().front().get());
    doc_->ClearUndoHistory();
    view_->Select(nullptr, false, true);
    CDrawTool::s_nCurrentShape = 0;
  }
  // Merged cells split again in one step too.
  EnterCells(0, 0);
  SelectBlock(*table_, 0, 0, 0, 1);
  view_->RouteCommand(ID_TABLE_MERGE_CELLS);
  const auto merged = Saved();
  view_->RouteCommand(ID_TABLE_UNMERGE_CELLS);
  EXPECT_EQ(table_->m_lstCells.size(), 9u);
  doc_->OnEditUndo();
  EXPECT_EQ(Saved(), merged);
}

TEST_F(TableInView, EnableRulesFollowTheCellSelection) {
  using namespace menu_item;
  auto enabled = [this](unsigned id) {
    plat::CmdUI ui(id);
    view_->UpdateCommand(ui);
    return ui.enabled();
  };
  EXPECT_FALSE(enabled(ID_TABLE_INSERT_ROW)) << "no cell tool";
  EnterCells(0, 0);
  EXPECT_TRUE(enabled(ID_TABLE_INSERT_ROW));
  EXPECT_FALSE(enabled(ID_TABLE_MERGE_CELLS)) << "one cell";
  EXPECT_FALSE(enabled(ID_TABLE_DISTRIBUTE_ROWS));
  EXPECT_FALSE(enabled(ID_TABLE_UNMERGE_CELLS));
  SelectBlock(*table_, 0, 0, 0, 1);
  EXPECT_TRUE(enabled(ID_TABLE_MERGE_CELLS));
  EXPECT_TRUE(enabled(ID_TABLE_DISTRIBUTE_COLUMNS));
  EXPECT_FALSE(enabled(ID_TABLE_DISTRIBUTE_ROWS)) << "one row";
  view_->RouteCommand(ID_TABLE_MERGE_CELLS);
  EXPECT_TRUE(enabled(ID_TABLE_UNMERGE_CELLS));
  EXPECT_TRUE(enabled(ID_TABLE_DISTRIBUTE_COLUMNS)) << "one merged cell over two columns";
  // Turned a quarter, the screen's columns are the table's rows.
  table_->m_nQuarterTurns = 1;
  EXPECT_TRUE(enabled(ID_TABLE_DISTRIBUTE_ROWS));
  EXPECT_FALSE(enabled(ID_TABLE_DISTRIBUTE_COLUMNS));
}

TEST_F(TableInView, ObjectsAlignIntoTheCellWithTheMargins) {
  CDrawRect* box = AddRect({800, 500, 840, 520});
  EnterCells(1, 1);
  view_->Select(box, true, true);
  const Rect cell = CellAt(*table_, 1, 1)->m_rcPosition;
  struct Case {
    unsigned id;
    Point topLeft;
  } cases[] = {
      {ID_TABLE_CELL_ALIGN_TOP_LEFT, {cell.left + 19, cell.top}},
      {ID_TABLE_CELL_ALIGN_TOP_LEFT + 4, {(cell.left + cell.right) / 2 - 20, (cell.top + cell.bottom) / 2 - 10}},
      {ID_TABLE_CELL_ALIGN_TOP_LEFT + 8, {cell.right - 19 - 40, cell.bottom - 20}},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(view_->RouteCommand(c.id));
    EXPECT_EQ(box->m_rcPosition.TopLeft(), c.topLeft) << c.id;
    EXPECT_EQ(CDrawTool::s_nCurrentShape, kCellShape);
  }
  EXPECT_EQ(doc_->GetObjects().back().get(), box) << "brought over the table";
  // A fixed object stops the alignment with its message.
  box->m_nFixPosition = 1;
  std::vector<std::u16string> shown;
  plat::ScopedMessageBoxHook hook([&](const plat::MessageBoxRequest& r) {
    shown.push_back(r.text);
    return plat::IDOK;
  });
  view_->RouteCommand(ID_TABLE_CELL_ALIGN_TOP_LEFT);
  EXPECT_EQ(shown.size(), 1u);
}

TEST_F(TableInView, TextStylesReachTheSelectedCells) {
  EnterCells(0, 0);
  SelectBlock(*table_, 0, 0, 0, 1);
  table_->SetFontName(1, 1, 0, u"");
  EXPECT_EQ(CellAt(*table_, 0, 1)->m_pText->m_bBold, 1);
  EXPECT_EQ(CellAt(*table_, 1, 1)->m_pText->m_bBold, 0);
  const std::vector<TextStyleFlags> styles = TableCellStyles(table_, false);
  EXPECT_EQ(styles.size(), 2u);
}

}  // namespace

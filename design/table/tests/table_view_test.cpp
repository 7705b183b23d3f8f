// A table in the running layout view: a click on the selected table enters the cell tool on the
// clicked cell, Shift-clicks, drags and arrow keys grow the cell selection, every structure
// command is one undo step whose undo gives back the saved label, the commands' enable rules,
// the commands' log lines and refusals, text style commands reach the selected cells, objects are
// aligned into the cell (in selection order), the ruled lines and fills on the screen, ruled lines
// dragged only where a cell shows them, and cell texts printed ink by ink.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "design/document/draw_rect.h"
#include "design/document/object_traits.h"
#include "design/shell/tavik_app.h"
#include "design/table/tests/table_test_support.h"
#include "design/view/tests/view_fixture.h"
#include "design/view/tools/draw_tools.h"
#include "platform/gdi/recording_backend.h"
#include "platform/ui/dialog.h"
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
  // The label holds only a new table of `rows` by `columns` over `rect`, unmodified, with no
  // undo history and the select tool current.
  void UseTable(int rows, int columns, const Rect& rect) {
    ClearObjects();
    auto t = MakeTable(rows, columns, rect);
    t->m_pDocument = doc_.get();
    for (auto& cell : t->m_lstCells) cell->m_pText->m_pDocument = doc_.get();
    table_ = static_cast<CDrawTable*>(doc_->AddObject(std::move(t)));
    doc_->ClearUndoHistory();
    doc_->SetModifiedFlag(false);
    CDrawTool::s_nCurrentShape = 0;
  }
  bool Enabled(unsigned id) {
    plat::CmdUI ui(id);
    view_->UpdateCommand(ui);
    return ui.enabled();
  }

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

// Each table command (sizes, margins and alignments too) writes its line to the day's command log
// before it tests anything (Merge with one cell does nothing but log); the menu buttons write
// none. The refresh command marks the label modified, a refused insert adds no undo step, and an
// object selected before the table aligns to the empty cell rectangle, the table's cell being
// reached only after it.
TEST_F(TableInView, CommandsLogTheirNamesRefusalsAddNoStepAndTheCellIsTakenInSelectionOrder) {
  using namespace menu_item;
  const auto log = [] {
    std::ifstream in(theApp().m_commandLog.FilePath(plat::GetLocalTime()), std::ios::binary);
    return std::string{std::istreambuf_iterator<char>(in), {}};
  };
  EnterCells(0, 0);
  const struct {
    unsigned id;
    const char* name;
  } logged[] = {{ID_TABLE_MERGE_CELLS, "ID_OBJECT_TABLE_COMBINE"},
                {ID_TABLE_UNMERGE_CELLS, "ID_OBJECT_TABLE_UNCOMBINE"},
                {ID_TABLE_DISTRIBUTE_ROWS, "ID_OBJECT_TABLE_EQUALITY_ROW"},
                {ID_TABLE_DISTRIBUTE_COLUMNS, "ID_OBJECT_TABLE_EQUALITY_COL"},
                {ID_TABLE_INSERT_ROW, "ID_OBJECT_TABLE_INSERT_ROW"},
                {ID_TABLE_INSERT_COLUMN, "ID_OBJECT_TABLE_INSERT_COL"},
                {ID_TABLE_DELETE_ROWS, "ID_OBJECT_TABLE_DELETE_ROW"},
                {ID_TABLE_DELETE_COLUMNS, "ID_OBJECT_TABLE_DELETE_COL"},
                {ID_TABLE_ROW_HEIGHT, "ID_OBJECT_TABLE_CELL_HEIGHT"},
                {ID_TABLE_COLUMN_WIDTH, "ID_OBJECT_TABLE_CELL_WIDTH"},
                {ID_TABLECELL_MARGIN, "ID_TABLECELL_MARGIN"},
                {ID_TABLE_CELL_ALIGN_TOP_LEFT, "ID_TABLE_CELL_ALIGN_TOP_LEFT"},
                {ID_TABLE_CELL_ALIGN_TOP_LEFT + 4, "ID_TABLE_CELL_ALIGN_MID_CENTER"},
                {ID_TABLE_CELL_ALIGN_TOP_LEFT + 8, "ID_TABLE_CELL_ALIGN_BTM_RIGHT"}};
  {
    plat::ScopedModalDialogHook cancel([](plat::Dialog& d) { d.EndDialog(plat::IDCANCEL); });
    for (const auto& l : logged) {
      ASSERT_TRUE(view_->RouteCommand(l.id));
      EXPECT_NE(log().find(std::string(",") + l.name + ","), std::string::npos) << l.name;
    }
  }
  const std::size_t lines = std::ranges::count(log(), '\n');
  for (unsigned id : {ID_OBJECT_TABLE_MENU, ID_OBJECT_TABLE_INSERT_MENU, ID_OBJECT_TABLE_DELETE_MENU,
                      ID_OBJECT_TABLE_EQUALITY_MENU, ID_TABLE_CELL_MENU, ID_CELL_ALIGN_REFRESH}) {
    doc_->SetModifiedFlag(false);
    ASSERT_TRUE(view_->RouteCommand(id));
    EXPECT_EQ(doc_->IsModified(), id == ID_CELL_ALIGN_REFRESH) << id;
  }
  EXPECT_EQ(std::size_t(std::ranges::count(log(), '\n')), lines) << log();

  // A table of the most rows takes no other: its message, and no undo step.
  UseTable(20, 1, {0, 0, 400, 8000});
  EnterCells(0, 0);
  std::vector<std::u16string> shown;
  plat::ScopedMessageBoxHook hook([&](const plat::MessageBoxRequest& r) {
    shown.push_back(r.text);
    return plat::IDOK;
  });
  ASSERT_TRUE(view_->RouteCommand(ID_TABLE_INSERT_ROW));
  EXPECT_EQ(shown, std::vector<std::u16string>{u"Maximum of 20 rows can be set."});
  EXPECT_EQ(UndoSteps(), 0);
  EXPECT_FALSE(doc_->IsModified());

  // The box comes first in the selection: it goes to the cell rectangle (0, 0, 0, 0) with the
  // margins, before the table's cell is known.
  CDrawRect* box = AddRect({800, 500, 840, 520});
  view_->Select(box, false, false);
  view_->Select(table_, true, false);
  ASSERT_EQ(TableSelectedCellCount(table_), 1);
  ASSERT_TRUE(view_->RouteCommand(ID_TABLE_CELL_ALIGN_TOP_LEFT));
  EXPECT_EQ(box->m_rcPosition, (Rect{19, 0, 59, 20}));
}

// A command whose own condition fails does nothing although the cell tool has a cell: no
// message, no undo step, the label as it was. Merge and Distribute with one plain cell, Unmerge
// without a merged cell, and Delete Row or Column of a table turned a quarter with one row or one
// column: the table's own count decides, not its many lines across the screen.
TEST_F(TableInView, ACommandWhoseOwnConditionFailsChangesNothing) {
  using namespace menu_item;
  const struct {
    int rows, columns, quarterTurns;
    unsigned id;
  } cases[] = {
      {3, 3, 0, ID_TABLE_MERGE_CELLS},        {3, 3, 0, ID_TABLE_UNMERGE_CELLS},
      {3, 3, 0, ID_TABLE_DISTRIBUTE_ROWS},    {3, 3, 0, ID_TABLE_DISTRIBUTE_COLUMNS},
      {1, 3, 1, ID_TABLE_DELETE_ROWS},        {3, 1, 1, ID_TABLE_DELETE_COLUMNS},
  };
  std::vector<std::u16string> shown;
  plat::ScopedMessageBoxHook hook([&](const plat::MessageBoxRequest& r) {
    shown.push_back(r.text);
    return plat::IDOK;
  });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    UseTable(c.rows, c.columns, {100, 100, 700, 400});
    EnterCells(0, 0);
    ASSERT_EQ(TableSelectedCellCount(table_), 1);
    table_->m_nQuarterTurns = c.quarterTurns;
    EXPECT_TRUE(Enabled(ID_TABLE_INSERT_ROW)) << "the cell tool has one table's cell";
    EXPECT_FALSE(Enabled(c.id));
    const auto before = Saved();
    ASSERT_TRUE(view_->RouteCommand(c.id));
    EXPECT_EQ(Saved(), before);
    EXPECT_EQ(UndoSteps(), 0);
    EXPECT_FALSE(doc_->IsModified());
    EXPECT_TRUE(shown.empty()) << std::string(shown.front().begin(), shown.front().end());
    shown.clear();
  }
}

// Turned a quarter, the table's rows run across the screen: Distribute Evenly Column spaces the
// table's own rows evenly and leaves its columns. A merge the table refuses (texts of more than
// 1,000 characters together) still closes its undo step and marks the label modified.
TEST_F(TableInView, TurnedDistributionActsOnRowsAndARefusedMergeStillMarksTheLabel) {
  using namespace menu_item;
  table_->m_pRowLines = table_->m_pTrackRowLines = {105, 135, 215, 395};
  table_->UpdateCells();
  EnterCells(0, 0);
  SelectBlock(*table_, 0, 0, 2, 0);
  table_->m_nQuarterTurns = 1;
  const std::vector<int> columns = table_->m_pColLines;
  EXPECT_FALSE(Enabled(ID_TABLE_DISTRIBUTE_ROWS)) << "one table column: one screen row";
  ASSERT_TRUE(Enabled(ID_TABLE_DISTRIBUTE_COLUMNS));
  ASSERT_TRUE(view_->RouteCommand(ID_TABLE_DISTRIBUTE_COLUMNS));
  const std::vector<int>& rows = table_->m_pRowLines;
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_LE(std::abs((rows[1] - rows[0]) - (rows[3] - rows[2])), 1) << rows[1] << " " << rows[2];
  EXPECT_LE(std::abs((rows[2] - rows[1]) - (rows[3] - rows[2])), 1);
  EXPECT_EQ(table_->m_pColLines, columns);
  EXPECT_EQ(UndoSteps(), 1);
  EXPECT_TRUE(doc_->IsModified());

  UseTable(1, 2, {100, 100, 700, 400});
  SetText(CellAt(*table_, 0, 0), std::u16string(600, u'x'));
  SetText(CellAt(*table_, 0, 1), std::u16string(401, u'y'));
  EnterCells(0, 0);
  SelectBlock(*table_, 0, 0, 0, 1);
  std::vector<std::u16string> shown;
  plat::ScopedMessageBoxHook hook([&](const plat::MessageBoxRequest& r) {
    shown.push_back(r.text);
    return plat::IDOK;
  });
  ASSERT_TRUE(view_->RouteCommand(ID_TABLE_MERGE_CELLS));
  EXPECT_EQ(shown, std::vector<std::u16string>{
                       u"Unable to merge cells. The texts in the cells contain more than 1,000 characters in total."});
  EXPECT_EQ(table_->m_lstCells.size(), 2u);
  EXPECT_EQ(UndoSteps(), 1);
  EXPECT_TRUE(doc_->IsModified());
}

// The nine alignments need two objects, one of them a table, and the cell tool current or the
// table first with its one cell.
TEST_F(TableInView, AlignmentsNeedATableAndAnotherObjectInTheCellTool) {
  CDrawRect* box = AddRect({800, 500, 840, 520});
  CDrawRect* other = AddRect({900, 500, 940, 520});
  EnterCells(1, 1);
  const auto enabled = [this] {
    for (unsigned id = ID_TABLE_CELL_ALIGN_TOP_LEFT + 1; id <= ID_TABLE_CELL_ALIGN_TOP_LEFT + 8; ++id)
      EXPECT_EQ(Enabled(id), Enabled(ID_TABLE_CELL_ALIGN_TOP_LEFT)) << id;
    return Enabled(ID_TABLE_CELL_ALIGN_TOP_LEFT);
  };
  EXPECT_FALSE(enabled()) << "the table alone";
  view_->Select(box, true, false);
  EXPECT_TRUE(enabled());
  CDrawTool::s_nCurrentShape = 0;
  EXPECT_TRUE(enabled()) << "the table first with its cell";
  view_->Select(box, false, false);
  view_->Select(table_, true, false);
  ASSERT_EQ(TableSelectedCellCount(table_), 1);
  EXPECT_FALSE(enabled()) << "the box first, select tool";
  CDrawTool::s_nCurrentShape = kCellShape;
  EXPECT_TRUE(enabled());
  view_->Select(box, false, false);
  view_->Select(other, true, false);
  EXPECT_FALSE(enabled()) << "no table";
}

// A fixed object met on the walk stops the alignment with its message: the objects before it
// keep their new place, nothing after it moves, and no undo step is closed nor the label marked.
TEST_F(TableInView, AFixedObjectStopsTheAlignmentWhereItStands) {
  CDrawRect* moved = AddRect({800, 500, 840, 520});
  CDrawRect* fixed = AddRect({900, 500, 940, 520});
  CDrawRect* after = AddRect({1000, 500, 1040, 520});
  fixed->m_nFixPosition = 1;
  EnterCells(1, 1);
  for (CDrawRect* r : {moved, fixed, after}) view_->Select(r, true, true);
  doc_->ClearUndoHistory();
  doc_->SetModifiedFlag(false);
  std::vector<std::u16string> shown;
  plat::ScopedMessageBoxHook hook([&](const plat::MessageBoxRequest& r) {
    shown.push_back(r.text);
    return plat::IDOK;
  });
  ASSERT_TRUE(view_->RouteCommand(ID_TABLE_CELL_ALIGN_TOP_LEFT));
  EXPECT_EQ(shown, std::vector<std::u16string>{u"Because this content contains a fixed object, it cannot be moved."});
  const Rect cell = CellAt(*table_, 1, 1)->m_rcPosition;
  EXPECT_EQ(moved->m_rcPosition.TopLeft(), (Point{cell.left + 19, cell.top}));
  EXPECT_EQ(fixed->m_rcPosition, (Rect{900, 500, 940, 520}));
  EXPECT_EQ(after->m_rcPosition, (Rect{1000, 500, 1040, 520}));
  EXPECT_EQ(UndoSteps(), 0);
  EXPECT_FALSE(doc_->IsModified());
}

// Select keeps the cell tool while a cell and the object over it are selected, and is the select
// tool for anything else.
TEST_F(TableInView, SelectKeepsTheCellToolForACellAndTheObjectOverIt) {
  CDrawRect* box = AddRect({800, 500, 840, 520});
  EnterCells(1, 1);
  view_->Select(box, true, false);
  ASSERT_TRUE(view_->IsTableCellSelection());
  ASSERT_TRUE(view_->RouteCommand(ID_OBJECT_SELECT));
  EXPECT_EQ(CDrawTool::s_nCurrentShape, kCellShape);
  view_->Select(box, false, false);
  CDrawTool::s_nCurrentShape = kCellShape;
  ASSERT_TRUE(view_->RouteCommand(ID_OBJECT_SELECT));
  EXPECT_EQ(CDrawTool::s_nCurrentShape, 0);
}

// A zoom-tool click keeps a cell and the object over it selected; any other selection goes.
TEST_F(TableInView, AZoomClickKeepsACellSelection) {
  CDrawRect* box = AddRect({800, 500, 840, 520});
  EnterCells(1, 1);
  view_->Select(box, true, false);
  ASSERT_TRUE(view_->RouteCommand(ID_VIEW_ZOOM_PERT));
  const int zoom = doc_->m_zoom;
  Click(At({1200, 800}));
  EXPECT_GT(doc_->m_zoom, zoom);
  EXPECT_EQ(view_->GetSelection(), (std::vector<CFrame*>{table_, box}));
  view_->Select(box, false, false);
  Click(At({1200, 800}));
  EXPECT_TRUE(view_->GetSelection().empty());
  CDrawTool::s_nCurrentShape = 0;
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

namespace {

// A colour table whose every slot differs, with a white sheet, for as long as it lives.
class DistinctColours {
 public:
  DistinctColours() : kept_(theApp().m_colorTable) {
    auto colours = kept_;
    for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = RGB(int(i) * 7, 1, 2);
    colours[0] = RGB(255, 255, 255);
    theApp().m_colorTable = colours;
  }
  ~DistinctColours() { theApp().m_colorTable = kept_; }

 private:
  decltype(theApp().m_colorTable) kept_;
};

// Lines of 60 units, so that a grown or a shrunk outline is several pixels away from where it
// would be otherwise.
TEST_F(TableInView, RuledLinesSitOnTheGridAndCutLinesAreHairlines) {
  const DistinctColours colours;
  const Rect pos = table_->m_rcPosition;
  table_->m_nLineWidth = 60;
  table_->CreateGrid(3, 3, 3, 3, 10, 60, pos, pos);
  table_->UpdateCells();
  CellAt(*table_, 0, 0)->SetColorIndex(2);
  view_->InvalidateAll();
  const int L = table_->m_pColLines[1];
  const int y = (table_->m_pRowLines[0] + table_->m_pRowLines[1]) / 2;
  const int emptyX = (table_->m_pColLines[1] + table_->m_pColLines[2]) / 2;
  const std::uint32_t paper = Pixel(At({emptyX, y})), line = Pixel(At({L, y}));
  ASSERT_NE(line, paper);
  // Each cell's outline is grown by half a line, so neighbours meet on the line's centre.
  EXPECT_EQ(Pixel(At({L + 15, y})), line);
  EXPECT_EQ(Pixel(At({L + 45, y})), paper);
  // The frame lies inside the position.
  EXPECT_EQ(Pixel(At({pos.left + 15, y})), line);
  EXPECT_EQ(Pixel(At({pos.left - 15, y})), paper);
  // On the printer, where nothing clips the table, no ruled line reaches past the position.
  plat::DeviceCaps caps = plat::DeviceCaps::ForPixels(2000, 2000);
  caps.technology = plat::DT_RASPRINTER;
  plat::Dc page = plat::Dc::CreateRecording(caps);
  table_->Draw(page);
  int left = pos.right;
  for (const plat::DisplayItem& item : static_cast<plat::RecordingBackend&>(page.Backend()).TakeItems())
    if (item.kind == plat::DisplayItem::Kind::StrokePath && item.attrs.pen.width == 60)
      for (const plat::FixPoint& p : item.path.points) left = std::min(left, p.x / 16);
  EXPECT_EQ(left, pos.left + 30);
  const int filledX = (table_->m_pColLines[0] + table_->m_pColLines[1]) / 2;
  const std::uint32_t fill = Pixel(At({filledX, y}));
  EXPECT_NE(fill, paper);
  EXPECT_NE(fill, line);
  // Cut lines: hairlines on the cells' own edges, and no fill.
  table_->SetOutputMode(2);
  view_->InvalidateAll();
  EXPECT_EQ(Pixel(At({L, y})), paper);
  EXPECT_EQ(Pixel(At({filledX, y})), paper);
  EXPECT_EQ(Pixel(At({pos.left + 15, y})), paper);
}

// A merged cell over the first two cells of the top row hides the first inner column line there.
TEST_F(TableInView, ARuledLineDragsOnlyWhereACellShowsIt) {
  SelectBlock(*table_, 0, 0, 0, 1);
  table_->CombineCells();
  table_->SelectCell(nullptr, false, false, nullptr);
  const int L = table_->m_pColLines[1];
  const auto middleOfRow = [this](int r) { return (table_->m_pRowLines[r] + table_->m_pRowLines[r + 1]) / 2; };
  Click(CellPoint(2, 2));
  ASSERT_EQ(view_->GetSelection().size(), 1u);
  EXPECT_EQ(table_->HitTest(L, middleOfRow(0), view_.get(), true), 0) << "hidden in the merged cell";
  EXPECT_EQ(table_->HitTest(L, middleOfRow(1), view_.get(), true), table_->m_nRows + 13);
  // There a drag moves the whole table; beside a cell the line shows, it moves the line.
  const auto width = [this] { return table_->m_pColLines[1] - table_->m_pColLines[0]; };
  const int before = width();
  Drag(At({L, middleOfRow(0)}), At({L + 60, middleOfRow(0)}));
  EXPECT_NEAR(table_->m_pColLines[0], L - before + 60, 3) << "moved";
  EXPECT_EQ(width(), before);
  const int moved = table_->m_pColLines[1];
  Drag(At({moved, middleOfRow(1)}), At({moved + 60, middleOfRow(1)}));
  EXPECT_NEAR(width(), before + 60, 3);
}

// Printed ink by ink, a cell text of another ink is drawn in colour 0; all inks at once, or the
// output selection that draws every object unchanged, keep both.
TEST_F(TableInView, PrintPassesBlankTheCellTextsOfOtherInks) {
  const DistinctColours distinct;
  auto write = [](CTableCellBase* cell, const std::u16string& s, int colour) {
    cell->m_pText->SetText(s);
    cell->m_pText->m_nColorIndex = colour;
    cell->LayoutText();
  };
  write(CellAt(*table_, 0, 0), u"A", 3);
  write(CellAt(*table_, 0, 1), u"B", 15);
  struct Case {
    int pass, printKind;
    bool spot, process;
  } cases[] = {{0, 0, false, true}, {5, 0, true, false}, {100, 0, true, true}, {0, 9, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pass * 10 + c.printKind);
    plat::Dc screen = plat::Dc::CreateRaster(20, 20);
    doc_->Draw(screen, nullptr, c.pass);
    plat::DeviceCaps caps = plat::DeviceCaps::ForPixels(2000, 2000);
    caps.technology = plat::DT_RASPRINTER;
    plat::Dc page = plat::Dc::CreateRecording(caps);
    g_nPrintKind = std::int16_t(c.printKind);
    table_->Draw(page);
    g_nPrintKind = 0;
    std::set<COLORREF> seen;
    for (const plat::DisplayItem& item : static_cast<plat::RecordingBackend&>(page.Backend()).TakeItems()) {
      if (item.kind == plat::DisplayItem::Kind::TextOut) seen.insert(item.attrs.textColor);
      else if (!item.attrs.brush.IsNull()) seen.insert(item.attrs.brush.color);
    }
    EXPECT_EQ(seen.contains(theApp().GetColorRgb(3)), c.spot);
    EXPECT_EQ(seen.contains(theApp().GetColorRgb(15)), c.process);
    EXPECT_EQ(seen.contains(theApp().GetColorRgb(0)), !(c.spot && c.process)) << "the blanked text";
  }
  EXPECT_EQ(CellAt(*table_, 0, 0)->m_pText->m_nColorIndex, 3) << "the text keeps its colour";
}

// Ruled lines dragged with the mouse: an inner line stops short of its neighbour, with Shift it
// takes every later line along and widens the table; the outer lines move the table's edges.
TEST_F(TableInView, RuledLineDragsKeepTheirLimitsOrTakeTheLaterLinesAlong) {
  const auto cols = table_->m_pColLines, rows = table_->m_pRowLines;
  const int y = (rows[1] + rows[2]) / 2, x = (cols[0] + cols[1]) / 2;  // away from the sizing handles
  const int vertical1 = table_->m_nRows + 13;
  struct Case {
    const char* name;
    int handle;
    Point from, to;
    Qt::KeyboardModifiers mods;
    std::vector<int> colsAfter, rowsAfter;
    Rect positionAfter;
  } cases[] = {
      {"an inner line stops 2w before the next", vertical1, {cols[1], y}, {cols[2] + 50, y}, Qt::NoModifier,
       {cols[0], cols[2] - 20, cols[2], cols[3]}, rows, {100, 100, 700, 400}},
      {"an inner line stops 2w after the one before", vertical1 + 1, {cols[2], y}, {cols[1] - 50, y},
       Qt::NoModifier, {cols[0], cols[1], cols[1] + 20, cols[3]}, rows, {100, 100, 700, 400}},
      // Past the next line: 247 further on.
      {"with Shift the later lines follow", vertical1, {cols[1], y}, {cols[2] + 50, y}, Qt::ShiftModifier,
       {cols[0], cols[1] + 247, cols[2] + 247, cols[3] + 247}, rows, {100, 100, 947, 400}},
      {"the top line has no limit above", 11, {x, rows[0]}, {x, rows[0] - 60}, Qt::NoModifier, cols,
       {rows[0] - 60, rows[1], rows[2], rows[3]}, {100, 40, 700, 400}},
      {"the bottom line has no limit below", 14, {x, rows[3]}, {x, rows[3] + 90}, Qt::NoModifier, cols,
       {rows[0], rows[1], rows[2], rows[3] + 90}, {100, 100, 700, 490}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    table_->m_pColLines = table_->m_pTrackColLines = cols;
    table_->m_pRowLines = table_->m_pTrackRowLines = rows;
    table_->SetPosition(100, 100, 700, 400);
    table_->UpdateCells();
    view_->Select(nullptr, false, true);
    Click(CellPoint(1, 1));
    ASSERT_EQ(table_->HitTest(c.from.x, c.from.y, view_.get(), true), c.handle);
    doc_->SetModifiedFlag(false);
    Drag(At(c.from), At(c.to), c.mods);
    EXPECT_TRUE(doc_->IsModified());
    auto near = [](const std::vector<int>& got, const std::vector<int>& want) {
      for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 3) << i;
    };
    near(table_->m_pColLines, c.colsAfter);
    near(table_->m_pRowLines, c.rowsAfter);
    const Rect p = table_->m_rcPosition;
    near({p.left, p.top, p.right, p.bottom},
         {c.positionAfter.left, c.positionAfter.top, c.positionAfter.right, c.positionAfter.bottom});
  }
  // A click that moves nothing leaves the label unchanged.
  doc_->SetModifiedFlag(false);
  Click(CellPoint(0, 0));
  EXPECT_FALSE(doc_->IsModified());
}

}  // namespace

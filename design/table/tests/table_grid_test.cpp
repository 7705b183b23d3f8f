// The table's grid and structure: the first layout, the re-layout that keeps the rows its cells'
// margins need, the size tests, merging and splitting, inserting and deleting rows and columns
// around merged cells with their refusals, equal rows and columns, the cell selection by keys,
// and the cell text laid out by the text box.

#include <gtest/gtest.h>

#include "design/shell/tavik_app.h"
#include "design/table/tests/table_test_support.h"
#include "platform/ui/message_box.h"

namespace {

using plat::Rect;

class TableGrid : public testing::Test {
 protected:
  void SetUp() override {
    PrepareTestApplication("table_");
    RegisterTableTraits();
  }
  // The message boxes shown, as their string ids.
  std::vector<unsigned> shown;
  plat::ScopedMessageBoxHook hook{[this](const plat::MessageBoxRequest& r) {
    for (unsigned id : {34161u, 34184u, 34185u, 34186u, 34187u, 34188u, 43342u})
      if (r.text == CTavikApp::LoadStringRes(id)) shown.push_back(id);
    return plat::IDOK;
  }};
};

std::vector<int> Widths(const std::vector<int>& lines) {
  std::vector<int> w;
  for (std::size_t i = 1; i < lines.size(); ++i) w.push_back(lines[i] - lines[i - 1]);
  return w;
}

// Which grid cells a merged cell covers, first row and column to last.
Rect Block(const CDrawTable& t, int row, int column) {
  const auto* u = dynamic_cast<const CTableUnionCell*>(CellAt(t, row, column));
  if (u == nullptr) return {column, row, column, row};
  int fr, fc, lr, lc;
  u->GetFirstRowColumn(&fr, &fc);
  u->GetLastRowColumn(&lr, &lc);
  return {fc, fr, lc, lr};
}

TEST_F(TableGrid, TheFirstGridSpreadsTheLinesAndCellsLieBetweenThem) {
  auto t = MakeTable(3, 2, {0, 0, 300, 100});
  EXPECT_EQ(t->m_pRowLines, (std::vector<int>{5, 35, 65, 95}));
  EXPECT_EQ(t->m_pColLines, (std::vector<int>{5, 150, 295}));
  EXPECT_EQ(t->m_lstCells.size(), 6u);
  EXPECT_EQ(CellAt(*t, 1, 1)->m_rcBase, (Rect{155, 40, 290, 60}));
  // Each cell's outline, grown by half the line, meets its neighbour's on the shared line.
  EXPECT_EQ(t->GetCellsRect(&std::as_const(t->m_lstSelCells)), Rect{});
  SelectBlock(*t, 0, 0, 1, 1);
  EXPECT_EQ(t->GetCellsRect(&t->m_lstSelCells), (Rect{5, 5, 295, 65}));
  EXPECT_EQ(t->GetCellRange(&t->m_lstSelCells), (Rect{0, 0, 1, 1}));
  const std::vector<CTableCellBase*> none;
  EXPECT_EQ(t->GetCellRange(&none), (Rect{-1, -1, -1, -1}));
}

TEST_F(TableGrid, ShrinkingKeepsEachRowAsLargeAsItsMarginsNeed) {
  struct Case {
    double margin1, margin2;
    int least;
  } cases[] = {{4, 7, 24}, {2, 3, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.least);
    auto t = MakeTable(2, 2, {0, 0, 200, 400});
    CellAt(*t, 0, 0)->m_dVertMargin = c.margin1;
    CellAt(*t, 0, 1)->m_dVertMargin = c.margin2;
    EXPECT_FALSE(t->IsInCoordinateRange({0, 0, 200, c.least + 20}, 0, 0, 0)) << "too low for the cells";
    EXPECT_TRUE(t->IsInCoordinateRange({0, 0, 200, c.least + 30}, 0, 0, 0));
    t->ScaleToRect(nullptr, {0, 0, 200, 40}, {0, 0, 200, 400});
    const std::vector<int> h = Widths(t->m_pRowLines);
    EXPECT_GE(h[0], c.least);
    EXPECT_GE(h[1], 20);
    EXPECT_LE(t->m_pRowLines.back(), t->m_rcPosition.bottom) << "the last line stays inside";
  }
  // Turned a quarter, a column's cells need their vertical margin across it, a row's their
  // horizontal one: margins 7 keep 24 where the others get 20.
  for (bool columns : {true, false}) {
    SCOPED_TRACE(columns ? "columns" : "rows");
    auto t = MakeTable(2, 2, {0, 0, 400, 400});
    t->m_nQuarterTurns = 1;
    t->UpdateCells();
    (columns ? CellAt(*t, 0, 0)->m_dVertMargin : CellAt(*t, 0, 0)->m_dHorzMargin) = 7;
    (columns ? CellAt(*t, 0, 0)->m_dHorzMargin : CellAt(*t, 0, 0)->m_dVertMargin) = 30;
    t->ScaleToRect(nullptr, columns ? Rect{0, 0, 50, 400} : Rect{0, 0, 400, 50}, {0, 0, 400, 400});
    EXPECT_EQ(Widths(columns ? t->m_pColLines : t->m_pRowLines), (std::vector<int>{24, 20}));
  }
  // Columns too narrow for their cells push the lines after them on, not the ones before back:
  // a single cell of margin 7 needs 24, a merged cell over two columns of margin 30 needs 70.
  for (bool merged : {false, true}) {
    SCOPED_TRACE(merged ? "merged" : "single");
    auto t = MakeTable(1, 3, {0, 0, 400, 100});
    t->m_pColLines = t->m_pTrackColLines = {5, 15, 25, 395};
    t->UpdateCells();
    if (merged) {
      SelectBlock(*t, 0, 0, 0, 1);
      t->CombineCells();
    }
    CellAt(*t, 0, 0)->m_dHorzMargin = merged ? 30 : 7;
    t->ScaleToRect(nullptr, {0, 0, 400, 110}, {0, 0, 400, 100});
    EXPECT_EQ(t->m_pColLines, merged ? (std::vector<int>{5, 25, 75, 395}) : (std::vector<int>{5, 29, 49, 395}));
  }
  // Turned a quarter, the column sums are held against the width.
  auto t = MakeTable(4, 1, {0, 0, 100, 300});
  t->m_nQuarterTurns = 1;
  EXPECT_FALSE(t->IsInCoordinateRange({0, 0, 80, 300}, 0, 0, 0));
  EXPECT_TRUE(t->IsInCoordinateRange({0, 0, 90, 300}, 0, 0, 0));
  EXPECT_FALSE(t->IsInCoordinateRange({0, 0, 90, 40000}, 0, 0, 0)) << "outside the coordinate range";
}

TEST_F(TableGrid, MergingJoinsTextsInReadingOrderAndRefusesLongTexts) {
  struct Case {
    const char16_t *a, *b;
    int quarterTurns;
    std::u16string merged;
    int lines;
  } cases[] = {
      {u"A", u"", 0, u"A", 1},
      {u"A", u"B", 0, u"A\r\nB", 2},
      // A table turned once reads a visual row from its rightmost column.
      {u"A", u"B", 1, u"B\r\nA", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.merged.begin(), c.merged.end()));
    auto t = MakeTable(2, 2, {0, 0, 200, 200});
    t->m_nQuarterTurns = c.quarterTurns;
    SetText(CellAt(*t, 0, 0), c.a);
    SetText(CellAt(*t, 0, 1), c.b);
    SelectBlock(*t, 0, 0, 0, 1);
    t->CombineCells();
    const auto* u = dynamic_cast<const CTableUnionCell*>(CellAt(*t, 0, 1));
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->m_pText->m_strText, c.merged);
    EXPECT_EQ(u->m_pText->m_nLineCount, c.lines);
    EXPECT_EQ(t->m_lstSelCells, (std::vector<CTableCellBase*>{CellAt(*t, 0, 0)}));
  }
  // 600 + 2 + 398 characters are allowed, one more is refused before anything changes.
  for (int extra : {398, 399}) {
    auto t = MakeTable(1, 2, {0, 0, 200, 100});
    SetText(CellAt(*t, 0, 0), std::u16string(600, u'x'));
    SetText(CellAt(*t, 0, 1), std::u16string(std::size_t(extra), u'y'));
    SelectBlock(*t, 0, 0, 0, 1);
    shown.clear();
    t->CombineCells();
    EXPECT_EQ(t->m_lstCells.size(), extra == 398 ? 1u : 2u);
    EXPECT_EQ(shown, extra == 398 ? std::vector<unsigned>{} : std::vector<unsigned>{43342});
  }
}

// The reading order of a merge for every turn, mirrored or not: a merged cell over the top-left
// block is ordered by its corner for that turn and mirror among the single cells around it.
TEST_F(TableGrid, MergingReadsTheCellsInTheOrderOfTheirTurnAndMirror) {
  struct Case {
    int quarterTurns;
    bool mirrored;
    const char* order;
  } cases[] = {
      {0, false, "Mabcde"}, {0, true, "aMbedc"}, {1, false, "abeMdc"}, {1, true, "ebadMc"},
      {2, false, "edcbMa"}, {2, true, "cdeMba"}, {3, false, "cMdeba"}, {3, true, "Mcdabe"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.quarterTurns << (c.mirrored ? " mirrored" : ""));
    auto t = MakeTable(3, 3, {0, 0, 300, 300});
    SetText(CellAt(*t, 0, 0), u"M");
    SelectBlock(*t, 0, 0, 1, 1);
    t->CombineCells();
    const std::pair<int, int> at[] = {{0, 2}, {1, 2}, {2, 0}, {2, 1}, {2, 2}};
    for (int i = 0; i < 5; ++i) SetText(CellAt(*t, at[i].first, at[i].second), std::u16string(1, char16_t(u'a' + i)));
    for (auto& cell : t->m_lstCells) cell->m_pText->m_bMirror = c.mirrored;
    t->m_nQuarterTurns = c.quarterTurns;
    SelectBlock(*t, 0, 0, 2, 2);
    t->CombineCells();
    std::u16string want;
    for (const char* p = c.order; *p != 0; ++p) want += (want.empty() ? u"" : u"\r\n") + std::u16string(1, char16_t(*p));
    EXPECT_EQ(CellAt(*t, 0, 0)->m_pText->m_strText, want);
  }
  // Through the real turn and mirror: a row A B still merges as A then B, read from the top once
  // turned, from the right once mirrored.
  for (bool turn : {true, false}) {
    SCOPED_TRACE(turn ? "turned" : "mirrored");
    auto t = MakeTable(1, 2, {0, 0, 400, 200});
    SetText(CellAt(*t, 0, 0), u"A");
    SetText(CellAt(*t, 0, 1), u"B");
    if (turn) t->Rotate90(t->m_rcPosition);
    else t->Mirror(t->m_rcPosition);
    ASSERT_EQ(t->m_lstCells.size(), 2u);
    SelectBlock(*t, 0, 0, t->m_nRows - 1, t->m_nColumns - 1);
    t->CombineCells();
    EXPECT_EQ(t->m_lstCells.front()->m_pText->m_strText, u"A\r\nB");
  }
}

// Splitting gives the whole text to the member at the turn's own first corner.
TEST_F(TableGrid, SplittingGivesTheTextToTheKeyMemberOfTheTurn) {
  const std::pair<int, int> key[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  for (int q = 0; q < 4; ++q) {
    SCOPED_TRACE(q);
    auto t = MakeTable(2, 2, {0, 0, 200, 200});
    SetText(CellAt(*t, 1, 1), u"K");
    SelectBlock(*t, 0, 0, 1, 1);
    t->CombineCells();
    t->m_nQuarterTurns = q;
    t->SelectCell(CellAt(*t, 0, 0), false, false, nullptr);
    t->SplitCells();
    ASSERT_EQ(t->m_lstCells.size(), 4u);
    for (int r = 0; r < 2; ++r)
      for (int col = 0; col < 2; ++col)
        EXPECT_EQ(CellAt(*t, r, col)->m_pText->m_strText, (std::pair{r, col} == key[q] ? u"K" : u"")) << r << col;
  }
}

TEST_F(TableGrid, MergedFillsAndSplitsGiveTheTextToTheFirstMember) {
  auto t = MakeTable(2, 2, {0, 0, 200, 200});
  CellAt(*t, 0, 0)->SetColorIndex(3);
  CellAt(*t, 1, 0)->SetColorIndex(3);
  CellAt(*t, 0, 1)->SetColorIndex(4);
  SetText(CellAt(*t, 1, 0), u"below");
  SelectBlock(*t, 0, 0, 1, 0);
  t->CombineCells();
  EXPECT_EQ(CellAt(*t, 0, 0)->m_nColorIndex, 3) << "one fill among the members stays";
  SelectBlock(*t, 0, 0, 1, 1);
  t->CombineCells();
  EXPECT_EQ(CellAt(*t, 1, 1)->m_nColorIndex, 0) << "different fills leave none";
  EXPECT_EQ(Block(*t, 0, 0), (Rect{0, 0, 1, 1})) << "a merged cell hands over its members";
  t->SelectCell(CellAt(*t, 0, 0), false, false, nullptr);
  t->SplitCells();
  EXPECT_EQ(t->m_lstCells.size(), 4u);
  EXPECT_EQ(CellAt(*t, 0, 0)->m_pText->m_strText, u"below");
  EXPECT_EQ(CellAt(*t, 1, 0)->m_pText->m_strText, u"") << "the other members come out empty";
  // A member too small for the merged cell's margins refuses the split.
  SelectBlock(*t, 0, 0, 0, 1);
  t->CombineCells();
  CellAt(*t, 0, 0)->m_dHorzMargin = 60;
  t->SelectCell(CellAt(*t, 0, 0), false, false, nullptr);
  t->SplitCells();
  EXPECT_EQ(shown, (std::vector<unsigned>{34161}));
  EXPECT_EQ(t->m_lstCells.size(), 3u);
}

TEST_F(TableGrid, InsertAndDeleteAroundMergedCells) {
  struct Case {
    const char* name;
    int rows, columns;
    Rect table;
    Rect merge;      // first column, first row, last column, last row; empty for none
    Rect selection;  // the same for the selected cells
    bool insert;
    int kind;
    bool changed;
    std::vector<unsigned> messages;
    int rowsAfter, columnsAfter;
    Rect mergedAfter;  // the block of the merged cell at its first grid cell after the edit
    int fillAfter = 3;
  } cases[] = {
      {"a column through a merged cell widens it and loses its fill", 2, 3, {0, 0, 600, 200}, {0, 0, 1, 0},
       {1, 1, 1, 1}, true, 1, true, {}, 2, 4, {0, 0, 2, 0}, 0},
      {"a row above the selection", 2, 2, {0, 0, 200, 400}, {0, 0, 1, 0}, {0, 1, 0, 1}, true, 0, true, {}, 3, 2,
       {0, 0, 1, 0}},
      {"20 columns are the most", 1, 20, {0, 0, 8000, 100}, {}, {0, 0, 0, 0}, true, 1, false, {34186}, 1, 20, {}},
      {"20 rows are the most", 20, 1, {0, 0, 100, 8000}, {}, {0, 0, 0, 0}, true, 0, false, {34185}, 20, 1, {}},
      {"no room for another row", 3, 1, {0, 0, 100, 70}, {}, {0, 0, 0, 0}, true, 0, false, {34187}, 3, 1, {}},
      {"deleting a column a merged cell spans shrinks it", 2, 3, {0, 0, 600, 200}, {0, 0, 2, 0}, {1, 1, 1, 1}, false, 1,
       true, {}, 2, 2, {0, 0, 1, 0}},
      {"a merged cell left with one cell becomes a single cell", 2, 2, {0, 0, 400, 200}, {0, 0, 1, 0}, {1, 1, 1, 1},
       false, 1, true, {}, 2, 1, {0, 0, 0, 0}},
      {"every column cannot go", 2, 2, {0, 0, 400, 200}, {}, {0, 0, 1, 0}, false, 1, false, {34188}, 2, 2, {}},
      {"the only column is kept silently", 2, 1, {0, 0, 400, 200}, {}, {0, 0, 0, 0}, false, 1, false, {}, 2, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto t = MakeTable(c.rows, c.columns, c.table);
    SetText(CellAt(*t, 0, 0), u"keep");
    if (!(c.merge == Rect{})) {
      SelectBlock(*t, c.merge.top, c.merge.left, c.merge.bottom, c.merge.right);
      t->CombineCells();
      t->SetColorIndex(3);
    }
    SelectBlock(*t, c.selection.top, c.selection.left, c.selection.bottom, c.selection.right);
    shown.clear();
    const bool changed = c.insert ? t->InsertRowOrColumn(c.kind) : t->DeleteRowOrColumn(c.kind);
    EXPECT_EQ(changed, c.changed);
    EXPECT_EQ(shown, c.messages);
    EXPECT_EQ(t->m_nRows, c.rowsAfter);
    EXPECT_EQ(t->m_nColumns, c.columnsAfter);
    EXPECT_EQ(int(t->m_pColLines.size()), c.columnsAfter + 1);
    if (!(c.mergedAfter == Rect{})) {
      EXPECT_EQ(Block(*t, 0, 0), c.mergedAfter);
    }
    if (c.changed) {
      EXPECT_EQ(t->m_lstSelCells.size(), 1u) << "one cell is selected again";
      EXPECT_EQ(t->m_pRowLines.front(), t->m_rcPosition.top + 5) << "the grid keeps the table's frame";
      EXPECT_EQ(t->m_pColLines.back(), t->m_rcPosition.right - 5);
      EXPECT_EQ(CellAt(*t, 0, 0)->m_pText->m_strText, u"keep");
    }
    if (!(c.merge == Rect{})) {
      EXPECT_EQ(CellAt(*t, 0, 0)->m_nColorIndex, c.fillAfter);
    }
  }
}

TEST_F(TableGrid, EqualRowsAndColumnsShareTheSpanAndKeepTheirMinimum) {
  struct Case {
    std::vector<int> lines;
    double margin;  // of the cell in the third column
    std::vector<int> widths;
  } cases[] = {
      {{5, 105, 305, 605}, 0, {200, 200, 200}},
      // A column whose cells need 250 keeps it; the others share the rest.
      {{5, 105, 305, 605}, 120, {175, 175, 250}},
  };
  for (const Case& c : cases) {
    auto t = MakeTable(1, 3, {0, 0, 610, 300});
    t->m_pColLines = t->m_pTrackColLines = c.lines;
    t->UpdateCells();
    CellAt(*t, 0, 2)->m_dHorzMargin = c.margin;
    SelectBlock(*t, 0, 0, 0, 2);
    EXPECT_TRUE(t->EqualizeRowsOrColumns(1));
    EXPECT_EQ(Widths(t->m_pColLines), c.widths);
    EXPECT_EQ(t->m_lstSelCells.size(), 3u);
  }
  auto t = MakeTable(2, 2, {0, 0, 200, 200});
  t->SelectCell(CellAt(*t, 0, 0), false, false, nullptr);
  EXPECT_FALSE(t->EqualizeRowsOrColumns(1)) << "one single cell";
}

TEST_F(TableGrid, ArrowKeysMoveAndGrowTheSelectionOverMergedCells) {
  struct Case {
    const char* name;
    Rect start;  // selected block, anchor at its first cell
    int key;
    bool shift;
    Rect after;
  } cases[] = {
      {"right moves one cell", {0, 0, 0, 0}, 39, false, {1, 0, 1, 0}},
      {"left stops at the edge", {0, 0, 0, 0}, 37, false, {0, 0, 0, 0}},
      {"shift right grows", {0, 0, 0, 0}, 39, true, {0, 0, 1, 0}},
      // The merged cell over (1..2, 2) is swallowed whole: growing down takes both of its rows.
      {"shift down grows over the merged cell", {2, 0, 2, 0}, 40, true, {2, 0, 2, 2}},
      {"shift left from the anchor's right edge shrinks", {2, 0, 3, 0}, 37, true, {2, 0, 2, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto t = MakeTable(4, 4, {0, 0, 400, 400});
    SelectBlock(*t, 1, 2, 2, 2);
    t->CombineCells();
    SelectBlock(*t, c.start.top, c.start.left, c.start.bottom, c.start.right);
    CDocumentView view;
    t->TrackCellSelection(c.key, 1, c.shift, &view);
    EXPECT_EQ(t->GetCellRange(&t->m_lstSelCells), c.after);
  }
  // From a merged cell over rows and columns 1..2 a key steps from the block's own edge: left and
  // up from its first row and column, right from its last column, down from its last row.
  struct FromMerged {
    int key;
    bool shift;
    Rect after;
  } fromMerged[] = {
      {37, false, {0, 1, 0, 1}}, {38, false, {1, 0, 1, 0}}, {39, false, {3, 1, 3, 1}},
      {40, false, {1, 3, 1, 3}}, {39, true, {1, 1, 3, 2}},
  };
  for (const FromMerged& c : fromMerged) {
    SCOPED_TRACE(c.key);
    auto t = MakeTable(4, 4, {0, 0, 400, 400});
    SelectBlock(*t, 1, 1, 2, 2);
    t->CombineCells();
    ASSERT_EQ(t->m_lstSelCells.size(), 1u);
    CDocumentView view;
    t->TrackCellSelection(c.key, 1, c.shift, &view);
    EXPECT_EQ(t->GetCellRange(&t->m_lstSelCells), c.after);
  }
}

TEST_F(TableGrid, CellTextIsLaidOutByTheTextBox) {
  auto t = MakeTable(1, 1, {0, 0, 400, 110});
  CTableCellBase* cell = CellAt(*t, 0, 0);
  cell->m_pText->m_strFaceName = u"Liberation Sans";
  SetText(cell, u"Wide text");
  cell->m_nCharHeight = 50;
  cell->m_dCharSpacing = 8.0;
  struct Case {
    int horz, vert;
    bool mirror;
    int left, right;  // of the text's base rectangle, -1 for "the cell's edge"
  } cases[] = {{0, 0, false, 10, -1}, {2, 0, false, -1, 390}, {0, 0, true, -1, 390}};
  for (const Case& c : cases) {
    cell->m_nHorzAlign = c.horz;
    cell->m_nVertAlign = c.vert;
    cell->m_pText->m_bMirror = c.mirror;
    cell->LayoutText();
    const Rect b = cell->m_pText->m_rcBase;
    if (c.left >= 0) {
      EXPECT_EQ(b.left, c.left);
    }
    if (c.right >= 0) {
      EXPECT_EQ(b.right, c.right);
    }
    EXPECT_EQ(b.top, 10);
    EXPECT_EQ(b.bottom - b.top, 50);
    EXPECT_LT(b.right - b.left, 390) << "narrower than the cell";
  }
  // Too long for the cell at its pitch: the pitch drops in steps of 0.1, or the characters are
  // squeezed once even pitch 0 is too wide.
  cell->m_pText->m_bMirror = 0;
  SetText(cell, u"Much too wide for this cell, even at pitch nought");
  cell->LayoutText();
  EXPECT_LT(cell->m_pText->m_nWidthRatio, 100);
  EXPECT_EQ(cell->m_pText->m_bAlignBorder, 0) << "left aligned text clears the fit flag after the squeeze";
  // Two lines in a cell too low for them share its height.
  cell->m_pText->m_aLines = {u"a", u"b"};
  cell->m_pText->m_nLineCount = 2;
  cell->m_nCharHeight = 80;
  cell->LayoutText();
  EXPECT_EQ(cell->m_pText->m_nCharHeight, 45);
  EXPECT_EQ(cell->m_pText->m_dLineSpacing, 0.0);
  // Margins larger than the cell leave an empty rectangle, not a failure.
  cell->m_dHorzMargin = 500;
  cell->LayoutText();
  EXPECT_EQ(cell->m_pText->m_rcBase.right - cell->m_pText->m_rcBase.left, 0);
}

}  // namespace

namespace {

// Sizing handles turn with the table's tracking angle; ruled lines show their own cursors.
TEST_F(TableGrid, HandleCursorsFollowTheAngleAndTheLines) {
  auto t = MakeTable(2, 3, {0, 0, 300, 200});
  struct Case {
    int angle, handle, cursor;
  } cases[] = {
      {0, 1, kCursorSizeNWSE},   {0, 2, kCursorSizeNS},       {0, 4, kCursorSizeWE},
      {90, 1, kCursorSizeNESW},  {90, 2, kCursorSizeWE},      {45, 1, kCursorSizeWE},
      {0, 9, kCursorRotation},   {0, 10, kCursorCross},       {0, 11, 190},
      {0, 13, 190},              {0, 14, 191},                {0, 17, 191},
      {0, 18, kCursorArrow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.angle << " " << c.handle);
    t->m_nTrackAngle = c.angle;
    EXPECT_EQ(t->GetHandleCursor(c.handle), c.cursor);
  }
  EXPECT_EQ(t->GetHandleCount(), 17);
}

// A merged cell whose first cell goes with a deleted column loses its text; the cell left of it
// keeps the merged cell's layout.
TEST_F(TableGrid, DeletingTheFirstCellOfAMergedCellClearsItsText) {
  auto t = MakeTable(2, 3, {0, 0, 600, 200});
  SelectBlock(*t, 0, 0, 0, 1);
  t->CombineCells();
  CTableCellBase* merged = CellAt(*t, 0, 0);
  SetText(merged, u"M");
  merged->m_dHorzMargin = 6;
  SelectBlock(*t, 1, 0, 1, 0);
  ASSERT_TRUE(t->DeleteRowOrColumn(1));
  CTableCellBase* left = CellAt(*t, 0, 0);
  ASSERT_NE(dynamic_cast<CTableCell*>(left), nullptr) << "one member left: a single cell";
  EXPECT_EQ(left->m_pText->m_strText, u"");
  EXPECT_EQ(left->m_pText->m_nLineCount, 0);
  EXPECT_DOUBLE_EQ(left->m_dHorzMargin, 6);
}

// Three lines spread over the whole cell when distributed, or centred with at most the cell's
// line spacing between them; a line too wide at the cell's pitch keeps the largest pitch that
// fits.
TEST_F(TableGrid, CellLinesSpreadOrCentreAndThePitchDropsOnlyAsFarAsNeeded) {
  auto t = MakeTable(1, 1, {0, 0, 400, 310});
  CTableCellBase* cell = CellAt(*t, 0, 0);
  cell->m_pText->m_strFaceName = u"Liberation Sans";
  SetText(cell, u"a");
  cell->m_pText->m_aLines = {u"a", u"b", u"c"};
  cell->m_pText->m_nLineCount = 3;
  cell->m_nCharHeight = 50;
  cell->m_dLineSpacing = 5;
  struct Case {
    int vert;
    double gap;
    int top, bottom;
  } cases[] = {{3, 70.0, 10, 300}, {1, 5.0, 75, 235}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vert);
    cell->m_nVertAlign = c.vert;
    cell->LayoutText();
    EXPECT_DOUBLE_EQ(cell->m_pText->m_dLineSpacing, c.gap);
    EXPECT_EQ(cell->m_pText->m_rcBase.top, c.top);
    EXPECT_EQ(cell->m_pText->m_rcBase.bottom, c.bottom);
  }
  // The width of the line at pitch 0 on a wide cell, then a cell 30 wider than that.
  auto wide = MakeTable(1, 1, {0, 0, 2000, 110});
  CTableCellBase* probe = CellAt(*wide, 0, 0);
  probe->m_pText->m_strFaceName = u"Liberation Sans";
  SetText(probe, u"Wide text");
  probe->m_nCharHeight = 50;
  probe->LayoutText();
  const int bare = probe->m_pText->m_rcBase.right - probe->m_pText->m_rcBase.left;
  auto narrow = MakeTable(1, 1, {0, 0, bare + 50, 110});
  CTableCellBase* fit = CellAt(*narrow, 0, 0);
  fit->m_pText->m_strFaceName = u"Liberation Sans";
  SetText(fit, u"Wide text");
  fit->m_nCharHeight = 50;
  fit->m_dCharSpacing = 8.0;
  fit->LayoutText();
  CDrawText& text = *fit->m_pText;
  const int avail = bare + 30;
  EXPECT_GT(text.m_dPitch, 0.0);
  EXPECT_LT(text.m_dPitch, 8.0);
  EXPECT_EQ(text.m_nWidthRatio, 100) << "not squeezed";
  EXPECT_LE(text.m_rcBase.right - text.m_rcBase.left, avail);
  const double found = text.m_dPitch;
  text.m_dPitch = found + 0.2;
  Rect r{10, 10, 10 + avail, 100};
  text.FitRectToText(r);
  EXPECT_GT(r.right - r.left, avail) << "a larger pitch would not fit";
}

// A merged cell of members with different output modes has none of its own; its first cell
// skips members marked removed, its last does not.
TEST_F(TableGrid, MergedCellsSpanTheirMembers) {
  CTableUnionCell merged;
  const Rect rects[] = {{10, 10, 90, 90}, {110, 10, 190, 90}};
  for (int c = 0; c < 2; ++c) {
    auto cell = std::make_unique<CTableCell>(rects[c]);
    cell->m_nRow = 0;
    cell->m_nColumn = c;
    cell->m_nOutputMode = c + 1;
    merged.AddCell(std::move(cell));
  }
  EXPECT_EQ(merged.m_nOutputMode, 0);
  EXPECT_EQ(merged.m_rcBase, (Rect{10, 10, 190, 90}));
  int row = 0, column = 0;
  merged.m_lstCells.front()->m_nColumn = -1;
  merged.GetFirstRowColumn(&row, &column);
  EXPECT_EQ(Rect({column, row, 0, 0}), (Rect{1, 0, 0, 0}));
  merged.MarkRangeRemoved(false, 0, 0);
  merged.GetFirstRowColumn(&row, &column);
  EXPECT_EQ(Rect({column, row, 0, 0}), (Rect{-1, -1, 0, 0}));
  merged.GetLastRowColumn(&row, &column);
  EXPECT_EQ(Rect({column, row, 0, 0}), (Rect{1, -1, 0, 0}));
}

// Shift+Right with the selection left of the anchor gives up its first column; a step a merged
// cell swallows is taken again. A selection rectangle without width or height still selects.
TEST_F(TableGrid, ShiftStepsShrinkFromTheFarSideAndThinRectanglesSelect) {
  for (bool merged : {false, true}) {
    SCOPED_TRACE(merged ? "merged" : "single");
    auto t = MakeTable(1, 4, {0, 0, 400, 100});
    if (merged) {
      SelectBlock(*t, 0, 1, 0, 2);
      t->CombineCells();
    }
    CTableCellBase* anchor = CellAt(*t, 0, 3);
    t->SelectCell(anchor, false, false, nullptr);
    t->SelectCell(CellAt(*t, 0, 1), true, false, nullptr);
    t->SelectCell(CellAt(*t, 0, 2), true, false, nullptr);
    ASSERT_EQ(t->GetCellRange(&t->m_lstSelCells), (Rect{1, 0, 3, 0}));
    CDocumentView view;
    t->TrackCellSelection(39, 1, true, &view);
    EXPECT_EQ(t->GetCellRange(&t->m_lstSelCells), merged ? (Rect{3, 0, 3, 0}) : (Rect{2, 0, 3, 0}));
    EXPECT_EQ(t->m_lstSelCells.front(), anchor);
  }
  auto t = MakeTable(1, 2, {0, 0, 200, 100});
  t->SelectCellsInRect({50, 20, 50, 80}, false, nullptr);
  EXPECT_EQ(t->GetCellRange(&t->m_lstSelCells), (Rect{0, 0, 0, 0}));
  t->SelectCellsInRect({20, 50, 180, 50}, false, nullptr);
  EXPECT_EQ(t->GetCellRange(&t->m_lstSelCells), (Rect{0, 0, 1, 0}));
}

}  // namespace

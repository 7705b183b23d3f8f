// The layout view's table commands: merging and splitting cells, inserting, deleting and
// equalising rows and columns and their sizes, each one undo step; aligning objects placed over
// a table into the cell selected last, with the margins of the "Table Cell Alignment" dialog.

#include <algorithm>

#include "design/document/object_traits.h"
#include "design/document/tavik_doc.h"
#include "design/shell/tavik_app.h"
#include "design/view/dialogs/table_cell_align_margin_dlg.h"
#include "design/view/tavik_view.h"
#include "design/view/tools/draw_tools.h"
#include "platform/ui/message_box.h"

using namespace menu_item;

namespace {

constexpr unsigned kMsgFixedObject = 43060;

void LogCommand(unsigned id) { theApp().m_commandLog.Write(id, u""); }

// Where an alignment places an object inside the cell: 0 left or top, 1 centre, 2 right or bottom.
struct CellPlace {
  int horizontal, vertical;
};

CellPlace PlaceOf(unsigned id) {
  const int k = int(id - ID_TABLE_CELL_ALIGN_TOP_LEFT);
  return {k % 3, k / 3};
}

}  // namespace

// --- the conditions ---

CFrame* CTavikView::SingleTableWithCells() const {
  if (CDrawTool::s_nCurrentShape != kCellShape || m_selection.size() != 1) return nullptr;
  CFrame* table = m_selection.front();
  if (!IsObjectKind(table, ObjectKind::Table) || TableSelectedCellCount(table) == 0) return nullptr;
  return table;
}

bool CTavikView::DistributeRuleHolds(bool columns) const {
  const CFrame* table = SingleTableWithCells();
  if (table == nullptr) return false;
  const TableCellState s = GetTableCellState(table);
  if (s.onlyAPlainCell) return false;
  // The screen's columns are the table's rows once it is turned a quarter.
  const bool turned = s.quarterTurns == 1 || s.quarterTurns == 3;
  const bool tableColumns = columns != turned;
  return tableColumns ? s.firstColumn != s.lastColumn : s.firstRow != s.lastRow;
}

// --- the structure commands ---

void CTavikView::RunTableCommand(unsigned id, TableCommand command, bool alwaysChanged) {
  LogCommand(id);
  CFrame* table = SingleTableWithCells();
  if (table == nullptr) return;
  BeginUndoStep();
  const bool changed = RunTableEdit(table, command, this);
  if (changed || alwaysChanged) {
    InvalidateDocRect(table->m_rcPosition);
    EndUndoStep(true);
    if (m_pDoc != nullptr) m_pDoc->SetModifiedFlag(true);
  }
}

void CTavikView::OnObjectTableCombine() {
  if (SingleTableWithCells() != nullptr && TableSelectedCellCount(SingleTableWithCells()) < 2) {
    LogCommand(ID_TABLE_MERGE_CELLS);
    return;
  }
  RunTableCommand(ID_TABLE_MERGE_CELLS, TableCommand::combine, true);
  SyncTextToolState();
}

void CTavikView::OnUpdateObjectTableCombine(plat::CmdUI& ui) {
  const CFrame* table = SingleTableWithCells();
  ui.Enable(table != nullptr && TableSelectedCellCount(table) >= 2);
}

void CTavikView::OnObjectTableUncombine() {
  const CFrame* table = SingleTableWithCells();
  if (table != nullptr && !GetTableCellState(table).mergedCellSelected) {
    LogCommand(ID_TABLE_UNMERGE_CELLS);
    return;
  }
  RunTableCommand(ID_TABLE_UNMERGE_CELLS, TableCommand::split, true);
}

void CTavikView::OnUpdateObjectTableUncombine(plat::CmdUI& ui) {
  const CFrame* table = SingleTableWithCells();
  ui.Enable(table != nullptr && GetTableCellState(table).mergedCellSelected);
}

void CTavikView::OnObjectTableInsertRow() {
  RunTableCommand(ID_TABLE_INSERT_ROW, TableCommand::insertRow, false);
  SyncTextToolState();
}

void CTavikView::OnObjectTableInsertCol() {
  RunTableCommand(ID_TABLE_INSERT_COLUMN, TableCommand::insertColumn, false);
  SyncTextToolState();
}

void CTavikView::OnUpdateObjectTableInsert(plat::CmdUI& ui) { ui.Enable(SingleTableWithCells() != nullptr); }

void CTavikView::OnObjectTableDeleteRow() {
  const CFrame* table = SingleTableWithCells();
  if (table != nullptr && GetTableCellState(table).rows == 1) {
    LogCommand(ID_TABLE_DELETE_ROWS);
    return;
  }
  RunTableCommand(ID_TABLE_DELETE_ROWS, TableCommand::deleteRow, false);
  SyncTextToolState();
}

void CTavikView::OnUpdateObjectTableDeleteRow(plat::CmdUI& ui) {
  const CFrame* table = SingleTableWithCells();
  ui.Enable(table != nullptr && GetTableCellState(table).rows > 1);
}

void CTavikView::OnObjectTableDeleteCol() {
  const CFrame* table = SingleTableWithCells();
  if (table != nullptr && GetTableCellState(table).columns == 1) {
    LogCommand(ID_TABLE_DELETE_COLUMNS);
    return;
  }
  RunTableCommand(ID_TABLE_DELETE_COLUMNS, TableCommand::deleteColumn, false);
  SyncTextToolState();
}

void CTavikView::OnUpdateObjectTableDeleteCol(plat::CmdUI& ui) {
  const CFrame* table = SingleTableWithCells();
  ui.Enable(table != nullptr && GetTableCellState(table).columns > 1);
}

void CTavikView::EqualizeCommand(unsigned id, bool columns) {
  if (!DistributeRuleHolds(columns)) {
    LogCommand(id);
    return;
  }
  const TableCellState s = GetTableCellState(SingleTableWithCells());
  const bool turned = s.quarterTurns == 1 || s.quarterTurns == 3;
  RunTableCommand(id, columns != turned ? TableCommand::equalizeColumns : TableCommand::equalizeRows, false);
}

void CTavikView::OnObjectTableEqualityRow() { EqualizeCommand(ID_TABLE_DISTRIBUTE_ROWS, false); }
void CTavikView::OnObjectTableEqualityCol() { EqualizeCommand(ID_TABLE_DISTRIBUTE_COLUMNS, true); }
void CTavikView::OnUpdateObjectTableEqualityRow(plat::CmdUI& ui) { ui.Enable(DistributeRuleHolds(false)); }
void CTavikView::OnUpdateObjectTableEqualityCol(plat::CmdUI& ui) { ui.Enable(DistributeRuleHolds(true)); }

// The table asks for the size and takes its own undo step.
void CTavikView::OnObjectTableCellHeight() {
  LogCommand(ID_TABLE_ROW_HEIGHT);
  if (CFrame* table = SingleTableWithCells()) RunTableEdit(table, TableCommand::rowHeight, this);
}

void CTavikView::OnObjectTableCellWidth() {
  LogCommand(ID_TABLE_COLUMN_WIDTH);
  if (CFrame* table = SingleTableWithCells()) RunTableEdit(table, TableCommand::columnWidth, this);
}

void CTavikView::OnTableMenuButton() {}

// --- objects aligned in the cell ---

void CTavikView::OnUpdateTableCellAlign(plat::CmdUI& ui) { ui.Enable(CellAlignRuleHolds()); }

bool CTavikView::CellAlignRuleHolds() const {
  if (m_selection.size() < 2) return false;
  const bool table = std::any_of(m_selection.begin(), m_selection.end(),
                                 [](const CFrame* o) { return IsObjectKind(o, ObjectKind::Table); });
  return table && (CDrawTool::s_nCurrentShape == kCellShape || IsTableCellSelection());
}

void CTavikView::AlignInCell(unsigned id) {
  LogCommand(id);
  const CellPlace place = PlaceOf(id);
  BeginUndoStep();
  plat::Rect cell;
  bool changed = false;
  const std::vector<CFrame*> objects = m_selection;
  for (CFrame* obj : objects) {
    if (IsObjectKind(obj, ObjectKind::Table) && TableSelectedCellCount(obj) > 0) {
      cell = TableCurrentCellRect(obj);
      continue;
    }
    if (obj->m_nFixPosition != 0) {
      plat::MessageBoxById(kMsgFixedObject, plat::MB_OK, this);
      return;
    }
    const plat::Rect& o = obj->m_rcPosition;
    int dx = 0, dy = 0;
    switch (place.horizontal) {
      case 0: dx = cell.left + m_nCellMarginLeft - o.left; break;
      case 1: dx = (cell.left + cell.right) / 2 - (o.left + o.right) / 2; break;
      default: dx = cell.right - m_nCellMarginRight - o.right; break;
    }
    switch (place.vertical) {
      case 0: dy = cell.top + m_nCellMarginTop - o.top; break;
      case 1: dy = (cell.top + cell.bottom) / 2 - (o.top + o.bottom) / 2; break;
      default: dy = cell.bottom - m_nCellMarginBottom - o.bottom; break;
    }
    obj->Offset(dx, dy);
    // The object comes to the front, over the table.
    if (m_pDoc != nullptr) {
      auto& list = m_pDoc->m_objects;
      const auto it = std::find_if(list.begin(), list.end(), [obj](const auto& p) { return p.get() == obj; });
      if (it != list.end()) std::rotate(it, it + 1, list.end());
    }
    changed = true;
  }
  InvalidateDocRect(cell);
  EndUndoStep(changed);
  InvalidateAll();
  if (m_pDoc != nullptr) m_pDoc->SetModifiedFlag(true);
  CDrawTool::s_nCurrentShape = kCellShape;
}

void CTavikView::OnTableCellAlignTopLeft() { AlignInCell(ID_TABLE_CELL_ALIGN_TOP_LEFT); }
void CTavikView::OnTableCellAlignTopCenter() { AlignInCell(ID_TABLE_CELL_ALIGN_TOP_LEFT + 1); }
void CTavikView::OnTableCellAlignTopRight() { AlignInCell(ID_TABLE_CELL_ALIGN_TOP_LEFT + 2); }
void CTavikView::OnTableCellAlignMidLeft() { AlignInCell(ID_TABLE_CELL_ALIGN_TOP_LEFT + 3); }
void CTavikView::OnTableCellAlignMidCenter() { AlignInCell(ID_TABLE_CELL_ALIGN_TOP_LEFT + 4); }
void CTavikView::OnTableCellAlignMidRight() { AlignInCell(ID_TABLE_CELL_ALIGN_TOP_LEFT + 5); }
void CTavikView::OnTableCellAlignBtmLeft() { AlignInCell(ID_TABLE_CELL_ALIGN_TOP_LEFT + 6); }
void CTavikView::OnTableCellAlignBtmCenter() { AlignInCell(ID_TABLE_CELL_ALIGN_TOP_LEFT + 7); }
void CTavikView::OnTableCellAlignBtmRight() { AlignInCell(ID_TABLE_CELL_ALIGN_TOP_LEFT + 8); }

void CTavikView::OnTableCellMargin() {
  LogCommand(ID_TABLECELL_MARGIN);
  CTableCellAlignMarginDlg dlg(this);
  dlg.m_fTopMargin = CTavikApp::TenthMmToInch(m_nCellMarginTop);
  dlg.m_fBottomMargin = CTavikApp::TenthMmToInch(m_nCellMarginBottom);
  dlg.m_fLeftMargin = CTavikApp::TenthMmToInch(m_nCellMarginLeft);
  dlg.m_fRightMargin = CTavikApp::TenthMmToInch(m_nCellMarginRight);
  if (dlg.DoModal() != plat::IDOK) return;
  m_nCellMarginTop = CTavikApp::InchToTenthMm(dlg.m_fTopMargin);
  m_nCellMarginBottom = CTavikApp::InchToTenthMm(dlg.m_fBottomMargin);
  m_nCellMarginLeft = CTavikApp::InchToTenthMm(dlg.m_fLeftMargin);
  m_nCellMarginRight = CTavikApp::InchToTenthMm(dlg.m_fRightMargin);
  theApp().SetRegSetting(38, std::uint32_t(m_nCellMarginTop));
  theApp().SetRegSetting(39, std::uint32_t(m_nCellMarginBottom));
  theApp().SetRegSetting(40, std::uint32_t(m_nCellMarginLeft));
  theApp().SetRegSetting(41, std::uint32_t(m_nCellMarginRight));
  InvalidateAll();
}

void CTavikView::OnCellAlignRefresh() {
  InvalidateAll();
  if (m_pDoc != nullptr) m_pDoc->SetModifiedFlag(true);
}

std::vector<plat::CommandMap::Entry> CTavikView::TableCommandEntries() {
  using V = CTavikView;
  return {
      plat::on::Command(ID_TABLE_MERGE_CELLS, &V::OnObjectTableCombine),
      plat::on::Update(ID_TABLE_MERGE_CELLS, &V::OnUpdateObjectTableCombine),
      plat::on::Command(ID_TABLE_UNMERGE_CELLS, &V::OnObjectTableUncombine),
      plat::on::Update(ID_TABLE_UNMERGE_CELLS, &V::OnUpdateObjectTableUncombine),
      plat::on::Command(ID_TABLE_INSERT_ROW, &V::OnObjectTableInsertRow),
      plat::on::Update(ID_TABLE_INSERT_ROW, &V::OnUpdateObjectTableInsert),
      plat::on::Command(ID_TABLE_INSERT_COLUMN, &V::OnObjectTableInsertCol),
      plat::on::Update(ID_TABLE_INSERT_COLUMN, &V::OnUpdateObjectTableInsert),
      plat::on::Command(ID_TABLE_DELETE_ROWS, &V::OnObjectTableDeleteRow),
      plat::on::Update(ID_TABLE_DELETE_ROWS, &V::OnUpdateObjectTableDeleteRow),
      plat::on::Command(ID_TABLE_DELETE_COLUMNS, &V::OnObjectTableDeleteCol),
      plat::on::Update(ID_TABLE_DELETE_COLUMNS, &V::OnUpdateObjectTableDeleteCol),
      plat::on::Command(ID_TABLE_DISTRIBUTE_ROWS, &V::OnObjectTableEqualityRow),
      plat::on::Update(ID_TABLE_DISTRIBUTE_ROWS, &V::OnUpdateObjectTableEqualityRow),
      plat::on::Command(ID_TABLE_DISTRIBUTE_COLUMNS, &V::OnObjectTableEqualityCol),
      plat::on::Update(ID_TABLE_DISTRIBUTE_COLUMNS, &V::OnUpdateObjectTableEqualityCol),
      plat::on::Command(ID_TABLE_ROW_HEIGHT, &V::OnObjectTableCellHeight),
      plat::on::Update(ID_TABLE_ROW_HEIGHT, &V::OnUpdateObjectTableInsert),
      plat::on::Command(ID_TABLE_COLUMN_WIDTH, &V::OnObjectTableCellWidth),
      plat::on::Update(ID_TABLE_COLUMN_WIDTH, &V::OnUpdateObjectTableInsert),
      plat::on::Command(ID_TABLE_CELL_ALIGN_TOP_LEFT, &V::OnTableCellAlignTopLeft),
      plat::on::Command(ID_TABLE_CELL_ALIGN_TOP_LEFT + 1, &V::OnTableCellAlignTopCenter),
      plat::on::Command(ID_TABLE_CELL_ALIGN_TOP_LEFT + 2, &V::OnTableCellAlignTopRight),
      plat::on::Command(ID_TABLE_CELL_ALIGN_TOP_LEFT + 3, &V::OnTableCellAlignMidLeft),
      plat::on::Command(ID_TABLE_CELL_ALIGN_TOP_LEFT + 4, &V::OnTableCellAlignMidCenter),
      plat::on::Command(ID_TABLE_CELL_ALIGN_TOP_LEFT + 5, &V::OnTableCellAlignMidRight),
      plat::on::Command(ID_TABLE_CELL_ALIGN_TOP_LEFT + 6, &V::OnTableCellAlignBtmLeft),
      plat::on::Command(ID_TABLE_CELL_ALIGN_TOP_LEFT + 7, &V::OnTableCellAlignBtmCenter),
      plat::on::Command(ID_TABLE_CELL_ALIGN_TOP_LEFT + 8, &V::OnTableCellAlignBtmRight),
      plat::on::UpdateRange(ID_TABLE_CELL_ALIGN_TOP_LEFT, ID_TABLE_CELL_ALIGN_TOP_LEFT + 8,
                            &V::OnUpdateTableCellAlign),
      plat::on::Command(ID_TABLECELL_MARGIN, &V::OnTableCellMargin),
      plat::on::Command(ID_CELL_ALIGN_REFRESH, &V::OnCellAlignRefresh),
      plat::on::Command(ID_OBJECT_TABLE_MENU, &V::OnTableMenuButton),
      plat::on::Command(ID_OBJECT_TABLE_INSERT_MENU, &V::OnTableMenuButton),
      plat::on::Command(ID_OBJECT_TABLE_DELETE_MENU, &V::OnTableMenuButton),
      plat::on::Command(ID_OBJECT_TABLE_EQUALITY_MENU, &V::OnTableMenuButton),
      plat::on::Command(ID_TABLE_CELL_MENU, &V::OnTableMenuButton),
  };
}

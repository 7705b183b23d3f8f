// The right button in the layout view: a zoom step out in zoom mode, else the selection adjusted
// to the object (or table cell) under the cursor and the context menu of editing or table-cell
// commands, whose chosen item goes to the view as its command.

#include <algorithm>

#include "design/document/draw_tool.h"
#include "design/document/group_frame.h"
#include "design/shell/tavik_app.h"
#include "design/view/tavik_view.h"
#include "design/view/tools/draw_tools.h"
#include "platform/ui/menu.h"

namespace {

using enum ObjectKind;

constexpr int kEditingPopup = 0, kCellPopup = 1;

void SetAll(std::vector<std::pair<unsigned, bool>>& rules, bool enabled) {
  for (auto& rule : rules) rule.second = enabled;
}

// The editing pop-up's items for the view's selection.
std::vector<std::pair<unsigned, bool>> EditingRules(CTavikView& view) {
  const std::vector<CFrame*>& selection = view.m_selection;
  const std::size_t n = selection.size();
  std::vector<std::pair<unsigned, bool>> rules;
  for (unsigned id : {menu_item::ID_EDIT_CUT, menu_item::ID_EDIT_COPY, menu_item::ID_OBJECT_DELETE})
    rules.emplace_back(id, n > 0);
  for (unsigned id : {menu_item::ID_OBJECT_TO_FRONT, menu_item::ID_OBJECT_TO_BACK, menu_item::ID_OBJECT_FORWARD,
                      menu_item::ID_OBJECT_BACKWARD})
    rules.emplace_back(id, n == 1);
  for (unsigned id = menu_item::ID_ALIGN_FIRST; id <= menu_item::ID_ALIGN_LAST; ++id) rules.emplace_back(id, n > 1);
  for (unsigned id : {menu_item::ID_OBJECT_GROUP, ID_OBJECT_BATCH_SETTING, menu_item::ID_SPACING_VERTICAL,
                      menu_item::ID_SPACING_HORIZONTAL})
    rules.emplace_back(id, n > 1);
  plat::CmdUI properties(ID_OBJECT_PROPERTY);
  view.OnUpdateObjectProperty(properties);
  rules.emplace_back(ID_OBJECT_PROPERTY, properties.enabled());
  // Paste follows the clipboard as the paste command's own rule reads it.
  plat::CmdUI paste(menu_item::ID_EDIT_PASTE);
  view.UpdateCommand(paste);
  rules.emplace_back(menu_item::ID_EDIT_PASTE, paste.enabled());
  rules.emplace_back(menu_item::ID_OBJECT_UNGROUP, std::any_of(selection.begin(), selection.end(), [](const CFrame* o) {
                       return dynamic_cast<const CGroupFrame*>(o) != nullptr;
                     }));
  plat::CmdUI bordering(ID_OBJECT_FUCHIDORE);
  view.OnUpdateObjectFuchidore(bordering);
  rules.emplace_back(menu_item::ID_OBJECT_BORDERING, bordering.enabled());
  plat::CmdUI cut(ID_OBJECT_CHN_CUTF);
  view.OnUpdateObjectChnCutf(cut);
  rules.emplace_back(ID_OBJECT_CHN_CUTF, cut.enabled());
  plat::CmdUI print(ID_OBJECT_CHN_PRINTDATA);
  view.OnUpdateObjectChnPrintdata(print);
  rules.emplace_back(ID_OBJECT_CHN_PRINTDATA, print.enabled());
  return rules;
}

}  // namespace

std::vector<std::pair<unsigned, bool>> CellMenuRules(int selectedCells, const TableCellState& cells) {
  const int c = selectedCells;
  // Distribution needs a range of lines: turned a quarter, the table's rows run across.
  bool rows = !(c == 0 || (c == 1 && cells.onlyAPlainCell));
  bool columns = rows;
  const bool sameRow = cells.firstRow == cells.lastRow, sameColumn = cells.firstColumn == cells.lastColumn;
  const bool turned = cells.quarterTurns % 2 != 0;
  rows = rows && !(turned ? sameColumn : sameRow);
  columns = columns && !(turned ? sameRow : sameColumn);
  return {{menu_item::ID_TABLE_INSERT_ROW, c > 0},
          {menu_item::ID_TABLE_INSERT_COLUMN, c > 0},
          {menu_item::ID_TABLE_DELETE_ROWS, c > 0 && cells.rows > 1},
          {menu_item::ID_TABLE_DELETE_COLUMNS, c > 0 && cells.columns > 1},
          {menu_item::ID_TABLE_DISTRIBUTE_ROWS, rows},
          {menu_item::ID_TABLE_DISTRIBUTE_COLUMNS, columns},
          {menu_item::ID_TABLE_MERGE_CELLS, c >= 2},
          {menu_item::ID_TABLE_UNMERGE_CELLS, c > 0 && cells.mergedCellSelected},
          {menu_item::ID_TABLE_ROW_HEIGHT, c > 0},
          {menu_item::ID_TABLE_COLUMN_WIDTH, c > 0}};
}

std::vector<std::pair<unsigned, bool>> CTavikView::ContextMenuRules(plat::Point p, int* popup) {
  const std::size_t n = m_selection.size();
  std::vector<std::pair<unsigned, bool>> rules;
  if (CDrawTool::s_nCurrentShape == kCellShape || IsTableCellSelection()) {
    CFrame* table = m_selection.empty() ? nullptr : m_selection.front();
    const int selectedCells = TableSelectedCellCount(table);
    rules = CellMenuRules(selectedCells, GetTableCellState(table));
    bool aligning = false;
    if (n == 2) {
      CFrame* at = SelectedObjectAt(p);
      if (at != nullptr && at != table) {
        // The object placed in a cell: the editing pop-up, all of it off.
        *popup = kEditingPopup;
        rules = EditingRules(*this);
        SetAll(rules, false);
        return rules;
      }
      aligning = at == table && selectedCells >= 1;
      if (aligning) SetAll(rules, false);
    }
    for (unsigned id = menu_item::ID_CELL_ALIGN_FIRST; id <= menu_item::ID_CELL_ALIGN_LAST; ++id)
      rules.emplace_back(id, aligning);
    rules.emplace_back(ID_TABLE_PROPERTIES, !aligning);
    *popup = kCellPopup;
    return rules;
  }
  *popup = kEditingPopup;
  return EditingRules(*this);
}

void CTavikView::OnRButtonDown(unsigned, plat::Point point) {
  if (m_pDoc == nullptr) return;
  int& shape = CDrawTool::s_nCurrentShape;
  const plat::Point p = ClientToDoc(point);
  if (shape == kZoomShape) {
    if (!IsTableCellSelection()) Select(nullptr, false, true);
    BeginUndoStep();
    ZoomStepAt(p, true);
    return;
  }
  // A left-button drag is under way.
  if (plat::Window::GetCapture() == this) return;
  SetCursor(plat::Cursor::Standard(plat::StandardCursor::Arrow));
  m_ptCursorDoc = p;

  CFrame* obj = m_selection.empty() ? nullptr : SelectedObjectAt(p);
  if (obj == nullptr) obj = m_pDoc->ObjectAt(p);
  if (obj == nullptr) {
    shape = 0;
    Select(nullptr, false, true);
  } else if (!IsSelected(obj)) {
    shape = 0;
    Select(obj, false, true);
  } else if (shape == kCellShape && m_selection.size() == 2) {
    // A table in cell mode and an object placed in one of its cells stay as they are.
  } else if (shape == kCellShape && IsObjectKind(obj, ObjectKind::Table)) {
    if (!PickTableCell(obj, p, this)) shape = 0;
  } else {
    shape = 0;
  }

  int index = kEditingPopup;
  const auto rules = ContextMenuRules(p, &index);
  std::unique_ptr<plat::Menu> menu = plat::Menu::Load(IDR_CONTEXT_MENU);
  plat::Menu* popup = menu != nullptr ? menu->GetSubMenu(index) : nullptr;
  if (popup == nullptr) return;
  for (const auto& [id, enabled] : rules)
    popup->EnableMenuItem(id, enabled && HasCommandHandler(id) ? plat::MF_ENABLED : plat::MF_GRAYED);
  // No route is asked: the rules above decide every item.
  const unsigned chosen = popup->TrackPopupMenu(plat::TPM_RETURNCMD, ClientToScreen(point), nullptr);
  if (chosen == 0) return;
  if (chosen == menu_item::ID_EDIT_PASTE) m_bPasteAtCursor = true;
  SendMessage(plat::WM_COMMAND, chosen, 0);
}

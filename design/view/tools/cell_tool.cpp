// The table cell tool (shape 19): picking and growing the cell selection of the selected table
// with the mouse, adding an object to align in the cell, and the double click.

#include "design/document/object_traits.h"
#include "design/view/cell_align_frame.h"
#include "design/view/tavik_view.h"
#include "design/view/tools/draw_tools.h"

namespace {

// Splits the mouse input of the cell tool between picking cells and the inherited select tool. The
// handlers ask for the selected table, which counts only at the front of a selection of one or two
// objects; the second is the object placed for alignment. A press clears s_selectMode, and a mode
// still None with the capture held and the table selected alone marks the later moves and the
// release as a cell drag. Setting s_nCurrentShape to 0 goes back to the select tool's shape.
CFrame* SelectedTable(const CTavikView* view) {
  const auto& sel = view->m_selection;
  if (sel.empty() || sel.size() > 2 || !IsObjectKind(sel.front(), ObjectKind::Table)) return nullptr;
  return sel.front();
}

}  // namespace

void CSelectCellTool::AddObjectToAlign(CTavikView* view, std::uint32_t flags, plat::Point point) {
  CSelectTool::OnLButtonDown(view, flags | plat::MK_SHIFT, point);
  if (auto* frame = dynamic_cast<CCellAlignFrame*>(CTavikDoc::GetMainFrame())) frame->ShowCellAlignPanel(0, point);
}

void CSelectCellTool::PickCell(CTavikView* view, CFrame* table, std::uint32_t flags, plat::Point point) {
  const plat::Point p = view->ClientToDoc(point);
  // Shift grows the block only when a cell is already selected and no object is placed beside the
  // table; otherwise it picks a single cell like a plain click.
  const bool extend = (flags & plat::MK_SHIFT) != 0 && TableSelectedCellCount(table) > 0 && view->m_selection.size() != 2;
  SelectTableCells(table, extend ? TableCellPick::extend : TableCellPick::only, p, p, view);
  // The base press, not the select tool's, takes the capture and stores s_downPointDoc, the anchor
  // DragCells measures from, without starting a move or resize of the table.
  CDrawTool::OnLButtonDown(view, flags, point);
}

void CSelectCellTool::OnLButtonDown(CTavikView* view, std::uint32_t flags, plat::Point point) {
  CTavikDoc* doc = view->GetDocument();
  if (doc == nullptr) return;
  s_selectMode = SelectMode::None;
  CFrame* table = SelectedTable(view);
  if (table == nullptr) {
    s_nCurrentShape = 0;
    CSelectTool::OnLButtonDown(view, flags, point);
    return;
  }
  const plat::Point p = view->ClientToDoc(point);
  CFrame* at = doc->ObjectAt(p);
  if (at == table) {
    PickCell(view, table, flags, point);
    return;
  }
  if (view->m_selection.size() == 1) {
    // Aligning needs at most one selected cell. With three cells selected, a press on a rectangle
    // only clears the cells and leaves the tool.
    if (at != nullptr && TableSelectedCellCount(table) < 2) {
      AddObjectToAlign(view, flags, point);
      return;
    }
    SelectTableCells(table, TableCellPick::none, p, p, view);
    s_nCurrentShape = 0;
    return;
  }
  CFrame* placed = view->m_selection[1];
  if (at == nullptr) {
    SelectTableCells(table, TableCellPick::none, p, p, view);
    s_nCurrentShape = 0;
    view->DeselectAndRefresh(placed);
    view->DeselectAndRefresh(table);
  } else if (at != placed) {
    // Deselecting the old object first keeps the selection at two; with three, SelectedTable would
    // return null.
    view->DeselectAndRefresh(placed);
    AddObjectToAlign(view, flags, point);
  }
}

bool CSelectCellTool::DragCells(CTavikView* view, plat::Point point) {
  CFrame* table = SelectedTable(view);
  // True here means there is no cell drag to judge, so a caller does not take it for an emptied
  // cell selection.
  if (table == nullptr || view->m_selection.size() != 1) return true;
  const plat::Point p = view->ClientToDoc(point);
  return SelectTableCells(table, TableCellPick::drag, s_downPointDoc, p, view);
}

void CSelectCellTool::OnMouseMove(CTavikView* view, std::uint32_t flags, plat::Point point) {
  if (plat::Window::GetCapture() == view && s_selectMode == SelectMode::None && SelectedTable(view) != nullptr &&
      view->m_selection.size() == 1) {
    DragCells(view, point);
    view->AutoScrollDrag();
    CDrawTool::OnMouseMove(view, flags, point);
    return;
  }
  CSelectTool::OnMouseMove(view, flags, point);
}

void CSelectCellTool::OnLButtonUp(CTavikView* view, std::uint32_t flags, plat::Point point) {
  if (plat::Window::GetCapture() == view && s_selectMode == SelectMode::None && SelectedTable(view) != nullptr &&
      view->m_selection.size() == 1) {
    if (!DragCells(view, point)) s_nCurrentShape = 0;
    // Released directly because CDrawTool::OnLButtonUp would set the shape to 0 after a click
    // without movement, ending the tool on each simple pick.
    plat::Window::ReleaseCapture();
    return;
  }
  // An object added for the alignment was pressed with the select tool; the shape stays.
  CSelectTool::OnLButtonUp(view, flags, point);
  if (SelectedTable(view) != nullptr) s_nCurrentShape = kCellShape;
}

void CSelectCellTool::OnLButtonDblClk(CTavikView* view, std::uint32_t flags, plat::Point point) {
  CTavikDoc* doc = view->GetDocument();
  CFrame* table = SelectedTable(view);
  if (doc == nullptr || table == nullptr || view->m_selection.size() != 1) {
    s_nCurrentShape = 0;
    CSelectTool::OnLButtonDblClk(view, flags, point);
    return;
  }
  const plat::Point p = view->ClientToDoc(point);
  if (doc->ObjectAt(p) != table) {
    SelectTableCells(table, TableCellPick::none, p, p, view);
    s_nCurrentShape = 0;
    CSelectTool::OnLButtonDblClk(view, flags, point);
    return;
  }
  // Exactly one selected cell opens its text; if that edit reports false, or the count differs,
  // the table itself is opened.
  if (TableSelectedCellCount(table) != 1 || !EditTableCellText(table, view)) table->OnOpen(view);
  plat::Rect r = table->m_rcTrackPosition;
  view->ShowSizeText(r);
}

// The record grid's pointer gestures: a double click on the mark column's title clears every print
// mark and one on a single record cell opens it for editing; a press on the mark column's title
// marks or (with Shift alone) unmarks every record, one on a record's mark toggles the selected
// records when the button comes up, one on a field's title drags the selected fields onto the
// label as linked objects of every kind, and a right press on a record's field opens the context
// menu.
#include <algorithm>
#include <memory>
#include <vector>

#include "design/database/csv_dlg.h"
#include "design/document/clip_format.h"
#include "design/document/document_view.h"
#include "design/document/tavik_doc.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/grid_control.h"
#include "platform/ui/menu.h"
#include "platform/ui/tray_icon.h"

bool g_bMarkClickPending = false;

namespace {

constexpr int kMarkColumn = 1;
constexpr int kFirstField = 2;
constexpr int kTextHeight = 60;
constexpr int kPictureSide = 500;
// The pop-up of the grid's context menu: "CSV Pop up 0 - Right click".
constexpr int kContextPopup = 0;

}  // namespace

void CCsvDlg::OnDblClickGrid() {
  const int r = m_grid.GetMouseRow(), c = m_grid.GetMouseCol();
  if (r == 0) {
    if (c != kMarkColumn) return;
    m_grid.SetRedraw(false);
    MarkRow(false, 0);
    m_grid.SetRedraw(true);
  } else if (c >= kFirstField && m_grid.GetCol() == m_grid.GetColSel() && m_grid.GetRow() == m_grid.GetRowSel()) {
    BeginCellEdit();
  }
}

void CCsvDlg::OnMouseDownGrid(int button, int shift, int, int) {
  const int r = m_grid.GetMouseRow(), c = m_grid.GetMouseCol();
  g_bMarkClickPending = false;
  if (button == 1) {
    if (c == kMarkColumn && r == 0) {
      m_grid.SetRedraw(false);
      MarkRow(shift != 1, 0);
      m_grid.SetRedraw(true);
    } else if (c == kMarkColumn && r >= 1) {
      g_bMarkClickPending = true;
    } else if (c >= kFirstField && r == 0) {
      DragSelectedFields();
    }
  } else if (button == 2 && r >= 1 && c >= kFirstField) {
    ShowGridMenu(r, c);
  }
}

void CCsvDlg::OnMouseUpGrid(int, int, int, int) {
  if (!g_bMarkClickPending) return;
  g_bMarkClickPending = false;
  int sel[4];
  GetSelection(sel);
  for (int row = std::max(sel[1], 1); row <= sel[3]; ++row) {
    const bool marked = row - 1 < int(m_pRowFlags.size()) && m_pRowFlags[std::size_t(row - 1)] != 0;
    MarkRow(!marked, row);
  }
}

std::vector<std::unique_ptr<CFrame>> CCsvDlg::MakeFieldObjects() {
  int sel[4];
  GetSelection(sel);
  const int c1 = std::max(sel[0], kFirstField), c2 = sel[2];
  const CTavikDoc* doc = GetDocument();
  const bool prints = doc == nullptr || doc->m_outputMode != 2;
  std::vector<std::unique_ptr<CFrame>> objects;
  for (int c = c1, n = 0; c <= c2; ++c, ++n) objects.push_back(MakeLinkedText(c, 1, kTextHeight * n));
  if (prints) {
    int y = 0;
    for (int c = c1; c <= c2; ++c) {
      objects.push_back(MakeLinkedBarcode(c, 1, y));
      y = objects.back()->m_rcBase.bottom;
    }
    for (int c = c1, n = 0; c <= c2; ++c, ++n) objects.push_back(MakeLinkedImage(c, 1, kPictureSide * n));
  }
  for (int c = c1, n = 0; c <= c2; ++c, ++n) objects.push_back(MakeLinkedSymbol(c, 1, kPictureSide * n));
  return objects;
}

void CCsvDlg::DragSelectedFields() {
  const std::vector<std::unique_ptr<CFrame>> objects = MakeFieldObjects();
  std::vector<CFrame*> list;
  for (const auto& o : objects) list.push_back(o.get());
  // The drop target reads copies of its own; whatever the drag's end, these go with it.
  plat::DoDragDrop(this, DrawObjectClipFormat, WriteClipObjects(list));
}

void CCsvDlg::ShowGridMenu(int row, int col) {
  if (m_gridControl != nullptr) m_gridControl->SetFocus();
  int sel[4];
  GetSelection(sel);
  int first = sel[0], last = sel[2];
  if (col < sel[0] || col > sel[2] || row < sel[1] || row > sel[3]) {
    m_grid.SetRow(row);
    m_grid.SetCol(col);
    first = last = col;
  }
  std::unique_ptr<plat::Menu> menu = plat::Menu::Load(IDR_MENU);
  plat::Menu* popup = menu != nullptr ? menu->GetSubMenu(kContextPopup) : nullptr;
  if (popup == nullptr) return;
  const CTavikDoc* doc = GetDocument();
  const bool cutOnly = doc != nullptr && doc->m_outputMode == 2;
  popup->EnableMenuItem(ID_PASTE, plat::GetClipboardText() ? plat::MF_ENABLED : plat::MF_GRAYED);
  const bool wholeRecords = first == kFirstField && last == m_grid.GetCols() - 1;
  popup->EnableMenuItem(ID_DELETE_ROW, wholeRecords ? plat::MF_ENABLED : plat::MF_GRAYED);
  popup->EnableMenuItem(ID_ADD_BARCODE, cutOnly ? plat::MF_GRAYED : plat::MF_ENABLED);
  popup->EnableMenuItem(ID_ADD_IMAGE, cutOnly ? plat::MF_GRAYED : plat::MF_ENABLED);
  popup->TrackPopupMenu(0, plat::GetCursorPos(), this);
}

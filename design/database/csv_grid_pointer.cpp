// The record grid's pointer gestures: a double click on the mark column's title clears every print
// mark; a press on it marks or (with Shift alone) unmarks every record; a press on a record's mark
// toggles the marks of the selected records when the button comes up; and a press on a field's
// title drags the selected fields onto the label as linked objects, one of each kind per field.
#include <algorithm>
#include <memory>
#include <vector>

#include "design/barcode/draw_bar_code.h"
#include "design/database/csv_dlg.h"
#include "design/document/clip_format.h"
#include "design/document/document_view.h"
#include "design/document/tavik_doc.h"
#include "design/mergetext/draw_merge_text.h"
#include "platform/ui/clipboard.h"

bool g_bMarkTogglePending = false;

namespace {

constexpr int kMarkColumn = 1;
constexpr int kFirstField = 2;
constexpr int kTextHeight = 60;

}  // namespace

void CCsvDlg::OnGridDblClick() {
  const int r = m_grid.GetMouseRow(), c = m_grid.GetMouseCol();
  if (r != 0 || c != kMarkColumn) return;
  m_grid.SetRedraw(false);
  MarkRow(false, 0);
  m_grid.SetRedraw(true);
}

void CCsvDlg::OnGridMouseDown(int button, int shift, int, int) {
  const int r = m_grid.GetMouseRow(), c = m_grid.GetMouseCol();
  g_bMarkTogglePending = false;
  if (button != 1) return;
  if (c == kMarkColumn && r == 0) {
    m_grid.SetRedraw(false);
    MarkRow(shift != 1, 0);
    m_grid.SetRedraw(true);
  } else if (c == kMarkColumn && r >= 1) {
    g_bMarkTogglePending = true;
  } else if (c >= kFirstField && r == 0) {
    DragSelectedFields();
  }
}

void CCsvDlg::OnGridMouseUp(int, int, int, int) {
  if (!g_bMarkTogglePending) return;
  g_bMarkTogglePending = false;
  int sel[4];
  GetSelection(sel);
  for (int row = std::max(sel[1], 1); row <= sel[3]; ++row) {
    const bool marked = row - 1 < int(m_pRowFlags.size()) && m_pRowFlags[std::size_t(row - 1)] != 0;
    MarkRow(!marked, row);
  }
}

std::vector<std::unique_ptr<CFrame>> CCsvDlg::MakeFieldObjects() const {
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
  }
  // The linked image and clipart objects join the list here, after the barcodes, once their
  // classes are part of the program.
  return objects;
}

void CCsvDlg::DragSelectedFields() {
  const std::vector<std::unique_ptr<CFrame>> objects = MakeFieldObjects();
  std::vector<CFrame*> list;
  for (const auto& o : objects) list.push_back(o.get());
  // The drop target reads copies of its own; whatever the drag's end, these go with it.
  plat::DoDragDrop(this, DrawObjectClipFormat, WriteClipObjects(list));
}

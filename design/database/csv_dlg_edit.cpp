// Editing the records in the grid: cut, copy, paste and delete of cells (never on rows marked for
// printing), rows inserted and deleted, print marks, moving with Tab, and the in-place editor of
// the current cell. Every change of the data makes the window modified.

#include <algorithm>

#include "design/database/csv_dlg.h"
#include "design/document/tavik_doc.h"
#include "design/shell/tavik_app.h"
#include "platform/base/text.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"
#include "platform/ui/wait_cursor.h"

namespace {
// Compared with GetRows(), which counts the field name row too. With 65534 records GetRows() is
// 65535 and one more row may come; with 65535 records the insert is refused.
constexpr int kMaxRows = 65535;
}  // namespace

// GetSelection gives columns before rows, while Block starts with the top row, hence the changed
// order: 3, 2, 4, 5 becomes top 2, left 3, bottom 5, right 4.
CCsvDlg::Block CCsvDlg::SelectedBlock() const {
  int s[4];
  GetSelection(s);
  return {s[1], s[0], s[3], s[2]};
}

bool CCsvDlg::IsSelectionUnmarked() const {
  const Block b = SelectedBlock();
  const std::u16string mark = RowMark();
  for (int r = b.top; r <= b.bottom; ++r)
    if (m_grid.GetTextMatrix(r, 1) == mark) return false;
  return true;
}

void CCsvDlg::NotifyIfCurrentRecord() {
  CTavikDoc* doc = GetDocument();
  // The document's linked values are read from the grid, so the view has to hear of a change in
  // the record it shows. Only the grid's current row is compared.
  if (doc != nullptr && doc->m_recordRow == m_grid.GetRow() && m_pView != nullptr) m_pView->SendMessage(WM_RECORD_CHANGED);
}

void CCsvDlg::ScrollSelectionIntoView() {
  const Block b = SelectedBlock();
  if (!m_grid.RowIsVisible(b.top)) m_grid.SetTopRow(b.top);
}

std::pair<int, int> CCsvDlg::MeasureClipboardText(std::u16string_view text) {
  const int crs = int(std::count(text.begin(), text.end(), u'\r'));
  int tabs = 0;
  std::size_t start = 0;
  // Carriage returns alone end a line here, so line feeds must be gone before the call. The widest
  // line counts: "a\tb\rc" gives 1 tab and 1 carriage return, a block of two columns and two rows.
  while (true) {
    const std::size_t end = text.find(u'\r', start);
    const std::u16string_view line = text.substr(start, end == std::u16string_view::npos ? text.npos : end - start);
    tabs = std::max(tabs, int(std::count(line.begin(), line.end(), u'\t')));
    if (end == std::u16string_view::npos) break;
    start = end + 1;
  }
  return {tabs, crs};
}

// --- clipboard ---

void CCsvDlg::OnCopy() {
  plat::WaitCursor wait;
  std::u16string text;
  // The grid ends rows with a lone carriage return, while the clipboard gets CR LF, also after the
  // last row: "a\tb\rc\td" becomes "a\tb\r\nc\td\r\n".
  for (char16_t c : m_grid.GetClip()) {
    text.push_back(c);
    if (c == u'\r') text.push_back(u'\n');
  }
  text += u"\r\n";
  plat::SetClipboardText(text);
  ScrollSelectionIntoView();
}

void CCsvDlg::OnCut() {
  // Tested before the copy, although DeleteSelectedCells tests again, so that a refused cut leaves
  // the clipboard as it was.
  if (!IsSelectionUnmarked()) {
    ShowMessageById(kMsgMarkedRows);
    return;
  }
  OnCopy();
  DeleteSelectedCells();
  NotifyIfCurrentRecord();
  SetModified(true);
}

void CCsvDlg::DeleteSelectedCells() {
  if (!IsSelectionUnmarked()) {
    ShowMessageById(kMsgMarkedRows);
    return;
  }
  const Block b = SelectedBlock();
  for (int r = b.top; r <= b.bottom; ++r)
    for (int c = b.left; c <= b.right; ++c) m_grid.SetTextMatrix(r, c, {});
  ScrollSelectionIntoView();
  NotifyIfCurrentRecord();
  SetModified(true);
}

void CCsvDlg::OnPaste() {
  if (!IsSelectionUnmarked()) {
    ShowMessageById(kMsgMarkedRows);
    return;
  }
  if (std::optional<std::u16string> clip = plat::GetClipboardText()) {
    // Line breaks (CR LF, and the lone LF of text from Linux programs) become carriage returns,
    // and the last one (copied text ends with one) goes.
    std::u16string text;
    for (std::size_t i = 0; i < clip->size(); ++i) {
      const char16_t c = (*clip)[i];
      // Skips the line feed of a pair, so that CR LF gives one carriage return and not two.
      if (c == u'\r' && i + 1 < clip->size() && (*clip)[i + 1] == u'\n') ++i;
      text.push_back(c == u'\n' ? u'\r' : c);
    }
    if (const std::size_t last = text.rfind(u'\r'); last != std::u16string::npos) text.erase(last, 1);
    const auto [tabs, crs] = MeasureClipboardText(text);
    const Block b = SelectedBlock();
    // A single selected cell is the top left corner of the paste, and the selection grows to the
    // text's size. From row 3, column 4, a text with 2 tabs and 1 carriage return reaches column 6
    // and row 4, or the grid's edge if that comes first.
    if (b.top == b.bottom && b.left == b.right) {
      int lastCol = m_grid.GetCol() + tabs, lastRow = m_grid.GetRow() + crs;
      bool cut = false;
      if (lastCol >= m_grid.GetCols()) lastCol = m_grid.GetCols() - 1, cut = true;
      if (lastRow >= m_grid.GetRows()) lastRow = m_grid.GetRows() - 1, cut = true;
      m_grid.SetColSel(lastCol);
      m_grid.SetRowSel(lastRow);
      // Asked a second time because the grown selection can take in marked rows that the first
      // test did not see.
      if (!IsSelectionUnmarked()) {
        ShowMessageById(kMsgMarkedRows);
        return;
      }
      if (cut && ShowMessageById(kMsgPasteCut, plat::MB_ICONEXCLAMATION | plat::MB_OKCANCEL) != plat::IDOK) return;
    } else if (b.right - b.left != tabs || b.bottom - b.top != crs) {
      ShowMessage(CTavikApp::LoadStringRes(kMsgPasteShape) + CTavikApp::LoadStringRes(kMsgPasteShapeHelp), u"Tavik",
                  plat::MB_ICONEXCLAMATION);
      return;
    }
    // The block is emptied first, so a line with fewer fields than the longest leaves no old text
    // to its right.
    DeleteSelectedCells();
    m_grid.SetClip(text);
    ScrollSelectionIntoView();
  }
  const Block b = SelectedBlock();
  if (auto* edit = Item<plat::Edit>(IDC_EDIT_CELL); edit != nullptr && (b.top != b.bottom || b.left != b.right))
    edit->EnableWindow(false);
  NotifyIfCurrentRecord();
  SetModified(true);
}

// --- rows ---

void CCsvDlg::AfterRowCountChange() {
  // The captions come first, because row numbers have shifted; the format string then sizes column
  // 0 for the highest one. It also overwrites texts in row 0, so the field names are saved before
  // it and restored after it.
  NumberRows();
  std::vector<std::u16string> headers;
  for (int c = 0; c < m_grid.GetCols(); ++c) headers.emplace_back(m_grid.GetTextMatrix(0, c));
  m_grid.SetFormatString(plat::Format(u"Row %d", m_grid.GetRows() - 1));
  for (int c = 0; c < m_grid.GetCols(); ++c) {
    m_grid.SetTextMatrix(0, c, headers[std::size_t(c)]);
    m_grid.SetColAlignment(c, c == 1 ? CMSHFlexGrid::kAlignCenterCenter : CMSHFlexGrid::kAlignLeftCenter);
  }
}

void CCsvDlg::OnInsertRow() {
  const int row = m_grid.GetRow(), col = m_grid.GetCol(), rowSel = m_grid.GetRowSel(), colSel = m_grid.GetColSel();
  const int top = std::min(row, rowSel);
  if (m_grid.GetRows() > kMaxRows) {
    ShowMessageById(kMsgTooManyRows);
    return;
  }
  m_grid.SetRedraw(false);
  // The grid can refuse the row as well; redrawing has to be switched on again before leaving.
  if (!m_grid.SetRows(m_grid.GetRows() + 1)) {
    ShowMessageById(kMsgTooManyRows);
    m_grid.SetRedraw(true);
    return;
  }
  // The new empty last row moves up to the selection's top; the marks move down with their rows.
  m_grid.SetRowPosition(m_grid.GetRows() - 1, top);
  const std::u16string mark = RowMark();
  // The flags are built anew from column 1, because the move shifted the marks of the rows below
  // `top` while the old flags kept their places.
  m_pRowFlags.assign(std::size_t(m_grid.GetRows() - 1), 0);
  for (int r = 1; r < m_grid.GetRows(); ++r) m_pRowFlags[std::size_t(r - 1)] = m_grid.GetTextMatrix(r, 1) == mark;
  AfterRowCountChange();
  // Everything from `top` down moved by one, so adding 1 keeps the selection on the same records:
  // rows 5 to 7 become 6 to 8, and the empty row is 5.
  m_grid.SetRow(row + 1);
  m_grid.SetCol(col);
  m_grid.SetRowSel(rowSel + 1);
  m_grid.SetColSel(colSel);
  m_grid.SetRedraw(true);
  SetModified(true);
}

void CCsvDlg::OnDeleteRow() {
  if (!IsSelectionUnmarked()) {
    ShowMessageById(kMsgMarkedRows);
    return;
  }
  const int last = m_grid.GetCols() - 1, col = m_grid.GetCol(), colSel = m_grid.GetColSel();
  // Whole records only: the selection has to span column 2 to the last column, dragged in either
  // direction.
  if (!((col == 2 && colSel == last) || (col == last && colSel == 2))) {
    ShowMessageById(kMsgWholeRows);
    return;
  }
  const Block b = SelectedBlock();
  int top = b.top;
  m_grid.SetRedraw(false);
  // The index stays at `top`, since the rows below move up after each removal: rows 3 to 5 go by
  // removing row 3 three times. With two records both selected, the first pass removes one and the
  // second empties the other.
  for (int n = b.bottom - b.top + 1; n > 0; --n) {
    // The last record stays, emptied.
    if (m_grid.GetRows() == 2) {
      for (int c = 2; c < m_grid.GetCols(); ++c) m_grid.SetTextMatrix(1, c, {});
    } else {
      m_grid.RemoveItem(top);
    }
  }
  NumberRows();
  // After deleting at the end, `top` can lie past the last row. Removing rows 4 and 5 of five
  // records leaves three, so row 3 becomes current.
  top = std::min(top, m_grid.GetRows() - 1);
  m_grid.SetRow(top);
  m_grid.SetCol(2);
  const std::u16string mark = RowMark();
  m_pRowFlags.assign(std::size_t(m_grid.GetRows() - 1), 0);
  for (int r = 1; r < m_grid.GetRows(); ++r) m_pRowFlags[std::size_t(r - 1)] = m_grid.GetTextMatrix(r, 1) == mark;
  m_grid.SetRedraw(true);
  CTavikDoc* doc = GetDocument();
  // The row number still equals the document's record row, but another record may now stand there,
  // so the title and the view are updated directly. Otherwise it is treated as a move to another
  // row.
  if (doc != nullptr && doc->m_recordRow == m_grid.GetRow()) {
    UpdateTitle();
    if (m_pView != nullptr) m_pView->SendMessage(WM_RECORD_CHANGED);
  } else {
    OnGridRowColChange();
  }
  SetModified(true);
}

// --- print marks ---

void CCsvDlg::OnPrintRow() {
  plat::WaitCursor wait;
  const Block b = SelectedBlock();
  // MarkRow keeps cell and flag together. SetModified is not called, so changing marks alone does
  // not make the window modified.
  for (int r = b.top; r <= b.bottom; ++r) MarkRow(true, r);
}

void CCsvDlg::OnDoNotPrintRow() {
  plat::WaitCursor wait;
  const Block b = SelectedBlock();
  for (int r = b.top; r <= b.bottom; ++r) MarkRow(false, r);
}

// --- moving between cells ---

void CCsvDlg::OnNextCell() {
  // Past the last column the move goes on at the first field of the next row, and from the last
  // row at row 1, so columns 0 and 1 and the field names are skipped.
  int col = m_grid.GetCol() + 1, row = m_grid.GetRow();
  if (col >= m_grid.GetCols()) {
    col = 2;
    if (++row >= m_grid.GetRows()) row = 1;
  }
  m_grid.SetRow(row);
  m_grid.SetCol(col);
  if (!m_grid.RowIsVisible(row)) m_grid.ScrollToCurrent();
}

void CCsvDlg::OnPreviousCell() {
  int col = m_grid.GetCol() - 1, row = m_grid.GetRow();
  // The mirror of OnNextCell: from row 1, column 2 it goes to the last field of the last record.
  if (col < 2) {
    col = m_grid.GetCols() - 1;
    if (--row < 1) row = m_grid.GetRows() - 1;
  }
  m_grid.SetRow(row);
  m_grid.SetCol(col);
  if (!m_grid.RowIsVisible(row)) m_grid.ScrollToCurrent();
}

void CCsvDlg::MoveToNextRow() {
  // Stays on the last record instead of wrapping as OnNextCell does.
  if (m_grid.GetRow() < m_grid.GetRows() - 1) m_grid.SetRow(m_grid.GetRow() + 1);
}

// --- the in-place editor ---

void CCsvDlg::BeginCellEdit() {
  // Cells of marked rows are not edited, as they are not cut or pasted over.
  if (!IsSelectionUnmarked()) {
    ShowMessageById(kMsgMarkedRows);
    return;
  }
  auto* edit = Item<plat::Edit>(IDC_EDIT_CELL);
  if (edit == nullptr) return;
  PositionEditBox();
  edit->SetWindowText(m_grid.GetText());
  edit->ShowWindow(plat::SW_SHOW);
  // OnEditKillFocus leaves the box hidden and disabled, so it is shown and enabled before it is
  // given the focus.
  edit->EnableWindow(true);
  edit->SetFocus();
  edit->SetSel(0, -1);
  OnEditSetFocus();
  // Opening the editor already counts as a change, whether or not the text is altered.
  SetModified(true);
}

void CCsvDlg::PositionEditBox() {
  auto* edit = Item<plat::Edit>(IDC_EDIT_CELL);
  if (edit == nullptr || m_gridControl == nullptr) return;
  const plat::Rect cell = m_gridControl->CellRect(m_grid.GetRow(), m_grid.GetCol());
  const plat::Rect grid = m_gridControl->GetWindowRect();
  const plat::Point origin = ClientToScreen({0, 0});
  plat::Rect r = cell;
  // The cell's rectangle is relative to the grid, while MoveWindow takes this window's
  // coordinates. With the grid at screen x 110 and this window's client area at 100, a cell at 50
  // puts the box at 60. Right and bottom are then cut at the grid's edge.
  r.Offset(grid.left - origin.x, grid.top - origin.y);
  r.right = std::min(r.right, grid.right - origin.x);
  r.bottom = std::min(r.bottom, grid.bottom - origin.y);
  edit->MoveWindow(r);
}

// The editor needs keys such as Tab and Delete for itself, so the window's key commands rest until
// OnEditKillFocus.
void CCsvDlg::OnEditSetFocus() { m_bAccelEnabled = false; }

void CCsvDlg::OnEditKillFocus() {
  auto* edit = Item<plat::Edit>(IDC_EDIT_CELL);
  m_bAccelEnabled = true;
  // The hidden box marks an edit already closed. OnOK calls this directly and then moves the
  // focus, and a second call must not write the cell again.
  if (edit == nullptr || !edit->IsWindowVisible()) return;
  const std::u16string text = edit->GetWindowText();
  edit->ShowWindow(plat::SW_HIDE);
  // Writes into the current cell, so the editor has to be closed before the current cell moves.
  m_grid.SetText(text);
  edit->EnableWindow(false);
  NotifyIfCurrentRecord();
}

void CCsvDlg::OnOK() {
  auto* edit = Item<plat::Edit>(IDC_EDIT_CELL);
  if (edit != nullptr && edit->IsWindowVisible()) {
    // The order matters: the text goes into its cell first, and only then does the current row
    // move down. Without an open editor the same key opens one, but only on a single selected
    // cell.
    OnEditKillFocus();
    if (m_gridControl != nullptr) m_gridControl->SetFocus();
    MoveToNextRow();
    return;
  }
  const Block b = SelectedBlock();
  if (b.top == b.bottom && b.left == b.right) BeginCellEdit();
}

// Keeps an open editor over its cell while the grid scrolls beneath it.
void CCsvDlg::OnGridScroll() { PositionEditBox(); }

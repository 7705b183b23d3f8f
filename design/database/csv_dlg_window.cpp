// The record grid window itself: its template, tool bar and place over the view, the grid's
// control bound to the cell store, the idle refresh of its colours, the current record and the
// field-name display.

#include <algorithm>

#include "design/database/csv_dlg.h"
#include "design/database/csv_record_cnt_dlg.h"
#include "design/document/document_view.h"
#include "design/document/tavik_doc.h"
#include "design/shell/tavik_app.h"
#include "platform/base/text.h"
#include "platform/ui/accelerators.h"
#include "platform/ui/application.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/grid_control.h"
#include "platform/ui/message_box.h"

namespace {
constexpr unsigned kToolBarId = 0xE800;
constexpr unsigned kMsgFieldNameDisplay = 34179;
constexpr unsigned kMsgRowsMemory = 34172;
// Colours keep blue in the high byte and red in the low one, so 0xFFFF00 is cyan.
constexpr std::uint32_t kCyan = 0xFFFF00, kBlack = 0x000000, kGrey = 0x808080, kWhite = 0xFFFFFF;
// A twip is a twentieth of a point, so a column is kept at least 5 points wide.
constexpr int kMinColumnTwips = 100;
// Columns 0 and 1 stand before the record's fields; column 1 holds the print mark.
constexpr int kFirstField = 2;
}  // namespace

const plat::CommandMap& CCsvDlg::GetCommandMap() const {
  // Built on the first call and shared by every grid window, since it holds member pointers and no
  // instance. The two update ranges take in each id between their ends, so a new command numbered
  // inside one is also governed by OnUpdateAccelerated.
  static const plat::CommandMap map(
      &plat::Dialog::GetCommandMap(),
      {
          plat::on::Message(WM_LOAD_DATABASE, &CCsvDlg::OnLoadDatabase),
          plat::on::Message(WM_REFRESH_GRID_UI, &CCsvDlg::OnRefreshUi),
          plat::on::Command(ID_FIELD_NAME_DISPLAY, &CCsvDlg::OnFieldNameDisplay),
          plat::on::Command(ID_NUMBER_OF_ROWS, &CCsvDlg::OnNumberOfRows),
          plat::on::Command(ID_CUT, &CCsvDlg::OnCut),
          plat::on::Command(ID_COPY, &CCsvDlg::OnCopy),
          plat::on::Command(ID_PASTE, &CCsvDlg::OnPaste),
          plat::on::Command(ID_INSERT_ROW, &CCsvDlg::OnInsertRow),
          plat::on::Command(ID_DELETE_ROW, &CCsvDlg::OnDeleteRow),
          plat::on::Command(ID_DELETE_CELLS, &CCsvDlg::DeleteSelectedCells),
          plat::on::Command(ID_ADD_TO_LAYOUT, &CCsvDlg::OnAddSelectedToLayout),
          plat::on::Command(ID_ADD_TEXT, &CCsvDlg::OnAddText),
          plat::on::Command(ID_ADD_BARCODE, &CCsvDlg::OnAddBarcode),
          plat::on::Command(ID_ADD_SYMBOL, &CCsvDlg::OnAddSymbol),
          plat::on::Command(ID_ADD_IMAGE, &CCsvDlg::OnAddImage),
          plat::on::UpdateRange(ID_CUT, ID_DELETE_CELLS, &CCsvDlg::OnUpdateAccelerated),
          plat::on::UpdateRange(ID_NEXT_CELL, ID_PREVIOUS_CELL, &CCsvDlg::OnUpdateAccelerated),
          plat::on::Update(ID_ADD_BARCODE, &CCsvDlg::OnUpdateAddPrinted),
          plat::on::Update(ID_ADD_IMAGE, &CCsvDlg::OnUpdateAddPrinted),
          plat::on::Command(ID_PRINT_ROW, &CCsvDlg::OnPrintRow),
          plat::on::Command(ID_DO_NOT_PRINT_ROW, &CCsvDlg::OnDoNotPrintRow),
          plat::on::Command(ID_NEXT_CELL, &CCsvDlg::OnNextCell),
          plat::on::Command(ID_PREVIOUS_CELL, &CCsvDlg::OnPreviousCell),
          plat::on::Control(IDC_EDIT_CELL, plat::EN_SETFOCUS, &CCsvDlg::OnEditSetFocus),
          plat::on::Control(IDC_EDIT_CELL, plat::EN_KILLFOCUS, &CCsvDlg::OnEditKillFocus),
      });
  return map;
}

// Hooks the grid up first, then makes the tool bar and places the window, and only then sizes the
// empty grid and starts the load.
bool CCsvDlg::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  m_gridControl = Item<plat::GridControl>(IDC_GRID);
  if (m_gridControl != nullptr) {
    m_gridControl->SetSource(&m_grid);
    m_grid.SetTextMeasure([control = m_gridControl](std::u16string_view text) { return control->TextWidth(text); });
    m_grid.onChanged = [this] { RefreshGridControl(); };
  }
  m_grid.onRowColChange = [this] { OnGridRowColChange(); };
  // The zeros fill the position arguments, which the handlers ignore: they ask the grid for the
  // mouse row and column instead.
  m_grid.onMouseDown = [this](int button, int shift) { OnMouseDownGrid(button, shift, 0, 0); };
  m_grid.onMouseUp = [this](int button, int shift) { OnMouseUpGrid(button, shift, 0, 0); };
  m_grid.onDblClick = [this] { OnDblClickGrid(); };

  const auto buttons = plat::ToolBar::LoadButtons(IDR_TOOLBAR);
  // A button shows its tip's last line ("...\nField Name"), or the tip without its key.
  const auto buttonText = [](unsigned id) {
    std::u16string text = CTavikApp::LoadStringRes(id);
    if (const std::size_t line = text.rfind(u'\n'); line != std::u16string::npos) return text.substr(line + 1);
    // "Cut Ctrl+X" gives "Cut"; without " Ctrl" the search yields npos and the whole text is kept.
    return text.substr(0, text.find(u" Ctrl"));
  };
  if (!buttons || !m_toolBar.Create(this, kToolBarId, *buttons, buttonText, plat::DockSide::Top, true)) {
    // Without a tool bar the view is asked to close the database, and the early return skips
    // placing the window, showing it and loading.
    if (m_pView != nullptr) m_pView->SendMessage(WM_CLOSE_DATABASE);
    return true;
  }
  // Room for the tool bar: every control moves down by its height and the window grows by it.
  const int barHeight = m_toolBar.GetPreferredHeight();
  for (const auto& control : controls()) {
    plat::Rect r = control->GetWindowRect();
    const plat::Point origin = ClientToScreen({0, 0});
    // From screen to client coordinates, plus the bar: a control at screen y 240 in a client area
    // starting at 200, with a bar of 30, goes to 240 - 200 + 30 = 70.
    r.Offset(-origin.x, -origin.y + barHeight);
    control->MoveWindow(r, false);
  }
  plat::Rect client = GetClientRect();
  const int width = client.Width(), height = client.Height() + barHeight;
  // The lower right corner of the view, or its whole width or height when the window is larger.
  if (auto* view = m_pView; view != nullptr && view->widget() != nullptr) {
    const plat::Rect viewClient = view->GetClientRect();
    const plat::Point at = view->ClientToScreen({0, 0});
    const int vw = viewClient.Width(), vh = viewClient.Height();
    // A 500 by 300 window over an 800 by 600 view at (100, 50) gets left 400, top 350, right 900,
    // bottom 650. Were the view only 400 wide, the next line would make it 100 to 500.
    plat::Rect place{at.x + vw - width, at.y + vh - height, at.x + vw, at.y + vh};
    if (vw < width) place.left = at.x, place.right = at.x + vw;
    if (vh < height) place.top = at.y, place.bottom = at.y + vh;
    MoveWindow(place, false);
  } else {
    plat::Rect place = GetWindowRect();
    place.right = place.left + width;
    place.bottom = place.top + height;
    MoveWindow(place, false);
  }
  m_toolBar.SetCheckable(ID_FIELD_NAME_DISPLAY);
  // The tips are the commands' whole strings, keys included.
  for (unsigned id : {ID_ADD_TO_LAYOUT, ID_CUT, ID_COPY, ID_PASTE, ID_NUMBER_OF_ROWS, ID_INSERT_ROW, ID_DELETE_ROW,
                      ID_FIELD_NAME_DISPLAY})
    m_toolBar.SetButtonTip(id, CTavikApp::LoadStringRes(id));
  plat::InstallAccelerators(*this, IDR_ACCELERATORS);
  LayOut();

  // The smallest grid: the title row and one record, with the two leading columns and one field.
  m_grid.SetRows(2);
  m_grid.SetCols(3);
  m_grid.SetBackColorSel(kCyan);
  m_grid.SetForeColorSel(kBlack);
  NumberRows();
  FormatGrid(true);
  m_bAccelEnabled = true;
  // Comes after the sizing, numbering and formatting, so that setting up the grid does not count
  // as an edit.
  SetModified(false);
  if (theApp().m_bShellPrint) {
    // Printing from the shell: the data is there before the window would show, and it never does.
    SendMessage(WM_LOAD_DATABASE);
  } else {
    ShowWindow(plat::SW_SHOW);
    // Posted, not sent: the load runs from the message loop after this method has returned, with
    // the window already shown.
    PostMessage(WM_LOAD_DATABASE);
  }
  return true;
}

// Does nothing, so a cancel leaves the grid window open with its records.
void CCsvDlg::OnCancel() {}

std::intptr_t CCsvDlg::OnLoadDatabase(std::uintptr_t, std::intptr_t) {
  // A window that had no records before ends a stopped load as a failed one.
  if (!LoadDatabaseFile(m_strFilePath) && m_bLoadCancelled) FailLoad(true);
  return 0;
}

void CCsvDlg::OnSize(int cx, int cy) {
  plat::Dialog::OnSize(cx, cy);
  LayOut();
}

// The tool bar and the grid control are each checked first, because a size change may arrive
// before OnInitDialog has set them up.
void CCsvDlg::LayOut() {
  const plat::Rect client = GetClientRect();
  int top = 0;
  if (m_toolBar.widget() != nullptr) {
    top = m_toolBar.GetPreferredHeight();
    m_toolBar.MoveWindow({0, 0, client.Width(), top});
  }
  if (m_gridControl == nullptr) return;
  // The grid keeps its left offset as the margin on the right and at the bottom.
  const plat::Point origin = ClientToScreen({0, 0});
  plat::Rect r = m_gridControl->GetWindowRect();
  // In a 600 by 400 client area with a bar of 30, a grid at (8, 40) reaches to (592, 392). The
  // outer max calls keep right and bottom from falling below left and top when the window is very
  // small.
  const int gx = std::max(r.left - origin.x, 0), gy = std::max(r.top - origin.y, top);
  m_gridControl->MoveWindow({gx, gy, std::max(client.Width() - gx, gx), std::max(client.Height() - gx, gy)});
  m_grid.SetVisibleRowCount(m_gridControl->VisibleRowCount());
}

void CCsvDlg::RefreshGridControl() {
  if (m_gridControl == nullptr) return;
  m_gridControl->Refresh();
  m_grid.SetVisibleRowCount(m_gridControl->VisibleRowCount());
  // Scrolls only when the store's top row has changed since the last time, so a plain repaint
  // leaves the scroll position alone. The new value is noted before scrolling, so a change
  // reported by the scroll itself would not scroll again.
  if (m_grid.GetTopRow() != m_shownTopRow) {
    m_shownTopRow = m_grid.GetTopRow();
    m_gridControl->ScrollToRow(m_grid.GetRow());
  }
}

// Walks up from the focused window, so focus in the grid or in the cell editor counts as well;
// with no focus at all the answer is false.
bool CCsvDlg::IsActiveWindow() const {
  for (plat::Window* w = plat::Window::GetFocus(); w != nullptr; w = w->GetParent()) {
    if (w == this) return true;
  }
  return false;
}

std::intptr_t CCsvDlg::OnRefreshUi(std::uintptr_t, std::intptr_t) {
  const bool active = IsActiveWindow();
  const std::uint32_t back = active ? kCyan : kGrey, fore = active ? kBlack : kWhite;
  // Colours are compared before they are set, so an idle pass that finds nothing new changes
  // nothing in the grid.
  if (m_grid.GetBackColorSel() != back) m_grid.SetBackColorSel(back);
  if (m_grid.GetForeColorSel() != fore) m_grid.SetForeColorSel(fore);
  if (active) {
    for (int c = 0; c < m_grid.GetCols(); ++c) {
      // A column dragged almost shut is widened again, so that it stays visible and can be
      // grasped.
      if (m_grid.GetColWidth(c) < kMinColumnTwips) m_grid.SetColWidth(c, kMinColumnTwips);
    }
  }
  m_toolBar.OnIdleUpdateCmdUI();
  // Must follow the command update: that one enables by m_bAccelEnabled alone, and this has the
  // last word on focus, clipboard and selection.
  UpdateToolBarButtons();
  return 0;
}

void CCsvDlg::OnUpdateAccelerated(plat::CmdUI& ui) { ui.Enable(m_bAccelEnabled); }

void CCsvDlg::UpdateToolBarButtons() {
  plat::Window* focus = plat::Window::GetFocus();
  if (focus != nullptr && focus == Item<plat::Window>(IDC_EDIT_CELL)) {
    // The keys and the clipboard belong to the cell being edited.
    for (unsigned id : {ID_CUT, ID_COPY, ID_PASTE, ID_NUMBER_OF_ROWS, ID_INSERT_ROW, ID_DELETE_ROW, ID_ADD_TO_LAYOUT})
      m_toolBar.EnableButton(id, false);
    return;
  }
  // With no focused window these buttons keep the state they had; only Delete Row is still worked
  // out below.
  if (focus != nullptr) {
    for (unsigned id : {ID_CUT, ID_COPY, ID_NUMBER_OF_ROWS, ID_INSERT_ROW, ID_ADD_TO_LAYOUT}) m_toolBar.EnableButton(id, true);
    m_toolBar.EnableButton(ID_PASTE, plat::IsClipboardTextAvailable());
  }
  // Delete Row takes whole records only.
  int sel[4];
  GetSelection(sel);
  m_toolBar.EnableButton(ID_DELETE_ROW, sel[0] == kFirstField && sel[2] == m_grid.GetCols() - 1);
}

void CCsvDlg::OnGridRowColChange() {
  CTavikDoc* doc = GetDocument();
  // A move within the same row ends here, so the view hears only of a change of record. The
  // document's row is stored before the message, so the view finds the new record when it handles
  // it.
  if (doc == nullptr || m_grid.GetRow() == doc->m_recordRow) return;
  doc->m_recordRow = m_grid.GetRow();
  UpdateTitle();
  if (m_pView != nullptr) m_pView->SendMessage(WM_RECORD_CHANGED);
}

// While field names are shown the main window is disabled and this one stays enabled, so the
// button can be pressed again to end the display. The flag is set only after the message box
// closes; the view is redrawn either way.
void CCsvDlg::OnFieldNameDisplay() {
  CTavikApp& app = theApp();
  plat::Window* main = plat::Application::Current() != nullptr ? plat::Application::Current()->GetMainWindow() : nullptr;
  if (m_toolBar.IsButtonChecked(ID_FIELD_NAME_DISPLAY)) {
    if (main != nullptr) main->EnableWindow(false);
    EnableWindow(true);
    plat::MessageBox(this, CTavikApp::LoadStringRes(kMsgFieldNameDisplay), u"Tavik", plat::MB_OK | plat::MB_ICONEXCLAMATION);
    app.m_bFieldNameDisplay = true;
  } else {
    app.m_bFieldNameDisplay = false;
    if (main != nullptr) main->EnableWindow(true);
    EnableWindow(true);
  }
  if (auto* view = dynamic_cast<CDocumentView*>(m_pView)) view->InvalidateAll();
}

void CCsvDlg::OnNumberOfRows() {
  CCsvRecordCntDlg dialog(this);
  // Records leave out the title row, while m_nCurrentRows counts it: a grid of 11 rows offers 10,
  // and an answer of 20 asks SetRows for 21.
  dialog.m_nRows = m_grid.GetRows() - 1;
  dialog.m_nCurrentRows = m_grid.GetRows();
  dialog.m_nCurrentCols = m_grid.GetCols();
  if (dialog.DoModal() != plat::IDOK) return;
  m_grid.SetRedraw(false);
  if (!m_grid.SetRows(dialog.m_nRows + 1)) {
    ShowMessageById(kMsgRowsMemory);
    // Drawing was switched off above, so this early way out has to switch it on again.
    m_grid.SetRedraw(true);
    return;
  }
  AfterRowCountChange();
  // The flags follow the marks the rows hold; new rows are unmarked.
  m_pRowFlags.assign(std::size_t(dialog.m_nRows), 0);
  const std::u16string mark = RowMark();
  for (int r = 1; r <= dialog.m_nRows; ++r) MarkRow(m_grid.GetTextMatrix(r, 1) == mark, r);
  m_grid.SetRedraw(true);
  UpdateTitle();
  // If the current row changed with the row count, the document and view follow it here; otherwise
  // the call returns at once.
  OnGridRowColChange();
  SetModified(true);
}

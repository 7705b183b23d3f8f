// The GHS wizard's template search page.
#include "design/wizards/ghs/ghs_wizard_open_page.h"

#include <algorithm>

#include "design/shell/tavik_app.h"
#include "design/wizards/ghs/ghs_label_builder.h"
#include "design/wizards/ghs/ghs_text_table.h"
#include "design/wizards/ghs/ghs_wizard_dlg.h"
#include "design/wizards/ghs/ghs_wizard_start_page.h"
#include "platform/base/path.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"

namespace {

// Must equal m_columns * m_gridRows (1 * 2). The cells are the controls IDC_ROW_SCROLL + 1 and +
// 2.
constexpr unsigned kCellCount = 2;  // the grid as the dialog has it: one column, two rows
constexpr unsigned kCaptions[] = {6800, 6809, 6813, 6817};

// The answer of a group of three radios (All, Yes, None).
int Answer(const plat::Dialog& page, unsigned first) {
  // The offset from the first radio is the answer, so the ids must be consecutive. With no radio
  // checked the answer is kGhsTagAll.
  for (int k = 0; k < 3; ++k)
    if (page.IsDlgButtonChecked(first + unsigned(k))) return k;
  return kGhsTagAll;
}

}  // namespace

CGhsWizardOpenPage::CGhsWizardOpenPage() : CGhsWizardPageBase(IDD) {
  m_toolTips[IDC_HELP_MARK] = CTavikApp::LoadStringRes(44310);
  m_toolTips[6110] = CTavikApp::LoadStringRes(44311);
  m_toolTips[6111] = GetGhsText(u"Open_HelpStatic_EvocationYesNone");
  m_toolTips[6112] = CTavikApp::LoadStringRes(44313);
  m_toolTips[6113] = GetGhsText(u"Open_HelpStatic_RemarksYesNone");
}

const plat::CommandMap& CGhsWizardOpenPage::GetCommandMap() const {
  using P = CGhsWizardOpenPage;
  static const plat::CommandMap map(
      &CGhsWizardPageBase::GetCommandMap(),
      {
          plat::on::Control(IDC_RESET, plat::BN_CLICKED, &P::OnReset),
          plat::on::Control(IDC_SEARCH, plat::BN_CLICKED, &P::OnSearch),
          plat::on::Control(IDC_LOAD_USER_TEMPLATE, plat::BN_CLICKED, &P::OnLoadUserTemplate),
          plat::on::Notify(IDC_ROW_SCROLL, plat::SBN_NOTIFY_SCROLL, &P::OnRowScroll),
      });
  return map;
}

void CGhsWizardOpenPage::InitPage() {
  if (auto* count = Item<plat::ComboBox>(IDC_COUNT)) {
    count->ResetContent();
    // The list index goes straight to BuildSearchPatterns, so the order of these strings matters.
    for (unsigned id = kStrCounts; id < kStrCounts + 10; ++id) count->AddString(CTavikApp::LoadStringRes(id));
  }
  SetDlgItemText(IDC_EXPLANATION, CTavikApp::LoadStringRes(kStrExplanation));
  SetDlgItemText(6817, GetGhsText(u"Open_Static_RemarksYesNone"));
  for (unsigned cell = 1; cell <= kCellCount; ++cell)
    if (auto* c = Item<plat::StaticControl>(IDC_ROW_SCROLL + cell))
      c->SetPainter([this, cell](plat::PaintSurface& s) { PaintCell(int(cell), s); });
  // Comes last because it already runs a search, which reads the count list and repaints the
  // cells.
  OnReset();
}

void CGhsWizardOpenPage::SetupFonts() {
  CGhsWizardPageBase::SetupFonts();
  for (unsigned id : kCaptions) ApplyFont(id, PageFont::Caption);
  ApplyFont(IDC_EXPLANATION, PageFont::Explanation);
  ApplyFont(IDC_COUNT, PageFont::Input);
}

std::vector<PageButtonLooks> CGhsWizardOpenPage::ButtonLooks() const {
  std::vector<PageButtonLooks> looks = CGhsWizardPageBase::ButtonLooks();
  looks.push_back(GhsLargeButtonLooks(IDC_CREATE_NEW, 0x707070, 695, 0x15));
  looks.push_back(GhsLargeButtonLooks(IDC_LOAD_USER_TEMPLATE, 0x707070, 667, 0x15));
  looks.push_back(GhsLargeButtonLooks(IDC_SEARCH, 0xFFFFFF, 671, 0x25));
  looks.push_back(GhsLargeButtonLooks(IDC_RESET, 0x707070, 670, 0x25));
  return looks;
}

void CGhsWizardOpenPage::OnReset() {
  CheckRadioButton(IDC_SIGNAL_ALL, IDC_SIGNAL_ALL + 2, IDC_SIGNAL_ALL);
  CheckRadioButton(IDC_SUPPLIER_ALL, IDC_SUPPLIER_ALL + 2, IDC_SUPPLIER_ALL);
  CheckRadioButton(IDC_IDENTIFIER_ALL, IDC_IDENTIFIER_ALL + 2, IDC_IDENTIFIER_ALL);
  if (auto* count = Item<plat::ComboBox>(IDC_COUNT)) count->SetCurSel(0);
  OnSearch();
}

void CGhsWizardOpenPage::OnSearch() {
  // The old selection is dropped first: its row number means nothing in the new list.
  m_selectedCell = 0;
  m_selectedRow = -1;
  if (m_pWizard != nullptr) m_pWizard->m_builder.m_state.Reset();
  // The keyword box is never shown in this wizard: every template of the answers is listed.
  if (FillTemplateList() < 1) plat::MessageBoxById(kMsgNothingFound, plat::MB_OK | plat::MB_ICONINFORMATION, this);
  // With m_selectedCell at 0 following picks no template, so this call just repaints the cells.
  m_follow = true;
  RedrawPreviews();
  m_follow = false;
  if (m_pWizard != nullptr) m_pWizard->RefreshCurrent();
  UpdateNextButton();
}

// Collects the matches of every pattern in m_rows, sets the scroll range and first row to suit,
// and returns the number of templates found.
int CGhsWizardOpenPage::FillTemplateList() {
  m_rows.clear();
  std::vector<std::u16string> patterns;
  const auto* count = Item<plat::ComboBox>(IDC_COUNT);
  BuildSearchPatterns(count != nullptr ? count->GetCurSel() : 0, Answer(*this, IDC_SIGNAL_ALL),
                      Answer(*this, IDC_SUPPLIER_ALL), Answer(*this, IDC_IDENTIFIER_ALL), &patterns);
  // A state just reset names the program's template folder as the one its sub-templates lie in.
  const std::u16string folder = m_pWizard != nullptr ? m_pWizard->m_builder.m_state.m_templateName.GetSubTemplateFolder() : u"";
  for (const std::u16string& pattern : patterns) ScanTemplateFolder(folder, pattern, u"", -2, &m_rows);
  const int n = int(m_rows.size());
  // Rounds up to whole rows. Five templates in one column make 5 rows; with 2 visible, 3 remain to
  // scroll, a range of 300.
  const int templateRows = (n + m_columns - 1) / m_columns;
  m_scrollRange = std::max(0, (templateRows - m_gridRows) * 100);
  if (auto* bar = Item<plat::ScrollBar>(IDC_ROW_SCROLL)) {
    // A usable bar starts at 1, the position that stands for the first row; with nothing to scroll
    // it is 0 to 0 and disabled.
    bar->SetScrollRange(m_scrollRange > 0 ? 1 : 0, m_scrollRange);
    bar->EnableWindow(m_scrollRange > 0);
  }
  // m_firstRow counts from 1; 0 marks an empty list, for which PaintCell leaves the cells white.
  m_firstRow = n > 0 ? 1 : 0;
  UpdateScrollPos();
  return n;
}

void CGhsWizardOpenPage::UpdateScrollPos() {
  auto* bar = Item<plat::ScrollBar>(IDC_ROW_SCROLL);
  // While m_follow is set the scroll handler has already placed the bar, and moving it here would
  // pull the thumb away during a drag.
  if (bar == nullptr || !bar->IsWindowEnabled() || m_follow) return;
  // Row 1 sits at position 1, row 3 at 200.
  bar->SetScrollPos(m_firstRow <= 1 ? 1 : (m_firstRow - 1) * 100);
}

// Next follows the builder's state, not the selected cell, so call this after each change to that
// state.
void CGhsWizardOpenPage::UpdateNextButton() {
  if (plat::Control* next = GetDlgItem(IDC_NEXT))
    next->EnableWindow(m_pWizard != nullptr && m_pWizard->m_builder.m_state.IsValid());
}

void CGhsWizardOpenPage::RedrawPreviews() {
  const int first = (m_firstRow - 1) * m_columns;
  // Moving the rows under a selected cell picks the template that moves into it.
  if (m_follow && m_selectedCell > 0) {
    // With m_firstRow 3 and cell 2 selected, first is 2 and the template at index 3 is picked. An
    // index past the end leaves the previous choice in place.
    const int row = first + m_selectedCell - 1;
    if (row >= 0 && row < int(m_rows.size()) && row != m_selectedRow) SelectTemplate(row);
  }
  for (unsigned cell = 1; cell <= kCellCount; ++cell)
    if (plat::Control* c = GetDlgItem(IDC_ROW_SCROLL + cell)) c->Invalidate();
}

// Reads the template's objects anew at each paint, scales them into the cell with an eighth of its
// size as margin on each side, and frees them again.
void CGhsWizardOpenPage::PaintCell(int cell, plat::PaintSurface& surface) {
  const plat::Rect client = surface.GetClientRect();
  surface.FillSolidRect(client, 0xFFFFFF);
  const int row = (m_firstRow - 1) * m_columns + cell - 1;
  if (m_firstRow < 1 || row < 0 || row >= int(m_rows.size()) || m_pWizard == nullptr) return;
  plat::Dc& dc = surface.dc();
  plat::Rect rect = client;
  if (cell == m_selectedCell) {
    // The frame lies 1/32 inside the cell. The picture below is laid out from client, so selecting
    // a cell does not shift it.
    const int dx = rect.Width() / 32, dy = rect.Height() / 32;
    rect = {rect.left + dx, rect.top + dy, rect.right - dx, rect.bottom - dy};
    plat::SavedDc saved(dc);
    dc.SelectObject(plat::Pen::Create(plat::PS_SOLID, std::max(1, std::min(dx, dy)), kSelectionFrame));
    dc.SelectObject(plat::Brush::Solid(0xFFFFFF));
    dc.Rectangle(rect.left, rect.top, rect.right, rect.bottom);
  }
  CTavikDoc* doc = m_pWizard->m_builder.m_pResultDocument;
  const GhsTemplateRow& t = m_rows[std::size_t(row)];
  COLORREF sheet = 0xFFFFFF;
  CTavikDoc::ObjectList objects;
  if (doc == nullptr || !ReadTemplateObjects(doc, plat::ToFileSystemPath(t.m_dir + u"\\" + t.m_file), &sheet, &objects) ||
      objects.empty()) {
    // This way out must release the list too, whatever a failed read has put into it.
    DeleteObjectList(&objects);
    return;
  }
  // The first object is the label's outline: its far corner gives the extent.
  const plat::Rect& outline = objects.front()->m_rcPosition;
  // Taking the larger of both edges copes with an outline whose corners are swapped, and the
  // minimum of 1 keeps the divisions below from dividing by zero.
  const int ex = std::max(1, std::max(outline.left, outline.right)), ey = std::max(1, std::max(outline.top, outline.bottom));
  const int mx = client.Width() / 8, my = client.Height() / 8;
  const int w = client.Width() - 2 * mx, h = client.Height() - 2 * my;
  // Fits the outline while keeping its proportions. In a 400 x 400 cell the margins are 50 and the
  // room 300 x 300; an outline of 1000 x 500 is limited by its width and becomes 300 x 150, with
  // its origin at (50, 125).
  const plat::Size viewport = double(w) / ex >= double(h) / ey ? plat::Size{int(double(ex) / ey * h), h}
                                                             : plat::Size{w, int(double(ey) / ex * w)};
  {
    plat::SavedDc saved(dc);
    // The mode must be set before the extents, which Windows ignores in the fixed mapping modes.
    dc.SetMapMode(plat::MM_ANISOTROPIC);
    dc.SetWindowExt(ex, ey);
    dc.SetWindowOrg(0, 0);
    dc.SetViewportExt(std::max(1, viewport.cx), std::max(1, viewport.cy));
    dc.SetViewportOrg((w - viewport.cx) / 2 + mx, (h - viewport.cy) / 2 + my);
    CTavikApp& app = theApp();
    // Entry 0 of the application's shared colour table is lent to this template's sheet colour
    // while it draws. It must be put back, or later drawing would use the wrong colour; the catch
    // lets the restore run after a std::exception from Draw.
    const COLORREF savedBack = app.m_colorTable[0];
    app.m_colorTable[0] = sheet;
    try {
      for (const auto& o : objects) {
        o->SetOutputMode(doc->m_outputMode);
        o->Draw(dc);
      }
    } catch (const std::exception&) {
      // A template that cannot be drawn leaves its cell as far as it got.
    }
    app.m_colorTable[0] = savedBack;
  }
  DeleteObjectList(&objects);
}

void CGhsWizardOpenPage::OnLButtonDown(unsigned flags, plat::Point point) {
  // The cells let the mouse through: the page finds the cell under the press in its preview area
  // (a cell without a template, or an empty list, picks nothing).
  if (const plat::Control* area = GetDlgItem(IDC_PREVIEW_AREA))
    if (const int cell = plat::GridCellAt(area->GetWindowRect(), m_columns, m_gridRows, point); cell > 0)
      SelectTemplate((m_firstRow - 1) * m_columns + cell - 1);
  CGhsWizardPageBase::OnLButtonDown(flags, point);
}

void CGhsWizardOpenPage::SelectTemplate(int row) {
  if (row < 0 || row >= int(m_rows.size())) return;
  m_selectedRow = row;
  // A copy, so the names handed to OpenTemplate do not depend on m_rows staying unchanged
  // meanwhile.
  const GhsTemplateRow chosen = m_rows[std::size_t(row)];
  if (m_pWizard != nullptr) {
    m_pWizard->m_builder.m_state.Reset();
    m_pWizard->OpenTemplate(chosen.m_file, chosen.m_dir);
  }
  // The grid moves so that the chosen template is in view, in the selected cell.
  const int first = (m_firstRow - 1) * m_columns;
  // A row above the view becomes the first visible one.
  if (row < first) {
    m_firstRow = row / m_columns + 1;
    m_selectedCell = row % m_columns + 1;
    UpdateScrollPos();
  } else if (row >= (m_gridRows + m_firstRow - 1) * m_columns) {
    // A row below the view becomes the last visible one: row 4 gives m_firstRow 4 and cell 2, so
    // the grid shows rows 3 and 4.
    m_firstRow = row / m_columns - m_gridRows + 2;
    m_selectedCell = (m_gridRows - 1) * m_columns + row % m_columns + 1;
    // While following, the row was worked out from the selected cell, so that cell stays as it is.
    UpdateScrollPos();
  } else if (!m_follow) {
    m_selectedCell = (row - first) % GridCells() + 1;
  }
  for (unsigned cell = 1; cell <= kCellCount; ++cell)
    if (plat::Control* c = GetDlgItem(IDC_ROW_SCROLL + cell)) c->Invalidate();
  UpdateNextButton();
  if (m_pWizard != nullptr) m_pWizard->RefreshCurrent();
}

// Turns a scroll event into a bar position and a first row. Line and page steps move one row and
// snap to its start; a dragged thumb stays where the user holds it.
void CGhsWizardOpenPage::OnRowScroll(plat::Notification& note) {
  auto* bar = Item<plat::ScrollBar>(IDC_ROW_SCROLL);
  if (bar == nullptr) return;
  int p = bar->GetScrollPos();
  bool snap = true;
  switch (note.scrollCode) {
    case plat::SB_LINEUP:
    case plat::SB_PAGEUP: p = std::max(p - 100, 0); break;
    case plat::SB_LINEDOWN:
    case plat::SB_PAGEDOWN: p = std::min(p + 100, m_scrollRange); break;
    // The position is kept but still snaps, so a drag that stopped between two rows ends on one.
    case plat::SB_ENDSCROLL: break;
    case plat::SB_THUMBPOSITION:
    case plat::SB_THUMBTRACK: p = note.pos; snap = false; break;
    case plat::SB_TOP: p = 0; snap = false; break;
    case plat::SB_BOTTOM: p = m_scrollRange; snap = false; break;
    default: return;
  }
  // One preview row is 100 units: the position rounds to the nearest row, halves down.
  const int row = p <= 50 ? 1 : 1 + (p - 50 + 99) / 100;
  bar->SetScrollPos(snap ? (row == 1 ? 1 : (row - 1) * 100) : p);
  // Small thumb movements within one row skip the repaint, which would read the template files
  // again.
  if (row != m_firstRow) {
    m_firstRow = row;
    // Lets RedrawPreviews open the template that moved into the selected cell, and keeps
    // UpdateScrollPos from touching the bar.
    m_follow = true;
    RedrawPreviews();
    m_follow = false;
  }
}

void CGhsWizardOpenPage::OnLoadUserTemplate() {
  if (m_pWizard != nullptr) m_pWizard->LoadUserTemplate();
}

// The symbol path's template page: search, list and grid of previews.
#include "design/wizards/signs/safety/safety_symbol_open_page.h"

#include <algorithm>

#include "design/shell/tavik_app.h"
#include "design/wizards/ghs/ghs_label_builder.h"
#include "design/wizards/ghs/ghs_template_catalogue.h"
#include "design/wizards/ghs/keyword_list.h"
#include "design/wizards/signs/safety/safety_page_kit.h"
#include "design/wizards/signs/safety/safety_wizard_dlg.h"
#include "platform/base/path.h"
#include "platform/gdi/dc.h"
#include "platform/ui/controls.h"
#include "platform/ui/list_elide.h"
#include "platform/ui/paint_surface.h"

namespace {

// Narrows the template files down to a list and shows the same rows as a grid of previews.
// OnSearch reads the choices, FillTemplateList fills the list and sizes the grid, and the cell
// painters take their file names back out of the list. A cell click or a scroll only selects a
// list row; OnTemplateListChanged then opens that template through the wizard and brings the grid
// into line. m_scrolling is raised around redraws that start from a search or the scroll bar, so
// that the selection follows the grid instead of the bar following the selection.
constexpr COLORREF kWhite = 0xFFFFFF;

// The folder the keyword list lies in: the templates' parent.
std::u16string SafetyDataFolder() {
  // Cuts at the last backslash: a\b\c gives a\b. A path without a backslash is returned as it
  // stands.
  std::u16string folder = SafetyTemplateFolder();
  if (const std::size_t at = folder.rfind(u'\\'); at != std::u16string::npos) folder.resize(at);
  return folder;
}

}  // namespace

void DrawTemplateObjects(int outputMode, const CTavikDoc::ObjectList& objects, const plat::Rect& rect, plat::Dc& dc) {
  if (objects.empty()) return;
  const int mx = rect.Width() / 8, my = rect.Height() / 8;
  const plat::Rect inner{rect.left + mx, rect.top + my, rect.right - mx, rect.bottom - my};
  const int w = inner.Width(), h = inner.Height();
  // The first object of a template is its label outline.
  const plat::Rect& outline = objects.front()->m_rcPosition;
  // Taking the larger of each pair of edges gives the far corner even when an outline is stored
  // with its edges swapped. With the window origin at 0,0 this corner is the logical extent of the
  // whole template.
  const int x = std::max(outline.right, outline.left), y = std::max(outline.bottom, outline.top);
  if (x <= 0 || y <= 0 || w <= 0 || h <= 0) return;
  const int saved = dc.SaveDC();
  dc.SetMapMode(plat::MM_ANISOTROPIC);
  dc.SetWindowExt(x, y);
  dc.SetWindowOrg(0, 0);
  int vw = 0, vh = 0;
  // The template's longer side takes the full inner side and the other follows in proportion. A
  // 200 by 100 template in a 600 by 600 inner area gets a 600 by 300 viewport, and the origin
  // below moves it down by (600 - 300) / 2 = 150 to centre it.
  if (y < x) {
    vw = w;
    vh = int(double(y) / double(x) * w);
  } else {
    vh = h;
    vw = int(double(x) / double(y) * h);
  }
  // A very thin template can truncate to an extent of 0, which would leave the mapping without a
  // scale, so at least 1 is used.
  dc.SetViewportExt(std::max(vw, 1), std::max(vh, 1));
  dc.SetViewportOrg((w - vw) / 2 + mx + rect.left, (h - vh) / 2 + my + rect.top);
  // The clip rectangle is given in logical units, so it can only be converted once the mapping
  // above is complete. RestoreDC later undoes both the mapping and the clip.
  dc.IntersectClipRect(dc.DPtoLP(inner));
  for (const auto& object : objects) {
    object->SetOutputMode(outputMode);
    object->Draw(dc);
  }
  dc.RestoreDC(saved);
}

CSafetySignSymbolOpenPage::CSafetySignSymbolOpenPage() : CSafetySignPageBase(IDD) {}

const plat::CommandMap& CSafetySignSymbolOpenPage::GetCommandMap() const {
  using P = CSafetySignSymbolOpenPage;
  // The four grid buttons are registered one by one because their ids are not consecutive (2446,
  // 2503, 2447, 2504); a single range would take in other controls.
  static const plat::CommandMap map(
      &CSafetySignPageBase::GetCommandMap(),
      {
          plat::on::Notify(IDC_SCROLL, plat::SBN_NOTIFY_SCROLL, &P::OnVScroll),
          plat::on::Notify(IDC_LIST, plat::LVN_ITEMCHANGED, &P::OnTemplateListChanged),
          plat::on::Control(IDC_SEARCH, plat::BN_CLICKED, &P::OnSearch),
          plat::on::Control(IDC_RESET, plat::BN_CLICKED, &P::OnReset),
          plat::on::Control(IDC_MARKING, plat::BN_CLICKED, &P::OnMarking),
          plat::on::Control(IDC_USER_TEMPLATE, plat::BN_CLICKED, &P::OnLoadUserTemplate),
          plat::on::ControlRange(kGridButtons[0], kGridButtons[0], plat::BN_CLICKED, &P::OnGridChoice),
          plat::on::ControlRange(kGridButtons[1], kGridButtons[1], plat::BN_CLICKED, &P::OnGridChoice),
          plat::on::ControlRange(kGridButtons[2], kGridButtons[2], plat::BN_CLICKED, &P::OnGridChoice),
          plat::on::ControlRange(kGridButtons[3], kGridButtons[3], plat::BN_CLICKED, &P::OnGridChoice),
      });
  return map;
}

plat::ListView* CSafetySignSymbolOpenPage::List() const { return Item<plat::ListView>(IDC_LIST); }

void CSafetySignSymbolOpenPage::InitPage() {
  SetPageToolTips({{IDC_TIP_ANCHOR, 4000}, {2483, 4001}});
  for (unsigned id : {2381u, 2383u, 2367u, 2372u, 2376u, IDC_KEYWORD}) ApplyCaptionFont(id);
  struct Look {
    unsigned id;
    COLORREF text;
    unsigned format, bitmap, disabledBitmap;
  };
  // The order must match m_buttons, since row i here styles and attaches m_buttons[i].
  const std::array<Look, 5> looks = {{{IDC_SEARCH, 0xFFFFFF, 0x25, 381, 381},
                                      {IDC_RESET, 0x707070, 0x25, 379, 381},
                                      {IDC_SYMBOL, 0x707070, 0x15, 383, 383},
                                      {IDC_MARKING, 0x707070, 0x15, 382, 382},
                                      {IDC_USER_TEMPLATE, 0x707070, 0x15, 385, 385}}};
  for (std::size_t i = 0; i < looks.size(); ++i) {
    const Look& l = looks[i];
    const ButtonTextStyle normal = SafetyButtonStyle(*this, l.text, 0xDEDEDE, l.bitmap, l.format);
    m_buttons[i].SetStateLook(CCustomButton::kNormal, normal);
    m_buttons[i].SetStateLook(CCustomButton::kPressed, normal);
    m_buttons[i].SetStateLook(CCustomButton::kDisabled, SafetyButtonStyle(*this, 0x969696, 0x646464, l.disabledBitmap, l.format));
    if (auto* control = Item<plat::Button>(l.id)) m_buttons[i].Attach(control);
  }
  // The columns are also the page's data: previews and selection read the file name back from
  // column 1 and the folder from column 2, so a change of order must be made there too.
  if (plat::ListView* list = List()) {
    list->InsertColumn(0, u"No.", 100);
    list->InsertColumn(1, u"File", 100);
    list->InsertColumn(2, u"Dir", 100);
    // The folder's own name shows, not the program's folder that it lies in.
    plat::ElideColumnStart(*list, 2);
  }
  for (auto [id, bitmap] : {std::pair{kGridButtons[0], 395u}, {kGridButtons[1], 397u}, {kGridButtons[2], 398u},
                            {kGridButtons[3], 401u}})
    if (auto* button = Item<plat::Button>(id)) button->SetBitmap(bitmap);
  if (auto* area = Item<plat::StaticControl>(IDC_AREA))
    area->SetPainter([](plat::PaintSurface& s) { s.FillSolidRect(s.GetClientRect(), kWhite); });
  // Cells count from 1, so cell 1 is control 1461 and cell 8 is 1468. The number is captured by
  // value because the painter runs long after the loop has ended.
  for (int cell = 1; cell <= kCellWindows; ++cell)
    if (auto* window = Item<plat::StaticControl>(IDC_FIRST_CELL + unsigned(cell) - 1))
      window->SetPainter([this, cell](plat::PaintSurface& s) { DrawPreviewCell(s.dc(), s.GetClientRect(), cell); });
  // Runs the first search, so it has to come after the list has its columns and the cells their
  // painters.
  OnReset();
}

void CSafetySignSymbolOpenPage::DoDataExchange(plat::DataExchange& dx) {
  CSafetySignPageBase::DoDataExchange(dx);
  dx.Radio(IDC_CATEGORY, m_category);
  dx.Radio(IDC_TEXT_LINES, m_textLines);
  dx.Radio(IDC_ARRANGEMENT, m_arrangement);
  dx.Radio(IDC_POSITION, m_position);
  dx.Radio(IDC_GRID, m_gridChoice);
  dx.Text(IDC_KEYWORD, m_keyword);
}

void CSafetySignSymbolOpenPage::OnReset() {
  m_category = m_textLines = m_arrangement = m_position = 0;
  m_keyword.clear();
  // Must come before OnSearch, which reads the controls back into the members and would otherwise
  // pick up the old choices.
  UpdateData(false);
  OnSearch();
}

void CSafetySignSymbolOpenPage::OnSearch() {
  m_grid.selectedCell = 0;
  // The state starts afresh before the new list is shown, so the template picked from the earlier
  // list is dropped.
  if (m_pWizard != nullptr) m_pWizard->Builder().m_state.Reset();
  UpdateData(true);
  std::u16string tokens;
  // -2 stands for no keyword at all and is passed on to the scan with empty tokens. -1 can only
  // come from the keyword file and ends the search before the list is touched.
  int count = -2;
  if (!m_keyword.empty()) {
    count = ReadKeywordFile(SafetyDataFolder(), m_keyword, theApp().m_ansiCodePage, &tokens);
    if (count == -1) {
      if (m_pWizard != nullptr) m_pWizard->RefreshCurrent();
      return;
    }
  }
  // An empty result is reported, but the search carries on so that the cells are repainted without
  // the earlier previews.
  if (FillTemplateList(tokens, count) < 1) Refuse(kMsgNoTemplate, this);
  m_scrolling = 1;
  RedrawPreviews();
  m_scrolling = 0;
  if (m_pWizard != nullptr) m_pWizard->RefreshCurrent();
  UpdateNextButton();
}

int CSafetySignSymbolOpenPage::FillTemplateList(const std::u16string& tokens, int count) {
  plat::ListView* list = List();
  if (list == nullptr) return 0;
  list->DeleteAllItems();
  std::vector<GhsTemplateRow> rows;
  // One text-line choice can stand for several line counts; each is scanned with its own pattern
  // and all scans append to the same rows.
  for (int lines : TextLineScans(m_textLines))
    ScanTemplateFolder(SafetyTemplateFolder(), BuildSafetySearchPattern(m_category, lines, m_arrangement, m_position),
                       tokens, count, &rows);
  for (const GhsTemplateRow& row : rows) {
    const int item = list->GetItemCount();
    list->InsertItem(item, row.m_number);
    list->SetItemText(item, 1, row.m_file);
    list->SetItemText(item, 2, row.m_dir);
  }
  const int total = int(rows.size());
  // Scroll positions start at 1. When all rows fit, the bar is set to 0 and disabled, which also
  // makes UpdateScrollPos leave it alone.
  const bool scrolls = m_grid.Fill(total);
  if (auto* bar = Item<plat::ScrollBar>(IDC_SCROLL)) {
    bar->SetScrollRange(scrolls ? 1 : 0, m_grid.scrollMaximum);
    bar->SetScrollPos(scrolls ? 1 : 0);
    bar->EnableWindow(scrolls);
  }
  return total;
}

void CSafetySignSymbolOpenPage::DrawPreviewCell(plat::Dc& dc, const plat::Rect& rect, int cell) {
  const plat::ListView* list = List();
  // List rows count from 0 and cells from 1: with row 4 shown first, cell 3 shows row 6. A cell
  // past the grid's size or the list's end keeps empty names and is painted plain white.
  const int row = m_grid.FirstShownRow() + cell - 1;
  std::u16string file, folder;
  if (list != nullptr && m_grid.topRow >= 1 && cell <= m_grid.CellCount() && row >= 0 && row < list->GetItemCount()) {
    file = list->GetItemText(row, 1);
    folder = list->GetItemText(row, 2);
  }
  DrawTemplatePreview(dc, rect, m_pWizard != nullptr ? m_pWizard->GetResultDocument() : nullptr, folder, file,
                      cell == m_grid.selectedCell);
}

void DrawTemplatePreview(plat::Dc& dc, const plat::Rect& rect, CTavikDoc* doc, const std::u16string& folder,
                         const std::u16string& file, bool selected) {
  dc.FillSolidRect(rect, kWhite);
  // Returns before the frame is drawn, so a cell without a template shows no selection even if its
  // number is the selected one.
  if (file.empty() || folder.empty()) return;
  const int w = rect.Width(), h = rect.Height();
  if (selected) {
    // The frame is built from nested outlines, each one step further in. A cell of 128 by 96 gives
    // min(4, 3) = 3 of them; a side under 32 gives 0, and the loop still draws one.
    const int pen = std::min(w / 32, h / 32);
    const plat::Rect frame{rect.left + w / 32, rect.top + h / 32, rect.right - w / 32, rect.bottom - h / 32};
    for (int i = 0; i < std::max(pen, 1); ++i)
      dc.FrameRect({frame.left + i, frame.top + i, frame.right - i, frame.bottom - i},
                   plat::Brush::Solid(CSafetySignSymbolOpenPage::kSelectionColour));
  }
  if (doc == nullptr) return;
  COLORREF sheet = 0;
  CTavikDoc::ObjectList objects;
  if (!ReadTemplateObjects(doc, plat::ToFileSystemPath(folder + u"\\" + file), &sheet, &objects)) return;
  // The template's own sheet shows through its objects as it would on its label.
  CTavikApp& app = theApp();
  // Entry 0 of the application's colour table is shared with everything else that draws, so it is
  // changed only for the time of this drawing and put back straight after.
  const COLORREF previous = app.m_colorTable[0];
  app.m_colorTable[0] = sheet;
  DrawTemplateObjects(doc->m_outputMode, objects, rect, dc);
  app.m_colorTable[0] = previous;
  // The objects are read anew for each paint and belong to this function, so they must be released
  // here.
  DeleteObjectList(&objects);
}

void CSafetySignSymbolOpenPage::InvalidateCell(int cell) {
  // Cell 0 means no selection, so callers can pass the previous cell without checking it.
  if (cell < 1 || cell > kCellWindows) return;
  if (plat::Control* window = GetDlgItem(IDC_FIRST_CELL + unsigned(cell) - 1)) window->Invalidate();
}

void CSafetySignSymbolOpenPage::RedrawPreviews() {
  plat::ListView* list = List();
  const int n = list != nullptr ? list->GetItemCount() : 0;
  // Only a redraw from a search or a scroll moves the selection. In a redraw caused by a
  // selection, the list already has the right row.
  if (m_scrolling && n >= 1 && n >= m_grid.FirstShownRow() + 1) {
    m_grid.FollowScrollNearEnd(n);
    const int row = m_grid.FirstShownRow() + m_grid.selectedCell - 1;
    // The selection follows its cell: the template under it is opened.
    if (m_grid.selectedCell >= 1 && row < n) list->SelectItem(row);
  }
  if (plat::Control* area = GetDlgItem(IDC_AREA)) area->Invalidate();
  for (int cell = 1; cell <= kCellWindows; ++cell) InvalidateCell(cell);
}

void CSafetySignSymbolOpenPage::OnTemplateListChanged(plat::Notification&) {
  UpdateData(true);
  plat::ListView* list = List();
  const int row = list != nullptr ? list->GetSelectedItem() : -1;
  // Changes that leave no row selected, such as emptying the list, end here and open nothing.
  if (row < 0 || m_pWizard == nullptr) return;
  m_selectedFolder = list->GetItemText(row, 2);
  m_selectedFile = list->GetItemText(row, 1);
  m_pWizard->Builder().m_state.Reset();
  m_pWizard->OpenTemplate(m_selectedFile, m_selectedFolder);
  // Kept before ShowRow changes the selected cell, because both the old and the new cell need
  // repainting when the frame moves.
  const int previousCell = m_grid.selectedCell;
  switch (m_grid.ShowRow(row, m_scrolling != 0)) {
    case SafetyPreviewGrid::kGridMoved:
      RedrawPreviews();
      UpdateScrollPos();
      break;
    case SafetyPreviewGrid::kCellMoved:
      InvalidateCell(previousCell);
      InvalidateCell(m_grid.selectedCell);
      break;
    case SafetyPreviewGrid::kUnchanged:
      break;
  }
  UpdateData(false);
  UpdateNextButton();
  m_pWizard->RefreshCurrent();
}

void CSafetySignSymbolOpenPage::OnLButtonDown(unsigned flags, plat::Point point) {
  const plat::Control* area = GetDlgItem(IDC_AREA);
  plat::ListView* list = List();
  if (area != nullptr && list != nullptr) {
    const int cell = m_grid.HitTestCell(area->GetWindowRect(), point, list->GetItemCount());
    const int row = m_grid.FirstShownRow() + cell - 1;
    // Selecting the row is enough: the list's change notification opens the template and moves the
    // frame.
    if (cell > 0 && row < list->GetItemCount()) list->SelectItem(row);
  }
  CSafetySignPageBase::OnLButtonDown(flags, point);
}

void CSafetySignSymbolOpenPage::OnVScroll(plat::Notification& note) {
  auto* bar = Item<plat::ScrollBar>(IDC_SCROLL);
  // The scroll code is cast straight to a grid request below, so codes outside this range are
  // dropped first.
  if (bar == nullptr || note.scrollCode < plat::SB_LINEUP || note.scrollCode > plat::SB_ENDSCROLL) return;
  const SafetyPreviewGrid::Scroll s =
      m_grid.ScrollBy(SafetyPreviewGrid::Request(note.scrollCode), bar->GetScrollPos(), note.pos);
  bar->SetScrollPos(s.position);
  // The thumb is placed in any case, but previews are redrawn only when another row comes to the
  // top, as each redraw reads the template files again.
  if (s.topRow != m_grid.topRow) {
    m_grid.topRow = s.topRow;
    m_scrolling = 1;
    RedrawPreviews();
    m_scrolling = 0;
  }
}

void CSafetySignSymbolOpenPage::UpdateScrollPos() {
  auto* bar = Item<plat::ScrollBar>(IDC_SCROLL);
  // During a scroll OnVScroll has already placed the thumb, and setting it again from the row
  // would work against the user's movement.
  if (bar == nullptr || !bar->IsWindowEnabled() || m_scrolling) return;
  bar->SetScrollPos(SafetyPreviewGrid::PositionOfRow(m_grid.topRow));
}

void CSafetySignSymbolOpenPage::OnGridChoice(unsigned) {
  UpdateData(true);
  // The grid is picked by the radio group's index just read, so the button id passed in is not
  // needed.
  m_grid.SetGridChoice(m_gridChoice);
}

void CSafetySignSymbolOpenPage::OnMarking() {
  if (m_pWizard != nullptr) m_pWizard->ShowMarkingFirstStep();
}

void CSafetySignSymbolOpenPage::OnLoadUserTemplate() {
  if (m_pWizard != nullptr) m_pWizard->LoadUserTemplate();
}

void CSafetySignSymbolOpenPage::UpdateNextButton() {
  // Follows the wizard's state rather than the list's selection, so a selected row whose template
  // did not give a complete name leaves Next disabled.
  if (plat::Control* next = GetDlgItem(IDC_NEXT))
    next->EnableWindow(m_pWizard != nullptr && m_pWizard->State().m_templateName.IsValid());
}

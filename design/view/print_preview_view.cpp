// The print preview window.

#include "design/view/print_preview_view.h"

#include <algorithm>

#include "design/printing/print_command.h"
#include "design/printing/print_confirm_dlg.h"
#include "design/printing/used_inks.h"
#include "design/shell/tavik_app.h"
#include "design/view/tavik_view.h"
#include "platform/base/text.h"
#include "platform/system/resources.h"
#include "platform/ui/controls.h"
#include "platform/ui/paint_surface.h"

namespace {

constexpr unsigned kPageFormat = 61507;  // "Page %u"
constexpr unsigned kOnePage = 61496, kTwoPage = 61497;  // the two-page button's text
constexpr int kMaxZoom = 2;
constexpr std::uint32_t kBackground = 0x808080, kPaper = 0xFFFFFF;

void Enable(plat::Dialog& d, unsigned id, bool on) {
  if (plat::Window* w = d.GetDlgItem(id)) w->EnableWindow(on);
}

}  // namespace

CTavikPreviewView::CTavikPreviewView(unsigned barId, CTavikView* view) : plat::Dialog(barId, view), m_pView(view) {}

const plat::CommandMap& CTavikPreviewView::GetCommandMap() const {
  using V = CTavikPreviewView;
  static const plat::CommandMap map(&plat::Dialog::GetCommandMap(), {
      plat::on::Control(IDC_PREVIEW_RECORD_PRINT, plat::BN_CLICKED, &V::OnPreviewRecordPrint),
      plat::on::Control(IDC_PREVIEW_RECORD_CLOSE, plat::BN_CLICKED, &V::OnPreviewRecordClose),
      plat::on::Control(IDC_PREVIEW_RECORD_COLORFUL_PRINT, plat::BN_CLICKED, &V::OnPreviewRecordColorPrint),
      plat::on::Control(IDC_PREVIEW_RECORD_COLORFUL_ADJUST_PRINT, plat::BN_CLICKED, &V::OnPreviewRecordColorAdjustPrint),
      plat::on::Control(IDC_PREVIEW_COLORFUL_PRINT, plat::BN_CLICKED, &V::OnPreviewColorPrint),
      plat::on::Control(IDC_PREVIEW_COLORFUL_ADJUST_PRINT, plat::BN_CLICKED, &V::OnPreviewColorAdjustPrint),
      plat::on::Control(ID_PREVIEW_CLOSE, plat::BN_CLICKED, &V::OnPreviewClose),
      plat::on::Control(ID_PREVIEW_PRINT, plat::BN_CLICKED, &V::OnPreviewPrint),
      plat::on::Control(ID_FILE_LABEL_PREVIEW_NEXT, plat::BN_CLICKED, &V::OnLabelPreviewNext),
      plat::on::Control(ID_FILE_LABEL_PREVIEW_PREV, plat::BN_CLICKED, &V::OnLabelPreviewPrev),
      plat::on::Control(ID_PREVIEW_NEXT, plat::BN_CLICKED, &V::OnNextPage),
      plat::on::Control(ID_PREVIEW_PREV, plat::BN_CLICKED, &V::OnPrevPage),
      plat::on::Control(ID_PREVIEW_NUMPAGE, plat::BN_CLICKED, &V::OnNumPage),
      plat::on::Control(ID_PREVIEW_ZOOMIN, plat::BN_CLICKED, &V::OnZoomIn),
      plat::on::Control(ID_PREVIEW_ZOOMOUT, plat::BN_CLICKED, &V::OnZoomOut),
  });
  return map;
}

bool CTavikPreviewView::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  if (auto* page = Item<plat::StaticControl>(IDC_PREVIEW_PAGE))
    page->SetPainter([this](plat::PaintSurface& surface) { PaintPages(surface); });
  RefreshPages();
  if (plat::Window* print = GetDlgItem(IDC_PREVIEW_RECORD_PRINT)) print->SetFocus();
  return true;
}

void CTavikPreviewView::RefreshPages() {
  m_pages = m_pView != nullptr && m_pView->GetDocument() != nullptr ? PreviewPages(*m_pView->GetDocument())
                                                                      : std::vector<plat::Bitmap>{};
  m_nCurrentPage = 0;
  m_nZoom = 0;
  // A page of strips shows all of them at once.
  m_nShown = std::max<int>(1, int(m_pages.size()));
  UpdateButtons();
}

unsigned CTavikPreviewView::ShownPageNumber() const {
  const CTavikDoc* doc = m_pView != nullptr ? m_pView->GetDocument() : nullptr;
  if (doc != nullptr && doc->m_sheetEnabled == 1 && m_pView->m_nLabelPrintState != 0 && m_pView->m_nLabelPageCount >= 1)
    return unsigned(m_pView->m_nCurrentLabelPage + 1);
  return unsigned(m_nCurrentPage + 1);
}

bool CTavikPreviewView::OnUpdateLabelPreviewNext() const {
  const CTavikDoc* doc = m_pView != nullptr ? m_pView->GetDocument() : nullptr;
  return doc != nullptr && doc->m_sheetEnabled != 0 && m_pView->m_nCurrentLabelPage + 1 != m_pView->m_nLabelPageCount;
}

bool CTavikPreviewView::OnUpdateLabelPreviewPrev() const {
  const CTavikDoc* doc = m_pView != nullptr ? m_pView->GetDocument() : nullptr;
  return doc != nullptr && doc->m_sheetEnabled != 0 && m_pView->m_nCurrentLabelPage != 0;
}

bool CTavikPreviewView::OnUpdatePreviewColorPrint() const {
  if (m_pView == nullptr || m_pView->GetDocument() == nullptr) return false;
  m_pView->FindUsedInkColors();
  return ::IsColorPrintable(*m_pView->GetDocument());
}

bool CTavikPreviewView::OnUpdatePreviewColorAdjustPrint() const {
  return OnUpdatePreviewColorPrint() && theApp().HasNewDriverModel();
}

void CTavikPreviewView::UpdateButtons() {
  const int pages = int(m_pages.size());
  Enable(*this, ID_PREVIEW_NEXT, m_nCurrentPage + m_nShown < pages);
  Enable(*this, ID_PREVIEW_PREV, m_nCurrentPage > 0);
  // A label setup print shows one sheet page at a time; a single page has no other way to show.
  Enable(*this, ID_PREVIEW_NUMPAGE, pages > 1 && templateId() != IDD_PREVIEW_LABEL);
  Enable(*this, ID_PREVIEW_ZOOMIN, m_nZoom < kMaxZoom);
  Enable(*this, ID_PREVIEW_ZOOMOUT, m_nZoom > 0);
  Enable(*this, ID_FILE_LABEL_PREVIEW_NEXT, OnUpdateLabelPreviewNext());
  Enable(*this, ID_FILE_LABEL_PREVIEW_PREV, OnUpdateLabelPreviewPrev());
  const bool color = OnUpdatePreviewColorPrint();
  const bool adjust = color && OnUpdatePreviewColorAdjustPrint();
  Enable(*this, IDC_PREVIEW_COLORFUL_PRINT, color);
  Enable(*this, IDC_PREVIEW_RECORD_COLORFUL_PRINT, color);
  Enable(*this, IDC_PREVIEW_COLORFUL_ADJUST_PRINT, adjust);
  Enable(*this, IDC_PREVIEW_RECORD_COLORFUL_ADJUST_PRINT, adjust);
  // The button offers the other way of showing the pages.
  SetDlgItemText(ID_PREVIEW_NUMPAGE, plat::ProgramResources().String(m_nShown == 1 ? kTwoPage : kOnePage));
  SetDlgItemText(IDC_PREVIEW_PAGE_NUMBER, plat::Format(plat::ProgramResources().String(kPageFormat), ShownPageNumber()));
  if (plat::Window* page = GetDlgItem(IDC_PREVIEW_PAGE)) page->Invalidate();
}

// Pages side by side, each fitted to the area (zoom doubles that), white on grey, scaled from
// the printer's dots.
void CTavikPreviewView::PaintPages(plat::PaintSurface& surface) const {
  const plat::Size area = surface.GetSize();
  surface.FillSolidRect(surface.GetClientRect(), kBackground);
  const int shown = std::min<int>(m_nShown, int(m_pages.size()) - m_nCurrentPage);
  if (shown <= 0) return;
  constexpr int kMargin = 8;
  const int slotWidth = (area.cx - kMargin) / shown - kMargin;
  const int slotHeight = area.cy - 2 * kMargin;
  for (int i = 0; i < shown; ++i) {
    const plat::Bitmap& page = m_pages[std::size_t(m_nCurrentPage + i)];
    if (!page || slotWidth <= 0 || slotHeight <= 0) continue;
    const double fit = std::min(double(slotWidth) / page.Width(), double(slotHeight) / page.Height()) * (1 << m_nZoom);
    const int w = std::max(1, int(page.Width() * fit)), h = std::max(1, int(page.Height() * fit));
    const int x = kMargin + i * (slotWidth + kMargin), y = kMargin;
    surface.FillSolidRect({x, y, x + w, y + h}, kPaper);
    plat::Dc source = plat::Dc::CreateOnBitmap(page);
    surface.dc().SetStretchBltMode(plat::HALFTONE);
    surface.dc().StretchBlt(x, y, w, h, &source, 0, 0, page.Width(), page.Height(), plat::SRCCOPY);
  }
}

void CTavikPreviewView::EndWith(Action action, unsigned message) {
  m_nAction = action;
  m_nMessage = message;
  EndDialog(plat::IDOK);
}

void CTavikPreviewView::OnPreviewRecordPrint() {
  if (OnUpdatePreviewColorPrint()) {
    CPrintConfirmDlg confirm(this);
    if (confirm.DoModal() != plat::IDOK) return;
    m_bRestoreOnClose = false;
    EndWith(Action::ViewMessage, confirm.m_bColorPrint != 0 ? WM_PREVIEW_COLOR_PRINT : WM_PREVIEW_PRINT);
    return;
  }
  m_bRestoreOnClose = false;
  EndWith(Action::ViewMessage, WM_PREVIEW_PRINT);
}

void CTavikPreviewView::OnPreviewRecordClose() {
  m_bRestoreOnClose = false;
  EndWith(Action::CloseRecord, 0);
}

void CTavikPreviewView::OnPreviewRecordColorPrint() {
  m_bRestoreOnClose = false;
  EndWith(Action::ViewMessage, WM_PREVIEW_COLOR_PRINT);
}

void CTavikPreviewView::OnPreviewRecordColorAdjustPrint() {
  m_bRestoreOnClose = false;
  EndWith(Action::ViewMessage, WM_PREVIEW_COLOR_ADJUST_PRINT);
}

void CTavikPreviewView::OnPreviewColorPrint() { EndWith(Action::FrameCommand, ID_FILE_COLORFUL_PRINT); }
void CTavikPreviewView::OnPreviewColorAdjustPrint() { EndWith(Action::FrameCommand, ID_FILE_COLORFUL_ADJUST_PRINT); }
void CTavikPreviewView::OnPreviewClose() { EndWith(Action::None, 0); }
void CTavikPreviewView::OnCancel() { OnPreviewClose(); }
void CTavikPreviewView::OnPreviewPrint() { EndWith(Action::FrameCommand, ID_FILE_PRINT); }

void CTavikPreviewView::OnLabelPreviewNext() {
  if (m_pView == nullptr) return;
  m_pView->OnFileLabelPreviewNext();
  RefreshPages();
}

void CTavikPreviewView::OnLabelPreviewPrev() {
  if (m_pView == nullptr) return;
  m_pView->OnFileLabelPreviewPrev();
  RefreshPages();
}

void CTavikPreviewView::OnNextPage() {
  m_nCurrentPage = std::min(m_nCurrentPage + 1, std::max(0, int(m_pages.size()) - 1));
  UpdateButtons();
}

void CTavikPreviewView::OnPrevPage() {
  m_nCurrentPage = std::max(m_nCurrentPage - 1, 0);
  UpdateButtons();
}

void CTavikPreviewView::OnNumPage() {
  m_nShown = m_nShown == 1 ? std::max(1, std::min(2, int(m_pages.size()))) : 1;
  UpdateButtons();
}

void CTavikPreviewView::OnZoomIn() {
  m_nZoom = std::min(m_nZoom + 1, kMaxZoom);
  UpdateButtons();
}

void CTavikPreviewView::OnZoomOut() {
  m_nZoom = std::max(m_nZoom - 1, 0);
  UpdateButtons();
}

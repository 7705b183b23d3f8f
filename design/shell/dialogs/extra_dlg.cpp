#include "design/shell/dialogs/extra_dlg.h"

#include "platform/ui/common_dialogs.h"

CExtraDlg::CExtraDlg(plat::Window* parent) : plat::Dialog(IDD, parent) {
  m_screenColors.fill(RGB(255, 255, 255));
}

const plat::CommandMap& CExtraDlg::GetCommandMap() const {
  static const plat::CommandMap map(&plat::Dialog::GetCommandMap(), {
      plat::on::Control(IDC_SHEET_COLOR, plat::BN_CLICKED, &CExtraDlg::OnSheetColor),
      plat::on::Control(IDC_GRID_COLOR, plat::BN_CLICKED, &CExtraDlg::OnGridColor),
      plat::on::Control(IDC_LABEL_COLOR, plat::BN_CLICKED, &CExtraDlg::OnLabelColor),
      plat::on::Control(IDC_GUIDE_COLOR, plat::BN_CLICKED, &CExtraDlg::OnGuideColor),
      plat::on::Control(IDC_BACKGROUND_COLOR, plat::BN_CLICKED, &CExtraDlg::OnBackgroundColor),
      plat::on::Control(IDC_DEFAULT, plat::BN_CLICKED, &CExtraDlg::OnDefault),
  });
  return map;
}

bool CExtraDlg::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  // Each swatch paints through its own control, whenever that control is painted.
  for (unsigned id : {IDC_BACKGROUND_SWATCH, IDC_SHEET_SWATCH, IDC_GRID_SWATCH, IDC_LABEL_SWATCH, IDC_GUIDE_SWATCH})
    if (auto* swatch = Item<plat::StaticControl>(id))
      swatch->SetPainter([this, id](plat::PaintSurface& surface) { PaintSwatches(id, surface); });
  if (auto* b = GetDlgItem(IDC_BACKGROUND_COLOR)) b->EnableWindow(false);
  return true;
}

void CExtraDlg::OnPaint(plat::PaintSurface&) { RepaintSwatches(); }

void CExtraDlg::RepaintSwatches() {
  for (unsigned id : {IDC_BACKGROUND_SWATCH, IDC_SHEET_SWATCH, IDC_GRID_SWATCH, IDC_LABEL_SWATCH, IDC_GUIDE_SWATCH})
    if (auto* swatch = GetDlgItem(id)) swatch->Invalidate();
}

namespace {

// A solid brush and a pattern copy over the whole rectangle.
void Fill(plat::Dc& dc, const plat::Rect& r, COLORREF color) {
  const plat::Brush old = dc.SelectObject(plat::Brush::Solid(color));
  dc.PatBlt(r.left, r.top, r.Width(), r.Height(), plat::PATCOPY);
  dc.SelectObject(old);
}

}  // namespace

void CExtraDlg::PaintSwatches(unsigned id, plat::PaintSurface& surface) {
  plat::Dc& dc = surface.dc();
  const plat::Rect r = surface.GetClientRect();
  switch (id) {
    case IDC_BACKGROUND_SWATCH:
      // The view's background is fixed: the stored background colour is not shown.
      Fill(dc, r, kBackgroundSwatchColor);
      if (auto* b = GetDlgItem(IDC_BACKGROUND_COLOR)) b->EnableWindow(false);
      break;
    case IDC_SHEET_SWATCH: Fill(dc, r, m_screenColors[kSheet]); break;
    case IDC_GRID_SWATCH: {
      Fill(dc, r, RGB(255, 255, 255));
      const plat::Pen old = dc.SelectObject(plat::Pen::Create(plat::PS_SOLID, 1, m_screenColors[kGridLine]));
      dc.MoveTo(r.left, r.Height() / 2);
      dc.LineTo(r.right, r.Height() / 2);
      dc.SelectObject(old);
      break;
    }
    case IDC_LABEL_SWATCH: Fill(dc, r, m_screenColors[kLabel]); break;
    case IDC_GUIDE_SWATCH: Fill(dc, r, m_screenColors[kGuide]); break;
  }
}

void CExtraDlg::PickColor(int index) {
  if (auto chosen = plat::ChooseColor(m_screenColors[index])) {
    m_screenColors[index] = *chosen;
    Invalidate();
    RepaintSwatches();
  }
}

void CExtraDlg::OnSheetColor() { PickColor(kSheet); }
void CExtraDlg::OnGridColor() { PickColor(kGridLine); }
void CExtraDlg::OnLabelColor() { PickColor(kLabel); }
void CExtraDlg::OnGuideColor() { PickColor(kGuide); }
void CExtraDlg::OnBackgroundColor() { PickColor(kBackground); }

void CExtraDlg::OnDefault() {
  m_screenColors[kSheet] = RGB(255, 255, 255);
  m_screenColors[kGridLine] = RGB(224, 224, 224);
  m_screenColors[kLabel] = RGB(255, 255, 255);
  m_screenColors[kGuide] = RGB(255, 0, 128);
  Invalidate();
  RepaintSwatches();
}

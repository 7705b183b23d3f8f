/*
 * Shows a label document as a sheet on a coloured ground. A change of zoom or document leads to
 * UpdateSheet, which sizes the scroll area and asks for a repaint; OnDraw then paints ground,
 * shadow and sheet and lets the document draw its objects.
 */
#include "design/app/label_pane.h"

#include "design/document/tavik_doc.h"
#include "design/shell/tavik_app.h"
#include "platform/base/geometry.h"
#include "platform/ui/paint_surface.h"

namespace {

constexpr int kMargin = 24;
constexpr COLORREF kBack = RGB(0, 125, 197);

// Units are 0.1 mm and the zoom is in percent: 254 units at 100 make 96 pixels, at 200 they make
// 192.
int UnitsToPixels(int units, int zoom) { return plat::MulDiv(units, 96 * zoom, 254 * 100); }

}  // namespace

plat::Size CLabelPane::SheetPixels() const {
  if (!m_pDoc) return {0, 0};
  return {UnitsToPixels(m_pDoc->m_pageWidth, m_zoom), UnitsToPixels(m_pDoc->m_pageLength, m_zoom)};
}

// The margin counts on both sides, so a side fits only while its own pixels stay below 31952.
bool CLabelPane::CheckZoomFits(int lengthUnits, int widthUnits, int zoom) const {
  return UnitsToPixels(lengthUnits, zoom) + 2 * kMargin < 32000 && UnitsToPixels(widthUnits, zoom) + 2 * kMargin < 32000;
}

void CLabelPane::SetZoomPercent(int zoom) {
  m_zoom = zoom;
  if (m_pDoc) m_pDoc->m_zoom = zoom;
  UpdateSheet();
}

void CLabelPane::UpdateSheet() {
  const plat::Size sheet = SheetPixels();
  SetScrollSizes({sheet.cx + 2 * kMargin, sheet.cy + 2 * kMargin});
  Invalidate();
}

void CLabelPane::OnSize(int cx, int cy) {
  ScrollView::OnSize(cx, cy);
  Invalidate();
}

void CLabelPane::OnDraw(plat::PaintSurface& surface) {
  const plat::Rect client = GetClientRect();
  const plat::Point scroll = GetScrollPosition();
  surface.FillSolidRect({scroll.x, scroll.y, scroll.x + client.Width(), scroll.y + client.Height()}, kBack);
  if (!m_pDoc) return;
  const plat::Size sheet = SheetPixels();
  // Centred while the window is larger than the sheet.
  const int left = std::max(kMargin, (client.Width() - sheet.cx) / 2);
  const int top = std::max(kMargin, (client.Height() - sheet.cy) / 2);
  surface.FillSolidRect({left + 3, top + 3, left + sheet.cx + 3, top + sheet.cy + 3}, RGB(40, 40, 40));
  surface.FillSolidRect({left, top, left + sheet.cx, top + sheet.cy}, theApp().GetColorRgb(0) & 0xFFFFFF);
  plat::Dc& dc = surface.dc();
  const int saved = dc.SaveDC();
  dc.SetMapMode(plat::MM_ANISOTROPIC);
  // These extents repeat the ratio of UnitsToPixels; were they to differ, the objects would no
  // longer match the sheet.
  dc.SetWindowExt(254 * 100, 254 * 100);
  dc.SetViewportExt(96 * m_zoom, 96 * m_zoom);
  const plat::Point origin = surface.GetOrigin();
  dc.SetViewportOrg({origin.x + left, origin.y + top});
  m_pDoc->Draw(dc, this, 0);
  dc.RestoreDC(saved);
}

// The rulers: the tick scale per zoom, the page band, the cursor marker drawn by inversion, and the
// idle check that repaints them when the view scrolled or changed its scale.

#include "design/view/rulers.h"

#include <algorithm>
#include <cstdio>

#include "design/shell/tavik_app.h"
#include "design/view/tavik_view.h"
#include "platform/ui/frame_window.h"
#include "platform/ui/paint_surface.h"

namespace {

// Each ruler is painted into its own bitmap, and painting the window just copies that bitmap.
// Picture rebuilds the bitmap after a size change or a repaint request; DoPaint lays the view's
// zoom and scroll over it and draws the scale. The marker is inverted straight into the same
// bitmap, so moving it needs no new scale. Its position and drawn flag live in the view, not in
// the ruler, and a repaint has to reset that flag. The idle handler drives this by comparing the
// view's scroll position, dirty flag and cursor with what was seen last.
constexpr int kScaleEnd = 30000;

// Widening char by char suits plain ASCII such as "2.0", which is what one decimal place gives for
// 2 inches.
std::u16string InchLabel(float inches) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", double(inches));
  return std::u16string(buf, buf + std::char_traits<char>::length(buf));
}

}  // namespace

// Steps get coarser as the zoom falls so that ticks stay apart: at 96 pixels per inch, 1/16 inch
// at 100% is 6 pixels and 1/2 inch at 10% is about 5. A zoom outside the list gets 1/8.
float RulerStep(int zoom) {
  switch (zoom) {
    case 10: return 1.0f / 2;
    case 25: return 1.0f / 4;
    case 50: case 75: return 1.0f / 8;
    case 100: case 150: case 200: case 400: case 800: return 1.0f / 16;
    default: return 1.0f / 8;
  }
}

int RulerLimit(const CTavikView& view, bool vertical) {
  const int zoom = int(view.GetZoom());
  int limit = kScaleEnd;
  if (zoom == 400) limit = 22140;
  else if (zoom == 800) limit = 11080;
  // Positions beyond the 16-bit device range cannot be drawn.
  const plat::Point edge = view.ZoomMapping(view.GetZoom()).ToLogical({32767, 32767});
  // An edge below 30000 replaces the fixed limits too. At 96 pixels per inch and 400%, 32767 * 254
  // / 384 gives 21674, which is used instead of 22140; at 100% the edge lies far beyond 30000 and
  // the limit stays.
  const int last = vertical ? edge.y : edge.x;
  if (last < kScaleEnd) limit = last;
  return limit;
}

std::vector<RulerTick> RulerTicks(int zoom, int limit) {
  const float step = RulerStep(zoom);
  // Truncation keeps the last tick within the limit. A negative count yields no ticks, hence the
  // guard in the reserve.
  const int count = int(CTavikApp::TenthMmToInch(limit) / step);
  std::vector<RulerTick> ticks;
  ticks.reserve(std::size_t(std::max(0, count) + 1));
  for (int i = 0; i <= count; ++i) {
    RulerTick t;
    t.inches = float(i) * step;
    // Converting the whole distance each time keeps rounding from adding up: 1/16 inch is 15.875
    // units, and sixteen steps of a rounded 16 would end at 256 instead of 254.
    t.pos = CTavikApp::InchToTenthMm(t.inches);
    // Kinds go by tick index, so label spacing depends on the step: 1/16 labels each inch, 1/4
    // each 4 inches, 1/2 each 8 inches. The 1/8 step labels at every eighth tick, again each inch,
    // and so has no Half ticks. The float comparison is exact because 1/8 is a power of two.
    if (i % 16 == 0 || (i % 8 == 0 && step == 1.0f / 8)) t.kind = RulerTick::Labelled;
    else if (i % 8 == 0) t.kind = RulerTick::Half;
    ticks.push_back(t);
  }
  return ticks;
}

// --- CRulerBar ---

CRulerBar::CRulerBar(bool vertical) : m_bVertical(vertical) {
  m_lfLabel.lfEscapement = vertical ? 900 : 0;
  m_lfLabel.lfCharSet = theApp().IsNonJapaneseUi() ? 0 : 128;
  m_lfLabel.lfOutPrecision = 4;
  m_lfLabel.lfClipPrecision = 0x11;
  // A LOGFONT face name holds 32 characters including the terminator, so 31 remain for the text.
  m_lfLabel.SetFaceName(CTavikApp::LoadStringRes(34050).substr(0, 31));
}

bool CRulerBar::Create(plat::Window* frame, unsigned id) {
  if (!CreateBar(frame, m_bVertical ? plat::DockSide::Left : plat::DockSide::Top, id, true)) return false;
  // The vertical class hides kThickness with its own value, so this shared code must name that
  // class to get 24 rather than 26.
  if (m_bVertical) SetBarWidth(CRulerBarVert::kThickness);
  else SetBarSize(0, kThickness);
  return true;
}

// A view without a document or a window counts as none, so callers need just the null check.
CTavikView* CRulerBar::ActiveLayoutView() const {
  auto* frame = dynamic_cast<plat::FrameWindow*>(GetParent());
  auto* view = frame != nullptr ? dynamic_cast<CTavikView*>(frame->GetActiveView()) : nullptr;
  return view != nullptr && view->GetDocument() != nullptr && view->IsWindow() ? view : nullptr;
}

plat::Mapping CRulerBar::RulerMapping(const CTavikView& view) const {
  plat::Mapping m = view.ZoomMapping(view.GetZoom());
  // A document position lies at the same place across the screen as in the view.
  const plat::Rect v = view.GetWindowRect(), r = GetWindowRect();
  const plat::Point scroll = view.GetScrollPosition();
  // With the view's left edge at 24, the ruler's at 0 and a scroll of 100, the origin is 50 - 100
  // + 24 = -26, the same screen column as the view's document zero.
  if (m_bVertical) m.viewportOrg = {0, CScaleScrollView::kMargin - scroll.y + (v.top - r.top)};
  else m.viewportOrg = {CScaleScrollView::kMargin - scroll.x + (v.left - r.left), 0};
  return m;
}

// Taking the difference of two converted corners cancels the scroll origin and leaves a pure size.
plat::Size CRulerBar::ExtentInDoc(const CTavikView& view) const {
  const plat::Rect c = GetClientRect();
  const plat::Point a = view.ClientToDoc(c.TopLeft()), b = view.ClientToDoc(c.BottomRight());
  return {b.x - a.x, b.y - a.y};
}

// Invalidate alone would copy the old bitmap again; the flag is what makes Picture redraw the
// scale.
void CRulerBar::InvalidatePane() {
  m_bRepaint = true;
  Invalidate(true);
}

void CRulerBar::OnSize(int cx, int cy) {
  plat::ControlBar::OnSize(cx, cy);
  InvalidatePane();
}

const plat::Bitmap& CRulerBar::Picture() {
  const plat::Rect client = GetClientRect();
  const int w = std::max(1, client.Width()), h = std::max(1, client.Height());
  if (m_picture.IsNull() || m_picture.Width() != w || m_picture.Height() != h) {
    m_picture = plat::Bitmap::Create(w, h, 32);
    m_bRepaint = true;
  }
  if (m_bRepaint) {
    // The flag is cleared even when no layout view is active; the pane then shows the plain face
    // colour until the next request.
    m_bRepaint = false;
    plat::Dc dc = plat::Dc::CreateOnBitmap(m_picture);
    dc.FillSolidRect({0, 0, w, h}, plat::GetSysColorFace());
    DoPaint(dc);
  }
  return m_picture;
}

void CRulerBar::OnPaint(plat::PaintSurface& surface) {
  if (!IsWindowVisible()) return;
  plat::Dc source = plat::Dc::CreateOnBitmap(Picture());
  const plat::Size size = surface.GetSize();
  surface.dc().BitBlt(0, 0, size.cx, size.cy, &source, 0, 0, plat::SRCCOPY);
}

void CRulerBar::DoPaint(plat::Dc& dc) {
  CTavikView* view = ActiveLayoutView();
  if (view == nullptr) return;
  plat::SavedDc saved(dc);
  const plat::Mapping m = RulerMapping(*view);
  dc.SetMapMode(m.mode);
  dc.SetWindowExt(m.windowExt);
  dc.SetViewportExt(m.viewportExt);
  dc.SetViewportOrg(m.viewportOrg);
  DrawScale(dc, *view);
  // The repaint wiped the marker.
  (m_bVertical ? view->m_bVertMarkerDrawn : view->m_bHorzMarkerDrawn) = false;
}

void CRulerBar::DrawScale(plat::Dc& dc, const CTavikView& view) {
  plat::SavedDc saved(dc);
  const plat::Size extent = ExtentInDoc(view);
  const int w = extent.cx, h = extent.cy;
  // Across the ruler: its thickness in document units.
  const int across = m_bVertical ? w : h;
  const plat::Point first = view.ClientToDoc(plat::Point{0, 0});
  const int p = m_bVertical ? first.y : first.x;
  const plat::Size page = view.GetPageExtent();
  const int length = m_bVertical ? page.cy : page.cx;

  // A page that ends before the visible start gets no band. Unscrolled, p is negative because of
  // the margin, so the band starts at 0; with p = 300 it starts at 300.
  if (p <= length) {
    const int start = std::max(p, 0);
    if (m_bVertical) dc.FillSolidRect({w / 6, start, w, length}, RGB(255, 255, 255));
    else dc.FillSolidRect({start, h / 6, length, h}, RGB(255, 255, 255));
  }

  // The label takes half of the thickness left after the outer sixth: 60 units give (60 - 10) / 2
  // = 25. As the thickness is a pixel size converted to units, text keeps about the same pixel
  // height at each zoom.
  m_lfLabel.lfHeight = (across - across / 6) / 2;
  auto old = dc.SelectObject(plat::Font::Create(m_lfLabel));
  dc.SelectStockObject(plat::BLACK_PEN);
  dc.SetTextColor(plat::GetSysColorWindowText());
  dc.SetBkMode(plat::TRANSPARENT);

  const int zoom = int(view.GetZoom());
  for (const RulerTick& t : RulerTicks(zoom, RulerLimit(view, m_bVertical))) {
    if (m_bVertical && t.pos < p) continue;
    int reach;  // where the tick ends, from the edge beside the view
    if (t.kind == RulerTick::Labelled) {
      const std::u16string label = InchLabel(t.inches);
      const plat::Size text = dc.GetTextExtent(label);
      // Text turned by 90 degrees runs upward, so it starts half its width below the tick; level
      // text starts half its width before it.
      if (m_bVertical) dc.TextOut(across / 6, t.pos + text.cx / 2, label);
      else dc.TextOut(t.pos - text.cx / 2, across / 6, label);
      reach = across / 6 + text.cy;
    } else {
      // Ticks grow from the view's edge outward, so a smaller reach means a longer tick: Half
      // covers half the thickness, Small a quarter.
      reach = t.kind == RulerTick::Half ? across / 2 : 3 * across / 4;
    }
    if (m_bVertical) {
      dc.MoveTo(across, t.pos);
      dc.LineTo(reach, t.pos);
    } else {
      dc.MoveTo(t.pos, across);
      dc.LineTo(t.pos, reach);
    }
  }
  dc.SelectObject(old);
}

void CRulerBar::DrawMarker(const CTavikView& view, int pos, int oldPos, bool removeOld) {
  if (m_picture.IsNull()) return;
  plat::Dc dc = plat::Dc::CreateOnBitmap(m_picture);
  const plat::Mapping m = RulerMapping(view);
  dc.SetMapMode(m.mode);
  dc.SetWindowExt(m.windowExt);
  dc.SetViewportExt(m.viewportExt);
  dc.SetViewportOrg(m.viewportOrg);
  dc.SelectObject(plat::Pen::Create(plat::PS_SOLID, 0, RGB(255, 0, 0)));
  // Inverting with this mode makes a second identical line restore the pixels, and red on the
  // white band comes out red. Erasing therefore needs the same position and mapping as drawing,
  // and erasing a line that isn't there would paint one; removeOld guards that.
  dc.SetROP2(plat::R2_NOTXORPEN);
  const plat::Size extent = ExtentInDoc(view);
  const int across = m_bVertical ? extent.cx : extent.cy;
  auto line = [&](int at) {
    if (m_bVertical) {
      dc.MoveTo(across, at);
      dc.LineTo(across / 6, at);
    } else {
      dc.MoveTo(at, across);
      dc.LineTo(at, across / 6);
    }
  };
  if (removeOld) line(oldPos);
  line(pos);
  Invalidate(false);
}

void CRulerBar::OnIdleUpdateCmdUI() {
  CTavikView* view = ActiveLayoutView();
  if (view == nullptr) return;
  const plat::Point scroll = view->GetScrollPosition();
  const int pos = m_bVertical ? scroll.y : scroll.x;
  bool& dirty = m_bVertical ? view->m_bVertRulerDirty : view->m_bHorzRulerDirty;
  // A scroll repaints without clearing the dirty flag, which is then handled on a later idle pass.
  if (pos != m_nLastScrollPos) {
    m_nLastScrollPos = pos;
    InvalidatePane();
  } else if (dirty) {
    InvalidatePane();
    dirty = false;
  }
  int& markerPos = m_bVertical ? view->m_nVertMarkerPos : view->m_nHorzMarkerPos;
  bool& drawn = m_bVertical ? view->m_bVertMarkerDrawn : view->m_bHorzMarkerDrawn;
  const int cursor = m_bVertical ? view->m_ptCursorDoc.y : view->m_ptCursorDoc.x;
  if (markerPos == cursor) return;
  // The old position must reach DrawMarker before it is overwritten, since the old line is erased
  // there.
  DrawMarker(*view, cursor, markerPos, drawn);
  markerPos = cursor;
  drawn = true;
}

// The zooming scroll base: mapping, logical and device sizes, scroll ranges and scroll actions.

#include "design/view/scale_scroll_view.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/window.h"

namespace {

// Turns a zoom and a page size into a device mapping, scroll ranges and scroll steps. Scroll
// positions are device pixels and feed the origin of the screen mapping, so moving a bar moves the
// picture. A zoom change runs through RecalcDeviceSize to UpdateScrollBars and ComputeRanges,
// while line and page steps are set in SetLogicalSize and keep their values until it runs again.
// Derived views hear of movement through OnScrolled.
constexpr std::array<int, 9> kStepUp{25, 50, 75, 100, 150, 200, 400, 800, 800};
// Both tables run parallel to kZoomPresets and must keep its order and length. 150 is at index 5,
// giving 200 up and 100 down; the end entries hold 800 and 10 in place.
constexpr std::array<int, 9> kStepDown{10, 10, 25, 50, 75, 100, 150, 200, 400};

int PresetIndex(int zoom) {
  const auto& p = CScaleScrollView::kZoomPresets;
  const auto it = std::find(p.begin(), p.end(), zoom);
  return it == p.end() ? -1 : int(it - p.begin());
}

}  // namespace

int CScaleScrollView::ZoomStepUp(int zoom) {
  const int i = PresetIndex(zoom);
  return i < 0 ? zoom : kStepUp[std::size_t(i)];
}

int CScaleScrollView::ZoomStepDown(int zoom) {
  const int i = PresetIndex(zoom);
  return i < 0 ? zoom : kStepDown[std::size_t(i)];
}

CScaleScrollView::CScaleScrollView() {
  const plat::Dc screen = plat::Dc::CreateRaster(1, 1);
  logPixelsX_ = screen.GetDeviceCaps(plat::LOGPIXELSX);
  logPixelsY_ = screen.GetDeviceCaps(plat::LOGPIXELSY);
}

plat::Mapping CScaleScrollView::ZoomMapping(double zoom) const {
  plat::Mapping m;
  m.mode = plat::MM_ANISOTROPIC;
  m.windowExt = {254, 254};
  // 254 units are one inch, so the viewport extent is pixels per inch at the zoom. At 96 pixels
  // per inch, 75% gives 72, and 10% gives 9.6, cut to 9.
  m.viewportExt = {int(std::trunc(logPixelsX_ * zoom / 100.0)), int(std::trunc(logPixelsY_ * zoom / 100.0))};
  // A zero extent would make the mapping unusable; 1% of 96 would truncate to 0.
  if (m.viewportExt.cx == 0) m.viewportExt.cx = 1;
  if (m.viewportExt.cy == 0) m.viewportExt.cy = 1;
  return m;
}

plat::Mapping CScaleScrollView::ScreenMapping() const {
  plat::Mapping m = ZoomMapping(m_dZoom);
  const plat::Point s = GetScrollPosition();
  // At scroll 0 the document's zero sits 50 pixels in; at scroll 200 it sits at -150.
  m.viewportOrg = {kMargin - s.x, kMargin - s.y};
  return m;
}

namespace {
void Apply(plat::Dc& dc, const plat::Mapping& m) {
  // The mode goes first because GDI ignores extents set in a fixed-scale mode.
  dc.SetMapMode(m.mode);
  dc.SetWindowOrg(m.windowOrg);
  dc.SetWindowExt(m.windowExt);
  dc.SetViewportExt(m.viewportExt);
  dc.SetViewportOrg(m.viewportOrg);
}
}  // namespace

void CScaleScrollView::OnPrepareDC(plat::Dc& dc) const { Apply(dc, ScreenMapping()); }

void CScaleScrollView::PrepareZoomDC(plat::Dc& dc) const { Apply(dc, ZoomMapping(m_dZoom)); }

void CScaleScrollView::SetLogicalSize(int cx, int cy) {
  m_sizeTotal = {cx, cy};
  const plat::Point d = ZoomMapping(m_dZoom).ToDevice({cx, cy});
  m_sizeDevice = {d.x, d.y};
  // A page step is a tenth of the page's device size and a line a tenth of that: 960 pixels give
  // 96 and 9. The minimum of 1 keeps tiny pages scrollable.
  m_sizePage = {std::max(1, m_sizeDevice.cx / 10), std::max(1, m_sizeDevice.cy / 10)};
  m_sizeLine = {std::max(1, m_sizePage.cx / 10), std::max(1, m_sizePage.cy / 10)};
}

void CScaleScrollView::SetZoom(double zoom, bool redraw) {
  m_dZoom = zoom;
  // This already invalidates the window, even with redraw false; redraw adds painting at once. The
  // zoom isn't checked here, so callers ask CheckZoomFits themselves.
  RecalcDeviceSize();
  if (redraw && IsWindow()) {
    Invalidate(true);
    UpdateWindow();
  }
}

void CScaleScrollView::MeasureScreen() {
  const plat::Dc screen = plat::Dc::CreateRaster(1, 1);
  // HORZSIZE is in millimetres, hence the factor 10: 1920 pixels over 508 mm give 37 per cm after
  // integer division.
  m_nPixPerCmX = screen.GetDeviceCaps(plat::HORZRES) * 10 / std::max(1, screen.GetDeviceCaps(plat::HORZSIZE));
  m_nPixPerCmY = screen.GetDeviceCaps(plat::VERTRES) * 10 / std::max(1, screen.GetDeviceCaps(plat::VERTSIZE));
}

void CScaleScrollView::RecalcDeviceSize() {
  MeasureScreen();
  // 100 units of 1/10 mm make a centimetre. OnSize reads a nonzero value as the sign that sizes
  // have been computed.
  if (m_nUnitsPerCm == 0) m_nUnitsPerCm = 100;
  // This goes by the measured screen size, SetLogicalSize by pixels per inch, so results can
  // differ: 2540 units at 37 pixels per cm give 939 here, but 960 there at 96 per inch.
  m_sizeDevice.cx = int(std::trunc(double(m_sizeTotal.cx) / m_nUnitsPerCm * m_nPixPerCmX * m_dZoom / 100.0));
  m_sizeDevice.cy = int(std::trunc(double(m_sizeTotal.cy) / m_nUnitsPerCm * m_nPixPerCmY * m_dZoom / 100.0));
  if (m_sizeDevice.cy < 0) m_sizeDevice.cy = -m_sizeDevice.cy;
  if (IsWindow()) {
    UpdateScrollBars();
    Invalidate(true);
    OnScrolled();
  }
}

bool CScaleScrollView::CheckZoomFits(int cx, int cy, double zoom) const {
  plat::Point p{cx, cy};
  if (IsPageTurned()) std::swap(p.x, p.y);
  // At 800% and 96 pixels per inch, 10000 units map to 30236 and fit, while 11000 map to about
  // 33260 and don't.
  const plat::Point d = ZoomMapping(zoom).ToDevice(p);
  return d.x >= -32767 && d.x <= 32766 && d.y >= -32767 && d.y <= 32766;
}

plat::Point CScaleScrollView::GetScrollPosition() const {
  if (!IsWindow()) return {};
  return {GetScrollPos(plat::SB_HORZ), GetScrollPos(plat::SB_VERT)};
}

int CScaleScrollView::GetScrollLimit(int bar) const {
  const plat::ScrollInfo s = GetScrollInfo(bar);
  // A bar with a page size stops at max - (page - 1): max 1100 and page 100 give 1001.
  return std::max(s.min, s.max - std::max(int(s.page) - 1, 0));
}

void CScaleScrollView::ScrollToDevicePos(int x, int y) {
  if (!IsWindow()) return;
  const plat::Point old = GetScrollPosition();
  x = std::clamp(x, 0, std::max(0, GetScrollLimit(plat::SB_HORZ)));
  y = std::clamp(y, 0, std::max(0, GetScrollLimit(plat::SB_VERT)));
  SetScrollPos(plat::SB_HORZ, x, true);
  SetScrollPos(plat::SB_VERT, y, true);
  // Positions are read back from the bars, so a request clamped to the current place sends no
  // notice.
  if (old != GetScrollPosition()) OnScrolled();
}

void CScaleScrollView::ComputeRanges(bool redraw) {
  plat::Mapping m = ZoomMapping(m_dZoom);
  m.viewportOrg = {kMargin, kMargin};  // the positions are 0 while the ranges are computed
  plat::Point d = m.ToDevice({kCanvas, kCanvas});
  // The cap keeps the canvas end in the 16-bit range; at 400% and 96 pixels per inch it would lie
  // beyond 45000.
  d.x = std::min(d.x, 32767);
  d.y = std::min(d.y, 32767);
  const plat::Rect client = GetClientRect();
  int mx = d.x + kMargin - client.Width();
  int my = d.y + kMargin - client.Height();
  if (mx < 0) {
    mx = 0;
    SetScrollPos(plat::SB_HORZ, 0, false);
  }
  if (my < 0) {
    my = 0;
    SetScrollPos(plat::SB_VERT, 0, false);
  }
  SetScrollRange(plat::SB_HORZ, 0, mx, redraw);
  SetScrollRange(plat::SB_VERT, 0, my, redraw);
  // Both bars are the window's own, and the view has no border.
  mx += 17;
  my += 17;
  for (auto [bar, v] : {std::pair{plat::SB_HORZ, mx}, std::pair{plat::SB_VERT, my}}) {
    plat::ScrollInfo s = GetScrollInfo(bar);
    s.min = 0;
    s.page = unsigned(v / 10);
    // Adding the page to max makes up for what GetScrollLimit takes off: v = 1000 gives page 100,
    // max 1100 and limit 1001. As v is at least 17, both bars stay scrollable even when the canvas
    // fits.
    s.max = v + v / 10;
    SetScrollInfo(bar, s, redraw);
  }
}

void CScaleScrollView::UpdateScrollBars() {
  // Showing a bar can change the client size and come back through OnSize; the flag stops that
  // recursion.
  if (m_bInScrollUpdate || !IsWindow()) return;
  m_bInScrollUpdate = true;
  ShowScrollBar(plat::SB_HORZ, true);
  ShowScrollBar(plat::SB_VERT, true);
  const plat::Point kept = GetScrollPosition();
  SetScrollPos(plat::SB_HORZ, 0, false);
  SetScrollPos(plat::SB_VERT, 0, false);
  ComputeRanges(true);
  SetScrollPos(plat::SB_HORZ, kept.x, true);
  SetScrollPos(plat::SB_VERT, kept.y, true);
  m_bInScrollUpdate = false;
}

void CScaleScrollView::DoScroll(int bar, int code, int position) {
  const bool pending = m_bScrollRecalcPending;
  if (pending) {
    const plat::Point kept = GetScrollPosition();
    ComputeRanges(false);
    SetScrollPos(plat::SB_HORZ, kept.x, false);
    SetScrollPos(plat::SB_VERT, kept.y, false);
  }
  const int pos = GetScrollPos(bar);
  const int limit = GetScrollLimit(bar);
  // Returning here leaves the recalculation pending, so the next scroll computes the ranges again.
  // Codes from 8 up, such as the end-of-scroll notice, move nothing.
  if (limit <= 0 || code >= 8) return;
  const int line = bar == plat::SB_HORZ ? m_sizeLine.cx : m_sizeLine.cy;
  const int page = bar == plat::SB_HORZ ? m_sizePage.cx : m_sizePage.cy;
  int next = pos;
  switch (code) {
    case plat::SB_LINEUP: next = pos - line; break;
    case plat::SB_LINEDOWN: next = pos + line; break;
    case plat::SB_PAGEUP: next = pos - page; break;
    case plat::SB_PAGEDOWN: next = pos + page; break;
    case plat::SB_THUMBTRACK: next = position; break;
    case plat::SB_TOP: next = 0; break;
    case plat::SB_BOTTOM: next = limit; break;
    // Other codes, such as the thumb's release, keep the position; tracking has already moved it.
    default: break;
  }
  next = std::clamp(next, 0, limit);
  if (next != pos) {
    SetScrollPos(bar, next, true);
    OnScrolled();
    Invalidate(false);
  }
  if (pending) {
    Invalidate(true);
    m_bScrollRecalcPending = false;
  }
}

void CScaleScrollView::OnSize(int, int) {
  m_bScrollRecalcPending = true;
  // Before the first RecalcDeviceSize there are no sizes to build ranges from, so the bars are
  // left alone.
  if (m_nUnitsPerCm != 0) UpdateScrollBars();
  OnScrolled();
}

bool CScaleScrollView::OnMouseWheel(unsigned, int delta, plat::Point) {
  // Each wheel message scrolls three lines whatever the size of delta; just its sign picks the
  // direction, and zero counts as down.
  for (int i = 0; i < 3; ++i) DoScroll(plat::SB_VERT, delta <= 0 ? plat::SB_LINEDOWN : plat::SB_LINEUP, 0);
  return true;
}

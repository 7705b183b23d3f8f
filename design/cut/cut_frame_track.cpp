// The cut shape's handles: their places (handle 10 on a rounded corner or an arrow's head),
// squares and cursors, hit and rectangle tests, and the drags with their rubber bands: resizing,
// turning, the corner size, the arrow proportions and the straight line's correction.
#include <algorithm>
#include <cstdlib>
#include <optional>

#include "design/cut/draw_cut_frame.h"
#include "design/document/document_view.h"
#include "design/document/tracking_dc.h"
#include "design/shell/tavik_app.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/region.h"

using plat::Point;
using plat::Rect;

namespace {

int Add(int a, int b) { return std::int32_t(std::uint32_t(a) + std::uint32_t(b)); }
int Sub(int a, int b) { return std::int32_t(std::uint32_t(a) - std::uint32_t(b)); }

Rect Widened(Rect r, int by) {
  if (r.right == r.left) r = {Sub(r.left, by), r.top, Add(r.right, by), r.bottom};
  if (r.bottom == r.top) r = {r.left, Sub(r.top, by), r.right, Add(r.bottom, by)};
  return r;
}

}  // namespace

int CDrawCutFrame::GetHandleCount() const {
  return m_nKind == kRoundRect || m_nKind == kRightArrow || m_nKind == kLeftArrow ? 10 : 9;
}

bool CDrawCutFrame::IsHandleShown(int handle) const {
  if (m_nKind != kLine) return true;
  if (handle == 2 || handle == 4 || handle == 6 || handle == 8) return false;
  if ((handle == 1 || handle == 5) && (m_nLineDirection == 0 || m_nLineDirection == 3)) return false;
  if ((handle == 3 || handle == 7) && (m_nLineDirection == 1 || m_nLineDirection == 2)) return false;
  return true;
}

void CDrawCutFrame::GetHandle(Point* out, int handle, CDocumentView* view) const {
  if (handle != kCornerHandle) {
    CFrame::GetHandle(out, handle, view);
    return;
  }
  const Rect& b = m_rcBase;
  const int w = Sub(b.right, b.left), h = Sub(b.bottom, b.top);
  Point p;
  if (m_nKind == kRoundRect) {
    const int m = std::min(w, h);
    const int cw = m_nCornerWidth > m ? m : m_nCornerWidth, ch = m_nCornerWidth > m ? m : m_nCornerHeight;
    p = {Sub(b.right, cw / 2), Add(b.top, ch / 2)};
  } else {
    const double a = m_bMirror != 0 ? 100 - m_dHeadPosition : m_dHeadPosition;
    p = {Add(b.left, PercentOf(w, a)), Add(b.top, PercentOf(h, m_dShaftInset))};
  }
  if (m_nAngle != 0) RotatePoints(&p, 1, m_ptCenter.x, m_ptCenter.y, m_nAngle);
  *out = p;
}

int CDrawCutFrame::GetHandleCursor(int handle) const {
  if (handle >= 1 && handle <= 8) return TurnedSizeCursor(handle);
  if (handle == 9) return kCursorRotation;
  return kCursorCross;
}

void CDrawCutFrame::DrawTracker(plat::Dc& dc, CDocumentView* view, int state) {
  if (state != 1 && state != 2) return;
  for (int n = 1; n <= GetHandleCount(); ++n) {
    if (!IsHandleShown(n)) continue;
    Rect r;
    GetHandleRect(&r, n, view);
    if (n != kCornerHandle) {
      DrawSizingHandle(dc, view, r);
    } else {
      DrawRectangle(dc, view, r.left, r.top, r.right, r.bottom, RGB(0, 0, 0), RGB(255, 255, 0), plat::R2_COPYPEN);
    }
  }
}

int CDrawCutFrame::HitTest(int x, int y, CDocumentView* view, bool selected) const {
  if (!selected) return m_rcPosition.Contains({x, y}) ? 1 : 0;
  for (int n = GetHandleCount(); n >= 1; --n) {
    if (!IsHandleShown(n)) continue;
    Rect r;
    GetHandleRect(&r, n, view);
    if (r.Contains({x, y})) return n;
  }
  return 0;
}

bool CDrawCutFrame::Intersects(const Rect& rect) const {
  const int by = m_nKind == kLine ? 6 : 3;
  const Rect r = rect.Normalized();
  const Rect pos = Widened(m_rcPosition.Normalized(), by);
  if (std::max(r.left, pos.left) >= std::min(r.right, pos.right) ||
      std::max(r.top, pos.top) >= std::min(r.bottom, pos.bottom)) {
    return false;
  }
  std::array<Point, 4> c = CornersOf(Widened(m_rcBase.Normalized(), by));
  if (m_nAngle != 0) RotatePoints(c.data(), 4, m_ptCenter.x, m_ptCenter.y, m_nAngle);
  return plat::CreatePolygonRgn(c, plat::ALTERNATE).IntersectsRect(r);
}

// --- drags ---

void CDrawCutFrame::MoveHandleTo(int handle, int x, int y, CDocumentView* view, std::uint32_t flags) {
  m_nLastKeyFlags = flags;
  m_nLastHandle = handle;
  if (handle == 9) {
    TrackRotation(view, RotationFromPoint(x, y, flags));
  } else if (handle == kCornerHandle && m_nKind == kRoundRect) {
    const int size = CalcCornerSize(x, y, view);
    TrackCornerSize(view, size, size);
  } else if (handle == kCornerHandle && (m_nKind == kRightArrow || m_nKind == kLeftArrow)) {
    double head = 0, shaft = 0;
    CalcArrowProportions(x, y, &head, &shaft);
    TrackArrowProportions(view, head, shaft);
  } else {
    TrackResize(view, CalcResizeRect(handle, x, y, flags));
  }
}

Rect CDrawCutFrame::CalcResizeRect(int handle, int x, int y, std::uint32_t flags) {
  if (m_nAngle != 0) {
    Point p{x, y};
    RotatePoints(&p, 1, m_ptCenter.x, m_ptCenter.y, OppositeAngle(m_nAngle));
    x = p.x, y = p.y;
  }
  if (m_nKind == kEllipse && m_bPerfectCircle) {
    if (handle == 2 || handle == 8) handle = 1;
    else if (handle == 4 || handle == 6) handle = 5;
    HandleDrag d = BaseHandleDrag(handle, flags | 4);
    d.ratio = 1.0;
    d.verticalOnly = d.horizontalOnly = false;
    return HandleDragRect(handle, x, y, d);
  }
  if (m_nKind == kLine) {
    HandleDrag d = BaseHandleDrag(handle, 0);
    m_ptLineStart = d.anchor;
    switch (handle) {
      case 1: m_nLineDirection = 2; break;
      case 3: m_nLineDirection = 0; break;
      case 5: m_nLineDirection = 1; break;
      case 7: m_nLineDirection = 3; break;
      default: break;
    }
    return HandleDragRect(handle, x, y, d);
  }
  return HandleDragRect(handle, x, y, BaseHandleDrag(handle, flags));
}

int CDrawCutFrame::CalcCornerSize(int x, int y, CDocumentView* view) const {
  Point h;
  GetHandle(&h, kCornerHandle, view);
  Point p{x, y};
  if (m_nAngle != 0) {
    RotatePoints(&h, 1, m_ptCenter.x, m_ptCenter.y, OppositeAngle(m_nAngle));
    RotatePoints(&p, 1, m_ptCenter.x, m_ptCenter.y, OppositeAngle(m_nAngle));
  }
  const std::int64_t dx = std::int64_t(p.x) - h.x, dy = std::int64_t(h.y) - p.y;
  const std::int64_t e = std::min(std::llabs(dx), std::llabs(dy));
  const std::int64_t hx = dx > 0 ? h.x + e : h.x - e;
  std::int64_t size = (std::int64_t(m_rcBase.right) - hx) * 2;
  size = std::max<std::int64_t>(size, 6);
  const std::int64_t m =
      std::min(std::int64_t(m_rcBase.right) - m_rcBase.left, std::int64_t(m_rcBase.bottom) - m_rcBase.top);
  return int(std::min(size, m));
}

void CDrawCutFrame::CalcArrowProportions(int x, int y, double* headPosition, double* shaftInset) const {
  Point p{x, y};
  if (m_nAngle != 0) RotatePoints(&p, 1, m_ptCenter.x, m_ptCenter.y, OppositeAngle(m_nAngle));
  const Rect& tb = m_rcTrackBase;
  const int left = tb.left, top = tb.top, right = tb.right;
  const int bottom = int((std::int64_t(tb.top) + tb.bottom) / 2);
  p.x = std::clamp(p.x, std::min(left, right), std::max(left, right));
  p.y = std::clamp(p.y, std::min(top, bottom), std::max(top, bottom));
  *shaftInset = bottom == top ? 0.0 : double(std::int64_t(p.y) - top) / (double(std::int64_t(bottom) - top) * 2) * 100;
  *headPosition = right == left ? 0.0 : double(std::int64_t(p.x) - left) / double(std::int64_t(right) - left) * 100;
  if (m_bMirror != 0) *headPosition = 100 - *headPosition;
}

// The bands draw on the view's client context; drawing an outline twice takes it away again.
template <class Change>
void CDrawCutFrame::TrackBand(CDocumentView* view, Change change) {
  const TrackingDc trackingDc(view, &PrepareTrackingDc);
  const std::unique_ptr<plat::Dc>& dc = trackingDc.dc;
  if (dc && !view->GetTrackingFlag()) DrawOutline(*dc);
  change(dc.get());
  if (dc) DrawOutline(*dc);
  SetDocumentModified();
}

void CDrawCutFrame::TrackRect(const Rect& rect, CDocumentView* view) {
  if (rect == m_rcTrackBase) return;
  if (m_nOutlineCount == 0) RebuildOutline(m_rcTrackBase, m_nAngle, m_ptTrackCenter);
  TrackBand(view, [&](plat::Dc*) {
    m_rcTrackBase = rect;
    const Rect n = rect.Normalized();
    m_ptTrackCenter = MiddleOf(n);
    RebuildOutline(n, m_nAngle, m_ptTrackCenter);
    m_ptCorners = CornersOf(n);
    if (m_nAngle != 0) RotatePoints(m_ptCorners.data(), 4, m_ptTrackCenter.x, m_ptTrackCenter.y, m_nAngle);
    m_rcTrackPosition = m_nAngle == 0 ? n : CornersBox(m_ptCorners, n);
  });
}

void CDrawCutFrame::TrackResize(CDocumentView* view, const Rect& rect) {
  if (rect == m_rcTrackBase || !IsInCoordinateRange(rect, m_ptCenter.x, m_ptCenter.y, m_nAngle)) return;
  if (m_nOutlineCount == 0) RebuildOutline(m_rcTrackBase, m_nAngle, m_ptCenter);
  TrackBand(view, [&](plat::Dc*) {
    m_rcTrackBase = rect;
    const Rect n = rect.Normalized();
    RebuildOutline(n, m_nAngle, m_ptCenter);
    m_ptCorners = CornersOf(n);
    if (m_nAngle != 0) RotatePoints(m_ptCorners.data(), 4, m_ptCenter.x, m_ptCenter.y, m_nAngle);
    m_rcTrackPosition = m_nAngle == 0 ? n : CornersBox(m_ptCorners, n);
  });
}

void CDrawCutFrame::TrackRotation(CDocumentView* view, int angle) {
  if (angle == m_nTrackAngle || !IsInCoordinateRange(m_rcTrackBase, m_ptTrackCenter.x, m_ptTrackCenter.y, angle)) {
    return;
  }
  if (m_nOutlineCount == 0) RebuildOutline(m_rcTrackBase, m_nTrackAngle, m_ptTrackCenter);
  TrackBand(view, [&](plat::Dc*) {
    m_nTrackAngle = angle;
    const Rect n = m_rcTrackBase.Normalized();
    RebuildOutline(n, angle, m_ptTrackCenter);
    m_ptCorners = CornersOf(n);
    if (angle != 0) RotatePoints(m_ptCorners.data(), 4, m_ptTrackCenter.x, m_ptTrackCenter.y, angle);
    m_rcTrackPosition = angle == 0 ? n : CornersBox(m_ptCorners, n);
  });
}

void CDrawCutFrame::TrackCornerSize(CDocumentView* view, int cw, int ch) {
  if (cw == m_nCornerWidth && ch == m_nCornerHeight) return;
  if (m_nOutlineCount == 0) RebuildOutline(m_rcTrackBase, m_nTrackAngle, m_ptTrackCenter);
  auto handleSquare = [&](plat::Dc* dc) {
    if (dc == nullptr) return;
    Rect r;
    GetHandleRect(&r, kCornerHandle, view);
    DrawRectangle(*dc, view, r.left, r.top, r.right, r.bottom, RGB(0, 0, 0), RGB(255, 255, 0), plat::R2_NOTXORPEN);
  };
  TrackBand(view, [&](plat::Dc* dc) {
    handleSquare(dc);
    m_nCornerWidth = cw;
    m_nCornerHeight = ch;
    RebuildOutline(m_rcTrackBase, m_nTrackAngle, m_ptTrackCenter);
    handleSquare(dc);
  });
}

void CDrawCutFrame::TrackArrowProportions(CDocumentView* view, double headPosition, double shaftInset) {
  if (headPosition == m_dHeadPosition && shaftInset == m_dShaftInset) return;
  if (m_nOutlineCount == 0) RebuildOutline(m_rcTrackBase, m_nTrackAngle, m_ptTrackCenter);
  auto handleSquare = [&](plat::Dc* dc) {
    if (dc == nullptr) return;
    Rect r;
    GetHandleRect(&r, kCornerHandle, view);
    DrawRectangle(*dc, view, r.left, r.top, r.right, r.bottom, RGB(0, 0, 0), RGB(255, 255, 0), plat::R2_NOTXORPEN);
  };
  TrackBand(view, [&](plat::Dc* dc) {
    handleSquare(dc);
    m_dHeadPosition = headPosition;
    m_dShaftInset = shaftInset;
    RebuildOutline(m_rcTrackBase, m_nTrackAngle, m_ptTrackCenter);
    handleSquare(dc);
  });
}

// A straight cut line dragged with Shift lies along one edge of its box: the committed geometry
// follows the outline that Shift drew.
bool CDrawCutFrame::SetRotatedPosition(const Rect& rect) {
  if (m_nKind == kLine && (m_nLastKeyFlags & 4) != 0 && m_nLastHandle != 9) {
    auto& c = m_ptCorners;
    switch (m_nLineDirection) {
      case 0:
        c[1] = c[0], c[2] = c[3];
        m_rcTrackBase.right = m_rcTrackBase.left;
        m_rcTrackPosition.right = m_rcTrackPosition.left;
        break;
      case 1:
        c[3] = c[0], c[2] = c[1];
        m_rcTrackBase.bottom = m_rcTrackBase.top;
        m_rcTrackPosition.bottom = m_rcTrackPosition.top;
        break;
      case 2:
        c[0] = c[3], c[1] = c[2];
        m_rcTrackBase.top = m_rcTrackBase.bottom;
        m_rcTrackPosition.top = m_rcTrackPosition.bottom;
        break;
      case 3:
        c[0] = c[1], c[3] = c[2];
        m_rcTrackBase.left = m_rcTrackBase.right;
        m_rcTrackPosition.left = m_rcTrackPosition.right;
        break;
      default: break;
    }
  }
  m_nLastKeyFlags &= ~4u;
  return CFrame::SetRotatedPosition(rect);
}

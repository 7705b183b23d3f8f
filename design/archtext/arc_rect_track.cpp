// Arch shape handles and dragging: the two angle handles at the band's inner ends and the
// band-width handle beside the frame's nine, their cursors and tracker, the drags of every handle,
// and the rubber band of each drag, drawn so that drawing it twice erases it.
#include <algorithm>
#include <cmath>
#include <optional>

#include "design/archtext/draw_arc_rect.h"
#include "design/document/document_view.h"
#include "design/document/geometry_helpers.h"
#include "design/document/tracking_dc.h"
#include "design/shell/tavik_app.h"
#include "design/text/moji.h"
#include "platform/gdi/dc.h"

using plat::Point;
using plat::Rect;

namespace {
// Turns a mouse point on one of the arch's handles into new geometry and shows that as a rubber
// band. MoveHandleTo picks the conversion for the handle and passes the result to a tracking
// method, which drops unusable values and hands the rest to Track. Track draws the old contours
// over themselves, runs the caller's change to the members, then builds and draws the new
// contours. m_outer and m_inner carry the drawn band from one step to the next, so they must match
// what is on the screen.
constexpr double kPi = 3.141592653589793;
}  // namespace

// Handles 10 and 11 sit on the inner ellipse at the start and end angles, handle 12 at the band's
// inner corner. They are placed in the upright box first, then mirrored, then turned;
// AngleFromPoint undoes these steps in reverse.
void CDrawArcRect::GetHandle(Point* out, int handle, CDocumentView* view) const {
  if (handle < 10 || handle > 12) {
    CFrame::GetHandle(out, handle, view);
    return;
  }
  const Rect& r = m_rcBase;
  const long long hw = WidthOf(r) / 2, hh = HeightOf(r) / 2;
  long long t = m_nTrackBandWidth;
  // Keeps the inner ellipse from turning inside out. With half sides 80 and 60, a band of 100
  // becomes 79, then 59, which leaves semi-axes of 21 and 1.
  if (t > hw) t = hw - 1;
  if (t > hh) t = hh - 1;
  Point p;
  if (handle == 12) {
    p = {WrapInt(r.left + t), WrapInt(r.top + t)};
  } else {
    // Angles are hundredths of a degree, counter-clockwise, while y grows downwards, hence the
    // minus sign: 9000 gives a sine of -1 and a point above the centre.
    const double theta = -double(handle == 10 ? m_nStartAngle : m_nEndAngle) * kPi / 18000;
    p = {WrapInt(((long long)r.left + r.right) / 2 + TruncToInt(std::cos(theta) * double(hw - t))),
         WrapInt(((long long)r.top + r.bottom) / 2 + TruncToInt(std::sin(theta) * double(hh - t)))};
  }
  if (m_bMirror) p.x = WrapInt((long long)r.right - p.x + r.left);
  if (m_nAngle != 0) RotatePoints(&p, 1, m_ptCenter.x, m_ptCenter.y, m_nAngle);
  *out = p;
}

int CDrawArcRect::GetHandleCursor(int handle) const {
  if (handle >= 1 && handle <= 8) return TurnedSizeCursor(handle);
  if (handle == RotationHandle) return kCursorRotation;
  return kCursorCross;
}

void CDrawArcRect::DrawTracker(plat::Dc& dc, CDocumentView* view, int state) {
  if (state != 1 && state != 2) return;
  for (int n = 1; n <= GetHandleCount(); ++n) {
    Rect r;
    GetHandleRect(&r, n, view);
    if (n <= 9) DrawSizingHandle(dc, view, r);
    else DrawRectangle(dc, view, r.left, r.top, r.right, r.bottom, RGB(0, 0, 0), RGB(255, 255, 0), plat::R2_COPYPEN);
  }
}

// --- what a drag point means ---

void CDrawArcRect::AngleFromPoint(int n, int x, int y, std::uint32_t flags, int& start, int& end) const {
  // The point is turned back first, because the ellipse below is that of the upright box.
  Point p{x, y};
  if (m_nAngle != 0) RotatePoints(&p, 1, m_ptCenter.x, m_ptCenter.y, OppositeAngle(m_nAngle));
  const Rect& r = m_rcTrackBase;
  const long long hw = WidthOf(r) / 2, hh = HeightOf(r) / 2;
  long long t = m_nTrackBandWidth;
  if (t > hw) t = hw - 5;
  if (t > hh) t = hh - 5;
  // The inner ellipse's semi-axes: the box shrunk by the band on every side.
  const double A = double(((long long)r.right - t) - ((long long)r.left + r.right) / 2);
  const double B = double(((long long)r.bottom - t) - ((long long)r.top + r.bottom) / 2);
  const double dx = double(p.x) - m_ptCenter.x, dy = double(p.y) - m_ptCenter.y;
  double X = 0, Y = 0;
  if (dx == 0) {
    Y = p.y < m_ptCenter.y ? -B : B;
  } else {
    const double m = dy / dx;
    // The line y = m * x from the centre meets the ellipse here; the root gives the right-hand
    // crossing, and the sign of dx picks the side. A vertical line has no slope and is handled
    // above.
    X = A * B / SqrtAbs(A * A * m * m + B * B);
    if (dx < 0) X = -X;
    Y = X * m;
  }
  // Scaling by the semi-axes gives the eccentric angle, which GetHandle also uses, not the angle
  // seen by eye. With A = 200 and B = 100, a point at 45 degrees below right gives -6343, stored
  // as 29657.
  int value = RoundDoubleClamped(-std::atan2(A * Y, B * X) * 18000 / kPi);
  if (value < 0) value += 36000;
  // Snaps to steps of 15 degrees, rounding up from 8: 799 goes to 0, 800 to 1500, and 35300 wraps
  // round to 0.
  if (flags & 4) value = (value + 700) / 1500 * 1500 % 36000;
  // The stored angle is that of the unmirrored shape, so the reflection is undone: 4500 becomes
  // 13500, and 27000 stays as it is.
  if (m_bMirror) value = value <= 18000 ? 18000 - value : 54000 - value;
  (n == 10 ? start : end) = value;
}

int CDrawArcRect::BandWidthFromPoint(int x, int y) const {
  Point p{x, y};
  if (m_nAngle != 0) RotatePoints(&p, 1, m_ptCenter.x, m_ptCenter.y, OppositeAngle(m_nAngle));
  const long long hw = WidthOf(m_rcTrackBase) / 2, hh = HeightOf(m_rcTrackBase) / 2;
  // Only the horizontal distance from the nearer side counts, so a mirrored shape needs no special
  // case. With half sides 500 and 300, a point 450 from the centre gives 50, and one 100 away
  // gives 400, cut to 300. The upper limit comes last, so a tiny box can yield less than 10, which
  // TrackBandWidth ignores.
  const long long width = std::max(hw - std::llabs((long long)m_ptCenter.x - p.x), 10LL);
  return WrapInt(std::min(width, std::min(hw, hh)));
}

Rect CDrawArcRect::ResizeRectFromHandle(int n, int x, int y, std::uint32_t flags) const {
  Point p{x, y};
  if (m_nAngle != 0) RotatePoints(&p, 1, m_ptCenter.x, m_ptCenter.y, OppositeAngle(m_nAngle));
  const long long W = WidthOf(m_rcBase), H = HeightOf(m_rcBase);
  // A box with a side of no length has no ratio; the branches below keep that side as it is.
  double ratio = W == 0 || H == 0 ? 1.0 : double(H) / double(W);
  const bool zeroWidth = W == 0 && H != 0, zeroHeight = H == 0 && W != 0;
  if (m_bCircle) {
    // A circle stays round: its side handles act as the corners next to them.
    flags |= 4;
    ratio = 1.0;
    if (n == 2 || n == 8) n = 1;
    else if (n == 4 || n == 6) n = 5;
  }
  const HandleDrag drag = BaseHandleDrag(n, flags);
  int width = 0, height = 0;
  HandleDragExtent(p.x, p.y, drag, width, height);
  if (n == 2 || n == 6) {
    width = WrapInt(W);
  } else if (n == 4 || n == 8) {
    height = WrapInt(H);
  } else if (flags & 4) {
    if (zeroWidth) width = WrapInt(W);
    else if (zeroHeight) height = WrapInt(H);
    else if (width == 0 || height == 0) width = height = 0;
    else if (double(height) / width > ratio) width = TruncToInt(height / ratio);
    else height = TruncToInt(width * ratio);
  }
  return PlaceHandleDragRect(n, p.x, p.y, drag, width, height);
}

// --- dragging ---

void CDrawArcRect::MoveHandleTo(int n, int x, int y, CDocumentView* view, std::uint32_t flags) {
  if (n == RotationHandle) {
    TrackRotation(view, RotationFromPoint(x, y, flags));
  } else if (n == 10 || n == 11) {
    // Both angles are passed on, though AngleFromPoint replaces just the one that belongs to the
    // handle.
    int start = m_nStartAngle, end = m_nEndAngle;
    AngleFromPoint(n, x, y, flags, start, end);
    TrackAngles(view, start, end);
  } else if (n == 12) {
    TrackBandWidth(view, BandWidthFromPoint(x, y));
  } else {
    TrackResize(ResizeRectFromHandle(n, x, y, flags), view);
  }
}

// The old placement comes in as a value and the new one is returned by change, which also updates
// the members. AssembleOutline reads the start and end angles from the members, so the old band
// must be built and erased before change runs.
template <class Change>
void CDrawArcRect::Track(CDocumentView* view, const Placement& before, Change change) {
  // The arch shape's band has a lighter grey pen than the other objects' bands.
  const TrackingDc trackingDc(view, [](plat::Dc& dc) {
    // With no brush and this raster operation, a second drawing of the same contour restores the
    // pixels beneath it.
    dc.SelectStockObject(plat::NULL_BRUSH);
    dc.SelectObject(plat::Pen::Create(plat::PS_SOLID, 0, RGB(192, 192, 192)));
    dc.SetROP2(plat::R2_NOTXORPEN);
  });
  const std::unique_ptr<plat::Dc>& dc = trackingDc.dc;
  auto corners = [this](const Placement& at) {
    m_ptCorners = CornersOf(at.rect.Normalized());
    if (at.angle != 0) RotatePoints(m_ptCorners.data(), 4, at.center.x, at.center.y, at.angle);
  };
  // The band on the screen now, built once and kept until the drag changes it.
  if (m_outer.points.empty() || m_inner.points.empty()) {
    // An arch can have no inner contour at all; its old band is then rebuilt from the old
    // placement at each step.
    AssembleOutline(before.rect, before.center, before.angle, before.bandWidth, true, m_outer, m_inner);
    corners(before);
  }
  // The old band is drawn again to erase it, except when the view's tracking flag is set.
  if (dc && !view->GetTrackingFlag()) DrawContours(*dc, m_outer, m_inner);
  const Placement after = change();
  AssembleOutline(after.rect, after.center, after.angle, after.bandWidth, true, m_outer, m_inner);
  m_bInnerContour = m_inner.points.empty() ? 0 : 1;
  corners(after);
  const Rect n = after.rect.Normalized();
  m_rcTrackPosition = after.angle != 0 ? CornersBox(m_ptCorners, n) : n;
  if (dc) DrawContours(*dc, m_outer, m_inner);
  SetDocumentModified();
}

void CDrawArcRect::TrackRect(const Rect& rect, CDocumentView* view) {
  if (rect == m_rcTrackBase) return;
  Track(view, {m_rcTrackBase, m_ptTrackCenter, m_nAngle, m_nBandWidth}, [&] {
    m_rcTrackBase = rect.Normalized();
    m_ptTrackCenter = MiddleOf(m_rcTrackBase);
    return Placement{m_rcTrackBase, m_ptTrackCenter, m_nAngle, m_nBandWidth};
  });
}

void CDrawArcRect::TrackResize(const Rect& rect, CDocumentView* view) {
  // A box that leaves the coordinate range is ignored, and the last band stays on the screen.
  if (!IsInCoordinateRange(rect, m_ptCenter.x, m_ptCenter.y, m_nAngle)) return;
  TrackRect(rect, view);
}

void CDrawArcRect::TrackAngles(CDocumentView* view, int start, int end) {
  // Equal angles are ignored because BuildArcContour would take them for a full turn.
  if ((start == m_nStartAngle && end == m_nEndAngle) || start == end) return;
  // One placement serves for before and after, since the angles that change are not part of it.
  const Placement at{m_rcTrackBase, MiddleOf(m_rcTrackBase.Normalized()), m_nAngle, m_nBandWidth};
  Track(view, at, [&] {
    m_nStartAngle = start;
    m_nEndAngle = end;
    return at;
  });
}

void CDrawArcRect::TrackBandWidth(CDocumentView* view, int width) {
  if (width == m_nTrackBandWidth || width < 10 || width > 32000) return;
  const Rect r = m_rcTrackBase;
  // Both placements take the tracked band width, where the other drags take m_nBandWidth.
  Track(view, {r, MiddleOf(r.Normalized()), m_nAngle, m_nTrackBandWidth}, [&] {
    m_nTrackBandWidth = width;
    return Placement{r, MiddleOf(r.Normalized()), m_nAngle, m_nTrackBandWidth};
  });
}

void CDrawArcRect::TrackRotation(CDocumentView* view, int angle) {
  if (angle == m_nTrackAngle || !IsInCoordinateRange(m_rcTrackBase, m_ptTrackCenter.x, m_ptTrackCenter.y, angle)) return;
  // Just the tracked angle changes; m_nAngle keeps its value, and the other drags turn their
  // points back by it.
  Track(view, {m_rcTrackBase, m_ptTrackCenter, m_nTrackAngle, m_nBandWidth}, [&] {
    m_nTrackAngle = angle;
    return Placement{m_rcTrackBase, m_ptTrackCenter, m_nTrackAngle, m_nBandWidth};
  });
}

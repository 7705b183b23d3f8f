// Arch text handles and dragging: the two angle handles on the inner arc and the character-size
// handle beside the frame's nine, their cursors, the tracker with its dotted inner arc, the drags
// of every handle, and the rubber band of each drag, drawn so that drawing it twice erases it.
#include <algorithm>
#include <cmath>
#include <optional>

#include "design/archtext/draw_arc_text.h"
#include "design/document/document_view.h"
#include "design/document/geometry_helpers.h"
#include "design/document/tracking_dc.h"
#include "design/shell/tavik_app.h"
#include "platform/gdi/dc.h"

using plat::Point;
using plat::Rect;

namespace {
constexpr double kPi = 3.141592653589793;
}  // namespace

// --- handles ---

Point CDrawArcText::ArcHandle(int n, const Rect& r) const {
  Point p;
  // Handle 12 sits one character height in from the top left corner; 10 and 11 sit on the inner
  // ellipse at the start and end angles. Stored angles run counter-clockwise while y grows
  // downward, hence the minus sign. In a box from (0, 0) to (1000, 600) with height 100 the
  // half-axes are 400 and 200, so a start angle of 90 gives (500, 100), the top of the arc.
  if (n == 12) {
    p = {WrapInt((long long)r.left + trackCharHeight), WrapInt((long long)r.top + trackCharHeight)};
  } else {
    const double theta = -double(n == 10 ? startAngle : endAngle) * kPi / 180;
    const long long mx = ((long long)r.left + r.right) / 2, my = ((long long)r.top + r.bottom) / 2;
    const double rx = double(WidthOf(r) / 2 - trackCharHeight), ry = double(HeightOf(r) / 2 - trackCharHeight);
    p = {WrapInt(mx + TruncToInt(std::cos(theta) * rx)), WrapInt(my + TruncToInt(std::sin(theta) * ry))};
  }
  // The mirror comes before the turn, the order in which PlaceGlyphs finishes the glyphs; swapped,
  // the handles would leave the arc of a turned, mirrored text.
  if (mirrored) p.x = WrapInt((long long)r.right - p.x + r.left);
  if (m_nAngle != 0) RotatePoints(&p, 1, m_ptCenter.x, m_ptCenter.y, m_nAngle);
  return p;
}

void CDrawArcText::GetHandle(Point* out, int handle, CDocumentView* view) const {
  if (handle >= 10 && handle <= 12) *out = ArcHandle(handle, m_rcBase);
  else CFrame::GetHandle(out, handle, view);
}

int CDrawArcText::GetHandleCursor(int handle) const {
  if (handle >= 1 && handle <= 8) return TurnedSizeCursor(handle);
  if (handle == RotationHandle) return kCursorRotation;
  return kCursorCross;
}

// Gives N points from start to end, both included, running clockwise on the screen. They are
// evenly spaced in the ellipse's parameter angle, not along its length as in ComputeArcPoints.
void CDrawArcText::ComputeArcPolyline(int rx, int ry, int cx, int cy, int start, int end, int N,
                                      std::vector<Point>& out) {
  out.clear();
  if (N <= 0) return;
  const double step = N > 1 ? double(Sweep(start, end)) / (N - 1) * kPi / 180 : 0.0;
  const double cd = std::cos(step), sd = std::sin(step);
  const double first = (360.0 - NormalAngle(start)) * kPi / 180;
  double c = std::cos(first), s = std::sin(first);
  out.reserve(std::size_t(N));
  for (int k = 0; k < N; ++k) {
    out.push_back({RoundDoubleClamped(rx * c + cx), RoundDoubleClamped(ry * s + cy)});
    // The new cosine waits in `nc` because the sine on the next line still needs the old one.
    const double nc = c * cd - s * sd;
    s = s * cd + c * sd;
    c = nc;
  }
}

void CDrawArcText::DrawBaselineArc(plat::Dc& dc, const Rect& r, int size, Point p10, Point p11) const {
  plat::SelectedObject<plat::Pen> pen(dc, plat::Pen::Create(plat::PS_DOT, 0, RGB(0, 0, 0)));
  // With a black pen this mode inverts the pixels, so a second identical call restores them. The
  // old mode is put back by hand at the end.
  const int rop = dc.SetROP2(plat::R2_NOTXORPEN);
  // GDI's Arc follows an upright box, so a turned ellipse is drawn as a polyline with ten points
  // per degree of sweep. This branch takes the angles from the object and ignores p10 and p11.
  if (m_nAngle != 0) {
    const Point c = MiddleOf(r);
    std::vector<Point> points;
    ComputeArcPolyline(WrapInt(WidthOf(r) / 2 - size), WrapInt(HeightOf(r) / 2 - size), c.x, c.y, startAngle, endAngle,
                       10 * Sweep(), points);
    for (Point& p : points) {
      if (mirrored) p.x = WrapInt((long long)r.right - p.x + r.left);
      RotatePoints(&p, 1, c.x, c.y, m_nAngle);
    }
    dc.Polyline(points);
  } else {
    // GDI arcs run counter-clockwise on paper: from the end handle back to the start handle.
    const Point from = mirrored ? p10 : p11, to = mirrored ? p11 : p10;
    // Arc uses the two points merely as directions from the centre, so they need not lie exactly
    // on this ellipse.
    dc.Arc(WrapInt((long long)r.left + size), WrapInt((long long)r.top + size), WrapInt((long long)r.right - size),
           WrapInt((long long)r.bottom - size), from.x, from.y, to.x, to.y);
  }
  dc.SetROP2(rop);
}

void CDrawArcText::DrawTracker(plat::Dc& dc, CDocumentView* view, int state) {
  if (state != 1 && state != 2) return;
  const bool hasText = textLength != 0;
  if (hasText) DrawBaselineArc(dc, m_rcBase, charHeight, ArcHandle(10, m_rcBase), ArcHandle(11, m_rcBase));
  for (int n = 1; n <= GetHandleCount(); ++n) {
    Rect r;
    GetHandleRect(&r, n, view);
    // Handles past 9 belong to the arc and the character size, so an empty text does not show
    // them.
    if (n <= 9) DrawSizingHandle(dc, view, r);
    else if (hasText) DrawRectangle(dc, view, r.left, r.top, r.right, r.bottom, RGB(0, 0, 0), RGB(255, 255, 0), plat::R2_COPYPEN);
  }
}

// --- what a drag point means ---

void CDrawArcText::AngleFromPoint(int n, int x, int y, std::uint32_t flags, int& start, int& end) const {
  // The point is turned back first, so that the rest can work in the upright box. Of `start` and
  // `end` only the dragged one is written.
  Point p{x, y};
  if (m_nAngle != 0) RotatePoints(&p, 1, m_ptCenter.x, m_ptCenter.y, OppositeAngle(m_nAngle));
  // The inner ellipse's half-axes.
  const double a = double(WidthOf(m_rcTrackBase) / 2 - trackCharHeight);
  const double b = double(HeightOf(m_rcTrackBase) / 2 - trackCharHeight);
  const double dx = double(p.x) - m_ptCenter.x, dy = double(p.y) - m_ptCenter.y;
  double X = 0, Y = 0;
  if (dx != 0) {
    // Where the ray from the centre through the point meets the inner ellipse.
    const double t = dy / dx;
    X = a * b / SqrtAbs(a * a * t * t + b * b);
    if (dx < 0) X = -X;
    Y = X * t;
  } else {
    Y = p.y < m_ptCenter.y ? -b : b;
  }
  // This is the ellipse's parameter angle, the one ArcHandle puts into cosine and sine, not the
  // angle of the ray. With half-axes 400 and 200 and a point 100 right of and 100 above the
  // centre, the ray stands at 45 degrees but the result is 63, which places the handle on that
  // ray.
  int deg = RoundDoubleClamped(-std::atan2(Y * a, X * b) * 180 / kPi);
  if (deg < 0) deg += 360;
  if (flags & 4) {
    // Snaps to the nearest multiple of 15: 67 gives 60, 68 gives 75, and 353 gives 360, which
    // becomes 0.
    deg = (deg + 7) / 15 * 15;
    if (deg >= 360) deg = 0;
  }
  // The stored angle is the one before mirroring, since ArcHandle mirrors afterwards. The two
  // cases keep it in 0..359: 63 becomes 117 and 200 becomes 340.
  if (mirrored) deg = deg <= 180 ? 180 - deg : 540 - deg;
  (n == 10 ? start : end) = deg;
}

int CDrawArcText::CharHeightFromPoint(int x, int y) const {
  Point p{x, y};
  if (m_nAngle != 0) RotatePoints(&p, 1, m_ptCenter.x, m_ptCenter.y, OppositeAngle(m_nAngle));
  const long long hw = WidthOf(m_rcTrackBase) / 2, hh = HeightOf(m_rcTrackBase) / 2;
  // The height is the distance from the nearer vertical side, at least 10, then capped 20 below
  // the smaller half side. In a 1000 by 600 box a point 120 inside either side gives 120, and one
  // at the centre gives 280.
  return WrapInt(std::min(std::max(hw - std::llabs((long long)m_ptCenter.x - p.x), 10LL), std::min(hw, hh) - 20));
}

Rect CDrawArcText::ResizeRectFromHandle(int n, int x, int y, std::uint32_t flags) const {
  Point p{x, y};
  if (m_nAngle != 0) RotatePoints(&p, 1, m_ptCenter.x, m_ptCenter.y, OppositeAngle(m_nAngle));
  const long long w = WidthOf(m_rcBase), h = HeightOf(m_rcBase);
  double aspect = w == 0 || h == 0 ? 1.0 : double(h) / double(w);
  bool keepAspect = (flags & 4) != 0 && w != 0 && h != 0;
  if (textLength == 0) {
    // A new, empty object stays square: its side handles act as the corners next to them.
    if (n == 2 || n == 8) n = 1;
    else if (n == 4 || n == 6) n = 5;
    aspect = 1.0;
    keepAspect = true;
  }
  // From here on `n` may differ from the handle the user holds, because an empty object has
  // remapped it.
  const HandleDrag drag = BaseHandleDrag(n, flags);
  int width = 0, height = 0;
  HandleDragExtent(p.x, p.y, drag, width, height);
  if (n == 2 || n == 6) {
    width = WrapInt(w);
  } else if (n == 4 || n == 8) {
    height = WrapInt(h);
  } else if (keepAspect) {
    // The side that falls short is enlarged, so the box covers the drag. With a 1000 by 500
    // object, a drag to 500 by 200 gives 500 by 250, and one to 500 by 400 gives 800 by 400. The
    // minimum width of 1 keeps the division defined.
    width = std::max(width, 1);
    if (double(height) / width <= aspect) height = TruncToInt(width * aspect);
    else width = TruncToInt(height / aspect);
  }
  return PlaceHandleDragRect(n, p.x, p.y, drag, width, height);
}

// --- dragging ---

void CDrawArcText::MoveHandleTo(int n, int x, int y, CDocumentView* view, std::uint32_t flags) {
  if (n == RotationHandle) {
    TrackRotation(view, RotationFromPoint(x, y, flags));
  } else if (n == 10 || n == 11) {
    // Copies are passed, so that TrackAngles can still compare the new angles with the object's.
    int s = startAngle, e = endAngle;
    AngleFromPoint(n, x, y, flags, s, e);
    TrackAngles(m_rcTrackBase, view, s, e);
  } else if (n == 12) {
    TrackCharHeight(m_rcTrackBase, view, CharHeightFromPoint(x, y));
  } else {
    TrackResize(ResizeRectFromHandle(n, x, y, flags), view);
  }
}

void CDrawArcText::TrackRotation(CDocumentView* view, int angle) {
  if (angle != m_nTrackAngle && IsInCoordinateRange(m_rcTrackBase, m_ptTrackCenter.x, m_ptTrackCenter.y, angle))
    TrackShape(view, m_rcTrackBase, angle, charHeight, startAngle, endAngle, 2);
}

void CDrawArcText::TrackAngles(const Rect& r, CDocumentView* view, int start, int end) {
  // Equal angles are refused, as they leave no arc for the glyphs.
  if ((start != startAngle || end != endAngle) && start != end)
    TrackShape(view, r, m_nAngle, charHeight, start, end, 3);
}

void CDrawArcText::TrackCharHeight(const Rect& r, CDocumentView* view, int size) {
  // The offset is taken off the character band twice, so the size must exceed double the offset
  // for any glyph height to remain.
  if (size != trackCharHeight && IsInCoordinateRange(r, m_ptCenter.x, m_ptCenter.y, m_nAngle) &&
      size > 2LL * textOffset)
    TrackShape(view, r, m_nAngle, size, startAngle, endAngle, 3);
}

// Returns 0 when the box cannot hold the text, and the callers then ignore the step. Sides must
// exceed 60 so that the cap reaches the minimum of 10: 61 / 2 - 20 is 10. It starts from
// charHeight, not the tracked height, so a box shrunk and widened again in one drag regains its
// size.
int CDrawArcText::ResizedCharHeight(const Rect& r) const {
  const long long w = std::llabs(WidthOf(r)), h = std::llabs(HeightOf(r));
  if (w <= 60 || h <= 60) return 0;
  const long long size = std::min(std::min(h / 2, w / 2) - 20, std::max(10LL, (long long)charHeight));
  return size > 2LL * textOffset ? int(size) : 0;
}

void CDrawArcText::TrackResize(const Rect& r, CDocumentView* view) {
  if (r == m_rcTrackBase || !IsInCoordinateRange(r, m_ptCenter.x, m_ptCenter.y, m_nAngle)) return;
  if (const int size = ResizedCharHeight(r); size != 0) TrackShape(view, r, m_nAngle, size, startAngle, endAngle, 1);
}

void CDrawArcText::TrackRect(const Rect& r, CDocumentView* view) {
  if (r == m_rcTrackBase || !IsInCoordinateRange(r, m_ptTrackCenter.x, m_ptTrackCenter.y, m_nAngle)) return;
  if (std::llabs(WidthOf(r)) <= 60 || std::llabs(HeightOf(r)) <= 60) return;
  // A move keeps the size; a frame scaling may have to lower it.
  const bool move = WidthOf(r) == WidthOf(m_rcBase) && HeightOf(r) == HeightOf(m_rcBase);
  const int size = move ? charHeight : ResizedCharHeight(r);
  if (size != 0) TrackShape(view, r, m_nAngle, size, startAngle, endAngle, 0);
}

// One step of any drag: mode 0 moves or scales the frame, 1 resizes it, 2 rotates, 3 changes an
// angle or the character height. The old picture is erased by drawing it again, the members are
// updated, and the new one is drawn. Without a drawing context the members still change.
bool CDrawArcText::TrackShape(CDocumentView* view, const Rect& r, int angle, int size, int start, int end, int mode) {
  if (mode < 0 || mode > 3) return false;
  const TrackingDc trackingDc(view, &PrepareTrackingDc);
  const std::unique_ptr<plat::Dc>& dc = trackingDc.dc;
  const Rect r0 = m_rcTrackBase.Normalized();
  const int angle0 = mode == 2 ? m_nTrackAngle : m_nAngle;
  const Point centre0 = mode == 1 || mode == 3 ? m_ptCenter : m_ptTrackCenter;
  // The band: the inner arc of an angle or size drag, else the frame, with the glyphs' outlines.
  auto band = [&](const Rect& box, int a, Point c) {
    if (mode == 3) {
      // This reads the angles and the character height from the object, so the same call erases
      // the old arc before they are updated and draws the new one afterwards.
      DrawBaselineArc(*dc, box, trackCharHeight, ArcHandle(10, m_rcBase), ArcHandle(11, m_rcBase));
      return;
    }
    m_ptCorners = CornersOf(box);
    if (a == 0) {
      dc->Rectangle(box);
      return;
    }
    RotatePoints(m_ptCorners.data(), 4, c.x, c.y, a);
    dc->Polygon(m_ptCorners);
  };
  // The old outlines come out right only while the members still hold the old values, so this must
  // stay ahead of the assignments below.
  if (dc && !view->GetTrackingFlag()) {
    band(r0, angle0, centre0);
    DrawTextCut(*dc, r0, angle0, centre0.x, centre0.y);
  }
  const Rect r1 = r.Normalized();
  // PlaceGlyphs turns the glyphs only when m_nTrackAngle is not 0, so it must be set before the
  // new text is drawn.
  m_nTrackAngle = angle;
  if (mode == 0) m_ptTrackCenter = MiddleOf(r1);
  if (mode == 0 || mode == 1 || mode == 3) trackCharHeight = size;
  if (mode == 3) {
    startAngle = start;
    endAngle = end;
  }
  const Point centre1 = mode == 0 ? MiddleOf(r1) : centre0;
  if (dc) DrawTextCut(*dc, r1, angle, centre1.x, centre1.y);
  // The box is stored as given, not normalized, because the callers compare their next box with it
  // to skip steps that change nothing.
  m_rcTrackBase = r;
  m_ptCorners = CornersOf(r1);
  if (angle != 0) {
    RotatePoints(m_ptCorners.data(), 4, centre1.x, centre1.y, angle);
    m_rcTrackPosition = CornersBox(m_ptCorners, r1);
  } else {
    m_rcTrackPosition = r1;
  }
  if (dc) {
    // The band uses m_ptCorners as its work space, so the corners just computed are saved around
    // the call.
    const auto corners = m_ptCorners;
    band(r1, angle, centre1);
    m_ptCorners = corners;
  }
  SetDocumentModified();
  return true;
}

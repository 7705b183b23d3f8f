// The block arrow: its outline for a rectangle, how much of it is drawn, the record, copies and
// mirroring, the tenth handle and its drag, and the trait entry.
#include "design/shapes/draw_arrow.h"

#include <cmath>
#include <cstdint>

#include "design/document/document_view.h"
#include "design/document/geometry_helpers.h"
#include "design/document/tavik_doc.h"
#include "platform/archive/archive_exception.h"
#include "platform/gdi/dc.h"

using plat::Point;
using plat::Rect;

namespace {

// The comma expression performs the registration during static initialisation; the stored true
// only gives it a variable to initialise.
[[maybe_unused]] const bool g_arrowTraitsRegistered = (RegisterArrowTraits(), true);

// Values a damaged record leads to saturate rather than overflow.
std::int32_t Trunc(double v) { return TruncDoubleClamped(v); }

}  // namespace

void RegisterArrowTraits() { RegisterObjectTraits(CDrawArrow::runtimeClass, {.kinds = {ObjectKind::Arrow}}); }

CDrawArrow::CDrawArrow() { ResetAttributes(); }

CDrawArrow::CDrawArrow(const Rect& rect) : CFigureShape(rect) {
  ResetAttributes();
  m_nKind = kLeft;
  m_dHeadPosition = m_dShaftInset = 25.0;
}

// Leaves the kind and both percentages alone, so the rectangle constructor sets those itself.
void CDrawArrow::ResetAttributes() {
  m_nLineWidth = 20;
  m_nLineStyle = 0;
  FreeOutlineCache();
  m_bMirror = 0;
  m_bCmykPrint = 0;
}

// Two closed figures of eight points, outer then inner. Any other kind yields 0, which also
// switches off the tracker and most handle drags.
std::uint32_t CDrawArrow::GetOutlinePointCount() const { return m_nKind == kLeft || m_nKind == kRight ? 16 : 0; }

void CDrawArrow::BuildOutline(Point* pts, std::uint8_t* types, std::uint32_t n, const Rect& r, bool) const {
  if (n < 16) return;
  const int L = r.left, T = r.top, R = r.right, B = r.bottom;
  const int w = R - L, h = B - T;
  // The outline is always built pointing left, so a right arrow's position is measured from the
  // other side first. A right arrow with 75 is built at 25, and the flip below brings its head
  // line back to 75 percent from the left.
  const double p = m_nKind == kLeft ? m_dHeadPosition : 100.0 - m_dHeadPosition;
  const double S = m_dShaftInset;
  const int inset = Trunc(h * S / 100);
  const int a = T + inset, b = B - inset;
  const int xh = L + Trunc(w * p / 100);
  const int m = B - h / 2;
  // The eighth point repeats the first to close the figure. For a left arrow in (0,0)-(400,200)
  // with both percentages 25, inset is 50, xh is 100 and m is 100, so the tip is (0,100) and the
  // shaft runs from y 50 to 150.
  const Point outer[8] = {{R, a}, {xh, a}, {xh, T}, {L, m}, {xh, B}, {xh, b}, {R, b}, {R, a}};
  std::copy(std::begin(outer), std::end(outer), pts);
  std::fill(pts + 8, pts + 16, Point{});
  const int d = m_nLineWidth;
  // The shaft must be higher than two line widths to leave room inside. The other two tests keep v
  // and u from being zero, as both are divisors below. If the condition fails, the inner points
  // keep their filler values and GetDrawPointCount has to leave them out.
  if (std::fabs(double(h)) * (1 - 2 * S / 100) > 2.0 * d && xh != L && m != T) {
    // The inner figure: each side moved inward by the line width; the head's sides meet the
    // inner shaft line x = e.
    const int e = xh - d, u = m - T, v = L - xh;
    // Lengths of the upper and lower head edges; divided by v they turn the line width, measured
    // at right angles to the edge, into a vertical shift.
    const double lenU = std::sqrt(double(u) * u + double(v) * v);
    const double lenL = std::sqrt(double(m - B) * (m - B) + double(v) * v);
    // In the 400 by 200 example with line width 20, e is 80, u is 100, v is -100 and lenU about
    // 141.4. That gives y10 = 20 + 28.28, cut to 48, and an inner tip at x = 52 * -100 / 100 + 80
    // = 28.
    const int y10 = Trunc((double(-d * u) / v + T) - d * lenU / v);
    const int y12 = Trunc(d * lenL / v + double((m - B) * -d) / v + B);
    const Point inner[8] = {{R - d, a + d}, {e, a + d}, {e, y10}, {(m - y10) * v / u + e, m},
                            {e, y12},       {e, b - d}, {R - d, b - d}, {R - d, a + d}};
    std::copy(std::begin(inner), std::end(inner), pts + 8);
  }
  // A right arrow is a left one flipped; mirroring flips once more.
  const int flips = (m_bMirror != 0 ? 1 : 0) + (m_nKind == kRight ? 1 : 0);
  // A mirrored right arrow has two flips, which cancel out, so its points stay as built.
  if (flips == 1) {
    for (std::uint32_t i = 0; i < n; ++i) pts[i].x = R + L - pts[i].x;
  }
  // Indices 0 and 8 start a figure and 7 and 15 end one, so the outer and inner outlines stay
  // separate.
  for (std::uint32_t i = 0; i < n; ++i) types[i] = i == 0 || i == n / 2 ? 6 : 2;
  types[n / 2 - 1] |= 1;
  types[n - 1] |= 1;
}

// Decides between the ring (16 points) and the outer figure alone (8). It looks at the finished
// points because rounding and the line width can turn the inner figure inside out.
std::uint32_t CDrawArrow::GetDrawPointCount(const Rect& r, Point center, const Point* points) const {
  Point p[16];
  std::copy(points, points + 16, p);
  // The points come in already turned, and the comparisons below only hold for an upright arrow.
  if (m_nTrackAngle != 0) RotatePoints(p, 16, center.x, center.y, OppositeAngle(m_nTrackAngle));
  std::uint32_t c = (1 - 2 * m_dShaftInset / 100) * (r.bottom - r.top) > 2.0 * m_nLineWidth ? 16 : 8;
  const bool pointsLeft = (m_nKind == kLeft) == (m_bMirror == 0) || (m_nKind != kLeft && m_nKind != kRight);
  // Point 11 is the inner tip and point 9 the inner corner of shaft and head. The tip must not lie
  // on the shaft side of that corner.
  if (pointsLeft ? p[11].x > p[9].x : p[9].x > p[11].x) c = 8;
  // The inner head must reach at least as high as the inner shaft, the inner shaft must have
  // height, and the outer head must not be flat. The example passes with 48 <= 70 < 130.
  if (!(p[10].y <= p[9].y && p[9].y < p[13].y && p[2].x != p[3].x && p[2].y != p[3].y)) c = 8;
  if (m_nLineStyle != 0 || m_nLineWidth == 0) c = 8;
  return c;
}

// --- the record ---

void CDrawArrow::Serialize(plat::Archive& ar) {
  CFrame::Serialize(ar);
  if (ar.IsStoring()) {
    // The reading branch takes these fields in the same order and widths; changing one side alone
    // makes stored records unreadable.
    ar << m_strName << std::uint16_t(m_bMirror) << std::uint16_t(m_nKind) << m_dHeadPosition << m_dShaftInset;
  } else {
    std::uint16_t mirror = 0, kind = 0;
    double head = 0, shaft = 0;
    ar >> m_strName >> mirror >> kind >> head >> shaft;
    // The handle and the dialog keep the head within the width and the shaft within half the
    // height; other values are a damaged record.
    if (!(head >= 0 && head <= 100 && shaft >= 0 && shaft <= 50)) {
      throw plat::ArchiveException(plat::ArchiveCause::generic);
    }
    m_dHeadPosition = head;
    m_dShaftInset = shaft;
    m_bMirror = mirror;
    m_nKind = kind;
    // The cached outline was built from the previous values.
    FreeOutlineCache();
  }
  SerializeCmykByte(ar);
}

// --- copies and mirroring ---

void CDrawArrow::CopyAttributes(CFrame* dst, const CFrame* src) const {
  CFigureShape::CopyAttributes(dst, src);
  auto* d = dynamic_cast<CDrawArrow*>(dst);
  const auto* s = dynamic_cast<const CDrawArrow*>(src);
  if (d == nullptr || s == nullptr || d == s) return;
  d->m_strName = s->m_strName;
  d->m_bMirror = s->m_bMirror;
  d->m_nKind = s->m_nKind;
  d->m_dShaftInset = s->m_dShaftInset;
  d->m_dHeadPosition = s->m_dHeadPosition;
}

CFrame* CDrawArrow::Clone(CTavikDoc* doc) { return CloneAs<CDrawArrow>(doc); }
std::unique_ptr<CFrame> CDrawArrow::CloneForUndo() const { return CopyOf<CDrawArrow>(); }

bool CDrawArrow::Mirror(const Rect& bounds) {
  // The percentages stay unchanged; BuildOutline, GetHandle and HeadFromPoint each apply this flag
  // themselves.
  m_bMirror = m_bMirror != 0 ? 0 : 1;
  return CFrame::Mirror(bounds);
}

// --- handles ---

void CDrawArrow::GetHandle(Point* out, int handle, CDocumentView* view) const {
  if (handle != 10) {
    CFrame::GetHandle(out, handle, view);
    return;
  }
  const Rect& r = m_rcBase;
  // Puts the handle on the corner where head line and upper shaft side meet: with 25 and 25 in a
  // 400 by 200 rectangle that is (100,50), or (300,50) when mirrored.
  const double q = m_bMirror != 0 ? 100.0 - m_dHeadPosition : m_dHeadPosition;
  Point p{r.left + Trunc((r.right - r.left) * q / 100), r.top + Trunc((r.bottom - r.top) * m_dShaftInset / 100)};
  if (m_nAngle != 0) RotatePoints(&p, 1, m_ptCenter.x, m_ptCenter.y, m_nAngle);
  *out = p;
}

void CDrawArrow::DrawTracker(plat::Dc& dc, CDocumentView* view, int state) {
  if (GetOutlinePointCount() != 0) CFrame::DrawTracker(dc, view, state);
}

void CDrawArrow::MoveHandleTo(int handle, int x, int y, CDocumentView* view, std::uint32_t flags) {
  if (handle != 9 && GetOutlinePointCount() == 0) return;
  if (handle != 10) {
    CFigureShape::MoveHandleTo(handle, x, y, view, flags);
    return;
  }
  double head = 0, shaft = 0;
  HeadFromPoint(x, y, &head, &shaft);
  TrackHeadChange(view, head, shaft);
}

// Inverse of the handle position in GetHandle, but measured in the tracking rectangle. Clamping
// keeps the head within 0 to 100 and the shaft within 0 to 50, the ranges Serialize accepts.
void CDrawArrow::HeadFromPoint(int x, int y, double* headPosition, double* shaftInset) const {
  Point p{x, y};
  if (m_nAngle != 0) RotatePoints(&p, 1, m_ptCenter.x, m_ptCenter.y, OppositeAngle(m_nAngle));
  const Rect& r = m_rcTrackBase;
  // A damaged record's corners can lie far apart: the sums are taken wider than int.
  const int middle = int((std::int64_t{r.top} + r.bottom) / 2);
  // std::clamp needs its bounds in order, and the rectangle may have its sides swapped.
  p.x = std::clamp(p.x, std::min(r.left, r.right), std::max(r.left, r.right));
  p.y = std::clamp(p.y, std::min(r.top, middle), std::max(r.top, middle));
  *shaftInset = middle == r.top ? 0.0 : (double(p.y) - r.top) / ((double(middle) - r.top) * 2.0) * 100;
  double head = r.right == r.left ? 0.0 : (double(p.x) - r.left) / (double(r.right) - r.left) * 100;
  if (m_bMirror != 0) head = 100 - head;
  *headPosition = head;
}

void CDrawArrow::TrackHeadChange(CDocumentView* view, double headPosition, double shaftInset) {
  // Compared exactly, so a drag held against a limit causes no further tracking work.
  if (headPosition == m_dHeadPosition && shaftInset == m_dShaftInset) return;
  TrackShapeChange(view, [&] {
    m_dHeadPosition = headPosition;
    m_dShaftInset = shaftInset;
  });
}

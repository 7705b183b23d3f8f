// The polygon: its outline for a rectangle (the inner polygon moved inward edge by edge on the
// right half and mirrored), how much of it is drawn, the record, copies and the trait entry.
#include "design/shapes/draw_poly.h"

#include <cmath>

#include "design/document/geometry_helpers.h"
#include "design/document/tavik_doc.h"
#include "platform/archive/archive_exception.h"

using plat::Point;
using plat::Rect;

namespace {

// The registration hangs on this constant's initialiser: it runs during static initialisation, and
// the comma expression then yields true.
[[maybe_unused]] const bool g_polyTraitsRegistered = (RegisterPolyTraits(), true);

// Values a damaged record leads to saturate rather than overflow.
std::int32_t Trunc(double v) { return TruncDoubleClamped(v); }

}  // namespace

void RegisterPolyTraits() { RegisterObjectTraits(CDrawPoly::runtimeClass, {.kinds = {ObjectKind::Poly}}); }

CDrawPoly::CDrawPoly() { ResetAttributes(); }

CDrawPoly::CDrawPoly(const Rect& rect) : CFigureShape(rect) {
  ResetAttributes();
  m_nCorners = 6;
}

// The corner count is not touched, so a reset polygon keeps its number of corners. The cached
// outline is dropped because it depends on the line width and style set here.
void CDrawPoly::ResetAttributes() {
  m_nLineStyle = 0;
  m_nLineWidth = 20;
  FreeOutlineCache();
  m_bCmykPrint = 0;
}

// The buffer takes two closed runs of n + 1 points, each ending on a repeat of its first: the
// outer polygon from index 0, the inner from n + 1. Any count but 2n + 2 leaves both buffers
// untouched.
void CDrawPoly::BuildOutline(Point* P, std::uint8_t* types, std::uint32_t count, const Rect& r, bool outerOnly) const {
  const int n = int(m_nCorners);
  if (n < kMinCorners || count != std::uint32_t(2 * n + 2)) return;
  const int l = r.left, t = r.top, rt = r.right, b = r.bottom;
  const int cx = (l + rt) / 2, cy = (t + b) / 2, A = (rt - l) / 2, B = (b - t) / 2;
  for (int i = 0; i <= n; ++i) {
    const double theta = i * 6.283185307179586 / n - 1.5707963267948966;
    P[i] = {Trunc(std::cos(theta) * A + cx), Trunc(std::sin(theta) * B + cy)};
  }
  // The last angle is a full turn on, where rounding in cos and sin could truncate to a
  // neighbouring unit; copying the first point closes the run exactly.
  P[n] = P[0];
  std::fill(P + n + 1, P + count, Point{});
  const int lw = m_nLineWidth;
  if (!outerOnly && b - t > 2 * lw && rt - l > 2 * lw && lw != 0 && m_nLineStyle == 0) {
    auto x = [P](int i) { return double(P[i].x); };
    auto y = [P](int i) { return double(P[i].y); };
    std::vector<double> c(n), m(n);
    for (int i = 0; i < n; ++i) {
      const double dx = x(i + 1) - x(i), dy = y(i + 1) - y(i), len = std::sqrt(dx * dx + dy * dy);
      // How far edge i shifts sideways when it moves inward by the line width. With dx 30, dy 40
      // and width 4, the length is 50 and the shift 5, which is 4 measured square to the edge.
      c[i] = dy != 0 ? len * lw / dy : 0;
      // Slope 0 stands for vertical edges as well as level ones, so the cases below test for
      // vertical edges before they rely on a slope.
      m[i] = dx != 0 ? dy / dx : 0;
    }
    // The moved edge k: slope m[k] through (x[k + 1] - c[k], y[k + 1]).
    auto onEdgeAtX = [&](int k, double px) { return (px - (x(k + 1) - c[k])) * m[k] + y(k + 1); };
    auto onEdgeAtY = [&](int k, double py) { return (py - y(k + 1)) / m[k] + x(k + 1) - c[k]; };
    std::vector<Point> Q(n + 1);
    if (P[1].x == P[0].x) {
      Q[0] = {P[0].x, P[0].y + lw};
    } else {
      const double dx = x(1) - x(0), dy = y(1) - y(0);
      Q[0] = {P[0].x, Trunc(y(0) + std::sqrt(dx * dx + dy * dy) * lw / dx)};
    }
    if (n == 3) {
      const double qy = y(1) - lw;
      Q[1] = {Trunc(m[0] == 0 ? x(0) : (qy - Q[0].y) / m[0] + x(0)), Trunc(qy)};
      Q[2] = {2 * cx - Q[1].x, Q[1].y};
    } else {
      double qx;
      if (n == 6) {
        qx = x(1) - lw;
      } else {
        // Where the moved edges 0 and 1 cross, found by equating their two line equations;
        // parallel edges would divide by zero and keep the outer x.
        qx = m[0] == m[1] ? x(1) : ((y(2) - Q[0].y) + x(0) * m[0] - (x(2) - c[1]) * m[1]) / (m[0] - m[1]);
      }
      Q[1] = {Trunc(qx), Trunc((Trunc(qx) - x(0)) * m[0] + Q[0].y)};
      const int h = n / 2;
      // Inner corner k joins the moved edges k - 1 and k. A level or vertical edge fixes one
      // coordinate directly, and the other edge supplies the second.
      for (int k = 2; k <= h; ++k) {
        double px, py;
        if (P[k + 1].y == P[k].y) {
          py = y(k) - lw;
          px = m[k - 1] == 0 ? Q[k - 1].x : onEdgeAtY(k - 1, py);
        } else if (P[k + 1].x == P[k].x) {
          px = x(k) - lw;
          py = (px - Q[k - 1].x) * m[k - 1] + Q[k - 1].y;
        } else if (P[k - 1].x == P[k].x) {
          px = x(k) - lw;
          py = onEdgeAtX(k, px);
        } else {
          px = m[k - 1] == m[k] ? x(k)
                                : ((x(k) - c[k - 1]) * m[k - 1] + (y(k + 1) - y(k)) - (x(k + 1) - c[k]) * m[k]) /
                                      (m[k - 1] - m[k]);
          py = onEdgeAtX(k, Trunc(px));
        }
        Q[k] = {Trunc(px), Trunc(py)};
      }
      // An even count has a corner at the bottom, so the loop's value for it is replaced by the
      // top corner mirrored about the centre.
      if (n % 2 == 0) Q[h] = {P[0].x, 2 * cy - Q[0].y};
      for (int i = n - 1; i >= h + 1; --i) Q[i] = {2 * cx - Q[n - i].x, Q[n - i].y};
    }
    Q[n] = Q[0];
    std::copy(Q.begin(), Q.end(), P + n + 1);
  }
  for (std::uint32_t i = 0; i < count; ++i) types[i] = i % std::uint32_t(n + 1) == 0 ? 6 : 2;
  types[n] |= 1;
  types[2 * n + 1] |= 1;
}

std::uint32_t CDrawPoly::GetDrawPointCount(const Rect& r, Point center, const Point* points) const {
  const int n = int(m_nCorners);
  const std::uint32_t outer = n + 1, all = 2 * n + 2;
  std::vector<Point> p(points, points + all);
  // The tests below compare heights and sides as built, so the turn is first undone on a copy; the
  // caller's points stay as they are.
  if (m_nTrackAngle != 0) RotatePoints(p.data(), int(all), center.x, center.y, OppositeAngle(m_nTrackAngle));
  if (m_nLineStyle != 0 || m_nLineWidth == 0) return outer;
  const int lw = m_nLineWidth;
  if (r.bottom - r.top <= 2 * lw || r.right - r.left <= 2 * lw) return outer;
  const Point* Q = p.data() + n + 1;
  if (n == 3) return Q[0].y < Q[1].y && Q[2].x < Q[1].x ? all : outer;
  const int k = n / 2;
  // Too wide a line folds the inner polygon over itself. Its right side must still run strictly
  // downwards from the top corner, or the outer run alone is drawn.
  for (int i = 0; i < k; ++i) {
    if (!(Q[i].y < Q[i + 1].y)) return outer;
  }
  const Point side = n % 2 == 1 ? Q[k] : Q[k - 1];
  return side.x > Q[0].x ? all : outer;
}

// --- the record ---

void CDrawPoly::Serialize(plat::Archive& ar) {
  CFrame::Serialize(ar);
  if (ar.IsStoring()) {
    ar << std::int32_t(m_nCorners);
  } else {
    std::int32_t corners = 0;
    ar >> corners;
    // The editor keeps 3 to 15 corners; any other count is a damaged record.
    if (corners < kMinCorners || corners > kMaxCorners) throw plat::ArchiveException(plat::ArchiveCause::generic);
    m_nCorners = std::uint32_t(corners);
    FreeOutlineCache();
  }
  SerializeCmykByte(ar);
}

// --- copies ---

void CDrawPoly::CopyAttributes(CFrame* dst, const CFrame* src) const {
  CFigureShape::CopyAttributes(dst, src);
  auto* d = dynamic_cast<CDrawPoly*>(dst);
  const auto* s = dynamic_cast<const CDrawPoly*>(src);
  if (d == nullptr || s == nullptr || d == s) return;
  d->m_nCorners = s->m_nCorners;
}

CFrame* CDrawPoly::Clone(CTavikDoc* doc) { return CloneAs<CDrawPoly>(doc); }
std::unique_ptr<CFrame> CDrawPoly::CloneForUndo() const { return CopyOf<CDrawPoly>(); }

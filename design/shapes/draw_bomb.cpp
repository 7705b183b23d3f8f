// The star: its outline for a rectangle (the inner figure moved inward edge by edge on the right
// half and mirrored), how much of it is drawn, the record, copies, the tenth handle and the
// trait entry.
#include "design/shapes/draw_bomb.h"

#include <cmath>

#include "design/document/geometry_helpers.h"
#include "design/document/tavik_doc.h"
#include "platform/archive/archive_exception.h"

using plat::Point;
using plat::Rect;

namespace {

[[maybe_unused]] const bool g_bombTraitsRegistered = (RegisterBombTraits(), true);

// Values a damaged record leads to saturate rather than overflow.
std::int32_t Trunc(double v) { return TruncDoubleClamped(v); }

constexpr double kPi = 3.141592653589793;

}  // namespace

void RegisterBombTraits() { RegisterObjectTraits(CDrawBomb::runtimeClass, {.kinds = {ObjectKind::Bomb}}); }

CDrawBomb::CDrawBomb() { ResetAttributes(); }

CDrawBomb::CDrawBomb(const Rect& rect) : CFigureShape(rect) { ResetAttributes(); }

// Depths and the number of tips are not touched here.
void CDrawBomb::ResetAttributes() {
  m_nLineWidth = 20;
  m_nLineStyle = 0;
  FreeOutlineCache();
  m_bCmykPrint = 0;
}

// Each of the two figures has a tip and an inner corner per point plus a closing point: five tips
// give 2 * 11 = 22.
std::uint32_t CDrawBomb::GetOutlinePointCount() const { return 4 * m_nPoints + 2; }

void CDrawBomb::BuildOutline(Point* P, std::uint8_t* types, std::uint32_t N, const Rect& r, bool outerOnly) const {
  const int n = int(m_nPoints), m = 2 * n;
  // The fixed offsets below rely on the array holding exactly two figures of 2n + 1 points.
  if (n < kMinPoints || N != std::uint32_t(4 * n + 2)) return;
  const int L = r.left, T = r.top, R = r.right, B = r.bottom;
  const int cx = (L + R) / 2, cy = (T + B) / 2, rx = (R - L) / 2, ry = (B - T) / 2;
  // Radii of the inner corners: a depth of 50 with rx 200 gives 100, and a depth of 100 pulls the
  // corners to the centre.
  const double irx = (100 - m_dDepthX) * rx / 100, iry = (100 - m_dDepthY) * ry / 100;
  for (int i = 0; i <= m; ++i) {
    // Starts at the top and runs clockwise on screen, since y grows downward. Even indices are
    // tips and odd ones inner corners; 0 to n cover the right half and n lies at the bottom.
    const double f = i * 2 * kPi / m - kPi / 2;
    P[i] = i % 2 == 0 ? Point{Trunc(std::cos(f) * rx + cx), Trunc(std::sin(f) * ry + cy)}
                      : Point{Trunc(std::cos(f) * irx + cx), Trunc(std::sin(f) * iry + cy)};
  }
  // Copied rather than computed, so rounding cannot leave the figure open.
  P[m] = P[0];
  std::fill(P + m + 1, P + N, Point{});
  const int d = m_nLineWidth;
  if (!outerOnly && 2 * d < B - T && 2 * d < R - L && d != 0 && m_nLineStyle == 0) {
    std::vector<double> A(m), S(m);
    auto x = [P](int i) { return P[i].x; };
    auto y = [P](int i) { return P[i].y; };
    // How far each edge's line moves sideways when moved inward by d.
    for (int i = 0; i < m; ++i) {
      const double dx = x(i + 1) - x(i), dy = y(i + 1) - y(i);
      // Signed horizontal shift of the edge's line. An edge with dx 30 and dy 40 is 50 long, so a
      // line width of 20 shifts it by 50 * 20 / 40 = 25. Horizontal edges get 0 and are handled by
      // their y instead.
      A[i] = dy == 0 ? 0 : std::sqrt(dx * dx + dy * dy) * d / dy;
    }
    // Near-vertical edges become vertical (in the drawn outer figure too); the others' slopes.
    for (int i = 0; i < m; ++i) {
      if (std::abs(x(i + 1) - x(i)) <= 10) {
        if (i < n) {
          // If the previous edge was already vertical, its start moves along, or straightening
          // this edge would tilt that one again.
          if (i > 0 && x(i - 1) == x(i)) P[i - 1].x = x(i + 1);
          P[i].x = x(i + 1);
        } else {
          // On the left half the end point moves instead of the start, mirroring the treatment of
          // the right half.
          P[i + 1].x = x(i);
        }
        // Zero stands for a vertical edge here, but a horizontal edge also has slope 0. The cases
        // below therefore compare coordinates before they rely on S.
        S[i] = 0;
      } else {
        S[i] = double(y(i + 1) - y(i)) / (x(i + 1) - x(i));
      }
    }
    // Where the moved lines of edges k - 1 and k cross.
    auto J = [&](int k) {
      // Sets the two shifted line equations equal and solves for x. The divisor is the difference
      // of the slopes, so callers test for equal slopes first.
      return Trunc(((x(k) - A[k - 1]) * S[k - 1] + (y(k + 1) - y(k)) - (x(k + 1) - A[k]) * S[k]) / (S[k - 1] - S[k]));
    };
    std::vector<Point> Q(m + 1);
    if (x(1) == x(0)) {
      Q[0] = {x(0), y(0) + d};
    } else {
      const double e = x(1) - x(0);
      // The top tip moves straight down. With an edge of dx 30 and dy 40 and line width 20, that
      // is 50 * 20 / 30, cut to 33.
      Q[0] = {x(0), Trunc(std::sqrt(double(y(1) - y(0)) * (y(1) - y(0)) + e * e) * d / e + y(0))};
    }
    // The first inner corner is handled outside the loop. A horizontal neighbour fixes y and a
    // vertical one fixes x, and the other coordinate comes from the remaining edge.
    if (y(2) == y(1)) {
      Q[1].y = y(1) + d;
      Q[1].x = S[0] == 0 ? x(0) : Trunc(((x(1) - A[0]) * S[0] + (Q[1].y - y(2))) / S[0]);
    } else if (y(0) == y(1)) {
      Q[1].y = y(1) - d;
      Q[1].x = S[0] - S[1] == 0 ? x(1) : J(1);
    } else if (x(2) == x(1)) {
      Q[1].x = x(1) - d;
      Q[1].y = Trunc(Q[0].y - (x(0) - Q[1].x) * S[0]);
    } else {
      Q[1].x = x(0) == x(1) ? x(1) - d : S[0] - S[1] == 0 ? x(1) : J(1);
      Q[1].y = Trunc((Q[1].x - x(2) + A[1]) * S[1] + y(2));
    }
    // Goes in ascending order because several cases build on Q[k - 1].
    for (int k = 2; k <= n; ++k) {
      const bool odd = k % 2 == 1;
      if (y(k + 1) == y(k)) {
        // Inward is down for a horizontal edge leaving an inner corner and up for one leaving a
        // tip, hence the sign by parity.
        Q[k].y = y(k) + (odd ? d : -d);
        Q[k].x = x(k - 1) == x(k) ? x(k) - d
                 : S[k - 1] == 0  ? Q[k - 1].x
                                  : Trunc(((x(k) - A[k - 1]) * S[k - 1] + (Q[k].y - y(k + 1))) / S[k - 1]);
      } else if (y(k - 1) == y(k)) {
        // The horizontal edge now arrives at the point, so the signs are the reverse of those
        // above.
        Q[k].y = y(k) + (odd ? -d : d);
        Q[k].x = x(k + 1) == x(k) ? x(k) - d
                 : S[k] == 0      ? Q[k - 1].x
                                  : Trunc(x(k) - (A[k] + (odd ? d : -d) / S[k]));
      } else if (x(k + 1) == x(k)) {
        Q[k].x = x(k) - d;
        Q[k].y = Trunc(Q[k - 1].y - (Q[k - 1].x - Q[k].x) * S[k - 1]);
      } else {
        Q[k].x = x(k - 1) == x(k) ? x(k) - d : S[k - 1] - S[k] == 0 ? Q[k - 1].x : J(k);
        Q[k].y = Trunc((Q[k].x - x(k + 1) + A[k]) * S[k] + y(k + 1));
      }
    }
    // The left half is reflected about cx instead of computed, which keeps the ring symmetric.
    // With five tips, points 9 to 6 come from 1 to 4.
    for (int j = m - 1; j >= n + 1; --j) Q[j] = {2 * cx - Q[m - j].x, Q[m - j].y};
    // With both edges at the bottom point flat there is no crossing to compute, so the point goes
    // midway between its neighbours. It needs Q[n + 1], which exists only after the reflection.
    if (y(n - 1) == y(n) && y(n) == y(n + 1)) Q[n] = {(Q[n - 1].x + Q[n + 1].x) / 2, Q[n - 1].y};
    Q[m] = Q[0];
    // The inner figure starts at m + 1, which is N / 2, where the types below begin the second
    // figure.
    std::copy(Q.begin(), Q.end(), P + m + 1);
  }
  for (std::uint32_t i = 0; i < N; ++i) types[i] = i == 0 || i == N / 2 ? 6 : 2;
  types[N / 2 - 1] |= 1;
  types[N - 1] |= 1;
}

// Returns N for the ring or N / 2 for the outer figure alone; each test below can only reduce the
// count.
std::uint32_t CDrawBomb::GetDrawPointCount(const Rect& r, Point center, const Point* points) const {
  const std::uint32_t N = GetOutlinePointCount();
  const int n = int(m_nPoints), m = 2 * n;
  std::vector<Point> p(points, points + N);
  // Undoes the tracking rotation, as the tests compare with the upright rectangle.
  if (m_nTrackAngle != 0) RotatePoints(p.data(), int(N), center.x, center.y, OppositeAngle(m_nTrackAngle));
  const int d = m_nLineWidth;
  std::uint32_t c = 2 * d < r.right - r.left && 2 * d < r.bottom - r.top ? N : N / 2;
  if (c == N) {
    // The inner corner of the tip nearest the right-hand middle, and the inner top point.
    const int j = 2 * ((n + 1) / 4);
    // For five tips j is 2: inner tip 2 must lie further right than outer corner 3. The inner top
    // point must likewise lie above the first outer corner, or the ring has closed up there.
    if (p[m + 1 + j].x <= p[j + 1].x || p[1].y <= p[m + 1].y) c = N / 2;
  }
  for (const Point& q : p) {
    // Nearly parallel edges can cross far away. Two units of slack allow for rounding.
    if (q.x < r.left - 2 || q.x > r.right + 2 || q.y < r.top - 2 || q.y > r.bottom + 2) c = N / 2;
  }
  if (std::abs(p[1].x - p[0].x) < 3) c = N / 2;
  if (m_nLineStyle != 0 || m_nLineWidth == 0) c = N / 2;
  return c;
}

// --- the record ---

void CDrawBomb::Serialize(plat::Archive& ar) {
  CFrame::Serialize(ar);
  if (ar.IsStoring()) {
    ar << m_dDepthX << m_dDepthY << m_nPoints;
  } else {
    std::uint32_t points = 0;
    double depthX = 0, depthY = 0;
    ar >> depthX >> depthY >> points;
    // Depths are percentages of the radii; other values are a damaged record.
    if (!(depthX >= 0 && depthX <= 100 && depthY >= 0 && depthY <= 100)) {
      throw plat::ArchiveException(plat::ArchiveCause::generic);
    }
    m_dDepthX = depthX;
    m_dDepthY = depthY;
    // The editor keeps 3 to 30 tips; any other count is a damaged record (none would be drawn,
    // or the outline would exhaust memory).
    if (points < kMinPoints || points > kMaxPoints) throw plat::ArchiveException(plat::ArchiveCause::generic);
    m_nPoints = points;
    FreeOutlineCache();
  }
  // Runs after the star's own fields in both directions, so storing and reading stay in step.
  SerializeCmykByte(ar);
}

// --- copies ---

void CDrawBomb::CopyAttributes(CFrame* dst, const CFrame* src) const {
  CFigureShape::CopyAttributes(dst, src);
  auto* d = dynamic_cast<CDrawBomb*>(dst);
  const auto* s = dynamic_cast<const CDrawBomb*>(src);
  if (d == nullptr || s == nullptr || d == s) return;
  d->m_dDepthX = s->m_dDepthX;
  d->m_dDepthY = s->m_dDepthY;
  d->m_nPoints = s->m_nPoints;
}

CFrame* CDrawBomb::Clone(CTavikDoc* doc) { return CloneAs<CDrawBomb>(doc); }
std::unique_ptr<CFrame> CDrawBomb::CloneForUndo() const { return CopyOf<CDrawBomb>(); }

// --- the tenth handle ---

void CDrawBomb::GetHandle(Point* out, int handle, CDocumentView* view) const {
  if (handle != 10) {
    CFrame::GetHandle(out, handle, view);
    return;
  }
  const Rect& r = m_rcBase;
  // The handle moves from the top right corner of the rectangle towards its centre: depth 50 in a
  // 400 by 200 rectangle at the origin gives (300,50).
  Point p{r.right - Trunc((r.right - r.left) * 0.5 * m_dDepthX / 100),
          r.top + Trunc((r.bottom - r.top) * 0.5 * m_dDepthY / 100)};
  if (m_nAngle != 0) RotatePoints(&p, 1, m_ptCenter.x, m_ptCenter.y, m_nAngle);
  *out = p;
}

// Only the horizontal distance from the right edge counts once the rotation is undone. In a
// rectangle from 0 to 400, x 300 gives 100 / 200, or 50 percent. The result stays within 10 to 90,
// narrower than the range a record may hold.
double CDrawBomb::RatioFromPoint(int x, int y) const {
  Point p{x, y};
  if (m_nAngle != 0) RotatePoints(&p, 1, m_ptCenter.x, m_ptCenter.y, OppositeAngle(m_nAngle));
  const Rect& r = m_rcTrackBase;
  const int halfWidth = (r.right - r.left) / 2, halfHeight = (r.bottom - r.top) / 2;
  // A rectangle less than two units wide or high has a zero half size, which would be a divisor
  // below.
  if (halfWidth == 0 || halfHeight == 0) return 10.0;
  const int px = p.x < r.right ? std::max(p.x, (r.right + r.left) / 2) : r.right - 1;
  return std::clamp(double(r.right - px) / halfWidth * 100, 10.0, 90.0);
}

void CDrawBomb::MoveHandleTo(int handle, int x, int y, CDocumentView* view, std::uint32_t flags) {
  if (handle != 10) {
    CFigureShape::MoveHandleTo(handle, x, y, view, flags);
    return;
  }
  const double depth = RatioFromPoint(x, y);
  // A drag gives both axes the same depth, even if a record had set them apart.
  TrackRatioChange(view, depth, depth);
}

void CDrawBomb::TrackRatioChange(CDocumentView* view, double depthX, double depthY) {
  // Beyond the limits the clamped depth no longer changes, so further pointer moves end here.
  if (depthX == m_dDepthX && depthY == m_dDepthY) return;
  TrackShapeChange(view, [&] {
    m_dDepthX = depthX;
    m_dDepthY = depthY;
  });
}

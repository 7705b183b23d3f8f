// The arch shape's outline: the band's end caps along the inner ellipse's normals, elliptic arcs
// as Bézier segments of at most 45 degrees, the band's contour, and the inside edge of its frame
// found by walking the line width along both arcs from where the caps cross them.
#include <algorithm>
#include <cmath>

#include "design/archtext/draw_arc_rect.h"
#include "design/document/geometry_helpers.h"
#include "design/text/moji.h"

using plat::Point;
using plat::Rect;

namespace {

constexpr double kPi = 3.141592653589793;
constexpr int kFullTurn = 36000;
constexpr int kSegment = 4500;

// Angles in hundredths of a degree; the four axis angles are exact.
double Cos(int hundredths) {
  switch (hundredths % kFullTurn) {
    case 0: return 1;
    case 9000: case 27000: return 0;
    case 18000: return -1;
    default: return std::cos(hundredths * kPi / 18000);
  }
}
double Sin(int hundredths) {
  switch (hundredths % kFullTurn) {
    case 0: case 18000: return 0;
    case 9000: return 1;
    case 27000: return -1;
    default: return std::sin(hundredths * kPi / 18000);
  }
}
int Reduced(long long a) { return int((a % kFullTurn + kFullTurn) % kFullTurn); }

// The eccentric angle of (x, y) on the ellipse (p, q), in whole hundredths, 0..35999.
int EccentricAngle(double p, double q, double x, double y) {
  const double radians = std::atan2(p * y, q * x);
  // A degenerate ellipse (a side of no length) has no angle to give.
  if (!std::isfinite(radians)) return 0;
  int a = RoundDoubleClamped(radians * 18000 / kPi);
  if (a < 0) a += kFullTurn;
  return a % kFullTurn;
}

}  // namespace

void CDrawArcRect::IntersectRayWithEllipse(double x0, double y0, double dx, double dy, double A, double B, double* x,
                                           double* y) {
  const double A2 = A * A, B2 = B * B;
  const double P = dx * dx / A2 + dy * dy / B2, Q = x0 * dx / A2 + y0 * dy / B2, R = x0 * x0 / A2 + y0 * y0 / B2 - 1;
  const double D = Q * Q - R * P;
  double t = 0;
  if (P != 0 && D == 0) t = -Q / P;
  else if (P != 0 && D > 0) t = (std::sqrt(D) - Q) / P;
  *x = x0 + t * dx;
  *y = y0 + t * dy;
}

CDrawArcRect::ArchEnds CDrawArcRect::ComputeArchEnds(int a, int b, int sS, int sE, int w) {
  ArchEnds e;
  const double ia = double(a) - w, ib = double(b) - w;
  e.innerStart[0] = ia * Cos(sS), e.innerStart[1] = ib * Sin(sS);
  e.innerEnd[0] = ia * Cos(sE), e.innerEnd[1] = ib * Sin(sE);
  e.outerStart = sS, e.outerEnd = sE;
  if (a == 0 || b == 0) {
    for (int i = 0; i < 2; ++i) e.exactStart[i] = e.innerStart[i], e.exactEnd[i] = e.innerEnd[i];
    e.cornerStart = {RoundDoubleClamped(e.innerStart[0]), RoundDoubleClamped(e.innerStart[1])};
    e.cornerEnd = {RoundDoubleClamped(e.innerEnd[0]), RoundDoubleClamped(e.innerEnd[1])};
    return e;
  }
  // A zero inner semi-axis counts as 1: the cap then runs along the angle's own direction.
  const double na = ia == 0 ? 1.0 : ia, nb = ib == 0 ? 1.0 : ib;
  auto end = [&](const double* inner, int s, double* exact, Point& corner, int& outer, bool& fix) {
    const double dx = ia == 0 ? Cos(s) : inner[0] * nb * nb, dy = ib == 0 ? Sin(s) : inner[1] * na * na;
    IntersectRayWithEllipse(inner[0], inner[1], dx, dy, a, b, &exact[0], &exact[1]);
    corner = {RoundDoubleClamped(exact[0]), RoundDoubleClamped(exact[1])};
    outer = EccentricAngle(a, b, exact[0], exact[1]);
    fix = GetDistance(a * Cos(outer), b * Sin(outer), exact[0], exact[1]) > 2.0;
  };
  end(e.innerStart, sS, e.exactStart, e.cornerStart, e.outerStart, e.fixStart);
  end(e.innerEnd, sE, e.exactEnd, e.cornerEnd, e.outerEnd, e.fixEnd);
  return e;
}

int CDrawArcRect::CountArcPoints(int u, int v) {
  long long to = v;
  if (to <= u) to += kFullTurn;
  const long long first = ((long long)u + kSegment) / kSegment * kSegment;
  const long long inside = first < to ? (to - 1 - first) / kSegment + 1 : 0;
  return int(3 * (inside + 1) + 1);
}

std::array<Point, 4> CDrawArcRect::ComputeBezierSegment(double p, double q, int cx, int cy, int u, int v) {
  const double R = std::max(p, q);
  const double x0 = R * Cos(u), y0 = R * Sin(u), x3 = R * Cos(v), y3 = R * Sin(v);
  double c1x = 0, c1y = 0, c2x = 0, c2y = 0;
  if (p != 0 || q != 0) {
    // The control points lie on the tangents at the ends, where the rays through the chord's
    // thirds meet them (on the circle of the larger semi-axis, then squeezed to the ellipse).
    const double t1x = x0 + (x3 - x0) / 3, t1y = y0 + (y3 - y0) / 3;
    const double t2x = x0 + (x3 - x0) * 2 / 3, t2y = y0 + (y3 - y0) * 2 / 3;
    IntersectLineWithLine(0, 0, t1x, t1y, x0, y0, -R * R, &c1x, &c1y);
    IntersectLineWithLine(0, 0, t2x, t2y, x3, y3, -R * R, &c2x, &c2y);
    if (p <= q) {
      c1x *= p / q, c2x *= p / q;
    } else {
      c1y *= q / p, c2y *= q / p;
    }
  }
  return {Point{RoundDoubleClamped(cx + p * Cos(u)), RoundDoubleClamped(cy + q * Sin(u))},
          Point{RoundDoubleClamped(cx + c1x), RoundDoubleClamped(cy + c1y)},
          Point{RoundDoubleClamped(cx + c2x), RoundDoubleClamped(cy + c2y)},
          Point{RoundDoubleClamped(cx + p * Cos(v)), RoundDoubleClamped(cy + q * Sin(v))}};
}

CDrawArcRect::Contour CDrawArcRect::BuildArcContour(int a, int b, int cx, int cy, int oS, int oE, int iS, int iE, int w,
                                                    int d) {
  Contour c;
  c.points.reserve(std::size_t(CountArcPoints(oS, oE) + CountArcPoints(iS, iE)));
  auto add = [&c](const Point& p, std::uint8_t type) {
    c.points.push_back(p);
    c.types.push_back(type);
  };
  // The outer arc forwards, each segment ending at the next multiple of 45 degrees or the end.
  const double op = double(a) - d, oq = double(b) - d;
  long long u = oS, end = oE;
  if (oS >= oE) end += kFullTurn;
  while (u < end) {
    const long long v = std::min((u + kSegment) / kSegment * kSegment, end);
    const auto s = ComputeBezierSegment(op, oq, cx, cy, Reduced(u), Reduced(v));
    if (c.points.empty()) add(s[0], 6);
    add(s[1], 4), add(s[2], 4), add(s[3], 4);
    u = v;
  }
  // The inner arc backwards; the straight line to its first point is the first end cap.
  const double ip = double(a) - w + d, iq = double(b) - w + d;
  long long from = iE;
  if (iS >= iE) from += kFullTurn;
  const std::size_t innerFirst = c.points.size();
  while (from > iS) {
    const long long below = from % kSegment == 0 ? from - kSegment : from / kSegment * kSegment;
    const long long v = std::max(below, (long long)iS);
    const auto s = ComputeBezierSegment(ip, iq, cx, cy, Reduced(from), Reduced(v));
    if (c.points.size() == innerFirst) add(s[0], 2);
    add(s[1], 4), add(s[2], 4), add(s[3], 4);
    from = v;
  }
  // Closing the figure draws the other end cap.
  if (!c.types.empty()) c.types.back() |= 1;
  return c;
}

double CDrawArcRect::MeasureArcLength(double p, double q, int u, int v, int k) {
  if (k < 2) return 0;
  long long to = v;
  if (u > v) to += kFullTurn;
  const double step = double(to - u) / (k - 1);
  double length = 0, px = p * std::cos(u * kPi / 18000), py = q * std::sin(u * kPi / 18000);
  for (int i = 1; i < k; ++i) {
    const double t = (u + step * i) * kPi / 18000, x = p * std::cos(t), y = q * std::sin(t);
    length += GetDistance(px, py, x, y);
    px = x, py = y;
  }
  return length;
}

CDrawArcRect::Walk CDrawArcRect::WalkArc(double p, double q, int u, int v, int n, double target, int direction,
                                         double initial) {
  Walk walk{0, initial};
  if (n < 2) return walk;
  long long to = v;
  if (u > v) to += kFullTurn;
  const double step = double(to - u) / (n - 1) * direction;
  const double from = direction > 0 ? u : double(to);
  double px = p * std::cos(from * kPi / 18000), py = q * std::sin(from * kPi / 18000);
  for (int i = 1; i < n; ++i) {
    const double t = (from + step * i) * kPi / 18000, x = p * std::cos(t), y = q * std::sin(t);
    const double before = walk.length;
    walk.length += GetDistance(px, py, x, y);
    px = x, py = y;
    if (walk.length > target) {
      // The nearer of this point and the one before; the one before only when strictly nearer.
      if (target - before < walk.length - target) return {i - 1, before};
      walk.steps = i;
      return walk;
    }
  }
  walk.steps = n - 1;
  return walk;
}

bool CDrawArcRect::ComputeInnerContour(int a, int b, int w, int lw, const ArchEnds& e,
                                       std::array<int, 4>& angles) {
  if (a == w || b == w || w <= 2 * lw) return false;
  const double oa = double(a) - lw, ob = double(b) - lw, ia = double(a) - w + lw, ib = double(b) - w + lw;
  // Per end: where the cap crosses the inset outer and the outset inner ellipse, as rounded
  // angles, and how far the crossing lies from the arc point at that angle, signed by its side.
  struct Crossing {
    int angle;
    double distance;
  };
  auto cross = [&](const double* inner, const ArchEnds& ends, bool start, double p, double q) {
    const int outer = start ? ends.outerStart : ends.outerEnd;
    const bool fix = start ? ends.fixStart : ends.fixEnd;
    const double* exact = start ? ends.exactStart : ends.exactEnd;
    const double cx = fix ? exact[0] : a * Cos(outer), cy = fix ? exact[1] : b * Sin(outer);
    double x, y;
    IntersectRayWithEllipse(inner[0], inner[1], cx - inner[0], cy - inner[1], p, q, &x, &y);
    const int angle = EccentricAngle(p, q, x, y);
    const double rx = p * Cos(angle), ry = q * Sin(angle);
    double d = GetDistance(x, y, rx, ry);
    int side = 0;
    GetTurnDirection(inner[0], -inner[1], cx, -cy, rx, -ry, &side);
    if ((start && side == -1) || (!start && side == 1)) d = -d;
    return Crossing{angle, d};
  };
  const Crossing outerStart = cross(e.innerStart, e, true, oa, ob), outerEnd = cross(e.innerEnd, e, false, oa, ob);
  const Crossing innerStart = cross(e.innerStart, e, true, ia, ib), innerEnd = cross(e.innerEnd, e, false, ia, ib);
  auto span = [](int from, int to) { return from > to ? to + kFullTurn - from : to - from; };
  // Each arc must be long enough for the frame's two sides.
  for (const auto& [p, q, s, f] : {std::tuple{oa, ob, outerStart, outerEnd}, std::tuple{ia, ib, innerStart, innerEnd}}) {
    const int k = span(s.angle, f.angle) / 10;
    if (k == 0) return false;
    if (2.0 * lw > MeasureArcLength(p, q, s.angle, f.angle, k) + s.distance + f.distance - 1.0) return false;
  }
  const int outerSpan = span(outerStart.angle, outerEnd.angle), innerSpan = span(innerStart.angle, innerEnd.angle);
  const Walk os = WalkArc(oa, ob, outerStart.angle, outerEnd.angle, outerSpan, lw, 1, outerStart.distance);
  const Walk oe = WalkArc(oa, ob, outerStart.angle, outerEnd.angle, outerSpan, lw, -1, outerEnd.distance);
  const Walk is = WalkArc(ia, ib, innerStart.angle, innerEnd.angle, innerSpan, os.length, 1, innerStart.distance);
  const Walk ie = WalkArc(ia, ib, innerStart.angle, innerEnd.angle, innerSpan, oe.length, -1, innerEnd.distance);
  angles = {Reduced((long long)outerStart.angle + os.steps), Reduced((long long)outerEnd.angle - oe.steps),
            Reduced((long long)innerStart.angle + is.steps), Reduced((long long)innerEnd.angle - ie.steps)};
  return true;
}

void CDrawArcRect::AssembleOutline(const Rect& base, Point center, int angle, int bandWidth, bool place,
                                   Contour& outer, Contour& inner) const {
  const Rect r = base.Normalized();
  const int a = WrapInt(WidthOf(r) / 2), b = WrapInt(HeightOf(r) / 2);
  // A damaged record's negative band width draws a band of no width.
  const int w = std::max(0, std::min({bandWidth, a, b}));
  const int sS = Reduced(kFullTurn - (long long)m_nStartAngle), sE = Reduced(kFullTurn - (long long)m_nEndAngle);
  const ArchEnds e = ComputeArchEnds(a, b, sS, sE, w);
  outer = BuildArcContour(a, b, center.x, center.y, e.outerStart, e.outerEnd, sS, sE, w, 0);
  if (e.fixStart && !outer.points.empty())
    outer.points.front() = {WrapInt((long long)e.cornerStart.x + center.x), WrapInt((long long)e.cornerStart.y + center.y)};
  if (e.fixEnd) {
    const std::size_t last = std::size_t(CountArcPoints(e.outerStart, e.outerEnd)) - 1;
    if (last < outer.points.size())
      outer.points[last] = {WrapInt((long long)e.cornerEnd.x + center.x), WrapInt((long long)e.cornerEnd.y + center.y)};
  }
  inner = {};
  std::array<int, 4> angles{};
  if (m_nLineStyle == 0 && ComputeInnerContour(a, b, w, m_nLineWidth, e, angles))
    inner = BuildArcContour(a, b, center.x, center.y, angles[0], angles[1], angles[2], angles[3], w, m_nLineWidth);
  if (!place) return;
  for (Contour* c : {&outer, &inner}) {
    for (Point& p : c->points) {
      if (m_bMirror) p.x = WrapInt((long long)r.left + r.right - p.x);
    }
    if (angle != 0 && !c->points.empty()) RotatePoints(c->points.data(), int(c->points.size()), center.x, center.y, angle);
  }
}

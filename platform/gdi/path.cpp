/*
 * Builds device paths in sixteenths of a pixel and turns them into polygons for filling and
 * stroking. The building methods add to two parallel lists, points and types, which must stay the
 * same length. FlattenToFigures turns those lists into polylines in floating-point pixels; the
 * fill, flatten and widen functions start from its result and round back to fixed point at the
 * end. A stroke is made of overlapping pieces for segments, caps and joins, wound the same way
 * round, so it needs a winding fill to come out as one shape.
 */
#include "platform/gdi/path.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace plat {

namespace {

using Vec = Figure::Vec;
constexpr double kPi = 3.141592653589793;

// Rounds to the nearest sixteenth: 2.53 gives 40.48, stored as 40, which is 2.5 pixels. ToVec is
// exact, so a point that is only converted there and back does not move.
FixPoint ToFix(double x, double y) {
  return {static_cast<std::int32_t>(std::lround(x * 16.0)), static_cast<std::int32_t>(std::lround(y * 16.0))};
}
FixPoint ToFix(Vec v) { return ToFix(v.x, v.y); }
Vec ToVec(FixPoint p) { return {p.x / 16.0, p.y / 16.0}; }

bool FigureOpen(const DevicePath& path) {
  if (path.types.empty()) return false;
  return !(path.types.back() & PT_CLOSEFIGURE);
}

// Appends the curve's points after p0, which the caller must already have stored. The points are
// taken by value because a caller may pass an element of `out` itself, which push_back can move.
void FlattenBezier(Vec p0, Vec p1, Vec p2, Vec p3, double tolerance, std::vector<Vec>& out, int depth = 0) {
  // Flat enough when both control points lie within the tolerance of the chord.
  // The curve lies within 3/4 of the control points' distance from the chord; compared squared.
  const double dx = p3.x - p0.x, dy = p3.y - p0.y;
  const double len2 = dx * dx + dy * dy;
  const double limit = tolerance / 0.75;
  bool flat;
  // With the ends practically in one place the chord has no direction, so distances from p0 are
  // used; a loop that returns to its start is still subdivided.
  if (len2 < 1e-18) {
    const double a = (p1.x - p0.x) * (p1.x - p0.x) + (p1.y - p0.y) * (p1.y - p0.y);
    const double b = (p2.x - p0.x) * (p2.x - p0.x) + (p2.y - p0.y) * (p2.y - p0.y);
    flat = std::max(a, b) <= limit * limit;
  } else {
    // The cross product is the distance from the chord times the chord's length, which is why the
    // limit is multiplied by len2 below; this needs neither a root nor a division.
    const double c1 = (p1.x - p0.x) * dy - (p1.y - p0.y) * dx;
    const double c2 = (p2.x - p0.x) * dy - (p2.y - p0.y) * dx;
    flat = std::max(c1 * c1, c2 * c2) <= limit * limit * len2;
  }
  // The depth limit bounds the recursion at 65536 pieces for one curve, even when the flatness
  // test keeps failing.
  if (depth >= 16 || flat) {
    out.push_back(p3);
    return;
  }
  auto mid = [](Vec a, Vec b) { return Vec{(a.x + b.x) / 2, (a.y + b.y) / 2}; };
  const Vec a = mid(p0, p1), b = mid(p1, p2), c = mid(p2, p3);
  const Vec ab = mid(a, b), bc = mid(b, c);
  const Vec m = mid(ab, bc);
  FlattenBezier(p0, a, ab, m, tolerance, out, depth + 1);
  FlattenBezier(m, bc, c, p3, tolerance, out, depth + 1);
}

double SignedArea(const std::vector<Vec>& poly) {
  double a = 0;
  for (std::size_t i = 0; i < poly.size(); ++i) {
    const Vec& p = poly[i];
    const Vec& q = poly[(i + 1) % poly.size()];
    a += p.x * q.y - q.x * p.y;
  }
  return a / 2;
}

void AddPiece(std::vector<std::vector<FixPoint>>& out, std::vector<Vec> poly) {
  if (poly.size() < 3) return;
  // Pieces overlap, and under a winding fill two of opposite orientation would cancel where they
  // meet. Reversing those with negative area lets them add up instead.
  if (SignedArea(poly) < 0) std::reverse(poly.begin(), poly.end());
  std::vector<FixPoint> c;
  c.reserve(poly.size());
  for (const Vec& v : poly) c.push_back(ToFix(v));
  out.push_back(std::move(c));
}

std::vector<Vec> CirclePoly(Vec c, double r) {
  // About two corners for each pixel of radius: radius 1 gets the minimum of 8, radius 10 gets 20,
  // and from 128 on it stays at 256.
  const int n = std::clamp(static_cast<int>(std::ceil(r * 2.0)), 8, 256);
  std::vector<Vec> poly;
  poly.reserve(n);
  for (int i = 0; i < n; ++i) {
    const double a = 2 * kPi * i / n;
    poly.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
  return poly;
}

// Splits a polyline into its dashes by an on/off pattern in pixels.
std::vector<std::vector<Vec>> Dash(const std::vector<Vec>& pts, const std::vector<double>& pattern) {
  std::vector<std::vector<Vec>> dashes;
  if (pattern.empty() || pts.size() < 2) {
    dashes.push_back(pts);
    return dashes;
  }
  std::size_t k = 0;
  double left = pattern[0];
  bool on = true;
  std::vector<Vec> cur{pts[0]};
  for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
    Vec a = pts[i];
    const Vec b = pts[i + 1];
    double seg = std::hypot(b.x - a.x, b.y - a.y);
    while (seg > 0) {
      const double step = std::min(seg, left);
      const double t = step / seg;
      const Vec p{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
      if (on) cur.push_back(p);
      seg -= step;
      left -= step;
      a = p;
      if (left <= 1e-9) {
        if (on && cur.size() >= 2) dashes.push_back(cur);
        on = !on;
        k = (k + 1) % pattern.size();
        left = pattern[k];
        cur.assign(1, a);
      }
    }
  }
  if (on && cur.size() >= 2) dashes.push_back(cur);
  return dashes;
}

}  // namespace

void DevicePath::MoveTo(FixPoint p) {
  points.push_back(p);
  types.push_back(PT_MOVETO);
}

void DevicePath::LineTo(FixPoint p) {
  if (!FigureOpen(*this)) {
    // A figure continues from the last point when it was closed, as the platform does.
    MoveTo(points.empty() ? p : points.back());
  }
  points.push_back(p);
  types.push_back(PT_LINETO);
}

void DevicePath::BezierTo(FixPoint c1, FixPoint c2, FixPoint p) {
  // On an empty path the curve starts at its own first control point.
  if (!FigureOpen(*this)) MoveTo(points.empty() ? c1 : points.back());
  points.insert(points.end(), {c1, c2, p});
  types.insert(types.end(), {PT_BEZIERTO, PT_BEZIERTO, PT_BEZIERTO});
}

void DevicePath::CloseFigure() {
  // A lone move stays unmarked: FlattenToFigures recognises a move by its exact type value, which
  // a close bit would change.
  if (types.empty() || (types.back() & PT_CLOSEFIGURE) || types.back() == PT_MOVETO) return;
  types.back() |= PT_CLOSEFIGURE;
}

void DevicePath::Append(const DevicePath& other) {
  points.insert(points.end(), other.points.begin(), other.points.end());
  types.insert(types.end(), other.types.begin(), other.types.end());
}

bool DevicePath::HasCurves() const {
  // The close bit is masked off because the last point of a closed curve carries it too.
  return std::any_of(types.begin(), types.end(), [](std::uint8_t t) { return (t & ~PT_CLOSEFIGURE) == PT_BEZIERTO; });
}

Rect DevicePath::Bounds() const {
  if (points.empty()) return {};
  Rect r{std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), std::numeric_limits<int>::min(),
         std::numeric_limits<int>::min()};
  for (const FixPoint& p : points) {
    // Left and top round down, right and bottom round up, also for negative coordinates. The extra
    // one added afterwards keeps the box from being empty: x from 8 to 24 sixteenths gives left 0
    // and right 3.
    r.left = std::min(r.left, p.x >> 4);
    r.top = std::min(r.top, p.y >> 4);
    r.right = std::max(r.right, (p.x + 15) >> 4);
    r.bottom = std::max(r.bottom, (p.y + 15) >> 4);
  }
  r.right += 1;
  r.bottom += 1;
  return r;
}

std::vector<Figure> FlattenToFigures(const DevicePath& path, double tolerance) {
  std::vector<Figure> figures;
  Figure* cur = nullptr;
  for (std::size_t i = 0; i < path.points.size(); ++i) {
    const std::uint8_t type = path.types[i];
    const std::uint8_t kind = type & ~PT_CLOSEFIGURE;
    // A point that follows a closed figure without a move starts a new figure at itself. The
    // pointer is taken again after push_back, which may have moved the figures.
    if (type == PT_MOVETO || cur == nullptr) {
      figures.push_back({});
      cur = &figures.back();
      cur->points.push_back(ToVec(path.points[i]));
      if (type == PT_MOVETO) continue;
    }
    if (kind == PT_LINETO) {
      cur->points.push_back(ToVec(path.points[i]));
    } else if (kind == PT_BEZIERTO && i + 2 < path.points.size()) {
      FlattenBezier(cur->points.back(), ToVec(path.points[i]), ToVec(path.points[i + 1]),
                    ToVec(path.points[i + 2]), tolerance, cur->points);
      i += 2;
    } else if (kind == PT_BEZIERTO) {
      break;  // a truncated Bezier ends the path
    }
    // Read again through i, not from `type`: after a Bezier, i stands on its end point, and that
    // is where CloseFigure puts the bit.
    if (path.types[i] & PT_CLOSEFIGURE) {
      cur->closed = true;
      cur = nullptr;
    }
  }
  return figures;
}

DevicePath FlattenPath(const DevicePath& path, double tolerance) {
  DevicePath out;
  for (const Figure& f : FlattenToFigures(path, tolerance)) {
    out.MoveTo(ToFix(f.points[0]));
    for (std::size_t i = 1; i < f.points.size(); ++i) out.LineTo(ToFix(f.points[i]));
    if (f.closed) out.CloseFigure();
  }
  return out;
}

std::vector<std::vector<FixPoint>> FillContours(const DevicePath& path) {
  std::vector<std::vector<FixPoint>> contours;
  // Whether a figure was closed is not looked at; open and closed ones give the same contour,
  // without repeating the first point.
  for (const Figure& f : FlattenToFigures(path)) {
    if (f.points.size() < 2) continue;
    std::vector<FixPoint> c;
    c.reserve(f.points.size());
    for (const Vec& v : f.points) c.push_back(ToFix(v));
    contours.push_back(std::move(c));
  }
  return contours;
}

void AppendArc(DevicePath& path, double cx, double cy, double rx, double ry, double startAngle,
               double sweep, ArcStart start) {
  // Angles are in radians, and y is subtracted, so with y growing downwards a positive sweep runs
  // counterclockwise on the screen.
  auto at = [&](double a) { return Vec{cx + rx * std::cos(a), cy - ry * std::sin(a)}; };
  const Vec p0 = at(startAngle);
  // Any other start value adds no point, and the first curve leaves from wherever the path stands.
  if (start == ArcStart::Move) path.MoveTo(ToFix(p0));
  else if (start == ArcStart::Line) path.LineTo(ToFix(p0));
  // Each curve spans at most a quarter turn: 200 degrees takes three. The small subtraction stops
  // rounding from adding another to an exact multiple, so a full turn takes four.
  const int segments = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / (kPi / 2) - 1e-9)));
  const double step = sweep / segments;
  // The control point distance for a unit circle, about 0.5523 for a quarter turn. It takes the
  // sign of the step, so clockwise arcs work with the same formulas.
  const double k = 4.0 / 3.0 * std::tan(step / 4);
  double a = startAngle;
  for (int i = 0; i < segments; ++i) {
    const double b = a + step;
    const Vec s = at(a), e = at(b);
    // Derivative of (cos, -sin) scaled by the radii.
    const Vec c1{s.x - k * rx * std::sin(a), s.y - k * ry * std::cos(a)};
    const Vec c2{e.x + k * rx * std::sin(b), e.y + k * ry * std::cos(b)};
    path.BezierTo(ToFix(c1), ToFix(c2), ToFix(e));
    a = b;
  }
}

std::vector<std::vector<FixPoint>> WidenToContours(const DevicePath& path, const StrokeShape& shape) {
  std::vector<std::vector<FixPoint>> out;
  // A stroke is never thinner than one pixel.
  const double hw = std::max(shape.width, 1.0) / 2.0;
  std::vector<double> pattern;
  switch (shape.style & PS_STYLE_MASK) {
    case PS_DASH: pattern = {3, 1}; break;
    case PS_DOT: pattern = {1, 1}; break;
    case PS_DASHDOT: pattern = {3, 1, 1, 1}; break;
    case PS_DASHDOTDOT: pattern = {3, 1, 1, 1, 1, 1}; break;
    default: break;
  }
  // Dash lengths are in pen widths: a dashed pen 4 wide draws 12 and skips 4.
  for (double& v : pattern) v *= std::max(shape.width, 1.0);

  for (const Figure& fig : FlattenToFigures(path)) {
    std::vector<Vec> pts;
    for (const Vec& v : fig.points)
      if (pts.empty() || std::hypot(v.x - pts.back().x, v.y - pts.back().y) > 1e-9) pts.push_back(v);
    // A closed figure of two points is a line there and back, so it is stroked as an open line
    // with caps.
    bool closed = fig.closed && pts.size() > 2;
    // A single point has no direction: round caps give a disc, square caps an upright square, and
    // flat caps nothing.
    if (pts.size() == 1) {
      if (shape.cap == PS_ENDCAP_ROUND) AddPiece(out, CirclePoly(pts[0], hw));
      else if (shape.cap == PS_ENDCAP_SQUARE)
        AddPiece(out, {{pts[0].x - hw, pts[0].y - hw}, {pts[0].x + hw, pts[0].y - hw},
                       {pts[0].x + hw, pts[0].y + hw}, {pts[0].x - hw, pts[0].y + hw}});
      continue;
    }
    std::vector<std::vector<Vec>> runs;
    if (pattern.empty()) {
      runs.push_back(pts);
    } else {
      std::vector<Vec> line = pts;
      // The closing edge must be dashed as well. Afterwards each dash is an open run with caps of
      // its own.
      if (closed) line.push_back(pts[0]);
      runs = Dash(line, pattern);
      closed = false;
    }
    for (const std::vector<Vec>& run : runs) {
      const std::size_t n = run.size();
      const std::size_t segs = closed ? n : n - 1;
      for (std::size_t i = 0; i < segs; ++i) {
        Vec a = run[i], b = run[(i + 1) % n];
        const double len = std::hypot(b.x - a.x, b.y - a.y);
        if (len < 1e-9) continue;
        const double ux = (b.x - a.x) / len, uy = (b.y - a.y) / len;
        // The segment's normal, half a pen long. From (0,0) to (10,0) with width 4 it is (0,2), so
        // the rectangle covers y from -2 to 2; square caps would stretch x to -2 and 12.
        const double nx = -uy * hw, ny = ux * hw;
        if (!closed && shape.cap == PS_ENDCAP_SQUARE) {
          if (i == 0) { a.x -= ux * hw; a.y -= uy * hw; }
          if (i + 1 == segs) { b.x += ux * hw; b.y += uy * hw; }
        }
        AddPiece(out, {{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}});
      }
      if (!closed && shape.cap == PS_ENDCAP_ROUND) {
        AddPiece(out, CirclePoly(run.front(), hw));
        AddPiece(out, CirclePoly(run.back(), hw));
      }
      // Joins at the inner vertices (all vertices of a closed figure).
      for (std::size_t i = closed ? 0 : 1; i < (closed ? n : n - 1); ++i) {
        const Vec p = run[i];
        const Vec prev = run[(i + n - 1) % n];
        const Vec next = run[(i + 1) % n];
        const double l1 = std::hypot(p.x - prev.x, p.y - prev.y);
        const double l2 = std::hypot(next.x - p.x, next.y - p.y);
        if (l1 < 1e-9 || l2 < 1e-9) continue;
        const Vec u1{(p.x - prev.x) / l1, (p.y - prev.y) / l1};
        const Vec u2{(next.x - p.x) / l2, (next.y - p.y) / l2};
        const double cross = u1.x * u2.y - u1.y * u2.x;
        const double dot = u1.x * u2.x + u1.y * u2.y;
        // A join whose wedge is thinner than a fiftieth of a pixel changes no pixel (flattened
        // curves turn by tiny angles at every vertex).
        if (dot > 0 && hw * (1 - dot) < 0.02) continue;
        if (shape.join == PS_JOIN_ROUND) {
          AddPiece(out, CirclePoly(p, hw));
          continue;
        }
        // What gets here without a cross product is a line doubling back on itself, which has no
        // outer side to fill.
        if (std::abs(cross) < 1e-12) continue;
        // The outer side is left of the turn for a right turn and right of it for a left turn.
        const double side = cross > 0 ? -1.0 : 1.0;
        // Going right and then down with half width 2, o1 is 2 above p and o2 is 2 to its right;
        // the miter factor is 1.414, which puts the tip at (2,-2) from p.
        const Vec o1{p.x - u1.y * hw * side, p.y + u1.x * hw * side};
        const Vec o2{p.x - u2.y * hw * side, p.y + u2.x * hw * side};
        if (shape.join == PS_JOIN_MITER) {
          const double cosTheta = u1.x * u2.x + u1.y * u2.y;
          // The lower bound keeps a near reversal from dividing by zero; the huge factor it gives
          // is then held against the limit.
          const double miter = 1.0 / std::sqrt(std::max(1e-12, (1 + cosTheta) / 2));  // miter length / half width
          if (miter <= shape.miterLimit) {
            const Vec bis{(o1.x + o2.x) / 2 - p.x, (o1.y + o2.y) / 2 - p.y};
            const double bl = std::hypot(bis.x, bis.y);
            if (bl > 1e-12) {
              const Vec tip{p.x + bis.x / bl * hw * miter, p.y + bis.y / bl * hw * miter};
              AddPiece(out, {p, o1, tip, o2});
              continue;
            }
          }
        }
        // The bevel, also used for a miter that exceeds its limit.
        AddPiece(out, {p, o1, o2});
      }
    }
  }
  return out;
}

DevicePath WidenPath(const DevicePath& path, const StrokeShape& shape) {
  DevicePath out;
  for (const auto& c : WidenToContours(path, shape)) {
    // AddPiece drops anything under three points, so c[0] exists.
    out.MoveTo(c[0]);
    for (std::size_t i = 1; i < c.size(); ++i) out.LineTo(c[i]);
    out.CloseFigure();
  }
  return out;
}

// Lengths alternate drawn and skipped, beginning with drawn, and are not scaled by a pen width. An
// empty result means an unbroken line.
std::vector<int> CosmeticDashPattern(std::uint32_t style) {
  switch (style & PS_STYLE_MASK) {
    case PS_DASH: return {18, 6};
    case PS_DOT: return {3, 3};
    case PS_DASHDOT: return {9, 6, 3, 6};
    case PS_DASHDOTDOT: return {9, 3, 3, 3, 3, 3};
    default: return {};
  }
}

}  // namespace plat

// The geometry of converted DXF entities: boxes, point counts and points of arcs, circles,
// ellipses, segments, polylines (with bulges or smoothed), solids and the three spline curves.
#include "design/dxf/dxf_geometry.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

using plat::Point;
using plat::Rect;

namespace {

constexpr double kPi = 3.141592653589793;

// Cuts toward zero and holds the result to the 32-bit range before the cast, since converting an
// out-of-range double to int is undefined.
int Clamp32(double v) { return int(std::clamp(std::trunc(v), -2147483648.0, 2147483647.0)); }

// Brings an angle in degrees into [0, 360).
double Reduce360(double a) {
  // fmod keeps the sign of its argument, so -90 stays -90 and becomes 270 by the addition. A tiny
  // negative angle can round up to exactly 360 when 360 is added, which the last test brings back
  // to 0. Infinite and NaN angles count as 0.
  if (!std::isfinite(a)) return 0.0;
  a = std::fmod(a, 360.0);
  if (a < 0) a += 360.0;
  if (a >= 360.0) a -= 360.0;
  return a;
}

bool Mirrored(const CDxfEntity& e) { return e.m_extrusion.z.value < 0; }

// A point count from a length: one point about every 5 drawing units, at least 37, n - 1 a
// multiple of 3. Lengths beyond any drawing's are held to what a 32-bit count can say.
int CountFromLength(double length) {
  // A circle of radius 100 passes about 125.7: a third of that cuts to 41, so n is 123 and the
  // result 124. Radius 10 passes about 12.6 and is raised to the minimum, 37. The clamp also turns
  // a negative length into the minimum.
  const double thirds = std::isfinite(length) ? std::clamp(std::trunc(length / 3.0), 0.0, 1.0e8) : 0.0;
  int n = 3 * int(thirds);
  if (n < 36) n = 36;
  return n + 1;
}

void Add(DxfDocPath& out, const DxfPlacement& p, double x, double y, std::uint8_t type) {
  out.push_back({p.X(x, y), p.Y(x, y), type});
}

// The arc's working values: centre, radius and angles after mirroring, in [0, 360).
struct ArcValues {
  double cx, cy, r, s, e;
};
ArcValues ArcOf(const CArc& a) {
  ArcValues v{a.m_center.x.value, a.m_center.y.value, a.m_radius.value, a.m_startAngle.value, a.m_endAngle.value};
  // Mirroring negates x, which sends angle t to 180 - t and reverses the direction of travel.
  // Start and end therefore swap so the sweep still runs counter-clockwise: 0 to 30 becomes 150 to
  // 180.
  if (Mirrored(a)) {
    v.cx = -v.cx;
    v.s = 180.0 - a.m_endAngle.value;
    v.e = 180.0 - a.m_startAngle.value;
  }
  v.s = Reduce360(v.s);
  v.e = Reduce360(v.e);
  return v;
}

// Counter-clockwise degrees from start to end, also across zero: from 350 to 10 the difference is
// -340 and the result 20.
double Sweep(const ArcValues& v) { return Reduce360(v.e - v.s); }

}  // namespace

Rect DxfBoxOf(const std::vector<Point>& points) {
  Rect r{0, 0, 0, 0};
  // Without points there is still a box of some size, and a side without extent is widened by 10
  // each way below. A horizontal line at y = 50 thus gets a box from 40 to 60, which keeps the
  // later division by its height meaningful.
  if (points.empty()) return {-10, -10, 10, 10};
  r = {points[0].x, points[0].y, points[0].x, points[0].y};
  for (const Point& q : points) {
    r.left = std::min(r.left, q.x), r.right = std::max(r.right, q.x);
    r.top = std::min(r.top, q.y), r.bottom = std::max(r.bottom, q.y);
  }
  if (r.left == r.right) r.left -= 10, r.right += 10;
  if (r.top == r.bottom) r.top -= 10, r.bottom += 10;
  return r;
}

std::vector<CDxfPathPoint> DxfPathToFractions(const DxfDocPath& path, const Rect& box, int penWidth, int lineType) {
  std::vector<CDxfPathPoint> out(path.size());
  // One operand is widened first so that the subtraction is done in double; two far-apart int
  // edges could overflow otherwise.
  const double w = double(box.right) - box.left, h = double(box.bottom) - box.top;
  for (std::size_t i = 0; i < path.size(); ++i) {
    CDxfPathPoint& q = out[i];
    // Fractions are measured from the box's left and top edges and are not clamped, so a point
    // outside the box gives a value below 0 or above 1.
    q.x = w == 0 ? 0.0 : (path[i].x - box.left) / w;
    q.y = h == 0 ? 0.0 : (path[i].y - box.top) / h;
    if (!std::isfinite(q.x)) q.x = 0.0;
    if (!std::isfinite(q.y)) q.y = 0.0;
    q.type = path[i].type;
    q.penWidth = std::uint32_t(penWidth);
    q.lineType = std::uint32_t(lineType);
  }
  return out;
}

// --- arcs, circles, ellipses ---

Rect GetDxfArcBounds(const CArc& a, const DxfPlacement& p) {
  const ArcValues v = ArcOf(a);
  std::vector<Point> extremes;
  auto add = [&](double x, double y) { extremes.push_back(p.BoxPoint(x, y)); };
  const int qs = int(v.s / 90.0), qe = int(v.e / 90.0);
  // With both ends in one quadrant and the end not past the start, the sweep goes all the way
  // round, as from 80 to 10, and the full square is taken. The quadrant walk below would stop at
  // once here, because its start and end are equal.
  if (qs == qe && v.e <= v.s) {
    add(v.cx - v.r, v.cy - v.r), add(v.cx + v.r, v.cy + v.r);
    add(v.cx - v.r, v.cy + v.r), add(v.cx + v.r, v.cy - v.r);
  } else {
    add(v.cx + v.r * std::cos(v.s * kPi / 180), v.cy + v.r * std::sin(v.s * kPi / 180));
    add(v.cx + v.r * std::cos(v.e * kPi / 180), v.cy + v.r * std::sin(v.e * kPi / 180));
    // Each quadrant the sweep enters adds the axis point that begins it.
    for (int q = qs; q != qe;) {
      q = (q + 1) % 4;
      const double t = q * kPi / 2;
      add(v.cx + v.r * std::cos(t), v.cy + v.r * std::sin(t));
    }
  }
  return DxfBoxOf(extremes);
}

int GetDxfArcPathSize(const CArc& a) {
  const ArcValues v = ArcOf(a);
  return CountFromLength(Sweep(v) / 360.0 * (2 * kPi * v.r / 5.0));
}

// Adds exactly the number of points GetDxfArcPathSize returns, which is never below 37, so the
// division by n - 1 is sound.
void AppendDxfArcPath(DxfDocPath& out, const CArc& a, const DxfPlacement& p) {
  const ArcValues v = ArcOf(a);
  const int n = GetDxfArcPathSize(a);
  const double step = Sweep(v) / (n - 1);
  const std::size_t first = out.size();
  for (int i = 0; i < n - 1; ++i) {
    const double t = (v.s + i * step) * kPi / 180;
    Add(out, p, v.cx + v.r * std::cos(t), v.cy + v.r * std::sin(t), 4);
  }
  // The end point is computed from the end angle itself rather than by adding up steps, so
  // rounding can't move it.
  Add(out, p, v.cx + v.r * std::cos(v.e * kPi / 180), v.cy + v.r * std::sin(v.e * kPi / 180), 4);
  // Type 6 marks the start of a figure. `first` is remembered because `out` may already hold other
  // figures.
  out[first].type = 6;
}

Rect GetDxfCircleBounds(const CCircle& c, const DxfPlacement& p) {
  const double cx = Mirrored(c) ? -c.m_center.x.value : c.m_center.x.value, cy = c.m_center.y.value;
  const double r = c.m_radius.value;
  // All four corners are mapped, since the placement derives each result from both x and y and a
  // turned square may have its extremes at any of them.
  return DxfBoxOf({p.BoxPoint(cx - r, cy - r), p.BoxPoint(cx + r, cy + r), p.BoxPoint(cx - r, cy + r),
                   p.BoxPoint(cx + r, cy - r)});
}

int GetDxfCirclePathSize(const CCircle& c) { return CountFromLength(2 * kPi * c.m_radius.value / 5.0); }

void AppendDxfCirclePath(DxfDocPath& out, const CCircle& c, const DxfPlacement& p) {
  const double cx = Mirrored(c) ? -c.m_center.x.value : c.m_center.x.value, cy = c.m_center.y.value;
  const double r = c.m_radius.value;
  const int n = GetDxfCirclePathSize(c);
  const double step = 2 * kPi / (n - 1);
  const std::size_t first = out.size();
  for (int i = 0; i < n - 1; ++i) Add(out, p, cx + r * std::cos(i * step), cy + r * std::sin(i * step), 4);
  out[first].type = 6;
  // The last point is a copy of the first, not a computed one, so the outline closes exactly; only
  // its type is set back.
  out.push_back(out[first]);
  out.back().type = 4;
}

namespace {

// A full turn has to be recognized before any angle is reduced: 0 and 360 degrees both reduce to
// 0, and the arc code would see a sweep of 0. The tolerance absorbs end parameters written with
// few digits.
bool IsFullEllipse(const CEllipse& e) {
  return std::fabs((e.m_endParam.value - e.m_startParam.value) - kDxfTwoPi) < 0.001;
}

double MajorRadius(const CEllipse& e) { return std::hypot(e.m_majorAxis.x.value, e.m_majorAxis.y.value); }

// The circle or arc of the major radius that the ellipse is sampled as (never mirrored: an
// ellipse's centre and axes are drawing coordinates; a mirrored one only runs the other way).
CArc SamplingArc(const CEllipse& e) {
  CArc a;
  a.m_center.x = 0.0;
  a.m_center.y = 0.0;
  a.m_radius = MajorRadius(e);
  a.m_startAngle = e.m_startParam.value * 180 / kPi;
  a.m_endAngle = e.m_endParam.value * 180 / kPi;
  return a;
}

}  // namespace

int GetDxfEllipsePathSize(const CEllipse& e) {
  const CArc a = SamplingArc(e);
  // Must choose between circle and arc just as AppendDxfEllipsePath does, or the count and the
  // points added would differ.
  return IsFullEllipse(e) ? GetDxfCirclePathSize(a) : GetDxfArcPathSize(a);
}

void AppendDxfEllipsePath(DxfDocPath& out, const CEllipse& e, const DxfPlacement& p) {
  // Sampled as a circle or arc of the major radius about (0, 0) in a frame of its own, then
  // squeezed along the minor axis and turned onto the major axis.
  const CArc a = SamplingArc(e);
  DxfDocPath unit;
  DxfPlacement identity;
  identity.m = {0.1, 0.0, 0.0, -0.1};
  if (IsFullEllipse(e)) AppendDxfCirclePath(unit, a, identity);
  else AppendDxfArcPath(unit, a, identity);
  const double r = MajorRadius(e);
  // A major axis of length 0 takes the x direction, which avoids dividing 0 by 0.
  const double ux = r == 0 ? 1.0 : e.m_majorAxis.x.value / r, uy = r == 0 ? 0.0 : e.m_majorAxis.y.value / r;
  // The minor axis: the major turned a quarter about the extrusion, so the other way round
  // when the extrusion points down.
  const double side = Mirrored(e) ? -1.0 : 1.0;
  const double vx = -uy * side, vy = ux * side;
  const double ratio = e.m_ratio.value;
  for (const DxfDocPoint& q : unit) {
    // With centre (5, 5), major axis (0, 10), ratio 0.5 and no mirroring, the unit axes are (0, 1)
    // and (-1, 0). The sampled point (0, 10) then becomes (5 - 0.5 * 10, 5) = (0, 5).
    const double x = e.m_center.x.value + q.x * ux + ratio * q.y * vx;
    const double y = e.m_center.y.value + q.x * uy + ratio * q.y * vy;
    Add(out, p, x, y, q.type);
  }
}

// Works from points already placed, so the path has to be built first. Coordinates are cut to
// whole numbers toward zero.
Rect GetDxfEllipseBounds(const DxfDocPath& path) {
  std::vector<Point> points;
  points.reserve(path.size());
  for (const DxfDocPoint& q : path) points.push_back({Clamp32(q.x), Clamp32(q.y)});
  return DxfBoxOf(points);
}

// --- segments ---

Rect GetDxfLineBounds(const CLine& l, const DxfPlacement& p) {
  return DxfBoxOf({p.BoxPoint(l.m_start.x.value, l.m_start.y.value), p.BoxPoint(l.m_end.x.value, l.m_end.y.value)});
}

int GetDxfLinePathSize(const CLine&) { return 2; }

void AppendDxfLinePath(DxfDocPath& out, const CLine& l, const DxfPlacement& p) {
  Add(out, p, l.m_start.x.value, l.m_start.y.value, 6);
  Add(out, p, l.m_end.x.value, l.m_end.y.value, 2);
}

// --- polylines ---

bool BulgeToArc(double x1, double y1, double x2, double y2, double bulge, double* cx, double* cy, double* radius,
                double* startAngle, double* endAngle) {
  // Coinciding ends define no circle; the outputs are then left unwritten. The bulge must not be 0
  // either, because the radius divides by the sine of half the angle. StepArc filters out such
  // values before calling.
  if (x1 == x2 && y1 == y2) return false;
  // The bulge is the tangent of a quarter of the included angle. From (0, 0) to (2, 0) with bulge
  // 1 the angle is pi, half the chord is 1, the radius 1 and the centre (1, 0); the result runs
  // from 180 to 360 degrees.
  const double theta = 4 * std::atan(bulge);
  const double h = std::hypot(x2 - x1, y2 - y1) / 2;
  const double r = std::fabs(h / std::sin(theta / 2));
  const double phi = std::atan2(y2 - y1, x2 - x1);
  const double alpha = theta > 0 ? phi + (1.5707963267948966 - theta / 2) : phi - (1.5707963267948966 - std::fabs(theta / 2));
  *cx = x1 + r * std::cos(alpha);
  *cy = y1 + r * std::sin(alpha);
  *radius = r;
  const double beta = std::atan2(y1 - *cy, x1 - *cx);
  // A negative bulge runs clockwise from the first point, so the ends are exchanged to give the
  // same arc counter-clockwise. Bulge -1 on that chord gives 0 to 180. The angles may leave the
  // range [0, 360); ArcOf reduces them.
  const double s = theta > 0 ? beta : beta + theta, e = theta > 0 ? beta + theta : beta;
  *startAngle = s * 180 / kPi;
  *endAngle = e * 180 / kPi;
  return true;
}

namespace {

bool IsSmoothed(const CPolyLine& r) { return r.m_curveType.value != 0 || (r.m_flags.value & 6) != 0; }
bool IsClosed(const CPolyLine& r) { return (r.m_flags.value & 1) != 0; }

// The temporary spline of a smoothed polyline: control points when the spline-fit bit is set,
// else fit points, both at the vertices.
CSpline SmoothingSpline(const CPolyLine& r, bool forPath) {
  CSpline s;
  s.m_extrusion.z = r.m_extrusion.z;
  s.m_flags = std::int16_t(IsClosed(r) ? 1 : 0);
  // The spline's counts are 16-bit, so a longer polyline is cut to its first 32767 vertices.
  const auto count = std::int16_t(std::min<std::size_t>(r.m_vertices.size(), 32767));
  if (r.m_flags.value & 4) {
    s.m_controlCount = count;
    for (std::int16_t i = 0; i < count; ++i) {
      const CVertex& v = r.m_vertices[std::size_t(i)];
      s.m_controlPoints.push_back({v.m_location.x, v.m_location.y, {}});
    }
  } else {
    s.m_fitCount = count;
    for (std::int16_t i = 0; i < count; ++i) {
      const CVertex& v = r.m_vertices[std::size_t(i)];
      s.m_fitPoints.push_back({v.m_location.x, v.m_location.y, {}});
    }
    // A closed fit-point curve runs smoothly over its first point.
    if (forPath) s.m_startTangent.x.m_bSet = s.m_endTangent.x.m_bSet = 1;
  }
  return s;
}

// Step i of a plain polyline: start and end vertex.
void Step(const CPolyLine& r, std::size_t i, const CVertex** s, const CVertex** e) {
  // With 3 vertices the steps are 0-1, 1-2 and 2-0, and a closed polyline's extra step starts at
  // vertex 0 again. The minimum in the last case keeps a one-vertex polyline inside its list.
  const std::size_t v = r.m_vertices.size();
  if (i + 1 < v) *s = &r.m_vertices[i], *e = &r.m_vertices[i + 1];
  else if (i + 1 == v) *s = &r.m_vertices[v - 1], *e = &r.m_vertices[0];
  else *s = &r.m_vertices[0], *e = &r.m_vertices[std::min<std::size_t>(1, v - 1)];
}

// The arc a step makes, when it makes one.
bool StepArc(const CPolyLine& r, std::size_t i, std::size_t steps, CArc* arc) {
  // The last step only places a final point and never forms an arc: the last vertex when open, the
  // first one again when closed.
  if (i + 1 >= steps) return false;
  const CVertex *s, *e;
  Step(r, i, &s, &e);
  if (std::fabs(s->m_bulge.value) < 0.017453292519943295) return false;
  double cx, cy, radius, a0, a1;
  if (!BulgeToArc(s->m_location.x.value, s->m_location.y.value, e->m_location.x.value, e->m_location.y.value,
                  s->m_bulge.value, &cx, &cy, &radius, &a0, &a1))
    return false;
  // The arc carries the polyline's extrusion, so ArcOf mirrors it. Its centre must stay unmirrored
  // here, or x would be negated twice.
  arc->m_extrusion.z = r.m_extrusion.z;
  arc->m_center.x = cx;
  arc->m_center.y = cy;
  arc->m_radius = radius;
  arc->m_startAngle = a0;
  arc->m_endAngle = a1;
  return true;
}

std::size_t StepCount(const CPolyLine& r) { return r.m_vertices.size() + (IsClosed(r) ? 1 : 0); }

}  // namespace

Rect GetDxfPolylineBounds(const CPolyLine& r, const DxfPlacement& p) {
  const double m = Mirrored(r) ? -1.0 : 1.0;
  std::vector<Point> points;
  for (const CVertex& v : r.m_vertices) points.push_back(p.BoxPoint(m * v.m_location.x.value, v.m_location.y.value));
  return DxfBoxOf(points);
}

int GetDxfPolylinePathSize(const CPolyLine& r) {
  if (IsSmoothed(r)) {
    const CSpline s = SmoothingSpline(r, false);
    return (r.m_flags.value & 4) ? GetDxfControlCurvePathSize(s) : GetDxfFitCurvePathSize(s);
  }
  const std::size_t steps = StepCount(r);
  // Must count exactly what AppendDxfPolylinePath adds: a whole arc for a curved step, one point
  // for any other. The sum is kept in 64 bits because several long arcs together can pass the int
  // range.
  std::int64_t n = 0;
  for (std::size_t i = 0; i < steps; ++i) {
    CArc arc;
    n += StepArc(r, i, steps, &arc) ? GetDxfArcPathSize(arc) : 1;
  }
  return int(std::min<std::int64_t>(n, 2147483647));
}

void AppendDxfPolylinePath(DxfDocPath& out, const CPolyLine& r, const DxfPlacement& p) {
  if (IsSmoothed(r)) {
    const CSpline s = SmoothingSpline(r, true);
    if (r.m_flags.value & 4) AppendDxfControlCurvePath(out, s, p);
    else AppendDxfFitCurvePath(out, s, p);
    return;
  }
  const double m = Mirrored(r) ? -1.0 : 1.0;
  const std::size_t steps = StepCount(r);
  bool afterArc = false;
  const std::size_t first = out.size();
  for (std::size_t i = 0; i < steps; ++i) {
    CArc arc;
    if (StepArc(r, i, steps, &arc)) {
      AppendDxfArcPath(out, arc, p);
      afterArc = true;
      continue;
    }
    const CVertex *s, *e;
    Step(r, i, &s, &e);
    // A new figure starts at the first point and after an arc, since the arc is a figure of its
    // own and may have been traced from its far end.
    Add(out, p, m * s->m_location.x.value, s->m_location.y.value, out.size() == first || afterArc ? 6 : 2);
    afterArc = false;
  }
}

// --- solids ---

namespace {

// A solid's outline runs 1, 2, 4, 3: DXF keeps its third and fourth corners crosswise, so a
// quadrilateral written by any CAD program closes without crossing itself.
constexpr int kSolidOrder[5] = {0, 1, 3, 2, 0};

}  // namespace

Rect GetDxfSolidBounds(const CSolid& r, const DxfPlacement& p) {
  const double m = Mirrored(r) ? -1.0 : 1.0;
  std::vector<Point> points;
  for (const CDxfPoint& c : r.m_corner) points.push_back(p.BoxPoint(m * c.x.value, c.y.value));
  return DxfBoxOf(points);
}

int GetDxfSolidPathSize(const CSolid&) { return 5; }

void AppendDxfSolidPath(DxfDocPath& out, const CSolid& r, const DxfPlacement& p) {
  const double m = Mirrored(r) ? -1.0 : 1.0;
  for (int i = 0; i < 5; ++i) {
    // The fifth index leads back to corner 0 and closes the outline, which is why
    // GetDxfSolidPathSize is 5.
    const CDxfPoint& c = r.m_corner[kSolidOrder[i]];
    Add(out, p, m * c.x.value, c.y.value, i == 0 ? 6 : 2);
  }
}

// --- splines ---

void HermiteCurvePoint(double* x, double* y, double t, double k, const double px[4], const double py[4]) {
  const double t2 = t * t, t3 = t2 * t;
  const double h00 = 2 * t3 - 3 * t2 + 1, h01 = 3 * t2 - 2 * t3, h10 = t3 - 2 * t2 + t, h11 = t3 - t2;
  *x = h00 * px[1] + h01 * px[2] + h10 * k * (px[2] - px[0]) + h11 * k * (px[3] - px[1]);
  *y = h00 * py[1] + h01 * py[2] + h10 * k * (py[2] - py[0]) + h11 * k * (py[3] - py[1]);
}

// The four weights add up to 1, so the point is a blend that generally misses the control points.
// At t = 0 they are 1/6, 4/6, 1/6 and 0: the values 0, 6, 0 give 4.
void UniformBSplinePoint(double* x, double* y, double t, const double px[4], const double py[4]) {
  const double t2 = t * t, t3 = t2 * t;
  const double b0 = (1 - t) * (1 - t) * (1 - t) / 6, b1 = t3 / 2 - t2 + 0.6666666666666666;
  const double b2 = t2 / 2 - t3 / 2 + t / 2 + 0.16666666666666666, b3 = t3 / 6;
  *x = b0 * px[0] + b1 * px[1] + b2 * px[2] + b3 * px[3];
  *y = b0 * py[0] + b1 * py[1] + b2 * py[2] + b3 * py[3];
}

double BSplineBasis(int i, int k, int t, const std::vector<std::int32_t>& knots) {
  auto at = [&knots](int j) -> double { return knots.at(std::size_t(j)); };
  // Spans are half-open, so a t on a knot belongs to the span that starts there and the last knot
  // belongs to none.
  if (k <= 1) return at(i) <= t && t < at(i + 1) ? 1.0 : 0.0;
  double value = 0.0;
  const double d1 = at(i + k - 1) - at(i), d2 = at(i + k) - at(i + 1);
  // Repeated knots make a denominator 0, and that term is dropped. With knots 0, 0, 1000, 1000, i
  // = 1, k = 2 and t = 250 the first term gives 0.25 and the second is skipped.
  if (d1 != 0) value += (t - at(i)) / d1 * BSplineBasis(i, k - 1, t, knots);
  if (d2 != 0) value += (at(i + k) - t) / d2 * BSplineBasis(i + 1, k - 1, t, knots);
  return value;
}

namespace {

// The first `count` points of a list, as (x, y) drawing coordinates; the list access is checked.
template <class List>
std::vector<std::pair<double, double>> PointsOf(const List& list, int count) {
  std::vector<std::pair<double, double>> out;
  for (int i = 0; i < count; ++i) {
    const auto& q = list.at(std::size_t(i));
    out.push_back({q.x.value, q.y.value});
  }
  return out;
}

Rect BoxOfPoints(const std::vector<std::pair<double, double>>& points, const DxfPlacement& p) {
  std::vector<Point> mapped;
  for (const auto& [x, y] : points) mapped.push_back(p.BoxPoint(x, y));
  return DxfBoxOf(mapped);
}

int CurvePathSize(int count, bool closed) {
  // One starting point plus ten for each segment. An open curve of 4 points has 3 segments and 31
  // points, a closed one has 4 and 41. An open curve without points would give -9 and is held to
  // 0.
  const std::int64_t n = closed ? 10LL * count + 1 : 10LL * count - 9;
  return int(std::clamp<std::int64_t>(n, 0, 2147483647));
}

// Samples the fit-point (Hermite) or control-point (uniform B-spline) curve of `points`.
void SampleCurve(DxfDocPath& out, const CSpline& s, std::vector<std::pair<double, double>> points, bool fit,
                 const DxfPlacement& p) {
  const int N = int(points.size());
  if (N == 0) return;
  const bool closed = (s.m_flags.value & 1) != 0;
  const double m = s.m_extrusion.z.value < 0 ? -1.0 : 1.0;
  const int n = closed ? N + 1 : N;
  if (n < 2) {
    // A single point: the point itself.
    Add(out, p, m * points[0].first, points[0].second, 6);
    return;
  }
  auto at = [&](int i) { return points[std::size_t(i)]; };
  // Slots 1 to n hold the points the curve runs along, with the first repeated at the end if it is
  // closed. Slots 0 and n + 1 are helpers outside the curve, so each segment can read four
  // neighbours without a special case.
  std::vector<std::pair<double, double>> a(std::size_t(n) + 2);
  for (int i = 0; i + 1 < n; ++i) a[std::size_t(i + 1)] = at(i);
  a[std::size_t(n)] = closed ? at(0) : at(N - 1);
  const bool startTangent = s.m_startTangent.x.m_bSet != 0, endTangent = s.m_endTangent.x.m_bSet != 0;
  if (!closed) {
    // A tangent is turned into a helper point one tangent length before the start, or after the
    // end. Without one the end point is simply repeated.
    a[0] = startTangent ? std::pair{at(0).first - s.m_startTangent.x.value, at(0).second - s.m_startTangent.y.value}
                        : at(0);
    a[std::size_t(n) + 1] = endTangent
                                ? std::pair{at(N - 1).first + s.m_endTangent.x.value, at(N - 1).second + s.m_endTangent.y.value}
                                : at(N - 1);
  } else if (fit) {
    a[0] = startTangent ? at(N - 1) : at(0);
    a[std::size_t(n) + 1] = endTangent ? at(std::min(1, N - 1)) : at(0);
  } else {
    a[0] = at(N - 1);
    a[std::size_t(n) + 1] = at(std::min(1, N - 1));
  }
  // Points are placed before sampling, so the curve functions work directly in document
  // coordinates. The helper points go through the same mirroring, which keeps the tangents in
  // line.
  for (auto& q : a) q = {p.X(m * q.first, q.second), p.Y(m * q.first, q.second)};
  for (int seg = 0; seg + 1 < n; ++seg) {
    double px[4], py[4];
    for (int j = 0; j < 4; ++j) px[j] = a[std::size_t(seg + j)].first, py[j] = a[std::size_t(seg + j)].second;
    double x, y;
    // Only the first segment emits its start; each later one begins where the previous one
    // stopped.
    if (seg == 0) {
      if (fit) HermiteCurvePoint(&x, &y, 0.0, 0.5, px, py);
      else UniformBSplinePoint(&x, &y, 0.0, px, py);
      out.push_back({x, y, 6});
    }
    double t = 0.0;
    for (int step = 0; step < 10; ++step) {
      t += 0.1;
      if (fit) HermiteCurvePoint(&x, &y, t, 0.5, px, py);
      else UniformBSplinePoint(&x, &y, t, px, py);
      out.push_back({x, y, 2});
    }
  }
}

}  // namespace

Rect GetDxfFitCurveBounds(CSpline& s, const DxfPlacement& p) {
  // Changes the caller's spline: with z set to 1 the box ignores mirroring, and so does a path
  // appended afterwards from the same object. Box and path agree only if the bounds are taken
  // first.
  s.m_extrusion.z = 1.0;
  return BoxOfPoints(PointsOf(s.m_fitPoints, s.m_fitCount.value), p);
}

int GetDxfFitCurvePathSize(const CSpline& s) {
  return CurvePathSize(s.m_fitCount.value, (s.m_flags.value & 1) != 0);
}

void AppendDxfFitCurvePath(DxfDocPath& out, const CSpline& s, const DxfPlacement& p) {
  SampleCurve(out, s, PointsOf(s.m_fitPoints, s.m_fitCount.value), true, p);
}

Rect GetDxfControlCurveBounds(CSpline& s, const DxfPlacement& p) {
  s.m_extrusion.z = 1.0;
  return BoxOfPoints(PointsOf(s.m_controlPoints, s.m_controlCount.value), p);
}

int GetDxfControlCurvePathSize(const CSpline& s) {
  return CurvePathSize(s.m_controlCount.value, (s.m_flags.value & 1) != 0);
}

void AppendDxfControlCurvePath(DxfDocPath& out, const CSpline& s, const DxfPlacement& p) {
  SampleCurve(out, s, PointsOf(s.m_controlPoints, s.m_controlCount.value), false, p);
}

namespace {

enum class SplineKind { kFit, kControl, kKnots };
SplineKind KindOf(const CSpline& s) {
  // Fit points win whenever there are any. A closed spline without them is drawn as a uniform
  // curve over its control points, and its knots are not used.
  if (s.m_fitCount.value > 0) return SplineKind::kFit;
  if (s.m_flags.value & 1) return SplineKind::kControl;
  return SplineKind::kKnots;
}

}  // namespace

Rect GetDxfSplineBounds(CSpline& s, const DxfPlacement& p) {
  if (KindOf(s) == SplineKind::kFit) return GetDxfFitCurveBounds(s, p);
  // Serves knot splines too: their curve is a weighted blend of the control points, so the control
  // points' box is used for it.
  return GetDxfControlCurveBounds(s, p);
}

int GetDxfSplinePathSize(const CSpline& s) {
  switch (KindOf(s)) {
    case SplineKind::kFit: return GetDxfFitCurvePathSize(s);
    case SplineKind::kControl: return GetDxfControlCurvePathSize(s);
    case SplineKind::kKnots: break;
  }
  const int k = s.m_knotCount.value;
  // The spline needs at least one knot, or the checked access throws. Only the whole part of the
  // last knot counts: 3.7 gives 31. A last knot of -1 or less gives a count below 1, which
  // IsDrawableKnotSpline rejects.
  const double last = s.m_knots.at(std::size_t(k - 1)).value.value;
  // Ten points per knot unit; a knot vector beyond what a label could show is held to it.
  const double n = 10 * std::trunc(std::clamp(last, -1.0e6, 1.0e6)) + 1;
  return int(n);
}

namespace {

// The order-k basis values of every control point at t, from the span t lies in: the same
// sums as BSplineBasis, computed once per order instead of recursively.
void BasisAt(int t, int k, int controls, const std::vector<std::int32_t>& knots, std::vector<double>& out) {
  out.assign(std::size_t(controls), 0.0);
  const int K = int(knots.size());
  // Finds the last knot not above t, which needs the knots in ascending order. Before the first
  // knot, or from the last one on, no function reaches and every value stays 0.
  const int s = int(std::upper_bound(knots.begin(), knots.end(), t) - knots.begin()) - 1;
  if (s < 0 || s > K - 2) return;
  const int lo = std::max(0, s - k + 1);
  std::vector<double> n(std::size_t(s - lo + 2), 0.0);  // N(j, r) at n[j - lo]; n[s + 1 - lo] stays 0
  n[std::size_t(s - lo)] = 1.0;
  auto at = [&knots](int j) -> double { return knots[std::size_t(j)]; };
  for (int r = 2; r <= k; ++r) {
    // Going upward lets one array serve all orders: entry j needs the lower-order values of j and
    // j + 1, and j + 1 has not been overwritten yet. With knots 0, 0, 1000, 1000, order 2 and t =
    // 250, the entries become 0.75 and 0.25.
    for (int j = std::max(lo, s - r + 1); j <= s; ++j) {
      double value = 0.0;
      if (j + r <= K - 1) {
        const double d1 = at(j + r - 1) - at(j), d2 = at(j + r) - at(j + 1);
        if (d1 != 0) value += (t - at(j)) / d1 * n[std::size_t(j - lo)];
        if (d2 != 0) value += (at(j + r) - t) / d2 * n[std::size_t(j + 1 - lo)];
      }
      n[std::size_t(j - lo)] = value;
    }
  }
  for (int j = lo; j <= s && j < controls; ++j) out[std::size_t(j)] = n[std::size_t(j - lo)];
}

}  // namespace

bool IsDrawableKnotSpline(const CSpline& s) {
  const int K = s.m_knotCount.value, C = s.m_controlCount.value, d = s.m_degree.value;
  // The order of the tests matters: the knot list is known to reach K before GetDxfSplinePathSize
  // reads its last element. Each control point needs its degree + 2 knots, hence C + d + 1 in
  // total. A negative C becomes huge in the cast and fails.
  return d >= 0 && d <= kDxfMaxSplineDegree && K >= 1 && K >= C + d + 1 && std::size_t(K) <= s.m_knots.size() &&
         std::size_t(C) <= s.m_controlPoints.size() && GetDxfSplinePathSize(s) >= 1;
}

void AppendDxfSplinePath(DxfDocPath& out, const CSpline& s, const DxfPlacement& p, const Rect& box) {
  switch (KindOf(s)) {
    case SplineKind::kFit: AppendDxfFitCurvePath(out, s, p); return;
    case SplineKind::kControl: AppendDxfControlCurvePath(out, s, p); return;
    case SplineKind::kKnots: break;
  }
  const int K = s.m_knotCount.value, C = s.m_controlCount.value, d = s.m_degree.value;
  const int n = GetDxfSplinePathSize(s);
  std::vector<std::int32_t> knots;
  // Knots become integers in thousandths, so the steps of 100 below are tenths of a knot unit and
  // compare exactly with them.
  for (int j = 0; j < K; ++j) knots.push_back(Clamp32(s.m_knots.at(std::size_t(j)).value.value * 1000.0));
  const double m = s.m_extrusion.z.value < 1.0 ? -1.0 : 1.0;
  // Sums of the control points' offsets from the box's corner: where no basis function
  // reaches, the curve sits on that corner.
  std::vector<std::pair<double, double>> control;
  for (int i = 0; i < C; ++i) {
    const CControlPoint& c = s.m_controlPoints.at(std::size_t(i));
    control.push_back({p.X(m * c.x.value, c.y.value) - box.left, p.Y(m * c.x.value, c.y.value) - box.top});
  }
  std::vector<double> basis;
  const std::size_t first = out.size();
  for (int q = 0; q < n; ++q) {
    // The last sample is moved back by one because the last knot lies outside every half-open
    // span. With a last knot of 3 there are 31 samples, and the final one is at 2999 instead of
    // 3000.
    const int t = q + 1 < n ? 100 * q : 100 * q - 1;
    BasisAt(t, d + 1, C, knots, basis);
    double x = box.left, y = box.top;
    for (int i = 0; i < C; ++i) {
      // Where the basis values add up to 1, the corner cancels out and the result is the plain
      // blend of the placed control points.
      x += basis[std::size_t(i)] * control[std::size_t(i)].first;
      y += basis[std::size_t(i)] * control[std::size_t(i)].second;
    }
    out.push_back({x, y, 2});
  }
  if (out.size() > first) out[first].type = 6;
}

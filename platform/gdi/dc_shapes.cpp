// Lines and shapes on the device context: lines, polylines, polygons, Beziers, rectangles,
// ellipses and arcs.
#include "platform/gdi/dc.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

namespace plat {

namespace {

// Turns lines and shapes given in logical units into device-space figures. A call builds a
// DevicePath of fixed-point coordinates, sixteenths of a pixel, and passes it to Emit, whose two
// flags ask for the outline and the fill. The calls that continue from the current position
// instead append to path_ while a bracket is open, and they store their end point in
// state_.currentPos. Closed shapes and arcs first get their device box from ShapeBox; when it
// yields none, the call draws nothing and still succeeds.
constexpr double kPi = 3.141592653589793;

// PolyDraw runs this over the whole array before it touches the path, so a bad array leaves path
// and position unchanged. It also lets PolyDraw read points[i + 1] and points[i + 2] without a
// bounds test. An empty array passes.
bool ValidPolyDrawTypes(std::span<const std::uint8_t> types) {
  for (std::size_t i = 0; i < types.size(); ++i) {
    const std::uint8_t t = types[i];
    // Compared with the flag bit still in place: a move combined with PT_CLOSEFIGURE fails this
    // test and both kind tests, and is refused.
    if (t == PT_MOVETO) continue;
    const std::uint8_t kind = t & ~PT_CLOSEFIGURE;
    if (kind == PT_LINETO) continue;
    if (kind != PT_BEZIERTO) return false;
    // Three Bezier points in a row; only the third may close the figure.
    if (i + 2 >= types.size()) return false;
    if (t != PT_BEZIERTO || types[i + 1] != PT_BEZIERTO || (types[i + 2] & ~PT_CLOSEFIGURE) != PT_BEZIERTO) return false;
    // The loop's own increment steps past the third point. For one line and one Bezier, i goes 0,
    // 1, then 3 here, and ends at 4.
    i += 2;
  }
  return true;
}

// Whether a ROP2 gives the same pixel however often it is applied with the same pen: black,
// white, copy, not-copy and no-op.
bool IsPlainRop2(int rop2) {
  // With an XOR pen, for example, a second pass restores the pixel, so Rectangle must not let fill
  // and outline overlap there.
  return rop2 == R2_BLACK || rop2 == R2_WHITE || rop2 == R2_COPYPEN || rop2 == R2_NOTCOPYPEN || rop2 == R2_NOP;
}

}  // namespace

// --- lines and shapes ---

Point Dc::MoveTo(int x, int y) {
  const Point previous = state_.currentPos;
  state_.currentPos = {x, y};
  // In an open bracket the move is recorded at once; outside one just the position changes, and a
  // later call begins its own figure there.
  if (pathState_ == PathState::Open) path_.MoveTo(ToFix(state_.currentPos));
  return previous;
}

bool Dc::LineTo(int x, int y) {
  // Taken before the position is overwritten below, because both drawing roads start the line
  // here.
  const Point from = state_.currentPos;
  if (pathState_ == PathState::Open) {
    // Has to run while currentPos still holds the old position, since a new figure begins there.
    StartFigureIfNeeded();
    path_.LineTo(ToFix({x, y}));
    state_.currentPos = {x, y};
    return true;
  }
  // Moved ahead of the pen test, so a null pen draws nothing but still advances the position.
  state_.currentPos = {x, y};
  const DrawAttributes a = CurrentAttributes();
  if (a.pen.IsNull()) return true;
  if (a.cosmeticPen) {
    backend_->LineTo(LPtoDP(from), LPtoDP(Point{x, y}), 0, a);
  } else {
    DevicePath p;
    p.MoveTo(ToFix(from));
    p.LineTo(ToFix({x, y}));
    backend_->StrokePath(p, a);
  }
  return true;
}

// Works from its own first point: unlike PolylineTo it neither reads nor moves the current
// position.
bool Dc::Polyline(std::span<const Point> points) {
  if (points.size() < 2) return false;
  DevicePath p;
  p.MoveTo(ToFix(points[0]));
  for (std::size_t i = 1; i < points.size(); ++i) p.LineTo(ToFix(points[i]));
  Emit(p, true, false);
  return true;
}

// The current position serves as the first point, so a single point is enough here where Polyline
// needs two.
bool Dc::PolylineTo(std::span<const Point> points) {
  if (points.empty()) return false;
  if (pathState_ == PathState::Open) {
    StartFigureIfNeeded();
    for (const Point& pt : points) path_.LineTo(ToFix(pt));
  } else {
    DevicePath p;
    p.MoveTo(ToFix(state_.currentPos));
    for (const Point& pt : points) p.LineTo(ToFix(pt));
    Emit(p, true, false);
  }
  state_.currentPos = points.back();
  return true;
}

bool Dc::Polygon(std::span<const Point> points) {
  const int count = static_cast<int>(points.size());
  return PolyPolygon(points, std::span<const int>(&count, 1));
}

// The figures share one path and one Emit, so the polygon fill mode applies across their overlaps.
// Drawing waits until every count is checked: with 7 points, counts {3, 4} move `at` through 0, 3
// and 7, while {3, 5} fails at the second figure with nothing drawn.
bool Dc::PolyPolygon(std::span<const Point> points, std::span<const int> counts) {
  DevicePath p;
  std::size_t at = 0;
  for (int n : counts) {
    // The test for n < 2 comes first, so a negative count is refused before the cast could make it
    // huge.
    if (n < 2 || at + static_cast<std::size_t>(n) > points.size()) return false;
    p.MoveTo(ToFix(points[at]));
    for (int i = 1; i < n; ++i) p.LineTo(ToFix(points[at + i]));
    p.CloseFigure();
    at += n;
  }
  Emit(p, true, true);
  return true;
}

bool Dc::PolyBezier(std::span<const Point> points) {
  // One start point plus three per curve: 4, 7, 10 and so on. PolyBezierTo takes multiples of
  // three, as its start is the current position.
  if (points.size() < 4 || (points.size() - 1) % 3 != 0) return false;
  DevicePath p;
  p.MoveTo(ToFix(points[0]));
  for (std::size_t i = 1; i + 2 < points.size(); i += 3)
    p.BezierTo(ToFix(points[i]), ToFix(points[i + 1]), ToFix(points[i + 2]));
  Emit(p, true, false);
  return true;
}

bool Dc::PolyBezierTo(std::span<const Point> points) {
  if (points.empty() || points.size() % 3 != 0) return false;
  if (pathState_ == PathState::Open) {
    StartFigureIfNeeded();
    for (std::size_t i = 0; i + 2 < points.size(); i += 3)
      path_.BezierTo(ToFix(points[i]), ToFix(points[i + 1]), ToFix(points[i + 2]));
  } else {
    DevicePath p;
    p.MoveTo(ToFix(state_.currentPos));
    for (std::size_t i = 0; i + 2 < points.size(); i += 3)
      p.BezierTo(ToFix(points[i]), ToFix(points[i + 1]), ToFix(points[i + 2]));
    Emit(p, true, false);
  }
  state_.currentPos = points.back();
  return true;
}

bool Dc::PolyDraw(std::span<const Point> points, std::span<const std::uint8_t> types) {
  if (points.size() != types.size() || !ValidPolyDrawTypes(types)) return false;
  const bool inPath = pathState_ == PathState::Open;
  DevicePath local;
  // One loop serves both cases: it writes straight into the open bracket's path, or into a local
  // one that is emitted at the end.
  DevicePath& p = inPath ? path_ : local;
  Point figureStart = state_.currentPos;
  Point pos = state_.currentPos;
  // An unclosed last figure in the bracket is continued. Otherwise the first line or curve makes
  // ensure() insert a move to the position.
  bool started = inPath && !p.types.empty() && !(p.types.back() & PT_CLOSEFIGURE);
  auto ensure = [&] {
    if (!started) {
      p.MoveTo(ToFix(pos));
      figureStart = pos;
      started = true;
    }
  };
  for (std::size_t i = 0; i < points.size(); ++i) {
    const std::uint8_t t = types[i];
    if (t == PT_MOVETO) {
      p.MoveTo(ToFix(points[i]));
      pos = figureStart = points[i];
      started = true;
      continue;
    }
    ensure();
    if ((t & ~PT_CLOSEFIGURE) == PT_LINETO) {
      p.LineTo(ToFix(points[i]));
      pos = points[i];
    } else {
      p.BezierTo(ToFix(points[i]), ToFix(points[i + 1]), ToFix(points[i + 2]));
      // From here i names the triple's last point, so the position and the close test below both
      // read the third entry.
      i += 2;
      pos = points[i];
    }
    if (types[i] & PT_CLOSEFIGURE) {
      p.CloseFigure();
      pos = figureStart;  // closing returns the position to the figure's start
      started = false;
    }
  }
  state_.currentPos = pos;
  if (!inPath) Emit(local, true, false);
  return true;
}

// Tries the roads in order: pattern copy, separate fill and outline, the backend's own box call,
// then the general path. The first three draw at once, so an open bracket skips them and reaches
// the last.
bool Dc::Rectangle(int left, int top, int right, int bottom) {
  double l, t, r, b;
  if (!ShapeBox(left, top, right, bottom, l, t, r, b)) return true;
  if (pathState_ != PathState::Open && state_.pen.IsNull() && state_.brush.style == BS_SOLID &&
      state_.rop2 == R2_COPYPEN) {
    // A solid rectangle without an outline is a pattern copy, which is how the printer road wants
    // to see it; the pixels are those of the filled path.
    if (r > l && b > t)
      backend_->PatBlt(Rect{static_cast<int>(l), static_cast<int>(t), static_cast<int>(r), static_cast<int>(b)},
                       PATCOPY, state_.brush, CurrentAttributes());
    return true;
  }
  // Sixteen steps to a pixel: 10.5 becomes 168.
  auto fx = [](double x, double y) { return FixPoint{static_cast<std::int32_t>(std::lround(x * 16)), static_cast<std::int32_t>(std::lround(y * 16))}; };
  auto box = [&](double x0, double y0, double x1, double y1) {
    DevicePath p;
    // Sizing handles and frames come by the ten thousand: one allocation per vector, not four.
    p.points.reserve(4);
    p.types.reserve(4);
    p.MoveTo(fx(x0, y0));
    p.LineTo(fx(x1, y0));
    p.LineTo(fx(x1, y1));
    p.LineTo(fx(x0, y1));
    p.CloseFigure();
    return p;
  };
  if (pathState_ != PathState::Open && !state_.pen.IsNull() && !IsPlainRop2(state_.rop2)) {
    // The platform fills a rectangle only inside its outline, so under a mixing ROP2 the border
    // pixels take the pen's operation once, not the brush's and then the pen's.
    if (r - l > 1 && b - t > 1) Emit(box(l + 1, t + 1, r, b), false, true);
    Emit(box(l, t, r, b), true, false);
    return true;
  }
  // Only an inside-frame pen can pull the box in by part of a pixel.
  const bool whole = state_.pen.Style() != PS_INSIDEFRAME ||
                     (l == std::floor(l) && t == std::floor(t) && r == std::floor(r) && b == std::floor(b));
  // `whole` is tested before the casts to int, which would cut 10.5 down to 10. A false result
  // from the backend falls through to the path below.
  if (pathState_ != PathState::Open && whole &&
      backend_->StrokeAndFillBox(Rect{static_cast<int>(l), static_cast<int>(t), static_cast<int>(r), static_cast<int>(b)},
                                 CurrentAttributes()))
    return true;
  Emit(box(l, t, r, b), true, true);
  return true;
}

bool Dc::RoundRect(int left, int top, int right, int bottom, int width, int height) {
  double l, t, r, b;
  if (!ShapeBox(left, top, right, bottom, l, t, r, b)) return true;
  const Size corner = LPtoDP(Size{width, height});
  // The corner size is a full ellipse, so the radii are its halves, capped at half the box. A 100
  // by 40 box with a 60 by 60 corner gets rx 30 and ry 20. The absolute value covers mappings that
  // flip an axis.
  const double rx = std::min(std::abs(corner.cx) / 2.0, (r - l) / 2.0);
  const double ry = std::min(std::abs(corner.cy) / 2.0, (b - t) / 2.0);
  // Hands on the logical coordinates, because Rectangle calls ShapeBox itself; l, t, r and b are
  // already mapped.
  if (rx < 0.5 || ry < 0.5) return Rectangle(left, top, right, bottom);
  DevicePath p;
  // Counter-clockwise from the top edge's right end, as the corners are met.
  AppendArc(p, r - rx, t + ry, rx, ry, 0, kPi / 2, ArcStart::Move);
  // ArcStart::Line joins each corner to the one before, which draws the straight edges between
  // them.
  AppendArc(p, l + rx, t + ry, rx, ry, kPi / 2, kPi / 2, ArcStart::Line);
  AppendArc(p, l + rx, b - ry, rx, ry, kPi, kPi / 2, ArcStart::Line);
  AppendArc(p, r - rx, b - ry, rx, ry, 3 * kPi / 2, kPi / 2, ArcStart::Line);
  p.CloseFigure();
  Emit(p, true, true);
  return true;
}

bool Dc::Ellipse(int left, int top, int right, int bottom) {
  double l, t, r, b;
  if (!ShapeBox(left, top, right, bottom, l, t, r, b)) return true;
  DevicePath p;
  AppendArc(p, (l + r) / 2, (t + b) / 2, (r - l) / 2, (b - t) / 2, 0, 2 * kPi, ArcStart::Move);
  p.CloseFigure();
  Emit(p, true, true);
  return true;
}

// Appends the arc between the rays through the two given points, which need not lie on the
// ellipse. On false, `out` is untouched. The angle returned is the ellipse's parameter, for use
// with the returned centre and radii.
bool Dc::AddArc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd,
                DevicePath& out, ArcStart start, double* endAngle, double* cxOut, double* cyOut, double* rxOut,
                double* ryOut) const {
  double l, t, r, b;
  if (!ShapeBox(left, top, right, bottom, l, t, r, b)) return false;
  const double cx = (l + r) / 2, cy = (t + b) / 2, rx = (r - l) / 2, ry = (b - t) / 2;
  const Point s = LPtoDP(Point{xStart, yStart}), e = LPtoDP(Point{xEnd, yEnd});
  // Radial directions (y up) turned into the ellipse's own parameter.
  auto param = [&](Point p) {
    const double a = std::atan2(-(p.y - cy), p.x - cx);
    // A ray's angle equals the parameter just for a circle. With rx 20 and ry 10, a 45 degree ray
    // gives about 63.4 degrees, the point (8.94, 8.94) from the centre, which lies on that ray.
    return std::atan2(rx * std::sin(a), ry * std::cos(a));
  };
  const double a0 = param(s), a1 = param(e);
  // The direction holds on the device, whatever the mapping does to the axes (the platform's
  // compatible graphics mode).
  const bool ccw = state_.arcDirection == AD_COUNTERCLOCKWISE;
  // Whole turns are added or taken until the sweep has the sign of the direction. From 90 to 0
  // degrees it is 270 counter-clockwise and -90 clockwise. Equal angles give a full ellipse, and
  // the small tolerance treats rounding noise as equal.
  double sweep = a1 - a0;
  if (ccw) { while (sweep <= 1e-12) sweep += 2 * kPi; }
  else { while (sweep >= -1e-12) sweep -= 2 * kPi; }
  AppendArc(out, cx, cy, rx, ry, a0, sweep, start);
  if (endAngle) *endAngle = a0 + sweep;
  if (cxOut) *cxOut = cx;
  if (cyOut) *cyOut = cy;
  if (rxOut) *rxOut = rx;
  if (ryOut) *ryOut = ry;
  return true;
}

bool Dc::Arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) {
  DevicePath p;
  if (!AddArc(left, top, right, bottom, xStart, yStart, xEnd, yEnd, p, ArcStart::Move)) return true;
  Emit(p, true, false);
  return true;
}

bool Dc::ArcTo(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) {
  DevicePath p;
  if (pathState_ != PathState::Open) p.MoveTo(ToFix(state_.currentPos));
  else StartFigureIfNeeded();
  DevicePath& target = pathState_ == PathState::Open ? path_ : p;
  double end = 0, cx = 0, cy = 0, rx = 0, ry = 0;
  if (!AddArc(left, top, right, bottom, xStart, yStart, xEnd, yEnd, target, ArcStart::Line, &end, &cx, &cy, &rx, &ry))
    return true;
  // Device y grows downwards while the angle is measured with y up, hence the minus.
  const Point endDevice{static_cast<int>(std::lround(cx + rx * std::cos(end))), static_cast<int>(std::lround(cy - ry * std::sin(end)))};
  // The position is where the arc ends, rounded to a pixel and mapped back; xEnd and yEnd merely
  // give a direction.
  state_.currentPos = DPtoLP(endDevice);
  if (pathState_ != PathState::Open) Emit(p, true, false);
  return true;
}

bool Dc::Pie(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) {
  DevicePath p;
  double l, t, r, b;
  if (!ShapeBox(left, top, right, bottom, l, t, r, b)) return true;
  // The centre (l + r) / 2 in sixteenths is (l + r) * 8: edges 10 and 21 give 248, which is 15.5
  // pixels. The move must precede AddArc, whose joining line forms the first radius.
  p.MoveTo(FixPoint{static_cast<std::int32_t>(std::lround((l + r) * 8)), static_cast<std::int32_t>(std::lround((t + b) * 8))});
  if (!AddArc(left, top, right, bottom, xStart, yStart, xEnd, yEnd, p, ArcStart::Line)) return true;
  p.CloseFigure();
  Emit(p, true, true);
  return true;
}

bool Dc::Chord(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) {
  DevicePath p;
  if (!AddArc(left, top, right, bottom, xStart, yStart, xEnd, yEnd, p, ArcStart::Move)) return true;
  // Closing the figure supplies the straight side between the arc's two ends.
  p.CloseFigure();
  Emit(p, true, true);
  return true;
}

}  // namespace plat

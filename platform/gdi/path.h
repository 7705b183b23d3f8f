#pragma once
// Device paths: figures of lines and cubic Beziers in 28.4 fixed device coordinates with the
// path point types (move 6, line 2, Bezier 4, close bit 1). The device context builds them from
// logical coordinates, the backends fill and stroke them, and the printer road hands them on.
// Also the geometry that turns curves into lines and pen outlines into areas.

#include <cstdint>
#include <vector>

#include "platform/gdi/gdi_types.h"
#include "platform/gdi/region.h"

namespace plat {

struct DevicePath {
  std::vector<FixPoint> points;
  std::vector<std::uint8_t> types;

  bool IsEmpty() const { return points.empty(); }
  std::size_t Size() const { return points.size(); }
  void Clear() { points.clear(); types.clear(); }

  void MoveTo(FixPoint p);
  // A line to p; starts a figure at p first when none is open.
  void LineTo(FixPoint p);
  // A cubic Bezier from the last point through c1, c2 to p.
  void BezierTo(FixPoint c1, FixPoint c2, FixPoint p);
  // Marks the last point as closing its figure (nothing when the figure is empty or closed).
  void CloseFigure();
  void Append(const DevicePath& other);
  bool HasCurves() const;
  // The bounding box of the points in whole pixels (left/top floor, right/bottom ceiling + 1).
  Rect Bounds() const;
};

// A polyline figure of a flattened path, in pixels as doubles.
struct Figure {
  struct Vec { double x = 0, y = 0; };
  std::vector<Vec> points;
  bool closed = false;
};

// The figures of a path with every Bezier replaced by lines that stay within `tolerance`
// pixels of the curve.
std::vector<Figure> FlattenToFigures(const DevicePath& path, double tolerance = 0.2);
// The same as a path of lines (points rounded to sixteenths of a pixel).
DevicePath FlattenPath(const DevicePath& path, double tolerance = 0.2);
// Closed contours for filling: every figure of the flattened path, open ones closed.
std::vector<std::vector<FixPoint>> FillContours(const DevicePath& path);

// Appends the Bezier segments of an elliptical arc (centre, radii in pixels; angles in radians,
// counter-clockwise on the screen, so y grows downwards) to a path whose last point is the
// arc's start, or starts the arc with a line/move when `connect` says so.
enum class ArcStart { Move, Line, None };
void AppendArc(DevicePath& path, double cx, double cy, double rx, double ry, double startAngle,
               double sweep, ArcStart start);

// The pen of a stroke in device pixels.
struct StrokeShape {
  double width = 1;          // full width in pixels
  std::uint32_t cap = PS_ENDCAP_ROUND;
  std::uint32_t join = PS_JOIN_ROUND;
  std::uint32_t style = PS_SOLID;  // dash style, lengths scaled by the width
  double miterLimit = 10.0;
};

// The area a geometric pen covers along the path, as closed contours all turning the same way,
// so that filling them with the winding rule gives the covered pixels.
std::vector<std::vector<FixPoint>> WidenToContours(const DevicePath& path, const StrokeShape& shape);
// The same as a path of closed figures (what WidenPath leaves in the path bracket).
DevicePath WidenPath(const DevicePath& path, const StrokeShape& shape);

// The on/off lengths in pixels of a cosmetic (one pixel) pen style; empty for solid.
std::vector<int> CosmeticDashPattern(std::uint32_t style);

}  // namespace plat

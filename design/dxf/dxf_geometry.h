#pragma once
// The geometry of converted DXF entities, per kind: the object's box in document units, the
// number of path points, and the points themselves at their exact document positions. The
// converters turn the points into fractions of the box (DxfPathToFractions).

#include <cstdint>
#include <vector>

#include "design/dxf/draw_dxf.h"
#include "design/dxf/dxf_import_context.h"

// A path point at its exact document position.
struct DxfDocPoint {
  double x = 0.0, y = 0.0;
  std::uint8_t type = 2;
};
using DxfDocPath = std::vector<DxfDocPoint>;

// The rectangle rule: the box of points mapped with truncated offsets, widened by 10 on each
// side where it would be empty.
plat::Rect DxfBoxOf(const std::vector<plat::Point>& points);
// Path points as fractions of `box`, each with the pen.
std::vector<CDxfPathPoint> DxfPathToFractions(const DxfDocPath& path, const plat::Rect& box, int penWidth,
                                              int lineType);

// Arcs, circles, ellipses. Angles in degrees counter-clockwise; mirrored when the extrusion's
// Z is below 0 (the OCS x axis then points left).
plat::Rect GetDxfArcBounds(const CArc& r, const DxfPlacement& p);
int GetDxfArcPathSize(const CArc& r);
void AppendDxfArcPath(DxfDocPath& out, const CArc& r, const DxfPlacement& p);
plat::Rect GetDxfCircleBounds(const CCircle& r, const DxfPlacement& p);
int GetDxfCirclePathSize(const CCircle& r);
void AppendDxfCirclePath(DxfDocPath& out, const CCircle& r, const DxfPlacement& p);
int GetDxfEllipsePathSize(const CEllipse& r);
// The ellipse's points, and its box (the extremes of the points, truncated).
void AppendDxfEllipsePath(DxfDocPath& out, const CEllipse& r, const DxfPlacement& p);
plat::Rect GetDxfEllipseBounds(const DxfDocPath& path);

// Straight segments.
plat::Rect GetDxfLineBounds(const CLine& r, const DxfPlacement& p);
int GetDxfLinePathSize(const CLine& r);
void AppendDxfLinePath(DxfDocPath& out, const CLine& r, const DxfPlacement& p);

// Polylines (plain, bulged or smoothed) and solids.
bool BulgeToArc(double x1, double y1, double x2, double y2, double bulge, double* cx, double* cy, double* radius,
                double* startAngle, double* endAngle);
plat::Rect GetDxfPolylineBounds(const CPolyLine& r, const DxfPlacement& p);
int GetDxfPolylinePathSize(const CPolyLine& r);
void AppendDxfPolylinePath(DxfDocPath& out, const CPolyLine& r, const DxfPlacement& p);
plat::Rect GetDxfSolidBounds(const CSolid& r, const DxfPlacement& p);
int GetDxfSolidPathSize(const CSolid& r);
void AppendDxfSolidPath(DxfDocPath& out, const CSolid& r, const DxfPlacement& p);

// Splines: the fit-point curve (cubic Hermite, tangent factor 0.5), the uniform cubic B-spline
// of control points, and the knot-based B-spline of the spline's own degree and knots.
plat::Rect GetDxfSplineBounds(CSpline& r, const DxfPlacement& p);
int GetDxfSplinePathSize(const CSpline& r);
// The knot-based curve's points are sums over the box's corner (every point needs the box).
void AppendDxfSplinePath(DxfDocPath& out, const CSpline& r, const DxfPlacement& p, const plat::Rect& box);
// A knot-based curve can be drawn when its degree is at most kDxfMaxSplineDegree, its knot list
// holds the control count plus the order, and its last knot gives at least one point.
inline constexpr int kDxfMaxSplineDegree = 15;
bool IsDrawableKnotSpline(const CSpline& r);
plat::Rect GetDxfFitCurveBounds(CSpline& r, const DxfPlacement& p);
int GetDxfFitCurvePathSize(const CSpline& r);
void AppendDxfFitCurvePath(DxfDocPath& out, const CSpline& r, const DxfPlacement& p);
plat::Rect GetDxfControlCurveBounds(CSpline& r, const DxfPlacement& p);
int GetDxfControlCurvePathSize(const CSpline& r);
void AppendDxfControlCurvePath(DxfDocPath& out, const CSpline& r, const DxfPlacement& p);
void HermiteCurvePoint(double* x, double* y, double t, double k, const double px[4], const double py[4]);
void UniformBSplinePoint(double* x, double* y, double t, const double px[4], const double py[4]);
double BSplineBasis(int i, int k, int t, const std::vector<std::int32_t>& knots);

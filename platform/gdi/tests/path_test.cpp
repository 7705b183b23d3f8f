// Path brackets: PolyDraw and GetPath, flattening, widening, clip paths and path regions.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/gdi/dc.h"

namespace plat {
namespace {

// Records figures between BeginPath and EndPath on a small raster context, then checks what the
// finished path yields as points, flattened lines, widened outlines, regions or a clip. Each test
// makes its own context, so no path or selected pen carries over. Reading or converting a path
// needs the bracket to be ended first, and stroking consumes it. Points go in and come out in
// logical units, while the stored path holds device coordinates in sixteenths of a pixel.
Dc MakeDc() { return Dc::CreateRaster(200, 200); }

TEST(Path, PolyDrawComesBackFromGetPath) {
  // The third, fourth and fifth points form one Bezier segment, two controls and an end, so their
  // three types must stay together.
  const std::vector<Point> pts = {{10, 10}, {50, 10}, {60, 20}, {70, 40}, {50, 60}, {10, 60},
                                  {100, 100}, {150, 100}, {120, 150}};
  const std::vector<std::uint8_t> types = {PT_MOVETO,   PT_LINETO,   PT_BEZIERTO, PT_BEZIERTO, PT_BEZIERTO,
                                           PT_LINETO | PT_CLOSEFIGURE, PT_MOVETO, PT_LINETO,
                                           PT_LINETO | PT_CLOSEFIGURE};
  for (bool scaled : {false, true}) {
    Dc dc = MakeDc();
    if (scaled) {  // device = 2 x logical + origin: every logical point comes back exactly
      dc.SetMapMode(MM_ANISOTROPIC);
      // Doubling loses nothing to rounding, which a shrinking scale would. With these extents and
      // origins (10, 10) is stored as (13, 144): x is (10 - 5) * 2 + 3 and y is (10 - 7) * -2 +
      // 150.
      dc.SetWindowExt(1, -1);
      dc.SetViewportExt(2, 2);
      dc.SetWindowOrg(5, 7);
      dc.SetViewportOrg(3, 150);
    }
    ASSERT_TRUE(dc.BeginPath());
    ASSERT_TRUE(dc.PolyDraw(pts, types));
    ASSERT_TRUE(dc.EndPath());
    std::vector<Point> outPts;
    std::vector<std::uint8_t> outTypes;
    ASSERT_EQ(dc.GetPath(outPts, outTypes), static_cast<int>(pts.size()));
    EXPECT_EQ(outPts, pts) << scaled;
    EXPECT_EQ(outTypes, types) << scaled;
  }
}

TEST(Path, PolyDrawStartsAtTheCurrentPositionAndRefusesBadTypes) {
  Dc dc = MakeDc();
  // The position is set before the bracket opens. As the types start with a line and not a move,
  // the path has to supply (5, 5) as its own first point.
  dc.MoveTo(5, 5);
  dc.BeginPath();
  const Point pts[] = {{20, 5}, {20, 20}};
  const std::uint8_t lines[] = {PT_LINETO, PT_LINETO | PT_CLOSEFIGURE};
  EXPECT_TRUE(dc.PolyDraw(pts, lines));
  // A Bezier type needs three points in a row and only one is left here.
  const std::uint8_t truncated[] = {PT_LINETO, PT_BEZIERTO};
  EXPECT_FALSE(dc.PolyDraw(pts, truncated));
  const std::uint8_t unknown[] = {PT_LINETO, 8};
  EXPECT_FALSE(dc.PolyDraw(pts, unknown));
  dc.EndPath();
  std::vector<Point> outPts;
  std::vector<std::uint8_t> outTypes;
  // The three points are the implied start and the two good lines. Both refused calls begin with a
  // valid line, so this count shows that a refusal adds nothing, not even the entries before the
  // bad one.
  ASSERT_EQ(dc.GetPath(outPts, outTypes), 3);
  EXPECT_EQ(outPts[0], (Point{5, 5}));
  EXPECT_EQ(outTypes, (std::vector<std::uint8_t>{PT_MOVETO, PT_LINETO, PT_LINETO | PT_CLOSEFIGURE}));
  // Closing a figure returns the position to its start.
  EXPECT_EQ(dc.GetCurrentPosition(), (Point{5, 5}));
}

TEST(Path, ShapesInABracket) {
  Dc dc = MakeDc();
  dc.BeginPath();
  dc.Rectangle(10, 10, 20, 30);
  dc.Ellipse(0, 0, 41, 21);
  dc.EndPath();
  std::vector<Point> pts;
  std::vector<std::uint8_t> types;
  // The rectangle gives four corners. The ellipse gives a start point and four Bezier quarters of
  // three points each, thirteen in all, at indices 4 to 16.
  ASSERT_EQ(dc.GetPath(pts, types), 4 + 13);
  // The rectangle's right and bottom edges are left out, as the platform does.
  EXPECT_EQ(pts[0], (Point{10, 10}));
  EXPECT_EQ(pts[2], (Point{19, 29}));
  EXPECT_EQ(types[3], PT_LINETO | PT_CLOSEFIGURE);
  EXPECT_EQ(types[4], PT_MOVETO);
  EXPECT_EQ(pts[4], (Point{40, 10}));  // the ellipse starts at its rightmost point
  // The close flag is masked off because the last curve point carries it along with its type.
  for (int i = 5; i < 17; ++i) EXPECT_EQ(types[i] & ~PT_CLOSEFIGURE, PT_BEZIERTO);
  EXPECT_EQ(types[16], PT_BEZIERTO | PT_CLOSEFIGURE);
}

TEST(Path, BracketRules) {
  Dc dc = MakeDc();
  std::vector<Point> pts;
  std::vector<std::uint8_t> types;
  EXPECT_EQ(dc.GetPath(pts, types), -1);
  EXPECT_FALSE(dc.StrokePath());
  dc.BeginPath();
  dc.MoveTo(0, 0);
  dc.LineTo(10, 0);
  EXPECT_FALSE(dc.FillPath());  // still open
  // Aborting throws the open bracket away, so EndPath then has nothing to end.
  dc.AbortPath();
  EXPECT_FALSE(dc.EndPath());
  dc.BeginPath();
  dc.MoveTo(0, 0);
  dc.LineTo(10, 0);
  dc.LineTo(10, 10);
  dc.CloseFigure();
  // CloseFigure leaves the current position at (10, 10), unlike a close flag in PolyDraw, which
  // returns it to the figure's start. The five points are the three of the closed figure, an
  // implied move and this line's end.
  dc.LineTo(0, 10);  // a line after a closed figure starts a new one at the current position
  dc.EndPath();
  ASSERT_EQ(dc.GetPath(pts, types), 5);
  EXPECT_EQ(types[3], PT_MOVETO);
  EXPECT_EQ(pts[3], (Point{10, 10}));
  EXPECT_TRUE(dc.StrokePath());
  EXPECT_EQ(dc.GetPath(pts, types), -1);  // stroking uses the path up
}

// Gives the distance from a point to a segment, not to its endless line: the projection t is
// clamped to the ends. A segment of no length gets t = 0, which avoids a division by zero and
// measures to its single point.
double Distance(double px, double py, double ax, double ay, double bx, double by) {
  const double dx = bx - ax, dy = by - ay;
  const double len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / len2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

TEST(Path, FlattenedBezierStaysWithinHalfAUnit) {
  struct Curve { Point p[4]; };
  // The shapes differ on purpose: an S with an inflection, a plain arch, and a curve that crosses
  // itself.
  const Curve curves[] = {{{{0, 0}, {300, 0}, {0, 300}, {300, 300}}},
                          {{{10, 190}, {10, 10}, {190, 10}, {190, 190}}},
                          {{{0, 0}, {400, 400}, {-200, 400}, {200, 0}}}};
  for (const Curve& c : curves) {
    Dc dc = MakeDc();
    dc.SetMapMode(MM_ANISOTROPIC);  // tenths of a millimetre at 96 pixels per inch
    dc.SetWindowExt(254, 254);
    dc.SetViewportExt(96, 96);
    dc.BeginPath();
    dc.PolyBezier(c.p);
    dc.EndPath();
    ASSERT_TRUE(dc.FlattenPath());
    const DevicePath& flat = dc.GetDevicePath();
    ASSERT_FALSE(flat.HasCurves());
    ASSERT_GT(flat.Size(), 4u);
    // The curve in device pixels, from the device control points.
    double cx[4], cy[4];
    // The reference curve is built from the control points after they were rounded to pixels,
    // because that is what the path holds; using the logical points would count their rounding as
    // flattening error.
    for (int i = 0; i < 4; ++i) {
      const Point d = dc.LPtoDP(c.p[i]);
      cx[i] = d.x;
      cy[i] = d.y;
    }
    std::vector<std::pair<double, double>> curve;
    for (int i = 0; i <= 2000; ++i) {
      const double t = i / 2000.0, u = 1 - t;
      const double b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
      curve.emplace_back(b0 * cx[0] + b1 * cx[1] + b2 * cx[2] + b3 * cx[3], b0 * cy[0] + b1 * cy[1] + b2 * cy[2] + b3 * cy[3]);
    }
    std::vector<std::pair<double, double>> line;
    // Path points are 28.4 fixed point, so dividing by 16 gives pixels.
    for (const FixPoint& p : flat.points) line.emplace_back(p.x / 16.0, p.y / 16.0);
    // Every curve point lies near the polyline and every polyline vertex near the curve.
    double worst = 0;
    // Both directions are needed. This one catches a chord that cuts across a bend; the next
    // catches a vertex that strays from the curve, which the first alone could miss.
    for (const auto& [x, y] : curve) {
      double best = 1e9;
      for (std::size_t i = 0; i + 1 < line.size(); ++i)
        best = std::min(best, Distance(x, y, line[i].first, line[i].second, line[i + 1].first, line[i + 1].second));
      worst = std::max(worst, best);
    }
    for (const auto& [x, y] : line) {
      double best = 1e9;
      for (std::size_t i = 0; i + 1 < curve.size(); ++i)
        best = std::min(best, Distance(x, y, curve[i].first, curve[i].second, curve[i + 1].first, curve[i + 1].second));
      worst = std::max(worst, best);
    }
    EXPECT_LE(worst, 0.5);
  }
}

TEST(Path, WidenByTheGeometricPen) {
  Dc dc = MakeDc();
  dc.SelectObject(Pen::CreateExtended(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT | PS_JOIN_MITER, 10, 0));
  dc.BeginPath();
  dc.MoveTo(20, 50);
  dc.LineTo(120, 50);
  dc.EndPath();
  ASSERT_TRUE(dc.WidenPath());
  const std::optional<Region> area = dc.PathToRegion();
  ASSERT_TRUE(area);
  // Half of the pen's width of 10 lies on each side of y = 50, giving 45 to 55, and flat caps keep
  // the ends at 20 and 120.
  EXPECT_EQ(area->Box(), (Rect{20, 45, 120, 55}));

  // Square caps reach half the width past the ends; a cosmetic pen cannot widen.
  dc.SelectObject(Pen::CreateExtended(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_SQUARE, 10, 0));
  dc.BeginPath();
  dc.MoveTo(20, 50);
  dc.LineTo(120, 50);
  dc.EndPath();
  // Under WINDING, parts of a widened outline that overlap in the same direction stay filled,
  // where ALTERNATE would turn a double overlap into a hole.
  dc.SetPolyFillMode(WINDING);
  ASSERT_TRUE(dc.WidenPath());
  EXPECT_EQ(dc.PathToRegion()->Box(), (Rect{15, 45, 125, 55}));
  dc.SelectObject(Pen::Create(PS_SOLID, 0, 0));
  dc.BeginPath();
  dc.MoveTo(0, 0);
  dc.LineTo(10, 10);
  dc.EndPath();
  EXPECT_FALSE(dc.WidenPath());
}

TEST(Path, ClipPathLimitsDrawing) {
  Dc dc = MakeDc();
  // The white ground goes down before the clip is set, so a pixel the red fill can't reach is
  // recognisable afterwards.
  dc.FillSolidRect({0, 0, 200, 200}, Rgb(255, 255, 255));
  dc.BeginPath();
  dc.Ellipse(50, 50, 151, 151);
  dc.EndPath();
  ASSERT_TRUE(dc.SelectClipPath(RGN_COPY));
  dc.FillSolidRect({0, 0, 200, 200}, Rgb(255, 0, 0));
  // The bitmap is read directly because the context's own GetPixel refuses points outside the
  // clip. (52, 52) lies inside the ellipse's bounding box but about 68 pixels from its centre,
  // beyond the radius of about 50, so it proves that the clip follows the curve.
  const Bitmap surface = dc.GetCurrentBitmap();
  EXPECT_EQ(surface.GetPixel(100, 100), Rgb(255, 0, 0));
  EXPECT_EQ(surface.GetPixel(52, 52), Rgb(255, 255, 255));
  EXPECT_EQ(surface.GetPixel(10, 100), Rgb(255, 255, 255));
  EXPECT_EQ(dc.GetPixel(10, 100), kClrInvalid);  // outside the clip, as the platform answers
  Rect box;
  EXPECT_EQ(dc.GetClipBox(&box), COMPLEXREGION);
  // The top row may be 50 or 51, since the curve is so flat there that its first row can cover no
  // pixel.
  EXPECT_GE(box.top, 50);
  EXPECT_LE(box.top, 51);
  EXPECT_EQ(box.left, 50);
  EXPECT_EQ(box.right, 150);
  EXPECT_EQ(box.bottom, 150);
}

}  // namespace
}  // namespace plat

// The outlines of the arrow, the star, the polygon and the talk balloon for tables of sizes and
// settings, how much of each is drawn, their drawing in print and cut, the tenth handles, and the
// cut lines made of them.

#include <gtest/gtest.h>

#include "design/cut/draw_cut_fuchidore.h"
#include "design/document/document_view.h"
#include "design/document/tests/app_environment.h"
#include "design/picture/draw_pict.h"
#include "design/shapes/draw_arrow.h"
#include "design/shapes/draw_bomb.h"
#include "design/shapes/draw_cloud.h"
#include "design/shapes/draw_poly.h"
#include "design/shapes/draw_tora.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/recording_backend.h"

namespace {

using plat::Point;
using plat::Rect;

// Fixture shared by the tests below. Most of them compare outlines point by point in whole
// document units, so the expected numbers depend on how the shapes round as well as on their
// geometry.
class ShapeOutline : public testing::Test {
 protected:
  void SetUp() override {
    PrepareTestApplication("shape_outline_");
    RegisterPictTraits();
    RegisterCutFuchidoreTraits();
    // Both are globals, and the print and cut test sets them to other values. Clearing them before
    // each test keeps the result independent of the order in which tests run.
    g_nPrintKind = 0;
    g_nCutPenWidth = 0;
  }
  // Passes the object's own base rectangle, centre and angle, so the points come back turned if
  // the object is turned. The point types are dropped; tests that need them call BuildFigure
  // themselves.
  static std::vector<Point> Shown(const CFigureShape& s) {
    return s.BuildFigure(s.m_rcBase, s.m_ptCenter, s.m_nAngle).points;
  }
  // Draws into a context that records display items instead of painting. The technology has to be
  // set in the caps before the context is created from them, so that the object sees a raster
  // printer when it draws. The items are returned by value and so outlive the local context.
  static std::vector<plat::DisplayItem> DrawnOnPrinter(CFrame& obj) {
    plat::DeviceCaps caps = plat::DeviceCaps::ForPixels(800, 800);
    caps.technology = plat::DT_RASPRINTER;
    plat::Dc dc = plat::Dc::CreateRecording(caps);
    obj.Draw(dc);
    return static_cast<plat::RecordingBackend&>(dc.Backend()).TakeItems();
  }
};

TEST_F(ShapeOutline, ArrowOutlinesForSizesKindsAndSettings) {
  CDrawArrow left({0, 0, 600, 300});
  // Two closed contours of eight points, the outer one first. The head base is 25% of 600 = 150
  // and the shaft edge 25% of 300 = 75. The inner contour lies one line width of 20 inside: 150
  // becomes 130 and 75 becomes 95. The head's edges slope at 45 degrees, so its tip moves in by 20
  // x 1.414 = 28.28, stored as 28, and its lower corner at 251.7 is cut down to 251.
  const std::vector<Point> worked = {{600, 75}, {150, 75}, {150, 0},   {0, 150},  {150, 300}, {150, 225},
                                     {600, 225}, {600, 75}, {580, 95}, {130, 95}, {130, 48},  {28, 150},
                                     {130, 251}, {130, 205}, {580, 205}, {580, 95}};
  EXPECT_EQ(Shown(left), worked);
  // The point types of a GDI path: 6 is a move-to, 2 a line-to and 3 a line-to that closes the
  // figure. The 6 in ninth place starts the inner contour.
  const std::vector<std::uint8_t> types = {6, 2, 2, 2, 2, 2, 2, 3, 6, 2, 2, 2, 2, 2, 2, 3};
  EXPECT_EQ(left.BuildFigure(left.m_rcBase, left.m_ptCenter, 0).types, types);

  // Each row changes one thing about the arrow. The head position is a percentage of the width
  // counted from the left edge for both kinds, so a right arrow at 75 has its head base at 450,
  // and mirroring moves that to 600 - 450 = 150.
  struct Case {
    const char* what;
    int kind;
    double head, shaft;
    int lineWidth, lineStyle, mirror;
    Rect rect;
    Point tip, headBase;  // points 3 and 1
    // 16 points mean an outer and an inner contour, 8 the outer one alone. In the row with line
    // width 40 the shaft is 150 - 2 x 37.5 = 75 thick, less than twice the line, 80, so no inner
    // contour fits.
    std::size_t drawn;
  } cases[] = {
      {"a new right arrow", CDrawArrow::kRight, 75.0, 25.0, 20, 0, 0, {0, 0, 600, 300}, {600, 150}, {450, 75}, 16},
      {"a right arrow mirrored", CDrawArrow::kRight, 75.0, 25.0, 20, 0, 1, {0, 0, 600, 300}, {0, 150}, {150, 75}, 16},
      {"a left arrow mirrored", CDrawArrow::kLeft, 25.0, 25.0, 20, 0, 1, {0, 0, 600, 300}, {600, 150}, {450, 75}, 16},
      {"a shaft not above twice the line", CDrawArrow::kLeft, 25.0, 25.0, 40, 0, 0, {0, 0, 600, 150}, {0, 75},
       {150, 37}, 8},
      {"no line width", CDrawArrow::kLeft, 25.0, 25.0, 0, 0, 0, {0, 0, 600, 300}, {0, 150}, {150, 75}, 8},
      {"no inner line", CDrawArrow::kLeft, 25.0, 25.0, 20, 1, 0, {0, 0, 600, 300}, {0, 150}, {150, 75}, 8},
      {"the head on the tip's edge", CDrawArrow::kLeft, 0.0, 25.0, 20, 0, 0, {0, 0, 600, 300}, {0, 150}, {0, 75}, 8},
      {"a shaft of no thickness", CDrawArrow::kLeft, 25.0, 50.0, 20, 0, 0, {0, 0, 600, 300}, {0, 150}, {150, 150}, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CDrawArrow a(c.rect);
    a.m_nKind = c.kind;
    a.m_dHeadPosition = c.head;
    a.m_dShaftInset = c.shaft;
    a.m_nLineWidth = std::uint16_t(c.lineWidth);
    a.m_nLineStyle = c.lineStyle;
    a.m_bMirror = c.mirror;
    const std::vector<Point> p = Shown(a);
    // An assertion rather than an expectation, because the lines after it index points 3 and 1,
    // which an empty outline would not have.
    ASSERT_EQ(p.size(), c.drawn);
    EXPECT_EQ(p[3], c.tip);
    EXPECT_EQ(p[1], c.headBase);
  }
  CDrawArrow broken({0, 0, 600, 300});
  broken.m_nKind = 2;  // only a damaged file holds such a kind
  EXPECT_TRUE(Shown(broken).empty());
  // A kind that is neither left nor right gives an empty outline, and hit testing and drawing have
  // to cope with that: nothing is hit even by the arrow's whole rectangle, and nothing is
  // recorded.
  EXPECT_FALSE(broken.Intersects({0, 0, 600, 300}));
  EXPECT_TRUE(DrawnOnPrinter(broken).empty());
}

TEST_F(ShapeOutline, ArrowTenthHandleFollowsTheHeadAndSetsItsPercentages) {
  CDrawArrow right({0, 0, 600, 300});
  right.m_nKind = CDrawArrow::kRight;
  right.m_dHeadPosition = 75.0;
  Point h;
  right.GetHandle(&h, 10, nullptr);
  EXPECT_EQ(h, (Point{450, 75}));
  right.Mirror(right.m_rcPosition);
  right.GetHandle(&h, 10, nullptr);
  EXPECT_EQ(h, (Point{150, 75})) << "the handle follows the mirrored head base";
  // Mirroring leaves the stored percentage as it was. The handle's place is worked out from the
  // percentage and the mirror state together, so code that reads the percentage alone does not get
  // the head's shown position.
  EXPECT_EQ(right.m_dHeadPosition, 75.0);

  // The handle's x sets the head position and its y the shaft inset: (300, 30) in 600 x 300 gives
  // 300 / 600 = 50% and 30 / 300 = 10%. The head is held to 0 to 100 and the inset to 0 to 50,
  // since beyond the middle line the shaft's two edges would cross.
  struct Drag {
    Point to;
    double head, shaft;
  } drags[] = {{{300, 30}, 50.0, 10.0},     // inside: both follow the point
               {{450, 400}, 75.0, 50.0},    // below the middle line: a shaft of no thickness
               {{900, 75}, 100.0, 25.0},    // beyond the right edge
               {{-50, -10}, 0.0, 0.0}};
  for (const Drag& d : drags) {
    SCOPED_TRACE(d.to.x);
    CDrawArrow a({0, 0, 600, 300});
    a.MoveHandleTo(10, d.to.x, d.to.y, nullptr, 0);
    EXPECT_DOUBLE_EQ(a.m_dHeadPosition, d.head);
    EXPECT_DOUBLE_EQ(a.m_dShaftInset, d.shaft);
  }
  // Turned a quarter, the handle turns with the arrow, and a drag is read in the arrow's axes.
  CDrawArrow turned({0, 0, 600, 300});
  turned.m_nAngle = turned.m_nTrackAngle = 90;
  turned.GetHandle(&h, 10, nullptr);
  // The unturned handle (150, 75) lies (-150, -75) from the centre (300, 150). A turn by 90 takes
  // an offset (x, y) to (y, -x), here (-75, 150), which gives (225, 300).
  EXPECT_EQ(h, (Point{225, 300}));
  // Both percentages are spoilt first, so the 25s expected below can only come from the drag.
  // Dropping the handle where it was read has to bring back the settings it was read from.
  turned.m_dHeadPosition = turned.m_dShaftInset = 10;
  turned.MoveHandleTo(10, h.x, h.y, nullptr, 0);
  EXPECT_DOUBLE_EQ(turned.m_dHeadPosition, 25.0);
  EXPECT_DOUBLE_EQ(turned.m_dShaftInset, 25.0);
}

TEST_F(ShapeOutline, StarOutlinesForSizesDepthsAndTips) {
  CDrawBomb star({0, 0, 400, 400});
  EXPECT_EQ(star.m_nPoints, 10u);
  const std::vector<Point> p = Shown(star);
  // Ten tips and ten inner corners plus the repeated start make 21 points a contour, so the outer
  // star is at 0 to 20 and the inner one at 21 to 41.
  ASSERT_EQ(p.size(), 42u);
  // Tips and inner corners take turns, starting from the top tip. With the depth of 30 the inner
  // corners lie at 70% of the radius: the first, 18 degrees on, is at 200 + 140 x sin 18 = 243.26
  // and 200 - 140 x cos 18 = 66.85, stored as (243, 66).
  const std::vector<Point> outer = {{200, 0},   {243, 66},  {313, 38},  {313, 117}, {390, 138}, {340, 200},
                                    {390, 261}, {317, 282}, {317, 361}, {243, 333}, {200, 400}};
  EXPECT_EQ(std::vector<Point>(p.begin(), p.begin() + 11), outer);
  const std::vector<Point> inner = {{200, 36}, {234, 89}, {293, 66}, {293, 132}, {355, 149}, {314, 199}};
  EXPECT_EQ(std::vector<Point>(p.begin() + 21, p.begin() + 27), inner);
  EXPECT_EQ(p[31], (Point{199, 362})) << "the inner bottom";
  EXPECT_EQ(p[20], p[0]);
  EXPECT_EQ(p[41], p[21]);

  struct Case {
    const char* what;
    Rect rect;
    int tips, lineWidth;
    double depth;
    // The size expected of the outline, or 0 where the row leaves it unchecked and tests only the
    // first inner corner, as for the three-tipped star.
    std::size_t drawn;
    Point firstInner;  // point 1: the first inner corner of the outer star
  } cases[] = {
      {"inner corners at 70 percent", {0, 0, 400, 400}, 10, 20, 30.0, 42, {243, 66}},
      {"too low for the line", {0, 0, 400, 30}, 10, 20, 30.0, 21, {243, 5}},
      {"deep tips", {0, 0, 400, 400}, 10, 0, 90.0, 21, {206, 180}},
      {"three tips", {0, 0, 400, 400}, 3, 20, 30.0, 0, {321, 130}},
      // 30 wide: the edges beside the top tip are made upright, which leaves the tip less than 3
      // wide, so only the outer outline is drawn, (15 + 0.7 x 15 x cos 30, 200 - 0.7 x 200 / 2).
      {"a narrow top tip", {0, 0, 30, 400}, 3, 2, 30.0, 7, {24, 130}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CDrawBomb s(c.rect);
    s.m_nPoints = std::uint32_t(c.tips);
    s.m_nLineWidth = std::uint16_t(c.lineWidth);
    s.m_dDepthX = s.m_dDepthY = c.depth;
    const std::vector<Point> q = Shown(s);
    if (c.drawn != 0) {
      EXPECT_EQ(q.size(), c.drawn);
    }
    EXPECT_EQ(q[1], c.firstInner);
  }
  // The tenth handle: to the centre gives the deepest tips, to the right edge the shallowest.
  struct Drag {
    Point to;
    double depth;
  } drags[] = {{{200, 50}, 90.0}, {{400, 50}, 10.0}, {{300, 50}, 50.0}, {{100, 50}, 90.0}};
  for (const Drag& d : drags) {
    CDrawBomb s({0, 0, 400, 400});
    s.MoveHandleTo(10, d.to.x, d.to.y, nullptr, 0);
    EXPECT_DOUBLE_EQ(s.m_dDepthX, d.depth) << d.to.x;
    EXPECT_DOUBLE_EQ(s.m_dDepthY, d.depth);
  }
  Point h;
  star.GetHandle(&h, 10, nullptr);
  // With the new star's depth of 30 the handle sits at 70% of each half size from the centre: 200
  // + 140 across and 200 - 140 up.
  EXPECT_EQ(h, (Point{340, 60}));
}

TEST_F(ShapeOutline, PolygonOutlinesForCornersAndLineWidths) {
  CDrawPoly hexagon({0, 0, 400, 400});
  EXPECT_EQ(hexagon.m_nCorners, 6u);
  EXPECT_EQ(hexagon.m_nLineWidth, 20);
  std::vector<Point> p = Shown(hexagon);
  // Six corners and the repeated start make seven points a contour. The inner contour therefore
  // begins at 7, and points 8 and 9 are its right edge, matching 1 and 2 of the outer one.
  ASSERT_EQ(p.size(), 14u);
  EXPECT_EQ(p[0], (Point{200, 0}));
  EXPECT_EQ(p[1].x, p[2].x) << "vertical right edge";
  EXPECT_EQ(p[4].x, p[5].x) << "vertical left edge";
  EXPECT_EQ(p[6], p[0]);
  EXPECT_EQ(p[8].x, p[9].x);
  EXPECT_EQ(p[8].x, p[1].x - 20) << "the inner edge a line width inside";

  CDrawPoly triangle({0, 0, 400, 400});
  triangle.m_nCorners = 3;
  p = Shown(triangle);
  // With three corners a contour has four points, so the inner one begins at 4 and its bottom edge
  // runs from 5 to 6.
  ASSERT_EQ(p.size(), 8u);
  EXPECT_EQ(p[5].y, p[1].y - 20) << "the inner bottom edge a line width above the outer one";
  EXPECT_EQ(p[5].y, p[6].y);

  // Seven points mean the outer hexagon alone. The first rectangle is 40 wide, exactly twice the
  // line of 20, and already gets no inner contour.
  struct Case {
    const char* what;
    Rect rect;
    int lineWidth, lineStyle;
    std::size_t drawn;
  } cases[] = {{"narrower than twice the line", {0, 0, 40, 400}, 20, 0, 7},
               {"no line width", {0, 0, 400, 400}, 0, 0, 7},
               {"solid", {0, 0, 400, 400}, 20, 1, 7},
               {"a frame", {0, 0, 400, 200}, 20, 0, 14}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CDrawPoly poly(c.rect);
    poly.m_nLineWidth = std::uint16_t(c.lineWidth);
    poly.m_nLineStyle = c.lineStyle;
    EXPECT_EQ(Shown(poly).size(), c.drawn);
  }
}

// The stored balloons: contour counts, extents, point types per contour and the first rows.
TEST_F(ShapeOutline, BalloonOutlinesHaveTheirStructure) {
  struct Case {
    int kind, extentX, extentY;
    // The counts in a row must add up: in each contour the lines and curve points plus one start
    // and one close make its length, as 32 + 63 + 2 = 97 for the first outer contour and 26 + 72 +
    // 2 = 100 for its inner one, together 197. Curve points come in threes, as cubic Bezier
    // segments need, so each curve count divides by 3.
    std::size_t points, outer;
    int outerLines, outerCurves, innerLines, innerCurves;
    std::vector<Point> firstRows;
    std::vector<std::uint8_t> firstTypes;
    // How far the inner contour's first point lies below the outer one's first point.
    int innerDrop;
  } cases[] = {
      {0, 1255, 710, 197, 97, 32, 63, 26, 72,
       {{617, 0}, {593, 1}, {569, 5}, {548, 14}, {526, 22}, {498, 38}}, {6, 4, 4, 4, 2, 2}, 18},
      {1, 1722, 974, 278, 138, 49, 87, 54, 84, {{843, 0}, {792, 9}, {742, 32}}, {6, 2, 2}, 33},
      {2, 2339, 1326, 327, 167, 60, 105, 74, 84, {{1160, 0}, {1111, 8}, {1062, 28}}, {6, 2, 2}, 52},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    const BalloonOutline* o = GetBalloonOutline(c.kind);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->extentX, c.extentX);
    EXPECT_EQ(o->extentY, c.extentY);
    ASSERT_EQ(o->points.size(), c.points);
    ASSERT_EQ(o->types.size(), c.points);
    EXPECT_EQ(o->outerCount, c.outer);
    // Counts the points of one type in the half-open range from, to, so that the two contours can
    // be checked separately.
    auto count = [&](std::size_t from, std::size_t to, std::uint8_t type) {
      return std::count(o->types.begin() + long(from), o->types.begin() + long(to), type);
    };
    // The same checks run over both contours. The outer one ends where the inner one starts, at
    // the outer count, so each must open and close by itself.
    for (auto [from, to, lines, curves] : {std::tuple{std::size_t{0}, c.outer, c.outerLines, c.outerCurves},
                                           std::tuple{c.outer, c.points, c.innerLines, c.innerCurves}}) {
      EXPECT_EQ(o->types[from], 6) << "a move-to starts each contour";
      EXPECT_EQ(o->types[to - 1], 3) << "a closing line-to ends it";
      EXPECT_EQ(o->points[to - 1], o->points[from]) << "on its start";
      EXPECT_EQ(count(from, to, 2), lines);
      EXPECT_EQ(count(from, to, 4), curves);
      EXPECT_EQ(count(from, to, 6) + count(from, to, 3), 2);
    }
    EXPECT_EQ(std::vector<Point>(o->points.begin(), o->points.begin() + long(c.firstRows.size())), c.firstRows);
    EXPECT_EQ(std::vector<std::uint8_t>(o->types.begin(), o->types.begin() + long(c.firstTypes.size())), c.firstTypes);
    EXPECT_EQ(o->points[c.outer].y, o->points[0].y + c.innerDrop);
    // The tail's tip is the lowest point, near the right edge; nothing lies far outside the box.
    const auto lowest = std::max_element(o->points.begin(), o->points.begin() + long(c.outer),
                                         [](Point a, Point b) { return a.y < b.y; });
    EXPECT_EQ(lowest->y, c.extentY - 1);
    EXPECT_GT(lowest->x, c.extentX * 9 / 10);
    for (const Point& p : o->points) {
      EXPECT_TRUE(p.x >= -5 && p.x <= c.extentX + 5 && p.y >= -5 && p.y <= c.extentY + 5) << p.x << "," << p.y;
    }
  }
  EXPECT_EQ(GetBalloonOutline(3), nullptr);
  const auto& thin = GetBalloonOutline(0)->points;
  // The first 97 points are the outer contour, the only one searched for the tip. Its y of 709 is
  // the height of 710 less one, as for the other kinds.
  EXPECT_EQ(*std::max_element(thin.begin(), thin.begin() + 97, [](Point a, Point b) { return a.y < b.y; }),
            (Point{1223, 709})) << "the thin balloon's tail tip";

  // Stretched into the rectangle, axis by axis; mirrored, the tail goes to the lower left.
  CDrawCloud balloon({100, 100, 1355, 455});
  balloon.m_nKind = 0;
  std::vector<Point> p = Shown(balloon);
  ASSERT_EQ(p.size(), 197u);
  EXPECT_EQ(p[0], (Point{717, 100}));
  balloon.m_nLineStyle = 1;
  EXPECT_EQ(Shown(balloon).size(), 97u) << "the outer contour alone";
  balloon.Mirror(balloon.m_rcPosition);
  const std::vector<Point> mirrored = Shown(balloon);
  // Mirroring reflects x between the left and right edges: x becomes left + right - x, here 738.
  EXPECT_EQ(mirrored[0].x, 100 + 1355 - 717);
  balloon.Mirror(balloon.m_rcPosition);
  // The second mirroring must restore the points exactly, with no drift from rounding. The
  // comparison takes only the first 97 because the line style of 1 is still set.
  EXPECT_EQ(Shown(balloon), std::vector<Point>(p.begin(), p.begin() + 97));
  // A rectangle of no width must still give an outline, with each point on its one x.
  CDrawCloud flat({100, 100, 100, 455});
  for (const Point& q : Shown(flat)) EXPECT_EQ(q.x, 100);
  CDrawCloud unknown({0, 0, 100, 100});
  unknown.m_nKind = 3;
  EXPECT_TRUE(Shown(unknown).empty());
  EXPECT_TRUE(DrawnOnPrinter(unknown).empty());
}

// Print modes fill the figure in the ink, cut mode strokes it with the cut pen (a hairline in a
// whole-label print).
TEST_F(ShapeOutline, EveryShapeFillsInPrintModesAndIsCutInCutMode) {
  std::vector<std::unique_ptr<CFigureShape>> shapes;
  shapes.push_back(std::make_unique<CDrawArrow>(Rect{100, 100, 700, 400}));
  shapes.push_back(std::make_unique<CDrawBomb>(Rect{100, 100, 500, 500}));
  shapes.push_back(std::make_unique<CDrawPoly>(Rect{100, 100, 500, 500}));
  shapes.push_back(std::make_unique<CDrawCloud>(Rect{100, 100, 700, 400}));
  for (auto& s : shapes) {
    SCOPED_TRACE(s->GetRuntimeClass()->name);
    s->m_nColorIndex = 3;
    for (int mode : {1, 2, 4}) {
      // Kind 9 is the whole-label print, where the cut pen becomes a hairline of width 0 although
      // the global asks for 5. Kind 0 uses the 5 as it is.
      for (int kind : {0, 9}) {
        s->m_nOutputMode = mode;
        g_nPrintKind = std::int16_t(kind);
        g_nCutPenWidth = 5;
        int fills = 0, strokes = 0;
        for (const plat::DisplayItem& i : DrawnOnPrinter(*s)) {
          // Whatever is not a filled path is counted as a stroke and must carry the black cut pen.
          // The shape's own colour, index 3, is used for the fill alone.
          if (i.kind == plat::DisplayItem::Kind::StrokeAndFillPath) {
            ++fills;
            EXPECT_EQ(i.attrs.brush.color, theApp().GetColorRgb(3));
          } else {
            ++strokes;
            EXPECT_EQ(i.attrs.pen.color, RGB(0, 0, 0));
            EXPECT_EQ(i.attrs.pen.width, kind == 9 ? 0 : 5);
          }
        }
        // A print mode gives exactly one fill and no strokes, so both contours have to go into a
        // single path. Cut mode, 2, gives no fill and at least one stroke.
        EXPECT_EQ(fills, mode == 2 ? 0 : 1) << mode;
        EXPECT_EQ(strokes > 0, mode == 2) << mode;
      }
    }
  }
}

// The silhouette the bordering raster asks for is the shape as it prints, in black: the band the
// print pass fills (give or take the outline's own pen), none of the box's corner, shifted by the
// offset it is given, and white for a printing shape of colour 0. The stripe's is its whole
// rectangle, its edges included as the polygon outlines them.
TEST_F(ShapeOutline, SilhouettesFillTheShapeAsItPrints) {
  // At 254 dots to the inch a pixel is a tenth of a millimetre, and the loops below use the
  // rectangles' coordinates directly as pixel positions. The ground is painted white because any
  // other colour counts as printed.
  auto raster = [] {
    plat::Dc dc = plat::Dc::CreateRaster(800, 600, 254);
    plat::DeviceCaps caps = plat::DeviceCaps::ForPixels(800, 600, 254, 254);
    caps.technology = plat::DT_RASPRINTER;
    dc.SetDeviceCaps(caps);
    dc.FillSolidRect(Rect{0, 0, 800, 600}, RGB(255, 255, 255));
    return dc;
  };
  std::vector<std::unique_ptr<CFrame>> shapes;
  shapes.push_back(std::make_unique<CDrawArrow>(Rect{100, 100, 700, 400}));
  shapes.push_back(std::make_unique<CDrawBomb>(Rect{100, 100, 500, 500}));
  shapes.push_back(std::make_unique<CDrawPoly>(Rect{100, 100, 500, 500}));
  shapes.push_back(std::make_unique<CDrawCloud>(Rect{100, 100, 700, 400}));
  shapes.push_back(std::make_unique<CDrawTora>(Rect{100, 100, 700, 400}));
  for (auto& s : shapes) {
    const bool stripe = dynamic_cast<CDrawTora*>(s.get()) != nullptr;
    SCOPED_TRACE(s->GetRuntimeClass()->name);
    s->m_nColorIndex = 3;
    s->m_nOutputMode = 1;
    plat::Dc printed = raster(), silhouette = raster(), shifted = raster();
    s->Draw(printed);
    s->DrawSilhouette(silhouette, 0, 0, 0, 0, 0);
    s->DrawSilhouette(shifted, 50, 40, 0, 0, 0);
    // A white print colour would make the printed shape look like bare ground, and the comparison
    // below would mean nothing.
    ASSERT_NE(theApp().GetColorRgb(3), RGB(255, 255, 255));
    const Rect box = s->m_rcBase;
    auto black = [](const plat::Dc& dc, int x, int y) { return dc.GetPixel(x, y) == RGB(0, 0, 0); };
    int inked = 0, missed = 0, extra = 0, moved = 0, outside = 0;
    // The first black pixel of the silhouette in row order, with -1 standing for none yet. The
    // colour 0 check at the end reads the same place.
    plat::Point first{-1, -1};
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 800; ++x) {
        const bool in = black(silhouette, x, y);
        inked += in;
        if (in && first.x < 0) first = {x, y};
        // The offset is subtracted: what was at (x, y) must now be at (x - 50, y - 40). Pixels
        // left of 50 or above 40 are skipped because they would land outside the raster.
        if (x >= 50 && y >= 40) moved += black(shifted, x - 50, y - 40) != in;
        if (stripe) {
          // Counts mismatches both ways, black outside the rectangle and white inside it. The
          // right and bottom edges belong to it, so a box 600 wide covers 601 columns.
          outside += in != (x >= box.left && x <= box.right && y >= box.top && y <= box.bottom);
        } else if (printed.GetPixel(x, y) != RGB(255, 255, 255)) {
          missed += !in;
        } else {
          extra += in;
        }
      }
    // Without a least amount of ink, a print and a silhouette that both stayed blank would agree
    // everywhere and pass the checks below.
    EXPECT_GT(inked, box.Width() * box.Height() / 20);
    EXPECT_EQ(moved, 0) << "shifted by the offset";
    EXPECT_EQ(outside, 0) << "the stripe's rectangle";
    if (!stripe) {
      EXPECT_EQ(missed, 0);
      EXPECT_LT(extra, (box.Width() + box.Height()) * 4) << "no more than the outline's own pen";
      // Of the shapes here only the stripe fills its box's corner, so black there would mean that
      // the box was filled instead of the outline.
      EXPECT_FALSE(black(silhouette, box.left, box.top));
    }
    if (auto* shape = dynamic_cast<CFigureShape*>(s.get())) {
      shape->m_nColorIndex = 0;
      plat::Dc white = raster();
      // The ground is black this time, so a white pixel at that place proves that the silhouette
      // really painted in white and did not just leave the ground alone.
      white.FillSolidRect(Rect{0, 0, 800, 600}, RGB(0, 0, 0));
      shape->DrawSilhouette(white, 0, 0, 0, 0, 0);
      EXPECT_EQ(white.GetPixel(first.x, first.y), RGB(255, 255, 255));
    }
  }
}

// The outline objects: a picture and a bordering line of the shown outline, and a cut line of
// the unturned outline relative to the base's corner that carries the angle.
TEST_F(ShapeOutline, ShapesConvertToOutlinePicturesAndCutLines) {
  CDrawArrow arrow({100, 200, 700, 500});
  arrow.m_nAngle = arrow.m_nTrackAngle = 90;
  std::unique_ptr<CFrame> cut = arrow.CreateCutShape();
  OutlineFields* line = GetOutlineFields(cut.get());
  ASSERT_NE(line, nullptr);
  ASSERT_EQ(line->points.size(), 16u);
  // The cut line keeps the unturned points and the angle apart. Turning the points as well would
  // turn the shape twice when the angle is applied.
  EXPECT_EQ(line->points[0], (Point{600, 75})) << "unturned, relative to the base's corner";
  EXPECT_EQ(line->extentWidth, 600);
  EXPECT_EQ(cut->m_nAngle, 90) << "the cut line carries the angle";
  std::unique_ptr<CFrame> pict = arrow.CreatePictObject();
  OutlineFields* picture = GetOutlineFields(pict.get());
  ASSERT_NE(picture, nullptr);
  // The unturned point is (700, 275) in the document, (300, -75) from the centre (400, 350). The
  // turn by 90 makes that (-75, -300), which gives (325, 50).
  EXPECT_EQ(picture->points[0], (Point{325, 50})) << "turned, in document units";
  std::unique_ptr<CFrame> border = arrow.CreateBorderingShape();
  ASSERT_NE(GetOutlineFields(border.get()), nullptr);
  EXPECT_EQ(GetOutlineFields(border.get())->points, picture->points);
  // A star too low for its line cuts its outer figure alone.
  CDrawBomb low({0, 0, 400, 30});
  std::unique_ptr<CFrame> starCut = low.CreateCutShape();
  // 21 points are one contour of ten tips, so the cut line leaves out the inner contour under the
  // same condition as the drawn outline.
  EXPECT_EQ(GetOutlineFields(starCut.get())->points.size(), 21u);
}

}  // namespace

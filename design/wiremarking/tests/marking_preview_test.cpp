// The wizards' marking-preview sketches of the label body: the fully worked P shape on a round
// cable point for point, the worked wrap-around and oval figures, the corner rules, the shape of
// every builder's figure, and the sketch as it draws.

#include <gtest/gtest.h>

#include <algorithm>

#include "design/document/tests/app_environment.h"
#include "design/shell/tavik_app.h"
#include "design/wiremarking/draw_rect_wire_marking.h"
#include "platform/gdi/dc.h"

namespace {

using plat::Point;
using plat::Rect;

constexpr std::uint8_t M = 6, L = 2, C = 3, B = 4;

struct Figure {
  std::vector<Point> points;
  std::vector<std::uint8_t> codes;
  // The points written (the builders may leave the last entries empty).
  std::size_t Filled() const {
    return std::size_t(std::find(codes.begin(), codes.end(), std::uint8_t(0)) - codes.begin());
  }
};

Figure Outline(const CDrawRectWireMarking& b, const Rect& r = {0, 0, 2000, 1000}) {
  Figure f;
  f.points.assign(std::size_t(b.GetOutlinePointCount()), Point{});
  f.codes.assign(f.points.size(), 0);
  b.BuildOutline(f.points.data(), f.codes.data(), r);
  return f;
}

Figure Section(const CDrawRectWireMarking& b, const Rect& r = {0, 0, 2000, 1000}) {
  Figure f;
  f.points.assign(std::size_t(b.GetSectionPointCount()), Point{});
  f.codes.assign(f.points.size(), 0);
  b.BuildSectionFigure(f.points.data(), f.codes.data(), r);
  return f;
}

Rect Box(const Figure& f) {
  Rect r{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  for (std::size_t i = 0; i < f.Filled(); ++i) {
    r.left = std::min(r.left, f.points[i].x);
    r.top = std::min(r.top, f.points[i].y);
    r.right = std::max(r.right, f.points[i].x);
    r.bottom = std::max(r.bottom, f.points[i].y);
  }
  return r;
}

// The flag example: tape 200, band 50, distance 70, flag 500, both corners automatic.
CDrawRectWireMarking PFlag(int shape = 0) {
  CDrawRectWireMarking b;
  b.kind = 10;
  b.shape = shape;
  b.tapeWidth = 200;
  b.bandWidth = 50;
  b.distance = 70;
  b.flagLength = 500;
  b.autoLabelCornerRadius = 1;
  b.autoJointRadius = 1;
  b.diameter = 60;
  return b;
}

class MarkingPreview : public testing::Test {
 protected:
  void SetUp() override { PrepareTestApplication("marking_preview_"); }
};

TEST_F(MarkingPreview, PointCountsOfEveryKindAndSection) {
  struct {
    int kind, outline[4], section[4];
  } const rows[] = {
      {7, {17, 17, 17, 17}, {16, 16, 16, 16}},  {8, {17, 17, 17, 17}, {16, 16, 16, 16}},
      {12, {17, 17, 17, 17}, {16, 16, 16, 16}}, {13, {17, 17, 17, 17}, {16, 16, 16, 16}},
      {9, {24, 27, 28, 24}, {16, 17, 17, 16}},  {10, {41, 43, 44, 41}, {16, 17, 17, 16}},
      {11, {41, 43, 44, 41}, {16, 17, 17, 16}}, {3, {9, 9, 9, 9}, {0, 0, 0, 0}},
      {14, {0, 0, 0, 0}, {0, 0, 0, 0}},
  };
  CDrawRectWireMarking b;
  for (const auto& row : rows)
    for (int shape = 0; shape < 4; ++shape) {
      b.kind = row.kind;
      b.shape = shape;
      EXPECT_EQ(b.GetOutlinePointCount(), row.outline[shape]) << row.kind << "/" << shape;
      EXPECT_EQ(b.GetSectionPointCount(), row.section[shape]) << row.kind << "/" << shape;
    }
  // A shape past the four is the circumference section.
  b.kind = 9;
  b.shape = 7;
  EXPECT_EQ(b.GetOutlinePointCount(), 24);
}

// The worked example in full: cR 10, c4 20, the band from 75 to 125, the end 60 x 45 centred on
// the band's top edge, the flag from (130, 0) to (630, 200).
TEST_F(MarkingPreview, PShapeOnARoundCablePointForPoint) {
  const Figure o = Outline(PFlag());
  const std::vector<Point> points{
      {0, 75},    {0, 66},    {14, 53},   {30, 53},   {30, 53},   {46, 53},   {60, 66},   {60, 75},   {120, 75},
      {125, 75},  {130, 69},  {130, 65},  {130, 20},  {130, 12},  {139, 0},   {150, 0},   {610, 0},   {621, 0},
      {630, 12},  {630, 20},  {630, 180}, {630, 188}, {621, 200}, {610, 200}, {150, 200}, {139, 200}, {130, 188},
      {130, 180}, {130, 135}, {130, 131}, {125, 125}, {120, 125}, {60, 125},  {60, 134},  {46, 147},  {30, 147},
      {30, 147},  {14, 147},  {0, 134},   {0, 125},   {0, 75}};
  std::vector<std::uint8_t> codes{M};
  for (int piece = 0; piece < 10; ++piece) codes.insert(codes.end(), {B, B, B, L});
  codes.back() = C;
  EXPECT_EQ(o.points, points);
  EXPECT_EQ(o.codes, codes);
  const Figure s = Section(PFlag());
  EXPECT_EQ(s.points, (std::vector<Point>{{0, 75},
                                          {0, 66},
                                          {14, 53},
                                          {30, 53},
                                          {30, 53},
                                          {46, 53},
                                          {60, 66},
                                          {60, 75},
                                          {60, 75},
                                          {60, 84},
                                          {46, 97},
                                          {30, 97},
                                          {30, 97},
                                          {14, 97},
                                          {0, 84},
                                          {0, 75}}));
  EXPECT_EQ(s.codes, (std::vector<std::uint8_t>{M, B, B, B, L, B, B, B, L, B, B, B, L, B, B, B}));
  EXPECT_EQ(Box(s), (Rect{0, 53, 60, 97}));
}

// A thin cable centres the band on the flag; a thick one pushes it down until the cable's end
// touches the top.
TEST_F(MarkingPreview, BandCentredOrPushedDownByTheCable) {
  CDrawRectWireMarking b = PFlag();
  EXPECT_EQ(Box(Section(b)).top, 53);
  EXPECT_EQ(Box(Outline(b)).top, 0);
  b.diameter = 300;  // foreshortened 225: 50 + 225 is more than the tape
  const Figure s = Section(b);
  EXPECT_EQ(Box(s), (Rect{0, 0, 300, 224}));
  EXPECT_EQ(s.points[0], (Point{0, 112}));  // the band's top edge
  const Rect o = Box(Outline(b));
  EXPECT_EQ(o.top, 0);
  EXPECT_EQ(o.left, 0);
  EXPECT_EQ(o.right, 300 + 70 + 500);
}

TEST_F(MarkingPreview, WrapAroundOnARoundAndAnOvalCable) {
  CDrawRectWireMarking b;
  b.kind = 7;
  b.diameter = 60;
  b.tapeWidth = 120;
  const Figure o = Outline(b);
  ASSERT_EQ(o.Filled(), 17u);
  EXPECT_EQ(o.points[0], (Point{22, 60}));
  EXPECT_EQ(o.points[4], (Point{0, 30}));
  EXPECT_EQ(o.points[7], (Point{22, 0}));
  EXPECT_EQ(o.points[8], (Point{143, 0}));
  EXPECT_EQ(o.points[11], (Point{165, 30}));
  EXPECT_EQ(o.points[15], (Point{143, 60}));
  EXPECT_EQ(o.points[16], (Point{22, 60}));
  EXPECT_EQ(o.codes, (std::vector<std::uint8_t>{M, B, B, B, L, B, B, B, L, B, B, B, L, B, B, B, C}));
  EXPECT_EQ(Box(o), (Rect{0, 0, 165, 60}));
  // The end: the box (0, 0)-(45, 60), from the top middle clockwise.
  const Figure s = Section(b);
  EXPECT_EQ(Box(s), (Rect{0, 0, 45, 60}));
  EXPECT_EQ(s.points[0], (Point{23, 0}));
  EXPECT_EQ(s.points[3], (Point{45, 30}));
  EXPECT_EQ(s.points[7], (Point{23, 60}));
  EXPECT_EQ(s.points[15], (Point{22, 0}));
  // Oval 40 x 100: an end 30 wide and 100 high, its ends rounded by 15.
  b.shape = 1;
  b.thickness = 40;
  b.width = 100;
  const Figure oval = Section(b);
  EXPECT_EQ(Box(oval), (Rect{0, 0, 30, 100}));
  EXPECT_EQ(std::vector<Point>(oval.points.begin(), oval.points.begin() + 8),
            (std::vector<Point>{{15, 0}, {23, 0}, {30, 9}, {30, 15}, {30, 85}, {30, 91}, {23, 100}, {15, 100}}));
  for (int kind : {8, 12, 13}) {
    b.kind = kind;
    EXPECT_EQ(Outline(b).points, Outline([&] {
                CDrawRectWireMarking w = b;
                w.kind = 7;
                return w;
              }()).points);
  }
}

// Corner sizes of 0 make sharp corners (control points on the end points); a rectangular cable
// without rounding is a plain rectangle around a wrap and a plain slanted box under a flag.
TEST_F(MarkingPreview, ZeroCornerSizesGiveSharpCorners) {
  CDrawRectWireMarking b = PFlag();
  b.autoLabelCornerRadius = 0;
  b.autoJointRadius = 0;
  const Figure o = Outline(b);
  // From the band's top edge round the flag to its bottom edge: every corner collapses.
  for (std::size_t i = 8; i < 32; ++i) {
    if (o.codes[i] == B) {
      EXPECT_EQ(o.points[i], o.points[(i - 1) / 4 * 4 + 3]) << i;
    }
  }
  EXPECT_EQ(o.points[12], (Point{130, 0}));
  EXPECT_EQ(o.points[20], (Point{630, 200}));

  b.kind = 7;
  b.shape = 2;
  b.thickness = 40;
  b.width = 60;
  b.cornerRadius = {0, 0};
  Figure s = Section(b);
  for (const Point& p : s.points) EXPECT_TRUE((p.x == 0 || p.x == 30) && (p.y == 0 || p.y == 60)) << p.x << "," << p.y;
  b.cornerRadius = {50, 50};  // no more than half the smaller side
  s = Section(b);
  EXPECT_EQ(s.points[0], (Point{15, 0}));
  EXPECT_EQ(s.points[3], (Point{30, 15}));

  // Under a flag: front edge 60 at the bottom, the back edge 21 (30 x sin 45) right and up.
  b.kind = 9;
  b.cornerRadius = {0, 0};
  s = Section(b);
  std::vector<Point> corners(s.points.begin(), s.points.end());
  std::sort(corners.begin(), corners.end(), [](Point a, Point c) { return a.y != c.y ? a.y < c.y : a.x < c.x; });
  corners.erase(std::unique(corners.begin(), corners.end()), corners.end());
  EXPECT_EQ(corners, (std::vector<Point>{{21, 0}, {81, 0}, {0, 21}, {60, 21}}));
  EXPECT_EQ(s.points.front(), s.points.back());
  b.cornerRadius = {10, 10};
  s = Section(b);
  EXPECT_EQ(s.points[0], (Point{14, 7}));  // 10 along the left edge from its top: 7 right, 7 up
  EXPECT_EQ(s.points[3], (Point{31, 0}));
  EXPECT_EQ(s.points[1], (Point{17, 5}));  // control 5 x cos 45 across, 4 x cos 45 up
}

TEST_F(MarkingPreview, TJointsAreMirrorImages) {
  for (int shape : {0, 1, 2, 3}) {
    CDrawRectWireMarking b;
    b.kind = 11;
    b.shape = shape;
    b.tapeWidth = 400;
    b.bandWidth = 100;
    b.distance = 150;
    b.flagLength = 300;
    b.jointRadius = {20, 20};
    b.labelCornerRadius = {30, 30};
    b.thickness = 40;
    b.width = 60;
    b.cornerRadius = {5, 5};
    b.circumference = 200;
    const Figure o = Outline(b, {100, 50, 900, 900});
    SCOPED_TRACE(shape);
    // The stem's edges at 250 and 350 around the middle 300; the head's bottom at 350.
    auto at = [&](Point p) { return std::find(o.points.begin(), o.points.end(), p) - o.points.begin(); };
    const auto left = at({250, 370}), right = at({370, 350});
    ASSERT_LT(left + 3, std::ptrdiff_t(o.points.size()));
    ASSERT_LT(right + 3, std::ptrdiff_t(o.points.size()));
    for (int i = 0; i <= 3; ++i) {
      const Point a = o.points[std::size_t(left + i)], m = o.points[std::size_t(right + 3 - i)];
      EXPECT_EQ(a.x - 300, 300 - m.x);
      EXPECT_EQ(a.y, m.y);
    }
    EXPECT_EQ(Box(o).top, 50);
    EXPECT_EQ(Box(o).left, 100);
    EXPECT_EQ(Box(o).right, 500);
  }
}

// Every builder writes one figure: a move first, a closing point last for the outline, the cut
// end back on its first point or on the side the fill closes, all within the outline's reach.
TEST_F(MarkingPreview, EveryBuilderWritesOneClosedFigure) {
  struct Case {
    int kind, shape;
    double thickness, width;
    std::size_t outline;
  } const cases[] = {
      {7, 0, 40, 60, 17},  {7, 1, 40, 60, 17},  {7, 2, 40, 60, 17},  {7, 3, 40, 60, 17},  {7, 1, 100, 40, 17},
      {9, 0, 40, 60, 24},  {9, 1, 40, 60, 25},  {9, 2, 40, 60, 28},  {9, 3, 40, 60, 24},  {9, 1, 100, 40, 27},
      {10, 0, 40, 60, 41}, {10, 1, 40, 60, 41}, {10, 2, 40, 60, 44}, {10, 3, 40, 60, 41}, {10, 1, 100, 40, 43},
      {11, 0, 40, 60, 41}, {11, 1, 40, 60, 41}, {11, 2, 40, 60, 44}, {11, 3, 40, 60, 41}, {11, 1, 100, 40, 43},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << "/" << c.shape << " " << c.thickness << "x" << c.width);
    CDrawRectWireMarking b = PFlag(c.shape);
    b.kind = c.kind;
    b.thickness = c.thickness;
    b.width = c.width;
    b.cornerRadius = {8, 8};
    b.circumference = 190;
    const Rect base{100, 200, 1100, 700};
    const Figure o = Outline(b, base);
    EXPECT_EQ(o.Filled(), c.outline);
    EXPECT_EQ(o.codes.front(), M);
    EXPECT_EQ(o.codes[o.Filled() - 1], C);
    EXPECT_EQ(std::count(o.codes.begin(), o.codes.end(), M), 1);
    EXPECT_EQ(std::count(o.codes.begin(), o.codes.end(), B) % 3, 0);
    const Figure s = Section(b, base);
    EXPECT_EQ(s.Filled(), s.points.size());
    EXPECT_EQ(s.codes.front(), M);
    EXPECT_EQ(std::count(s.codes.begin(), s.codes.end(), C), 0);
    // Seventeen points come back to the first; sixteen leave the fill its last straight side.
    if (s.points.size() == 17) {
      EXPECT_EQ(s.points.back(), s.points.front());
    } else {
      EXPECT_TRUE(s.points.back().x == s.points.front().x || s.points.back().y == s.points.front().y);
    }
    // The cut end lies on the outline's left part, and both start at the base's left and top.
    const Rect ob = Box(o), sb = Box(s);
    EXPECT_GE(sb.left, ob.left);
    EXPECT_GE(sb.top, ob.top);
    EXPECT_LE(sb.bottom, ob.bottom);
    EXPECT_GE(ob.left, base.left);
    EXPECT_GE(ob.top, base.top);
  }
}

// The sketch as the wizard's preview draws it: the label filled in its colour, the cable's end
// grey on top, nothing outside.
TEST_F(MarkingPreview, SketchDrawsTheLabelInItsColourAndTheCableEndGrey) {
  CDrawRectWireMarking b = PFlag();
  b.m_rcPosition = b.m_rcBase = Rect{10, 10, 700, 250};
  b.m_ptCenter = {355, 130};
  b.m_nOutputMode = 4;
  b.m_nColorIndex = 3;
  plat::Dc dc = plat::Dc::CreateRaster(720, 260);
  dc.FillSolidRect(Rect{0, 0, 720, 260}, RGB(255, 255, 255));
  b.Draw(dc);
  const COLORREF label = theApp().GetColorRgb(3);
  EXPECT_EQ(dc.GetPixel(400, 110), label);  // the flag
  EXPECT_EQ(dc.GetPixel(100, 110), label);  // the band
  EXPECT_EQ(dc.GetPixel(40, 85), RGB(128, 128, 128));  // the cable's end on the band's top edge
  EXPECT_EQ(dc.GetPixel(40, 150), label);  // the cable below it
  EXPECT_EQ(dc.GetPixel(100, 40), RGB(255, 255, 255));  // above the band
  EXPECT_EQ(dc.GetPixel(680, 240), RGB(255, 255, 255));
  // The cache keeps the figure drawn last: the cut end.
  EXPECT_EQ(b.outlinePointCount, 16);
  // "None" draws neither.
  b.m_nColorIndex = CDrawRectWireMarking::kNoFill;
  plat::Dc none = plat::Dc::CreateRaster(720, 260);
  none.FillSolidRect(Rect{0, 0, 720, 260}, RGB(255, 255, 255));
  b.Draw(none);
  EXPECT_EQ(none.GetPixel(40, 85), RGB(255, 255, 255));
  EXPECT_EQ(none.GetPixel(400, 110), RGB(255, 255, 255));
}

// The quarter arcs' control points lie 555/1000 of the way along the horizontal and 445/1000 along
// the vertical: on a cable end 150 across and 200 down a quarter, 83 and 89 (550 and 450 would give
// 82 and 90).
TEST_F(MarkingPreview, ArcControlPointsLieAtTheirShareOfEachSide) {
  CDrawRectWireMarking b;
  b.kind = 7;
  b.diameter = 400;
  b.tapeWidth = 120;
  const Figure s = Section(b, {0, 0, 4000, 1000});
  ASSERT_GE(s.Filled(), 4u);
  const Point a = s.points[0], c1 = s.points[1], c2 = s.points[2], e = s.points[3];
  ASSERT_EQ(e.x - a.x, 150) << "from the top middle";
  ASSERT_EQ(e.y - a.y, 200) << "to the right middle";
  EXPECT_EQ(c1, (Point{a.x + 83, a.y}));
  EXPECT_EQ(c2, (Point{e.x, e.y - 89}));
}

}  // namespace

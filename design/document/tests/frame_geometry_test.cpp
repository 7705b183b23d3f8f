// The base geometry every drawing object shares: placing, turning, mirroring, handle drags,
// tracking and hit testing, and the base drawing toolkit.

#include "design/document/geometry_helpers.h"
#include "design/document/tests/objects_fixture.h"
#include "platform/gdi/region.h"

namespace obj_test {
namespace {

using plat::Point;
using plat::Rect;

class FrameGeometry : public ObjectsTest {};

TEST_F(FrameGeometry, SetPositionAtAQuarterTurnTakesTheRectangleAsTheBoundingBox) {
  CFrame f(Rect{0, 0, 10, 10});
  f.m_nAngle = 90;
  f.SetPosition(0, 0, 100, 50);
  EXPECT_EQ(f.m_rcPosition, (Rect{0, 0, 100, 50}));
  EXPECT_EQ(f.m_ptCenter, (Point{50, 25}));
  EXPECT_EQ(f.m_rcBase.Width(), 50);
  EXPECT_EQ(f.m_rcBase.Height(), 100);
  EXPECT_EQ(f.m_rcBase.Center(), (Point{50, 25}));
  EXPECT_EQ(f.m_rcTrackPosition, f.m_rcPosition);
  EXPECT_EQ(f.m_rcTrackBase, f.m_rcBase);
}

TEST_F(FrameGeometry, MirrorAndQuarterTurnsChangeTheAngleAsTheyShould) {
  CFrame f(Rect{10, 20, 110, 70});
  f.Mirror(f.m_rcPosition);
  EXPECT_EQ(f.m_nAngle, 360);
  EXPECT_EQ(f.m_rcPosition, (Rect{10, 20, 110, 70}));
  EXPECT_EQ(f.m_rcBase, (Rect{10, 20, 110, 70}));
  EXPECT_TRUE(f.IsRotated());
  EXPECT_FALSE(f.IsTilted());

  struct Case {
    int from, to;
  };
  for (const Case c : {Case{0, 270}, Case{90, 0}, Case{270, 180}}) {
    CFrame g(Rect{0, 0, 100, 50});
    g.m_nAngle = c.from;
    g.Rotate90(g.m_rcPosition);
    EXPECT_EQ(g.m_nAngle, c.to) << c.from;
    EXPECT_EQ(g.m_nTrackAngle, c.to);
  }
}

TEST_F(FrameGeometry, MirrorInsideALargerBoxReflectsTheBase) {
  CFrame f(Rect{10, 0, 30, 10});
  f.Mirror(Rect{0, 0, 100, 100});
  EXPECT_EQ(f.m_rcBase, (Rect{70, 0, 90, 10}));
  EXPECT_EQ(f.m_ptCenter, (Point{80, 5}));
  EXPECT_EQ(f.m_rcPosition, f.m_rcTrackPosition);
}

// The handle drags of the base rule, by handle, pointer and keys.
TEST_F(FrameGeometry, HandleDragsTrackTheRectangleOfTheBaseRule) {
  struct Case {
    int handle, x, y;
    std::uint32_t flags;
    Rect tracked;
  } cases[] = {
      {5, 80, 30, 4, {0, 0, 80, 40}},     // the height follows the width
      {5, 80, 60, 4, {0, 0, 120, 60}},    // the width follows the height
      {5, 80, 30, 0, {0, 0, 80, 30}},
      {1, 150, 20, 0, {100, 20, 150, 50}},  // past the anchor: flipped, left edge stays at the old right
      {2, 999, 10, 0, {0, 10, 100, 50}},   // keeps the width
      {4, 120, 999, 0, {0, 0, 120, 50}},   // keeps the height
      {5, 60, 35, 8, {40, 15, 60, 35}},    // Ctrl: symmetric about the centre
      {8, -20, 0, 0, {-20, 0, 100, 50}},
  };
  for (const Case& c : cases) {
    CFrame f(Rect{0, 0, 100, 50});
    f.MoveHandleTo(c.handle, c.x, c.y, nullptr, c.flags);
    EXPECT_EQ(f.m_rcTrackPosition, c.tracked) << "handle " << c.handle << " to " << c.x << "," << c.y;
    EXPECT_EQ(f.m_rcPosition, (Rect{0, 0, 100, 50})) << "the drag changes only the tracking copy";
  }
}

TEST_F(FrameGeometry, CoordinateRangeEndsAt32000) {
  CFrame f;
  EXPECT_TRUE(f.IsInCoordinateRange({0, 0, 32000, 100}, 0, 0, 0));
  EXPECT_FALSE(f.IsInCoordinateRange({0, 0, 32001, 100}, 0, 0, 0));
  EXPECT_TRUE(f.IsInCoordinateRange({-32000, -32000, 0, 0}, 0, 0, 0));
  // Turned corners count: a 50000 square turned by 45 degrees reaches past 32000.
  EXPECT_FALSE(f.IsInCoordinateRange({-25000, -25000, 25000, 25000}, 0, 0, 45));

  // A drag that would leave the range is refused.
  CFrame g(Rect{0, 0, 100, 50});
  g.TrackRect({0, 0, 32001, 50}, nullptr);
  EXPECT_EQ(g.m_rcTrackBase, (Rect{0, 0, 100, 50}));
}

TEST_F(FrameGeometry, ZeroWidthObjectsAreHitWithinThreeUnits) {
  CFrame f(Rect{50, 0, 50, 100});
  EXPECT_TRUE(f.Intersects({52, 40, 53, 41}));
  EXPECT_TRUE(f.Intersects({46, 40, 48, 41}));
  EXPECT_FALSE(f.Intersects({54, 40, 60, 41}));
}

TEST_F(FrameGeometry, HitTestPrefersTheHigherHandleAndTheBodyOnlyUnselected) {
  CFrame f(Rect{0, 0, 4, 4});  // handle squares of 8 overlap
  EXPECT_EQ(f.HitTest(2, 2, nullptr, true), 8);
  EXPECT_EQ(f.HitTest(2, 2, nullptr, false), 1);
  CFrame g(Rect{0, 0, 100, 50});
  EXPECT_EQ(g.HitTest(100, 25, nullptr, false), 0) << "the right edge lies outside";
  EXPECT_EQ(g.HitTest(98, 52, nullptr, true), 5);
  EXPECT_EQ(g.HitTest(50, 25, nullptr, true), 0);
}

TEST_F(FrameGeometry, HandleCursorsOfTheBase) {
  CFrame f;
  const int expected[] = {kCursorSizeNWSE, kCursorSizeNS, kCursorSizeNESW, kCursorSizeWE, kCursorSizeNWSE,
                          kCursorSizeNS,   kCursorSizeNESW, kCursorSizeWE, kCursorRotation};
  for (int n = 1; n <= 9; ++n) EXPECT_EQ(f.GetHandleCursor(n), expected[n - 1]) << n;
  EXPECT_EQ(f.GetHandleCursor(12), kCursorSizeNWSE);
}

TEST_F(FrameGeometry, ScalingMapsTheBaseAndReportsWhetherAnythingChanged) {
  CTavikDoc doc;
  CFrame* f = doc.AddObject(std::make_unique<CFrame>(Rect{10, 10, 60, 40}));
  EXPECT_FALSE(f->ScaleRotatedToRect(nullptr, {0, 0, 100, 100}, {0, 0, 100, 100}));
  doc.SetModifiedFlag(false);
  // A drag tracks the new frame, the end of the drag applies it.
  f->TrackRect({10, 10, 110, 70}, nullptr);
  EXPECT_TRUE(f->ScaleRotatedToRect(nullptr, {10, 10, 110, 70}, {10, 10, 60, 40}));
  EXPECT_EQ(f->m_rcBase, (Rect{10, 10, 110, 70}));
  EXPECT_EQ(f->m_ptCenter, (Point{60, 40}));
  EXPECT_TRUE(doc.IsModified());

  // A degenerate old frame places the object at the new one without scaling.
  CFrame g(Rect{0, 0, 0, 0});
  EXPECT_TRUE(g.ScaleToRect(nullptr, {5, 5, 25, 15}, {0, 0, 0, 0}));
  EXPECT_EQ(g.m_rcPosition, (Rect{5, 5, 25, 15}));

  // At a quarter turn the position is what is scaled.
  CFrame h(Rect{0, 0, 10, 10});
  h.m_nAngle = h.m_nTrackAngle = 90;
  h.SetPosition(0, 0, 100, 50);
  EXPECT_TRUE(h.ScaleToRect(nullptr, {0, 0, 200, 100}, {0, 0, 100, 50}));
  EXPECT_EQ(h.m_rcPosition, (Rect{0, 0, 200, 100}));
  EXPECT_EQ(h.m_rcBase.Width(), 100);
  EXPECT_EQ(h.m_rcBase.Height(), 200);
}

TEST_F(FrameGeometry, EndTrackMovesOrScalesByTheSelectToolsMode) {
  TestView view;
  CFrame f(Rect{0, 0, 100, 50});
  f.MoveHandleTo(5, 200, 100, &view, 0);
  f.EndTrack(&view, 3);
  EXPECT_EQ(f.m_rcPosition, (Rect{0, 0, 200, 100}));
  EXPECT_EQ(f.m_rcBase, (Rect{0, 0, 200, 100}));
  ASSERT_EQ(view.invalidated.size(), 2u);
  EXPECT_EQ(view.invalidated[0], (Rect{0, 0, 100, 50}));
  EXPECT_EQ(view.invalidated[1], (Rect{0, 0, 200, 100}));

  CFrame g(Rect{0, 0, 100, 50});
  g.TrackRect({30, 40, 130, 90}, &view);
  g.EndTrack(&view, 2);
  EXPECT_EQ(g.m_rcPosition, (Rect{30, 40, 130, 90}));
  EXPECT_EQ(g.m_ptCenter, (Point{80, 65}));

  // Nothing tracked: nothing applied.
  view.invalidated.clear();
  g.EndTrack(&view, 3);
  EXPECT_TRUE(view.invalidated.empty());
}

TEST_F(FrameGeometry, TrackingDrawsTheRubberBandAndErasesItAgain) {
  TestView view;
  view.client = std::make_unique<plat::Dc>(plat::Dc::CreateRaster(200, 200));
  view.client->FillSolidRect({0, 0, 200, 200}, RGB(255, 255, 255));
  view.tracking = true;  // the first band has nothing to erase
  CFrame f(Rect{10, 10, 50, 50});
  f.TrackRect({10, 10, 100, 80}, &view);
  EXPECT_NE(view.client->GetPixel(60, 10), RGB(255, 255, 255));
  view.tracking = false;
  f.TrackRect({10, 10, 120, 90}, &view);
  EXPECT_EQ(view.client->GetPixel(60, 80), RGB(255, 255, 255)) << "the old band is erased";
  EXPECT_NE(view.client->GetPixel(60, 90), RGB(255, 255, 255));
}

TEST_F(FrameGeometry, DrawPathClosesFiguresOnlyWhereTheTypesSay) {
  auto draw = [](std::vector<Point> pts, std::vector<std::uint8_t> types) {
    plat::Dc dc = plat::Dc::CreateRaster(40, 40);
    dc.FillSolidRect({0, 0, 40, 40}, RGB(255, 255, 255));
    CFrame f;
    f.DrawPath(dc, pts.data(), types.data(), int(pts.size()));
    return dc;
  };
  // A closed triangle: the closing edge runs down the left side.
  plat::Dc closed = draw({{2, 2}, {30, 2}, {2, 30}}, {6, 2, 3});
  EXPECT_EQ(closed.GetPixel(2, 15), RGB(0, 0, 0));
  // One line, not closed, though its type carries the close bit.
  plat::Dc open = draw({{2, 2}, {30, 2}}, {6, 3});
  EXPECT_EQ(open.GetPixel(15, 2), RGB(0, 0, 0));
  EXPECT_EQ(open.GetPixel(2, 2), RGB(0, 0, 0));
  // A Bézier closed back to its start: the closing line from (2, 30) to (2, 2).
  plat::Dc bezier = draw({{2, 2}, {30, 2}, {30, 30}, {2, 30}}, {6, 4, 4, 5});
  EXPECT_EQ(bezier.GetPixel(2, 16), RGB(0, 0, 0));
  // A Bézier cut short draws nothing past its start.
  plat::Dc cut = draw({{2, 2}, {30, 2}}, {6, 4});
  EXPECT_EQ(cut.GetPixel(15, 2), RGB(255, 255, 255));
}

TEST_F(FrameGeometry, TheBaseMarksAnObjectThatDrawsNothingOfItsOwn) {
  plat::Dc dc = plat::Dc::CreateRaster(40, 40);
  dc.FillSolidRect({0, 0, 40, 40}, RGB(255, 255, 255));
  CFrame f(Rect{5, 5, 30, 30});
  f.Draw(dc);
  bool blue = false;
  for (int x = 5; x < 30; ++x) blue = blue || dc.GetPixel(x, 5) == RGB(0, 0, 255);
  EXPECT_TRUE(blue);
  EXPECT_EQ(dc.GetPixel(17, 17), RGB(255, 255, 255));
}

TEST_F(FrameGeometry, OutlineShapesNeedTheirClasses) {
  CFrame f(Rect{10, 20, 60, 40});
  std::unique_ptr<CFrame> pict = f.CreatePictObject();
  ASSERT_TRUE(pict);
  EXPECT_STREQ(pict->GetRuntimeClass()->name, "CDrawPict");
  EXPECT_EQ(pict->m_rcPosition, (Rect{10, 20, 60, 40}));
  f.m_rcBase = {0, 0, 5, 5};
  EXPECT_EQ(f.CreateCutShape()->m_rcPosition, (Rect{0, 0, 5, 5}));
  UnregisterOutlineShapes();
  EXPECT_FALSE(f.CreatePictObject());
  EXPECT_FALSE(f.CreateBorderingShape());
  EXPECT_FALSE(f.CreateCutShape());
}

// The rotation handle reads a full turn of 2π·1000 milliradians: straight below the centre is
// 270 degrees, not 269.
TEST_F(FrameGeometry, RotationHandleAnglesUseTheFullTurn) {
  CDrawRect r(Rect{0, 0, 100, 100});
  struct Case {
    int x, y, degrees;
  } cases[] = {{50, 500, 270}, {500, 50, 0}, {50, -500, 90}, {-500, 50, 180}, {500, 500, 315}, {500, 51, 360}};
  for (const Case& c : cases) EXPECT_EQ(r.RotationFromPoint(c.x, c.y, 0), c.degrees) << c.x << "," << c.y;
  EXPECT_EQ(PositiveAngleMilli(-1571), 4712);
}

}  // namespace
}  // namespace obj_test

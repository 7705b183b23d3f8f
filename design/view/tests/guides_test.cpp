// Alignment guides and equal-spacing snapping: the corrections of the examples (nearest candidate,
// first found on a tie, grid and guide distance switching snapping off, rotated objects, columns
// of equal gaps, objects over the selection left out) and the lines shown during a real drag.

#include <gtest/gtest.h>

#include "design/view/tests/view_fixture.h"

namespace view_test {
namespace {

class GuidesTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    view_->MoveWindow({0, 0, 1200, 900});
    doc_->m_pageLength = 2000;
    doc_->m_pageWidth = 1500;
    view_->OnInitialUpdate();
    view_->m_nGuideDistance = 10;  // 26 units at 100 %
  }
  CDrawRect* Selected(const plat::Rect& r) {
    CDrawRect* obj = AddRect(r);
    view_->Select(obj, false, false);
    return obj;
  }
};

TEST_F(GuidesTest, MoveSnapsToTheNearestLineAndTheFirstOnATie) {
  struct Case {
    int otherLeft;   // a line of the first other object, near the selection's left edge (100)
    int otherRight;  // a line of the second, near its right edge (300)
    int dx;
  };
  const Case cases[] = {{104, 297, -3}, {103, 297, 3}, {125, 330, 25}, {126, 327, 0} /* 26 units is outside the tolerance */, {60, 340, 0}};
  for (const Case& c : cases) {
    ClearObjects();
    // Wide objects: only one of each one's lines comes near the selection.
    AddRect({c.otherLeft, 1000, c.otherLeft + 1000, 1100});
    AddRect({c.otherRight - 1000, 1200, c.otherRight, 1300});
    Selected({100, 400, 300, 500});
    const plat::Point d = view_->SnapMoveToGuides({0, 0}, {0, 0});
    EXPECT_EQ(d, (plat::Point{c.dx, 0})) << c.otherLeft << " " << c.otherRight;
  }
}

TEST_F(GuidesTest, MoveAlignsAnEdgeWithAnotherObjectsEdgeOnBothAxes) {
  AddRect({500, 100, 700, 300});
  Selected({100, 400, 290, 610});
  // Moved by (215, -95): the right edge reaches 505 (other's left 500), the top 305 (bottom 300).
  EXPECT_EQ(view_->SnapMoveToGuides({215, -95}, {0, 0}), (plat::Point{-5, -5}));
}

TEST_F(GuidesTest, GridGuideDistanceAndRotationSwitchSnappingOff) {
  AddRect({500, 100, 700, 300});
  CDrawRect* s = Selected({100, 400, 305, 600});
  ASSERT_EQ(view_->SnapMoveToGuides({200, 0}, {0, 0}).x, -5);
  ASSERT_EQ(view_->SnapResizeToGuides({505, 600}, 5).x, -5);
  doc_->m_gridSnap = 1;
  EXPECT_EQ(view_->SnapMoveToGuides({200, 0}, {0, 0}), (plat::Point{0, 0}));
  doc_->m_gridSnap = 0;
  view_->m_nGuideDistance = 0;
  EXPECT_EQ(view_->SnapMoveToGuides({200, 0}, {0, 0}), (plat::Point{0, 0}));
  view_->m_nGuideDistance = 10;
  view_->m_bGuideLines = false;
  EXPECT_EQ(view_->SnapMoveToGuides({200, 0}, {0, 0}), (plat::Point{0, 0}));
  view_->m_bGuideLines = true;
  s->m_nAngle = 30;
  EXPECT_EQ(view_->SnapResizeToGuides({505, 600}, 5), (plat::Point{0, 0}));
  EXPECT_EQ(view_->SnapResizeToGuides({505, 600}, 9), (plat::Point{0, 0}));
}

TEST_F(GuidesTest, EqualSpacingRepeatsTheColumnsGap) {
  struct Case {
    int distance;       // guide distance in pixels
    bool overSelection;  // an object lying wholly over the selection
    int dy;
  };
  // Centres 150, 250, 350; the selection's centre 446 is 96 below the last: 4 units short.
  const Case cases[] = {{10, false, 4}, {1, false, 0}, {10, true, 4}};
  for (const Case& c : cases) {
    ClearObjects();
    view_->m_nGuideDistance = c.distance;
    AddRect({100, 100, 300, 200});
    AddRect({100, 200, 300, 300});
    AddRect({100, 300, 300, 400});
    if (c.overSelection) AddRect({0, 380, 1000, 510});  // centre 445: it would break the gaps
    Selected({150, 396, 250, 496});
    EXPECT_EQ(view_->SnapMoveToEqualSpacing({0, 0}, {0, 0}), (plat::Point{0, c.dy})) << c.distance;
  }
  // A column of one gives nothing.
  ClearObjects();
  AddRect({100, 100, 300, 200});
  Selected({150, 396, 250, 496});
  EXPECT_EQ(view_->SnapMoveToEqualSpacing({0, 0}, {0, 0}), (plat::Point{0, 0}));
}

TEST_F(GuidesTest, EqualSpacingBetweenTwoNeighboursCentresTheSelection) {
  AddRect({100, 100, 300, 200});  // centre 150
  AddRect({100, 500, 300, 600});  // centre 550
  // The selection's centre 340 lies 10 below the middle (350) of its two neighbours.
  Selected({150, 300, 250, 380});
  EXPECT_EQ(view_->SnapMoveToEqualSpacing({0, 0}, {0, 0}), (plat::Point{0, 10}));
}

TEST_F(GuidesTest, DragShowsGuideLinesAndSpacingMarkersAndTheReleaseRemovesThem) {
  CDrawRect* other = AddRect({600, 200, 800, 400});
  CDrawRect* moved = AddRect({100, 600, 300, 800});
  // Drag the lower object up so that its top reaches the other's top within the distance.
  const plat::Point from = At({200, 700});
  Press(from);
  Move({from.x + 5, from.y - 2});
  const plat::Point to = At({200, 700 - 398});
  Move(to);
  EXPECT_EQ(moved->m_rcTrackBase.top, 200) << "snapped to the other's top";
  bool horizontal = false;
  for (const auto& line : view_->GetShownGuides()) {
    if (!line.spacing && line.from.y == 200 && line.to.y == 200) {
      horizontal = true;
      EXPECT_LE(line.from.x, moved->m_rcTrackBase.left);
      EXPECT_GE(line.to.x, other->m_rcTrackPosition.right);
    }
  }
  EXPECT_TRUE(horizontal);
  // The guide is on screen in the guide colour.
  const std::uint32_t mid = Pixel(At({450, 200}));
  EXPECT_NE(mid, 0x808080u);
  Release(to);
  EXPECT_EQ(moved->m_rcBase.top, 200);
  view_->ScreenPicture();
  EXPECT_TRUE(view_->GetShownGuides().empty());
  EXPECT_EQ(Pixel(At({450, 200})), 0x808080u);
}

TEST_F(GuidesTest, DragBelowAColumnShowsBlueSpacingMarkers) {
  AddRect({100, 100, 300, 200});
  AddRect({100, 200, 300, 300});
  AddRect({100, 300, 300, 400});
  CDrawRect* moved = AddRect({120, 700, 280, 800});
  const plat::Point from = At({200, 750});
  Press(from);
  Move({from.x + 1, from.y - 3});
  Move(At({200, 750 - 296}));  // centre 454: 4 units beyond a gap of 100
  EXPECT_EQ(moved->m_rcTrackBase.top, 400);
  int dotted = 0, arrows = 0;
  for (const auto& line : view_->GetShownGuides()) {
    if (!line.spacing) continue;
    if (line.dotted) ++dotted;
    else ++arrows;
  }
  EXPECT_EQ(dotted, 4) << "a dotted line from each of the four objects";
  EXPECT_GE(arrows, 3 * 5) << "three gaps, each a line with two arrowheads";
  Release(At({200, 750 - 296}));
}

}  // namespace
}  // namespace view_test

namespace view_test {
namespace {

TEST_F(GuidesTest, HandleDragSnapsTheMovedEdgeTwiceAsFarAsTheCentre) {
  AddRect({100, 100, 300, 200});  // centre 150
  AddRect({100, 200, 300, 300});  // centre 250
  AddRect({100, 300, 300, 400});  // centre 350
  Selected({150, 420, 250, 470});
  struct Case {
    int handle;
    int y;  // where the handle is dragged
    int dy;
  };
  // Bottom edge at 476: centre 448 is 2 short of a gap of 100, so the edge moves 4.
  // Top edge at 416 with bottom 470: centre 443, 7 short: the edge moves 14.
  const Case cases[] = {{6, 476, 4}, {5, 476, 4}, {2, 416, 14}, {4, 476, 0}, {8, 476, 0}, {9, 476, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(view_->SnapResizeToEqualSpacing({200, c.y}, c.handle, {0, 0}), (plat::Point{0, c.dy})) << c.handle;
  }
}

TEST_F(GuidesTest, HandleDragCentresBetweenNeighboursOnlyWhenTheirCentresSumToAnEvenUnit) {
  AddRect({100, 100, 300, 200});  // centre 150
  CDrawRect* below = AddRect({100, 500, 300, 600});
  Selected({150, 300, 250, 380});
  struct Case {
    plat::Rect below;
    int dy;
  };
  // Bottom edge dragged to 390: centre 345. Between centres 150 and 550 the middle is 350, so the
  // edge moves twice the 5 short; with 551 the sum 701 is odd and the pair offers nothing.
  const Case cases[] = {{{100, 500, 300, 600}, 10}, {{100, 501, 300, 601}, 0}};
  for (const Case& c : cases) {
    below->m_rcPosition = below->m_rcTrackPosition = c.below;
    EXPECT_EQ(view_->SnapResizeToEqualSpacing({200, 390}, 6, {0, 0}), (plat::Point{0, c.dy})) << c.below.top;
  }
}

}  // namespace
}  // namespace view_test

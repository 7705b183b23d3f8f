// Text box with border handles and tracking: the cursor of each handle as the box turns, the
// rectangle a handle drag asks for (anchor, aspect, centre, minimum size), the rubber band's
// minimum size and rotation, the square cut frame after a drag, and the frame following the text
// of a turned automatically sized box.

#include <cmath>

#include "design/bordertext/tests/frame_text_fixture.h"
#include "design/document/document_view.h"

namespace frame_text_test {
namespace {

using plat::Point;
using plat::Rect;

class FrameTextTrack : public FrameTextTest {
 protected:
  // A "Border" box with margins 5 and a border line of 2 on `base`.
  static std::unique_ptr<CDrawFrameText> Bordered(const Rect& base) {
    auto t = Make(u"ab", base, 20);
    t->m_nFrameStyle = 1;
    t->m_dMarginH = t->m_dMarginV = 5.0;
    t->m_dBorderWidth = 2.0;
    return t;
  }
};

TEST_F(FrameTextTrack, CursorsTurnWithTheBox) {
  struct Case {
    int angle, handle, cursor;
  } cases[] = {{0, 2, kCursorSizeNS},   {21, 2, kCursorSizeNS},      {22, 2, kCursorSizeNWSE}, {90, 2, kCursorSizeWE},
               {0, 1, kCursorSizeNWSE}, {0, 3, kCursorSizeNESW},     {0, 8, kCursorSizeWE},    {0, 9, kCursorRotation},
               {0, 0, kCursorCross},    {0, 10, kCursorCross}};
  for (const Case& c : cases) {
    auto t = Bordered({0, 0, 100, 50});
    t->m_nTrackAngle = c.angle;
    EXPECT_EQ(t->GetHandleCursor(c.handle), c.cursor) << c.angle << " " << c.handle;
  }
}

TEST_F(FrameTextTrack, AHandleDragAsksForItsRectangle) {
  struct Case {
    int handle;
    Point to;
    std::uint32_t flags;
    int style;
    Rect expected;
  } cases[] = {
      {5, {150, 90}, 0, 1, {0, 0, 150, 90}},
      {5, {150, 90}, 4, 1, {0, 0, 180, 90}},       // H / W = 0.6 > 0.5: W = 90 / 0.5
      {1, {120, 60}, 0, 1, {100, 50, 120, 64}},    // past the opposite corner, raised to 14
      {5, {3, 3}, 0, 1, {0, 0, 14, 14}},           // never below the margins and the border line
      {5, {3, 3}, 0, 0, {0, 0, 10, 10}},
      {2, {30, -40}, 0, 1, {0, -40, 100, 50}},     // the top edge: the width stays
      {8, {-20, 10}, 0, 1, {-20, 0, 100, 50}},     // the left edge: the height stays
      {5, {150, 75}, 8, 1, {-50, -25, 150, 75}},   // about the centre, the distance doubled
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.handle * 100 + int(c.flags) * 10 + c.style);
    auto t = Bordered({0, 0, 100, 50});
    t->m_nFrameStyle = c.style;
    EXPECT_EQ(t->ComputeResizeRect(c.handle, c.to.x, c.to.y, c.flags), c.expected);
  }
}

// The rubber band keeps the minimum size with the edge that did not move, turns with a rotation
// drag (snapped to 15 degrees with Shift), and a rotation that would leave the coordinate range
// changes nothing.
TEST_F(FrameTextTrack, TheRubberBandKeepsItsMinimumAndTurns) {
  auto t = Bordered({100, 100, 300, 200});
  t->TrackRect({100, 100, 110, 110}, nullptr);
  EXPECT_EQ(t->m_rcTrackBase, (Rect{100, 100, 114, 114}));
  t = Bordered({100, 100, 300, 200});
  t->TrackRect({100, 190, 300, 200}, nullptr);
  EXPECT_EQ(t->m_rcTrackBase, (Rect{100, 186, 300, 200})) << "the bottom edge stayed";
  t = Bordered({100, 100, 300, 200});
  t->m_nFrameStyle = 0;
  t->TrackRect({100, 100, 105, 105}, nullptr);
  EXPECT_EQ(t->m_rcTrackBase, (Rect{100, 100, 110, 110}));

  struct Case {
    Point to;
    std::uint32_t flags;
    int angle;
  } cases[] = {{{500, 150}, 0, 0}, {{200, -200}, 0, 90}, {{400, 150 - 28}, 4, 15}, {{400, 150 + 28}, 4, 345}};
  for (const Case& c : cases) {
    auto r = Bordered({100, 100, 300, 200});
    r->m_nTrackAngle = 7;
    r->MoveHandleTo(RotationHandle, c.to.x, c.to.y, nullptr, c.flags);
    EXPECT_EQ(r->m_nTrackAngle, c.angle) << c.to.x << "," << c.to.y;
  }
  auto far = Bordered({31800, 100, 31990, 1100});
  far->MoveHandleTo(RotationHandle, far->m_ptCenter.x, far->m_ptCenter.y - 100, nullptr, 0);
  EXPECT_EQ(far->m_nTrackAngle, 0) << "turned, it would pass 32000";
}

// After a drag the square cut frame is the new box widened by the cut spacings, turned like it,
// and stays a cut.
TEST_F(FrameTextTrack, TheSquareCutFrameFollowsADrag) {
  auto t = Bordered({100, 100, 300, 200});
  t->m_bSquareCut = 1;
  t->m_nOutputMode = 1;
  t->MoveHandleTo(5, 400, 300, nullptr, 0);
  t->EndTrack(nullptr, 1);
  EXPECT_EQ(t->m_rcBase, (Rect{100, 100, 400, 300}));
  EXPECT_EQ(t->m_pCutFrame->m_rcBase, (Rect{80, 80, 420, 320}));
  EXPECT_EQ(t->m_pCutFrame->m_nOutputMode, 2);
  t->MoveHandleTo(RotationHandle, 250, 50, nullptr, 0);
  t->EndTrack(nullptr, 3);
  EXPECT_EQ(t->m_nAngle, 90);
  EXPECT_EQ(t->m_pCutFrame->m_nAngle, 90);
  EXPECT_EQ(t->m_pCutFrame->m_rcPosition.Width(), 640 - 400) << "turned a quarter: its height across";
}

// A fixed box keeps its geometry when the frame follows the text; an automatically sized box
// turned by 30 degrees grows to the right in its own turned frame, its turned top-left corner
// staying where it was.
TEST_F(FrameTextTrack, AnAutomaticBoxGrowsAroundItsText) {
  auto fixed = Bordered({100, 100, 300, 200});
  fixed->FitFrameToText();
  EXPECT_EQ(fixed->m_rcBase, (Rect{100, 100, 300, 200}));

  auto t = Bordered({1000, 1000, 1100, 1040});
  t->m_bFixedSize = 0;
  t->m_nAngle = t->m_nTrackAngle = 30;
  t->m_ptCenter = t->m_ptTrackCenter = {1050, 1020};
  std::array<Point, 4> corners = {Point{1000, 1000}, Point{1100, 1000}, Point{1100, 1040}, Point{1000, 1040}};
  t->RotatePoints(corners.data(), 4, 1050, 1020, 30);
  t->m_ptCorners = corners;
  const Point topLeft = corners[0];
  t->m_strText = u"abcdefgh";
  t->m_nTextLength = 8;
  t->FitFrameToText();
  EXPECT_GT(t->m_rcBase.Width(), 100) << "the text needs more room";
  EXPECT_EQ(t->m_ptCorners[0], topLeft);
  const Rect& b = t->m_rcBase;
  std::array<Point, 4> again = {Point{b.left, b.top}, Point{b.right, b.top}, Point{b.right, b.bottom},
                                Point{b.left, b.bottom}};
  t->RotatePoints(again.data(), 4, t->m_ptCenter.x, t->m_ptCenter.y, 30);
  EXPECT_LE(std::abs(again[0].x - topLeft.x) + std::abs(again[0].y - topLeft.y), 2) << "the new box turns onto it";
  for (const Point& p : again) {
    EXPECT_GE(p.x, t->m_rcPosition.left - 1);
    EXPECT_LE(p.x, t->m_rcPosition.right + 1);
  }
}

}  // namespace
}  // namespace frame_text_test

// Text box handles and tracking: the handle drag rule, rotation in whole degrees with the
// 15-degree snap, cursors turned with the box, the rubber band that erases itself, and the end of
// a drag moving the square cut frame along.

#include <cmath>

#include "design/document/document_view.h"
#include "design/text/tests/text_fixture.h"
#include "platform/gdi/dc.h"

namespace text_test {
namespace {

using plat::Point;
using plat::Rect;

// A view whose client area is a raster in document units.
class RasterView : public CDocumentView {
 public:
  RasterView() : client(plat::Dc::CreateRaster(600, 400)) { client.FillSolidRect({0, 0, 600, 400}, kWhite); }
  std::unique_ptr<plat::Dc> CreateClientDc() override {
    return std::make_unique<plat::Dc>(plat::Dc::CreateOnBitmap(client.GetCurrentBitmap()));
  }
  bool GetTrackingFlag() const override { return firstBand; }
  void InvalidateDocRect(const Rect& r) override { invalidated.push_back(r); }
  int Inked() const {
    int n = 0;
    for (int y = 0; y < 400; ++y)
      for (int x = 0; x < 600; ++x) n += client.GetPixel(x, y) != kWhite;
    return n;
  }
  static constexpr COLORREF kWhite = RGB(255, 255, 255);
  plat::Dc client;
  bool firstBand = false;
  std::vector<Rect> invalidated;
};

class TextTracking : public TextTest {
 protected:
  void SetUp() override {
    TextTest::SetUp();
    RegisterTestShapes();
  }
  void TearDown() override { UnregisterTestShapes(); }
};

TEST_F(TextTracking, HandleDragsFollowTheAnchorsAndFlags) {
  struct Case {
    int handle;
    Point to;
    std::uint32_t flags;
    Rect expect;
  } cases[] = {
      {5, {300, 100}, 4, {0, 0, 300, 150}},      // aspect kept: 200 x 100 -> 300 x 150
      {5, {300, 100}, 0, {0, 0, 300, 100}},
      {5, {100, 300}, 4, {0, 0, 600, 300}},      // the taller side wins
      {4, {350, 999}, 0, {0, 0, 350, 100}},      // the right middle never changes the height
      {6, {999, 250}, 4, {0, 0, 200, 250}},      // the bottom middle never changes the width
      {1, {-50, -20}, 0, {-50, -20, 200, 100}},  // anchored at the bottom right
      {2, {77, -30}, 0, {0, -30, 200, 100}},
      {8, {250, 40}, 0, {200, 0, 250, 100}},     // past the anchor: flipped to its right
      {5, {150, 75}, 8, {50, 25, 150, 75}},      // about the centre (100, 50)
      {7, {-100, 300}, 8, {-100, -200, 300, 300}},
  };
  for (const Case& c : cases) {
    CDrawText t(Rect{0, 0, 200, 100});
    EXPECT_EQ(t.MoveHandleRect(c.handle, c.to, c.flags), c.expect) << c.handle << " " << c.flags;
  }
  // A turned box takes the point back into its own frame first.
  CDrawText turned(Rect{0, 0, 200, 100});
  turned.m_nAngle = 90;
  // (100, 50) is the centre; a point 150 above it lies 150 along the box's own x axis.
  EXPECT_EQ(turned.MoveHandleRect(4, {100, -100}, 0), (Rect{0, 0, 250, 100}));
}

TEST_F(TextTracking, RotationReadsWholeDegreesAndSnapsToFifteen) {
  struct Case {
    int degrees;
    std::uint32_t flags;
    int expect;
  } cases[] = {{0, 0, 0},   {90, 0, 90},  {52, 4, 45},  {53, 4, 60},  {353, 4, 0},
               {270, 0, 270}, {200, 0, 200}, {7, 4, 0}, {8, 4, 15}, {37, 0, 37}};
  CDrawText t(Rect{-1000, -1000, 1000, 1000});
  for (const Case& c : cases) {
    const double a = c.degrees * 3.141592653589793 / 180;
    const Point p{int(std::lround(10000 * std::cos(a))), int(std::lround(-10000 * std::sin(a)))};
    EXPECT_EQ(t.RotationFromPoint(p.x, p.y, c.flags), c.expect) << c.degrees;
  }
  // Dragging the rotation handle turns the band; the same angle again does nothing.
  RasterView view;
  t.m_rcBase = t.m_rcTrackBase = {100, 100, 300, 200};
  t.m_ptCenter = t.m_ptTrackCenter = {200, 150};
  t.MoveHandleTo(RotationHandle, 200, -1000, &view, 0);
  EXPECT_EQ(t.m_nTrackAngle, 90);
  EXPECT_EQ(t.m_nAngle, 0) << "only the tracking copies change during a drag";
  EXPECT_EQ(t.m_rcTrackPosition, (Rect{150, 50, 250, 250}));
}

TEST_F(TextTracking, CursorsTurnWithTheBox) {
  struct Case {
    int angle, handle, cursor;
  } cases[] = {
      {0, 1, kCursorSizeNWSE},  {0, 2, kCursorSizeNS},   {0, 3, kCursorSizeNESW}, {0, 4, kCursorSizeWE},
      {30, 2, kCursorSizeNWSE}, {21, 2, kCursorSizeNS},  {22, 2, kCursorSizeNWSE}, {90, 4, kCursorSizeNS},
      {0, 9, kCursorRotation},  {45, 9, kCursorRotation}, {0, 0, kCursorCross},   {0, 12, kCursorCross},
  };
  for (const Case& c : cases) {
    CDrawText t(Rect{0, 0, 200, 100});
    t.m_nTrackAngle = c.angle;
    EXPECT_EQ(t.GetHandleCursor(c.handle), c.cursor) << c.angle << " " << c.handle;
  }
}

TEST_F(TextTracking, TheRubberBandErasesItselfAndStaysInRange) {
  RasterView view;
  CDrawText t(Rect{100, 100, 300, 200});
  t.m_strFaceName = u"Liberation Sans";
  t.m_strText = u"Cut";
  t.m_nCharCount = 3;
  t.m_rcText = t.m_rcBase;
  t.m_nOutputMode = 2;  // cut only: the letters ride in the band
  view.firstBand = true;
  t.TrackRect({120, 100, 320, 200}, &view);
  const int first = view.Inked();
  EXPECT_GT(first, 600) << "the band and the letters";
  view.firstBand = false;
  t.TrackRect({140, 150, 340, 250}, &view);
  EXPECT_EQ(t.m_rcTrackBase, (Rect{140, 150, 340, 250}));
  EXPECT_EQ(t.m_ptTrackCenter, (Point{240, 200}));
  // Back where it was: the second band erased, the client exactly as after the first.
  t.TrackRect({120, 100, 320, 200}, &view);
  EXPECT_EQ(view.Inked(), first);
  EXPECT_FALSE(t.DrawTrackOutline(&view, {0, 0, 1, 1}, 0, 7, false)) << "an unknown mode draws nothing";
  EXPECT_EQ(view.Inked(), first);
  // A move that would put a corner beyond the coordinate range is not tracked.
  CDrawText edge(Rect{31800, 0, 31900, 100});
  edge.ApplyTrackRect({31800, 0, 32100, 100}, &view);
  EXPECT_EQ(edge.m_rcTrackBase, (Rect{31800, 0, 31900, 100}));
}

TEST_F(TextTracking, EndOfADragMovesTheSquareCutFrameAlong) {
  RasterView view;
  CDrawText t(Rect{100, 100, 300, 200});
  t.m_bSquareCut = 1;
  t.UpdateSquareCut();
  t.TrackRect({150, 100, 350, 200}, nullptr);
  t.EndTrack(&view, 2);
  EXPECT_EQ(t.m_rcBase, (Rect{150, 100, 350, 200}));
  EXPECT_EQ(t.m_pCutFrame->m_rcPosition, (Rect{130, 80, 370, 220}));
  ASSERT_GE(view.invalidated.size(), 2u);
  EXPECT_EQ(view.invalidated.front(), (Rect{80, 80, 320, 220})) << "the frame where it was";
  EXPECT_EQ(view.invalidated.back(), (Rect{130, 80, 370, 220})) << "and where it went";
}

}  // namespace
}  // namespace text_test

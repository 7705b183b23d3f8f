// Coordinates of the layout view: the zoom step tables, the screen mapping, the 16-bit fit test,
// the scroll ranges over the canvas, snapping to the grid and the size read-out.

#include <gtest/gtest.h>

#include "design/view/tests/view_fixture.h"
#include "platform/ui/message_box.h"
#include "platform/ui/ui_types.h"

namespace view_test {
namespace {

TEST(ZoomSteps, PresetsStepToTheirNeighboursAndOtherZoomsStay) {
  struct Case {
    int from, up, down;
  };
  const Case cases[] = {{10, 25, 10},   {25, 50, 10},   {50, 75, 25},   {75, 100, 50},  {100, 150, 75},
                        {150, 200, 100}, {200, 400, 150}, {400, 800, 200}, {800, 800, 400}, {120, 120, 120}};
  for (const Case& c : cases) {
    EXPECT_EQ(CScaleScrollView::ZoomStepUp(c.from), c.up) << c.from;
    EXPECT_EQ(CScaleScrollView::ZoomStepDown(c.from), c.down) << c.from;
  }
}

TEST(GridSnap, CoordinatesGoToTheNearerInchRoundedLine) {
  struct Case {
    int pitch, v, snapped;
  };
  // Pitch 50 is 0.20 inch: lines at 0, 51, 102, 152 ...; 254 is one inch.
  const Case cases[] = {{50, 30, 51},  {50, 25, 0},   {50, -30, -51}, {50, 51, 51},   {50, 0, 0},
                        {50, 76, 51},  {50, 77, 102}, {50, 127, 102}, {50, 128, 152}, {50, -77, -102},
                        {254, 127, 0}, {254, 128, 254}, {254, 600, 508}, {254, 635, 508}, {254, 636, 762}};
  for (const Case& c : cases) EXPECT_EQ(SnapCoordinate(c.v, c.pitch), c.snapped) << c.pitch << " " << c.v;
  for (auto [k, line] : {std::pair{1, 51}, {2, 102}, {3, 152}, {4, 203}, {5, 254}, {-2, -102}}) {
    EXPECT_EQ(GridLine(50, k), line) << k;
  }
}

TEST(SizeText, InchesToTwoDecimals) {
  EXPECT_EQ(FormatInchPair(100, 50), u"X=0.39 Y=0.20");
  EXPECT_EQ(FormatInchPair(254, 2540), u"X=1.00 Y=10.00");
}

class MappingTest : public ViewTest {};

TEST_F(MappingTest, ScreenMappingAtOneHundredPercentAndScrolled) {
  EXPECT_EQ(view_->DocToClient(plat::Point{254, 254}), (plat::Point{146, 146}));
  EXPECT_EQ(view_->DocToClient(plat::Point{0, 0}), (plat::Point{50, 50}));
  EXPECT_EQ(view_->ClientToDoc(plat::Point{146, 146}), (plat::Point{254, 254}));
  view_->ScrollToDevicePos(30, 40);
  EXPECT_EQ(view_->DocToClient(plat::Point{254, 254}), (plat::Point{116, 106}));
  // A client rectangle goes over corner by corner and is normalised on the way back.
  EXPECT_EQ(view_->DocToClient(plat::Rect{254, 254, 0, 0}), (plat::Rect{20, 10, 116, 106}));
  // The other way the corners keep their order.
  EXPECT_EQ(view_->ClientToDoc(plat::Rect{116, 106, 20, 10}), (plat::Rect{254, 254, 0, 0}));
}

TEST_F(MappingTest, PageFitsTheSixteenBitRangeUpToTheLastUnit) {
  struct Case {
    int length;
    double zoom;
    bool fits;
  };
  // 96 pixels per inch: 800 % maps 254 units onto 768 pixels, 400 % onto 384.
  const Case cases[] = {{10836, 800, true}, {10837, 800, false}, {21673, 400, true},
                        {21674, 400, false}, {30000, 100, true},  {30000, 200, true}, {30000, 400, false}};
  for (const Case& c : cases) EXPECT_EQ(view_->CheckZoomFits(c.length, 100, c.zoom), c.fits) << c.length << " " << c.zoom;
}

TEST_F(MappingTest, ScrollRangesCoverTheCanvasPlusTheBarAndATenth) {
  const plat::Rect client = view_->GetClientRect();
  // The canvas of 30000 units is 11339 pixels at 100 %, from the 50-pixel margin on.
  const int m = 50 + 11339 + 50 - client.Width() + 17;
  const plat::ScrollInfo h = view_->GetScrollInfo(plat::SB_HORZ);
  EXPECT_EQ(h.min, 0);
  EXPECT_EQ(h.max, m + m / 10);
  EXPECT_EQ(int(h.page), m / 10);
  // At 10 % the canvas (1063 pixels) is smaller than a wide window: only the bar's size is left.
  view_->MoveWindow({0, 0, 1400, 700});
  view_->SetZoomPercent(10);
  const plat::ScrollInfo small = view_->GetScrollInfo(plat::SB_HORZ);
  EXPECT_EQ(small.max, 17 + 1);
  EXPECT_EQ(int(small.page), 1);
}

TEST_F(MappingTest, ScrollActionsMoveByLineAndPageStepsWithinTheLimit) {
  view_->SetLogicalSize(1000, 1000);  // 378 pixels: page step 37, line step 3
  EXPECT_EQ(view_->GetPageStep(), (plat::Size{37, 37}));
  EXPECT_EQ(view_->GetLineStep(), (plat::Size{3, 3}));
  view_->DoScroll(plat::SB_HORZ, plat::SB_LINEDOWN, 0);
  EXPECT_EQ(view_->GetScrollPosition().x, 3);
  view_->DoScroll(plat::SB_HORZ, plat::SB_PAGEDOWN, 0);
  EXPECT_EQ(view_->GetScrollPosition().x, 40);
  view_->DoScroll(plat::SB_HORZ, plat::SB_PAGEUP, 0);
  view_->DoScroll(plat::SB_HORZ, plat::SB_PAGEUP, 0);
  EXPECT_EQ(view_->GetScrollPosition().x, 0);
  view_->DoScroll(plat::SB_VERT, plat::SB_BOTTOM, 0);
  EXPECT_EQ(view_->GetScrollPosition().y, view_->GetScrollLimit(plat::SB_VERT));
  view_->DoScroll(plat::SB_VERT, plat::SB_THUMBTRACK, 100);
  EXPECT_EQ(view_->GetScrollPosition().y, 100);
}

TEST_F(MappingTest, SnapToGridOnlyWhileTheDocumentSnaps) {
  plat::Point p{30, -30};
  view_->SnapToGrid(p);
  EXPECT_EQ(p, (plat::Point{30, -30}));
  doc_->m_gridSnap = 1;
  view_->SnapToGrid(p);
  EXPECT_EQ(p, (plat::Point{51, -51}));
  // A label file's pitch of 0 has no grid lines to go to.
  doc_->m_gridPitch = 0;
  p = {30, -30};
  view_->SnapToGrid(p);
  EXPECT_EQ(p, (plat::Point{30, -30}));
}

TEST_F(MappingTest, ZoomCommandsStepAndRefuseAtTheEnds) {
  struct Case {
    int from;
    unsigned command;
    int to;
  };
  const Case cases[] = {{100, ID_VIEW_ZOOM_UP, 150},  {800, ID_VIEW_ZOOM_UP, 800},   {10, ID_VIEW_ZOOM_DOWN, 10},
                        {120, ID_VIEW_ZOOM_UP, 120},  {120, ID_VIEW_ZOOM_DOWN, 120}, {400, ID_VIEW_ZOOM_DOWN, 200},
                        {150, ID_VIEW_ZOOM_100, 100}, {100, ID_VIEW_ZOOM_100, 100}};
  for (const Case& c : cases) {
    view_->SetZoomPercent(c.from);
    ASSERT_EQ(doc_->m_zoom, c.from);
    view_->RouteCommand(c.command);
    EXPECT_EQ(doc_->m_zoom, c.to) << c.from << " " << c.command;
    EXPECT_EQ(view_->GetZoom(), c.to) << c.from << " " << c.command;
  }
  plat::CmdUI up(ID_VIEW_ZOOM_UP), down(ID_VIEW_ZOOM_DOWN);
  view_->SetZoomPercent(800);
  view_->UpdateCommand(up);
  EXPECT_FALSE(up.enabled());
  view_->SetZoomPercent(10);
  view_->UpdateCommand(down);
  EXPECT_FALSE(down.enabled());
}

TEST_F(MappingTest, ZoomThatDoesNotFitIsRefusedWithAMessage) {
  doc_->m_pageLength = 30000;
  int shown = 0;
  plat::ScopedMessageBoxHook hook([&](const plat::MessageBoxRequest& request) {
    ++shown;
    EXPECT_EQ(request.text, u"Zoom-in failed.");
    return plat::IDOK;
  });
  view_->SetZoomPercent(400);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(doc_->m_zoom, 100);
}

TEST_F(MappingTest, ZoomKeepsTheSameDocumentPointInPlace) {
  const plat::Rect client = view_->GetClientRect();
  // The point kept is the window's centre less the page margin.
  const plat::Point centre{client.Width() / 2 - 50, client.Height() / 2 - 50};
  const plat::Point before = view_->ClientToDoc(centre);
  view_->SetZoomPercent(200);
  const plat::Point after = view_->ClientToDoc(centre);
  EXPECT_NEAR(after.x, before.x, 3);
  EXPECT_NEAR(after.y, before.y, 3);
}

}  // namespace
}  // namespace view_test

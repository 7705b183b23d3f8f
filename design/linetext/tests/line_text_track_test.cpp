// Line text handles and tracking: the six guide-line handles (plain, mirrored, turned), cursors
// turning with the box, guide-line drags kept within the box and off the other line, the rubber
// band of every drag erasing itself, and the tracker's yellow squares.

#include "design/document/document_view.h"
#include "design/linetext/tests/line_text_fixture.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/recording_backend.h"

namespace line_text_test {
namespace {

using plat::Point;
using plat::Rect;

// A view whose client area is a raster in document units.
class RasterView : public CDocumentView {
 public:
  RasterView() : client(plat::Dc::CreateRaster(700, 500)) { client.FillSolidRect({0, 0, 700, 500}, kWhite); }
  std::unique_ptr<plat::Dc> CreateClientDc() override {
    ++clientDcs;
    return std::make_unique<plat::Dc>(plat::Dc::CreateOnBitmap(client.GetCurrentBitmap()));
  }
  bool GetTrackingFlag() const override { return firstBand; }
  int Inked() const {
    int n = 0;
    for (int y = 0; y < 500; ++y)
      for (int x = 0; x < 700; ++x) n += client.GetPixel(x, y) != kWhite;
    return n;
  }
  static constexpr COLORREF kWhite = RGB(255, 255, 255);
  plat::Dc client;
  bool firstBand = false;
  int clientDcs = 0;
};

class LineTextTracking : public LineTextTest {};

TEST_F(LineTextTracking, GuideLineHandlesSitOnTheLines) {
  struct Case {
    int n;
    Point plain, mirrored;
  } cases[] = {
      {10, {100, 250}, {500, 250}}, {11, {500, 200}, {100, 200}}, {12, {100, 350}, {500, 350}},
      {13, {500, 400}, {100, 400}}, {14, {300, 375}, {300, 375}}, {15, {300, 225}, {300, 225}},
  };
  for (const Case& c : cases) {
    auto t = Make(u"Handles", {100, 200, 500, 400});
    Point p;
    t->GetHandle(&p, c.n, nullptr);
    EXPECT_EQ(p, c.plain) << c.n;
    t->m_bMirror = 1;
    t->GetHandle(&p, c.n, nullptr);
    EXPECT_EQ(p, c.mirrored) << c.n << " mirrored";
  }
  // Turned a quarter about the centre (300, 300): the top line's start goes to the bottom left.
  auto t = Make(u"Handles", {100, 200, 500, 400});
  t->m_nAngle = 90;
  Point p;
  t->GetHandle(&p, 10, nullptr);
  EXPECT_EQ(p, (Point{250, 500}));
  t->GetHandle(&p, 5, nullptr);
  Point base;
  // Rounded, not cut: 203 x 25 % = 50.75.
  auto odd = Make(u"Handles", {0, 0, 400, 203});
  Point q;
  odd->GetHandle(&q, 10, nullptr);
  EXPECT_EQ(q.y, 51);
  t->CFrame::GetHandle(&base, 5, nullptr);
  EXPECT_EQ(p, base) << "the frame's handles stay the frame's";
}

TEST_F(LineTextTracking, CursorsTurnWithTheBox) {
  struct Case {
    int angle, handle, cursor;
  } cases[] = {
      {0, 1, kCursorSizeNWSE}, {21, 1, kCursorSizeNWSE}, {22, 1, kCursorSizeWE}, {45, 1, kCursorSizeWE},
      {0, 2, kCursorSizeNS},   {0, 9, kCursorRotation},  {0, 10, kCursorSizeNS}, {45, 12, kCursorSizeNS},
      {46, 13, kCursorSizeWE}, {134, 14, kCursorSizeWE}, {135, 15, kCursorSizeNS}, {226, 10, kCursorSizeWE},
      {315, 11, kCursorSizeNS}, {359, 11, kCursorSizeNS}, {0, 16, kCursorCross},
      {0, 8, kCursorSizeWE},   {225, 10, kCursorSizeNS},
  };
  for (const Case& c : cases) {
    auto t = Make(u"Turn", {0, 0, 400, 100});
    t->m_nTrackAngle = c.angle;
    EXPECT_EQ(t->GetHandleCursor(c.handle), c.cursor) << c.angle << " " << c.handle;
  }
}

TEST_F(LineTextTracking, GuideLineDragsStayInTheBoxAndOffTheOtherLine) {
  const LinePattern raised = {{{0, 40}, {100, 20}, {0, 60}, {100, 80}}};
  struct Case {
    const char* name;
    LinePattern from;
    int n, y;
    std::array<double, 4> expect;
  } cases[] = {
      {"top start below the bottom start", kDefaultLinePattern, 10, 200, {75, 0, 75, 100}},
      {"top start above the box", kDefaultLinePattern, 10, -50, {0, 0, 75, 100}},
      {"top end", kDefaultLinePattern, 11, 100, {25, 50, 75, 100}},
      {"bottom start above the top start", kDefaultLinePattern, 12, 0, {25, 0, 25, 100}},
      {"bottom end", kDefaultLinePattern, 13, 100, {25, 0, 75, 50}},
      {"top line far up", raised, 15, -1000, {20, 0, 60, 80}},
      {"top line down to the bottom line", raised, 15, 1000, {60, 40, 60, 80}},
      {"bottom line far down", raised, 14, 1000, {40, 20, 80, 100}},
      {"bottom line up to the top line", raised, 14, 0, {40, 20, 40, 60}},
      {"bottom line, at the bottom already", kDefaultLinePattern, 14, 1000, {25, 0, 75, 100}},
      {"top end down to the bottom end", kDefaultLinePattern, 11, 180, {25, 90, 75, 100}},
      {"bottom end up to the top end", kDefaultLinePattern, 13, 20, {25, 0, 75, 10}},
      {"bottom line up, its end meets first", {{{0, 10}, {100, 40}, {0, 60}, {100, 50}}}, 14, -1000, {10, 40, 50, 40}},
      {"top line down, its end meets first", {{{0, 10}, {100, 40}, {0, 60}, {100, 50}}}, 15, 1000, {20, 50, 60, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto t = Make(u"Drag", {0, 0, 400, 200});
    LinePattern p = c.from;
    t->MovePatternPoint(c.n, 123, c.y, p);
    EXPECT_EQ((std::array<double, 4>{p[0].y, p[1].y, p[2].y, p[3].y}), c.expect);
    EXPECT_EQ(p[1].x, 100) << "the x values never change";
  }
  // A turned box takes the point back first; a mirrored one moves the same line.
  auto turned = Make(u"Drag", {0, 0, 400, 200});
  turned->m_nAngle = 180;
  turned->m_bMirror = 1;
  LinePattern p = kDefaultLinePattern;
  turned->MovePatternPoint(10, 0, 200, p);
  EXPECT_EQ(p[0].y, 0);
  // A box of no height has no percentages: the drag changes nothing.
  auto flat = Make(u"Drag", {0, 0, 400, 0});
  p = kDefaultLinePattern;
  flat->MovePatternPoint(12, 0, 50, p);
  EXPECT_EQ(p, kDefaultLinePattern);
}

// Every drag draws its band so that the next step erases it: after any number of steps one band
// is left, and a step that changes nothing draws nothing.
// The tool draws a line text from the pressed point: with the aspect key its box is square,
// whatever the shape of the drag; a box with a size keeps its own aspect, and without the key
// the drag decides.
TEST_F(LineTextTracking, AnAspectDragFromAPointIsSquare) {
  RasterView view;
  struct Case {
    Rect box;
    std::uint32_t flags;
    Rect expect;
  } cases[] = {
      {{100, 100, 100, 100}, 4, {100, 100, 400, 400}},
      {{100, 100, 100, 100}, 0, {100, 100, 400, 250}},
      {{100, 100, 300, 200}, 4, {100, 100, 400, 250}},
  };
  for (const Case& c : cases) {
    auto t = Make(u"Band", c.box);
    t->MoveHandleTo(5, 400, 250, &view, c.flags);
    EXPECT_EQ(t->m_rcTrackBase, c.expect) << c.box.right << " " << c.flags;
  }
}

TEST_F(LineTextTracking, DragsLeaveOneBandAndKeepTheTrackingGeometry) {
  RasterView view;
  auto t = Make(u"Band", {100, 100, 500, 300});
  t->m_nOutputMode = 2;
  auto bandAfter = [&](auto step) {
    step();
    return view.Inked();
  };
  // Guide lines: the pattern changes at once, the band shows the dotted lines and the outlines.
  view.firstBand = true;  // a window just drawn has no band to erase
  const int first = bandAfter([&] { t->MoveHandleTo(10, 100, 140, &view, 0); });
  view.firstBand = false;
  EXPECT_GT(first, 0);
  EXPECT_DOUBLE_EQ(t->m_ptPattern[0].y, 20);
  const int again = bandAfter([&] { t->MoveHandleTo(10, 100, 160, &view, 0); });
  EXPECT_DOUBLE_EQ(t->m_ptPattern[0].y, 30);
  EXPECT_GT(again, 0);
  const int dcs = view.clientDcs;
  t->MoveHandleTo(10, 100, 160, &view, 0);
  EXPECT_EQ(view.clientDcs, dcs) << "nothing changed, nothing drawn";
  // Erasing the last band by hand leaves the raster white.
  {
    plat::Dc dc = plat::Dc::CreateOnBitmap(view.client.GetCurrentBitmap());
    dc.SelectStockObject(plat::NULL_BRUSH);
    dc.SelectObject(plat::Pen::Create(plat::PS_SOLID, 0, RGB(180, 180, 180)));
    dc.SetROP2(plat::R2_NOTXORPEN);
    Point p[4];
    for (int n = 10; n <= 13; ++n) t->GetHandle(&p[n - 10], n, nullptr);
    CDrawLineText::DrawGuideLines(dc, p[0], p[1], p[2], p[3]);
    t->DrawCutOutline(dc, t->m_rcTrackBase, t->m_rcLayout, t->m_nAngle, t->m_ptCenter.x, t->m_ptCenter.y);
  }
  EXPECT_EQ(view.Inked(), 0);

  // Resizing and rotating keep the new geometry in the tracking fields until the drag ends.
  t->MoveHandleTo(5, 600, 350, &view, 0);
  EXPECT_EQ(t->m_rcTrackBase, (Rect{100, 100, 600, 350}));
  EXPECT_EQ(t->m_rcBase, (Rect{100, 100, 500, 300}));
  t->MoveHandleTo(9, 300, 500, &view, 0);  // straight below the centre (300, 200)
  EXPECT_EQ(t->m_nTrackAngle, 270);
  t->MoveHandleTo(9, 400, 500, &view, 4);
  EXPECT_EQ(t->m_nTrackAngle % 15, 0) << "flag 4 snaps to 15 degrees";
  // A step to where the band already is, or out of the coordinate range, draws nothing.
  int before = view.clientDcs;
  t->MoveHandleTo(9, 400, 500, &view, 4);
  t->MoveHandleTo(5, 600, 350, &view, 0);
  t->MoveHandleTo(5, 40000, 350, &view, 0);
  EXPECT_EQ(view.clientDcs, before);
  EXPECT_EQ(t->m_rcTrackBase, (Rect{100, 100, 600, 350}));
  t->TrackRect(Rect{150, 150, 550, 350}, &view);
  EXPECT_EQ(t->m_ptTrackCenter, (Point{350, 250}));
  before = view.clientDcs;
  t->TrackRect(Rect{150, 150, 550, 350}, &view);
  EXPECT_EQ(view.clientDcs, before);
  t->EndTrack(&view, 2);
  EXPECT_EQ(t->m_rcBase.left, 150);

  // Turning: each step erases the band of the step before at the angle it was drawn at.
  RasterView turning;
  auto turn = Make(u"Band", {100, 100, 500, 300});
  turn->m_nOutputMode = 2;
  turning.firstBand = true;
  turn->MoveHandleTo(9, 300, 500, &turning, 0);
  turning.firstBand = false;
  turn->MoveHandleTo(9, 500, 420, &turning, 0);
  ASSERT_NE(turn->m_nTrackAngle, 270);
  ASSERT_NE(turn->m_nTrackAngle, 0);
  {
    plat::Dc dc = plat::Dc::CreateOnBitmap(turning.client.GetCurrentBitmap());
    dc.SelectStockObject(plat::NULL_BRUSH);
    dc.SelectObject(plat::Pen::Create(plat::PS_SOLID, 0, RGB(180, 180, 180)));
    dc.SetROP2(plat::R2_NOTXORPEN);
    dc.Polygon(turn->m_ptCorners);
    turn->DrawCutOutline(dc, turn->m_rcTrackBase, turn->m_rcLayout, turn->m_nTrackAngle, turn->m_ptTrackCenter.x,
                         turn->m_ptTrackCenter.y);
  }
  EXPECT_EQ(turning.Inked(), 0);
}

TEST_F(LineTextTracking, TrackerDrawsTheFrameHandlesWhiteAndPaintsTheGuideHandlesYellow) {
  for (bool text : {true, false}) {
    auto t = Make(text ? u"Yellow" : u"", {100, 100, 500, 300});
    plat::Dc dc = plat::Dc::CreateRecording(plat::DeviceCaps::ForPixels(1000, 1000));
    t->DrawTracker(dc, nullptr, text ? 1 : 2);
    int white = 0, yellow = 0, dotted = 0;
    for (const plat::DisplayItem& i : static_cast<plat::RecordingBackend&>(dc.Backend()).TakeItems()) {
      EXPECT_FALSE(i.kind == plat::DisplayItem::Kind::PatBlt && i.rop == plat::DSTINVERT) << "no handle is inverted";
      if (i.kind == plat::DisplayItem::Kind::StrokeAndFillPath && i.attrs.brush.color == RGB(255, 255, 255)) ++white;
      if (i.kind != plat::DisplayItem::Kind::PatBlt && i.attrs.brush.color == RGB(255, 255, 0)) ++yellow;
      if (i.kind == plat::DisplayItem::Kind::LineTo && i.attrs.pen.style == plat::PS_DOT) ++dotted;
    }
    EXPECT_EQ(white, 9) << "the nine frame handles";
    EXPECT_EQ(yellow, text ? 6 : 0) << "the six guide-line handles";
    EXPECT_EQ(dotted > 0, text) << "the guide lines";
    plat::Dc idle = plat::Dc::CreateRecording(plat::DeviceCaps::ForPixels(1000, 1000));
    t->DrawTracker(idle, nullptr, 0);
    EXPECT_TRUE(static_cast<plat::RecordingBackend&>(idle.Backend()).TakeItems().empty());
  }
}

}  // namespace
}  // namespace line_text_test

// The rulers: the tick tables per zoom, where the scale stops, and the painted rulers of a frame
// around a real layout view following its zoom, scroll and cursor.

#include <memory>

#include <QApplication>
#include <QPalette>
#include <gtest/gtest.h>

#include "design/shell/tavik_app.h"
#include "design/view/rulers.h"
#include "design/view/tests/view_fixture.h"
#include "platform/ui/frame_window.h"

namespace view_test {
namespace {

TEST(RulerTicks, StepAndLabelsFollowTheZoom) {
  struct Case {
    int zoom;
    float step;             // inches
    float labelEvery;       // inches
    float halfEvery;        // inches; 0: none besides the labels
  };
  const Case cases[] = {
      {10, 1.0f / 2, 8, 4},    {25, 1.0f / 4, 4, 2},    {50, 1.0f / 8, 1, 0},    {75, 1.0f / 8, 1, 0},
      {100, 1.0f / 16, 1, 0.5f}, {150, 1.0f / 16, 1, 0.5f}, {200, 1.0f / 16, 1, 0.5f}, {400, 1.0f / 16, 1, 0.5f},
      {800, 1.0f / 16, 1, 0.5f}, {120, 1.0f / 8, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zoom);
    EXPECT_EQ(RulerStep(c.zoom), c.step);
    const auto ticks = RulerTicks(c.zoom, 30000);
    ASSERT_FALSE(ticks.empty());
    for (std::size_t i = 0; i < ticks.size(); ++i) {
      const RulerTick& t = ticks[i];
      EXPECT_FLOAT_EQ(t.inches, float(i) * c.step);
      EXPECT_EQ(t.pos, CTavikApp::InchToTenthMm(t.inches));
      const float perLabel = t.inches / c.labelEvery;
      RulerTick::Kind expected = RulerTick::Small;
      if (perLabel == float(int(perLabel))) expected = RulerTick::Labelled;
      else if (c.halfEvery > 0 && t.inches / c.halfEvery == float(int(t.inches / c.halfEvery))) expected = RulerTick::Half;
      ASSERT_EQ(t.kind, expected) << t.inches << " in";
    }
    // The last tick is the last step within 30000 units (118.11 inches).
    EXPECT_LE(ticks.back().inches, 118.11f);
    EXPECT_GT(ticks.back().inches + c.step, 118.11f);
  }
  // A sixteenth lands on the program's conversion of 0.06 inch.
  EXPECT_EQ(RulerTicks(100, 30000)[1].pos, 15);
  EXPECT_EQ(RulerTicks(100, 30000)[16].pos, 254);
}

// A frame with both rulers around a layout view, as the main frame builds it.
class RulerTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    view_.reset();
    ASSERT_TRUE(host_.CreateFrame(u"rulers", {0, 0, 900, 700}));
    ASSERT_TRUE(vert_.Create(&host_, 59399));
    ASSERT_TRUE(horz_.Create(&host_, 59398));
    view_ = std::make_unique<CTavikView>();
    view_->AttachDocument(doc_.get());
    ASSERT_TRUE(view_->CreateView(&host_, {0, 0, 100, 100}));
    host_.SetActiveView(view_.get());
    host_.RecalcLayout();
    frame_.active = view_.get();
    Idle();
  }
  void TearDown() override {
    host_.SetActiveView(nullptr);
    view_.reset();
    ViewTest::TearDown();
  }
  void Idle() {
    horz_.OnIdleUpdateCmdUI();
    vert_.OnIdleUpdateCmdUI();
  }
  // The ruler pixel column (row for the vertical one) of a document position.
  int Column(int x) { return horz_.RulerMapping(*view_).ToDevice({x, 0}).x; }
  int Row(int y) { return vert_.RulerMapping(*view_).ToDevice({0, y}).y; }
  std::uint32_t H(int column, int row) { return horz_.Picture().GetPixel(column, row); }
  std::uint32_t V(int column, int row) { return vert_.Picture().GetPixel(column, row); }
  // White pixels of the band between two document positions, beside the ticks' ends.
  int WhiteAlongHorz(int from, int to) {
    int n = 0;
    for (int c = Column(from); c <= Column(to); ++c) n += H(c, 21) == 0xFFFFFF ? 1 : 0;
    return n;
  }
  int WhiteAlongVert(int from, int to) {
    int n = 0;
    for (int r = Row(from); r <= Row(to); ++r) n += V(19, r) == 0xFFFFFF ? 1 : 0;
    return n;
  }
  // The frame column of a document position in the view.
  int ViewColumn(int x) { return view_->GetWindowRect().left + view_->DocToClient(plat::Point{x, 0}).x; }

  plat::FrameWindow host_;
  CRulerBar horz_;
  CRulerBarVert vert_;
};

constexpr std::uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF, kRed = 0x0000FF;

TEST_F(RulerTest, RulersSitBesideTheViewAndLineUpWithIt) {
  const plat::Rect h = horz_.GetWindowRect(), v = vert_.GetWindowRect(), view = view_->GetWindowRect();
  EXPECT_EQ(h.Height(), CRulerBar::kThickness);
  EXPECT_EQ(v.Width(), CRulerBarVert::kThickness);
  EXPECT_EQ(h.bottom, view.top);
  EXPECT_EQ(v.right, view.left);
  // Every inch has a tick under the same frame column as the document position in the view.
  for (int inch = 0; inch <= 3; ++inch) {
    const int x = CTavikApp::InchToTenthMm(float(inch));
    EXPECT_EQ(h.left + Column(x), ViewColumn(x)) << inch;
    EXPECT_EQ(v.top + Row(x), view.top + view_->DocToClient(plat::Point{0, x}).y) << inch;
    EXPECT_EQ(H(Column(x), 24), kBlack) << inch;
    EXPECT_EQ(V(22, Row(x)), kBlack) << inch;
  }
  // A sixteenth tick is short, a half-inch tick reaches the middle, the inch tick is labelled above.
  EXPECT_EQ(H(Column(15), 24), kBlack);
  EXPECT_NE(H(Column(15), 16), kBlack);
  EXPECT_EQ(H(Column(127), 16), kBlack);
  EXPECT_NE(H(Column(127), 8), kBlack);
  EXPECT_NE(H(Column(15) + 2, 24), kBlack);
  // The page band: white up to the page's extent (1000 units by default), the pane's face beyond.
  EXPECT_GT(WhiteAlongHorz(950, 995), 0);
  EXPECT_EQ(WhiteAlongHorz(1005, 1100), 0);
  EXPECT_GT(WhiteAlongVert(950, 995), 0);
  EXPECT_EQ(WhiteAlongVert(1005, 1100), 0);
  // The labels are drawn: some dark pixels left of the one-inch tick in the label row band.
  int dark = 0;
  for (int x = Column(254) - 12; x < Column(254); ++x)
    for (int y = 5; y < 18; ++y) dark += H(x, y) != kWhite ? 1 : 0;
  EXPECT_GT(dark, 0);
}

// The labels take the desktop's window-text colour: on a palette whose text is red every inked
// pixel of the one-inch label is a shade of red, where black text would leave grey ones.
TEST_F(RulerTest, LabelsTakeTheDesktopsWindowTextColour) {
  const QPalette saved = QApplication::palette();
  QPalette red = saved;
  red.setColor(QPalette::WindowText, QColor(255, 0, 0));
  QApplication::setPalette(red);
  // The pane draws its picture again as after a resize.
  const plat::Rect client = horz_.GetClientRect();
  horz_.OnSize(client.Width(), client.Height());
  int inked = 0, unlike = 0;
  for (int x = Column(254) - 12; x < Column(254); ++x)
    for (int y = 5; y < 18; ++y) {
      const std::uint32_t c = H(x, y);
      if (c == kWhite) continue;
      ++inked;
      // Red blended with the white band keeps its red part whole and green equal to blue.
      if ((c & 0xFF) != 0xFF || ((c >> 8) & 0xFF) != ((c >> 16) & 0xFF)) ++unlike;
    }
  QApplication::setPalette(saved);
  EXPECT_GT(inked, 0);
  EXPECT_EQ(unlike, 0);
}

// Across the ruler, in document units A: the band from A / 6, small ticks up to 3A / 4, half-inch
// ticks up to A / 2, the marker from A / 6; the vertical ruler measures from its right edge.
TEST_F(RulerTest, TickLengthsBandAndMarkerFollowTheThickness) {
  const int a = view_->ClientToDoc(plat::Point{0, CRulerBar::kThickness}).y - view_->ClientToDoc(plat::Point{0, 0}).y;
  const int b = view_->ClientToDoc(plat::Point{CRulerBarVert::kThickness, 0}).x - view_->ClientToDoc(plat::Point{0, 0}).x;
  auto row = [&](int y) { return horz_.RulerMapping(*view_).ToDevice({0, y}).y; };
  auto col = [&](int x) { return vert_.RulerMapping(*view_).ToDevice({x, 0}).x; };
  struct Probe {
    int pos, reach;  // a tick at pos (1/10 mm) ends at reach across the ruler
  };
  for (const Probe& t : {Probe{15, 3 * a / 4}, Probe{127, a / 2}}) {
    SCOPED_TRACE(t.pos);
    EXPECT_EQ(H(Column(t.pos), row(t.reach) + 1), kBlack);
    EXPECT_NE(H(Column(t.pos), row(t.reach) - 1), kBlack);
  }
  for (const Probe& t : {Probe{15, 3 * b / 4}, Probe{127, b / 2}}) {
    SCOPED_TRACE(t.pos);
    EXPECT_EQ(V(col(t.reach) + 1, Row(t.pos)), kBlack);
    EXPECT_NE(V(col(t.reach) - 1, Row(t.pos)), kBlack);
  }
  // The band between two ticks starts at A / 6.
  const int between = Column(7);
  EXPECT_EQ(H(between, row(a / 6)), kWhite);
  EXPECT_NE(H(between, row(a / 6) - 1), kWhite);
  EXPECT_EQ(V(col(b / 6), Row(7)), kWhite);
  EXPECT_NE(V(col(b / 6) - 1, Row(7)), kWhite);
  // The marker reaches A / 6 too.
  view_->OnMouseMove(0, view_->DocToClient(plat::Point{300, 300}));
  Idle();
  const plat::Point at = view_->m_ptCursorDoc;
  EXPECT_EQ(H(Column(at.x), row(a / 6) + 1), kRed);
  EXPECT_NE(H(Column(at.x), row(a / 6) - 2), kRed);
  EXPECT_EQ(V(col(b / 6) + 1, Row(at.y)), kRed);
  EXPECT_NE(V(col(b / 6) - 2, Row(at.y)), kRed);
}

TEST_F(RulerTest, ASplitPageOfThreeStripsGivesABandOf2800AcrossTheTape) {
  doc_->m_layoutMode = 1;
  doc_->m_stripCount = 3;
  doc_->m_pageWidth = 1000;
  doc_->m_pageLength = 500;
  doc_->m_orientation = 1;
  doc_->m_zoom = 50;
  view_->OnInitialUpdate();
  Idle();
  EXPECT_GT(WhiteAlongHorz(2700, 2795), 0);
  EXPECT_EQ(WhiteAlongHorz(2805, 2900), 0);
  EXPECT_GT(WhiteAlongVert(400, 495), 0);
  EXPECT_EQ(WhiteAlongVert(505, 600), 0);
}

TEST_F(RulerTest, ScaleFollowsScrollAndZoomAtTheNextIdlePass) {
  doc_->m_pageLength = 5000;
  view_->OnInitialUpdate();
  Idle();
  const int before = Column(254);
  horz_.Picture();
  view_->ScrollToDevicePos(100, 0);
  ASSERT_EQ(view_->GetScrollPosition().x, 100);
  EXPECT_EQ(H(before, 24), kBlack) << "not repainted before the idle pass";
  Idle();
  EXPECT_EQ(Column(254), before - 100);
  EXPECT_EQ(H(Column(254), 24), kBlack);
  EXPECT_NE(H(before, 24), kBlack);
  view_->SetZoomPercent(200);
  ASSERT_EQ(view_->GetZoom(), 200.0);
  view_->ScrollToDevicePos(0, 0);
  Idle();  // the scroll position changed: repainted, the flag stays for the next pass
  Idle();
  EXPECT_FALSE(view_->m_bHorzRulerDirty);
  EXPECT_EQ(horz_.GetWindowRect().left + Column(254), ViewColumn(254));
  EXPECT_EQ(Column(254) - Column(0), 192);
  EXPECT_EQ(H(Column(254), 24), kBlack);
  EXPECT_EQ(H(Column(127), 16), kBlack);
}

TEST_F(RulerTest, MarkerFollowsTheCursorByInversionAndARepaintWipesIt) {
  horz_.Picture();
  vert_.Picture();
  view_->OnMouseMove(0, view_->DocToClient(plat::Point{300, 400}));
  const int x1 = view_->m_ptCursorDoc.x;
  std::vector<std::uint32_t> column;
  for (int y = 0; y < CRulerBar::kThickness; ++y) column.push_back(H(Column(x1), y));
  Idle();
  EXPECT_EQ(view_->m_nHorzMarkerPos, x1);
  EXPECT_TRUE(view_->m_bHorzMarkerDrawn);
  EXPECT_EQ(H(Column(x1), 12), kRed) << "on the white band";
  EXPECT_EQ(V(12, Row(view_->m_ptCursorDoc.y)), kRed);
  view_->OnMouseMove(0, view_->DocToClient(plat::Point{600, 400}));
  const int x2 = view_->m_ptCursorDoc.x;
  Idle();
  EXPECT_EQ(H(Column(x2), 12), kRed);
  for (int y = 0; y < CRulerBar::kThickness; ++y) EXPECT_EQ(H(Column(x1), y), column[std::size_t(y)]) << y;
  // A repaint draws the scale only; the marker comes back with the next move.
  view_->SetZoomPercent(150);
  for (int pass = 0; pass < 2; ++pass) {
    Idle();
    horz_.Picture();
  }
  EXPECT_FALSE(view_->m_bHorzMarkerDrawn);
  EXPECT_NE(H(Column(x2), 12), kRed);
  view_->OnMouseMove(0, view_->DocToClient(plat::Point{300, 400}));
  Idle();
  EXPECT_EQ(H(Column(view_->m_ptCursorDoc.x), 12), kRed);
}

TEST_F(RulerTest, VerticalRulerLeavesOutTicksAboveTheViewsTopEdge) {
  doc_->m_pageWidth = 5000;
  view_->OnInitialUpdate();
  // Dark pixels in the label strip of the vertical ruler above a row.
  auto labelInkAbove = [&](int row) {
    int dark = 0;
    for (int c = 2; c <= 16; ++c)
      for (int r = 0; r < row; ++r) dark += V(c, r) == kBlack ? 1 : 0;
    return dark;
  };
  for (int scroll : {140, 149}) {  // the view's top edge just before, then just past one inch
    SCOPED_TRACE(scroll);
    view_->ScrollToDevicePos(0, scroll);
    Idle();
    const int top = view_->ClientToDoc(plat::Point{0, 0}).y;
    ASSERT_EQ(top < 254, scroll == 140);
    if (top < 254) EXPECT_GT(labelInkAbove(Row(254) + 10), 0) << "the one-inch label";
    else EXPECT_EQ(labelInkAbove(Row(top)), 0) << "nothing of the one-inch label above the view's top";
  }
}

TEST_F(RulerTest, ScaleStopsWhereTheDeviceRangeEnds) {
  EXPECT_EQ(RulerLimit(*view_, false), 30000);
  view_->SetZoom(400, false);
  EXPECT_EQ(RulerLimit(*view_, false), 21674);
  EXPECT_EQ(RulerLimit(*view_, true), 21674);
  view_->SetZoom(800, false);
  EXPECT_LT(RulerLimit(*view_, false), 11080);
}

TEST_F(RulerTest, WithoutALayoutViewOnlyThePaneShows) {
  host_.SetActiveView(nullptr);
  Idle();
  host_.MoveWindow({0, 0, 800, 600});  // resized: repainted
  const plat::Bitmap& picture = horz_.Picture();
  const std::uint32_t face = picture.GetPixel(0, 0);
  for (int x = 0; x < picture.Width(); x += 7)
    for (int y = 0; y < picture.Height(); y += 3) ASSERT_EQ(picture.GetPixel(x, y), face) << x << "," << y;
}

}  // namespace
}  // namespace view_test

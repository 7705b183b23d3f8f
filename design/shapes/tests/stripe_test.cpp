// The warning stripe: its record in every file version against fixtures written by an
// independent script, the stripes and their pitch for each pattern, drawing in the print and cut
// passes, the bordering cut frame and its spacing check, colours, the drags with their size
// limits, and the view's redraw area taking in the frames a stripe and a text box draw around them.

#include <gtest/gtest.h>

#include "design/cut/draw_cut_frame.h"
#include "design/document/document_view.h"
#include "design/document/tests/app_environment.h"
#include "design/document/tests/object_record_io.h"
#include "design/document/tavik_doc.h"
#include "design/shapes/draw_tora.h"
#include "design/text/draw_text.h"
#include "design/view/tests/view_fixture.h"
#include "platform/archive/archive_exception.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/recording_backend.h"

namespace {

using plat::Point;
using plat::Rect;

using record_io::Read;
using record_io::ReadData;
using record_io::Write;

class Stripe : public testing::Test {
 protected:
  void SetUp() override {
    PrepareTestApplication("stripe_");
    RegisterCutFrameTraits();
    RegisterToraTraits();
    g_nPrintKind = 0;
    g_nPrintPass = 1;
  }
  void TearDown() override { g_nPrintPass = 1; }
  static std::vector<plat::DisplayItem> DrawnOnPrinter(CFrame& obj) {
    plat::DeviceCaps caps = plat::DeviceCaps::ForPixels(800, 800);
    caps.technology = plat::DT_RASPRINTER;
    plat::Dc dc = plat::Dc::CreateRecording(caps);
    obj.Draw(dc);
    return static_cast<plat::RecordingBackend&>(dc.Backend()).TakeItems();
  }
  static std::vector<Point> Stripes(CDrawTora& s, const Rect& r) {
    std::vector<Point> p(std::size_t(s.CountStripePoints(r)));
    std::vector<std::uint8_t> t(p.size());
    s.BuildStripes(p.data(), t.data(), int(p.size()), r.left, r.top, r.right, r.bottom, s.m_nStripeWidth);
    return p;
  }
};

TEST_F(Stripe, EveryFileVersionReadsTheFieldsItHasAndStoresTheNewestByteForByte) {
  for (int code : {1000, 1999, 2000, 2300}) {
    SCOPED_TRACE(code);
    const auto bytes = ReadData("stripe_" + std::to_string(code) + ".bin");
    CDrawTora s;
    EXPECT_EQ(Read(s, bytes, code), bytes.size());
    EXPECT_EQ(s.m_bMirror, 1);
    EXPECT_EQ(s.m_nStripeWidth, 250);
    EXPECT_EQ(s.m_nColor1, 3);
    EXPECT_EQ(s.m_nColor2, 9);
    EXPECT_EQ(s.m_bAutoBorder, 1);
    EXPECT_EQ(s.m_dSpacingWidth, -20.5);
    EXPECT_EQ(s.m_dSpacingHeight, 15.25);
    EXPECT_EQ(s.m_nCornerWidth, 60);
    EXPECT_EQ(s.m_nPattern, CDrawTora::kVertical);
    EXPECT_EQ(s.m_nCutFrameKind, 1);
    EXPECT_EQ(s.m_bRoundCorners, 1);
    EXPECT_EQ(s.m_bCmykPrint, code >= 2000 ? 1 : 0);
    if (code == 2300) {
      EXPECT_EQ(Write(s), bytes);
    }
  }
  CDrawTora s;
  EXPECT_THROW(Read(s, ReadData("damaged_stripe.bin"), 2300), plat::ArchiveException);
}

// Half a stripe first, then whole ones, alternating inks; vertical stripes of 30 on 100 units
// run 0-15, 15-45, 45-75 and 75-105.
TEST_F(Stripe, StripePitchAndAngleForEachPattern) {
  CDrawTora s({0, 0, 100, 50});
  s.m_nStripeWidth = 30;
  s.m_nPattern = CDrawTora::kVertical;
  std::vector<Point> p = Stripes(s, {0, 0, 100, 50});
  ASSERT_EQ(p.size(), 16u);
  EXPECT_EQ(p[1].x, 15);
  EXPECT_EQ(p[5].x, 45);
  EXPECT_EQ(p[9].x, 75);
  EXPECT_EQ(p[13].x, 105);
  s.m_bMirror = 1;
  p = Stripes(s, {0, 0, 100, 50});
  EXPECT_EQ(p[1].x, 85) << "mirrored: the first ink at the right edge";
  s.m_bMirror = 0;
  s.m_nPattern = CDrawTora::kHorizontal;
  p = Stripes(s, {0, 0, 100, 50});
  ASSERT_EQ(p.size(), 12u);
  EXPECT_EQ(p[2], (Point{100, 15}));
  s.m_nPattern = CDrawTora::kDiagonal;
  p = Stripes(s, {0, 0, 100, 50});
  EXPECT_EQ(p.size(), 24u) << "up to the right edge plus the height";
  EXPECT_EQ(p[5].x - p[6].x, 50) << "each lower edge lies the height to the left: 45 degrees";
  s.m_nPattern = 3;
  EXPECT_EQ(s.CountStripePoints({0, 0, 100, 50}), 0);
  s.m_nPattern = CDrawTora::kVertical;
  s.m_nStripeWidth = 0;  // only a damaged record holds it
  EXPECT_EQ(s.CountStripePoints({0, 0, 100, 50}), 0);
}

TEST_F(Stripe, PrintPassDrawsStripesAndCutPassTheFrame) {
  CDrawTora s({100, 100, 400, 300});
  s.m_nPattern = CDrawTora::kVertical;
  s.m_nStripeWidth = 100;
  s.m_nColor1 = 3;
  s.m_nColor2 = 9;
  s.m_nOutputMode = 4;
  s.m_bAutoBorder = 1;
  s.m_dSpacingWidth = s.m_dSpacingHeight = 20;
  std::vector<std::uint32_t> inks;
  for (const plat::DisplayItem& i : DrawnOnPrinter(s)) {
    if (i.kind == plat::DisplayItem::Kind::StrokeAndFillPath) inks.push_back(i.attrs.brush.color);
  }
  const std::uint32_t a = theApp().GetColorRgb(3), b = theApp().GetColorRgb(9);
  EXPECT_EQ(inks, (std::vector<std::uint32_t>{a, b, a, b})) << "alternating from the first ink";
  g_nPrintPass = 2;
  const auto cut = DrawnOnPrinter(s);
  EXPECT_FALSE(cut.empty()) << "the cut frame in the cut pass";
  for (const plat::DisplayItem& i : cut) EXPECT_NE(i.kind, plat::DisplayItem::Kind::StrokeAndFillPath);
  EXPECT_EQ(s.m_pCutFrame->m_rcPosition, (Rect{80, 80, 420, 320}));
  s.m_nOutputMode = 2;
  EXPECT_TRUE(DrawnOnPrinter(s).empty()) << "cut only: nothing at all";
  g_nPrintPass = 1;
  s.m_nOutputMode = 1;
  s.m_nColorIndex = 0;
  const auto zero = DrawnOnPrinter(s);
  ASSERT_EQ(zero.size(), 1u) << "colour zero fills the rectangle alone";
  EXPECT_FALSE(s.SetColorIndex(5)) << "the colour bar never recolours a stripe";
}

TEST_F(Stripe, TheDocumentExtentReachesTheBorderingFrameOfAUsableSize) {
  struct Case {
    int autoBorder;
    double spacing;
    Point extent;
  } cases[] = {
      {1, 20.0, {420, 320}},   // the frame around the stripe
      {1, -20.0, {400, 300}},  // a frame inside the stripe adds nothing
      {0, 20.0, {400, 300}},   // no frame
      {1, -60.0, {400, 300}},  // a spacing the frame cannot be cut at
  };
  for (const Case& c : cases) {
    CDrawTora s({100, 100, 400, 300});
    s.m_bAutoBorder = c.autoBorder;
    s.m_dSpacingWidth = s.m_dSpacingHeight = c.spacing;
    std::vector<CFrame*> list{&s};
    EXPECT_EQ(CTavikDoc::GetObjectsExtent(list), c.extent) << c.autoBorder << " " << c.spacing;
  }
  // The frame is brought to where the stripe is now before it counts.
  CDrawTora moved({100, 100, 400, 300});
  moved.m_bAutoBorder = 1;
  moved.m_dSpacingWidth = moved.m_dSpacingHeight = 20;
  moved.UpdateCutFrame();
  moved.m_rcBase = {200, 200, 500, 400};
  std::vector<CFrame*> list{&moved};
  EXPECT_EQ(CTavikDoc::GetObjectsExtent(list), (Point{520, 420}));
}

TEST_F(Stripe, BorderSpacingAndSizeLimits) {
  struct Case {
    double spacing;
    bool valid;
  } cases[] = {{-50.0, false}, {-49.99, true}, {-15.996, true}, {0.0, true}, {300.0, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(CDrawTora::IsBorderSpacingValid({0, 0, 100, 100}, c.spacing, 0), c.valid) << c.spacing;
    EXPECT_EQ(CDrawTora::IsBorderSpacingValid({0, 0, 100, 100}, 0, c.spacing), c.valid) << c.spacing;
  }
  EXPECT_FALSE(CDrawTora::IsBorderSpacingValid({0, 0, 32, 100}, -15.996, 0)) << "-16 after rounding";
  CDrawTora s({0, 0, 1000, 500});
  EXPECT_FALSE(s.IsInCoordinateRange({0, 0, 9, 100}, 0, 0, 0));
  EXPECT_FALSE(s.IsInCoordinateRange({0, 0, 20001, 100}, 0, 0, 0));
  EXPECT_TRUE(s.IsInCoordinateRange({0, 0, 20000, 10}, 0, 0, 0));
  // The move road clamps a changed size; a pure move is not clamped.
  struct Track {
    Rect to, expected;
  } tracks[] = {{{0, 0, 5, 500}, {0, 0, 10, 500}},
                {{0, 0, 30000, 500}, {0, 0, 20000, 500}},
                {{100, 100, 1100, 600}, {100, 100, 1100, 600}}};
  for (const Track& t : tracks) {
    CDrawTora m({0, 0, 1000, 500});
    m.TrackRect(t.to, nullptr);
    EXPECT_EQ(m.m_rcTrackBase, t.expected);
  }
  // A handle drag below 10 units is refused and keeps the last rectangle.
  CDrawTora h({0, 0, 1000, 500});
  h.MoveHandleTo(5, 5, 300, nullptr, 0);
  EXPECT_EQ(h.m_rcTrackBase, (Rect{0, 0, 1000, 500}));
  h.MoveHandleTo(5, 800, 300, nullptr, 0);
  EXPECT_EQ(h.m_rcTrackBase, (Rect{0, 0, 800, 300}));
}

TEST_F(Stripe, ColoursForTheModel) {
  CDrawTora s({0, 0, 1000, 500});
  s.m_nColor1 = 39;
  s.m_nColor2 = 1;
  EXPECT_TRUE(s.AdjustColorIndexForModel(1, Flag(ModelBit::QLPK9)));
  EXPECT_EQ(s.m_nColor1, 8) << "replaced by 8 beside a first ink of 1";
  UsedColorRecord used;
  s.MarkUsedColor(&used);
  EXPECT_EQ(used.flags[8], 1);
  EXPECT_EQ(used.flags[1], 1);
  auto copy = s.CloneForUndo();
  EXPECT_EQ(Write(*copy), Write(s));
}

class StripeInView : public view_test::ViewTest {};

TEST_F(StripeInView, TheRedrawAreaTakesInTheCutFrameDrawnAroundTheObject) {
  // The screen area of a document rectangle without handles.
  const auto area = [this](Rect r) {
    Rect a = view_->DocToClient(r);
    a.Inflate(1, 1);
    return a;
  };
  struct Case {
    int autoBorder;
    double spacing;
    Rect expected;
  } cases[] = {
      {1, 20.0, {80, 80, 420, 320}},    // the frame around the stripe
      {0, 20.0, {100, 100, 400, 300}},  // no frame
      {1, -60.0, {100, 100, 400, 300}}, // a spacing the frame is not drawn at
  };
  for (const Case& c : cases) {
    auto owned = std::make_unique<CDrawTora>(Rect{100, 100, 400, 300});
    CDrawTora* s = owned.get();
    s->m_bAutoBorder = c.autoBorder;
    s->m_dSpacingWidth = s->m_dSpacingHeight = c.spacing;
    doc_->AddObject(std::move(owned));
    EXPECT_EQ(view_->ObjectScreenArea(s), area(c.expected)) << c.autoBorder << " " << c.spacing;
    ClearObjects();
  }
  // The frame of a moved stripe is taken where the stripe is now.
  auto owned = std::make_unique<CDrawTora>(Rect{100, 100, 400, 300});
  CDrawTora* moved = owned.get();
  moved->m_bAutoBorder = 1;
  moved->m_dSpacingWidth = moved->m_dSpacingHeight = 20;
  doc_->AddObject(std::move(owned));
  moved->UpdateCutFrame();
  moved->Offset(100, 100);
  EXPECT_EQ(view_->ObjectScreenArea(moved), area({180, 180, 520, 420}));
  // A text box's square cut lies outside the box; without it the box alone is redrawn.
  auto text = std::make_unique<CDrawText>(Rect{300, 300, 400, 350});
  CDrawText* t = text.get();
  t->m_dCutMarginX = t->m_dCutMarginY = 20;
  doc_->AddObject(std::move(text));
  EXPECT_EQ(view_->ObjectScreenArea(t), area(t->m_rcPosition));
  t->m_bSquareCut = 1;
  const Rect withCut = view_->ObjectScreenArea(t);
  ASSERT_NE(t->m_pCutFrame, nullptr);
  EXPECT_EQ(withCut, area(t->m_pCutFrame->m_rcPosition));
  EXPECT_LT(withCut.left, area(t->m_rcPosition).left);
  EXPECT_GT(withCut.bottom, area(t->m_rcPosition).bottom);
}

}  // namespace

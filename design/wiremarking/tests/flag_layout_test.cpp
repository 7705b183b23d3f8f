// The flag label's layout: body sizes of the three shapes from their worked examples, the cut
// lines inside the body, the texts in their halves, the corner that stays when the size changes,
// the text fitting and the marking preview beside the cable's section.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "design/document/draw_tool.h"
#include "design/document/tests/app_environment.h"
#include "design/wiremarking/flag_type_p.h"

namespace {

using plat::Point;
using plat::Rect;

class FlagLayout : public testing::Test {
 protected:
  void SetUp() override { PrepareTestApplication("flag_layout_"); }

  static std::unique_ptr<CFlagTypeP> Label(int kind) {
    auto f = std::make_unique<CFlagTypeP>(Rect{500, 700, 600, 800}, kind);
    f->kind = kind;
    f->rotation = 0;
    f->m_nAngle = f->m_nTrackAngle = 360;
    f->m_nOutputMode = 4;
    for (CDrawText* t : {f->text1Box.get(), f->text2Box.get()}) {
      t->m_strFaceName = u"Liberation Sans";
      t->SetText(u"L1-07");
      t->m_nCharHeight = f->textSize;
    }
    return f;
  }
  static void Layout(CFlagTypeP& f) {
    for (CDrawText* t : {f.text1Box.get(), f.text2Box.get()}) {
      t->m_nCharHeight = f.textSize;
      t->m_nWidthRatio = f.textWidthPercent;
    }
    f.EndTrack(nullptr, 0);
  }
  static plat::Size SizeOf(const Rect& r) { return {r.right - r.left, r.bottom - r.top}; }
  static bool Inside(const Rect& inner, const Rect& outer) {
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
           inner.bottom <= outer.bottom;
  }
};

TEST_F(FlagLayout, BodySizesFollowTheShape) {
  struct Case {
    const char* what;
    int kind, tapeWidth, flagLength, bandWidth, overlapLength;
    plat::Size body;
  };
  const Case cases[] = {
      // L = ceil(62 pi) = 195.
      {"I shape", 2, 200, 500, 50, 50, {2 * 500 + 195 + 6, 206}},
      // bandLen = 195 + 2 x 50 + 50 = 345.
      {"P shape", 3, 200, 500, 50, 50, {851, 406}},
      // span 225, R' = 10: 10 + 400 + 345 + 6.
      {"T shape", 4, 500, 200, 50, 50, {506, 761}},
      // An overlap past the flag counts the flag's length only: 195 + 100 + 120.
      {"overlap past the flag", 3, 200, 120, 50, 300, {120 + 415 + 6, 406}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto f = Label(c.kind);
    f->tapeWidth = c.tapeWidth;
    f->flagLength = c.flagLength;
    f->bandWidth = c.bandWidth;
    f->overlapLength = c.overlapLength;
    Layout(*f);
    EXPECT_EQ(SizeOf(f->labelBody->m_rcBase), c.body);
    EXPECT_EQ(f->labelBody->m_rcBase.left, 500);
    EXPECT_EQ(f->labelBody->m_rcBase.top, 700);
    Rect inner = f->labelBody->m_rcBase;
    inner.Deflate(3, 3);
    EXPECT_EQ(f->cutLines->m_rcBase, inner);
    EXPECT_EQ(f->m_rcBase, f->labelBody->m_rcBase);
    EXPECT_EQ(f->labelBody->m_nColorIndex, f->labelColor);
    for (const CDrawText* t : {f->text1Box.get(), f->text2Box.get()})
      EXPECT_TRUE(Inside(t->m_rcPosition.Normalized(), inner)) << "a text outside the cut lines";
  }
}

TEST_F(FlagLayout, WrapLengthMeasuresTheSectionOneUnitOut) {
  auto f = Label(3);
  EXPECT_EQ(f->CalcWrapLength(), int(std::ceil(62 * 3.141592653589793)));
  // A corner radius past half the shorter side is measured as half of it: 2(60-40) + 21 x 2 pi.
  f->shape = 2;
  f->thickness = 40;
  f->width = 60;
  f->cornerRadius = {35, 35};
  EXPECT_EQ(f->CalcWrapLength(), int(std::ceil(2 * (60 - 40) + 21 * 2 * 3.141592653589793)));
  f->kind = 10;
  EXPECT_EQ(f->CalcWrapLength(), 0);
  // Auto joint radius steps.
  for (auto [m, r] : {std::pair{49, 0}, {50, 10}, {99, 10}, {100, 15}, {199, 15}, {200, 20}, {400, 30}})
    EXPECT_EQ(CFlagTypeP::AutoCornerRadius(m, 1000), r) << m;
}

TEST_F(FlagLayout, TextsSitInTheirHalvesOfTheFlag) {
  // P shape: Text1 in the upper half of the flag, Text2 in the lower, both past the band.
  auto f = Label(3);
  Layout(*f);
  const Rect t1 = f->text1Box->m_rcPosition.Normalized(), t2 = f->text2Box->m_rcPosition.Normalized();
  EXPECT_GE(t1.left, 500 + 345 + 8);
  EXPECT_LE(t1.bottom, 700 + 200 - 2);
  EXPECT_GE(t2.top, 700 + 200 + 8);
  // Text2 of a P shape running across turns a half so that both read from the fold.
  EXPECT_EQ(f->text1Box->m_nAngle % 360, 0);
  EXPECT_EQ(f->text2Box->m_nAngle, 180);
  // Centred across its half.
  EXPECT_NEAR((t1.left + t1.right) / 2.0, (500 + 345 + 8 + 500 + 851 - 8) / 2.0, 1.0);

  // A rectangle too small for the margins collapses instead of turning inside out.
  auto tiny = Label(3);
  tiny->tapeWidth = 6;
  Layout(*tiny);
  const Rect c = tiny->text1Box->m_rcBase;
  EXPECT_LE(c.top, c.bottom);
  EXPECT_LE(c.left, c.right);
}

TEST_F(FlagLayout, TooLongTextGoesToHalfWidthThenSmaller) {
  // Fits at half width: the height stays, the characters are squeezed into the run of
  // 300 - 2 - 8.
  auto half = Label(2);
  half->text1Box->SetText(u"CABLE TRAY 12 FEED A");
  half->flagLength = 300;
  Layout(*half);
  EXPECT_EQ(half->text1Box->m_nCharHeight, 50);
  EXPECT_LT(half->text1Box->m_nWidthRatio, 100);
  EXPECT_LE(half->text1Box->m_rcBase.right - half->text1Box->m_rcBase.left, 290);
  // Too long even at half width: a smaller height, no lower than 9.
  auto f = Label(2);
  f->text1Box->SetText(u"CABLE TRAY 12 FEED A TO PANEL 3 BAY 4 LEFT");
  f->flagLength = 300;
  Layout(*f);
  const Rect r = f->text1Box->m_rcBase;
  EXPECT_LE(r.right - r.left, 290);
  EXPECT_LT(f->text1Box->m_nCharHeight, 50);
  EXPECT_GE(f->text1Box->m_nCharHeight, 9);
  // The short text of the other half kept its height.
  auto same = Label(2);
  same->flagLength = 300;
  Layout(*same);
  EXPECT_EQ(same->text1Box->m_nCharHeight, 50);
}

TEST_F(FlagLayout, SizeChangeKeepsTheFirstCorner) {
  for (int rotation = 0; rotation < 4; ++rotation) {
    SCOPED_TRACE(rotation);
    auto f = Label(4);
    f->rotation = rotation;
    Layout(*f);
    const Point corner = f->m_ptCorners[0];
    EXPECT_EQ(f->m_nAngle, (4 - rotation) * 90);
    f->flagLength += 150;
    Layout(*f);
    EXPECT_EQ(f->m_ptCorners[0], corner);
    const Rect p = f->m_rcPosition.Normalized();
    EXPECT_TRUE(Inside(f->labelBody->m_rcPosition.Normalized(), p));
    EXPECT_TRUE(Inside(f->text1Box->m_rcPosition.Normalized(), p));
    EXPECT_TRUE(Inside(f->text2Box->m_rcPosition.Normalized(), p));
  }
}

TEST_F(FlagLayout, MarkingPreviewSitsBesideTheSection) {
  // P preview on a rectangle section, V75 = ceil(40 x 0.75) = 30, Q = 21: the section reaches
  // the tape's edge (50 + 21 >= 60), so the height grows by Q.
  auto f = Label(10);
  f->shape = 2;
  f->thickness = 40;
  f->width = 60;
  f->tapeWidth = 60;
  f->LayoutMarkingPreview(nullptr);
  EXPECT_EQ(SizeOf(f->labelBody->m_rcBase), (plat::Size{500 + 50 + 60 + 21 / 2, 60 + 21}));
  EXPECT_EQ(f->cutLines->m_rcBase, f->labelBody->m_rcBase);
  EXPECT_TRUE(f->text2Box->m_strText.empty());
  EXPECT_EQ(f->text2Box->m_nCharCount, 0);
  // Round cable, wide tape: the flag's height is the tape's; Text1 over the flag, past the section.
  auto round = Label(10);
  round->LayoutMarkingPreview(nullptr);
  EXPECT_EQ(SizeOf(round->labelBody->m_rcBase), (plat::Size{500 + 50 + 60, 200}));
  EXPECT_GE(round->text1Box->m_rcPosition.Normalized().left, 500 + 50 + 60 + 5);
}

TEST_F(FlagLayout, FourQuarterTurnsBringTheLabelAndItsChildrenBack) {
  auto f = Label(3);
  Layout(*f);
  std::vector<CFrame*> children{f->labelBody.get(), f->text1Box.get(), f->text2Box.get(), f->cutLines.get()};
  std::vector<Rect> start;
  for (const CFrame* c : children) start.push_back(c->m_rcPosition);
  const Rect label = f->m_rcPosition;
  f->Rotate90(f->m_rcPosition);
  EXPECT_EQ(f->rotation, 1);
  EXPECT_EQ(SizeOf(f->m_rcPosition.Normalized()), (plat::Size{label.Height(), label.Width()}));
  for (const CFrame* c : children) EXPECT_TRUE(Inside(c->m_rcPosition.Normalized(), f->m_rcPosition.Normalized()));
  for (int i = 0; i < 3; ++i) f->Rotate90(f->m_rcPosition);
  EXPECT_EQ(f->rotation, 0);
  EXPECT_EQ(f->m_rcPosition, label);
  for (std::size_t k = 0; k < children.size(); ++k) EXPECT_EQ(children[k]->m_rcPosition, start[k]) << k;
}

// A drag (the base rectangle moved, then the end of the move) puts each flag kind, in each turn,
// with its body, texts and cut lines where an offset by the same amount puts them; within 2 units,
// as a half turn about a whole-unit middle of an odd width may round the anchor by one each side.
TEST_F(FlagLayout, ADraggedFlagLandsWhereTheSameOffsetPutsItInEveryTurn) {
  constexpr int dx = -150, dy = 400;
  auto expectNear = [](const Rect& a, const Rect& b, const std::string& what) {
    const Rect n = a.Normalized(), m = b.Normalized();
    EXPECT_NEAR(n.left, m.left, 2) << what;
    EXPECT_NEAR(n.top, m.top, 2) << what;
    EXPECT_NEAR(n.right, m.right, 2) << what;
    EXPECT_NEAR(n.bottom, m.bottom, 2) << what;
  };
  for (int kind : {2, 3, 4})
    for (int rotation = 0; rotation < 4; ++rotation) {
      auto make = [&] {
        auto f = Label(kind);
        f->rotation = rotation;
        Layout(*f);
        return f;
      };
      auto dragged = make(), moved = make();
      Rect r = dragged->m_rcBase;
      r.Offset(dx, dy);
      dragged->TrackRect(r, nullptr);
      dragged->EndTrack(nullptr, int(SelectMode::Move));
      moved->Offset(dx, dy);
      const std::string at = std::to_string(kind) + " turn " + std::to_string(rotation);
      expectNear(dragged->m_rcPosition, moved->m_rcPosition, at);
      const CFrame* a[] = {dragged->labelBody.get(), dragged->cutLines.get(), dragged->text1Box.get(), dragged->text2Box.get()};
      const CFrame* b[] = {moved->labelBody.get(), moved->cutLines.get(), moved->text1Box.get(), moved->text2Box.get()};
      for (int k = 0; k < 4; ++k) expectNear(a[k]->m_rcPosition, b[k]->m_rcPosition, at + " child " + std::to_string(k));
    }
}

}  // namespace

// The wrap-around label's layout: segment lengths worked out by hand from the cable's turns, the
// strip's body, cut and label rectangles for each kind, the text copies along the band, and the
// corner that stays put when the marker turns.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <numbers>

#include "design/document/draw_tool.h"
#include "design/document/tests/app_environment.h"
#include "design/wiremarking/wire_label_checks.h"
#include "design/wiremarking/wrap_around.h"

namespace {

using plat::Point;
using plat::Rect;

class WrapAroundLayout : public testing::Test {
 protected:
  void SetUp() override { PrepareTestApplication("wrap_around_layout_"); }

  // A label of `kind` at (1000, 2000) on the default 60-unit round cable and 200-unit tape.
  static std::unique_ptr<CWrapAround> Label(int kind, const std::u16string& text = u"W12") {
    auto w = std::make_unique<CWrapAround>(Rect{1000, 2000, 1100, 2100}, kind);
    w->kind = kind;
    w->rotation = 0;
    w->m_nAngle = w->m_nTrackAngle = 360;
    w->m_nOutputMode = 4;
    w->textBox->m_strFaceName = u"Liberation Sans";
    w->textBox->SetText(text);
    w->textBox->m_nCharHeight = w->textSize;
    return w;
  }
  // Each layout starts from the text height the wizard puts back.
  static void Layout(CWrapAround& w) {
    w.textBox->m_nCharHeight = w.textSize;
    w.textBox->m_nWidthRatio = w.textWidthPercent;
    w.EndTrack(nullptr, 0);
  }
  static Point Middle(const Rect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
};

// Turn k of the default cable, one unit of tape further out each time.
double Turn(int k) { return (60.0 + 2 * k) * std::numbers::pi; }
int Up(double v) { return int(std::ceil(v)); }

TEST_F(WrapAroundLayout, SegmentLengthsFollowTheTurnsAroundTheCable) {
  struct Case {
    const char* what;
    int kind, overlapPercent, overlapLength, laminatePercent, laminateLength, tackPercent, tackLength;
    int P, O, M, K;  // -1: left untouched
  };
  const double v25 = 0.25 * Turn(1);
  const Case cases[] = {
      {"quarter overlap", 0, 25, 50, 100, 50, 0, 30, Up(Turn(1) - v25 + v25 * Turn(2) / Turn(1)), Up(v25), -1, -1},
      {"overlap past one turn is one turn", 0, 0, 500, 100, 50, 0, 30, Up(Turn(2)), Up(Turn(1)), -1, -1},
      {"laminate by length", 1, 25, 50, 0, 77, 0, 30, Up(Turn(1)), -1, 77, -1},
      {"laminate one turn", 1, 25, 50, 100, 50, 0, 30, Up(Turn(1)), -1, Up(Turn(2)), -1},
      {"laminate three turns", 1, 25, 50, 300, 50, 0, 30, Up(Turn(1)), -1, Up(Turn(2) + Turn(3) + Turn(4)), -1},
      {"laminate four turns", 1, 25, 50, 400, 50, 0, 30, Up(Turn(1)), -1,
       Up(Turn(2) + Turn(3) + Turn(4) + Turn(5)), -1},
      {"tack past one turn is one turn", 5, 0, 50, 100, 50, 0, 500,
       Up((Turn(1) - 50) * Turn(2) / Turn(1) + 50 * Turn(3) / Turn(1)), 50, -1, Up(Turn(1))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto w = Label(c.kind);
    w->overlapPercent = c.overlapPercent;
    w->overlapLength = c.overlapLength;
    w->laminatePercent = c.laminatePercent;
    w->laminateLength = c.laminateLength;
    w->tackPercent = c.tackPercent;
    w->tackLength = c.tackLength;
    int P = -1, O = -1, M = -1, K = -1;
    w->CalcSegmentLengths(&P, &O, &M, &K);
    EXPECT_EQ(P, c.P);
    EXPECT_EQ(O, c.O);
    EXPECT_EQ(M, c.M);
    EXPECT_EQ(K, c.K);
  }
}

TEST_F(WrapAroundLayout, StripRectanglesFollowTheKind) {
  // Kind 0: P 197, O 49 (quarter overlap); kind 1: P 195, M 202; kind 5: P 203, O 49, K 30 of a
  // quarter overlap and a 30-unit tack.
  const int P0 = 197, O0 = 49;
  auto w = Label(0);
  Layout(*w);
  EXPECT_EQ(w->labelBody->m_rcBase, (Rect{1000, 2000, 1206, 2000 + P0 + 3}));
  EXPECT_EQ(w->cutLines->m_rcBase, (Rect{1003, 2003, 1203, 2003 + P0 + O0}));
  EXPECT_EQ(w->m_rcBase, (Rect{1000, 2000, 1206, 2003 + P0 + O0}));
  EXPECT_EQ(w->labelBody->m_nColorIndex, w->labelColor);
  EXPECT_EQ(w->textBox->m_nColorIndex, w->textColor);
  EXPECT_EQ(w->m_ptCorners[0], (Point{1000, 2000}));

  auto lami = Label(1);
  Layout(*lami);
  EXPECT_EQ(lami->cutLines->m_rcBase, (Rect{1003, 2003, 1203, 2003 + 195 + 202}));
  EXPECT_EQ(lami->m_rcBase.bottom, 2003 + 195 + 202);

  auto turn = Label(5);
  int P = 0, O = 0, M = 0, K = 0;
  turn->CalcSegmentLengths(&P, &O, &M, &K);
  Layout(*turn);
  EXPECT_EQ(turn->cutLines->m_rcBase, (Rect{1000, 2000, 1400, 2000 + P + O + K}));
  EXPECT_EQ(turn->labelBody->m_rcBase, (Rect{1197, 2000 + O + K, 1403, 2000 + O + K + P + 3}));
  // The label spans the cut lines and reaches the body's right and bottom.
  EXPECT_EQ(turn->m_rcBase, (Rect{1000, 2000, 1403, 2000 + O + K + P + 3}));
  // The printed half on the right holds the text.
  EXPECT_GE(turn->textBox->m_rcBase.left, 1205);
}

TEST_F(WrapAroundLayout, TextCopiesSitInTheirShareOfTheBand) {
  // Band of kind 0: (1008, 2008) to (1198, 2200), 192 high.
  auto one = Label(0);
  one->repeatCode = 1;
  Layout(*one);
  EXPECT_EQ(one->placedCount, 1);
  EXPECT_TRUE(one->textCopies.empty());
  EXPECT_EQ(Middle(one->textBox->m_rcBase).y, 2008 + 96);

  // Both sides: at one quarter and three quarters of the band, on opposite sides of the cable.
  auto two = Label(0);
  two->repeatCode = 2;
  Layout(*two);
  ASSERT_EQ(two->textCopies.size(), 1u);
  EXPECT_EQ(Middle(two->textBox->m_rcBase).y, 2008 + 48);
  EXPECT_EQ(Middle(two->textCopies[0]->m_rcBase).y, 2008 + 144);
  // Centred across the band, the frame hugging the text.
  const Rect& t = two->textBox->m_rcBase;
  EXPECT_NEAR((t.left + t.right) / 2.0, (1008 + 1198) / 2.0, 1.0);
  EXPECT_LT(t.right - t.left, 190);

  // A fixed count shrinks the height so that every copy fits the band: 192 / 3 = 64.
  auto three = Label(0);
  three->repeatCode = 3;
  three->textSize = 100;
  Layout(*three);
  EXPECT_EQ(three->textBox->m_nCharHeight, 64);
  EXPECT_EQ(three->textCopies.size(), 2u);

  // The automatic count: copies of height H with gaps of H / 4; a height of 0 is placed 100 times.
  auto autoCount = Label(0);
  autoCount->repeatCode = 0;
  autoCount->textSize = 50;
  Layout(*autoCount);
  EXPECT_EQ(autoCount->placedCount, (4 * 192 + 50) * 25 / (125 * 50));
  auto flat = Label(0);
  flat->repeatCode = 0;
  flat->textSize = 0;
  Layout(*flat);
  EXPECT_EQ(flat->placedCount, 100);
}

TEST_F(WrapAroundLayout, TooWideTextShrinksItsHeight) {
  auto w = Label(0, u"A LONG CABLE MARK 0123456789");
  w->repeatCode = 1;
  w->textWidthPercent = 100;
  Layout(*w);
  const Rect& t = w->textBox->m_rcBase;
  EXPECT_LE(t.right - t.left, 190);
  EXPECT_LT(w->textBox->m_nCharHeight, 50);
  EXPECT_GE(w->textBox->m_nCharHeight, 9);
  // Searched at half width, then squeezed to fill the band.
  EXPECT_LE(w->textBox->m_nWidthRatio, 50);
  EXPECT_GE(w->textBox->m_nWidthRatio, 40);
}

TEST_F(WrapAroundLayout, ATextThatFitsAtHalfWidthIsSqueezedIntoTheBand) {
  // "PUMP-12 L1" at 5 mm on both sides runs 256 at full width across a band of 190: it keeps its
  // height and is squeezed to fill the band, inside the cut outline, in every kind and turn.
  for (int kind : {0, 1, 5, 6}) {
    for (int turn = 0; turn < 4; ++turn) {
      SCOPED_TRACE("kind " + std::to_string(kind) + " turn " + std::to_string(turn));
      auto w = Label(kind, u"PUMP-12 L1");
      w->repeatCode = 2;
      w->rotation = turn;
      Layout(*w);
      const Rect cut = w->cutLines->m_rcPosition.Normalized();
      for (const CDrawText* t : w->Texts()) {
        EXPECT_EQ(t->m_nCharHeight, 50);
        EXPECT_LT(t->m_nWidthRatio, 100);
        const Rect r = t->m_rcPosition.Normalized();
        EXPECT_GE(r.left, cut.left);
        EXPECT_LE(r.right, cut.right);
        EXPECT_GE(r.top, cut.top);
        EXPECT_LE(r.bottom, cut.bottom);
      }
      EXPECT_EQ(w->Texts().size(), 2u);
    }
  }
}

TEST_F(WrapAroundLayout, TurningKeepsTheFirstCornerWhereTheTurnedLabelHasIt) {
  auto w = Label(0);
  Layout(*w);
  const Point corner = w->m_ptCorners[0];
  Layout(*w);
  EXPECT_EQ(w->m_ptCorners[0], corner) << "an unchanged rotation keeps the first corner";

  // A quarter turn: the first corner goes where the label turned in its own box has it.
  auto expected = Label(0);
  Layout(*expected);
  expected->CFrame::Rotate90(expected->m_rcTrackPosition);
  const Point turnedCorner = expected->m_ptCorners[0];
  w->rotation = 1;
  Layout(*w);
  EXPECT_EQ(w->m_nAngle, 270);
  EXPECT_EQ(w->m_ptCorners[0], turnedCorner);
  // The strip now runs across the page: the label is wider than high.
  const Rect p = w->m_rcPosition.Normalized();
  EXPECT_GT(p.right - p.left, p.bottom - p.top);
  // Body, cut lines and text stay inside the label.
  for (const CFrame* child : {static_cast<const CFrame*>(w->labelBody.get()),
                              static_cast<const CFrame*>(w->cutLines.get()),
                              static_cast<const CFrame*>(w->textBox.get())}) {
    const Rect c = child->m_rcPosition.Normalized();
    EXPECT_GE(c.left, p.left);
    EXPECT_LE(c.right, p.right);
    EXPECT_GE(c.top, p.top);
    EXPECT_LE(c.bottom, p.bottom);
  }
}

TEST_F(WrapAroundLayout, AQuarterTurnCarriesTheChildrenRoundAndFourBringThemBack) {
  auto w = Label(0, u"W1");
  w->repeatCode = 3;
  Layout(*w);
  ASSERT_FALSE(w->textCopies.empty());
  std::vector<CFrame*> children{w->labelBody.get(), w->textBox.get(), w->cutLines.get()};
  for (const auto& t : w->textCopies) children.push_back(t.get());
  std::vector<std::pair<Rect, int>> start;
  for (const CFrame* c : children) start.emplace_back(c->m_rcPosition, c->m_nAngle);
  const Rect label = w->m_rcPosition;

  w->Rotate90(w->m_rcPosition);
  EXPECT_EQ(w->rotation, 1);
  EXPECT_EQ(w->m_nAngle, 270);
  const Rect p = w->m_rcPosition.Normalized();
  EXPECT_EQ(p.Width(), label.Height());
  EXPECT_EQ(p.Height(), label.Width());
  // The children stand round the label's middle as the layout turned a quarter puts them.
  auto laid = Label(0, u"W1");
  laid->repeatCode = 3;
  laid->rotation = 1;
  Layout(*laid);
  std::vector<CFrame*> laidChildren{laid->labelBody.get(), laid->textBox.get(), laid->cutLines.get()};
  for (const auto& t : laid->textCopies) laidChildren.push_back(t.get());
  ASSERT_EQ(laidChildren.size(), children.size());
  const Point o = Middle(p), lo = Middle(laid->m_rcPosition.Normalized());
  for (std::size_t k = 0; k < children.size(); ++k) {
    const Rect r = children[k]->m_rcPosition.Normalized();
    EXPECT_TRUE(r.left >= p.left && r.right <= p.right && r.top >= p.top && r.bottom <= p.bottom) << k;
    const Point m = Middle(r), l = Middle(laidChildren[k]->m_rcPosition.Normalized());
    EXPECT_NEAR(m.x - o.x, l.x - lo.x, 2) << k;
    EXPECT_NEAR(m.y - o.y, l.y - lo.y, 2) << k;
  }
  for (int i = 0; i < 3; ++i) w->Rotate90(w->m_rcPosition);
  EXPECT_EQ(w->rotation, 0);
  EXPECT_EQ(w->m_rcPosition, label);
  for (std::size_t k = 0; k < children.size(); ++k) {
    EXPECT_EQ(children[k]->m_rcPosition, start[k].first) << k;
    EXPECT_EQ(children[k]->m_nAngle % 360, start[k].second % 360) << k;
  }
}

// A drag moves the label as the select tool hands it on (its base rectangle moved, then the end
// of the move): the label and every child land where an offset by the same amount puts them, in
// each of the four turns.
TEST_F(WrapAroundLayout, ADraggedLabelLandsWhereTheSameOffsetPutsItInEveryTurn) {
  constexpr int dx = 300, dy = -200;
  auto make = [](int rotation) {
    auto w = Label(0, u"W1");
    w->repeatCode = 3;
    w->rotation = rotation;
    Layout(*w);
    return w;
  };
  for (int rotation = 0; rotation < 4; ++rotation) {
    auto dragged = make(rotation), moved = make(rotation);
    Rect r = dragged->m_rcBase;
    r.Offset(dx, dy);
    dragged->TrackRect(r, nullptr);
    dragged->EndTrack(nullptr, int(SelectMode::Move));
    moved->Offset(dx, dy);
    EXPECT_EQ(dragged->m_rcPosition.Normalized(), moved->m_rcPosition.Normalized()) << rotation;
    const std::vector<CFrame*> a{dragged->labelBody.get(), dragged->textBox.get(), dragged->cutLines.get()},
        b{moved->labelBody.get(), moved->textBox.get(), moved->cutLines.get()};
    for (std::size_t k = 0; k < a.size(); ++k)
      EXPECT_EQ(a[k]->m_rcPosition.Normalized(), b[k]->m_rcPosition.Normalized()) << rotation << " child " << k;
    ASSERT_EQ(dragged->textCopies.size(), moved->textCopies.size()) << rotation;
    for (std::size_t k = 0; k < moved->textCopies.size(); ++k)
      EXPECT_EQ(dragged->textCopies[k]->m_rcPosition.Normalized(), moved->textCopies[k]->m_rcPosition.Normalized())
          << rotation << " copy " << k;
  }
}

TEST_F(WrapAroundLayout, PreviewKindsDropCopiesPastTheCutLines) {
  // Preview of a self-laminating label (kind 8): the band runs P - 5 down the strip, the cut
  // lines only the cable's height, so most of many copies fall past them.
  auto w = Label(8);
  w->repeatCode = 4;
  Layout(*w);
  EXPECT_EQ(w->placedCount, 4);
  const int cutBottom = w->cutLines->m_rcBase.bottom;
  EXPECT_EQ(cutBottom, 2000 + 60);
  EXPECT_LT(w->textCopies.size(), 3u);
  for (const auto& c : w->textCopies) EXPECT_LT(c->m_rcBase.bottom, cutBottom);
  // Its body shows the strip beside the section: 75 % of the diameter deep.
  EXPECT_EQ(w->labelBody->m_rcBase, (Rect{1000, 2000, 1000 + 45 + 200, 2060}));
}

TEST_F(WrapAroundLayout, EachAlignmentPlacesTheTextAcrossTheBand) {
  // Band of kind 0: 1008 to 1198 across.
  for (int alignment : {0, 1, 2}) {
    SCOPED_TRACE(alignment);
    auto w = Label(0);
    w->textAlignment = alignment;
    Layout(*w);
    const Rect& t = w->textBox->m_rcBase;
    const int width = t.right - t.left;
    ASSERT_GT(width, 0);
    ASSERT_LT(width, 190);
    const int left = alignment == 0 ? 1008 : alignment == 2 ? 1198 - width : 1008 + (190 - width) / 2;
    EXPECT_EQ(t.left, left);
    EXPECT_EQ(t.right, left + width);
  }
}

TEST_F(WrapAroundLayout, APreviewCopyEndingOnTheCutLinesBottomIsDropped) {
  // The preview (kind 7) of four copies on a round cable: the cut lines end the cable's height
  // down, copy i starts i quarters of the band down and is as high as the text (1 mm). A cable
  // is chosen whose copy 1 ends exactly there.
  for (int diameter = 30; diameter <= 120; ++diameter) {
    auto w = Label(7);
    w->diameter = diameter;
    w->repeatCode = 4;
    w->textSize = 10;
    Layout(*w);
    int P = 0, O = 0, M = 0, K = 0;
    w->CalcSegmentLengths(&P, &O, &M, &K);
    const int H = w->textBox->m_rcBase.bottom - w->textBox->m_rcBase.top;
    const double step = double(P - 5) / 4;
    const int cutBottom = w->cutLines->m_rcBase.bottom;
    ASSERT_EQ(cutBottom, 2000 + diameter);
    if (2000 + int(std::floor(step)) + H != cutBottom) continue;
    SCOPED_TRACE(diameter);
    EXPECT_TRUE(w->textCopies.empty()) << "the copy ending on the cut lines' bottom is not kept";
    // On a thicker cable it ends above the bottom and stays.
    w->diameter = diameter + 10;
    Layout(*w);
    ASSERT_EQ(w->textCopies.size(), 1u);
    EXPECT_LT(w->textCopies[0]->m_rcBase.bottom, w->cutLines->m_rcBase.bottom);
    return;
  }
  FAIL() << "no cable puts a copy's bottom on the cut lines' bottom";
}

// The height search of a too-wide text, as both labels run it (the wrap-around takes a first step
// down to 10 untested, the flag one to 9): up while the text fits, else down to the first height of
// 10 or more that fits, 9 when none does.
TEST_F(WrapAroundLayout, TheHeightSearchStopsAtTenAndNine) {
  struct Case {
    const char* what;
    int start, ceiling, untested, widest;  // the text fits at `widest` and below
    int height;
  };
  const Case cases[] = {
      {"fits: up to the last that fits", 20, 40, 10, 25, 25},
      {"fits: not above the ceiling", 20, 22, 10, 25, 22},
      {"down to the first that fits", 30, 30, 10, 17, 17},
      {"the next height down is 10: taken untested", 11, 11, 10, 0, 10},
      {"the next height down is 11: nothing fits, 9", 12, 12, 10, 0, 9},
      {"a flag's next height down is 10: nothing fits, 9", 11, 11, 9, 0, 9},
      {"a flag's next height down is 10 and fits", 11, 11, 9, 10, 10},
      {"a flag's next height down is 9", 10, 10, 9, 0, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(wire_label::SearchTextHeight(c.start, c.ceiling, c.untested, [&](int h) { return h <= c.widest; }),
              c.height);
  }
}

}  // namespace

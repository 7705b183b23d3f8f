// Linked text layout with a real monospaced face: where the glyphs go under each arrangement,
// squeezing into a fixed frame, the width percent following a changed frame, the italic slant
// dropped where it does not fit, reverse order, the pitch limited to the slack, and runs measured
// from their glyphs' cells alone.

#include <algorithm>

#include "design/document/tavik_doc.h"
#include "design/mergetext/tests/merge_text_fixture.h"
#include "platform/base/text.h"

namespace merge_text_test {
namespace {

using plat::Point;
using plat::Rect;

class MergeTextLayout : public MergeTextTest {
 protected:
  // The left edge of each placed glyph's cell.
  static std::vector<int> CellLefts(CDrawMergeText& t) {
    int percent = 0;
    std::vector<int> lefts;
    if (t.PlaceGlyphs(t.m_rcBase, t.m_rcLayout, t.m_nAngle, t.m_ptCenter, t.m_strText, t.m_nCharCount, true, &percent))
      for (const CMoji& g : t.m_glyphs) lefts.push_back(g.m_pPoints[0].x);
    t.ClearGlyphs();
    return lefts;
  }
  static int RunLength(CDrawMergeText& t) {
    const int run = t.MeasureText(t.m_rcBase.Height(), t.m_nWidthPercent, false, 0, t.m_strText, t.m_nCharCount);
    t.ClearGlyphs();
    return run;
  }
};

TEST_F(MergeTextLayout, OneCharacterUnderEveryArrangement) {
  struct Case {
    const char* name;
    int fixed, align;
    int slackShare;  // the glyph's left edge is left + slack * share / 2
  } cases[] = {
      {"auto length", 0, 0, 1}, {"left", 1, 0, 0}, {"center", 1, 1, 1}, {"right", 1, 2, 2}, {"with border", 1, 3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CDrawMergeText* t = Add(u"W", {1000, 1000, 1600, 1060});
    t->m_bFixedSize = c.fixed;
    t->m_nAlign = c.align;
    const int slack = 600 - RunLength(*t);
    ASSERT_GT(slack, 0);
    const std::vector<int> lefts = CellLefts(*t);
    ASSERT_EQ(lefts.size(), 1u);
    EXPECT_NEAR(lefts[0], 1000 + slack * c.slackShare / 2, 1);
  }
}

// Several characters: auto length and "with border" span the frame; left starts at the edge and
// right ends at it, both with the pitch limited to the slack per gap; center centres the run.
TEST_F(MergeTextLayout, SeveralCharactersSpreadOrAlign) {
  struct Case {
    const char* name;
    int fixed, align;
    double pitch;
  } cases[] = {
      {"auto length", 0, 0, 0}, {"with border", 1, 3, 0}, {"left", 1, 0, 10}, {"center", 1, 1, 10},
      {"right", 1, 2, 10}, {"left, pitch past the slack", 1, 0, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CDrawMergeText* t = Add(u"ABC", {1000, 1000, 1600, 1060});
    t->m_bFixedSize = c.fixed;
    t->m_nAlign = c.align;
    t->m_dPitch = c.pitch;
    const int run = RunLength(*t);
    const int advance = run / 3;
    const int slack = 600 - run;
    const std::vector<int> lefts = CellLefts(*t);
    ASSERT_EQ(lefts.size(), 3u);
    const int gap = lefts[1] - lefts[0] - advance;
    EXPECT_NEAR(lefts[2] - lefts[1] - advance, gap, 1) << "even gaps";
    const bool spans = c.fixed == 0 || c.align == 3 || c.pitch > slack;
    if (spans) EXPECT_NEAR(gap, slack / 2, 1) << "the slack shared over the gaps";
    else EXPECT_EQ(gap, 10);
    const int used = 2 * gap + run;
    if (c.align == 1 && !spans) EXPECT_NEAR(lefts[0], 1000 + (600 - used) / 2, 1);
    else if (c.align == 2 && !spans) EXPECT_NEAR(lefts[2] + advance, 1600, 1);
    else EXPECT_EQ(lefts[0], 1000);
  }
}

TEST_F(MergeTextLayout, AFixedFrameSqueezesALongText) {
  CDrawMergeText* t = Add(u"ABCDEFGHIJ", {1000, 1000, 1200, 1060});
  t->m_bFixedSize = 1;
  ASSERT_GT(RunLength(*t), 200);
  int percent = 0;
  double pitch = -1;
  t->LayoutText(&percent, &pitch);
  EXPECT_LT(percent, 100);
  EXPECT_GE(pitch, 0.0);
  t->m_nWidthPercent = percent;
  EXPECT_LE(RunLength(*t), 200) << "the run fits at the percent found";
  EXPECT_TRUE(t->m_glyphs.empty());
}

// The layout rectangle is the frame the width was fitted for: twice its width doubles the
// percent, twice its height halves it; a fixed frame keeps the stored percent.
TEST_F(MergeTextLayout, TheWidthFollowsAChangedFrame) {
  struct Case {
    Rect frame;
    int fixed;
    int percent;
  } cases[] = {
      {{1000, 1000, 1400, 1060}, 0, 200}, {{1000, 1000, 1200, 1120}, 0, 50}, {{1000, 1000, 1400, 1060}, 1, 100},
  };
  for (const Case& c : cases) {
    CDrawMergeText* t = Add(u"AB", {1000, 1000, 1200, 1060});
    t->m_bFixedSize = c.fixed;
    t->m_rcBase = c.frame;
    int percent = 0, slack = 0;
    ASSERT_TRUE(t->FitWidthToFrame(c.frame, t->m_rcLayout, &percent, &slack, t->m_strText, t->m_nCharCount));
    EXPECT_EQ(percent, c.percent);
    t->ClearGlyphs();
  }
  CDrawMergeText* empty = Add(u"AB", {1000, 1000, 1000, 1060});
  int percent = 0, slack = 0;
  EXPECT_FALSE(empty->FitWidthToFrame(empty->m_rcBase, {1000, 1000, 1200, 1060}, &percent, &slack, u"AB", 2))
      << "a zero-width frame lays nothing out";
}

TEST_F(MergeTextLayout, ItalicOnlyWhereTheSlantFits) {
  CDrawMergeText* t = Add(u"A", {1000, 1000, 1100, 1200});
  EXPECT_FALSE(t->CanSlant(t->m_rcBase, 100)) << "not italic";
  t->m_bItalic = 1;
  EXPECT_TRUE(t->CanSlant({0, 0, 54, 200}, 100)) << "tan 15 x 200 = 53.6";
  EXPECT_FALSE(t->CanSlant({0, 0, 52, 200}, 100));
  t->m_nDirection = 1;
  EXPECT_TRUE(t->CanSlant({0, 0, 10, 200}, 100)) << "vertical: against the height";
  EXPECT_FALSE(t->CanSlant({0, 0, 10, 200}, 10));
}

TEST_F(MergeTextLayout, ReverseOrderLaysTheCharactersOutLastToFirst) {
  CDrawMergeText* reversed = Add(u"ABC", {1000, 1000, 1600, 1060});
  reversed->m_bReverse = 1;
  CDrawMergeText* plain = Add(u"CBA", {1000, 1000, 1600, 1060});
  int percent = 0;
  ASSERT_TRUE(reversed->PlaceGlyphs(reversed->m_rcBase, reversed->m_rcLayout, 0, {}, reversed->m_strText, 3, true, &percent));
  ASSERT_TRUE(plain->PlaceGlyphs(plain->m_rcBase, plain->m_rcLayout, 0, {}, plain->m_strText, 3, true, &percent));
  ASSERT_EQ(reversed->m_glyphs.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(reversed->m_glyphs[i].m_pPoints, plain->m_glyphs[i].m_pPoints);
}

// Measuring a run from its glyphs' cells alone gives every glyph the cell, advance and extent
// the whole outlines give it, and so the same width and the same fitted percent and slack.
TEST_F(MergeTextLayout, CellsMeasureARunAsItsOutlinesDo) {
  struct Case {
    const char16_t* text;
    const char16_t* face;
    int bold, italic, direction;
    double height, percent;
  } cases[] = {
      {u"W", u"Liberation Mono", 0, 0, 0, 60, 100},
      {u"R123F4", u"Liberation Sans", 0, 0, 0, 60, 100},
      {u"AVjx f", u"Liberation Sans", 1, 1, 0, 37, 73},
      {u"jjj", u"DejaVu Sans", 0, 0, 0, 113, 250},
      {u"\uE000Q", u"Liberation Serif", 0, 1, 0, 60, 100},  // no glyph: a space
      {u" ", u"Liberation Sans", 0, 0, 0, 60, 100},
      {u"\u65E5\u672C\u30FCa", u"MS Gothic", 0, 0, 1, 60, 100},
      {u"\u3042\u30FC", u"MS Gothic", 1, 1, 1, 45, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(plat::ToUtf8(c.text) + " " + plat::ToUtf8(c.face));
    const std::u16string text = c.text;
    CDrawMergeText* t = Add(text, {1000, 1000, 1500, 1000 + int(c.height)}, u"", c.face);
    t->m_bBold = c.bold;
    t->m_bItalic = c.italic;
    t->m_nDirection = c.direction;
    t->m_bReverse = c.direction;  // the reversed run as well
    const int whole = t->MeasureText(c.height, c.percent, c.italic != 0, c.direction, text, text.size());
    const std::vector<CMoji> outlines = t->m_glyphs;
    const int cells =
        t->MeasureText(c.height, c.percent, c.italic != 0, c.direction, text, text.size(), GlyphParts::Cell);
    EXPECT_EQ(cells, whole);
    ASSERT_EQ(t->m_glyphs.size(), outlines.size());
    for (std::size_t i = 0; i < outlines.size(); ++i) {
      const CMoji &g = t->m_glyphs[i], &o = outlines[i];
      EXPECT_EQ(g.m_nAdvance, o.m_nAdvance) << i;
      EXPECT_EQ(g.m_nExtent, o.m_nExtent) << i;
      EXPECT_EQ(g.m_ptCorner, o.m_ptCorner) << i;
      ASSERT_EQ(g.m_nCount, std::min(o.m_nCount, kGlyphCellPoints)) << i;
      EXPECT_TRUE(std::equal(g.m_pPoints.begin(), g.m_pPoints.end(), o.m_pPoints.begin())) << i;
    }
    // Fitted into a frame narrower than the run, both ways reach the same percent and slack.
    const plat::Rect narrow{1000, 1000, 1000 + std::max(1, whole * 2 / 3), 1000 + int(c.height)};
    int percent = 0, slack = 0, cellPercent = 0, cellSlack = 0;
    const bool fits = t->FitWidthToFrame(narrow, narrow, &percent, &slack, text, text.size());
    EXPECT_EQ(t->FitWidthToFrame(narrow, narrow, &cellPercent, &cellSlack, text, text.size(), GlyphParts::Cell), fits);
    EXPECT_EQ(cellPercent, percent);
    EXPECT_EQ(cellSlack, slack);
    t->ClearGlyphs();
  }
}

TEST_F(MergeTextLayout, AFittedTextCountsInTheDocumentExtentByItsTextArea) {
  for (int fit : {0, 1}) {
    CDrawMergeText t(Rect{0, 0, 1000, 100});
    t.m_rcLayout = {0, 0, 1200, 150};
    t.m_bFixedSize = fit;
    std::vector<CFrame*> list{&t};
    EXPECT_EQ(CTavikDoc::GetObjectsExtent(list), fit != 0 ? (Point{1200, 150}) : (Point{1000, 100})) << fit;
  }
}

}  // namespace
}  // namespace merge_text_test

// Text box with border layout with real fonts (Liberation and IPA faces): splitting and wrapping
// lines in both break modes, CJK and vertical faces, fitting the width percent and the line
// heights to the text rectangle, sharing the gaps, mirroring, the lines a fixed box cannot show,
// underlines and replacing the text.

#include <numeric>

#include "design/document/tavik_doc.h"
#include "design/bordertext/tests/frame_text_fixture.h"

namespace frame_text_test {
namespace {

using plat::Point;
using plat::Rect;
using Lines = std::vector<std::u16string>;

class FrameTextLayout : public FrameTextTest {
 protected:
  // The advance of one Liberation Mono character `height` tall.
  static int Advance(int height) {
    auto probe = Make(u"M", {0, 0, 100, 100}, height);
    return probe->MeasureTextWidth(height, 100, 0, 0, 0);
  }
  // Where each placed glyph starts, from its cell's first point.
  static std::vector<int> Starts(const std::vector<CMoji>& glyphs) {
    std::vector<int> x;
    for (const CMoji& g : glyphs) x.push_back(g.m_pPoints[0].x);
    return x;
  }
  static std::vector<int> Gaps(const std::vector<CMoji>& glyphs) {
    std::vector<int> gaps;
    for (std::size_t i = 0; i + 1 < glyphs.size(); ++i)
      gaps.push_back(glyphs[i + 1].m_pPoints[0].x - glyphs[i].m_pPoints[0].x - glyphs[i].m_nAdvance);
    return gaps;
  }
  static int PointCount(const std::unique_ptr<CFrame>& shape) {
    const OutlineFields* f = GetOutlineFields(shape.get());
    return f == nullptr ? -1 : int(f->points.size());
  }
};

TEST_F(FrameTextLayout, TextIsSplitAtEveryCrLf) {
  struct Case {
    std::u16string text;
    Lines lines;
  } cases[] = {
      {u"A\r\nB\r\n", {u"A", u"B", u""}},
      {u"A\rB\nC", {u"A\rB\nC"}},
      {u"\r\n", {u"", u""}},
      {u"AB", {u"AB"}},
  };
  for (const Case& c : cases) {
    Lines lines{u"old"};
    EXPECT_TRUE(SplitTextLines(c.text, lines));
    EXPECT_EQ(lines, c.lines);
  }
  Lines kept{u"old"};
  EXPECT_FALSE(SplitTextLines(u"", kept));
  EXPECT_EQ(kept, Lines{u"old"});
}

// The automatic line break: mode 0 breaks before the first character that does not fit, mode 1
// after the line's last space; the spacing counts rounded up; a line holds at least one
// character; each source line is wrapped on its own.
TEST_F(FrameTextLayout, LinesBreakAsTheModeSays) {
  const int a = Advance(50);
  ASSERT_GT(a, 0);
  struct Case {
    std::u16string text;
    int mode, width;
    double spacing;
    Lines lines;
  } cases[] = {
      {u"ab cd", 1, 4 * a, 0, {u"ab ", u"cd"}},
      {u"ab cd", 0, 4 * a, 0, {u"ab c", u"d"}},
      {u"abcdef", 1, 4 * a, 0, {u"abcd", u"ef"}},
      {u"ab cd", 0, 4 * a + 2, 0.5, {u"ab ", u"cd"}},
      {u"abc", 0, 1, 0, {u"a", u"b", u"c"}},
      {u"ab cd\r\nef", 1, 4 * a, 0, {u"ab ", u"cd", u"ef"}},
      {u"ab\r\n\r\ncd", 0, 4 * a, 0, {u"ab", u"", u"cd"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()) + " mode " + std::to_string(c.mode));
    auto t = Make(c.text, {0, 0, 1000, 100}, 50);
    t->m_nLineBreakMode = c.mode;
    t->m_dCharSpacing = c.spacing;
    EXPECT_EQ(t->FitText(c.width), 1);
    EXPECT_EQ(t->m_lines, c.lines);
    EXPECT_EQ(t->m_nLineCount, int(c.lines.size()));
    EXPECT_TRUE(t->m_glyphs.empty() && t->m_lineGlyphs.empty()) << "no glyph outlives the wrap";
  }
  auto empty = Make(u"", {0, 0, 100, 100}, 50);
  empty->m_lines = {u"kept"};
  EXPECT_EQ(empty->FitText(10), 0);
  EXPECT_EQ(empty->m_lines, Lines{u"kept"});
}

// A Japanese face draws every character of a Japanese text (none becomes a space) and wraps it
// like any other; a Western face has no such characters and lays them out as spaces.
TEST_F(FrameTextLayout, JapaneseFacesKeepEveryCharacter) {
  const std::u16string text = u"\u65e5\u672c\u8a9e\u306e\u6587\u7ae0";
  auto ipa = Make(text, {0, 0, 1000, 100}, 50, u"IPAGothic");
  ipa->MeasureTextWidth(50, 100, 0, 0, 0);
  ASSERT_EQ(ipa->m_glyphs.size(), text.size());
  for (const CMoji& g : ipa->m_glyphs) EXPECT_GT(g.m_nCount, kGlyphCellPoints) << "an outline, not a space";
  const int a = ipa->m_glyphs.front().m_nAdvance;
  ipa->FitText(3 * a);
  EXPECT_EQ(ipa->m_lines, (Lines{text.substr(0, 3), text.substr(3)}));

  auto western = Make(text, {0, 0, 1000, 100}, 50, u"Liberation Sans");
  western->MeasureTextWidth(50, 100, 0, 0, 0);
  for (const CMoji& g : western->m_glyphs) EXPECT_EQ(g.m_nCount, kGlyphCellPoints);
}

// Vertical writing records a Japanese face's vertical forms (the "@" face): a bracket lies turned;
// a Western face keeps its one form.
TEST_F(FrameTextLayout, VerticalWritingTakesTheVerticalForms) {
  auto outline = [](const std::u16string& face, int vertical) {
    auto t = Make(u"\uff08", {0, 0, 100, 100}, 50, face);
    t->m_bVertical = vertical;
    t->BuildGlyphs(t->m_strText, 1, nullptr);
    std::vector<Point> points(t->m_glyphs.front().m_pPoints.begin() + kGlyphCellPoints, t->m_glyphs.front().m_pPoints.end());
    return points;
  };
  EXPECT_NE(outline(u"IPAGothic", 1), outline(u"IPAGothic", 0));
  EXPECT_FALSE(outline(u"IPAGothic", 1).empty());
}

// One line, "Automatic resize": a text wider than its rectangle starts from the proportional
// estimate and goes down by whole percents to the first that fits; one that cannot fit at 1 %
// does not lay out; "Fixed" keeps the width percent of a text that fits.
TEST_F(FrameTextLayout, OneLineShrinksToTheLargestPercentThatFits) {
  auto t = Make(u"Shrinking text", {0, 0, 300, 60}, 60, u"Liberation Sans");
  t->m_bFixedSize = 0;
  const Rect r{0, 0, 300, 60};
  t->m_rcTrackBase = r;
  int q = 0, slack = 0;
  const int estimate = 300 * 100 / t->MeasureTextWidth(60, 100, 0, 0, 0);
  ASSERT_EQ(t->LayoutGlyphs(r, r, &q, &slack), 1);
  EXPECT_LE(q, estimate);
  EXPECT_LE(t->MeasureTextWidth(60, q, 0, 0, 0), 300);
  if (q < estimate) {
    EXPECT_GT(t->MeasureTextWidth(60, q + 1, 0, 0, 0), 300) << "whole percents down from the estimate";
  }
  EXPECT_EQ(slack, 300 - t->MeasureTextWidth(60, q, 0, 0, 0));

  auto hopeless = Make(std::u16string(400, u'W'), {0, 0, 2, 60}, 60, u"Liberation Sans");
  hopeless->m_bFixedSize = 0;
  EXPECT_EQ(hopeless->LayoutGlyphs({0, 0, 2, 60}, {0, 0, 2, 60}, &q, &slack), 0);

  auto fits = Make(u"ab", {0, 0, 1000, 200}, 50);
  fits->m_nWidthPercent = 80;
  ASSERT_EQ(fits->LayoutGlyphs({0, 0, 1000, 200}, {0, 0, 500, 50}, &q, &slack), 1);
  EXPECT_EQ(q, 80);
  for (const Rect& empty : {Rect{0, 0, 0, 60}, Rect{0, 0, 300, 0}})
    EXPECT_EQ(t->LayoutGlyphs(empty, r, &q, &slack), 0);
}

// Several lines, "Fixed": lines that do not fit at their height share the rectangle's height
// without gaps; lines that fit but not with the gap share what is left between the gaps.
TEST_F(FrameTextLayout, SeveralFixedLinesShareTheHeight) {
  struct Case {
    int height;  // of the rectangle
    int lineHeight;
    double gap;
  } cases[] = {{50, 16, 0.0}, {70, 20, 5.0}, {200, 20, 8.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    auto t = Make(u"ab\r\ncd\r\nef", {0, 0, 1000, c.height}, 20);
    t->m_dLineSpacing = 8.0;
    int q = 0, slack = 0;
    ASSERT_EQ(t->LayoutGlyphs({0, 0, 1000, c.height}, {0, 0, 1000, 20}, &q, &slack), 1);
    EXPECT_EQ(t->m_nLineCharHeight, c.lineHeight);
    EXPECT_DOUBLE_EQ(t->m_dEffectiveLineSpacing, c.gap);
    EXPECT_EQ(t->m_lineSlack.size(), 3u);
  }
}

TEST_F(FrameTextLayout, OfEquallyWideLinesTheLaterIsTheLongest) {
  auto t = Make(u"abc\r\nx\r\ndef", {0, 0, 1000, 100}, 20);
  t->MeasureTextWidth(20, 100, 0, 0, 0);
  EXPECT_EQ(t->m_nLongestLineIndex, 2);
  EXPECT_EQ(t->m_nLongestLineLength, 3);
  EXPECT_EQ(t->m_lineWidths.size(), 3u);
}

// The widest line counts its spacing, no wider than the narrowest gap any line leaves: in
// Liberation Sans 100 high "iiii" has less than half the glyph width of "WW" but three gaps to
// its one. Spacing 100 in a wide box makes "iiii" the widest; spacing 1000 in a box 200 wide is
// held to the gap "WW" leaves there, and "WW" stays the widest. An automatic-resize box is then as
// wide as the widest line's glyphs and (its characters - 1) x the spacing, truncated once.
TEST_F(FrameTextLayout, TheWidestLineCountsItsSpacing) {
  auto one = [](const std::u16string& text) {
    auto t = Make(text, {0, 0, 10000, 100}, 100, u"Liberation Sans");
    t->ComputeTextRects();
    return t->MeasureTextWidth(100, 100, 0, 0, 0);
  };
  const int ww = one(u"WW"), iiii = one(u"iiii");
  ASSERT_LT(2 * iiii, ww);
  struct Case {
    int width;
    double spacing;
    int longest, length;
  } cases[] = {{10000, 100, 1, 4}, {10000, 0, 0, 2}, {200, 1000, 0, 2}, {10000, 1000, 1, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " wide, spacing " << c.spacing);
    auto t = Make(u"WW\r\niiii", {0, 0, c.width, 300}, 100, u"Liberation Sans");
    t->m_dCharSpacing = c.spacing;
    t->ComputeTextRects();
    EXPECT_EQ(t->MeasureTextWidth(100, 100, 0, 0, 0), c.longest == 0 ? ww : iiii);
    EXPECT_EQ(t->m_nLongestLineIndex, c.longest);
    EXPECT_EQ(t->m_nLongestLineLength, c.length);
  }
  auto box = Make(u"WW\r\niiii", {0, 0, 10000, 200}, 100, u"Liberation Sans");
  box->m_bFixedSize = 0;
  box->m_dCharSpacing = 100.5;
  box->ComputeTextRects();
  box->MeasureTextWidth(100, 100, 0, 0, 0);
  ASSERT_EQ(box->m_nLongestLineLength, 4);
  // Two lines in 200 without line spacing: each 100 high, as `one` measured them.
  Rect r{50, 0, 10050, 200};
  EXPECT_EQ(box->MeasureTextBox(&r), 1);
  EXPECT_EQ(r.right, 50 + 301 + iiii) << "3 x 100.5 truncated";
}

// The gaps of one line: "Fixed" and left-aligned shares the spacing (2.5 over three gaps gives
// 2, 2 and 3), "Automatic resize" shares the slack (10 over three gaps gives 3, 3 and 4).
TEST_F(FrameTextLayout, GapsShareTheSpacingOrTheSlack) {
  const int a = Advance(50);
  auto fixed = Make(u"abcd", {0, 0, 1000, 50}, 50);
  fixed->m_dCharSpacing = 2.5;
  fixed->m_nAlignH = 0;
  fixed->ComputeTextRects();
  fixed->MeasureTextBoxStep();
  auto placed = fixed->PlaceGlyphs(fixed->m_textRect, fixed->m_textBox, 0, {}, false, 2, nullptr);
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_EQ(Gaps(*placed[0].glyphs), (std::vector<int>{2, 2, 3}));
  EXPECT_EQ(Starts(*placed[0].glyphs).front(), 0);

  auto spread = Make(u"abcd", {0, 0, 1000, 50}, 50);
  spread->m_bFixedSize = 0;
  const int w = spread->MeasureTextWidth(50, 100, 0, 0, 0);
  const Rect r{0, 0, w + 10, 50};
  spread->m_rcTrackBase = r;
  placed = spread->PlaceGlyphs(r, r, 0, {}, false, 2, nullptr);
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_EQ(Gaps(*placed[0].glyphs), (std::vector<int>{3, 3, 4}));
  EXPECT_EQ(a * 4 + 10, placed[0].glyphs->back().m_pPoints[1].x) << "the last glyph ends at the right edge";
}

// Mirroring reflects every glyph about the text rectangle's middle: the first glyph's left edge
// lands on the right edge; right alignment puts the last glyph against the right edge.
TEST_F(FrameTextLayout, MirrorAndRightAlignmentReachTheRightEdge) {
  auto t = Make(u"ab", {10, 0, 510, 50}, 50);
  t->m_bMirrored = 1;
  t->m_nAlignH = 0;
  t->ComputeTextRects();
  t->MeasureTextBoxStep();
  auto placed = t->PlaceGlyphs(t->m_textRect, t->m_textBox, 0, {}, true, 2, nullptr);
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_EQ(placed[0].glyphs->front().m_pPoints[0].x, 510);

  auto right = Make(u"ab", {10, 0, 510, 50}, 50);
  right->m_nAlignH = 2;
  right->ComputeTextRects();
  right->MeasureTextBoxStep();
  placed = right->PlaceGlyphs(right->m_textRect, right->m_textBox, 0, {}, false, 2, nullptr);
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_EQ(placed[0].glyphs->back().m_pPoints[1].x, 510);
}

// A fixed box with automatic line break whose text rectangle is lower than its characters shows
// none of them: its text picture is empty and the fit check reports characters outside; an
// automatically sized box has nothing to report.
TEST_F(FrameTextLayout, AFixedWrappingBoxHidesWhatDoesNotFit) {
  auto t = Make(u"abc", {0, 0, 1000, 30}, 50);
  t->m_bAutoLineBreak = 1;
  EXPECT_EQ(PointCount(t->CreateTextPict()), 0);
  int outside = 0;
  EXPECT_TRUE(t->CheckTextFits(&outside));
  EXPECT_EQ(outside, 1);

  auto fits = Make(u"abc", {0, 0, 1000, 60}, 50);
  fits->m_bAutoLineBreak = 1;
  EXPECT_GT(PointCount(fits->CreateTextPict()), 0);
  outside = 0;
  EXPECT_TRUE(fits->CheckTextFits(&outside));
  EXPECT_EQ(outside, 0);

  auto resized = Make(u"abc", {0, 0, 1000, 30}, 50);
  resized->m_bFixedSize = 0;
  outside = 7;
  EXPECT_TRUE(resized->CheckTextFits(&outside));
  EXPECT_EQ(outside, 7);
  EXPECT_FALSE(resized->CheckTextFits(nullptr));
}

// Underlines: one figure of four points for each line that has glyphs, none for an empty line.
TEST_F(FrameTextLayout, EveryLineWithGlyphsIsUnderlined) {
  auto plain = Make(u"ab\r\n\r\ncd", {0, 0, 1000, 300}, 50);
  auto underlined = Make(u"ab\r\n\r\ncd", {0, 0, 1000, 300}, 50);
  underlined->m_bUnderline = 1;
  const auto pict = underlined->CreateTextPict();
  EXPECT_EQ(PointCount(pict), PointCount(plain->CreateTextPict()) + 8);
  const OutlineFields* f = GetOutlineFields(pict.get());
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(std::vector<std::uint8_t>(f->types.end() - 4, f->types.end()), (std::vector<std::uint8_t>{6, 2, 2, 3}));
}

// Replacing the text: the same text changes nothing; a box of several lines splits the new text
// at its line feeds; an automatically sized box takes the new text's width.
TEST_F(FrameTextLayout, ReplacingTheTextSplitsAndFitsIt) {
  auto t = Make(u"ab\r\ncd", {0, 0, 1000, 100}, 40);
  const auto before = Write(*t);
  t->SetText(u"ab\r\ncd");
  EXPECT_EQ(Write(*t), before);
  t->SetText(u"x\ny\nz");
  EXPECT_EQ(t->m_nLineCount, 3);
  EXPECT_EQ(t->m_lines, (Lines{u"x", u"y", u"z"}));

  auto one = Make(u"ab", {0, 0, 1000, 50}, 50);
  one->m_lines = {u"kept"};
  one->m_nLineCount = 1;
  one->SetText(u"abcd");
  EXPECT_EQ(one->m_lines, Lines{u"kept"});
  EXPECT_EQ(one->m_nTextLength, 4);

  auto grows = Make(u"ab", {0, 0, 100, 50}, 50);
  grows->m_bFixedSize = 0;
  grows->m_rcTrackBase = grows->m_rcBase;
  grows->SetText(u"abcdefgh");
  EXPECT_GE(grows->m_rcBase.right - grows->m_rcBase.left, 8 * Advance(50) - 1) << "the frame follows the text";
}

TEST_F(FrameTextLayout, ASpreadTextCountsInTheDocumentExtentByItsTextBox) {
  for (int spread : {0, 1}) {
    CDrawFrameText t(Rect{0, 0, 1000, 100});
    t.m_textBox = {0, 0, 1200, 150};
    t.m_bJustifyH = spread;
    std::vector<CFrame*> list{&t};
    EXPECT_EQ(CTavikDoc::GetObjectsExtent(list), spread != 0 ? (Point{1200, 150}) : (Point{1000, 100})) << spread;
  }
}

}  // namespace
}  // namespace frame_text_test

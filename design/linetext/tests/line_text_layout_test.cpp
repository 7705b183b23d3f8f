// Line text layout, placement, drawing and shapes: fitting a resized box, sharing the spare width
// over the gaps, bending the glyphs between the guide lines with and without Square Text, the
// characters a face lacks, the pen of every output mode, real fonts for small printed text, the
// two-tone raster, and the shapes made from the outlines.

#include <cmath>
#include <numeric>

#include "design/document/document_view.h"
#include "design/document/geometry_helpers.h"
#include "design/document/tests/draw_record.h"
#include "design/linetext/tests/line_text_fixture.h"
#include "design/text/text_options.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/recording_backend.h"

namespace line_text_test {
namespace {

using plat::DisplayItem;
using plat::Point;
using plat::Rect;

constexpr COLORREF kInk = RGB(200, 0, 0);
// Straight lines along the box's top and bottom: the glyphs stay as the run placed them.
constexpr LinePattern kFlat = {{{0, 0}, {100, 0}, {0, 100}, {100, 100}}};

class LineTextLayout : public LineTextTest {
 protected:
  void SetUp() override {
    LineTextTest::SetUp();
    text_test::RegisterTestShapes();
    theApp().m_colorTable[3] = kInk;
    text_test::UseDrawingSettings();
  }
  void TearDown() override { text_test::UnregisterTestShapes(); }

  // A line text whose box is its run at 100 % plus `spare`.
  static std::unique_ptr<CDrawLineText> WithSpare(const std::u16string& text, int spare, int height) {
    auto t = Make(text, {0, 0, 1000, height});
    const int run = t->MeasureRun(height, 100, false, false);
    const Rect box{0, 0, run + spare, height};
    t = Make(text, box);
    return t;
  }
  static std::vector<DisplayItem> Record(CDrawLineText& t, bool printing) {
    return draw_record::Drawn(t, printing);
  }
  static OutlineFields* Fields(const std::unique_ptr<CFrame>& shape) { return GetOutlineFields(shape.get()); }
};

TEST_F(LineTextLayout, TheSpareWidthIsSharedOutOverTheGaps) {
  struct Case {
    std::u16string text;
    int spare;
    std::vector<int> gaps;
  } cases[] = {{u"ABCDE", 10, {2, 2, 3, 3}}, {u"AB", 7, {7}}, {u"WAVE", 0, {0, 0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spare);
    auto t = WithSpare(c.text, c.spare, 100);
    t->m_ptPattern = kFlat;
    int width = 0, spare = 0;
    ASSERT_TRUE(t->FitToBox(t->m_rcBase, t->m_rcLayout, &width, &spare));
    EXPECT_EQ(width, 100);
    EXPECT_EQ(spare, c.spare);
    std::vector<int> left, extent;
    for (const CMoji& g : t->m_glyphs) left.push_back(g.m_pPoints[0].x), extent.push_back(g.m_nExtent);
    ASSERT_TRUE(t->PlaceGlyphs(t->m_rcBase, t->m_rcLayout, 0, {}, true));
    std::vector<int> gaps;
    for (std::size_t i = 0; i + 1 < left.size(); ++i) {
      const int moved = t->m_glyphs[i].m_pPoints[0].x - left[i];
      const int next = t->m_glyphs[i + 1].m_pPoints[0].x - left[i + 1];
      gaps.push_back(next - moved - extent[i]);
    }
    EXPECT_EQ(gaps, c.gaps);
  }
  // Italic glyphs overhang: Square Text in a row steps by the extent, otherwise by the advance.
  for (const auto& [square, vertical] : {std::pair{1, 0}, {0, 0}, {1, 1}}) {
    SCOPED_TRACE(square * 10 + vertical);
    auto t = Make(u"WAVE", {0, 0, 2000, 100});
    t->m_ptPattern = kFlat;
    t->m_bItalic = 1;
    t->m_bSquareText = square;
    t->m_bVertical = vertical;
    int width = 0, spare = 0;
    ASSERT_TRUE(t->FitToBox(t->m_rcBase, t->m_rcLayout, &width, &spare));
    std::vector<int> left, step;
    for (const CMoji& g : t->m_glyphs)
      left.push_back(g.m_pPoints[0].x), step.push_back(square && !vertical ? g.m_nExtent : g.m_nAdvance);
    ASSERT_TRUE(t->PlaceGlyphs(t->m_rcBase, t->m_rcLayout, 0, {}, true));
    int gaps = 0;
    for (std::size_t i = 0; i + 1 < left.size(); ++i)
      gaps += (t->m_glyphs[i + 1].m_pPoints[0].x - left[i + 1]) - (t->m_glyphs[i].m_pPoints[0].x - left[i]) - step[i];
    EXPECT_EQ(gaps, spare);
  }
  // One character stands in the middle of its box.
  auto one = WithSpare(u"H", 41, 100);
  int width = 0, spare = 0;
  ASSERT_TRUE(one->FitToBox(one->m_rcBase, one->m_rcLayout, &width, &spare));
  const int at = one->m_glyphs[0].m_pPoints[0].x;
  ASSERT_TRUE(one->PlaceGlyphs(one->m_rcBase, one->m_rcLayout, 0, {}, true));
  EXPECT_EQ(one->m_glyphs[0].m_pPoints[0].x - at, 20);
}

TEST_F(LineTextLayout, AResizedBoxFitsItsWidthPercentAndGaps) {
  auto t = Make(u"Wide", {0, 0, 600, 100});
  int width = 0;
  double pitch = 0;
  t->GetFittedWidthAndPitch(&width, &pitch);
  EXPECT_EQ(width, 100) << "the box as laid out";
  EXPECT_TRUE(t->m_glyphs.empty());
  // Twice as wide, the same height: the width doubles and the gaps take up the rest.
  t->m_rcBase = {0, 0, 1200, 100};
  t->GetFittedWidthAndPitch(&width, &pitch);
  EXPECT_EQ(width, 200);
  const int run = t->MeasureRun(100, 200, false, false);
  EXPECT_DOUBLE_EQ(pitch, (1200 - run) / 3.0);
  t->m_rcBase = {0, 0, 1000, 100};
  t->GetFittedWidthAndPitch(&width, &pitch);
  EXPECT_EQ(width, 166) << "100 x 1000 / 600, rounded down";
  // A run too long for the box shrinks by the proportional guess, then one percent at a time.
  auto tight = Make(u"Wide", {0, 0, 150, 100});
  tight->m_nWidthPercent = 400;
  int spare = -1;
  ASSERT_TRUE(tight->FitToBox(tight->m_rcBase, tight->m_rcLayout, &width, &spare));
  EXPECT_LT(width, 400);
  EXPECT_EQ(tight->MeasureRun(100, width, false, false), 150 - spare);
  EXPECT_GE(spare, 0);
  // The search, step by step: the first guess leaves out the last glyph's italic overhang
  // (horizontal) or scales inversely (vertical), then the width steps until the run fits.
  for (const bool vertical : {false, true}) {
    SCOPED_TRACE(vertical);
    const int W = vertical ? 150 : 400;
    auto slanted = Make(u"Wide", {0, 0, W, 100});
    slanted->m_bItalic = 1;
    slanted->m_bVertical = vertical;
    slanted->m_bSquareText = 0;
    slanted->m_nWidthPercent = vertical ? 50 : 200;
    ASSERT_TRUE(slanted->FitToBox(slanted->m_rcBase, slanted->m_rcLayout, &width, &spare));
    const bool slant = slanted->ItalicFits(slanted->m_rcBase, slanted->m_nWidthPercent);
    double x = slanted->m_nWidthPercent;
    const int m = slanted->MeasureRun(100, x, slant, vertical);
    ASSERT_GT(m, W);
    if (!vertical) {
      const int d = slanted->m_glyphs.back().m_nExtent - slanted->m_glyphs.back().m_nAdvance;
      ASSERT_GT(d, 0);
      for (x = std::trunc(double(W - d) * x / (m - d)); slanted->MeasureRun(100, x, slant, false) > W;) x -= 1;
    } else {
      for (x = std::trunc(m * x / double(W)); slanted->MeasureRun(100, x, slant, true) > W;)
        x = std::ceil(x * x / 10000.0 + x);
    }
    EXPECT_EQ(width, int(x));
    EXPECT_EQ(spare, W - slanted->MeasureRun(100, x, slant, vertical));
  }
  // Italic whose overhang (26 for each of four Square Text glyphs) exceeds the box is fitted upright.
  auto upright = Make(u"Wide", {0, 0, 100, 100});
  upright->m_bItalic = 1;
  ASSERT_TRUE(upright->FitToBox(upright->m_rcBase, upright->m_rcLayout, &width, &spare));
  EXPECT_EQ(upright->MeasureRun(100, width, false, false), 100 - spare);
  // One character keeps the stored pitch; nothing to fit leaves everything.
  auto single = Make(u"X", {0, 0, 300, 100});
  single->GetFittedWidthAndPitch(&width, &pitch);
  EXPECT_EQ(pitch, 30.0);
  auto empty = Make(u"", {0, 0, 300, 100});
  EXPECT_FALSE(empty->FitToBox(empty->m_rcBase, empty->m_rcLayout, &width, &spare));
  Rect r{0, 0, 300, 100};
  EXPECT_FALSE(empty->FitWidthToText(r));
  EXPECT_EQ(r, (Rect{0, 0, 300, 100}));
  for (const Rect& box : {Rect{0, 0, 0, 100}, Rect{0, 0, 300, 0}})
    EXPECT_FALSE(t->FitToBox(box, t->m_rcLayout, &width, &spare));
  EXPECT_FALSE(t->FitToBox(t->m_rcBase, Rect{5, 5, 5, 105}, &width, &spare)) << "a layout of no width";
  EXPECT_FALSE(t->FitToBox(t->m_rcBase, Rect{5, 5, 605, 5}, &width, &spare)) << "a layout of no height";
}

// The run: horizontal letters end on the last glyph's extent, Square Text counts every extent,
// vertical letters advance; reversed text builds its glyphs from the end.
TEST_F(LineTextLayout, TheRunLengthFollowsTheLetterKind) {
  auto t = Make(u"Lazy", {0, 0, 800, 100});
  t->m_bItalic = 1;
  auto sum = [&](bool extents, bool lastExtent) {
    long long run = 0;
    for (std::size_t i = 0; i < t->m_glyphs.size(); ++i) {
      const bool last = i + 1 == t->m_glyphs.size();
      run += extents || (lastExtent && last) ? t->m_glyphs[i].m_nExtent : t->m_glyphs[i].m_nAdvance;
    }
    return int(run);
  };
  t->m_bSquareText = 0;
  int run = t->MeasureRun(100, 100, true, false);
  EXPECT_EQ(run, sum(false, true));
  t->m_bSquareText = 1;
  run = t->MeasureRun(100, 100, true, false);
  EXPECT_EQ(run, sum(true, true));
  EXPECT_GT(sum(true, true), sum(false, true)) << "each italic glyph overhangs";
  run = t->MeasureRun(100, 100, true, true);
  EXPECT_EQ(run, sum(false, false));
  // Italic glyphs keep their cell; upright ones carry the baseline in point 3.
  t->BuildGlyphs(t->m_strText, 4, nullptr);
  EXPECT_EQ(t->m_glyphs[0].m_pPoints[3].y, t->m_glyphs[0].m_pPoints[2].y);
  auto upright = Make(u"yzaL", {0, 0, 800, 100});
  auto reversed = Make(u"Lazy", {0, 0, 800, 100});
  reversed->m_bReverse = 1;
  upright->MeasureRun(100, 100, false, false);
  reversed->MeasureRun(100, 100, false, false);
  ASSERT_EQ(reversed->m_glyphs.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(reversed->m_glyphs[i].m_pPoints, upright->m_glyphs[i].m_pPoints);
  // Vertical letters follow the box's aspect the other way: rounded up, inversely.
  auto column = Make(u"Up", {0, 0, 400, 100});
  column->m_bVertical = 1;
  int width = 0, spare = 0;
  ASSERT_TRUE(column->FitToBox(Rect{0, 0, 800, 100}, column->m_rcLayout, &width, &spare));
  EXPECT_EQ(width, 50);
  ASSERT_TRUE(column->FitToBox(Rect{0, 0, 300, 100}, column->m_rcLayout, &width, &spare));
  EXPECT_EQ(width, 134) << "ceil(100 x 400 / 300)";
}

// Screen drawing skips a line text outside the clip box; moving one leaves its layout size.
TEST_F(LineTextLayout, OffScreenTextIsNotDrawnAndMovingKeepsTheLayout) {
  auto t = Make(u"Far", {3000, 3000, 3400, 3100});
  plat::Dc dc = plat::Dc::CreateRecording(plat::DeviceCaps::ForPixels(1000, 1000));
  t->m_nOutputMode = 1;
  t->Draw(dc);
  EXPECT_TRUE(static_cast<plat::RecordingBackend&>(dc.Backend()).TakeItems().empty());
  EXPECT_TRUE(t->Offset(-2900, -2900));
  EXPECT_EQ(t->m_rcBase, (Rect{100, 100, 500, 200}));
  EXPECT_EQ(t->m_rcLayout, (Rect{3000, 3000, 3400, 3100}));
  t->Draw(dc);
  EXPECT_FALSE(static_cast<plat::RecordingBackend&>(dc.Backend()).TakeItems().empty());
  // Just beyond the edge, within a character height (100) of it: its outlines may reach in.
  EXPECT_TRUE(t->Offset(950, 0));
  t->Draw(dc);
  EXPECT_FALSE(static_cast<plat::RecordingBackend&>(dc.Backend()).TakeItems().empty());
}

// The text bar's italic switch: the width and spacing the resized box implies become the stored
// ones, and the layout is the box.
TEST_F(LineTextLayout, TheItalicSwitchStoresTheFittedWidthAndSpacing) {
  auto t = Make(u"Slant", {0, 0, 600, 100});
  t->m_rcBase = t->m_rcPosition = t->m_rcTrackBase = t->m_rcTrackPosition = {0, 0, 1200, 100};
  t->m_ptCenter = t->m_ptTrackCenter = {600, 50};
  int width = 0;
  double pitch = 0;
  t->GetFittedWidthAndPitch(&width, &pitch);
  t->m_nCharHeight = 7;
  t->SetFontName(2, 1, 0, u"");
  EXPECT_EQ(t->m_bItalic, 1);
  EXPECT_EQ(t->m_nWidthPercent, width);
  EXPECT_EQ(t->m_dPitch, pitch);
  EXPECT_EQ(t->m_nCharHeight, 100);
  EXPECT_EQ(t->m_rcLayout, (Rect{0, 0, 1200, 100}));
  EXPECT_EQ(t->m_rcBase, (Rect{0, 0, 1200, 100}));
  // Without Align With Border the box follows the text at once.
  t->m_bAlignBorder = 0;
  t->SetFontName(2, 0, 0, u"");
  EXPECT_EQ(t->m_rcBase.Width(), t->MeasureRun(100, t->m_nWidthPercent, false, false) + TruncToInt(4 * t->m_dPitch));
}

TEST_F(LineTextLayout, WithoutAlignWithBorderTheBoxFollowsTheText) {
  auto t = Make(u"Follow", {100, 0, 400, 120});
  t->m_bAlignBorder = 0;
  t->m_nWidthPercent = 80;
  t->m_dPitch = 12.6;
  Rect r = t->m_rcBase;
  ASSERT_TRUE(t->FitWidthToText(r));
  const int run = t->MeasureRun(120, 80, false, false);
  EXPECT_EQ(r, (Rect{100, 0, 100 + run + 63, 120})) << "five gaps of 12.6, truncated";
  // The run is measured at the stored character height, with the italic overhang when it fits.
  t->m_nCharHeight = 90;
  t->m_bItalic = 1;
  t->m_bSquareText = 0;
  ASSERT_TRUE(t->FitWidthToText(r));
  EXPECT_EQ(r.right, 100 + t->MeasureRun(90, 80, true, false) + 63);
}

TEST_F(LineTextLayout, ItalicIsDroppedWhenItsOverhangDoesNotFit) {
  struct Case {
    bool vertical, square;
    Rect box;
    double width;
    bool fits;
  } cases[] = {
      {false, false, {0, 0, 26, 100}, 100, true},   // overhang trunc(26.79) = 26
      {false, false, {0, 0, 25, 100}, 100, false},
      {false, true, {0, 0, 78, 100}, 100, true},    // three characters: 78
      {false, true, {0, 0, 77, 100}, 100, false},
      {true, false, {0, 0, 10, 100}, 100, true},    // 26 <= 100
      {true, false, {0, 0, 10, 100}, 26, false},    // trunc(103.05) > 100
      {true, false, {0, 0, 10, 100}, 26.7, true},   // trunc(100.36) = 100: just fits
  };
  for (const Case& c : cases) {
    auto t = Make(u"abc", c.box);
    t->m_bItalic = 1;
    t->m_bVertical = c.vertical;
    t->m_bSquareText = c.square;
    EXPECT_EQ(t->ItalicFits(c.box, c.width), c.fits) << c.box.right << " " << c.width;
  }
  auto upright = Make(u"abc", {0, 0, 500, 100});
  EXPECT_FALSE(upright->ItalicFits(upright->m_rcBase, 100));
}

// The guide lines move every point of a glyph (no Square Text) or scale each glyph into the band
// common to its cell's two edges (Square Text).
TEST_F(LineTextLayout, GlyphsRunBetweenTheGuideLines) {
  const Rect box{200, 300, 1400, 400};  // 100 high
  // Upright, Square Text, and italic Square Text (its cell's left edge is the slanted bottom corner).
  for (const auto& [square, italic] : {std::pair{0, 0}, {1, 0}, {1, 1}}) {
    SCOPED_TRACE(square * 10 + italic);
    auto flat = Make(u"Road", box);
    flat->m_bSquareText = square;
    flat->m_bItalic = italic;
    flat->m_ptPattern = kFlat;
    ASSERT_TRUE(flat->PlaceGlyphs(box, box, 0, {}, true));
    auto bent = Make(u"Road", box);
    bent->m_bSquareText = square;
    bent->m_bItalic = italic;
    std::vector<int> bands;
    ASSERT_TRUE(bent->PlaceGlyphs(box, box, 0, {}, true, nullptr, &bands));
    EXPECT_EQ(bands.size(), square ? 4u : 0u);
    // The default lines: top from 25 down to 0, bottom from 75 down to 100.
    auto top = [](double x) { return 25 - 25 * x / 1200; };
    auto bottom = [](double x) { return 75 + 25 * x / 1200; };
    for (std::size_t g = 0; g < flat->m_glyphs.size(); ++g) {
      const auto& from = flat->m_glyphs[g].m_pPoints;
      const auto& to = bent->m_glyphs[g].m_pPoints;
      ASSERT_EQ(from.size(), to.size());
      double t = 0, h = 0;
      if (square) {
        const double x0 = from[italic ? 3 : 0].x - 200, x1 = from[1].x - 200;
        t = std::max(top(x0), top(x1));
        h = std::min(bottom(x0), bottom(x1)) - t;
        EXPECT_EQ(bands[g], RoundDoubleClamped(h));
      }
      for (std::size_t i = 0; i < from.size(); ++i) {
        const double x = from[i].x - 200, y = from[i].y - 300;
        const int expected = square ? RoundDoubleClamped(y * h / 100 + t) : RoundDoubleClamped(y * (bottom(x) - top(x)) / 100 + top(x));
        ASSERT_EQ(to[i].y - 300, expected) << "glyph " << g << " point " << i;
        ASSERT_EQ(to[i].x, from[i].x);
      }
    }
  }
  // Lines meeting at the start squeeze the first glyph flat there.
  auto meet = Make(u"AB", {0, 0, 400, 100});
  meet->m_ptPattern = {{{0, 50}, {100, 0}, {0, 50}, {100, 100}}};
  std::vector<int> bands;
  ASSERT_TRUE(meet->PlaceGlyphs(meet->m_rcBase, meet->m_rcLayout, 0, {}, true, nullptr, &bands));
  EXPECT_EQ(bands[0], 0);
  EXPECT_GT(bands[1], 0);
  // A narrow band that falls steeply across a glyph leaves it no common part: flat, never upside down.
  meet->m_ptPattern = {{{0, 90}, {100, 0}, {0, 100}, {100, 10}}};
  bands.clear();
  ASSERT_TRUE(meet->PlaceGlyphs(meet->m_rcBase, meet->m_rcLayout, 0, {}, true, nullptr, &bands));
  meet->DeleteGlyphs();
  ASSERT_EQ(bands.size(), 2u);
  EXPECT_EQ(bands[0], 0);
  EXPECT_EQ(bands[1], 0);
  meet->m_ptPattern = {{{0, 0}, {100, 90}, {0, 10}, {100, 100}}};  // rising the same way
  bands.clear();
  ASSERT_TRUE(meet->PlaceGlyphs(meet->m_rcBase, meet->m_rcLayout, 0, {}, true, nullptr, &bands));
  meet->DeleteGlyphs();
  EXPECT_EQ(bands, (std::vector<int>{0, 0}));
  // Mirrored about the middle of the box, halved toward zero: (0 + 401) / 2 = 200.
  auto plain = Make(u"Odd", {0, 0, 401, 100});
  ASSERT_TRUE(plain->PlaceGlyphs(plain->m_rcBase, plain->m_rcLayout, 0, {}, true));
  auto mirrored = Make(u"Odd", {0, 0, 401, 100});
  mirrored->m_bMirror = 1;
  ASSERT_TRUE(mirrored->PlaceGlyphs(mirrored->m_rcBase, mirrored->m_rcLayout, 0, {}, true));
  EXPECT_EQ(mirrored->m_glyphs[0].m_pPoints[5].x, 400 - plain->m_glyphs[0].m_pPoints[5].x);
}

// A character the face has keeps its outline; one it lacks is laid out as a space.
TEST_F(LineTextLayout, CharactersTheFaceLacksBecomeSpaces) {
  auto glyphOf = [](const std::u16string& face, char16_t c) {
    auto t = Make(std::u16string(1, c), {0, 0, 100, 100});
    t->m_strFaceName = face;
    t->BuildGlyphs(t->m_strText, 1, nullptr);
    return t->m_glyphs.at(0).m_pPoints;
  };
  const auto space = glyphOf(u"Liberation Sans", u' ');
  EXPECT_NE(glyphOf(u"Liberation Sans", u'\u00c4'), space);
  EXPECT_NE(glyphOf(u"Liberation Sans", u'\u20ac'), space) << "the face has the euro sign";
  EXPECT_EQ(glyphOf(u"Liberation Sans", u'\ue000'), space) << "a private-use character";
  EXPECT_EQ(glyphOf(u"Liberation Sans", u'\u65e5'), space);
  EXPECT_GT(glyphOf(u"IPAGothic", u'\u65e5').size(), 4u);
  // Upright glyphs carry their baseline in the cell's bottom-left point.
  auto t = Make(u"x", {0, 0, 100, 100});
  t->BuildGlyphs(t->m_strText, 1, nullptr);
  const auto& cell = t->m_glyphs[0].m_pPoints;
  EXPECT_GT(cell[3].y, cell[0].y);
  EXPECT_LT(cell[3].y, cell[2].y) << "the baseline lies above the cell's bottom";
}

// Printed text is filled in the ink colour; cut text is outlined in black, with the cut pen on a
// printer; the cut pass draws no text.
TEST_F(LineTextLayout, PenFollowsTheOutputMode) {
  struct Case {
    const char* name;
    bool printing;
    int pass, kind, mode;
    bool filled, drawn;
    COLORREF pen;
    int penWidth;
  } cases[] = {
      {"screen print", false, 1, 0, 1, true, true, kInk, 0},
      {"screen cut", false, 1, 0, 2, false, true, RGB(0, 0, 0), 0},
      {"printer, printed", true, 1, 0, 4, true, true, kInk, 0},
      {"printer, cut", true, 1, 0, 2, false, true, RGB(0, 0, 0), 7},
      {"preview, cut", true, 1, 9, 2, false, true, RGB(0, 0, 0), 0},
      {"cut pass", true, 2, 0, 2, false, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_nPrintPass = std::int16_t(c.pass);
    g_nPrintKind = std::int16_t(c.kind);
    auto t = Make(u"Cut", {100, 100, 900, 300});
    t->m_nOutputMode = c.mode;
    t->m_nColorIndex = 3;
    const auto items = Record(*t, c.printing);
    int filled = 0;
    for (const DisplayItem& i : items) {
      if (i.kind == DisplayItem::Kind::StrokeAndFillPath) {
        ++filled;
        EXPECT_EQ(i.attrs.brush.color, kInk);
        EXPECT_EQ(i.attrs.polyFillMode, plat::WINDING) << "overlapping contours stay filled";
      }
      EXPECT_EQ(i.attrs.pen.color, c.pen);
      EXPECT_EQ(i.attrs.pen.width, c.penWidth);
    }
    EXPECT_EQ(filled, c.filled ? 3 : 0);
    EXPECT_EQ(!items.empty(), c.drawn);
  }
}

TEST_F(LineTextLayout, SmallSquareTextPrintsInRealFonts) {
  struct Case {
    const char* name;
    int output, height;
    bool square, italic, mirror;
    bool device;
    bool reverse = false, bold = false;
  } cases[] = {
      {"at the limit", 1, 70, true, false, false, true}, {"reversed", 1, 60, true, false, false, true, true},
      {"bold", 1, 60, true, false, false, true, false, true},
      {"small", 1, 60, true, false, false, true},   {"too tall", 1, 300, true, false, false, false},
      {"switched off", 0, 60, true, false, false, false}, {"not square", 1, 60, false, false, false, false},
      {"italic", 1, 60, true, true, false, false},  {"mirrored", 1, 60, true, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_bTextOutput = c.output;
    auto t = Make(u"Tag", {0, 0, 3000, c.height});
    t->m_ptPattern = kFlat;
    t->m_nOutputMode = 1;
    t->m_nColorIndex = 3;
    t->m_bSquareText = c.square;
    t->m_bItalic = c.italic;
    t->m_bMirror = c.mirror;
    t->m_bReverse = c.reverse;
    t->m_bBold = c.bold;
    // Each character stands on its glyph's baseline point.
    ASSERT_TRUE(t->PlaceGlyphs(t->m_rcBase, t->m_rcLayout, 0, {}, true));
    std::vector<Point> baselines;
    for (const CMoji& g : t->m_glyphs) baselines.push_back(g.m_pPoints[3]);
    t->DeleteGlyphs();
    std::u16string printed;
    int fills = 0;
    for (const DisplayItem& i : Record(*t, true)) {
      if (i.kind == DisplayItem::Kind::TextOut) {
        EXPECT_EQ(i.from, baselines.at(printed.size()));
        printed += i.text;
        EXPECT_EQ(i.attrs.textColor, kInk);
        // The font carries the fitted average width and the weight.
        ASSERT_NE(i.attrs.font, nullptr);
        const plat::LogFont& lf = i.attrs.font->GetLogFont();
        EXPECT_GT(lf.lfWidth, 0);
        EXPECT_EQ(lf.lfWeight, c.bold ? plat::FW_BOLD : 0);
      }
      if (i.kind == DisplayItem::Kind::StrokeAndFillPath) ++fills;
    }
    EXPECT_EQ(printed, !c.device ? u"" : c.reverse ? u"gaT" : u"Tag");
    EXPECT_EQ(fills, c.device ? 0 : 3);
  }
  // A character the face cannot draw prints as a space, as its outline does.
  g_bTextOutput = 1;
  auto lacking = Make(u"T\ue000g", {0, 0, 3000, 60});
  lacking->m_ptPattern = kFlat;
  lacking->m_nOutputMode = 1;
  std::u16string printed;
  for (const DisplayItem& i : Record(*lacking, true))
    if (i.kind == DisplayItem::Kind::TextOut) printed += i.text;
  EXPECT_EQ(printed, u"T g");
  // A glyph squeezed to nothing between meeting lines is filled as its flat outline.
  auto squeezed = Make(u"AB", {0, 0, 400, 60});
  squeezed->m_ptPattern = {{{0, 50}, {100, 0}, {0, 50}, {100, 100}}};
  squeezed->m_nOutputMode = 1;
  printed.clear();
  int flat = 0;
  for (const DisplayItem& i : Record(*squeezed, true)) {
    if (i.kind == DisplayItem::Kind::TextOut) printed += i.text;
    flat += i.kind == DisplayItem::Kind::StrokeAndFillPath;
  }
  EXPECT_EQ(printed, u"B");
  EXPECT_EQ(flat, 1);
  // Characters narrower than a device pixel print as outlines.
  auto t = Make(u"Tag", {0, 0, 3000, 60});
  t->m_nOutputMode = 1;
  plat::DeviceCaps caps = plat::DeviceCaps::ForPixels(4000, 4000);
  caps.technology = plat::DT_RASPRINTER;
  plat::Dc dc = plat::Dc::CreateRecording(caps);
  dc.SetMapMode(plat::MM_ANISOTROPIC);
  dc.SetWindowExt(10000, 10000);
  dc.SetViewportExt(10, 10);
  t->Draw(dc);
  int texts = 0, fills = 0;
  for (const DisplayItem& i : static_cast<plat::RecordingBackend&>(dc.Backend()).TakeItems()) {
    texts += i.kind == DisplayItem::Kind::TextOut;
    fills += i.kind == DisplayItem::Kind::StrokeAndFillPath;
  }
  EXPECT_EQ(texts, 0);
  EXPECT_EQ(fills, 3);
}

// The offset hook draws white for printed text of colour 0, black for everything else.
TEST_F(LineTextLayout, TwoToneRasterColours) {
  struct Case {
    int mode, color;
    COLORREF fill;
  } cases[] = {{1, 0, RGB(255, 255, 255)}, {4, 0, RGB(255, 255, 255)}, {1, 3, RGB(0, 0, 0)}, {2, 0, RGB(0, 0, 0)}};
  for (const Case& c : cases) {
    auto t = Make(u"Mono", {100, 100, 900, 300});
    t->m_nOutputMode = c.mode;
    t->m_nColorIndex = c.color;
    plat::Dc dc = plat::Dc::CreateRecording(plat::DeviceCaps::ForPixels(2000, 2000));
    t->DrawSilhouette(dc, 100, 100, 0, 0, 0);
    const auto items = static_cast<plat::RecordingBackend&>(dc.Backend()).TakeItems();
    ASSERT_EQ(items.size(), 4u) << c.mode << " " << c.color;
    // The raster's origin moves the whole turned text, its centre included.
    t->m_nAngle = 30;
    auto points = [&](int dx, int dy) {
      plat::Dc raster = plat::Dc::CreateRecording(plat::DeviceCaps::ForPixels(2000, 2000));
      t->DrawSilhouette(raster, dx, dy, 0, 0, 0);
      std::vector<plat::FixPoint> all;
      for (const DisplayItem& i : static_cast<plat::RecordingBackend&>(raster.Backend()).TakeItems())
        all.insert(all.end(), i.path.points.begin(), i.path.points.end());
      return all;
    };
    const auto at = points(0, 0), shifted = points(100, 50);
    ASSERT_EQ(at.size(), shifted.size());
    ASSERT_FALSE(at.empty());
    for (std::size_t k = 0; k < at.size(); ++k) {
      EXPECT_EQ(at[k].x - shifted[k].x, 100 * 16);
      EXPECT_EQ(at[k].y - shifted[k].y, 50 * 16);
    }
    for (const DisplayItem& i : items) {
      EXPECT_EQ(i.attrs.brush.color, c.fill);
      EXPECT_EQ(i.attrs.pen.color, c.fill);
    }
  }
}

// The shapes hold the glyph outlines without their cells; the cut line, unturned and unmirrored
// relative to the base, turned back onto the box is the picture point for point.
TEST_F(LineTextLayout, ShapesHoldTheDrawnOutlines) {
  for (int angle : {0, 30, 245}) {
    for (int mirror : {0, 1}) {
      SCOPED_TRACE(angle * 10 + mirror);
      auto t = Make(u"Shape", {1000, 2000, 2200, 2300});
      t->m_nAngle = t->m_nTrackAngle = angle;
      t->m_bMirror = mirror;
      t->m_rcPosition = t->m_rcTrackPosition = {900, 1800, 2300, 2500};  // as a turned box has
      t->m_rcTrackBase = {1000, 2000, 2200, 2310};                        // a drag under way
      const auto picture = t->CreatePictObject();
      const auto bordering = t->CreateBorderingShape();
      const auto cut = t->CreateCutShape();
      ASSERT_NE(cut, nullptr);
      EXPECT_TRUE(t->m_glyphs.empty());
      EXPECT_EQ(Fields(bordering)->points, Fields(picture)->points);
      EXPECT_EQ(Fields(cut)->mirror, mirror);
      EXPECT_EQ(cut->m_nAngle, angle);
      EXPECT_EQ(cut->m_ptCenter, t->m_ptCenter);
      EXPECT_EQ(Fields(cut)->extentWidth, 1200);
      EXPECT_EQ(Fields(picture)->extentWidth, t->m_rcPosition.Width());
      EXPECT_EQ(Fields(picture)->extentHeight, 700);
      EXPECT_EQ(Fields(cut)->extentHeight, 300);
      EXPECT_EQ(cut->m_rcBase, t->m_rcBase);
      EXPECT_EQ(cut->m_rcPosition, t->m_rcPosition);
      EXPECT_EQ(cut->m_rcTrackBase, t->m_rcTrackBase);
      CMoji back;
      back.m_pPoints = Fields(cut)->points;
      back.Offset(1000, 2000);
      if (mirror) back.Mirror(1600);
      back.Rotate(t->m_ptCenter.x, t->m_ptCenter.y, angle);
      EXPECT_EQ(back.m_pPoints, Fields(picture)->points);
      // Every glyph's points less its four cell points.
      t->MeasureRun(300, 100, false, false);
      std::size_t n = 0;
      for (const CMoji& g : t->m_glyphs) n += g.m_pPoints.size() - 4;
      EXPECT_EQ(Fields(picture)->points.size(), n);
      EXPECT_EQ(Fields(picture)->types.size(), n);
    }
  }
  // Nothing to outline: an empty picture, no cut shapes.
  for (const auto& [text, box] : {std::pair{std::u16string(u""), Rect{0, 0, 400, 100}},
                                  std::pair{std::u16string(u"Ab"), Rect{0, 0, 400, 0}},
                                  std::pair{std::u16string(u"   "), Rect{0, 0, 400, 100}}}) {
    auto t = Make(text, box);
    const auto picture = t->CreatePictObject();
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(Fields(picture)->points.empty());
    EXPECT_EQ(t->CreateBorderingShape(), nullptr);
    EXPECT_EQ(t->CreateCutShape(), nullptr);
  }
}

}  // namespace
}  // namespace line_text_test

// Text box layout with real faces: fitting the width ratio and spacing to the frame for one and
// several lines, Latin and Japanese, horizontal and vertical, the frame following the text, the
// italic test and the inner margins. Expected run lengths come from fontTools reading the same
// font files: at ratio 100 a character of height h advances h x advance / (ascent + descent).

#include <array>
#include <cmath>

#include "design/document/tavik_doc.h"
#include "design/text/tests/text_fixture.h"

namespace text_test {
namespace {

using plat::Point;
using plat::Rect;

class TextLayout : public TextTest {};

std::u16string U16(const char* face) { return std::u16string(face, face + std::char_traits<char>::length(face)); }

// The run at ratio 100 and height h as fontTools reads the face: advances over the cell height.
double NaturalRun(const char* face, const char* utf8, double h) {
  const std::vector<Oracle> o = AskFontTools(FontFile(face), utf8);
  double sum = 0;
  for (const Oracle& g : o) sum += g.advance;
  return o.empty() ? 0 : h * sum / (o[0].ascent + o[0].descent);
}

void OneLine(CDrawText& t, const char* face, const std::u16string& text, const Rect& frame) {
  t.m_strFaceName = U16(face);
  t.m_strText = text;
  t.m_nCharCount = std::uint16_t(text.size());
  t.m_rcBase = t.m_rcText = t.m_rcPosition = frame;
}

TEST_F(TextLayout, OneLineFillsItsFrame) {
  struct Case {
    const char* face;
    std::u16string text;
    const char* utf8;
    bool vertical;
    int width, height;
  } cases[] = {
      {"Liberation Sans", u"Label", "Label", false, 2000, 100},     // room to spare: spacing
      {"Liberation Sans", u"Label", "Label", false, 150, 100},      // too long: narrower
      {"Liberation Serif", u"Wide WW", "Wide WW", false, 200, 80},
      {"IPAGothic", u"\u65e5\u672c\u8a9e", "\u65e5\u672c\u8a9e", false, 250, 100},
      {"IPAGothic", u"\u65e5\u672c\u8a9e\u30c6\u30ad", "\u65e5\u672c\u8a9e\u30c6\u30ad", false, 2000, 150},
      // Vertical writing: the run lies along the frame's x axis; a larger ratio shortens it.
      {"IPAGothic", u"\u65e5\u672c\u8a9e", "\u65e5\u672c\u8a9e", true, 200, 100},
      {"IPAGothic", u"\u65e5\u672c\u8a9e", "\u65e5\u672c\u8a9e", true, 900, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.face) + " " + c.utf8 + (c.vertical ? " vertical" : ""));
    CDrawText t;
    OneLine(t, c.face, c.text, {0, 0, c.width, c.height});
    t.m_bVertical = c.vertical;
    int ratio = 0;
    double spacing = 0;
    ASSERT_TRUE(t.CalcFittedFont(&ratio, &spacing));
    EXPECT_TRUE(t.m_glyphs.empty()) << "glyphs are freed after measuring";
    const int n = int(c.text.size());
    const double natural = NaturalRun(c.face, c.utf8, c.height);
    // The run at the fitted ratio, from the oracle: horizontal grows with the ratio, vertical
    // shrinks with it.
    const double run = c.vertical ? natural * 100.0 / ratio : natural * ratio / 100.0;
    EXPECT_LE(run, c.width + n) << "the fitted run fits";
    EXPECT_NEAR(run + spacing * (n - 1), c.width, n) << "run and spacing fill the frame";
    if (natural <= c.width) {
      EXPECT_EQ(ratio, 100) << "a text that fits keeps its ratio";
    } else if (!c.vertical) {
      EXPECT_NEAR(ratio, std::floor(100.0 * c.width / natural), 1) << "the widest ratio that fits";
      EXPECT_NEAR(spacing, 0, 1.0 / (n - 1) * (n + 1));
    } else {
      const double least = std::ceil(100.0 * natural / c.width);
      EXPECT_GE(ratio, least - 1);
      EXPECT_LE(ratio, least + std::ceil(least * least / (100.0 * c.height)) + 1);
    }
  }
}

TEST_F(TextLayout, OneCharacterKeepsItsSpacingAndEmptyTextDoesNotFit) {
  CDrawText t;
  OneLine(t, "Liberation Sans", u"A", {0, 0, 500, 100});
  t.m_dPitch = 17.5;
  int ratio;
  double spacing;
  EXPECT_TRUE(t.CalcFittedFont(&ratio, &spacing));
  EXPECT_EQ(spacing, 17.5);
  EXPECT_EQ(ratio, 100);
  CDrawText empty;
  OneLine(empty, "Liberation Sans", u"", {0, 0, 500, 100});
  empty.m_nWidthRatio = 77;
  EXPECT_FALSE(empty.CalcFittedFont(&ratio, &spacing));
  EXPECT_EQ(ratio, 77);
  EXPECT_EQ(spacing, 30.0);
  // A zero-sized frame or reference is refused, whichever side is zero.
  for (const Rect& frame : {Rect{0, 0, 0, 100}, Rect{0, 0, 100, 0}}) {
    int r, left;
    EXPECT_FALSE(t.FitTextToFrame(frame, t.m_rcText, &r, &left));
    EXPECT_FALSE(t.FitTextToFrame(t.m_rcBase, frame, &r, &left));
  }
}

TEST_F(TextLayout, TwiceTheWidthDoublesTheRatio) {
  CDrawText t;
  const double natural = NaturalRun("Liberation Sans", "AB", 100);
  const int w = int(natural) + 50;
  OneLine(t, "Liberation Sans", u"AB", {0, 0, 2 * w, 100});
  t.m_rcText = {0, 0, w, 100};
  int ratio, leftover;
  ASSERT_TRUE(t.FitTextToFrame(t.m_rcBase, t.m_rcText, &ratio, &leftover));
  EXPECT_EQ(ratio, 200);
  EXPECT_NEAR(leftover, 2 * w - 2 * natural, 2);
}

void Lines(CDrawText& t, const char* face, const std::vector<std::u16string>& lines, const Rect& frame) {
  std::u16string text;
  for (const auto& l : lines) text += (text.empty() ? u"" : u"\n") + l;
  OneLine(t, face, text, frame);
  t.m_aLines = lines;
  t.m_nLineCount = int(lines.size());
}

TEST_F(TextLayout, SeveralLinesShareTheFrameHeight) {
  struct Case {
    const char* name;
    const char* face;
    std::vector<std::u16string> lines;
    int height;
    bool alignBorder;
    int charHeight;  // before fitting (align border) / expected after
    double lineSpacing;
    int expectHeight, refLine, refChars;
    double expectSpacing;
    int referenceHeight = 0;  // of the rectangle the ratio was fixed in; 0: the frame's
  } cases[] = {
      // Without align-border the frame height less the spacing is shared: (200 - 10) / 2.
      {"free", "Liberation Sans", {u"Ab", u"CDE"}, 200, false, 100, 10.0, 95, 1, 3, 10.0},
      // Two wide characters outrun two narrow ones.
      {"free three lines", "IPAGothic", {u"\u65e5\u672c", u"\u8a9e", u"AB"}, 300, false, 100, 15.0, 90, 0, 2, 15.0},
      // Spacing too large for the frame: dropped, the lines share the height alone.
      {"spacing dropped", "Liberation Sans", {u"Ab", u"CDE"}, 30, false, 100, 40.0, 15, 1, 3, 0.0},
      // Room for the spacing in the reference but not in the frame: the lines share the frame
      // alone, without spacing.
      {"height fallback", "Liberation Sans", {u"Ab", u"CDE"}, 30, false, 100, 40.0, 15, 1, 3, 0.0, 200},
      // Align-border: the height stays, the spacing takes the slack: (200 - 160) / 1.
      {"border", "Liberation Sans", {u"Ab", u"CDE"}, 200, true, 80, 10.0, 80, 1, 3, 40.0},
      {"border too tall", "Liberation Sans", {u"Ab", u"CDE"}, 150, true, 80, 10.0, 75, 1, 3, 0.0},
      // Equal lines: the later one is the reference.
      {"tie", "Liberation Sans", {u"AB", u"AB"}, 200, false, 100, 10.0, 95, 1, 2, 10.0},
      {"empty line", "Liberation Sans", {u"ABC", u""}, 200, false, 100, 10.0, 95, 0, 3, 10.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CDrawText t;
    Lines(t, c.face, c.lines, {0, 0, 3000, c.height});
    t.m_bAlignBorder = c.alignBorder;
    t.m_nCharHeight = c.charHeight;
    t.m_dLineSpacing = c.lineSpacing;
    if (c.referenceHeight != 0) t.m_rcText.bottom = t.m_rcText.top + c.referenceHeight;
    int ratio, leftover;
    ASSERT_TRUE(t.FitTextToFrame(t.m_rcBase, t.m_rcText, &ratio, &leftover));
    EXPECT_EQ(c.alignBorder ? t.m_nNominalHeight : t.m_nCharHeight, c.expectHeight);
    EXPECT_EQ(t.m_dNominalLineSpacing, c.expectSpacing);
    EXPECT_EQ(t.m_nRefLine, c.refLine);
    EXPECT_EQ(t.m_nRefLineChars, c.refChars);
    ASSERT_EQ(t.m_aLineWidth.size(), c.lines.size());
    ASSERT_EQ(t.m_aLineSlack.size(), c.lines.size());
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
      EXPECT_EQ(t.m_aLineSlack[i], 3000 - t.m_aLineWidth[i]);
      EXPECT_EQ(t.m_aLineFit[i], ratio);
      EXPECT_EQ(t.m_lineGlyphs[i].size(), c.lines[i].size());
    }
    EXPECT_EQ(leftover, 3000 - t.m_aLineWidth[std::size_t(c.refLine)]);
  }
}

// A one-line stamp aligned with codes 0x80 to 0x83 keeps its width ratio when its frame is
// resized, but only while it aligns with its border; otherwise the ratio follows the frame.
TEST_F(TextLayout, AnAlignedLineKeepsItsRatioOnlyWhenAlignedWithItsBorder) {
  struct Case {
    int align, alignBorder;
    bool keeps;
  } cases[] = {{0x80, 1, true}, {0x82, 1, true}, {0x80, 0, false}, {0, 1, false}};
  for (const Case& c : cases) {
    CDrawText t;
    // The frame grew to twice the width the ratio was fixed in; the text fits either way.
    OneLine(t, "Liberation Sans", u"Label", {0, 0, 2000, 100});
    t.m_rcText = {0, 0, 1000, 100};
    t.m_nAlign = c.align;
    t.m_bAlignBorder = c.alignBorder;
    int ratio = 0, leftover = 0;
    ASSERT_TRUE(t.FitTextToFrame(t.m_rcBase, t.m_rcText, &ratio, &leftover));
    EXPECT_EQ(ratio == t.m_nWidthRatio, c.keeps) << c.align << " " << c.alignBorder << " ratio " << ratio;
  }
}

TEST_F(TextLayout, UnmeasuredMultiLineBoxKeepsItsStoredValues) {
  CDrawText t;
  Lines(t, "Liberation Sans", {u"Ab", u"CDE"}, {0, 0, 1000, 200});
  t.m_nWidthRatio = 64;
  t.m_dPitch = 3.5;
  int ratio;
  double spacing;
  EXPECT_FALSE(t.CalcFittedFont(&ratio, &spacing)) << "loaded, never measured";
  EXPECT_EQ(ratio, 64);
  EXPECT_EQ(spacing, 3.5);
}

// The frame follows the text: its width becomes the run plus the spacing, the top-left corner
// stays on paper, also when turned.
TEST_F(TextLayout, FrameFollowsTheText) {
  for (int angle : {0, 30, 90, 200}) {
    SCOPED_TRACE(angle);
    CDrawText t(Rect{1000, 1000, 1400, 1100});
    t.m_strFaceName = u"Liberation Sans";
    t.m_nAngle = t.m_nTrackAngle = angle;
    t.m_ptCenter = t.m_ptTrackCenter = {1200, 1050};
    t.m_ptCorners = {Point{1000, 1000}, Point{1400, 1000}, Point{1400, 1100}, Point{1000, 1100}};
    t.RotatePoints(t.m_ptCorners.data(), 4, 1200, 1050, angle);
    const Point topLeft = t.m_ptCorners[0];
    t.SetText(u"Hello");
    EXPECT_EQ(t.m_nCharHeight, 100);
    const double expect = NaturalRun("Liberation Sans", "Hello", 100) + 4 * 30;
    EXPECT_NEAR(t.m_rcBase.Width(), expect, 5);
    EXPECT_EQ(t.m_rcBase.Height(), 100);
    EXPECT_NEAR(t.m_ptCorners[0].x, topLeft.x, 1);
    EXPECT_NEAR(t.m_ptCorners[0].y, topLeft.y, 1);
    EXPECT_EQ(t.m_rcText, t.m_rcBase);
    EXPECT_EQ(t.m_ptCenter, MiddleOf(t.m_rcBase));
    // The new base, turned about its middle, has its corners where the frame's corners are.
    const Rect& b = t.m_rcBase;
    std::array<Point, 3> turned = {Point{b.left, b.top}, {b.right, b.top}, {b.right, b.bottom}};
    t.RotatePoints(turned.data(), 3, t.m_ptCenter.x, t.m_ptCenter.y, angle);
    for (std::size_t i = 0; i < turned.size(); ++i) {
      EXPECT_NEAR(turned[i].x, t.m_ptCorners[i].x, 1) << "corner " << i;
      EXPECT_NEAR(turned[i].y, t.m_ptCorners[i].y, 1) << "corner " << i;
    }
    if (angle == 0) {
      EXPECT_EQ(t.m_rcPosition, t.m_rcBase);
    }
  }
}

TEST_F(TextLayout, SetTextSplitsLinesOfAMultiLineBoxOnly) {
  CDrawText t(Rect{0, 0, 400, 210});
  t.m_strFaceName = u"Liberation Sans";
  t.m_nLineCount = 2;
  t.m_aLines = {u"a", u"b"};
  t.m_strText = u"a\nb";
  t.m_nCharCount = 3;
  t.SetText(u"One\nTwo\r\nThree");
  EXPECT_EQ(t.m_nLineCount, 3);
  EXPECT_EQ(t.m_aLines, (std::vector<std::u16string>{u"One", u"Two", u"Three"}));
  EXPECT_EQ(t.m_nCharHeight, 100) << "(210 - 10) / 2 with the old line count";
  EXPECT_EQ(t.m_nCharCount, 14);

  CDrawText one(Rect{0, 0, 400, 100});
  one.m_strFaceName = u"Liberation Sans";
  one.SetText(u"A\nB");
  EXPECT_EQ(one.m_nLineCount, 0) << "a one-line box is not split";
  const std::vector<std::uint8_t> before = Write(one);
  one.SetText(u"A\nB");
  EXPECT_EQ(Write(one), before) << "the same text changes nothing";
}

TEST_F(TextLayout, ItalicIsDroppedWhereItsOverhangDoesNotFit) {
  struct Case {
    bool italic, vertical;
    int lines;
    Rect frame;
    double ratio;
    bool fits;
  } cases[] = {
      {false, false, 0, {0, 0, 500, 100}, 100, false},
      {true, false, 0, {0, 0, 500, 100}, 100, true},
      {true, false, 0, {0, 0, 26, 100}, 100, true},   // overhang trunc(100 tan 15) = 26
      {true, false, 0, {0, 0, 25, 100}, 100, false},
      {true, true, 0, {0, 0, 500, 100}, 20, false},   // trunc(100 x 100 tan 15 / 20) = 133 > 100
      {true, true, 0, {0, 0, 500, 100}, 30, true},    // 89
      {true, false, 2, {0, 0, 26, 200}, 100, true},   // line height 200 / 2 - 10 / 10 = 99: 26
      {true, false, 2, {0, 0, 25, 200}, 100, false},
  };
  for (const Case& c : cases) {
    CDrawText t;
    t.m_bItalic = c.italic;
    t.m_bVertical = c.vertical;
    t.m_nLineCount = c.lines;
    EXPECT_EQ(t.ItalicFits(c.frame, c.ratio), c.fits) << c.frame.Width() << " " << c.ratio << " " << c.lines;
  }
}

TEST_F(TextLayout, VerticalWritingUsesTheVerticalFormsOfEastAsianFaces) {
  CDrawText across, down;
  for (CDrawText* t : {&across, &down}) t->m_strFaceName = u"IPAGothic";
  down.m_bVertical = 1;
  across.BuildGlyphs(u"\u3001", 1, nullptr);  // the ideographic comma has a vertical form
  down.BuildGlyphs(u"\u3001", 1, nullptr);
  ASSERT_EQ(across.m_glyphs.size(), 1u);
  ASSERT_EQ(down.m_glyphs.size(), 1u);
  EXPECT_NE(across.m_glyphs[0].m_pPoints, down.m_glyphs[0].m_pPoints);
  // A character the face cannot draw is laid out as a space.
  CDrawText latin, space;
  latin.m_strFaceName = space.m_strFaceName = u"Liberation Sans";
  latin.BuildGlyphs(u"\u65e5", 1, nullptr);
  space.BuildGlyphs(u" ", 1, nullptr);
  EXPECT_EQ(latin.m_glyphs[0].m_pPoints, space.m_glyphs[0].m_pPoints);
  // The euro sign is in the face: it is kept.
  CDrawText euro;
  euro.m_strFaceName = u"Liberation Sans";
  euro.BuildGlyphs(u"\u20ac", 1, nullptr);
  EXPECT_GT(euro.m_glyphs[0].m_nCount, 4);
}

TEST_F(TextLayout, InnerMarginsPlaceTheTextInTheArea) {
  for (int alignment : {0, 1, 2}) {
    CDrawText t(Rect{0, 0, 400, 100});
    t.m_strFaceName = u"Liberation Sans";
    t.m_strText = u"Sign";
    t.m_nCharCount = 4;
    const Rect area{1000, 500, 3000, 700};
    t.SetInnerMargins(area, alignment);
    EXPECT_EQ(t.m_nMarginAlign, alignment);
    EXPECT_EQ(t.m_rcMargin, area);
    EXPECT_EQ(t.m_nCharHeight, 100) << "the smaller of the area's and the box's height";
    EXPECT_EQ(t.m_rcBase.top, 550);
    EXPECT_EQ(t.m_rcBase.bottom, 650);
    const int w = t.m_rcBase.Width();
    EXPECT_NEAR(w, NaturalRun("Liberation Sans", "Sign", 100), 4) << "ratio 100, no spacing";
    const int left[] = {1000, 1000 + (2000 - w) / 2, 3000 - w};
    EXPECT_EQ(t.m_rcBase.left, left[alignment]);
    EXPECT_EQ(t.m_rcText, t.m_rcBase);
  }
  // Turned a quarter: the area and alignment are only stored.
  CDrawText turned(Rect{0, 0, 400, 100});
  turned.m_nAngle = 90;
  turned.SetInnerMargins(Rect{1, 2, 3, 4}, 2);
  EXPECT_EQ(turned.m_rcMargin, (Rect{1, 2, 3, 4}));
  EXPECT_EQ(turned.m_rcBase, (Rect{0, 0, 400, 100}));
  // Ratios of a reference rectangle scale the margins to a new one.
  CDrawText m(Rect{0, 0, 400, 100});
  m.m_nAngle = 90;
  m.m_rcMargin = {10, 20, 30, 40};
  m.StoreMarginRatios(Rect{0, 0, 100, 200});
  EXPECT_TRUE(m.ScaleMargins(Rect{0, 0, 200, 100}));
  EXPECT_EQ(m.m_rcMargin, (Rect{20, 10, 60, 20}));
  EXPECT_FALSE(m.ScaleMargins(Rect{0, 0, 0, 100}));
}

}  // namespace
}  // namespace text_test

namespace text_test {
namespace {

// A tape label: the text at the tape's width, its length following the text or fixed, and the
// check of the tape with its margins against the coordinate range.
TEST_F(TextLayout, TapeSettingsBuildTheLabelsText) {
  CDrawText::TapeSettings tape;
  tape.fontName = u"Liberation Sans";
  tape.pitch = u"0.02";  // 51 hundredths of a millimetre
  tape.printLength = 1000;
  tape.printWidth = 120;
  CDrawText t(Rect{200, 300, 600, 400});
  t.m_bItalic = t.m_bMirror = t.m_nExtra = 1;
  const std::vector<std::uint8_t> before = Write(t);
  EXPECT_TRUE(t.BuildFromTapeSettings(tape, u"Tape", true));
  EXPECT_EQ(Write(t), before) << "the check leaves the box as it was";
  ASSERT_TRUE(t.BuildFromTapeSettings(tape, u"Tape", false));
  EXPECT_EQ(t.m_strText, u"Tape");
  EXPECT_EQ(t.m_nCharHeight, 120);
  EXPECT_EQ(t.m_dPitch, 5.1);
  EXPECT_EQ(t.m_bItalic + t.m_bMirror + t.m_nExtra, 0);
  EXPECT_EQ(t.m_bAlignBorder, 0);
  EXPECT_EQ(t.m_rcBase.left, 200);
  EXPECT_EQ(t.m_rcBase.Height(), 120);
  EXPECT_NEAR(t.m_rcBase.Width(), NaturalRun("Liberation Sans", "Tape", 120) + 3 * 5.1, 5) << "the length follows";
  EXPECT_EQ(t.m_rcPosition, t.m_rcBase);
  EXPECT_EQ(t.m_ptCenter, MiddleOf(t.m_rcBase));

  tape.autoLength = false;
  tape.direction = 0;
  ASSERT_TRUE(t.BuildFromTapeSettings(tape, u"Tape", false));
  EXPECT_EQ(t.m_rcBase, (Rect{200, 300, 1200, 420})) << "a fixed length";
  EXPECT_EQ(t.m_bVertical, 1);
  // Margins that push the tape past the coordinate range: refused, nothing changed.
  tape.printLength = 31000;
  tape.marginLR = 2.0f;  // 2 x 2 inches = 1016 units to the right
  EXPECT_FALSE(t.BuildFromTapeSettings(tape, u"Tape", true));
  EXPECT_EQ(t.m_rcBase, (Rect{200, 300, 1200, 420}));
}

TEST_F(TextLayout, AFittedBoxCountsInTheDocumentExtentByItsTextAreaTurnedWithIt) {
  struct Case {
    int fit, angle;
    Point extent;
  } cases[] = {
      {0, 0, {1000, 100}},   // the corners
      {1, 0, {1200, 100}},   // the text area
      {1, 90, {550, 750}},   // the text area turned about the centre (500, 50)
  };
  for (const Case& c : cases) {
    CDrawText t(Rect{0, 0, 1000, 100});
    t.m_rcText = {-200, 0, 1200, 100};
    t.m_bAlignBorder = c.fit;
    t.m_nAngle = c.angle;
    std::vector<CFrame*> list{&t};
    EXPECT_EQ(CTavikDoc::GetObjectsExtent(list), c.extent) << c.fit << " " << c.angle;
  }
}

}  // namespace
}  // namespace text_test

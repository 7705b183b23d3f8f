// Text box drawing on the recording and raster backends: the pen and pass of every output mode,
// device text against filled outlines, glyph placement, multi-line nominal values, the square cut
// frame, and a box drawn on a raster against the platform's own text of the same face and size.

#include <cmath>

#include "design/document/document_view.h"
#include "design/document/tests/draw_record.h"
#include "design/text/glyph_run.h"
#include "design/text/tests/text_fixture.h"
#include "design/text/text_options.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/recording_backend.h"

namespace text_test {
namespace {

using plat::DisplayItem;
using plat::Point;
using plat::Rect;

constexpr COLORREF kInk = RGB(200, 0, 0);

class TextDrawing : public TextTest {
 protected:
  void SetUp() override {
    TextTest::SetUp();
    RegisterTestShapes();
    theApp().m_colorTable[3] = kInk;
    UseDrawingSettings();
    g_cutFrameDrawings = 0;
  }
  void TearDown() override { UnregisterTestShapes(); }

  static std::unique_ptr<CDrawText> Box(const std::u16string& text, const Rect& r, int mode) {
    auto t = std::make_unique<CDrawText>(r);
    t->m_strFaceName = u"Liberation Sans";
    t->m_strText = text;
    t->m_nCharCount = std::uint16_t(text.size());
    t->m_rcText = r;
    t->m_nOutputMode = mode;
    t->m_nColorIndex = 3;
    return t;
  }
  static std::vector<DisplayItem> Record(CDrawText& t, bool printing) {
    return draw_record::Drawn(t, printing);
  }
};

// Printed text is filled in the ink colour, cut text is outlined in black with the cut pen while
// printing (one pixel in preview), only in the print pass; the cut pass draws the square cut frame.
TEST_F(TextDrawing, PenAndPassFollowTheOutputMode) {
  struct Case {
    const char* name;
    bool printing;
    int pass, kind, mode;
    bool text, filled;
    COLORREF pen;
    int penWidth;
    bool cutFrame;
  } cases[] = {
      {"screen print", false, 1, 0, 1, true, true, kInk, 0, true},
      {"screen print and cut", false, 1, 0, 4, true, true, kInk, 0, true},
      {"screen cut", false, 1, 0, 2, true, false, RGB(0, 0, 0), 0, true},
      {"print pass, printed", true, 1, 0, 1, true, true, kInk, 0, false},
      {"print pass, cut", true, 1, 0, 2, true, false, RGB(0, 0, 0), 7, false},
      {"preview, cut", true, 1, 9, 2, true, false, RGB(0, 0, 0), 0, true},
      {"cut pass, printed", true, 2, 0, 1, false, false, 0, 0, true},
      {"cut pass, cut", true, 2, 0, 2, false, false, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_nPrintPass = std::int16_t(c.pass);
    g_nPrintKind = std::int16_t(c.kind);
    g_cutFrameDrawings = 0;
    auto t = Box(u"Cut", {100, 100, 900, 300}, c.mode);
    t->m_bSquareCut = 1;
    const std::vector<DisplayItem> items = Record(*t, c.printing);
    int filled = 0, stroked = 0;
    for (const DisplayItem& i : items) {
      if (i.kind == DisplayItem::Kind::StrokeAndFillPath) {
        ++filled;
        EXPECT_EQ(i.attrs.brush.color, kInk);
        EXPECT_EQ(i.attrs.polyFillMode, plat::WINDING);
      } else {
        ++stroked;
      }
      EXPECT_EQ(i.attrs.pen.color, c.pen);
      EXPECT_EQ(i.attrs.pen.width, c.penWidth);
      EXPECT_EQ(i.attrs.rop2, plat::R2_COPYPEN);
    }
    EXPECT_EQ(filled, c.text && c.filled ? 3 : 0) << "one filled path per glyph";
    EXPECT_EQ(stroked > 0, c.text && !c.filled);
    EXPECT_EQ(g_cutFrameDrawings, c.cutFrame ? 1 : 0);
  }
}

TEST_F(TextDrawing, SmallUprightPrintedTextGoesOutAsDeviceText) {
  struct Case {
    const char* name;
    int output, height;
    bool italic, mirror;
    int mode;
    bool device;
  } cases[] = {
      {"7.0 mm", 1, 70, false, false, 1, true},
      {"7.1 mm", 1, 71, false, false, 1, false},
      {"switched off", 0, 70, false, false, 1, false},
      {"italic", 1, 70, true, false, 1, false},
      {"mirrored", 1, 70, false, true, 1, false},
      {"print and cut", 1, 50, false, false, 4, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_bTextOutput = c.output;
    auto t = Box(u"Tiny", {0, 0, 400, c.height}, c.mode);
    t->m_bItalic = c.italic;
    t->m_bMirror = c.mirror;
    std::u16string texts;
    int filled = 0;
    for (const DisplayItem& i : Record(*t, true)) {
      if (i.kind == DisplayItem::Kind::TextOut) {
        texts += i.text;
        EXPECT_EQ(i.attrs.textColor, kInk);
        EXPECT_EQ(i.attrs.bkMode, plat::TRANSPARENT);
      }
      if (i.kind == DisplayItem::Kind::StrokeAndFillPath) ++filled;
    }
    EXPECT_EQ(texts, c.device ? u"Tiny" : u"");
    EXPECT_EQ(filled, c.device ? 0 : 4);
  }
}

// Device text is as wide as the face's average character at the width its glyphs were laid out
// at (a column's at the inverse); narrower than one device pixel it is left to the outlines,
// except on a one-bit raster.
TEST_F(TextDrawing, DeviceTextTakesTheFacesAverageAtTheLaidOutWidth) {
  plat::Dc screen = plat::Dc::CreateCompatibleDc(nullptr);
  screen.SelectObject(DeviceFont(70, 0, 0, false, u"Liberation Sans"));
  plat::TextMetrics tm;
  screen.GetTextMetrics(&tm);
  ASSERT_GT(tm.tmAveCharWidth, 20);
  plat::DeviceCaps caps = plat::DeviceCaps::ForPixels(4000, 4000);
  caps.technology = plat::DT_RASPRINTER;
  plat::Dc page = plat::Dc::CreateRecording(caps);
  struct Case {
    int percent;
    bool vertical;
    int width;
  } cases[] = {{100, false, tm.tmAveCharWidth}, {50, false, tm.tmAveCharWidth / 2}, {50, true, tm.tmAveCharWidth * 2},
               {1, false, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.percent);
    const auto font = FittedDeviceFont(page, false, 70, 0, false, u"Liberation Sans", c.vertical, c.percent);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->GetLogFont().lfWidth, c.width);
    EXPECT_EQ(font->GetLogFont().lfHeight, 70);
    EXPECT_EQ(font->GetLogFont().lfFaceName, u"Liberation Sans") << "a face without vertical forms stays as it is";
  }
  // A column of a face with vertical forms takes them; a row keeps the face.
  EXPECT_EQ(FittedDeviceFont(page, false, 70, 0, false, u"IPAGothic", true, 100)->GetLogFont().lfFaceName,
            u"@IPAGothic");
  EXPECT_EQ(FittedDeviceFont(page, false, 70, 0, false, u"IPAGothic", false, 100)->GetLogFont().lfFaceName,
            u"IPAGothic");
  // The average a device pixel: under half of it is under one.
  page.SetMapMode(plat::MM_ANISOTROPIC);
  page.SetWindowExt(tm.tmAveCharWidth, tm.tmAveCharWidth);
  page.SetViewportExt(1, 1);
  EXPECT_FALSE(FittedDeviceFont(page, false, 70, 0, false, u"Liberation Sans", false, 40));
  EXPECT_TRUE(FittedDeviceFont(page, false, 70, 0, false, u"Liberation Sans", false, 100));
  EXPECT_TRUE(FittedDeviceFont(page, true, 70, 0, false, u"Liberation Sans", false, 40));
}

TEST_F(TextDrawing, OneLineSpansTheFrameWithTheLeftoverSharedOut) {
  auto t = Box(u"Spread", {1000, 500, 3000, 700}, 1);
  int fitted = 0;
  const auto lines = t->LayOutGlyphs(t->m_rcBase, t->m_rcText, 0, t->m_ptCenter, CDrawText::Renderer::Filled, &fitted);
  ASSERT_EQ(lines.size(), 1u);
  const std::vector<CMoji>& g = *lines[0];
  ASSERT_EQ(g.size(), 6u);
  EXPECT_EQ(g.front().m_pPoints[0], (Point{1000, 500}));
  EXPECT_EQ(g.back().m_pPoints[0].x + g.back().m_nExtent, 3000) << "edge to edge";
  // Gaps of the leftover, whole units, the remainders to the later gaps.
  std::vector<int> gaps;
  for (std::size_t i = 0; i + 1 < g.size(); ++i) gaps.push_back(g[i + 1].m_pPoints[0].x - g[i].m_pPoints[0].x - g[i].m_nAdvance);
  EXPECT_TRUE(std::is_sorted(gaps.begin(), gaps.end()));
  EXPECT_LE(gaps.back() - gaps.front(), 1);
}

TEST_F(TextDrawing, AlignmentCodesOfAlignedBoxes) {
  struct Case {
    std::u16string text;
    int align, alignBorder;
    const char* expect;  // "left", "right", "centre", "spread"
  } cases[] = {
      {u"AB", 0x80, 1, "left"},   {u"AB", 0x82, 1, "right"},  {u"AB", 0x81, 1, "centre"},
      {u"AB", 0x83, 1, "spread"}, {u"AB", 0x80, 0, "spread"}, {u"A", 0, 0, "centre"},
      {u"A", 0x80, 1, "left"},    {u"A", 0x82, 1, "right"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.expect << " " << c.align << " " << c.alignBorder << " " << c.text.size());
    auto t = Box(c.text, {0, 0, 2000, 100}, 1);
    t->m_nAlign = c.align;
    t->m_bAlignBorder = c.alignBorder;
    t->m_dPitch = 10;
    int fitted = 0;
    const auto lines = t->LayOutGlyphs(t->m_rcBase, t->m_rcText, 0, {}, CDrawText::Renderer::Filled, &fitted);
    ASSERT_EQ(lines.size(), 1u);
    const std::vector<CMoji>& g = *lines[0];
    const int left = g.front().m_pPoints[0].x;
    const int right = g.back().m_pPoints[0].x + g.back().m_nExtent;
    const int run = right - left;
    const std::string e = c.expect;
    if (e == "left") {
      EXPECT_EQ(left, 0);
    } else if (e == "right") {
      EXPECT_EQ(right, 2000) << "a single character at left + leftover";
    } else if (e == "centre") {
      EXPECT_NEAR(left, (2000 - run) / 2, 1);
    } else {
      EXPECT_EQ(run, 2000);
    }
    if (c.text.size() > 1 && e != "spread") {
      EXPECT_EQ(g[1].m_pPoints[0].x - g[0].m_pPoints[0].x - g[0].m_nAdvance, 10) << "the pitch";
    }
  }
}

TEST_F(TextDrawing, MirroredTurnedGlyphsAndTheUnderline) {
  auto plain = Box(u"Ab", {0, 0, 1000, 200}, 1);
  auto mirrored = Box(u"Ab", {0, 0, 1000, 200}, 1);
  mirrored->m_bMirror = 1;
  int f;
  const auto a = plain->LayOutGlyphs(plain->m_rcBase, plain->m_rcText, 0, {}, CDrawText::Renderer::Filled, &f);
  const auto b = mirrored->LayOutGlyphs(mirrored->m_rcBase, mirrored->m_rcText, 0, {}, CDrawText::Renderer::Filled, &f);
  for (std::size_t i = 0; i < 2; ++i)
    EXPECT_EQ((*b[0])[i].m_pPoints[4].x, 1000 - (*a[0])[i].m_pPoints[4].x) << "reflected about the middle";
  // Turned a quarter about the centre: (x, y) -> (cx + (y - cy), cy - (x - cx)).
  auto turned = Box(u"Ab", {0, 0, 1000, 200}, 1);
  turned->m_nAngle = turned->m_nTrackAngle = 90;
  const Point c = turned->m_ptCenter;
  const auto r = turned->LayOutGlyphs(turned->m_rcBase, turned->m_rcText, 90, c, CDrawText::Renderer::Filled, &f);
  const Point p = (*a[0])[1].m_pPoints[5], q = (*r[0])[1].m_pPoints[5];
  EXPECT_EQ(q, (Point{c.x + (p.y - c.y), c.y - (p.x - c.x)}));
  // An underline is one more filled figure per line, along the glyphs' underline corners.
  auto underlined = Box(u"Ab", {0, 0, 1000, 200}, 1);
  underlined->m_bUnderline = 1;
  int figures = 0;
  for (const DisplayItem& i : Record(*underlined, false)) figures += i.kind == DisplayItem::Kind::StrokeAndFillPath;
  EXPECT_EQ(figures, 3);
}

TEST_F(TextDrawing, SeveralLinesKeepTheUsersHeightAndSpacing) {
  auto t = Box(u"Ab\nCDE", {0, 0, 3000, 500}, 2);
  t->m_aLines = {u"Ab", u"CDE"};
  t->m_nLineCount = 2;
  t->m_bAlignBorder = 1;
  t->m_nCharHeight = 150;
  t->m_dLineSpacing = 12;
  const auto items = Record(*t, false);
  EXPECT_FALSE(items.empty());
  EXPECT_EQ(t->m_nCharHeight, 150);
  EXPECT_EQ(t->m_dLineSpacing, 200.0) << "the spacing the fitting gave: (500 - 300) / 1";
  // The lines lie one line advance apart.
  int f;
  const auto lines = t->LayOutGlyphs(t->m_rcBase, t->m_rcText, 0, {}, CDrawText::Renderer::Outline, &f);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ((*lines[1])[0].m_pPoints[0].y - (*lines[0])[0].m_pPoints[0].y, 350);
}

// The offset hook draws the text shifted by (-dx, -dy) in two tones: white for printed text of
// colour 0, black otherwise.
TEST_F(TextDrawing, OffsetHookDrawsTheTextShiftedInTwoTones) {
  struct Case {
    int mode, color;
    COLORREF ink;
  } cases[] = {{1, 0, RGB(255, 255, 255)}, {4, 0, RGB(255, 255, 255)}, {1, 3, RGB(0, 0, 0)}, {2, 0, RGB(0, 0, 0)}};
  for (const Case& c : cases) {
    auto t = Box(u"Ab", {1100, 1200, 1500, 1300}, c.mode);
    t->m_nColorIndex = c.color;
    plat::Dc dc = plat::Dc::CreateRecording(plat::DeviceCaps::ForPixels(4000, 4000));
    t->DrawSilhouette(dc, 1000, 1000, 0, 1, 0);
    const auto items = static_cast<plat::RecordingBackend&>(dc.Backend()).TakeItems();
    ASSERT_EQ(items.size(), 2u) << c.mode << " " << c.color;
    for (const DisplayItem& i : items) {
      EXPECT_EQ(i.kind, DisplayItem::Kind::StrokeAndFillPath);
      EXPECT_EQ(i.attrs.brush.color, c.ink);
      EXPECT_EQ(i.attrs.pen.color, c.ink);
    }
    // The glyphs lie inside the frame moved to (100, 200) .. (500, 300).
    const plat::Rect box = items[0].path.Bounds();
    EXPECT_GE(box.left, 100);
    EXPECT_LE(box.right, 500);
    EXPECT_GE(box.top, 200);
    EXPECT_LE(box.bottom, 300);
    EXPECT_EQ(t->m_rcBase, (Rect{1100, 1200, 1500, 1300})) << "the box itself stays";
  }
}

// Lines other than the widest are aligned by the alignment code; with Align With Border every
// line is justified to the frame, a single character centred.
TEST_F(TextDrawing, LinesAreAlignedOrJustified) {
  struct Case {
    int align, alignBorder;
    const char* expect;  // where the short line "AB" lies: left, centre, right, justified
  } cases[] = {{0, 0, "left"}, {1, 0, "centre"}, {2, 0, "right"}, {0, 1, "justified"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expect);
    auto t = Box(u"AB\nWide line\nC", {0, 0, 3000, 600}, 1);
    t->m_aLines = {u"AB", u"Wide line", u"C"};
    t->m_nLineCount = 3;
    t->m_nAlign = c.align;
    t->m_bAlignBorder = c.alignBorder;
    t->m_nCharHeight = 180;
    t->m_dPitch = 12;
    int f;
    const auto lines = t->LayOutGlyphs(t->m_rcBase, t->m_rcText, 0, {}, CDrawText::Renderer::Filled, &f);
    ASSERT_EQ(lines.size(), 3u);
    const std::vector<CMoji>& ab = *lines[0];
    const int left = ab.front().m_pPoints[0].x, right = ab.back().m_pPoints[0].x + ab.back().m_nExtent;
    const std::string e = c.expect;
    if (e == "left") {
      EXPECT_EQ(left, 0);
      EXPECT_EQ(ab[1].m_pPoints[0].x - ab[0].m_pPoints[0].x - ab[0].m_nAdvance, 12) << "the pitch";
    } else if (e == "centre") {
      EXPECT_NEAR(left, 3000 - right, 1);
    } else if (e == "right") {
      EXPECT_EQ(right, 3000);
    } else {
      EXPECT_EQ(left, 0);
      EXPECT_EQ(ab.back().m_pPoints[0].x + ab.back().m_nAdvance, 3000) << "edge to edge";
      const CMoji& single = (*lines[2])[0];
      EXPECT_NEAR(single.m_pPoints[0].x, (3000 - single.m_nAdvance) / 2, 1) << "one character centred";
    }
    // The widest line fills the frame whatever the alignment.
    const std::vector<CMoji>& wide = *lines[1];
    EXPECT_EQ(wide.front().m_pPoints[0].x, 0);
    EXPECT_EQ(wide.back().m_pPoints[0].x + wide.back().m_nAdvance, 3000);
  }
}

TEST_F(TextDrawing, EmptyTextDrawsOnlyItsSquareCutFrame) {
  auto t = Box(u"", {0, 0, 400, 100}, 1);
  t->m_bSquareCut = 1;
  EXPECT_TRUE(Record(*t, false).empty());
  EXPECT_EQ(g_cutFrameDrawings, 1);
  // A box outside the clip box is not drawn at all.
  auto far = Box(u"Far", {20000, 20000, 20400, 20100}, 1);
  EXPECT_TRUE(Record(*far, false).empty());
}

// The box on a raster against the platform filling the same character's outline in a font of the
// box's height: the two agree within a pixel everywhere.
TEST_F(TextDrawing, RasterMatchesTheFaceDrawnAtTheSameSize) {
  for (const char16_t* ch : {u"A", u"g", u"\u65e5"}) {
    SCOPED_TRACE(int(ch[0]));
    const std::u16string face = ch[0] > 0xFF ? u"IPAGothic" : u"Liberation Sans";
    auto t = Box(ch, {0, 0, 300, 200}, 1);
    t->m_strFaceName = face;
    theApp().m_colorTable[3] = RGB(0, 0, 0);
    plat::Dc box = plat::Dc::CreateRaster(300, 200);
    box.FillSolidRect({0, 0, 300, 200}, RGB(255, 255, 255));
    t->Draw(box);
    // A single character is centred: left + leftover / 2, top at the frame's top.
    int fitted = 0;
    const auto lines = t->LayOutGlyphs(t->m_rcBase, t->m_rcText, 0, {}, CDrawText::Renderer::Filled, &fitted);
    const int x = (*lines[0])[0].m_pPoints[0].x;
    t->FreeGlyphs();
    plat::Dc ref = plat::Dc::CreateRaster(300, 200);
    ref.FillSolidRect({0, 0, 300, 200}, RGB(255, 255, 255));
    ref.SelectObject(plat::Font::Create(200, 0, 0, 0, 0, false, false, false, plat::DEFAULT_CHARSET,
                                        plat::OUT_TT_PRECIS, plat::CLIP_LH_ANGLES, plat::PROOF_QUALITY, 0, face));
    ref.SetBkMode(plat::TRANSPARENT);
    // The face's outline, as the box draws it: device text of this size would be hinted.
    ref.BeginPath();
    ref.TextOut(x, 0, ch);
    ref.EndPath();
    ref.SelectObject(plat::Pen::Create(plat::PS_NULL, 0, 0));
    ref.SelectObject(plat::Brush::Solid(RGB(0, 0, 0)));
    ref.SetPolyFillMode(plat::WINDING);
    ref.FillPath();
    auto dark = [](plat::Dc& dc, int px, int py) { return dc.GetPixel(px, py) != RGB(255, 255, 255); };
    int inked = 0, off = 0;
    for (int py = 0; py < 200; ++py) {
      for (int px = 0; px < 300; ++px) {
        const bool a = dark(box, px, py);
        inked += a;
        if (a == dark(ref, px, py)) continue;
        bool near = false;
        for (int dy = -1; dy <= 1 && !near; ++dy)
          for (int dx = -1; dx <= 1 && !near; ++dx)
            near = px + dx >= 0 && px + dx < 300 && py + dy >= 0 && py + dy < 200 && dark(ref, px + dx, py + dy) == a;
        off += !near;
      }
    }
    EXPECT_GT(inked, 500);
    EXPECT_EQ(off, 0) << "pixels more than one pixel from the face's own drawing";
  }
}

}  // namespace
}  // namespace text_test

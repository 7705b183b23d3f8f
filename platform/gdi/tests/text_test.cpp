// Text output: glyph outlines through a path bracket against FreeType's own outlines of the same
// face file, extents against FreeType's advances, alignment, draw-text layout, rendering and the
// recorded text calls.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/text.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/font_database.h"
#include "platform/gdi/raster_backend.h"
#include "platform/gdi/recording_backend.h"
#include "platform/gdi/text_metrics.h"

namespace plat {
namespace {

std::shared_ptr<const Font> MakeFont(int height, std::u16string_view face, int escapement = 0, bool underline = false,
                                     bool strikeOut = false) {
  return Font::Create(height, 0, escapement, escapement, 0, false, underline, strikeOut, DEFAULT_CHARSET,
                      OUT_TT_PRECIS, CLIP_LH_ANGLES, PROOF_QUALITY, 0, face);
}

// FreeType opened on a face file, independent of the code under test.
class FreeTypeFace {
 public:
  explicit FreeTypeFace(const std::string& file) {
    FT_Init_FreeType(&library_);
    if (FT_New_Face(library_, file.c_str(), 0, &face_) != 0) face_ = nullptr;
  }
  ~FreeTypeFace() {
    if (face_) FT_Done_Face(face_);
    FT_Done_FreeType(library_);
  }
  FT_Face get() const { return face_; }

  // The unhinted outline of a character at `ppem` pixels per em, as on-curve points per contour
  // in y-down pixels with the baseline at `baseline`.
  std::vector<std::vector<std::pair<double, double>>> OnCurve(char32_t c, int ppem, double baseline) const {
    FT_Set_Pixel_Sizes(face_, 0, ppem);
    FT_Load_Char(face_, c, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
    const FT_Outline& o = face_->glyph->outline;
    std::vector<std::vector<std::pair<double, double>>> contours;
    int first = 0;
    for (int k = 0; k < o.n_contours; ++k) {
      contours.emplace_back();
      for (int i = first; i <= o.contours[k]; ++i)
        if (FT_CURVE_TAG(o.tags[i]) == FT_CURVE_TAG_ON)
          contours.back().push_back({o.points[i].x / 64.0, baseline - o.points[i].y / 64.0});
      first = o.contours[k] + 1;
    }
    return contours;
  }
  // The advance in pixels, rounded as whole pixels are.
  int Advance(char32_t c, int ppem) const {
    FT_Fixed advance = 0;
    FT_Get_Advance(face_, FT_Get_Char_Index(face_, c), FT_LOAD_NO_SCALE, &advance);
    return static_cast<int>(std::floor(advance * static_cast<double>(ppem) / face_->units_per_EM + 0.5));
  }

 private:
  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
};

struct PathPoints {
  std::vector<Point> points;
  std::vector<std::uint8_t> types;
};

PathPoints TextPath(Dc& dc, int x, int y, std::u16string_view text) {
  PathPoints p;
  dc.BeginPath();
  dc.TextOut(x, y, text);
  dc.EndPath();
  dc.GetPath(p.points, p.types);
  return p;
}

TEST(TextOutline, GlyphOutlinesMatchFreeTypeWithinOneUnit) {
  struct Case {
    const char16_t* face;
    const char* file;
    int em;  // logical units
    int unitsPerPixel;
  } cases[] = {{u"Liberation Sans", "LiberationSans-Regular.ttf", 200, 1},
               {u"Liberation Serif", "LiberationSerif-Regular.ttf", 120, 1},
               {u"DejaVu Sans", "DejaVuSans.ttf", 150, 1},
               {u"Liberation Sans", "LiberationSans-Regular.ttf", 400, 10}};
  for (const Case& c : cases) {
    for (char32_t ch : {U'a', U'g', U'&', U'O', U'S', U'\u00C4', U'\u20AC'}) {
      Dc dc = Dc::CreateRaster(10, 10);
      dc.SetMapMode(MM_ANISOTROPIC);
      dc.SetWindowExt(c.unitsPerPixel, c.unitsPerPixel);
      dc.SetViewportExt(1, 1);
      const auto font = MakeFont(-c.em, c.face);
      dc.SelectObject(font);
      const std::string file = font->Resolved().face->File();
      ASSERT_EQ(file.substr(file.rfind('/') + 1), c.file);
      SCOPED_TRACE(file + " U+" + std::to_string(static_cast<unsigned>(ch)) + " em " + std::to_string(c.em));
      TextMetrics tm;
      ASSERT_TRUE(dc.GetTextMetrics(&tm));
      const std::u16string text(1, static_cast<char16_t>(ch));
      const PathPoints p = TextPath(dc, 0, 0, text);  // opaque, top-left: the cell comes first

      // The text cell: top-left, top-right, bottom-right, bottom-left, one closed figure.
      ASSERT_GE(p.points.size(), 4u);
      const int advance = dc.GetTextExtent(text).cx;
      EXPECT_EQ(p.types[0], PT_MOVETO);
      EXPECT_EQ(p.types[3], PT_LINETO | PT_CLOSEFIGURE);
      EXPECT_EQ(p.points[0], (Point{0, 0}));
      EXPECT_EQ(p.points[1], (Point{advance, 0}));
      EXPECT_EQ(p.points[2], (Point{advance, tm.tmHeight}));
      EXPECT_EQ(p.points[3], (Point{0, tm.tmHeight}));

      // The glyph: FreeType's contours at the same size, every on-curve point in order, within
      // one logical unit.
      const FreeTypeFace ft(file);
      ASSERT_TRUE(ft.get());
      const int ppem = c.em / c.unitsPerPixel;
      const auto contours = ft.OnCurve(ch, ppem, tm.tmAscent / static_cast<double>(c.unitsPerPixel));
      std::size_t i = 4;
      std::size_t figures = 0;
      for (const auto& contour : contours) {
        ASSERT_LT(i, p.types.size());
        ASSERT_EQ(p.types[i], PT_MOVETO);
        ++figures;
        std::size_t end = i + 1;
        while (end < p.types.size() && p.types[end] != PT_MOVETO) ++end;
        EXPECT_TRUE(p.types[end - 1] & PT_CLOSEFIGURE);
        // On-curve points are the ends of segments: walk them as a subsequence.
        std::size_t k = i;
        for (const auto& [fx, fy] : contour) {
          const double x = fx * c.unitsPerPixel, y = fy * c.unitsPerPixel;
          bool found = false;
          for (std::size_t scan = k; scan < end && !found; ++scan) {
            if (std::abs(p.points[scan].x - x) <= 1.0 && std::abs(p.points[scan].y - y) <= 1.0) {
              found = true;
              k = scan + 1;
            }
          }
          // The contour's first on-curve point can be where the figure closes back to.
          if (!found) found = std::abs(p.points[i].x - x) <= 1.0 && std::abs(p.points[i].y - y) <= 1.0;
          EXPECT_TRUE(found) << "on-curve point (" << x << ", " << y << ") missing";
        }
        i = end;
      }
      EXPECT_EQ(i, p.points.size());
      EXPECT_EQ(figures, contours.size());
    }
  }
}

TEST(TextOutline, FixedPointsRoundAsTheLibraryRoundsHalvesAwayFromZero) {
  // Against std::lround itself: halves, the doubles either side of them, negatives, and values
  // too large for 28.4 fixed.
  const double sixteenth = 1.0 / 16;
  for (double v : {0.0, 0.5 * sixteenth, -0.5 * sixteenth, 1.5 * sixteenth, -2.5 * sixteenth,
                   std::nextafter(0.5 * sixteenth, 0.0), std::nextafter(-0.5 * sixteenth, 0.0),
                   std::nextafter(2.5 * sixteenth, 10.0), 12345.03125, -12345.03125, 0.49999999999999994,
                   -7.9999999, 134217727.96875, -134217728.0, 1e12, -1e12})
    EXPECT_EQ(TextFrame::ToFix(v), static_cast<std::int32_t>(std::lround(v * 16))) << v;
}

TEST(TextOutline, QuadraticSegmentsBecomeExactCubics) {
  // Every Bezier segment of a TrueType glyph is a raised quadratic: its two control points lie
  // on the tangents at a third of the way, so 3 * (c1 - p0) / 2 + p0 == 3 * (c2 - p3) / 2 + p3
  // (the quadratic control point) up to the rounding of the points.
  Dc dc = Dc::CreateRaster(10, 10);
  dc.SelectObject(MakeFont(-2048, u"Liberation Sans"));
  dc.SetBkMode(TRANSPARENT);
  const PathPoints p = TextPath(dc, 0, 0, u"O");
  ASSERT_FALSE(p.points.empty());
  EXPECT_EQ(p.types[0], PT_MOVETO);  // no cell in transparent mode
  int curves = 0;
  for (std::size_t i = 1; i + 2 < p.points.size(); ++i) {
    if ((p.types[i] & ~PT_CLOSEFIGURE) != PT_BEZIERTO) continue;
    const Point p0 = p.points[i - 1], c1 = p.points[i], c2 = p.points[i + 1], p3 = p.points[i + 2];
    EXPECT_NEAR(p0.x + 1.5 * (c1.x - p0.x), p3.x + 1.5 * (c2.x - p3.x), 2.0);
    EXPECT_NEAR(p0.y + 1.5 * (c1.y - p0.y), p3.y + 1.5 * (c2.y - p3.y), 2.0);
    ++curves;
    i += 2;
  }
  EXPECT_GT(curves, 4);
}

TEST(TextOutline, UnderlineAndStrikeOutBarsFollowTheGlyphs) {
  Dc dc = Dc::CreateRaster(10, 10);
  dc.SetBkMode(TRANSPARENT);
  dc.SelectObject(MakeFont(-200, u"Liberation Sans"));
  const PathPoints plain = TextPath(dc, 0, 0, u"ab");
  dc.SelectObject(MakeFont(-200, u"Liberation Sans", 0, true, true));
  const PathPoints barred = TextPath(dc, 0, 0, u"ab");
  ASSERT_EQ(barred.points.size(), plain.points.size() + 8);
  OutlineTextMetrics otm;
  ASSERT_NE(dc.GetOutlineTextMetrics(&otm), 0u);
  const int width = dc.GetTextExtent(u"ab").cx;
  const int baseline = otm.otmTextMetrics.tmAscent;
  const std::size_t u = plain.points.size();
  EXPECT_EQ(barred.points[u], (Point{0, baseline - otm.otmsUnderscorePosition}));
  EXPECT_EQ(barred.points[u + 2], (Point{width, baseline - otm.otmsUnderscorePosition + otm.otmsUnderscoreSize}));
  EXPECT_EQ(barred.points[u + 4], (Point{0, baseline - otm.otmsStrikeoutPosition}));
}

TEST(TextOutline, VerticalFormTurnsWideCharactersOnly) {
  Dc dc = Dc::CreateRaster(10, 10);
  dc.SetBkMode(TRANSPARENT);
  auto box = [](const PathPoints& p) {
    Rect r{1 << 20, 1 << 20, -(1 << 20), -(1 << 20)};
    for (const Point& q : p.points) {
      r.left = std::min(r.left, q.x);
      r.top = std::min(r.top, q.y);
      r.right = std::max(r.right, q.x);
      r.bottom = std::max(r.bottom, q.y);
    }
    return r;
  };
  dc.SelectObject(MakeFont(-1000, u"MS Gothic"));
  const PathPoints latin = TextPath(dc, 0, 0, u"A");
  const PathPoints kana = TextPath(dc, 0, 0, u"\u30EA");  // tall and narrow
  const PathPoints dash = TextPath(dc, 0, 0, u"\u30FC");  // the long vowel mark: a horizontal bar
  dc.SelectObject(MakeFont(-1000, u"@MS Gothic"));
  EXPECT_EQ(dc.GetTextFace()[0], u'@');
  EXPECT_EQ(TextPath(dc, 0, 0, u"A").points, latin.points);  // narrow characters stay upright
  const Rect upright = box(kana), turned = box(TextPath(dc, 0, 0, u"\u30EA"));
  EXPECT_NEAR(turned.Width(), upright.Height(), 2);
  EXPECT_NEAR(turned.Height(), upright.Width(), 2);
  // The vertical form of the long vowel mark is a vertical bar, which turned lies flat again.
  const Rect bar = box(dash), verticalBar = box(TextPath(dc, 0, 0, u"\u30FC"));
  EXPECT_GT(bar.Width(), 3 * bar.Height());
  EXPECT_GT(verticalBar.Width(), 3 * verticalBar.Height());
  EXPECT_NE(TextPath(dc, 0, 0, u"\u30FC").points.size(), 0u);
  // Wide characters advance by the vertical advance (the em here).
  EXPECT_EQ(dc.GetTextExtent(u"\u30EA\u30EA").cx, 2000);
  // Symbols that the Japanese code page holds as double-byte characters turn too; the
  // half-width katakana of that code page are single bytes and stay upright.
  const auto font = dc.RealizedFont();
  EXPECT_TRUE(font->Map(U'\u2192').rotated);
  EXPECT_TRUE(font->Map(U'\u25CB').rotated);
  EXPECT_FALSE(font->Map(U'\uFF71').rotated);
  EXPECT_FALSE(font->Map(U'A').rotated);

}

TEST(TextExtent, SumsTheFacesAdvances) {
  const std::u16string text = u"Thermal transfer labels, 0123456789!";
  for (int em : {11, 37, 100, 512}) {
    Dc dc = Dc::CreateRaster(10, 10);
    const auto font = MakeFont(-em, u"Liberation Sans");
    dc.SelectObject(font);
    const FreeTypeFace ft(font->Resolved().face->File());
    int sum = 0;
    for (char16_t c : text) sum += ft.Advance(c, em);
    const Size extent = dc.GetTextExtent(text);
    EXPECT_EQ(extent.cx, sum) << em;
    TextMetrics tm;
    dc.GetTextMetrics(&tm);
    EXPECT_EQ(extent.cy, tm.tmHeight);
    // The same on a fresh device context and font: nothing depends on earlier calls.
    Dc again = Dc::CreateRaster(10, 10);
    again.SelectObject(MakeFont(-em, u"Liberation Sans"));
    EXPECT_EQ(again.GetTextExtent(text), extent);
    // The character extra is added after every character.
    dc.SetTextCharacterExtra(3);
    EXPECT_EQ(dc.GetTextExtent(text).cx, sum + 3 * static_cast<int>(text.size()));
  }
  Dc dc = Dc::CreateRaster(10, 10);
  dc.SelectObject(MakeFont(-20, u"Arial"));
  EXPECT_EQ(dc.GetTextExtent(u"").cx, 0);
}

const DisplayItem& LastText(Dc& dc) {
  const auto& items = static_cast<RecordingBackend&>(dc.Backend()).Items();
  for (auto it = items.rbegin(); it != items.rend(); ++it)
    if (it->kind == DisplayItem::Kind::TextOut) return *it;
  static const DisplayItem none;
  ADD_FAILURE() << "no text recorded";
  return none;
}

TEST(TextOut, AlignmentMovesTheBaselineStart) {
  Dc dc = Dc::CreateRecording(DeviceCaps::ForPixels(1000, 1000));
  dc.SelectObject(MakeFont(-40, u"Liberation Sans"));
  dc.SetBkMode(TRANSPARENT);
  TextMetrics tm;
  ASSERT_TRUE(dc.GetTextMetrics(&tm));
  const int w = dc.GetTextExtent(u"Align").cx;
  struct Case {
    unsigned align;
    Point origin;
  } cases[] = {
      {TA_LEFT | TA_TOP, {500, 500 + tm.tmAscent}},
      {TA_RIGHT | TA_TOP, {500 - w, 500 + tm.tmAscent}},
      {TA_CENTER | TA_TOP, {500 - w / 2, 500 + tm.tmAscent}},
      {TA_LEFT | TA_BASELINE, {500, 500}},
      {TA_LEFT | TA_BOTTOM, {500, 500 - tm.tmDescent}},
      {TA_CENTER | TA_BASELINE, {500 - w / 2, 500}},
  };
  for (const Case& c : cases) {
    dc.SetTextAlign(c.align);
    ASSERT_TRUE(dc.TextOut(500, 500, u"Align"));
    const DisplayItem& item = LastText(dc);
    EXPECT_EQ(item.from, c.origin) << c.align;
    EXPECT_EQ(item.text, u"Align");
    // The recorder gets the run in device units: the advances and the font's device size.
    ASSERT_EQ(item.dx.size(), 5u);
    int sum = 0;
    for (int a : item.dx) sum += a;
    EXPECT_EQ(sum, w);
    ASSERT_TRUE(item.attrs.font);
    EXPECT_EQ(item.attrs.font->GetLogFont().lfHeight, -40);
  }
}

TEST(TextOut, UpdateCurrentPositionAndEscapement) {
  Dc dc = Dc::CreateRecording(DeviceCaps::ForPixels(1000, 1000));
  dc.SelectObject(MakeFont(-40, u"Liberation Sans"));
  const int w = dc.GetTextExtent(u"abc").cx;
  dc.SetTextAlign(TA_UPDATECP | TA_BASELINE);
  dc.MoveTo(100, 200);
  dc.TextOut(0, 0, u"abc");
  EXPECT_EQ(LastText(dc).from, (Point{100, 200}));
  EXPECT_EQ(dc.GetCurrentPosition(), (Point{100 + w, 200}));
  dc.TextOut(0, 0, u"abc");
  EXPECT_EQ(LastText(dc).from, (Point{100 + w, 200}));

  // A quarter turn: the line runs up the device, the top-aligned baseline lies to the right.
  dc.SelectObject(MakeFont(-40, u"Liberation Sans", 900));
  TextMetrics tm;
  dc.GetTextMetrics(&tm);
  dc.SetTextAlign(TA_TOP | TA_UPDATECP);
  dc.MoveTo(300, 300);
  dc.TextOut(0, 0, u"abc");
  EXPECT_EQ(LastText(dc).from, (Point{300 + tm.tmAscent, 300}));
  EXPECT_EQ(dc.GetCurrentPosition(), (Point{300, 300 - w}));
  EXPECT_EQ(LastText(dc).attrs.font->GetLogFont().lfEscapement, 900);
}

TEST(TextOut, EscapementTurnsTheOutlines) {
  Dc dc = Dc::CreateRaster(10, 10);
  dc.SetBkMode(TRANSPARENT);
  dc.SelectObject(MakeFont(-100, u"Liberation Sans"));
  const PathPoints flat = TextPath(dc, 0, 0, u"L");
  for (int escapement : {900, 1800, 2700, -900}) {
    dc.SelectObject(MakeFont(-100, u"Liberation Sans", escapement));
    const PathPoints turned = TextPath(dc, 0, 0, u"L");
    ASSERT_EQ(turned.points.size(), flat.points.size());
    EXPECT_EQ(turned.types, flat.types);
    for (std::size_t i = 0; i < flat.points.size(); ++i) {
      const Point f = flat.points[i], t = turned.points[i];
      // Counter-clockwise on the device about the reference point (0, 0).
      Point expected;
      switch ((escapement + 3600) % 3600) {
        case 900: expected = {f.y, -f.x}; break;
        case 1800: expected = {-f.x, -f.y}; break;
        default: expected = {-f.y, f.x}; break;
      }
      EXPECT_NEAR(t.x, expected.x, 1) << escapement;
      EXPECT_NEAR(t.y, expected.y, 1) << escapement;
    }
  }
}

int CountColor(const Dc& dc, ColorRef color, const Rect& area) {
  int n = 0;
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x)
      if (DrawnRgb(dc.GetPixel(x, y)) == color) ++n;
  return n;
}

TEST(TextOut, FillsGlyphsAndOpaqueCellExactly) {
  const ColorRef white = Rgb(255, 255, 255), red = Rgb(255, 0, 0), black = 0;
  Dc dc = Dc::CreateRaster(300, 120);
  dc.FillSolidRect(Rect{0, 0, 300, 120}, white);
  const auto font = MakeFont(-60, u"Liberation Sans");
  dc.SelectObject(font);
  dc.SetBkColor(red);
  dc.SetTextColor(black);
  ASSERT_TRUE(dc.TextOut(10, 20, u"gO"));
  const Size cell = dc.GetTextExtent(u"gO");
  // The background fills the cell and nothing beyond it.
  const Rect inCell{10, 20, 10 + cell.cx, 20 + cell.cy};
  EXPECT_EQ(CountColor(dc, white, inCell), 0);
  EXPECT_EQ(CountColor(dc, red, Rect{0, 0, 300, 120}) + CountColor(dc, black, Rect{0, 0, 300, 120}),
            cell.cx * cell.cy);
  // Small text is device text: its coverage is FreeType's own one-bit rendering of the outlines
  // hinted for the size.
  const FreeTypeFace ft(font->Resolved().face->File());
  FT_Set_Pixel_Sizes(ft.get(), 0, 60);
  int ftInk = 0;
  for (char32_t c : {U'g', U'O'}) {
    FT_Load_Char(ft.get(), c, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO);
    const FT_Bitmap& b = ft.get()->glyph->bitmap;
    for (unsigned y = 0; y < b.rows; ++y)
      for (unsigned x = 0; x < b.width; ++x) ftInk += (b.buffer[y * b.pitch + x / 8] >> (7 - x % 8)) & 1;
  }
  const int ink = CountColor(dc, black, inCell);
  EXPECT_EQ(ink, ftInk);

  // Transparent: only the glyphs, the same pixels.
  Dc clear = Dc::CreateRaster(300, 120);
  clear.FillSolidRect(Rect{0, 0, 300, 120}, white);
  clear.SelectObject(font);
  clear.SetBkMode(TRANSPARENT);
  clear.TextOut(10, 20, u"gO");
  EXPECT_EQ(CountColor(clear, black, inCell), ink);
  EXPECT_EQ(CountColor(clear, white, Rect{0, 0, 300, 120}), 300 * 120 - ink);
}

// Which text a raster draws as hinted device text and which it fills from outlines: small upright
// text is hinted; an em past 256 pixels, underlined or struck-out text and a run stretched past 1024
// pixels across the em are the outlines a backend without text would fill.
TEST(TextOut, SmallUprightTextIsHintedAndTheRestFilledFromOutlines) {
  struct Case {
    const char* what;
    int height, width;
    bool underline, strikeOut;
    bool hinted;
  };
  const Case cases[] = {
      {"40 pixels", -40, 0, false, false, true},      {"256 pixels", -256, 0, false, false, true},
      {"257 pixels", -257, 0, false, false, false},   {"underlined", -40, 0, true, false, false},
      {"struck out", -40, 0, false, true, false},     {"stretched to about 750 across", -20, 300, false, false, true},
      {"stretched to about 2500 across", -20, 1000, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto font = Font::Create(c.height, c.width, 0, 0, 0, false, c.underline, c.strikeOut, DEFAULT_CHARSET,
                                   OUT_TT_PRECIS, CLIP_LH_ANGLES, PROOF_QUALITY, 0, u"Liberation Serif");
    auto pixels = [&](bool outlines) {
      Dc dc = Dc::CreateRaster(1200, 400);
      dc.FillSolidRect(Rect{0, 0, 1200, 400}, Rgb(255, 255, 255));
      dc.SelectObject(font);
      dc.SetBkMode(TRANSPARENT);
      dc.SetTextAlign(TA_BASELINE);
      if (!outlines) {
        dc.TextOut(10, 300, u"Rag");
      } else {
        DrawAttributes attrs = dc.CurrentAttributes();
        const LogFont& lf = font->GetLogFont();
        attrs.font = font->Realize(-lf.lfHeight, lf.lfWidth)->DeviceFont();
        FillRecordedRun(dc.Backend(), {10, 300}, u"Rag", {}, attrs);
      }
      return dc.GetCurrentBitmap().Clone();
    };
    const Bitmap drawn = pixels(false), outlined = pixels(true);
    bool same = true;
    for (int y = 0; y < 400 && same; ++y)
      for (int x = 0; x < 1200 && same; ++x) same = drawn.GetPixel(x, y) == outlined.GetPixel(x, y);
    EXPECT_EQ(!same, c.hinted);
  }
}

TEST(TextOut, SynthesisedBoldThickensAndWidens) {
  const ColorRef white = Rgb(255, 255, 255), black = 0;
  int ink[2], width[2], weight[2];
  for (int bold = 0; bold < 2; ++bold) {
    Dc dc = Dc::CreateRaster(300, 80);
    dc.FillSolidRect(Rect{0, 0, 300, 80}, white);
    dc.SetBkMode(TRANSPARENT);
    dc.SelectObject(Font::Create(-48, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, false, false, false, DEFAULT_CHARSET,
                                 OUT_TT_PRECIS, CLIP_LH_ANGLES, PROOF_QUALITY, 0, u"MS Gothic"));
    dc.TextOut(5, 5, u"\u65E5\u672C\u8A9E");
    ink[bold] = CountColor(dc, black, Rect{0, 0, 300, 80});
    width[bold] = dc.GetTextExtent(u"\u65E5\u672C\u8A9E").cx;
    TextMetrics tm;
    dc.GetTextMetrics(&tm);
    weight[bold] = tm.tmWeight;
  }
  EXPECT_GT(ink[1], ink[0] * 5 / 4);
  EXPECT_GT(width[1], width[0]);
  EXPECT_EQ(weight[0], FW_NORMAL);
  EXPECT_EQ(weight[1], FW_BOLD);
}

TEST(TextOut, ExtTextOutOpaqueClippedAndSpacing) {
  const ColorRef white = Rgb(255, 255, 255), blue = Rgb(0, 0, 255), black = 0;
  Dc dc = Dc::CreateRaster(200, 100);
  dc.FillSolidRect(Rect{0, 0, 200, 100}, white);
  dc.SelectObject(MakeFont(-80, u"Liberation Sans"));
  dc.SetBkMode(TRANSPARENT);
  dc.SetBkColor(blue);
  const Rect box{20, 10, 60, 90};
  ASSERT_TRUE(dc.ExtTextOut(20, 0, ETO_OPAQUE | ETO_CLIPPED, &box, u"WWW"));
  EXPECT_EQ(CountColor(dc, white, box), 0);  // opaque rectangle, glyphs on it
  EXPECT_GT(CountColor(dc, black, box), 0);
  EXPECT_EQ(CountColor(dc, black, Rect{60, 0, 200, 100}), 0);  // clipped to the rectangle
  EXPECT_EQ(CountColor(dc, blue, Rect{0, 0, 200, 100}) + CountColor(dc, black, Rect{0, 0, 200, 100}), 40 * 80);

  // Explicit advances place each character.
  Dc rec = Dc::CreateRecording(DeviceCaps::ForPixels(1000, 1000));
  rec.SelectObject(MakeFont(-20, u"Liberation Sans"));
  const int dx[] = {30, 40, 50};
  ASSERT_TRUE(rec.ExtTextOut(0, 0, 0, nullptr, u"abc", dx));
  EXPECT_EQ(LastText(rec).dx, (std::vector<int>{30, 40, 50}));
  const std::vector<int> natural = [&] {
    rec.TextOut(0, 0, u"abc");
    return LastText(rec).dx;
  }();
  ASSERT_TRUE(rec.ExtTextOut(0, 0, 0, nullptr, u"abc", std::span<const int>(dx, 1)));
  EXPECT_EQ(LastText(rec).dx, (std::vector<int>{30, natural[1], natural[2]}));
}

TEST(TextOut, RecordedTextPlaysBackAsTheSamePixels) {
  const ColorRef white = Rgb(255, 255, 255);
  auto draw = [](Dc& dc) {
    dc.SetTextColor(Rgb(0, 0, 128));
    dc.SetBkColor(Rgb(255, 255, 0));
    dc.SelectObject(MakeFont(-36, u"Liberation Serif", 0, true));
    dc.TextOut(5, 5, u"Printed text");
    dc.SelectObject(MakeFont(-30, u"DejaVu Sans", 450));
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(40, 150, u"Turned");
    dc.SelectObject(MakeFont(-30, u"@MS Mincho", 2700));
    dc.TextOut(330, 10, u"\u7E26\u66F8\u304D\u3002");
  };
  Dc direct = Dc::CreateRaster(360, 200);
  direct.FillSolidRect(Rect{0, 0, 360, 200}, white);
  draw(direct);

  Dc recorder = Dc::CreateRecording(DeviceCaps::ForPixels(360, 200));
  draw(recorder);
  Dc played = Dc::CreateRaster(360, 200);
  played.FillSolidRect(Rect{0, 0, 360, 200}, white);
  RecordingBackend::Play(static_cast<RecordingBackend&>(recorder.Backend()).Items(), played.Backend());

  int different = 0, inked = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 360; ++x) {
      different += direct.GetPixel(x, y) != played.GetPixel(x, y);
      inked += DrawnRgb(direct.GetPixel(x, y)) == Rgb(0, 0, 128);
    }
  EXPECT_EQ(different, 0);
  EXPECT_GT(inked, 500);
}

TEST(DrawText, CalcRectMatchesTheSummedAdvances) {
  Dc dc = Dc::CreateRaster(10, 10);
  dc.SelectObject(MakeFont(-20, u"Liberation Sans"));
  TextMetrics tm;
  dc.GetTextMetrics(&tm);
  const std::u16string text = u"A label printer cuts what it prints";

  Rect single{10, 10, 20, 20};
  EXPECT_EQ(dc.DrawText(text, single, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX), tm.tmHeight);
  EXPECT_EQ(single, (Rect{10, 10, 10 + dc.GetTextExtent(text).cx, 10 + tm.tmHeight}));

  // Word break: every line fits, no line could take the next word, and the height counts lines.
  const int width = dc.GetTextExtent(u"A label printer").cx + 2;
  Rect wrapped{0, 0, width, 0};
  const int height = dc.DrawText(text, wrapped, DT_WORDBREAK | DT_CALCRECT | DT_CENTER);
  EXPECT_EQ(height, 3 * tm.tmHeight);  // "A label printer" / "cuts what it" / "prints"
  EXPECT_EQ(wrapped.bottom, 3 * tm.tmHeight);
  EXPECT_EQ(wrapped.right, dc.GetTextExtent(u"A label printer").cx);
  Rect again{0, 0, width, 0};
  dc.DrawText(text, again, DT_WORDBREAK | DT_CALCRECT | DT_CENTER);
  EXPECT_EQ(again, wrapped);

  // Hard line breaks, with and without single-line.
  Rect lines{0, 0, 500, 0};
  EXPECT_EQ(dc.DrawText(u"one\r\ntwo\nthree", lines, DT_CALCRECT), 3 * tm.tmHeight);
  EXPECT_EQ(lines.right, dc.GetTextExtent(u"three").cx);

  // A word wider than the line: kept whole, or broken inside with the edit-control flag.
  const int narrow = dc.GetTextExtent(u"Thermal").cx;
  Rect whole{0, 0, narrow, 0};
  EXPECT_EQ(dc.DrawText(u"Thermaltransfer", whole, DT_WORDBREAK | DT_CALCRECT), tm.tmHeight);
  EXPECT_EQ(whole.right, dc.GetTextExtent(u"Thermaltransfer").cx);
  Rect broken{0, 0, narrow, 0};
  const int brokenHeight = dc.DrawText(u"Thermaltransfer", broken, DT_WORDBREAK | DT_EDITCONTROL | DT_CALCRECT);
  EXPECT_GE(brokenHeight, 2 * tm.tmHeight);
  EXPECT_EQ(brokenHeight % tm.tmHeight, 0);
  EXPECT_LE(broken.right, narrow);

  // Japanese text breaks between its characters.
  dc.SelectObject(MakeFont(-20, u"MS Gothic"));
  TextMetrics jtm;
  dc.GetTextMetrics(&jtm);
  Rect japanese{0, 0, dc.GetTextExtent(u"\u65E5\u672C\u8A9E").cx, 0};
  EXPECT_EQ(dc.DrawText(u"\u65E5\u672C\u8A9E\u65E5\u672C\u8A9E\u65E5", japanese, DT_WORDBREAK | DT_CALCRECT),
            3 * jtm.tmHeight);
  dc.SelectObject(MakeFont(-20, u"Liberation Sans"));

  // Prefixes: "&&" is one ampersand, "&x" is x.
  Rect prefixed{0, 0, 500, 0};
  dc.DrawText(u"&Save && close", prefixed, DT_SINGLELINE | DT_CALCRECT);
  EXPECT_EQ(prefixed.right, dc.GetTextExtent(u"Save & close").cx);

  Rect empty{5, 5, 50, 50};
  EXPECT_EQ(dc.DrawText(u"", empty, DT_CALCRECT), 0);
  EXPECT_EQ(empty, (Rect{5, 5, 5, 5}));
}

TEST(DrawText, PlacesLinesByTheFormat) {
  Dc dc = Dc::CreateRecording(DeviceCaps::ForPixels(1000, 1000));
  dc.SelectObject(MakeFont(-20, u"Liberation Sans"));
  dc.SetBkMode(TRANSPARENT);
  TextMetrics tm;
  dc.GetTextMetrics(&tm);
  const int w = dc.GetTextExtent(u"Label").cx;
  const Rect box{100, 100, 400, 300};
  struct Case {
    unsigned format;
    Point origin;  // baseline start
    int result;
  } cases[] = {
      {DT_SINGLELINE, {100, 100 + tm.tmAscent}, tm.tmHeight},
      {DT_SINGLELINE | DT_CENTER, {100 + (300 - w) / 2, 100 + tm.tmAscent}, tm.tmHeight},
      {DT_SINGLELINE | DT_RIGHT, {400 - w, 100 + tm.tmAscent}, tm.tmHeight},
      {DT_SINGLELINE | DT_VCENTER, {100, 100 + (200 - tm.tmHeight) / 2 + tm.tmAscent}, (200 - tm.tmHeight) / 2 + tm.tmHeight},
      {DT_SINGLELINE | DT_BOTTOM, {100, 300 - tm.tmHeight + tm.tmAscent}, 200},
      // Vertical centring and bottom alignment need a single line.
      {DT_VCENTER | DT_BOTTOM | DT_CENTER, {100 + (300 - w) / 2, 100 + tm.tmAscent}, tm.tmHeight},
  };
  for (const Case& c : cases) {
    Rect r = box;
    EXPECT_EQ(dc.DrawText(u"Label", r, c.format), c.result) << c.format;
    EXPECT_EQ(r, box);
    EXPECT_EQ(LastText(dc).from, c.origin) << c.format;
  }
  // The text is clipped to the rectangle unless asked otherwise.
  Rect r = box;
  dc.DrawText(u"Label", r, DT_SINGLELINE);
  ASSERT_TRUE(LastText(dc).attrs.clip);
  EXPECT_EQ(LastText(dc).attrs.clip->Box(), box);
  dc.DrawText(u"Label", r, DT_SINGLELINE | DT_NOCLIP);
  EXPECT_FALSE(LastText(dc).attrs.clip);
}

}  // namespace
}  // namespace plat

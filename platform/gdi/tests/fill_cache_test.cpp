// The fill cache: a glyph's region moved by whole pixels must cover exactly what building it in
// place covers, for fills and for solid one-pixel outlines, and runs filled glyph by glyph must
// cover what the whole run's outline covers.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/gdi/dc.h"
#include "platform/gdi/fill_cache.h"
#include "platform/gdi/raster_backend.h"
#include "platform/gdi/text_metrics.h"

namespace plat {
namespace {

std::shared_ptr<const Font> MakeFont(int height, std::u16string_view face, int escapement = 0, bool italic = false,
                                     bool underline = false) {
  return Font::Create(height, 0, escapement, escapement, 0, italic, underline, false, DEFAULT_CHARSET, OUT_TT_PRECIS,
                      CLIP_LH_ANGLES, PROOF_QUALITY, 0, face);
}

// Each glyph of `text` on its own, its pen at (x, y) in device pixels.
std::vector<DevicePath> GlyphPaths(const FontInstance& font, std::u16string_view text, double x, double y,
                                   int escapement) {
  std::vector<DevicePath> paths;
  const GlyphRun run = LayoutRun(font, text, 0);
  for (const FontInstance::Glyph& g : run.glyphs) {
    DevicePath path;
    font.AppendOutline(path, g, TextFrame::At(x, y, escapement), 0);
    if (!path.IsEmpty()) paths.push_back(std::move(path));
  }
  return paths;
}

std::vector<std::uint32_t> Pixels(const Bitmap& b) {
  return std::vector<std::uint32_t>(b.Pixels(), b.Pixels() + std::size_t(b.Width()) * b.Height());
}

// Glyphs at sub-pixel places, turned and not, each filled first where it is built and then at
// places whole pixels away (answered from the cache) and at places of other phases; near the
// surface's edges and across them (not kept). Both fill modes.
TEST(FillCacheTest, GlyphsMovedByWholePixelsCoverWhatTheyCoverBuiltInPlace) {
  FillRegionCache cache;
  const Rect limit{0, 0, 900, 700};
  std::mt19937 random(7);
  std::uniform_int_distribution<int> place(-40, 860);
  std::uniform_int_distribution<int> sixteenth(0, 15);
  for (int escapement : {0, 450, 900, 2700}) {
    const auto font = MakeFont(-57, u"Liberation Serif", escapement)->Realize(57, 0);
    ASSERT_TRUE(font);
    for (int mode : {WINDING, ALTERNATE}) {
      for (int trial = 0; trial < 12; ++trial) {
        const double x = place(random) + sixteenth(random) / 16.0, y = place(random) % 700 + sixteenth(random) / 16.0;
        for (int shift : {0, 3, 17, 250}) {
          for (const DevicePath& path : GlyphPaths(*font, u"g@&Q8", x + shift, y + shift / 2, escapement)) {
            auto build = [&] { return Region::FromContours(FillContours(path), mode, &limit); };
            const FillRegionCache::Fill fill = cache.Covered(path, mode, limit, build);
            Region placed = *fill.region;
            placed.Offset(fill.dx, fill.dy);
            ASSERT_EQ(placed, build()) << "escapement " << escapement << " at " << x + shift << ", " << y;
          }
        }
      }
    }
  }
  EXPECT_GT(cache.Hits(), 500u);
}

// A solid one-pixel outline drawn in one colour (its pixels from the cache once kept) against the
// same outline walked pixel by pixel (an idempotent raster operation, which the cache leaves
// alone), on white: the same pixels, on the surface, across its edges and inside a clip.
TEST(FillCacheTest, SolidOutlinesCoverTheWalkedPixels) {
  const auto font = MakeFont(-45, u"Liberation Sans", 300)->Realize(45, 0);
  ASSERT_TRUE(font);
  auto draw = [&](int rop2, const std::shared_ptr<const Region>& clip) {
    Bitmap surface = Bitmap::Create(420, 300, 32);
    std::fill_n(surface.Pixels(), 420 * 300, 0xFFFFFFFFu);
    RasterBackend backend(surface);
    DrawAttributes attrs;
    attrs.pen = Pen::Create(PS_SOLID, 0, Rgb(0, 0, 0));
    attrs.rop2 = rop2;
    attrs.clip = clip;
    for (int i = 0; i < 6; ++i)
      for (const DevicePath& path : GlyphPaths(*font, u"Sag\u00e9", -30 + i * 77.25, 60 + i * 41.5, 300))
        backend.StrokePath(path, attrs);
    return Pixels(surface);
  };
  const std::uint64_t before = FillRegionCache::Shared().Hits();
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "built" : "kept");
    EXPECT_EQ(draw(R2_COPYPEN, nullptr), draw(R2_MASKPEN, nullptr));
    const auto clip = std::make_shared<const Region>(Region::FromEllipse({40, 30, 380, 260}));
    EXPECT_EQ(draw(R2_COPYPEN, clip), draw(R2_MASKPEN, clip));
  }
  EXPECT_GT(FillRegionCache::Shared().Hits(), before);
}

// A run's outlines filled as a backend without text fills them (glyph by glyph where their boxes
// keep apart) against the same run's outline filled at once through a path bracket.
TEST(FillCacheTest, RunsFilledGlyphByGlyphCoverWhatTheWholeOutlineCovers) {
  struct Case {
    const char* name;
    const char16_t* face;
    int height;
    int escapement;
    bool italic;
    bool underline;
    Point at;
  };
  const Case cases[] = {
      {"upright", u"Liberation Sans", -40, 0, false, false, {12, 20}},
      {"kerned tight and touching", u"Liberation Serif", -64, 0, false, false, {5, 90}},
      {"italic overlapping", u"Liberation Serif", -52, 0, true, false, {8, 170}},
      {"underlined", u"Liberation Sans", -36, 0, false, true, {10, 260}},
      {"turned", u"Liberation Sans", -38, 450, false, false, {60, 330}},
      {"Japanese", u"IPAGothic", -44, 0, false, false, {20, 320}},
      {"off the left edge", u"Liberation Sans", -48, 0, false, false, {-37, 140}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto draw = [&](bool bracket) {
      Dc dc = Dc::CreateRaster(700, 420);
      dc.PatBlt(0, 0, 700, 420, WHITENESS);
      dc.SelectObject(MakeFont(c.height, c.face, c.escapement, c.italic, c.underline));
      dc.SetBkMode(TRANSPARENT);
      dc.SetTextColor(Rgb(0, 0, 0));
      dc.SetTextAlign(TA_BASELINE);
      const std::u16string text = u"Wave fj Ty AVA \u65e5\u672c \u00c5rg";
      for (int copy = 0; copy < 2; ++copy) {
        const Point at{c.at.x + copy * 3, c.at.y + copy * 40};
        if (!bracket) {
          DrawAttributes attrs = dc.CurrentAttributes();
          attrs.font = MakeFont(c.height, c.face, c.escapement, c.italic, c.underline)->Realize(-c.height, 0)->DeviceFont();
          FillRecordedRun(dc.Backend(), at, text, {}, attrs);
          continue;
        }
        dc.BeginPath();
        dc.TextOut(at.x, at.y, text);
        dc.EndPath();
        dc.SelectObject(Pen::Create(PS_NULL, 0, 0));
        dc.SelectObject(Brush::Solid(Rgb(0, 0, 0)));
        dc.SetPolyFillMode(WINDING);
        dc.FillPath();
      }
      return Pixels(dc.GetCurrentBitmap());
    };
    const auto glyphByGlyph = draw(false);
    EXPECT_EQ(glyphByGlyph, draw(true));
    EXPECT_NE(std::count(glyphByGlyph.begin(), glyphByGlyph.end(), 0xFF000000u), 0);
  }
}

}  // namespace
}  // namespace plat

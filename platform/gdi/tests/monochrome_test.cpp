// Monochrome surfaces keep one bit a pixel and are drawn on in bits: every drawing call gives the
// pixels a colour surface gives for the same call in black and white, at widths that end inside a
// byte, on a whole byte and on the 16-bit row padding, and the padding stays clear.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"

namespace plat {
namespace {

constexpr ColorRef kWhite = Rgb(255, 255, 255);
constexpr ColorRef kBlack = 0;

// The same black and white noise on a monochrome and a colour bitmap.
struct Pages {
  Bitmap mono, colour;
};
Pages Noise(int w, int h, unsigned seed) {
  Pages p{Bitmap::Create(w, h, 1), Bitmap::Create(w, h, 32)};
  std::mt19937 rng(seed);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const ColorRef c = rng() & 1 ? kWhite : kBlack;
      p.mono.SetPixel(x, y, c);
      p.colour.SetPixel(x, y, c);
    }
  return p;
}

// The monochrome bits a colour page of black and white stands for, padding clear: written here
// bit by bit, not with the bitmap's own packing.
std::vector<std::uint8_t> BitsOf(const Bitmap& colour) {
  const int stride = (colour.Width() + 15) / 16 * 2;
  std::vector<std::uint8_t> bits(static_cast<std::size_t>(stride) * colour.Height(), 0);
  for (int y = 0; y < colour.Height(); ++y)
    for (int x = 0; x < colour.Width(); ++x)
      if (colour.GetPixel(x, y) == kWhite) bits[static_cast<std::size_t>(y) * stride + x / 8] |= 0x80 >> (x % 8);
  return bits;
}

int Differing(const Bitmap& mono, const Bitmap& colour) {
  int n = 0;
  for (int y = 0; y < mono.Height(); ++y)
    for (int x = 0; x < mono.Width(); ++x) n += mono.GetPixel(x, y) != colour.GetPixel(x, y);
  return n;
}

// A drawing call made on both pages; `bw` gives the colour page the black or white a colour
// becomes on the monochrome one.
using Draw = std::function<void(Dc&, const std::function<ColorRef(ColorRef)>& bw)>;

// Spans of widths 1 to 40 at each alignment to 16 pixels, in bands of one and two rows.
Region Spans(int w) {
  std::vector<Rect> rects;
  for (int width = 1; width <= 40; ++width)
    for (int shift = 0; shift < 16; ++shift) {
      const int x = (shift * 7 + width * 3) % std::max(1, w - width), y = (width * 16 + shift) % 37;
      rects.push_back({x, y, x + width, y + 1 + (shift & 1)});
    }
  return Region::FromRects(rects);
}

Bitmap NoiseSource(int w, int h, bool mono) {
  const Pages p = Noise(w, h, 99);
  return mono ? p.mono : p.colour;
}

struct Case {
  const char* name;
  Draw draw;
};

std::vector<Case> Cases() {
  const ColorRef grey = Rgb(100, 100, 100), light = Rgb(200, 200, 200);
  std::vector<Case> cases = {
      {"solid spans in black, white and colours", [=](Dc& dc, auto bw) {
         dc.FillRgn(Spans(dc.GetDeviceCaps(HORZRES)), Brush::Solid(bw(grey)));
         Region moved = Spans(dc.GetDeviceCaps(HORZRES));
         moved.Offset(3, 1);
         dc.FillRgn(moved, Brush::Solid(bw(light)));
         dc.FillSolidRect({0, 30, 500, 33}, bw(kBlack));
       }},
      {"pattern blits that ignore or invert the page", [](Dc& dc, auto bw) {
         dc.SelectObject(Brush::Solid(bw(kWhite)));
         const int w = dc.GetDeviceCaps(HORZRES);
         const std::uint32_t rops[] = {PATCOPY, BLACKNESS, WHITENESS, DSTINVERT, PATINVERT};
         for (int i = 0; i < 40; ++i) dc.PatBlt(i % 17, i, (i * 5) % w + 1, 2, rops[i % 5]);
         dc.SelectObject(Brush::Solid(bw(kBlack)));
         dc.PatBlt(2, 3, w - 5, 30, PATINVERT);
         dc.InvertRgn(Spans(w));
       }},
      {"every raster operation of a pen on boxes", [](Dc& dc, auto bw) {
         dc.SelectStockObject(NULL_PEN);
         for (int rop2 = R2_BLACK; rop2 <= R2_WHITE; ++rop2) {
           dc.SetROP2(rop2);
           dc.SelectObject(Brush::Solid(bw(rop2 % 2 ? kWhite : kBlack)));
           dc.Rectangle(rop2 % 9, rop2 * 2, rop2 % 9 + 3 * rop2 + 1, rop2 * 2 + 5);
         }
         dc.SetROP2(R2_COPYPEN);
         dc.SelectStockObject(BLACK_PEN);
         dc.SelectObject(Brush::Solid(bw(kWhite)));
         dc.Rectangle(5, 30, 40, 38);  // framed: outline and fill in one
       }},
      {"clipped fills, ellipses and polygons", [=](Dc& dc, auto bw) {
         const Region clip = Region::Combine(Region::FromRect({3, 2, 21, 40}), Region::FromRect({29, 10, 70, 25}), RGN_OR);
         dc.SelectClipRgn(&clip);
         dc.FillRgn(Spans(dc.GetDeviceCaps(HORZRES)), Brush::Solid(bw(kBlack)));
         dc.SelectStockObject(NULL_PEN);
         dc.SelectObject(Brush::Solid(bw(kWhite)));
         dc.Ellipse(-5, 0, 60, 35);
         const Point tri[] = {{0, 40}, {50, 0}, {75, 38}};
         dc.SelectObject(Brush::Solid(bw(grey)));
         dc.Polygon(tri);
       }},
      {"lines: raster operations, dashes, wide pens", [](Dc& dc, auto bw) {
         dc.SetROP2(R2_NOTXORPEN);
         dc.SelectObject(Pen::Create(PS_SOLID, 0, bw(kWhite)));
         for (int i = 0; i < 12; ++i) {
           dc.MoveTo(i * 3, 0);
           dc.LineTo(80 - i * 5, 40);
         }
         dc.SetROP2(R2_COPYPEN);
         dc.SetBkMode(OPAQUE);
         dc.SetBkColor(bw(kWhite));
         dc.SelectObject(Pen::Create(PS_DOT, 0, bw(kBlack)));
         dc.MoveTo(0, 20);
         dc.LineTo(90, 23);
         dc.SelectObject(Pen::Create(PS_SOLID, 5, bw(kBlack)));
         dc.MoveTo(10, 35);
         dc.LineTo(60, 5);
       }},
      {"hatched brushes, opaque and transparent", [](Dc& dc, auto bw) {
         dc.SetBkColor(bw(kWhite));
         dc.FillRgn(Spans(dc.GetDeviceCaps(HORZRES)), Brush::Hatched(HS_DIAGCROSS, bw(kBlack)));
         dc.SetBkMode(TRANSPARENT);
         dc.SelectObject(Brush::Hatched(HS_CROSS, bw(kWhite)));
         dc.PatBlt(4, 4, 50, 30, PATCOPY);
         dc.SelectStockObject(NULL_PEN);
         const Point quad[] = {{0, 0}, {70, 8}, {40, 40}, {5, 30}};
         dc.Polygon(quad);
       }},
      {"text", [](Dc& dc, auto bw) {
         dc.SetBkMode(TRANSPARENT);
         dc.SetTextColor(bw(kBlack));
         dc.SelectObject(Font::Create(-18, 0, 0, 0, 400, false, false, false, DEFAULT_CHARSET, OUT_TT_PRECIS,
                                      CLIP_LH_ANGLES, PROOF_QUALITY, 0, u"DejaVu Sans"));
         dc.TextOut(1, 2, u"Wg 12");
         dc.SetTextColor(bw(kWhite));
         dc.TextOut(30, 18, u"Ab");
       }},
  };
  // Copies from a monochrome bitmap (onto a colour page: from one of the same black and white):
  // one to one, stretched, shrunk and mirrored, with raster operations that read the page.
  const std::uint32_t blits[] = {SRCCOPY, SRCAND, SRCINVERT, NOTSRCCOPY, SRCPAINT, MERGECOPY};
  for (const std::uint32_t rop : blits)
    cases.push_back({"blits from a monochrome bitmap", [rop](Dc& dc, auto bw) {
                       const bool mono = dc.GetDeviceCaps(BITSPIXEL) == 1;
                       dc.SelectObject(Brush::Solid(bw(kWhite)));
                       dc.StretchBlt(3, 1, 30, 20, NoiseSource(30, 20, mono), 0, 0, 30, 20, rop);
                       dc.StretchBlt(35, 2, 40, 30, NoiseSource(30, 20, mono), 0, 0, 20, 15, rop);
                       dc.StretchBlt(60, 39, -25, -35, NoiseSource(30, 20, mono), 2, 1, 28, 19, rop);
                     }});
  return cases;
}

TEST(Monochrome, DrawingGivesTheColourPagesPixelsInBits) {
  for (const int width : {8, 77, 96, 129}) {
    for (const Case& c : Cases()) {
      SCOPED_TRACE(std::string(c.name) + ", width " + std::to_string(width));
      Pages p = Noise(width, 41, static_cast<unsigned>(width));
      {
        Dc mono = Dc::CreateOnBitmap(p.mono);
        c.draw(mono, [](ColorRef x) { return x; });
        Dc colour = Dc::CreateOnBitmap(p.colour);
        c.draw(colour, [](ColorRef x) { return ToMonochrome(x); });
      }
      EXPECT_GT(Differing(p.mono, Noise(width, 41, static_cast<unsigned>(width)).colour), 0);  // it drew
      EXPECT_EQ(Differing(p.mono, p.colour), 0);
      EXPECT_EQ(p.mono.GetBits(), BitsOf(p.colour));  // the padding included
    }
  }
}

TEST(Monochrome, MonochromeSourcesOnColourPagesTakeTheTextAndBackgroundColours) {
  // The colour page's oracle: the same copy from a colour bitmap already in those colours.
  const Bitmap mono = NoiseSource(37, 21, true);
  Bitmap painted = Bitmap::Create(37, 21, 32);
  for (int y = 0; y < 21; ++y)
    for (int x = 0; x < 37; ++x) painted.SetPixel(x, y, mono.GetPixel(x, y) == kWhite ? Rgb(0, 0, 255) : Rgb(255, 0, 0));
  auto draw = [](const Bitmap& source) {
    Dc dc = Dc::CreateRaster(60, 30);
    dc.FillSolidRect({0, 0, 60, 30}, Rgb(0, 255, 0));
    dc.SetTextColor(Rgb(255, 0, 0));
    dc.SetBkColor(Rgb(0, 0, 255));
    dc.StretchBlt(1, 2, 37, 21, Bitmap(source), 0, 0, 37, 21, SRCCOPY);
    dc.StretchBlt(40, 0, -19, 30, Bitmap(source), 3, 1, 30, 15, SRCCOPY);
    const Bitmap b = dc.GetCurrentBitmap();
    return std::vector<std::uint32_t>(b.Pixels(), b.Pixels() + 60 * 30);
  };
  EXPECT_TRUE(draw(mono) == draw(painted));
}

TEST(Monochrome, BitsGoInAndOutWithTheirPaddingClear) {
  for (const int width : {1, 7, 8, 9, 15, 16, 17, 33}) {
    SCOPED_TRACE(width);
    const int stride = (width + 15) / 16 * 2;
    std::vector<std::uint8_t> bits(static_cast<std::size_t>(stride) * 3);
    for (std::size_t i = 0; i < bits.size(); ++i) bits[i] = static_cast<std::uint8_t>(0x5A ^ (i * 37));
    Bitmap b = Bitmap::Create(width, 3, 1, bits);
    ASSERT_EQ(b.WidthBytes(), stride);
    const std::vector<std::uint8_t> out = b.GetBits();
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < stride * 8; ++x) {
        const bool in = bits[static_cast<std::size_t>(y) * stride + x / 8] & (0x80 >> (x % 8));
        const bool kept = out[static_cast<std::size_t>(y) * stride + x / 8] & (0x80 >> (x % 8));
        EXPECT_EQ(kept, x < width && in) << x << "," << y;
        if (x < width) {
          EXPECT_EQ(b.GetPixel(x, y), in ? kWhite : kBlack);
        }
      }
    // A copy is its own: drawing on it leaves the original.
    Bitmap copy = b.Clone();
    copy.SetPixel(0, 0, b.GetPixel(0, 0) == kWhite ? kBlack : kWhite);
    EXPECT_NE(copy.GetPixel(0, 0), b.GetPixel(0, 0));
    EXPECT_EQ(b.Pixels(), nullptr);  // no colour pixels behind it
  }
}

}  // namespace
}  // namespace plat

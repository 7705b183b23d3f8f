// Lengths between 0.1 mm and pixels, rounding, a picture centred on a canvas byte by byte, and
// turning a picture in place.
#include <gtest/gtest.h>

#include "platform/gdi/dib.h"
#include "scan/editor/scan_helpers.h"

namespace scan {
namespace {

// A row is not a round trip, because both directions start from the same input: 254 at 400 dpi is
// 254 * 400 / 254 = 400 pixels as a length, but 254 * 254 / 400 = 161.29, so 161, when read as
// pixels.
TEST(ScanHelpersTest, LengthConversionsRoundHalfAwayFromZero) {
  struct Case {
    int value;
    unsigned dpi;
    int zoom;
    int pixels, tenthMm;
  };
  // Zoom scales the pixel side: 10 at 400 dpi and 50 % is 10 * 400 / 254 * 0.5 = 7.87, so 8
  // pixels, while 10 pixels are 10 * 254 / 400 / 0.5 = 12.7, so 13.
  const Case cases[] = {
      {254, 400, 100, 400, 161}, {1, 400, 100, 2, 1},   {-1, 400, 100, -2, -1}, {10, 400, 50, 8, 13},
      {400, 400, 100, 630, 254}, {3, 400, 100, 5, 2},   {0, 400, 100, 0, 0},    {2540, 300, 200, 6000, 1075},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(TenthMmToPixels(c.value, c.dpi, c.zoom), c.pixels);
    EXPECT_EQ(PixelsToTenthMm(c.value, c.dpi, c.zoom), c.tenthMm);
    EXPECT_EQ(ConvertValue(c.value, true, c.dpi, c.zoom), c.pixels);
    EXPECT_EQ(ConvertValue(c.value, false, c.dpi, c.zoom), c.tenthMm);
  }
  // Negative coordinates mirror positive ones: -1 is -1.57 pixels and gives -2, and in the
  // rectangle -1 pixel is -0.635 and gives -1.
  EXPECT_EQ(ConvertPoint(254, -1, true, 400, 100), (plat::Point{400, -2}));
  EXPECT_EQ(ConvertRect(400, 1, 3, -1, false, 400, 100), (plat::Rect{254, 1, 2, -1}));
  // No resolution gives no length rather than an undefined one.
  EXPECT_EQ(PixelsToTenthMm(5, 0, 100), 0);
}

TEST(ScanHelpersTest, RoundToIntRoundsHalfAwayFromZero) {
  // Halves are exact in a float, so these are true ties: 2.5 to 3 rules out rounding to even, and
  // -0.5 to -1 rules out adding 0.5 and taking the floor.
  const std::pair<float, int> cases[] = {{0.5f, 1}, {0.49f, 0}, {-0.5f, -1}, {-0.49f, 0}, {2.5f, 3}, {-2.5f, -3}};
  for (auto [in, out] : cases) EXPECT_EQ(RoundToInt(in), out) << in;
}

// The returned handle owns the picture. As a temporary in a call it lives until the full
// expression ends, so the pointer from get() stays valid for that call.
PictureHandle Picture(const plat::Dib& dib) { return std::make_unique<IKImage>(dib.ToPacked()); }

plat::Dib Read(const IKImage* picture) { return *plat::Dib::FromPacked(picture->packed); }

TEST(ScanHelpersTest, OneBitSourceOfWidthThirteenGetsItsPaddingBitsSet) {
  PictureHandle canvas = IKCreateImage(64, 10, 1, 255, 255, 255);
  plat::Dib source = plat::Dib::Create(13, 3, 1);  // black first, all black
  PictureHandle centred = CenterPictureOnCanvas(canvas.get(), Picture(source).get(), 32, 5);
  ASSERT_TRUE(centred);
  const plat::Dib out = Read(centred.get());
  // Left edge 32 - 6 = 26 bits, rounded up to byte 4; bottom row at 5 - 1 = 4 (stored rows).
  const int stride = out.Stride();
  // The whole canvas is compared, so a byte written outside the source's 3 rows of 2 bytes fails
  // as well.
  for (int row = 0; row < 10; ++row) {
    for (int b = 0; b < stride; ++b) {
      const std::uint8_t got = out.bits[std::size_t(row * stride + b)];
      std::uint8_t want = 0xFF;
      if (row >= 4 && row < 7 && b == 4) want = 0x00;
      if (row >= 4 && row < 7 && b == 5) want = 0x07;  // 5 pixels, 3 padding bits set
      EXPECT_EQ(got, want) << "row " << row << " byte " << b;
    }
  }
}

TEST(ScanHelpersTest, OneBitSourceOfWidthSixteenKeepsEveryPixel) {
  PictureHandle canvas = IKCreateImage(64, 4, 1, 255, 255, 255);
  plat::Dib source = plat::Dib::Create(16, 2, 1);
  // Two pixel bytes and two alignment bytes a row. Centred on 16 the left edge is 16 - 8 = 8,
  // exactly byte 1, and the bottom row is 2 - 1 = 1, so stored rows 1 and 2 change.
  source.bits = {0xA5, 0x3C, 0, 0, 0x0F, 0xF0, 0, 0};
  PictureHandle centred = CenterPictureOnCanvas(canvas.get(), Picture(source).get(), 16, 2);
  const plat::Dib out = Read(centred.get());
  EXPECT_EQ(out.bits[std::size_t(1 * out.Stride() + 1)], 0xA5);
  EXPECT_EQ(out.bits[std::size_t(1 * out.Stride() + 2)], 0x3C);
  EXPECT_EQ(out.bits[std::size_t(2 * out.Stride() + 1)], 0x0F);
  EXPECT_EQ(out.bits[std::size_t(2 * out.Stride() + 2)], 0xF0);
}

TEST(ScanHelpersTest, WhiteFirstSourceIsInvertedAndBlackFirstSourceBringsItsTable) {
  PictureHandle canvas = IKCreateImage(32, 4, 1, 255, 255, 255);
  plat::Dib whiteFirst = plat::Dib::Create(8, 1, 1);
  whiteFirst.colors = {plat::RgbQuad::FromColor(plat::Rgb(255, 255, 255)), plat::RgbQuad::FromColor(plat::Rgb(0, 0, 0))};
  whiteFirst.bits = {0x81, 0, 0, 0};  // two black pixels
  plat::Dib out = Read(CenterPictureOnCanvas(canvas.get(), Picture(whiteFirst).get(), 12, 1).get());
  // The source stores its two black pixels as ones, but the canvas stores black as 0, so 0x81
  // arrives flipped as 0x7E.
  EXPECT_EQ(out.bits[std::size_t(1 * out.Stride() + 1)], 0x7E);
  // PixelAt counts rows from the top: stored row 1 of 4 is y 4 - 1 - 1 = 2.
  EXPECT_EQ(out.PixelAt(8, 2), plat::Rgb(0, 0, 0));
  EXPECT_EQ(out.PixelAt(9, 2), plat::Rgb(255, 255, 255));
  EXPECT_EQ(out.colors[0].Color(), plat::Rgb(0, 0, 0));  // the canvas table stays

  plat::Dib blackFirst = plat::Dib::Create(8, 1, 1);
  blackFirst.colors = {plat::RgbQuad::FromColor(plat::Rgb(0, 0, 0)), plat::RgbQuad::FromColor(plat::Rgb(200, 10, 10))};
  blackFirst.bits = {0x81, 0, 0, 0};
  out = Read(CenterPictureOnCanvas(canvas.get(), Picture(blackFirst).get(), 12, 1).get());
  // Black is already index 0 here, so the bits stay, and the canvas takes over the source's second
  // colour.
  EXPECT_EQ(out.bits[std::size_t(1 * out.Stride() + 1)], 0x81);
  EXPECT_EQ(out.colors[1].Color(), plat::Rgb(200, 10, 10));
}

TEST(ScanHelpersTest, DeeperSourcesGoByTheirRowLengthsAndFill) {
  // 8 bits: the fill is the source's first white entry.
  PictureHandle canvas8 = IKCreateImage(12, 4, 8, 255, 255, 255);
  plat::Dib grey = plat::Dib::Create(3, 2, 8);
  // Index 7 is left as the only white entry, so a fill of 7 shows that the table is searched for
  // white.
  for (auto& c : grey.colors) c = plat::RgbQuad::FromColor(plat::Rgb(9, 9, 9));
  grey.colors[7] = plat::RgbQuad::FromColor(plat::Rgb(255, 255, 255));
  // This also puts 3 into the alignment byte after the third pixel, so the 7 expected at x 8 shows
  // that this byte does not come through.
  std::fill(grey.bits.begin(), grey.bits.end(), 3);
  plat::Dib out = Read(CenterPictureOnCanvas(canvas8.get(), Picture(grey).get(), 6, 2).get());
  EXPECT_EQ(out.IndexAt(0, 0), 7u);
  EXPECT_EQ(out.IndexAt(5, 1), 3u);  // x 6 - 1 = 5, rows 1..2 from the bottom = 1..2 from the top
  EXPECT_EQ(out.IndexAt(7, 2), 3u);
  EXPECT_EQ(out.IndexAt(8, 2), 7u);  // the rest of the source's stored row: the fill
  // 24 bits: three bytes a pixel.
  PictureHandle canvas24 = IKCreateImage(10, 3, 24, 255, 255, 255);
  plat::Dib colour = plat::Dib::Create(2, 1, 24);
  colour.SetIndexAt(0, 0, 0x102030);
  colour.SetIndexAt(1, 0, 0x405060);
  out = Read(CenterPictureOnCanvas(canvas24.get(), Picture(colour).get(), 5, 1).get());
  EXPECT_EQ(out.IndexAt(4, 1), 0x102030u);
  EXPECT_EQ(out.IndexAt(5, 1), 0x405060u);
  EXPECT_EQ(out.IndexAt(3, 1), 0xFFFFFFu);
  // 4 bits of odd width: the low nibble after the last pixel is set.
  PictureHandle canvas4 = IKCreateImage(16, 2, 4, 255, 255, 255);
  plat::Dib four = plat::Dib::Create(3, 1, 4);
  four.bits = {0x12, 0x30, 0, 0};
  // Left edge 5 - 1 = 4 pixels is byte 2, and the three pixels take one and a half bytes.
  out = Read(CenterPictureOnCanvas(canvas4.get(), Picture(four).get(), 5, 0).get());
  EXPECT_EQ(out.bits[2], 0x12);
  EXPECT_EQ(out.bits[3], 0x3F);
}

TEST(ScanHelpersTest, ASourceThatDoesNotFitOrHasNoRowRuleGivesNothing) {
  PictureHandle canvas = IKCreateImage(16, 4, 1, 255, 255, 255);
  PictureHandle big = IKCreateImage(40, 2, 1, 0, 0, 0);
  EXPECT_FALSE(CenterPictureOnCanvas(canvas.get(), big.get(), 8, 2));
  PictureHandle small = IKCreateImage(4, 2, 1, 0, 0, 0);
  EXPECT_FALSE(CenterPictureOnCanvas(canvas.get(), small.get(), 0, 0));  // left edge at -2
  // At 2 by 2 around (8, 2) this one would fit, so its depth is what gets it refused.
  plat::Dib deep = plat::Dib::Create(2, 2, 32);
  EXPECT_FALSE(CenterPictureOnCanvas(canvas.get(), Picture(deep).get(), 8, 2));
  EXPECT_FALSE(CenterPictureOnCanvas(nullptr, small.get(), 8, 2));
}

TEST(ScanHelpersTest, RotatePictureReplacesThePictureAndFreesTheOld) {
  PictureHandle picture = IKCreateImage(30, 10, 1, 255, 255, 255);
  IKSetDpi(picture.get(), 300, 300);
  // Counted after the picture exists: an equal count after the turn means one picture came and one
  // went.
  const int live = IKImage::LiveCount();
  RotatePicture(&picture, 9000, 0, 0, 0);
  EXPECT_EQ(IKImage::LiveCount(), live);
  IKImageInfo info;
  ASSERT_EQ(IKGetImageType(picture.get(), &info), 1);
  EXPECT_EQ(info.width, 10u);
  EXPECT_EQ(info.height, 30u);
  EXPECT_EQ(info.xDpi, 300u);
  // A null handle pointer must be accepted; returning without a crash is the check.
  RotatePicture(nullptr, 9000, 0, 0, 0);
}

TEST(ScanHelpersTest, MoveCloseLoopStartsAndResetsEmpty) {
  CMoveCloseLoop loop;
  EXPECT_FALSE(loop.HasRegion());
  EXPECT_EQ(loop.rect, (plat::Rect{-1, -1, -1, -1}));
  loop.region = plat::Region::FromRect({0, 0, 4, 4});
  loop.rect = {0, 0, 10, 10};
  loop.Reset();
  EXPECT_FALSE(loop.HasRegion());
  EXPECT_EQ(loop.rect, (plat::Rect{-1, -1, -1, -1}));
}

}  // namespace
}  // namespace scan

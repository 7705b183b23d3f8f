// Device-independent bitmaps: the packed layout with both header forms, every bit depth, and the
// way pictures go onto a device and back.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "platform/gdi/dc.h"

namespace plat {
namespace {

// A DIB of random pixels; paletted depths get a table of distinct colours.
Dib RandomDib(int width, int height, int bitCount, unsigned seed) {
  std::mt19937 rng(seed);
  Dib d = Dib::Create(width, height, bitCount);
  if (bitCount <= 8) {
    for (std::size_t i = 0; i < d.colors.size(); ++i)
      d.colors[i] = RgbQuad::FromColor(Rgb(static_cast<int>(i * 37 % 256), static_cast<int>(i * 11 % 256),
                                           static_cast<int>(255 - i)));
  }
  for (int y = 0; y < d.AbsHeight(); ++y)
    for (int x = 0; x < d.width; ++x)
      d.SetIndexAt(x, y, bitCount <= 8 ? rng() % d.colors.size() : rng() & 0xFFFFFF);
  return d;
}

void ExpectSamePicture(const Dib& a, const Dib& b) {
  ASSERT_EQ(a.width, b.width);
  ASSERT_EQ(a.AbsHeight(), b.AbsHeight());
  ASSERT_EQ(a.bitCount, b.bitCount);
  for (int y = 0; y < a.AbsHeight(); ++y)
    for (int x = 0; x < a.width; ++x) ASSERT_EQ(a.IndexAt(x, y), b.IndexAt(x, y)) << x << "," << y;
}

TEST(Dib, PackedRoundTripForEveryDepthAndHeader) {
  for (int bits : {1, 4, 8, 24, 32}) {
    for (DibHeaderKind kind : {DibHeaderKind::Info40, DibHeaderKind::Core12}) {
      for (bool topDown : {false, true}) {
        SCOPED_TRACE(std::to_string(bits) + (kind == DibHeaderKind::Core12 ? " core" : " info") + (topDown ? " top-down" : ""));
        const Dib original = RandomDib(13, topDown ? -7 : 7, bits, bits * 10 + topDown);
        const std::vector<std::uint8_t> packed = original.ToPacked(kind);
        const int headerSize = kind == DibHeaderKind::Info40 ? 40 : 12;
        const int entry = kind == DibHeaderKind::Info40 ? 4 : 3;
        const int colours = bits <= 8 ? 1 << bits : 0;
        EXPECT_EQ(packed.size(), static_cast<std::size_t>(headerSize + entry * colours + DibStride(13, bits) * 7));
        const auto header = ReadDibHeader(packed);
        ASSERT_TRUE(header);
        EXPECT_EQ(header->headerSize, static_cast<std::uint32_t>(headerSize));
        EXPECT_EQ(header->bitCount, bits);
        EXPECT_EQ(DibColorCount(*header), colours);
        EXPECT_EQ(DibBitsOffset(*header), static_cast<std::size_t>(headerSize + entry * colours));
        std::string error;
        const auto back = Dib::FromPacked(packed, &error);
        ASSERT_TRUE(back) << error;
        EXPECT_EQ(back->colors, original.colors);
        // The core header has no top-down form: its rows are written bottom-up.
        EXPECT_EQ(back->TopDown(), topDown && kind == DibHeaderKind::Info40);
        ExpectSamePicture(*back, original);
      }
    }
  }
}

TEST(Dib, HeaderFieldsSitWhereTheLayoutSays) {
  Dib d = Dib::Create(300, -2, 8);
  d.colors.resize(20);
  const std::vector<std::uint8_t> p = d.ToPacked();
  ASSERT_GE(p.size(), 40u);
  EXPECT_EQ(p[0], 40);
  EXPECT_EQ(p[4] | (p[5] << 8), 300);
  EXPECT_EQ(p[8], 0xFE);  // -2: top-down
  EXPECT_EQ(p[11], 0xFF);
  EXPECT_EQ(p[14], 8);
  EXPECT_EQ(p[32], 20);   // colours used
  const auto h = ReadDibHeader(p);
  EXPECT_EQ(DibColorCount(*h), 20);
  EXPECT_EQ(DibPaletteSize(*h), 80);

  // The core header has no colours-used field: a short table is written at full size.
  const auto core12 = Dib::FromPacked(d.ToPacked(DibHeaderKind::Core12));
  ASSERT_TRUE(core12);
  ASSERT_EQ(core12->colors.size(), 256u);
  EXPECT_TRUE(std::equal(d.colors.begin(), d.colors.end(), core12->colors.begin()));

  // The helpers' examples: 256 colours when none are given, none for true colour, 16 for a
  // 4-bit core header with 3-byte entries.
  DibHeader eight;
  eight.bitCount = 8;
  EXPECT_EQ(DibColorCount(eight), 256);
  EXPECT_EQ(DibPaletteSize(eight), 1024);
  DibHeader rgb;
  rgb.bitCount = 24;
  EXPECT_EQ(DibColorCount(rgb), 0);
  EXPECT_EQ(DibBitsOffset(rgb), 40u);
  DibHeader core;
  core.headerSize = 12;
  core.bitCount = 4;
  core.clrUsed = 5;  // the core header has no such field
  EXPECT_EQ(DibColorCount(core), 16);
  EXPECT_EQ(DibPaletteSize(core), 48);
}

TEST(Dib, BadPackedDataIsRefused) {
  const std::vector<std::uint8_t> packed = RandomDib(8, 8, 24, 1).ToPacked();
  std::string error;
  EXPECT_FALSE(Dib::FromPacked(std::span(packed).first(30), &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(Dib::FromPacked(std::span(packed).first(packed.size() - 1), &error));
  std::vector<std::uint8_t> compressed = packed;
  compressed[16] = 1;
  EXPECT_FALSE(Dib::FromPacked(compressed, &error));
  std::vector<std::uint8_t> odd = packed;
  odd[14] = 7;
  EXPECT_FALSE(Dib::FromPacked(odd, &error));
  // Every truncation fails cleanly.
  for (std::size_t n = 0; n < packed.size(); ++n) EXPECT_FALSE(Dib::FromPacked(std::span(packed).first(n)));
}

TEST(Dib, DeviceRoundTripForEveryDepth) {
  for (int bits : {1, 4, 8, 24, 32}) {
    for (bool topDown : {false, true}) {
      SCOPED_TRACE(std::to_string(bits) + (topDown ? " top-down" : ""));
      const Dib original = RandomDib(21, topDown ? -9 : 9, bits, bits + 100 * topDown);
      Dc dc = Dc::CreateRaster(21, 9);
      EXPECT_EQ(dc.SetDIBitsToDevice(0, 0, 21, 9, 0, 0, 0, 9, original), 9);
      const Dib back = GetDIBits(dc.GetCurrentBitmap(), bits, topDown, bits <= 8 ? &original.colors : nullptr);
      EXPECT_EQ(back.TopDown(), topDown);
      ExpectSamePicture(back, original);
      // The top row of the picture is the top row on the device, whatever the row order.
      EXPECT_EQ(dc.GetPixel(3, 0), original.PixelAt(3, 0));
    }
  }
}

// Every stored pixel becomes the 32-bit pixel of its colour, whether the DIB is made into a
// bitmap of its own or written over one, at widths that end inside and after the four-pixel moves;
// a DIB short of its bits gives a black bitmap and leaves another one alone.
TEST(Dib, BitmapsShowEveryStoredPixel) {
  for (int bits : {1, 4, 8, 24, 32})
    for (int width : {1, 2, 5, 6, 7, 8, 13, 64})
      for (bool topDown : {false, true}) {
        SCOPED_TRACE(std::to_string(bits) + " bits, " + std::to_string(width) + (topDown ? " top-down" : ""));
        const Dib dib = RandomDib(width, topDown ? -3 : 3, bits, unsigned(bits * 1000 + width));
        Bitmap over = Bitmap::Create(width, 3, 32);
        ASSERT_TRUE(SetDIBits(over, dib));
        const Bitmap made = dib.ToBitmap();
        ASSERT_EQ(made.Width(), width);
        ASSERT_EQ(made.Height(), 3);
        for (int y = 0; y < 3; ++y)
          for (int x = 0; x < width; ++x) {
            const ColorRef c = dib.PixelAt(x, y);
            const std::uint32_t want = 0xFF000000u | GetRValue(c) << 16 | GetGValue(c) << 8 | GetBValue(c);
            ASSERT_EQ(made.Pixels()[y * width + x], want) << x << "," << y;
            ASSERT_EQ(over.Pixels()[y * width + x], want) << x << "," << y;
          }
      }
  Dib shortOfBits = RandomDib(7, 3, 24, 5);
  shortOfBits.bits.pop_back();
  const Bitmap black = shortOfBits.ToBitmap();
  ASSERT_EQ(black.Width(), 7);
  EXPECT_TRUE(std::all_of(black.Pixels(), black.Pixels() + 21, [](std::uint32_t p) { return p == 0xFF000000u; }));
  Bitmap kept = Bitmap::Create(7, 3, 32);
  kept.Pixels()[4] = 0xFF123456u;
  EXPECT_FALSE(SetDIBits(kept, shortOfBits));
  EXPECT_EQ(kept.Pixels()[4], 0xFF123456u);
}

TEST(Dib, PartsAndStretching) {
  const Dib pic = RandomDib(8, 6, 24, 5);
  Dc dc = Dc::CreateRaster(40, 40);
  dc.FillSolidRect({0, 0, 40, 40}, Rgb(1, 2, 3));
  // The lower-left 4 x 3 of a bottom-up DIB: source y counts from the bottom.
  dc.SetDIBitsToDevice(10, 10, 4, 3, 0, 0, 0, 6, pic);
  EXPECT_EQ(dc.GetPixel(10, 10), pic.PixelAt(0, 3));
  EXPECT_EQ(dc.GetPixel(13, 12), pic.PixelAt(3, 5));
  EXPECT_EQ(dc.GetPixel(14, 10), Rgb(1, 2, 3));

  dc.SetStretchBltMode(COLORONCOLOR);
  EXPECT_EQ(dc.StretchDIBits(20, 0, 16, 12, 0, 0, 8, 6, pic, SRCCOPY), 6);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) {
      EXPECT_EQ(dc.GetPixel(20 + 2 * x, 2 * y), pic.PixelAt(x, y));
      EXPECT_EQ(dc.GetPixel(21 + 2 * x, 2 * y + 1), pic.PixelAt(x, y));
    }
  // A packed DIB read back from its bytes paints the same.
  const auto fromBytes = Dib::FromPacked(pic.ToPacked(DibHeaderKind::Core12));
  ASSERT_TRUE(fromBytes);
  Dc other = Dc::CreateRaster(8, 6);
  other.SetDIBitsToDevice(0, 0, 8, 6, 0, 0, 0, 6, *fromBytes);
  EXPECT_EQ(GetDIBits(other.GetCurrentBitmap(), 24).bits, GetDIBits(Bitmap(pic.ToBitmap()), 24).bits);
}

TEST(Dib, MonochromeBitmapToOneBitDib) {
  Bitmap mono = Bitmap::Create(10, 2, 1);
  mono.SetPixel(0, 0, Rgb(255, 255, 255));
  mono.SetPixel(9, 1, Rgb(200, 200, 200));  // nearer to white
  const Dib d = GetDIBits(mono, 1);
  ASSERT_EQ(d.colors.size(), 2u);
  EXPECT_EQ(d.colors[0].Color(), Rgb(0, 0, 0));
  EXPECT_EQ(d.colors[1].Color(), Rgb(255, 255, 255));
  EXPECT_EQ(d.IndexAt(0, 0), 1u);
  EXPECT_EQ(d.IndexAt(1, 0), 0u);
  EXPECT_EQ(d.IndexAt(9, 1), 1u);
  EXPECT_EQ(d.Stride(), 4);  // DIB rows are padded to 32 bits, device rows to 16
  EXPECT_EQ(mono.WidthBytes(), 2);
}

}  // namespace
}  // namespace plat

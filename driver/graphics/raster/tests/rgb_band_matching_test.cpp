/*
 * Checks in-place colour matching of red-green-blue bands by comparing it with a second transform,
 * built from the same profiles for blue-green-red pixels, that is fed the same colours in swapped
 * byte order. A second test covers the return value when there is no transform, no bits, too
 * little work space or the wrong pixel order.
 */
#include "driver/graphics/raster/rgb_band_matching.h"

#include <gtest/gtest.h>

#include "driver/ui/model_table.h"

namespace qlgdi {
namespace {

TEST(RgbBandMatchingTest, SurfacePixelsAreMatchedAsTheColoursTheyAre) {
  const auto transform = SetUpColorMatching(GetModelTable(ModelId::K9).profiles, 3, 0, plat::PixelOrder::Rgb);
  // The reference: the same matching made for blue-green-red pixels.
  const auto reference = SetUpColorMatching(GetModelTable(ModelId::K9).profiles, 3, 0);
  ASSERT_NE(transform, nullptr);
  ASSERT_NE(reference, nullptr);
  // Four pixels take 12 bytes, so a delta of 14 leaves two padding bytes per row and the second
  // row starts at byte 14, not 12.
  constexpr int kWidth = 4, kRows = 2, kDelta = 14;
  const std::uint8_t rgb[kRows][kWidth][3] = {
      {{230, 40, 20}, {0, 0, 0}, {20, 40, 230}, {255, 255, 255}},
      {{0, 200, 90}, {128, 128, 128}, {255, 0, 255}, {10, 20, 30}},
  };
  std::vector<std::uint8_t> bits(kDelta * kRows, 0x5A);
  for (int y = 0; y < kRows; ++y)
    for (int x = 0; x < kWidth; ++x)
      for (int c = 0; c < 3; ++c) bits[y * kDelta + x * 3 + c] = rgb[y][x][c];
  std::vector<std::uint8_t> work(kDelta * kRows);
  const RasterBand band{bits.data(), 0, 0, kWidth, kRows, kDelta};
  ASSERT_TRUE(MatchRgbBandColors(transform.get(), band, work));
  for (int y = 0; y < kRows; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const std::uint8_t* in = rgb[y][x];
      const std::uint8_t bgr[3] = {in[2], in[1], in[0]};
      std::uint8_t out[3];
      // Pure black and pure white must come through unchanged, so their expected value bypasses
      // the reference transform.
      const bool plain = (in[0] == 0 && in[1] == 0 && in[2] == 0) || (in[0] == 255 && in[1] == 255 && in[2] == 255);
      if (plain) std::copy(bgr, bgr + 3, out);
      else reference->Translate(bgr, out, 1);
      const std::uint8_t* p = &bits[y * kDelta + x * 3];
      EXPECT_EQ(p[0], out[2]) << y << "," << x;  // red
      EXPECT_EQ(p[1], out[1]) << y << "," << x;
      EXPECT_EQ(p[2], out[0]) << y << "," << x;  // blue
    }
    EXPECT_EQ(bits[y * kDelta + kWidth * 3], 0x5A);  // row padding untouched
  }
  // Red and blue are not mirror images for the printer: the order matters.
  EXPECT_NE(std::vector<std::uint8_t>(bits.begin(), bits.begin() + 3),
            std::vector<std::uint8_t>({bits[8], bits[7], bits[6]}));
}

TEST(RgbBandMatchingTest, WithoutTransformTheBandStaysAndWithoutBitsOrTheRightByteOrderItFails) {
  std::vector<std::uint8_t> bits(12, 7), work(64);
  EXPECT_TRUE(MatchRgbBandColors(nullptr, RasterBand{bits.data(), 0, 0, 4, 1, 12}, work));
  EXPECT_EQ(bits, std::vector<std::uint8_t>(12, 7));
  const auto transform = SetUpColorMatching(GetModelTable(ModelId::W4).profiles, 3, 0, plat::PixelOrder::Rgb);
  ASSERT_NE(transform, nullptr);
  EXPECT_FALSE(MatchRgbBandColors(transform.get(), RasterBand{nullptr, 0, 0, 4, 1, 12}, work));
  // Two bytes cannot hold even one three-byte pixel.
  std::vector<std::uint8_t> tiny(2);
  EXPECT_FALSE(MatchRgbBandColors(transform.get(), RasterBand{bits.data(), 0, 0, 4, 1, 12}, tiny));
  // A transform for blue-green-red pixels would swap red and blue: the band is refused.
  std::vector<std::uint8_t> coloured{230, 40, 20, 20, 40, 230};
  const auto bgr = SetUpColorMatching(GetModelTable(ModelId::W4).profiles, 3, 0);
  // The work buffer is ample for this 6-byte row, so size cannot cause the refusal. A null
  // transform would return true, as above, and fail here.
  EXPECT_FALSE(MatchRgbBandColors(bgr.get(), RasterBand{coloured.data(), 0, 0, 2, 1, 6}, work));
}

}  // namespace
}  // namespace qlgdi

// Turning pictures: quarter and half turns move every pixel exactly, other angles grow the
// canvas and fill the corners with the background.
#include <gtest/gtest.h>

#include "platform/imaging/dib_rotate.h"

namespace plat {
namespace {

Dib Pattern(int bitCount) {
  Dib d = Dib::Create(5, 3, bitCount);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) d.SetIndexAt(x, y, bitCount == 1 ? (x + 2 * y) % 3 == 0 : std::uint32_t(x * 10 + y));
  return d;
}

TEST(DibRotateTest, WholeTurnsMoveEveryPixelExactly) {
  for (int bits : {1, 8, 24}) {
    SCOPED_TRACE(bits);
    const Dib d = Pattern(bits);
    const Dib half = RotateDib(d, 18000, Rgb(255, 255, 255));
    ASSERT_EQ(half.width, 5);
    ASSERT_EQ(half.AbsHeight(), 3);
    EXPECT_EQ(half.bitCount, bits);
    const Dib left = RotateDib(d, 9000, Rgb(255, 255, 255));  // counter-clockwise
    ASSERT_EQ(left.width, 3);
    ASSERT_EQ(left.AbsHeight(), 5);
    const Dib right = RotateDib(d, -9000, Rgb(255, 255, 255));
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 5; ++x) {
        EXPECT_EQ(half.IndexAt(4 - x, 2 - y), d.IndexAt(x, y));
        // The top-right corner goes to the top left on a quarter turn to the left.
        EXPECT_EQ(left.IndexAt(y, 4 - x), d.IndexAt(x, y));
        EXPECT_EQ(right.IndexAt(2 - y, x), d.IndexAt(x, y));
      }
    }
    const Dib full = RotateDib(d, 36000, Rgb(255, 255, 255));
    EXPECT_EQ(full.bits, d.bits);
  }
}

TEST(DibRotateTest, SlantedTurnsGrowTheCanvasAndFillTheCornersWithTheBackground) {
  Dib d = Dib::Create(100, 40, 1);
  d.colors = {RgbQuad::FromColor(Rgb(0, 0, 0)), RgbQuad::FromColor(Rgb(255, 255, 255))};
  std::fill(d.bits.begin(), d.bits.end(), 0);  // all black
  const Dib turned = RotateDib(d, 4500, Rgb(255, 255, 255));
  ASSERT_EQ(turned.width, 99);  // ceil((100 + 40) * 0.7071)
  ASSERT_EQ(turned.AbsHeight(), 99);
  EXPECT_EQ(turned.PixelAt(0, 0), Rgb(255, 255, 255));
  EXPECT_EQ(turned.PixelAt(98, 98), Rgb(255, 255, 255));
  EXPECT_EQ(turned.PixelAt(49, 49), Rgb(0, 0, 0));
  int black = 0;
  for (int y = 0; y < 99; ++y)
    for (int x = 0; x < 99; ++x) black += turned.IndexAt(x, y) == 0;
  EXPECT_NEAR(black, 4000, 40);  // the area is kept
}

TEST(DibRotateTest, NearestColourIndexPicksTheClosestEntry) {
  Dib d = Dib::Create(1, 1, 8);  // a grey ramp
  EXPECT_EQ(NearestColorIndex(d, Rgb(255, 255, 255)), 255);
  EXPECT_EQ(NearestColorIndex(d, Rgb(0, 0, 1)), 0);
  EXPECT_EQ(NearestColorIndex(Dib::Create(1, 1, 24), Rgb(255, 255, 255)), 0);
}

}  // namespace
}  // namespace plat

#include "driver/graphics/color/row_parts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace qlgdi {
namespace {

TEST(RowPartsTest, SmallWorkStaysOnOneThread) {
  EXPECT_EQ(BandParts(0), 1);
  EXPECT_EQ(BandParts(kMinPixelsPerThread * 2 - 1), 1);
  const int processors = int(std::max(1u, std::thread::hardware_concurrency()));
  EXPECT_EQ(BandParts(kMinPixelsPerThread * 2), std::min(2, processors));
  EXPECT_EQ(BandParts(kMinPixelsPerThread * 100), std::min(kMaxBandThreads, processors));
}

TEST(RowPartsTest, AGrayBandOfALabelStaysOnTheCallingThread) {
  // A 30 mm band of 100 mm tape at 400 dpi is dithered where it is rendered; a band of a long
  // label at 600 dpi is shared out.
  EXPECT_EQ(GrayBandParts(std::size_t(1575) * 472), 1);
  EXPECT_EQ(GrayBandParts(kMinGrayPixelsPerThread * 2 - 1), 1);
  const int processors = int(std::max(1u, std::thread::hardware_concurrency()));
  EXPECT_EQ(GrayBandParts(std::size_t(2362) * 4724), std::min(kMaxBandThreads, processors));
}

}  // namespace
}  // namespace qlgdi

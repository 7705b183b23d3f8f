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

}  // namespace
}  // namespace qlgdi

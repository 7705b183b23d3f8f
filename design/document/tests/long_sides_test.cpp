/*
 * Runs CutBackLongSides over a table of rectangles and checks its returned flag and the rectangle
 * it leaves behind.
 */
#include "design/document/long_sides.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// A side may span 32000 units. With top 20 and bottom 32021 the height is 32001, so the bottom
// returns to 20 + 32000 = 32020 and the top stays.
TEST(LongSides, ASideBeyondTheDialogsLimitIsCutBackFromItsTopLeft) {
  constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
  const struct {
    const char* name;
    plat::Rect base;
    plat::Rect expected;
    bool cut;
  } cases[] = {
      {"both at the limit", {10, 20, 32010, 32020}, {10, 20, 32010, 32020}, false},
      {"one unit too tall", {10, 20, 32010, 32021}, {10, 20, 32010, 32020}, true},
      {"one unit too wide", {10, 20, 32011, 32020}, {10, 20, 32010, 32020}, true},
      {"both too long", {-5, -5, 40000, 50000}, {-5, -5, 31995, 31995}, true},
      // A damaged file's sides may span more than 32 bits; they are measured without wrapping.
      {"wider than 32 bits", {kMin, kMin, kMax, kMax}, {kMin, kMin, kMin + 32000, kMin + 32000}, true},
      {"reversed sides are left alone", {40000, 40000, 0, 0}, {40000, 40000, 0, 0}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The call edits its argument, so each row works on a copy.
    plat::Rect base = c.base;
    EXPECT_EQ(CutBackLongSides(base), c.cut);
    EXPECT_EQ(base, c.expected);
  }
}

}  // namespace

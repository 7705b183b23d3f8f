/*
 * Pins down the integer edge cases of the geometry helpers: which pixels a rectangle holds, how
 * halves round, what empty operands give and which grid cell owns a shared edge. Expected values
 * are written out by hand in tables or literals, so a change in rounding or edge ownership shows
 * up as a failing case.
 */
#include "platform/base/geometry.h"

#include <climits>

#include <gtest/gtest.h>

namespace plat {
namespace {

TEST(RectTest, EdgesAndContainment) {
  const Rect r{10, 20, 30, 40};
  EXPECT_EQ(r.Width(), 20);
  EXPECT_EQ(r.Height(), 20);
  EXPECT_TRUE(r.Contains({10, 20}));
  // With right and bottom at 30 and 40, the last pixel inside is (29, 39).
  EXPECT_TRUE(r.Contains({29, 39}));
  EXPECT_FALSE(r.Contains({30, 25}));  // right edge is outside
  EXPECT_FALSE(r.Contains({15, 40}));  // bottom edge is outside
  EXPECT_FALSE(r.Contains({9, 25}));
}

TEST(RectTest, CenterTruncatesTowardZero) {
  EXPECT_EQ((Rect{-3, -3, 0, 0}.Center()), (Point{-1, -1}));  // -1.5 -> -1, not -2
  // Halves of positive sums drop as well: 3 / 2 is 1 and 5 / 2 is 2.
  EXPECT_EQ((Rect{0, 0, 3, 5}.Center()), (Point{1, 2}));
}

TEST(RectTest, NormalizeSwapsReversedEdges) {
  Rect r{30, 40, 10, 20};
  // Reversed edges give a width and height of -20, which counts as empty until Normalize swaps
  // them.
  EXPECT_TRUE(r.IsEmpty());
  r.Normalize();
  EXPECT_EQ(r, (Rect{10, 20, 30, 40}));
  EXPECT_FALSE(r.IsEmpty());
}

TEST(RectTest, IntersectionAndUnion) {
  // The rectangle named empty has height 6 but no width; one missing dimension is enough to be
  // empty.
  const Rect a{0, 0, 10, 10}, b{5, 5, 20, 20}, far{50, 50, 60, 60}, empty{3, 3, 3, 9};
  EXPECT_EQ(Rect::Intersection(a, b), (Rect{5, 5, 10, 10}));
  EXPECT_TRUE(Rect::Intersection(a, far).IsNull());
  EXPECT_TRUE(Rect::Intersection(a, Rect{10, 0, 20, 10}).IsNull());  // touching edges share nothing
  EXPECT_EQ(Rect::Union(a, b), (Rect{0, 0, 20, 20}));
  EXPECT_EQ(Rect::Union(a, empty), a);
  EXPECT_EQ(Rect::Union(empty, a), a);
  // The result is all zeros, not the operand's own edges at 3 and 9.
  EXPECT_TRUE(Rect::Union(empty, empty).IsNull());
}

// An expected -1 has two meanings in this table: a true result, as for -1 * 1 / 2 rounded away
// from zero, or a failure, as for a zero denominator. INT_MAX * 2 / 2 succeeds only if the product
// is kept in 64 bits, while INT_MIN * -1 fails because 2147483648 does not fit an int. 1000 * 96 /
// 254 is about 377.95, hence 378.
TEST(MulDivTest, RoundsHalfAwayFromZeroAndReportsFailure) {
  struct Case { int number, numerator, denominator, expected; };
  const Case cases[] = {
      {254, 96, 254, 96},       {1, 1, 2, 1},        {-1, 1, 2, -1},      {1, -1, 2, -1},
      {-1, -1, 2, 1},           {3, 1, 2, 2},        {5, 1, 3, 2},        {4, 1, 3, 1},
      {10, 10, 0, -1},          {INT_MAX, 2, 2, INT_MAX},                 {INT_MAX, 2, 1, -1},
      {INT_MIN, 1, 1, INT_MIN}, {INT_MIN, -1, 1, -1}, {100000, 100000, 100000, 100000},
      {1000, 96, 254, 378},     {-1000, 96, 254, -378},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.expected)
        << c.number << " * " << c.numerator << " / " << c.denominator;
}

// Cells are numbered row by row from 1; a pixel on the edge two cells share is the left one's or
// the upper one's; outside the area, or without cells, none.
TEST(GridCellAtTest, NumbersRowByRowAndGivesASharedEdgeToTheCellLeftOrAbove) {
  // 4 by 3 cells of 25 by 20 over (10, 20)-(110, 80); 3 cells over 10 pixels start at 0, 3 and 6.
  const Rect grid{10, 20, 110, 80}, uneven{0, 0, 10, 5};
  // In the even grid columns start at x 10, 35, 60 and 85 and rows at y 20, 40 and 60. Point (61,
  // 41) is just past the starts of the third column and second row, so its cell is 4 + 3 = 7. In
  // the uneven one, pixel 3 still belongs to cell 1 and pixel 6 to cell 2.
  struct Case {
    const char* what;
    Rect area;
    int columns, rows;
    Point point;
    int cell;
  } const cases[] = {
      {"the first cell's corner", grid, 4, 3, {10, 20}, 1},
      {"the edge between the first two cells", grid, 4, 3, {35, 30}, 1},
      {"past that edge", grid, 4, 3, {36, 30}, 2},
      {"the edge between the first two rows", grid, 4, 3, {12, 40}, 1},
      {"the second row's first cell", grid, 4, 3, {12, 41}, 5},
      {"the second row's third cell", grid, 4, 3, {61, 41}, 7},
      {"the last cell's last pixel", grid, 4, 3, {109, 79}, 12},
      {"right of the area", grid, 4, 3, {110, 50}, 0},
      {"left of it", grid, 4, 3, {9, 50}, 0},
      {"below it", grid, 4, 3, {50, 80}, 0},
      {"above it", grid, 4, 3, {50, 19}, 0},
      {"no columns", grid, 0, 3, {50, 50}, 0},
      {"no rows", grid, 4, 0, {50, 50}, 0},
      {"uneven shares: an edge", uneven, 3, 1, {3, 2}, 1},
      {"uneven shares: the second cell", uneven, 3, 1, {4, 2}, 2},
      {"uneven shares: the second cell's edge", uneven, 3, 1, {6, 2}, 2},
      {"uneven shares: the last cell", uneven, 3, 1, {9, 4}, 3},
  };
  // The description is printed on failure, since the numbers alone do not tell which edge was
  // meant.
  for (const Case& c : cases) EXPECT_EQ(GridCellAt(c.area, c.columns, c.rows, c.point), c.cell) << c.what;
}

}  // namespace
}  // namespace plat

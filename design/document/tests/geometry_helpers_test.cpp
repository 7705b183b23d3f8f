/*
 * Checks the numeric helpers for rounding, lengths, angles, turn direction, line intersection and
 * line offset. The tests share no state and concentrate on edge cases: exact halves, NaN and
 * infinity, coincident points, parallel lines.
 */
#include "design/document/geometry_helpers.h"

#include <cmath>
#include <array>
#include <limits>

#include <gtest/gtest.h>

namespace {

// Only a value past the half moves away from zero: 2.5 gives 2, 2.500001 gives 3. Within the int
// range both functions must agree.
TEST(GeometryHelpers, RoundingHalvesGoTowardZero) {
  const struct {
    double v;
    int expected;
  } cases[] = {{2.5, 2},  {2.500001, 3}, {-2.5, -2}, {-2.7, -3}, {0.0, 0}, {0.5, 0},
               {-0.5, 0}, {1.5, 1},      {-1.5, -1}, {3.49, 3},  {-3.51, -4}};
  for (const auto& c : cases) {
    EXPECT_EQ(RoundDouble(c.v), c.expected) << c.v;
    EXPECT_EQ(RoundDoubleClamped(c.v), c.expected) << c.v;
  }
}

TEST(GeometryHelpers, ClampedRoundingSaturates) {
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(RoundDoubleClamped(1e12), 2147483647);
  // The smallest int is written as a difference because 2147483648 does not fit an int literal.
  // NaN is expected to land on this value too.
  EXPECT_EQ(RoundDoubleClamped(-1e12), -2147483647 - 1);
  EXPECT_EQ(RoundDoubleClamped(inf), 2147483647);
  EXPECT_EQ(RoundDoubleClamped(-inf), -2147483647 - 1);
  EXPECT_EQ(RoundDoubleClamped(std::nan("")), -2147483647 - 1);
  EXPECT_EQ(RoundDoubleClamped(2147483646.9), 2147483647);
  EXPECT_EQ(RoundDoubleClamped(-2147483647.7), -2147483647 - 1);
}

TEST(GeometryHelpers, LengthsAndAngles) {
  EXPECT_EQ(GetVectorLength(0, -3), 3.0);
  EXPECT_EQ(GetVectorLength(3, 4), 5.0);
  EXPECT_EQ(GetVectorLength(0, 0), 0.0);
  EXPECT_EQ(GetVectorLength(-7, 0), 7.0);
  EXPECT_EQ(GetDistance(1, 1, 4, 5), 5.0);
  EXPECT_EQ(SqrtAbs(0.0), 0.0);
  EXPECT_EQ(SqrtAbs(-16.0), 4.0);

  // Coincident points have no direction; the expected answer is a quarter turn, 1571 in
  // milliradians. Otherwise the angle runs from the first point to the second and is positive as y
  // grows.
  EXPECT_EQ(GetAngleRadians(5, 5, 5, 5), 1.5707963267948966);
  EXPECT_EQ(GetAngleRadians(5, 9, 5, 2), -1.5707963267948966);
  EXPECT_EQ(GetAngleRadians(5, 5, 1, 5), 3.141592653589793);
  EXPECT_EQ(GetAngleRadians(1, 5, 8, 5), 0.0);
  EXPECT_EQ(GetAngleMilli(3, 3, 3, 3), 1571);
  EXPECT_EQ(GetAngleMilli(10, 0, 0, 0), 3142);
  EXPECT_EQ(GetAngleMilli(0, 10, 0, 0), -1571);
  EXPECT_EQ(GetAngleMilli(0, 0, 10, 10), 785);
  EXPECT_EQ(GetAngleMilli(0, 0, -10, -10), -2356);
  // Negative angles take a full turn of 6283.
  EXPECT_EQ(PositiveAngleMilli(GetAngleMilli(0, 10, 0, 0)), 4712);
  EXPECT_EQ(PositiveAngleMilli(785), 785);
}

TEST(GeometryHelpers, TurnDirectionKeepsResultOnNaN) {
  // The odd start value makes an untouched result visible: the NaN call must leave the 7 in place.
  int r = 7;
  GetTurnDirection(0, 0, 10, 0, 5, 5, &r);
  EXPECT_EQ(r, -1);
  GetTurnDirection(0, 0, 10, 0, 5, -5, &r);
  EXPECT_EQ(r, 1);
  GetTurnDirection(0, 0, 10, 0, 20, 0, &r);
  EXPECT_EQ(r, 0);
  r = 7;
  GetTurnDirection(0, 0, std::nan(""), 0, 5, 5, &r);
  EXPECT_EQ(r, 7);
}

TEST(GeometryHelpers, LineIntersections) {
  // The first line is given by two points, the second by a, b and c in ax + by + c = 0. Parallel
  // lines set both outputs to kNoIntersection.
  double x = 0, y = 0;
  // Vertical first line, vertical second line (b = 0): none.
  IntersectLineWithLine(3, 0, 3, 10, 1, 0, -5, &x, &y);
  EXPECT_EQ(x, kNoIntersection);
  EXPECT_EQ(y, kNoIntersection);
  // Horizontal against horizontal.
  IntersectLineWithLine(0, 2, 9, 2, 0, 1, -4, &x, &y);
  EXPECT_EQ(x, kNoIntersection);
  EXPECT_EQ(y, kNoIntersection);
  // Vertical first line against y = x (x - y = 0, c = 0).
  IntersectLineWithLine(3, 0, 3, 10, 1, -1, 0, &x, &y);
  EXPECT_EQ(x, 3.0);
  EXPECT_EQ(y, 3.0);
  // Horizontal first line against x = 4.
  IntersectLineWithLine(0, 2, 9, 2, 1, 0, -4, &x, &y);
  EXPECT_EQ(x, 4.0);
  EXPECT_EQ(y, 2.0);
  // y = x against x + y - 10 = 0.
  IntersectLineWithLine(0, 0, 2, 2, 1, 1, -10, &x, &y);
  EXPECT_DOUBLE_EQ(x, 5.0);
  EXPECT_DOUBLE_EQ(y, 5.0);
}

TEST(GeometryHelpers, OffsetLine) {
  int a, b, c, d;
  // A segment of zero length has no normal, so it comes back where it was.
  OffsetLine(10, 5, 5, 5, 5, &a, &b, &c, &d);
  EXPECT_EQ((std::array{a, b, c, d}), (std::array{5, 5, 5, 5}));
  // Horizontal segment to the right: the normal (0, -dx) points up.
  OffsetLine(10, 0, 0, 100, 0, &a, &b, &c, &d);
  EXPECT_EQ((std::array{a, b, c, d}), (std::array{0, -10, 100, -10}));
  OffsetLine(-10, 0, 0, 100, 0, &a, &b, &c, &d);
  EXPECT_EQ((std::array{a, b, c, d}), (std::array{0, 10, 100, 10}));
  // 3-4-5 segment moved by 5: (5 * 4 / 5, 5 * 3 / 5) = (4, 3).
  OffsetLine(5, 0, 0, 3, 4, &a, &b, &c, &d);
  EXPECT_EQ((std::array{a, b, c, d}), (std::array{4, -3, 7, 1}));
}

}  // namespace

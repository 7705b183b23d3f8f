/*
 * Converts floating-point results into the 32-bit coordinates that objects keep, and works out
 * lengths, directions, crossings and parallel shifts from them. The public rounding functions deal
 * with NaN and out-of-range values first and then share one helper for the half-toward-zero rule.
 * Angles and offsets pass through the clamped rounding, so an extreme value ends on a limit of the
 * range. Differences of stored coordinates are taken unsigned, which makes them wrap. No state is
 * kept between calls.
 */
#include "design/document/geometry_helpers.h"

#include <cmath>
#include <limits>

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = 1.5707963267948966;
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// t must be v already cut toward zero. The comparisons are strict, so an exact half stays on t:
// 2.5 with t = 2 gives 2, 2.6 gives 3, and -2.5 with t = -2 gives -2.
std::int32_t Round(double v, double t) {
  if (v > 0) return v > t + 0.5 ? std::int32_t(t) + 1 : std::int32_t(t);
  return t - 0.5 > v ? std::int32_t(t) - 1 : std::int32_t(t);
}

}  // namespace

std::int32_t RoundDouble(double v) {
  // Outside the 32-bit range the result is left open; saturate rather than invoke undefined
  // behaviour in the conversion.
  if (!(v > -2147483649.0 && v < 2147483648.0)) return RoundDoubleClamped(v);
  return Round(v, std::trunc(v));
}

std::int32_t TruncDoubleClamped(double v) {
  if (std::isnan(v) || v <= -2147483648.0) return kMin;
  if (v >= 2147483647.0) return kMax;
  return std::int32_t(std::trunc(v));
}

std::int32_t RoundDoubleClamped(double v) {
  // NaN fails every comparison below and would reach the integer conversion, so it is sorted out
  // first.
  if (std::isnan(v)) return kMin;
  if (v > 2147483647.0) return kMax;
  if (v < -2147483648.0) return kMin;
  const double t = std::trunc(v);
  // Rounding away from a limit would leave the range; stay on it.
  if (v > 0 && t == 2147483647.0) return kMax;
  if (v < 0 && t == -2147483648.0) return kMin;
  return Round(v, t);
}

double GetVectorLength(double dx, double dy) {
  if (dx == 0) return dy == 0 ? 0.0 : std::fabs(dy);
  if (dy == 0) return std::fabs(dx);
  return std::hypot(dx, dy);
}

double GetDistance(double x1, double y1, double x2, double y2) { return GetVectorLength(x2 - x1, y2 - y1); }

double GetAngleRadians(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  // Equal x is settled before equal y, which is why two identical points come out as +pi/2 and not
  // 0.
  if (x1 == x2) return y1 > y2 ? -kHalfPi : kHalfPi;
  if (y1 == y2) return x1 > x2 ? kPi : 0.0;
  // Differences in 32-bit arithmetic as the stored geometry expects (wrapping, not trapping).
  const auto dy = std::int32_t(std::uint32_t(y2) - std::uint32_t(y1));
  const auto dx = std::int32_t(std::uint32_t(x2) - std::uint32_t(x1));
  return std::atan2(double(dy), double(dx));
}

std::int32_t GetAngleMilli(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  // A half turn is 3141.59 and becomes 3142; a quarter turn is 1570.8 and becomes 1571.
  return RoundDoubleClamped(GetAngleRadians(x1, y1, x2, y2) * 1000.0);
}

double SqrtAbs(double v) { return v == 0 ? 0.0 : std::sqrt(std::fabs(v)); }

void GetTurnDirection(double x0, double y0, double x1, double y1, double x2, double y2, int* result) {
  // This is a cross product: for the line (0,0)-(10,0) and the point (5,5) it is 5*0 - 10*5 = -50,
  // so the result is -1. NaN matches no branch, so the caller should set *result beforehand.
  const double d = (x2 - x0) * (y1 - y0) - (x1 - x0) * (y2 - y0);
  if (d == 0) *result = 0;
  else if (d > 0) *result = 1;
  else if (d < 0) *result = -1;
}

void IntersectLineWithLine(double x1, double y1, double x2, double y2, double a, double b, double c, double* x,
                           double* y) {
  if ((x1 == x2 && b == 0) || (y1 == y2 && a == 0)) {
    *x = kNoIntersection;
    *y = kNoIntersection;
  } else if (x1 == x2) {
    *x = x1;
    *y = -(a * x1 + c) / b;
  } else if (y1 == y2) {
    *x = -(b * y1 + c) / a;
    *y = y1;
  } else {
    // m and k are the slope and intercept of y = m*x + k, which is then put into a*x + b*y + c =
    // 0. The points (0,1) and (2,3) give m = 1 and k = 1.
    const double m = (y1 - y2) / (x1 - x2);
    const double k = (x1 * y2 - y1 * x2) / (x1 - x2);
    *x = -(k * b + c) / (m * b + a);
    *y = k - m * (k * b + c) / (m * b + a);
  }
}

void OffsetLine(std::int32_t d, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t* ox1,
                std::int32_t* oy1, std::int32_t* ox2, std::int32_t* oy2) {
  const auto dx = std::int32_t(std::uint32_t(x2) - std::uint32_t(x1));
  const auto dy = std::int32_t(std::uint32_t(y2) - std::uint32_t(y1));
  const double len = GetVectorLength(dx, dy);
  // One rounded shift serves both ends, so the moved segment keeps its exact length and direction.
  // With d = 10, (0,0)-(100,0) becomes (0,-10)-(100,-10); a segment of no length stays where it
  // is.
  std::int32_t ex = 0, ey = 0;
  if (len != 0) {
    ex = RoundDoubleClamped(double(d) * dy / len);
    ey = RoundDoubleClamped(double(d) * dx / len);
  }
  *ox1 = std::int32_t(std::uint32_t(x1) + std::uint32_t(ex));
  *oy1 = std::int32_t(std::uint32_t(y1) - std::uint32_t(ey));
  *ox2 = std::int32_t(std::uint32_t(x2) + std::uint32_t(ex));
  *oy2 = std::int32_t(std::uint32_t(y2) - std::uint32_t(ey));
}

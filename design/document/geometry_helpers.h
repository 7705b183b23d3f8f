#pragma once
// Turning floating-point geometry back into the document's integer coordinates, and measuring
// directions, lengths and intersections. The rounding rules here decide the integer corners and
// handles that objects keep and store, so they are exact: no tolerance anywhere.

#include <cstdint>

// Milliradians in a full turn; negative angles from GetAngleMilli get it added. (2π·1000.)
inline constexpr int kFullTurnMilli = 6283;

// Nearest integer, exact halves toward zero (2.5 -> 2, -2.5 -> -2). v must lie in the 32-bit range.
std::int32_t RoundDouble(double v);
// As RoundDouble, saturating to the 32-bit range; NaN gives the smallest value.
std::int32_t RoundDoubleClamped(double v);
// Cut toward zero, saturating to the 32-bit range; NaN gives the smallest value.
std::int32_t TruncDoubleClamped(double v);

double GetVectorLength(double dx, double dy);
double GetDistance(double x1, double y1, double x2, double y2);
// Direction from (x1, y1) to (x2, y2) in (-pi, pi]; two equal points give +pi/2.
double GetAngleRadians(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
// The same in whole milliradians, -3142 .. 3142.
std::int32_t GetAngleMilli(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
// A milliradian angle brought into 0 .. 6282 by adding a full turn to a negative one.
inline std::int32_t PositiveAngleMilli(std::int32_t milli) { return milli < 0 ? milli + kFullTurnMilli : milli; }
double SqrtAbs(double v);
// Writes 1, 0 or -1 by the side of (x2, y2) against the line (x0, y0)-(x1, y1); leaves it on NaN.
void GetTurnDirection(double x0, double y0, double x1, double y1, double x2, double y2, int* result);
// Line through (x1, y1), (x2, y2) against a*x + b*y + c = 0; -1000.0 for both when parallel
// and both vertical or both horizontal.
inline constexpr double kNoIntersection = -1000.0;
void IntersectLineWithLine(double x1, double y1, double x2, double y2, double a, double b, double c, double* x,
                           double* y);
// The segment moved sideways by d toward the normal (dy, -dx).
void OffsetLine(std::int32_t d, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t* ox1,
                std::int32_t* oy1, std::int32_t* ox2, std::int32_t* oy2);

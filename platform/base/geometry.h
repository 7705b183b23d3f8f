#pragma once
// Points, sizes and rectangles with the integer rules of the drawing platform the system was
// written for: a rectangle holds its left and top edges but not its right and bottom ones, and
// halving a sum truncates toward zero.

#include <algorithm>

namespace plat {

struct Size {
  int cx = 0;
  int cy = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

struct Point {
  int x = 0;
  int y = 0;
  Point& operator+=(Size s) { x += s.cx; y += s.cy; return *this; }
  Point& operator-=(Size s) { x -= s.cx; y -= s.cy; return *this; }
  friend Point operator+(Point p, Size s) { return p += s; }
  friend Point operator-(Point p, Size s) { return p -= s; }
  friend Size operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
  friend bool operator==(const Point&, const Point&) = default;
};

struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  static Rect FromPoints(Point topLeft, Point bottomRight) {
    return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
  }

  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  Size GetSize() const { return {Width(), Height()}; }
  Point TopLeft() const { return {left, top}; }
  Point BottomRight() const { return {right, bottom}; }
  // (left + right) / 2 with C++'s truncation toward zero, as the stored geometry expects.
  Point Center() const { return {(left + right) / 2, (top + bottom) / 2}; }

  // Empty: no area (width or height not positive); null: all four edges zero.
  bool IsEmpty() const { return right <= left || bottom <= top; }
  bool IsNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }

  // The right and bottom edges lie outside the rectangle.
  bool Contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }

  // Swaps edges so that left <= right and top <= bottom.
  void Normalize() {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
  }
  Rect Normalized() const { Rect r = *this; r.Normalize(); return r; }

  void Offset(int dx, int dy) { left += dx; right += dx; top += dy; bottom += dy; }
  void Offset(Size s) { Offset(s.cx, s.cy); }
  void Inflate(int dx, int dy) { left -= dx; right += dx; top -= dy; bottom += dy; }
  void Deflate(int dx, int dy) { Inflate(-dx, -dy); }

  // The common area of two rectangles; an empty result is the null rectangle.
  static Rect Intersection(const Rect& a, const Rect& b);
  // The smallest rectangle holding both; an empty operand is ignored, two empty ones give null.
  static Rect Union(const Rect& a, const Rect& b);

  friend bool operator==(const Rect&, const Rect&) = default;
};

// number * numerator / denominator with the exact 64-bit product, rounded half away from zero.
// -1 when the denominator is zero or the result does not fit an int.
int MulDiv(int number, int numerator, int denominator);

// The cell holding `point` of a grid of `columns` by `rows` cells over `area`, numbered row by row
// from 1; 0 outside the area. Cell (c, r) starts at area left + width * c / columns and area top
// + height * r / rows and spans a cell's share plus one pixel, so that a shared edge belongs to
// the cell left of it and the one above.
int GridCellAt(const Rect& area, int columns, int rows, Point point);

}  // namespace plat

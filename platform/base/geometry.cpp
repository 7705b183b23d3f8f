/*
 * Integer rectangle and scaling arithmetic, plus a lookup of the grid cell under a point.
 */
#include "geometry.h"

#include <climits>
#include <cstdint>

namespace plat {

Rect Rect::Intersection(const Rect& a, const Rect& b) {
  Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
         std::min(a.bottom, b.bottom)};
  return r.IsEmpty() ? Rect{} : r;
}

Rect Rect::Union(const Rect& a, const Rect& b) {
  // An empty rectangle is ignored, so its coordinates can't stretch the result.
  if (a.IsEmpty()) return b.IsEmpty() ? Rect{} : b;
  if (b.IsEmpty()) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

// Rounds to nearest, halves away from zero: 7 * 1 / 2 gives (7 + 1) / 2 = 4, and -7 gives -4. A
// zero denominator or an overflow yields -1, which can also be a true quotient.
int MulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  const std::int64_t product = std::int64_t{number} * numerator;
  const bool negative = (product < 0) != (denominator < 0);
  // Magnitudes fit: |product| <= 2^62 and |denominator| <= 2^31.
  const std::uint64_t p = product < 0 ? std::uint64_t(-product) : std::uint64_t(product);
  const std::uint64_t d = denominator < 0 ? std::uint64_t(-std::int64_t{denominator}) : std::uint64_t(denominator);
  const std::uint64_t q = (p + d / 2) / d;
  if (negative) {
    if (q > std::uint64_t{INT_MAX} + 1) return -1;
    return int(-std::int64_t(q));
  }
  if (q > std::uint64_t{INT_MAX}) return -1;
  return int(q);
}

int GridCellAt(const Rect& area, int columns, int rows, Point point) {
  if (columns < 1 || rows < 1 || !area.Contains(point)) return 0;
  const int w = area.Width(), h = area.Height();
  for (int c = 0; c < columns; ++c)
    for (int r = 0; r < rows; ++r) {
      const int left = area.left + w * c / columns, top = area.top + h * r / rows;
      // The extra unit covers what division drops: width 10 in 3 columns gives spans 0-4, 3-7 and
      // 6-10. Where spans overlap, the lower column and row win. Cells number from 1 along each
      // row.
      if (Rect{left, top, left + w / columns + 1, top + h / rows + 1}.Contains(point)) return columns * r + c + 1;
    }
  return 0;
}

}  // namespace plat

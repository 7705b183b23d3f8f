#pragma once
// Regions: sets of whole device pixels kept as horizontal bands of spans, with the pixel coverage
// of the platform the design code was written for. A polygon region holds the pixel (x, y) when
// the point (x, y) itself lies inside the polygon, counting points on a left or top edge as inside
// and points on a right or bottom edge as outside; it is built by a scanline fill, never from the
// minimum and maximum of the points, because stored object positions depend on exactly which
// pixels a rotated shape covers.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/base/geometry.h"
#include "platform/gdi/gdi_types.h"

namespace plat {

// A point in 28.4 fixed device coordinates (sixteenths of a pixel), as paths keep them.
struct FixPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
  // A point past the 28.4 range (beyond 2^27 pixels) wraps as 32-bit arithmetic does.
  static FixPoint FromPoint(Point p) {
    return {static_cast<std::int32_t>(static_cast<std::uint32_t>(p.x) << 4),
            static_cast<std::int32_t>(static_cast<std::uint32_t>(p.y) << 4)};
  }
  friend bool operator==(const FixPoint&, const FixPoint&) = default;
};

class Region {
 public:
  struct Span {
    int left = 0;
    int right = 0;  // exclusive
    friend bool operator==(const Span&, const Span&) = default;
  };
  struct Band {
    int top = 0;
    int bottom = 0;  // exclusive
    std::vector<Span> spans;
  };

  Region() = default;  // the empty region
  static Region FromRect(const Rect& rect);
  static Region FromRects(std::span<const Rect> rects);
  // Rows of one pixel each from `top` down, each row's spans sorted and apart (a scanned mask).
  static Region FromRows(int top, const std::vector<std::vector<Span>>& rows);
  // Elliptic and rounded regions fill the box less its right and bottom edges (as the platform
  // does), holding the pixels whose centres lie inside the outline.
  static Region FromEllipse(const Rect& box);
  static Region FromRoundRect(const Rect& box, int ellipseWidth, int ellipseHeight);
  static Region FromPolygon(std::span<const Point> points, int fillMode);
  static Region FromPolyPolygon(std::span<const Point> points, std::span<const int> counts,
                                int fillMode);
  // Scanline fill of closed contours in 28.4 fixed coordinates (each contour closes itself).
  // With `limit` only the pixels inside it are built (a drawing surface need not scan rows it
  // does not have).
  static Region FromContours(const std::vector<std::vector<FixPoint>>& contours, int fillMode,
                             const Rect* limit = nullptr);

  // a `mode` b; RGN_COPY gives a. The result kind is that of the result.
  static Region Combine(const Region& a, const Region& b, int mode);

  // The pixels of the region inside `rect` (a region a `RGN_AND` with that rectangle gives).
  Region CropTo(const Rect& rect) const;
  // Whether every pixel of the non-empty `rect` lies in the region.
  bool HoldsRect(const Rect& rect) const;

  bool IsEmpty() const { return bands_.empty(); }
  // NULLREGION, SIMPLEREGION (one rectangle) or COMPLEXREGION.
  int Kind() const;
  Rect Box() const;  // the null rectangle for an empty region
  bool Contains(Point p) const;
  bool IntersectsRect(const Rect& rect) const;  // the rectangle normalised first
  void Offset(int dx, int dy);
  // The region as rectangles, top to bottom and left to right within a band.
  std::vector<Rect> Rects() const;
  const std::vector<Band>& Bands() const { return bands_; }
  std::size_t PixelCount() const;

  friend bool operator==(const Region& a, const Region& b);

 private:
  // Appends one band, merging it into the last one when they touch and hold the same spans.
  void AppendBand(int top, int bottom, std::vector<Span> spans);
  std::vector<Band> bands_;
  friend class RegionBuilder;
};

// The platform's region calls, for code that ports them one to one.
inline Region CreateRectRgn(int left, int top, int right, int bottom) {
  return Region::FromRect({left, top, right, bottom});
}
inline Region CreateEllipticRgn(int left, int top, int right, int bottom) {
  return Region::FromEllipse({left, top, right, bottom});
}
inline Region CreatePolygonRgn(std::span<const Point> points, int fillMode) {
  return Region::FromPolygon(points, fillMode);
}
// dest = a `mode` b; returns the kind of the result.
inline int CombineRgn(Region& dest, const Region& a, const Region& b, int mode) {
  if (mode < RGN_AND || mode > RGN_COPY) return RGN_ERROR;
  dest = Region::Combine(a, b, mode);
  return dest.Kind();
}
inline int GetRgnBox(const Region& region, Rect* box) {
  if (box) *box = region.Box();
  return region.Kind();
}
inline bool PtInRegion(const Region& region, int x, int y) { return region.Contains({x, y}); }
inline bool RectInRegion(const Region& region, const Rect& rect) { return region.IntersectsRect(rect); }
inline int OffsetRgn(Region& region, int dx, int dy) {
  region.Offset(dx, dy);
  return region.Kind();
}

}  // namespace plat

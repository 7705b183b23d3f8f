#pragma once
// What a window's paint handler draws on: the pixels of the part being painted, in device
// pixels of the window's client area (shifted by the origin a scroll view sets). It is the seam
// where the drawing layer's device context attaches to a window's raster.

#include <memory>
#include <string_view>

#include "platform/base/geometry.h"
#include "platform/ui/ui_types.h"

class QImage;

namespace plat {

class PaintSurface {
 public:
  // Draws into `image` (not owned), which must outlive the surface.
  explicit PaintSurface(QImage& image);
  ~PaintSurface();
  PaintSurface(const PaintSurface&) = delete;
  PaintSurface& operator=(const PaintSurface&) = delete;

  Size GetSize() const;
  Rect GetClientRect() const { const Size s = GetSize(); return {0, 0, s.cx, s.cy}; }
  // Logical (0, 0) lands on device `origin`: a scroll view moves it by the scroll position.
  void SetOrigin(Point origin) { origin_ = origin; }
  Point GetOrigin() const { return origin_; }

  // The right and bottom edges are outside the filled area.
  void FillSolidRect(const Rect& rect, COLORREF color);
  // One-pixel frame just inside the rectangle.
  void FrameRect(const Rect& rect, COLORREF color);
  // A solid line of one pixel from `from` up to but not including `to`.
  void DrawLine(Point from, Point to, COLORREF color);
  // Text in the system's dialog font, left aligned and centred vertically in `rect`.
  void DrawText(const Rect& rect, std::u16string_view text, COLORREF color);
  COLORREF GetPixel(Point p) const;

  QImage& image() { return image_; }

 private:
  QImage& image_;
  Point origin_;
};

}  // namespace plat

#pragma once
// What a window's paint handler draws on: a raster device context of the drawing layer over the
// pixels of the window's client area (its origin moved by a scroll view), shown on the screen
// when the handler returns. The small helpers draw in logical units through that context.

#include <optional>
#include <string_view>

#include "platform/base/geometry.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/ui/ui_types.h"

namespace plat {

class PaintSurface {
 public:
  // `size` pixels, filled with `background`.
  PaintSurface(Size size, COLORREF background);
  ~PaintSurface();
  PaintSurface(const PaintSurface&) = delete;
  PaintSurface& operator=(const PaintSurface&) = delete;

  // The device context every drawing of the system goes through.
  Dc& dc() { return dc_; }
  const Bitmap& bitmap() const { return bitmap_; }

  Size GetSize() const { return {bitmap_.Width(), bitmap_.Height()}; }
  Rect GetClientRect() const { return {0, 0, bitmap_.Width(), bitmap_.Height()}; }
  // Logical (0, 0) lands on device `origin`: a scroll view moves it by the scroll position.
  void SetOrigin(Point origin) { dc_.SetViewportOrg(origin); }
  Point GetOrigin() const { return dc_.GetViewportOrg(); }

  // The right and bottom edges are outside the filled area.
  void FillSolidRect(const Rect& rect, COLORREF color) { dc_.FillSolidRect(rect, color); }
  // One-pixel frame just inside the rectangle.
  void FrameRect(const Rect& rect, COLORREF color) { dc_.FrameRect(rect, Brush::Solid(color)); }
  // A solid line of one pixel from `from` up to but not including `to`.
  void DrawLine(Point from, Point to, COLORREF color);
  // Text in the system's dialog font, left aligned and centred vertically in `rect`.
  void DrawText(const Rect& rect, std::u16string_view text, COLORREF color);
  COLORREF GetPixel(Point p) const { return dc_.GetPixel(p.x, p.y); }

 private:
  Bitmap bitmap_;
  Dc dc_;
};

// A BITMAP resource of the program (an image file of the resource set); no bitmap when it is
// missing or cannot be read. A picture with transparent parts shows `background` through them
// when one is given (the face it is drawn on); without one they read as black.
Bitmap LoadBitmapResource(unsigned id, std::optional<COLORREF> background = std::nullopt);

}  // namespace plat

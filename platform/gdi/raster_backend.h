#pragma once
// The raster backend: draws exact pixels into a bitmap with the platform's fill and line rules
// (no antialiasing, no floating transform). Fills are written span by span into the bitmap's
// pixels; Qt only writes the surface to an image file.

#include <cstddef>

#include "platform/gdi/backend.h"

namespace plat {

// Rows of 3-byte pixels the backend does not own (a driver's band bitmap), drawn on in place.
struct ThreeBytePixels {
  std::uint8_t* scan0 = nullptr;
  std::ptrdiff_t delta = 0;  // bytes from one row to the next
  int width = 0;
  int height = 0;
  bool rgbOrder = false;  // red first in memory rather than blue
};

class RasterBackend final : public DeviceBackend {
 public:
  // Draws into `surface`; its capabilities follow the surface at 96 pixels per inch.
  explicit RasterBackend(Bitmap surface);
  // Draws onto `rows` the pixels a 32-bit surface of their size would hold, without taking them
  // to 32 bits and back around each call. Surface() is no bitmap until one is selected.
  explicit RasterBackend(const ThreeBytePixels& rows);

  DeviceCaps Caps() const override;
  void SetCaps(const DeviceCaps& caps) override;
  Rect Bounds() const override;

  int LineTo(Point from, Point to, int styleOffset, const DrawAttributes& attrs) override;
  void StrokePath(const DevicePath& path, const DrawAttributes& attrs) override;
  bool StrokeAndFillBox(const Rect& box, const DrawAttributes& attrs) override;
  void FillPath(const DevicePath& path, const DrawAttributes& attrs) override;
  void PatBlt(const Rect& rect, std::uint32_t rop, const Brush& brush, const DrawAttributes& attrs) override;
  void FillRegion(const Region& region, std::uint32_t rop, const Brush& brush, const DrawAttributes& attrs) override;
  void StretchBlt(const BltRect& dest, const Bitmap& source, const BltRect& src, std::uint32_t rop,
                  ColorRef srcBkColor, const DrawAttributes& attrs) override;
  // Small text as device text: each glyph hinted for the device's own size (so that preview and
  // printer draw the same pixels); larger text and what hinting cannot draw answer false.
  bool TextOut(Point origin, const std::u16string& text, const std::vector<int>& dx,
               const DrawAttributes& attrs) override;

  Bitmap Surface() const override { return surface_; }
  bool SelectSurface(const Bitmap& bitmap) override;

  // Writes the surface as an image file (PNG by the name), for looking at a result.
  bool SaveImage(const std::string& fileName) const;

 private:
  // The pixels of `region` that lie on the surface and inside the clip.
  Region Clipped(const Region& region, const DrawAttributes& attrs) const;
  Region Clipped(Region&& region, const DrawAttributes& attrs) const;
  // The rows and columns a fill can reach: the surface, cut to the clip's box.
  Rect ScanLimit(const DrawAttributes& attrs) const;
  // Fills a region with a brush under a ternary raster operation.
  void FillBrush(const Region& clipped, std::uint32_t rop3, const Brush& brush, const DrawAttributes& attrs);
  // Fills a region (moved by `offset`, which keeps it on the surface) with a solid colour under a
  // binary raster operation.
  void FillSolid(const Region& clipped, ColorRef color, int rop2, Point offset = {});
  // The same for a region that `offset` moves anywhere: cut to the surface and the clip first.
  void FillMoved(const Region& region, Point offset, ColorRef color, int rop2, const DrawAttributes& attrs);
  // Fills rectangles with a solid colour, cut to the surface and the clip.
  void FillBoxes(std::initializer_list<Rect> boxes, ColorRef color, int rop2, const DrawAttributes& attrs);
  // The one-pixel outline of a whole-pixel box, both far edges included, in a solid cosmetic pen.
  void StrokeWholeBox(const Rect& box, const DrawAttributes& attrs);
  // A box of whole pixels (within the surface) in a device colour under a binary raster operation.
  void FillRows(const Rect& box, std::uint32_t deviceColor, int rop2);
  void PlotPixel(int x, int y, std::uint32_t color, int rop2, const Region* clip);
  // Whether nothing cuts a fill of `box`: it lies on the surface and inside the clip.
  bool Uncut(const Rect& box, const DrawAttributes& attrs) const;
  // A pixel of the surface as 0xFFRRGGBB, and one written, for the roads that go pixel by pixel.
  std::uint32_t PixelAt(int x, int y) const;
  void SetPixelAt(int x, int y, std::uint32_t pixel);
  std::uint8_t* ThreeByteAt(int x, int y) const { return rows_.scan0 + y * rows_.delta + std::ptrdiff_t{x} * 3; }
  std::uint32_t DeviceColor(ColorRef c) const;

  Bitmap surface_;
  // The pixels drawn on in place of `surface_` when they are not the backend's own.
  ThreeBytePixels rows_;
  DeviceCaps caps_;
  // The surface's pixels while a line is drawn.
  std::uint32_t* pixels_ = nullptr;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace plat

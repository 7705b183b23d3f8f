#pragma once
// The interface between a device context and what it draws on. The device context converts
// logical coordinates into device pixels with the platform's integer rules and hands a backend
// whole device pixels (paths in 28.4 fixed device coordinates) together with the state each call
// is drawn in; a backend never sees logical coordinates or a floating transform.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/gdi_types.h"
#include "platform/gdi/path.h"
#include "platform/gdi/region.h"

namespace plat {

// A logical font selected into a device context. Fonts, metrics and text output come with the
// text layer; the drawing layer only carries the selection.
class Font;

// The device context state a call is drawn in, in device units.
struct DrawAttributes {
  Pen pen;                // as selected; its width is the logical width
  double penWidth = 0;    // the pen's width in device pixels; up to 1 draws a one-pixel line
  bool cosmeticPen = true;  // drawn as one-pixel lines (Bresenham) rather than as an area
  Brush brush;
  int rop2 = R2_COPYPEN;
  int polyFillMode = ALTERNATE;
  ColorRef textColor = 0;
  ColorRef bkColor = Rgb(255, 255, 255);
  int bkMode = OPAQUE;
  Point brushOrigin;
  int stretchMode = BLACKONWHITE;
  std::shared_ptr<const Region> clip;  // device pixels; none: the whole surface
  std::shared_ptr<const Font> font;
};

// A signed blit rectangle: a negative width or height mirrors.
struct BltRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const BltRect&, const BltRect&) = default;
};

class DeviceBackend {
 public:
  virtual ~DeviceBackend() = default;

  virtual DeviceCaps Caps() const = 0;
  virtual void SetCaps(const DeviceCaps& caps) = 0;
  // The drawable area in device pixels.
  virtual Rect Bounds() const {
    const DeviceCaps c = Caps();
    return Rect{0, 0, c.horzRes, c.vertRes};
  }

  // A one-pixel line segment from `from` to `to`, the end pixel left out; `styleOffset` is how far
  // into the pen's dash pattern the segment starts. Returns the offset after the segment.
  virtual int LineTo(Point from, Point to, int styleOffset, const DrawAttributes& attrs) = 0;
  virtual void StrokePath(const DevicePath& path, const DrawAttributes& attrs) = 0;
  virtual void FillPath(const DevicePath& path, const DrawAttributes& attrs) = 0;
  virtual void StrokeAndFillPath(const DevicePath& path, const DrawAttributes& attrs) {
    FillPath(path, attrs);
    StrokePath(path, attrs);
  }
  // A rectangle whose corners lie on whole pixels (`box` holds its outline's pixels up to its right
  // and bottom edges, as a box path through those corners would), filled and outlined as that path
  // would be. A backend that cannot do it without the path answers false and gets the path.
  virtual bool StrokeAndFillBox(const Rect& /*box*/, const DrawAttributes& /*attrs*/) { return false; }
  // A pattern blit over a rectangle (right and bottom excluded) with the given brush.
  virtual void PatBlt(const Rect& rect, std::uint32_t rop, const Brush& brush, const DrawAttributes& attrs) = 0;
  // A pattern operation over a region (filling, painting and inverting regions).
  virtual void FillRegion(const Region& region, std::uint32_t rop, const Brush& brush,
                          const DrawAttributes& attrs) = 0;
  // Copies (and stretches) part of a bitmap: `src` in the source bitmap, `dest` on the device.
  // `srcBkColor` is the background colour of the source's device context (colour to
  // monochrome conversion).
  virtual void StretchBlt(const BltRect& dest, const Bitmap& source, const BltRect& src, std::uint32_t rop,
                          ColorRef srcBkColor, const DrawAttributes& attrs) = 0;
  // Text output, for the text layer: glyph runs in device units. Backends that cannot draw text
  // say so by returning false.
  virtual bool TextOut(Point /*origin*/, const std::u16string& /*text*/, const std::vector<int>& /*dx*/,
                       const DrawAttributes& /*attrs*/) {
    return false;
  }

  // The bitmap drawn into, for raster devices; none otherwise.
  virtual Bitmap Surface() const { return {}; }
  // Makes a memory device draw into another bitmap. False when the device cannot.
  virtual bool SelectSurface(const Bitmap& /*bitmap*/) { return false; }
};

}  // namespace plat

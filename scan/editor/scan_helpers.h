#pragma once
// Helpers the scan document, the outline editor and the view share: lengths between 0.1 mm and
// pixels, rounding, placing a picture on a larger canvas, turning a picture in place, and the
// region of the closed loops being dragged.

#include <optional>

#include "platform/base/geometry.h"
#include "platform/gdi/region.h"
#include "scan/editor/imaging_kit.h"

namespace scan {

// value × dpi / 254 × zoom / 100 in single precision, rounded half away from zero.
int TenthMmToPixels(int value, unsigned dpi, int zoom);
// value × 254 / dpi / zoom × 100 in single precision, rounded half away from zero.
int PixelsToTenthMm(int value, unsigned dpi, int zoom);
// Either conversion by the flag, to one value, a point or each side of a rectangle.
int ConvertValue(int value, bool toPixels, unsigned dpi, int zoom);
plat::Point ConvertPoint(int x, int y, bool toPixels, unsigned dpi, int zoom);
plat::Rect ConvertRect(int left, int top, int right, int bottom, bool toPixels, unsigned dpi, int zoom);
// x + 0.5 truncated for x ≥ 0, x − 0.5 truncated otherwise.
int RoundToInt(float value);

// A copy of the canvas with the source's pixels centred at (centreX, centreY), rows counted as
// stored (bottom first). Sources of 1, 4, 8 and 24 bits on a canvas of the same depth; a 1-bit
// source whose table starts with white is inverted onto a black-first canvas; the bits after
// the last pixel of 1- and 4-bit rows become 1. None when the source does not fit there.
PictureHandle CenterPictureOnCanvas(const IKImage* canvas, const IKImage* source, int centreX, int centreY);
// Turns the picture in place (white background); the old picture is freed. A null address or
// a failed turn leaves it as it was.
void RotatePicture(PictureHandle* picture, int angle, int mode1, int mode2, int flag);

// The region (view pixels) and bounding rectangle (0.1 mm) of the loops being dragged.
class CMoveCloseLoop {
 public:
  CMoveCloseLoop() { Reset(); }
  void Reset() {
    region.reset();
    rect = plat::Rect{-1, -1, -1, -1};
  }
  bool HasRegion() const { return region.has_value(); }

  std::optional<plat::Region> region;
  plat::Rect rect;
};

}  // namespace scan

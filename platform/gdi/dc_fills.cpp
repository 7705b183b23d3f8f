// Fills and blits on the device context: rectangles, edges, regions, pixels, bitmaps and DIBs.
#include "platform/gdi/dc.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

namespace plat {

namespace {

// A fill rectangle in device pixels. One that is inverted there (as a y-up or mirrored mapping
// turns it) covers the pixels from its right edge + 1 to its left edge + 1 (and likewise in y),
// as the platform paints it, rather than its normalised span.
Rect FillRectOnDevice(Rect d) {
  // With left 10 and right 4 the result is left 5, right 11: pixels 5 to 10, six of them. Plain
  // normalising would give 4 to 9, one pixel off. Equal edges pass through unchanged and stay
  // empty.
  if (d.right < d.left) d = Rect{d.right + 1, d.top, d.left + 1, d.bottom};
  if (d.bottom < d.top) d = Rect{d.left, d.bottom + 1, d.right, d.top + 1};
  return d;
}

}  // namespace

// --- fills and blits ---

void Dc::FillRect(const Rect& rect, const Brush& brush) {
  const Rect d = FillRectOnDevice(LPtoDP(rect));
  if (d.IsEmpty()) return;
  backend_->PatBlt(d, PATCOPY, brush, CurrentAttributes());
}

// Each rectangle is mapped and adjusted on its own, exactly as FillRect does it, and only then
// merged. With PATCOPY a pixel covered twice ends up the same as one covered once, so the union
// changes nothing on the surface. A single survivor skips building a region.
void Dc::FillRects(std::span<const Rect> rects, const Brush& brush) {
  std::vector<Rect> device;
  device.reserve(rects.size());
  for (const Rect& rect : rects) {
    const Rect d = FillRectOnDevice(LPtoDP(rect));
    if (!d.IsEmpty()) device.push_back(d);
  }
  if (device.empty()) return;
  if (device.size() == 1) {
    backend_->PatBlt(device.front(), PATCOPY, brush, CurrentAttributes());
    return;
  }
  backend_->FillRegion(Region::FromRects(device), PATCOPY, brush, CurrentAttributes());
}

void Dc::FillSolidRect(const Rect& rect, ColorRef color) { FillRect(rect, Brush::Solid(color)); }

void Dc::FrameRect(const Rect& rect, const Brush& brush) {
  const Rect d = LPtoDP(rect).Normalized();
  if (d.IsEmpty()) return;
  // One logical unit can map to a negative size in a y-up mapping, or round to nothing: at 3
  // pixels per 10 units, 1 becomes 0. Hence the absolute value and the minimum of one pixel.
  const Size one = LPtoDP(Size{1, 1});
  const int w = std::max(1, std::abs(one.cx)), h = std::max(1, std::abs(one.cy));
  const DrawAttributes a = CurrentAttributes();
  Region frame = Region::FromRect(d);
  frame = Region::Combine(frame, Region::FromRect(Rect{d.left + w, d.top + h, d.right - w, d.bottom - h}), RGN_DIFF);
  backend_->FillRegion(frame, PATCOPY, brush, a);
}

void Dc::InvertRect(const Rect& rect) {
  const Rect d = LPtoDP(rect).Normalized();
  if (d.IsEmpty()) return;
  backend_->PatBlt(d, DSTINVERT, state_.brush, CurrentAttributes());
}

bool Dc::PatBlt(int x, int y, int width, int height, std::uint32_t rop) {
  // A negative width or height arrives as an inverted rectangle. At one to one, x 10 with width -6
  // gives edges 10 and 4, which paints pixels 5 to 10.
  const Rect d = FillRectOnDevice(LPtoDP(Rect{x, y, x + width, y + height}));
  if (d.IsEmpty()) return true;
  backend_->PatBlt(d, rop, state_.brush, CurrentAttributes());
  return true;
}

bool Dc::DrawEdge(Rect& rect, unsigned edge, unsigned flags) {
  // The system's three-dimensional colours.
  constexpr ColorRef kHighlight = Rgb(255, 255, 255), kLight = Rgb(227, 227, 227), kShadow = Rgb(160, 160, 160),
                     kDarkShadow = Rgb(105, 105, 105), kFace = Rgb(240, 240, 240);
  Rect d = LPtoDP(rect).Normalized();
  const DrawAttributes a = CurrentAttributes();
  // Paints one ring, a device pixel wide whatever the mapping, and then shrinks d so that the next
  // ring or the middle fill lands inside it. Bottom and right come after top and left, so the two
  // corners they share take the bottomRight colour.
  auto band = [&](ColorRef topLeft, ColorRef bottomRight) {
    if (d.IsEmpty()) return;
    if (flags & BF_TOP) backend_->PatBlt(Rect{d.left, d.top, d.right, d.top + 1}, PATCOPY, Brush::Solid(topLeft), a);
    if (flags & BF_LEFT) backend_->PatBlt(Rect{d.left, d.top, d.left + 1, d.bottom}, PATCOPY, Brush::Solid(topLeft), a);
    if (flags & BF_BOTTOM) backend_->PatBlt(Rect{d.left, d.bottom - 1, d.right, d.bottom}, PATCOPY, Brush::Solid(bottomRight), a);
    if (flags & BF_RIGHT) backend_->PatBlt(Rect{d.right - 1, d.top, d.right, d.bottom}, PATCOPY, Brush::Solid(bottomRight), a);
    // Shrinking waits until the strips are painted, since they are all measured from the same box.
    // Sides without a flag keep their edge: a 0 to 10 box with only BF_LEFT becomes 1 to 10.
    if (flags & BF_TOP) ++d.top;
    if (flags & BF_LEFT) ++d.left;
    if (flags & BF_BOTTOM) --d.bottom;
    if (flags & BF_RIGHT) --d.right;
  };
  // The outer ring must come before the inner one, as each call moves d inwards. If both raised
  // and sunken bits are set, raised wins.
  if (edge & BDR_RAISEDOUTER) band(kLight, kDarkShadow);
  else if (edge & BDR_SUNKENOUTER) band(kShadow, kHighlight);
  if (edge & BDR_RAISEDINNER) band(kHighlight, kShadow);
  else if (edge & BDR_SUNKENINNER) band(kDarkShadow, kLight);
  if ((flags & BF_MIDDLE) && !d.IsEmpty()) backend_->PatBlt(d, PATCOPY, Brush::Solid(kFace), a);
  if (flags & BF_ADJUST) rect = DPtoLP(d);
  return true;
}

Region Dc::ToDeviceRegion(const Region& logical) const {
  if (state_.map.IsIdentity()) return logical;
  Region out;
  // Neighbouring rectangles share an edge coordinate, which maps to the same device pixel for
  // both, so scaling opens no gap between them. Normalising is needed because a y-up mapping swaps
  // top and bottom.
  for (const Rect& r : logical.Rects()) out = Region::Combine(out, Region::FromRect(LPtoDP(r).Normalized()), RGN_OR);
  return out;
}

bool Dc::FillRgn(const Region& region, const Brush& brush) {
  backend_->FillRegion(ToDeviceRegion(region), PATCOPY, brush, CurrentAttributes());
  return true;
}

bool Dc::PaintRgn(const Region& region) { return FillRgn(region, state_.brush); }

bool Dc::InvertRgn(const Region& region) {
  // The union matters here: a pixel inverted twice would return to its old colour, so overlapping
  // mapped rectangles must reach the backend as one region.
  backend_->FillRegion(ToDeviceRegion(region), DSTINVERT, state_.brush, CurrentAttributes());
  return true;
}

bool Dc::FrameRgn(const Region& region, const Brush& brush, int width, int height) {
  const Region d = ToDeviceRegion(region);
  const Size s = LPtoDP(Size{width, height});
  const int w = std::max(1, std::abs(s.cx)), h = std::max(1, std::abs(s.cy));
  // The frame is the region less the region shrunk by the frame size on every side.
  Region inner = d;
  // A pixel stays in inner only if the pixels w to its left and right and h above and below are
  // also in the region. For a span 0 to 10 and w 2, the copies cover 2 to 12 and -2 to 8, leaving
  // 2 to 8.
  for (int dir = 0; dir < 4; ++dir) {
    Region moved = d;
    moved.Offset(dir == 0 ? w : dir == 1 ? -w : 0, dir == 2 ? h : dir == 3 ? -h : 0);
    inner = Region::Combine(inner, moved, RGN_AND);
  }
  backend_->FillRegion(Region::Combine(d, inner, RGN_DIFF), PATCOPY, brush, CurrentAttributes());
  return true;
}

ColorRef Dc::GetPixel(int x, int y) const {
  const Bitmap surface = backend_->Surface();
  const Point d = LPtoDP(Point{x, y});
  // The clip is kept in device pixels, so the test needs the mapped point.
  if (surface.IsNull() || (state_.clip && !state_.clip->Contains(d))) return kClrInvalid;
  return surface.GetPixel(d.x, d.y);
}

ColorRef Dc::SetPixel(int x, int y, ColorRef color) {
  Bitmap surface = backend_->Surface();
  const Point d = LPtoDP(Point{x, y});
  if (!surface.IsNull()) {
    if (state_.clip && !state_.clip->Contains(d)) return kClrInvalid;
    surface.SetPixel(d.x, d.y, color);
    // Read back because the surface may not hold the exact colour, as with a monochrome bitmap.
    return surface.GetPixel(d.x, d.y);
  }
  DrawAttributes a = CurrentAttributes();
  backend_->PatBlt(Rect{d.x, d.y, d.x + 1, d.y + 1}, PATCOPY, Brush::Solid(color), a);
  return DrawnRgb(color);
}

bool Dc::BitBlt(int x, int y, int width, int height, const Dc* source, int xSrc, int ySrc, std::uint32_t rop) {
  // The sizes are equal in logical units only. Each context applies its own mapping, so the copy
  // still stretches when the two scales differ.
  return StretchBlt(x, y, width, height, source, xSrc, ySrc, width, height, rop);
}

bool Dc::StretchBlt(int x, int y, int width, int height, const Dc* source, int xSrc, int ySrc, int widthSrc,
                    int heightSrc, std::uint32_t rop) {
  // Mapping both corners, not the size, makes adjacent blits meet. At 3 pixels per 2 units, widths
  // 0 to 1 and 1 to 2 become 0 to 2 and 2 to 3; scaling each width alone would give 2 and an
  // overlap.
  const Point d0 = LPtoDP(Point{x, y}), d1 = LPtoDP(Point{x + width, y + height});
  const BltRect dest{d0.x, d0.y, d1.x - d0.x, d1.y - d0.y};
  const DrawAttributes a = CurrentAttributes();
  // Handled before the source check, so operations such as PATCOPY work with a null source.
  if (!Rop3UsesSource(rop)) {
    backend_->PatBlt(Rect{d0.x, d0.y, d1.x, d1.y}.Normalized(), rop, state_.brush, a);
    return true;
  }
  if (!source) return false;
  const Bitmap surface = source->backend_->Surface();
  if (surface.IsNull()) return false;
  const Point s0 = source->LPtoDP(Point{xSrc, ySrc}), s1 = source->LPtoDP(Point{xSrc + widthSrc, ySrc + heightSrc});
  const BltRect src{s0.x, s0.y, s1.x - s0.x, s1.y - s0.y};
  // The background colour is the source's, since on the platform it decides which pixels turn
  // white in a colour to monochrome copy.
  backend_->StretchBlt(dest, surface, src, rop, source->state_.bkColor, a);
  return true;
}

bool Dc::StretchBlt(int x, int y, int width, int height, Bitmap&& picture, int xSrc, int ySrc, int widthSrc,
                    int heightSrc, std::uint32_t rop) {
  if (picture.IsNull()) return false;
  const Point d0 = LPtoDP(Point{x, y}), d1 = LPtoDP(Point{x + width, y + height});
  const BltRect dest{d0.x, d0.y, d1.x - d0.x, d1.y - d0.y};
  const Bitmap taken = std::move(picture);
  // The picture's background is white, as that of a new memory DC it would otherwise come from.
  backend_->StretchBlt(dest, taken, BltRect{xSrc, ySrc, widthSrc, heightSrc}, rop, Rgb(255, 255, 255),
                       CurrentAttributes());
  return true;
}

int Dc::SetDIBitsToDevice(int xDest, int yDest, int width, int height, int xSrc, int ySrc, int startScan,
                          int numScans, const Dib& dib) {
  if (width <= 0 || height <= 0 || numScans <= 0 || dib.width <= 0 || dib.AbsHeight() == 0) return 0;
  const int h = dib.AbsHeight();
  const Bitmap picture = dib.ToBitmap();
  if (picture.IsNull()) return 0;
  // Source rows in top-down bitmap rows; a bottom-up DIB counts ySrc and the scans from its bottom.
  int top, scanTop, scanBottom;
  if (dib.TopDown()) {
    top = ySrc;
    scanTop = startScan;
    scanBottom = startScan + numScans;
  } else {
    // With h 100, ySrc 10 and height 20 the wanted rows are 70 to 89. With startScan 0 and
    // numScans 25 the supplied scans are rows 75 to 99.
    top = h - ySrc - height;
    scanTop = h - startScan - numScans;
    scanBottom = h - startScan;
  }
  const int rowFrom = std::max({top, scanTop, 0});
  const int rowTo = std::min({top + height, scanBottom, h});
  if (rowTo <= rowFrom) return 0;
  const Point d = LPtoDP(Point{xDest, yDest});
  // Rows cut from the top push the destination down by as much, so the rest keep their place: in
  // the example above 15 rows are drawn, 5 pixels lower. Only the origin is mapped; sizes stay in
  // pixels.
  const BltRect dest{d.x, d.y + (rowFrom - top), width, rowTo - rowFrom};
  const BltRect src{xSrc, rowFrom, width, rowTo - rowFrom};
  backend_->StretchBlt(dest, picture, src, SRCCOPY, state_.bkColor, CurrentAttributes());
  // Counts the scans supplied within the DIB, not the rows drawn: 25 in that example.
  return std::min(numScans, h - std::max(startScan, 0));
}

int Dc::StretchDIBits(int xDest, int yDest, int widthDest, int heightDest, int xSrc, int ySrc, int widthSrc,
                      int heightSrc, const Dib& dib, std::uint32_t rop) {
  if (dib.width <= 0 || dib.AbsHeight() == 0 || widthSrc == 0 || heightSrc == 0) return 0;
  const Bitmap picture = dib.ToBitmap();
  if (picture.IsNull()) return 0;
  const int h = dib.AbsHeight();
  // Only the starting row is flipped for a bottom-up DIB; a negative heightSrc passes through as a
  // signed extent.
  const int top = dib.TopDown() ? ySrc : h - ySrc - heightSrc;
  const Point d0 = LPtoDP(Point{xDest, yDest}), d1 = LPtoDP(Point{xDest + widthDest, yDest + heightDest});
  const BltRect dest{d0.x, d0.y, d1.x - d0.x, d1.y - d0.y};
  const BltRect src{xSrc, top, widthSrc, heightSrc};
  backend_->StretchBlt(dest, picture, src, rop, state_.bkColor, CurrentAttributes());
  return std::abs(heightSrc);
}

}  // namespace plat

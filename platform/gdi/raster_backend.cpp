#include "platform/gdi/raster_backend.h"

#include "platform/base/row_parts.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/gdi/fill_cache.h"
#include "platform/gdi/pixel_rows.h"
#include "platform/gdi/text_metrics.h"

namespace plat {

namespace {

QImage WrapSurface(Bitmap& bmp) {
  if (!bmp.IsMonochrome())
    return QImage(reinterpret_cast<uchar*>(bmp.Pixels()), bmp.Width(), bmp.Height(),
                  static_cast<qsizetype>(bmp.Width()) * 4, QImage::Format_RGB32);
  // Saved as a colour surface's picture would be, so a saved file does not depend on the depth.
  QImage image(bmp.Width(), bmp.Height(), QImage::Format_RGB32);
  for (int y = 0; y < bmp.Height(); ++y) {
    const std::uint8_t* bits = bmp.MonoRow(y);
    auto* row = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
    for (int x = 0; x < bmp.Width(); ++x) row[x] = (bits[x / 8] & (0x80 >> (x % 8))) ? 0xFFFFFFFFu : 0xFF000000u;
  }
  return image;
}

// A pixel of a surface of either depth as 0xFFRRGGBB (monochrome ones pure black or white), for
// the roads that go pixel by pixel.
std::uint32_t ReadPixel(const Bitmap& b, int x, int y) {
  if (const std::uint8_t* row = b.MonoRow(y)) return (row[x / 8] & (0x80 >> (x % 8))) ? 0xFFFFFFFFu : 0xFF000000u;
  return b.Pixels()[static_cast<std::size_t>(y) * b.Width() + x];
}

// Writes a pixel that is pure black or white on a monochrome surface (what DeviceColor gives
// there), any pixel on a colour one.
void WritePixel(Bitmap& b, int x, int y, std::uint32_t pixel) {
  if (std::uint8_t* row = b.MonoRow(y)) {
    const auto bit = static_cast<std::uint8_t>(0x80 >> (x % 8));
    row[x / 8] = (pixel & 0x00FFFFFFu) ? row[x / 8] | bit : row[x / 8] & ~bit;
    return;
  }
  b.Pixels()[static_cast<std::size_t>(y) * b.Width() + x] = pixel;
}

// What a raster operation with a pen of one device colour does to a monochrome pixel: black and
// white each become black or white, so a span of them is cleared, set, inverted or left alone.
enum class BitOp { kClear, kSet, kInvert, kKeep };
BitOp MonoOp(int rop2, std::uint32_t deviceColor) {
  const bool fromBlack = ApplyRop2(rop2, deviceColor, 0) != 0;
  const bool fromWhite = ApplyRop2(rop2, deviceColor, 0x00FFFFFFu) != 0;
  if (fromBlack == fromWhite) return fromBlack ? BitOp::kSet : BitOp::kClear;
  return fromWhite ? BitOp::kKeep : BitOp::kInvert;
}

// Applies `op` to bits [left, right) of a monochrome row: a byte at a time, the ends masked.
inline void FillBits(std::uint8_t* row, int left, int right, BitOp op) {
  if (left >= right || op == BitOp::kKeep) return;
  const int first = left >> 3, last = (right - 1) >> 3;
  const auto head = static_cast<std::uint8_t>(0xFFu >> (left & 7));
  const auto tail = static_cast<std::uint8_t>(0xFF00u >> (((right - 1) & 7) + 1));
  auto apply = [op](std::uint8_t& b, std::uint8_t mask) {
    if (op == BitOp::kClear) b = static_cast<std::uint8_t>(b & ~mask);
    else if (op == BitOp::kSet) b = static_cast<std::uint8_t>(b | mask);
    else b = static_cast<std::uint8_t>(b ^ mask);
  };
  if (first == last) {
    apply(row[first], head & tail);
    return;
  }
  apply(row[first], head);
  if (op == BitOp::kInvert) {
    for (int i = first + 1; i < last; ++i) row[i] = static_cast<std::uint8_t>(~row[i]);
  } else if (last > first + 1) {
    std::memset(row + first + 1, op == BitOp::kSet ? 0xFF : 0, static_cast<std::size_t>(last - first - 1));
  }
  apply(row[last], tail);
}

template <BitOp kOp, class Word>
inline Word ApplyMask(Word v, Word m) {
  return kOp == BitOp::kClear ? v & ~m : kOp == BitOp::kSet ? v | m : v ^ m;
}

// `mask` (`bytes` of it) applied to a row, eight bytes at a time.
template <BitOp kOp>
void MaskRow(std::uint8_t* row, const std::uint8_t* mask, int bytes) {
  const int words = bytes / 8;
  for (int i = 0; i < words; ++i) {
    std::uint64_t v, m;
    std::memcpy(&v, row + i * 8, 8);
    std::memcpy(&m, mask + i * 8, 8);
    v = ApplyMask<kOp>(v, m);
    std::memcpy(row + i * 8, &v, 8);
  }
  for (int i = words * 8; i < bytes; ++i) row[i] = static_cast<std::uint8_t>(ApplyMask<kOp, unsigned>(row[i], mask[i]));
}

// The bits of `region` moved by `offset` on a monochrome surface. A band of several spans over
// several rows (a symbol's bars, a row of modules) is first made into a mask of its row, which
// then goes onto each row eight bytes at a time: a span costs more to set up than its bits. Rows
// lie a row's bytes apart, so the row a few further down is asked for while one is written.
template <BitOp kOp>
void FillRegionBits(Bitmap& surface, const Region& region, Point offset) {
  constexpr int kAhead = 3;
  const std::size_t stride = static_cast<std::size_t>(surface.WidthBytes());
  const int height = surface.Height();
  std::vector<std::uint8_t> mask;
  for (const Region::Band& band : region.Bands()) {
    const int first = (band.spans.front().left + offset.x) >> 3;
    const int bytes = ((band.spans.back().right + offset.x - 1) >> 3) + 1 - first;
    const bool masked = band.spans.size() > 1 && band.bottom - band.top > 1;
    if (masked) {
      mask.assign(static_cast<std::size_t>(bytes), 0);
      for (const Region::Span& s : band.spans)
        FillBits(mask.data(), s.left + offset.x - first * 8, s.right + offset.x - first * 8, BitOp::kSet);
    }
    std::uint8_t* row = surface.MonoRow(band.top + offset.y);
    for (int y = band.top + offset.y; y < band.bottom + offset.y; ++y, row += stride) {
      if (y + kAhead < height) {
        __builtin_prefetch(row + kAhead * stride + first, 1, 3);
        __builtin_prefetch(row + kAhead * stride + first + bytes - 1, 1, 3);
      }
      if (masked) {
        MaskRow<kOp>(row + first, mask.data(), bytes);
      } else {
        for (const Region::Span& s : band.spans) FillBits(row, s.left + offset.x, s.right + offset.x, kOp);
      }
    }
  }
}

void FillRegionBits(Bitmap& surface, const Region& region, Point offset, BitOp op) {
  switch (op) {
    case BitOp::kClear: FillRegionBits<BitOp::kClear>(surface, region, offset); return;
    case BitOp::kSet: FillRegionBits<BitOp::kSet>(surface, region, offset); return;
    case BitOp::kInvert: FillRegionBits<BitOp::kInvert>(surface, region, offset); return;
    case BitOp::kKeep: return;
  }
}

int RoundFix(std::int32_t v) { return (v + 8) >> 4; }

// `n` pixels set to one value, whole vectors at a store: bars and modules are filled by the hundred
// million, and single-pixel stores stall on the page's cache misses. The last vector of a span
// ends at its end, overlapping the one before, so no span has a tail of single pixels.
template <class Vector>
inline void FillPixels(std::uint32_t* p, std::ptrdiff_t n, std::uint32_t pixel) {
  constexpr std::ptrdiff_t kWide = sizeof(Vector) / 4;
  using Four = std::uint32_t __attribute__((vector_size(16)));
  if (n >= kWide) {
    Vector v;
    for (std::ptrdiff_t i = 0; i < kWide; ++i) v[i] = pixel;
    std::uint32_t* const last = p + n - kWide;
    for (; p < last; p += kWide) std::memcpy(p, &v, sizeof v);
    std::memcpy(last, &v, sizeof v);
  } else if (n >= 4) {
    const Four four = {pixel, pixel, pixel, pixel};
    std::memcpy(p, &four, sizeof four);
    std::memcpy(p + n - 4, &four, sizeof four);
  } else {
    for (; n > 0; --n) *p++ = pixel;
  }
}

using Eight = std::uint32_t __attribute__((vector_size(32)));
constexpr int kAhead = 2;

// The pixels of `region` moved by `offset` in one pixel value. The lines a row a little further
// down will write are asked for while a row is written: a symbol's rows lie a page width apart,
// each on memory the cache no longer holds, and waiting for each row's first lines in turn costs
// most of the time. Processors with 32-byte stores take half the stores; the others store 16
// bytes twice.
__attribute__((target_clones("avx2", "default"))) void FillRegionRows(std::uint32_t* pixels, std::size_t stride,
                                                                      const Region& region, Point offset,
                                                                      std::uint32_t pixel) {
  const std::vector<Region::Band>& bands = region.Bands();
  std::uint32_t* const origin = pixels + offset.x;
  for (auto band = bands.begin(); band != bands.end(); ++band)
    for (int y = band->top; y < band->bottom; ++y) {
      const int ahead = y + kAhead;
      const auto next = std::next(band);
      const Region::Band* to = ahead < band->bottom ? &*band
                               : next != bands.end() && ahead >= next->top && ahead < next->bottom ? &*next
                                                                                                   : nullptr;
      if (to != nullptr) {
        // Each cache line once, however many spans share it.
        const auto* row = reinterpret_cast<const char*>(origin + static_cast<std::size_t>(ahead + offset.y) * stride);
        std::uintptr_t done = 0;
        for (const Region::Span& s : to->spans) {
          std::uintptr_t line = std::max(reinterpret_cast<std::uintptr_t>(row + s.left * 4) >> 6, done + 1);
          const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(row + (s.right - 1) * 4) >> 6;
          for (; line <= end; ++line) __builtin_prefetch(reinterpret_cast<const void*>(line << 6), 1, 3);
          done = std::max(done, end);
        }
      }
      std::uint32_t* row = origin + static_cast<std::size_t>(y + offset.y) * stride;
      for (const Region::Span& s : band->spans) FillPixels<Eight>(row + s.left, s.right - s.left, pixel);
    }
}

// The device pixel a pattern brush gives at (x, y); false where a hatch leaves the pixel alone.
bool BrushPixel(const Brush& brush, const DrawAttributes& a, int x, int y, ColorRef& out) {
  if (brush.style == BS_HATCHED) {
    const std::uint8_t row = HatchRow(brush.hatch, y - a.brushOrigin.y);
    if (row & (0x80 >> ((x - a.brushOrigin.x) & 7))) {
      out = DrawnRgb(brush.color);
      return true;
    }
    if (a.bkMode != OPAQUE) return false;
    out = DrawnRgb(a.bkColor);
    return true;
  }
  out = DrawnRgb(brush.color);
  return true;
}

// A path that is one closed axis-aligned box with its corners on whole pixels, as rectangles,
// frames and sizing handles give: its pixels follow from the box without walking or scanning.
bool WholePixelBox(const DevicePath& path, Rect& box) {
  if (path.Size() != 4 || path.types[0] != PT_MOVETO || path.types[1] != PT_LINETO || path.types[2] != PT_LINETO ||
      path.types[3] != (PT_LINETO | PT_CLOSEFIGURE))
    return false;
  const FixPoint* p = path.points.data();
  for (int i = 0; i < 4; ++i)
    if ((p[i].x & 15) || (p[i].y & 15)) return false;
  // Clockwise or counter-clockwise: each side keeps one coordinate.
  const bool horizontalFirst = p[0].y == p[1].y && p[1].x == p[2].x && p[2].y == p[3].y && p[3].x == p[0].x;
  const bool verticalFirst = p[0].x == p[1].x && p[1].y == p[2].y && p[2].x == p[3].x && p[3].y == p[0].y;
  if (!horizontalFirst && !verticalFirst) return false;
  box = Rect{std::min(p[0].x, p[2].x) >> 4, std::min(p[0].y, p[2].y) >> 4, std::max(p[0].x, p[2].x) >> 4,
             std::max(p[0].y, p[2].y) >> 4};
  return box.right > box.left && box.bottom > box.top;
}

}  // namespace

RasterBackend::RasterBackend(Bitmap surface) : surface_(std::move(surface)) {
  caps_ = DeviceCaps::ForPixels(surface_.Width(), surface_.Height());
  caps_.bitsPixel = surface_.IsMonochrome() ? 1 : 32;
}

RasterBackend::RasterBackend(const ThreeBytePixels& rows) : rows_(rows) {
  caps_ = DeviceCaps::ForPixels(rows_.width, rows_.height);
  caps_.bitsPixel = 24;
}

DeviceCaps RasterBackend::Caps() const { return caps_; }
void RasterBackend::SetCaps(const DeviceCaps& caps) { caps_ = caps; }
Rect RasterBackend::Bounds() const {
  return rows_.scan0 ? Rect{0, 0, rows_.width, rows_.height} : Rect{0, 0, surface_.Width(), surface_.Height()};
}

bool RasterBackend::SelectSurface(const Bitmap& bitmap) {
  if (bitmap.IsNull()) return false;
  surface_ = bitmap;
  rows_ = {};
  const int dpiX = caps_.logPixelsX, dpiY = caps_.logPixelsY;
  caps_ = DeviceCaps::ForPixels(bitmap.Width(), bitmap.Height(), dpiX, dpiY);
  caps_.bitsPixel = bitmap.IsMonochrome() ? 1 : 32;
  return true;
}

bool RasterBackend::SaveImage(const std::string& fileName) const {
  Bitmap copy = surface_;
  if (copy.IsNull()) return false;
  return WrapSurface(copy).save(QString::fromStdString(fileName));
}

std::uint32_t RasterBackend::DeviceColor(ColorRef c) const {
  c = DrawnRgb(c);
  return surface_.IsMonochrome() ? ToMonochrome(c) : c;
}

Rect RasterBackend::ScanLimit(const DrawAttributes& attrs) const {
  const Rect bounds = Bounds();
  return attrs.clip ? Rect::Intersection(bounds, attrs.clip->Box()) : bounds;
}

bool RasterBackend::Uncut(const Rect& box, const DrawAttributes& attrs) const {
  return Rect::Intersection(box, Bounds()) == box && (!attrs.clip || attrs.clip->HoldsRect(box));
}

Region RasterBackend::Clipped(const Region& region, const DrawAttributes& attrs) const {
  return Clipped(Region(region), attrs);
}

Region RasterBackend::Clipped(Region&& region, const DrawAttributes& attrs) const {
  const Rect box = region.Box();
  // Most shapes lie on the surface and inside the clip (a band, a frame): nothing to cut.
  if (Uncut(box, attrs)) return std::move(region);
  Region r = region.CropTo(Bounds());
  if (attrs.clip) r = Region::Combine(r, *attrs.clip, RGN_AND);
  return r;
}

std::uint32_t RasterBackend::PixelAt(int x, int y) const {
  if (!rows_.scan0) return ReadPixel(surface_, x, y);
  std::uint32_t pixel = 0;
  ReadThreeBytePixels(ThreeByteAt(x, y), &pixel, 1, rows_.rgbOrder);
  return pixel;
}

void RasterBackend::SetPixelAt(int x, int y, std::uint32_t pixel) {
  if (!rows_.scan0) {
    WritePixel(surface_, x, y, pixel);
    return;
  }
  WriteThreeBytePixels(ThreeByteAt(x, y), &pixel, 1, rows_.rgbOrder);
}

void RasterBackend::PlotPixel(int x, int y, std::uint32_t color, int rop2, const Region* clip) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  if (clip && !clip->Contains({x, y})) return;
  if (!pixels_) {
    SetPixelAt(x, y, ToPixel(ApplyRop2(rop2, color, FromPixel(PixelAt(x, y)))));
    return;
  }
  std::uint32_t& px = pixels_[static_cast<std::size_t>(y) * width_ + x];
  const std::uint32_t dst = FromPixel(px);
  px = ToPixel(rop2 == R2_COPYPEN ? color : ApplyRop2(rop2, color, dst));
}

namespace {

// The pixel a raster operation that ignores the destination writes: true for copy, black and
// white.
bool PlainPixel(int rop2, std::uint32_t deviceColor, std::uint32_t& pixel) {
  if (rop2 != R2_COPYPEN && rop2 != R2_BLACK && rop2 != R2_WHITE) return false;
  pixel = ToPixel(rop2 == R2_BLACK ? 0 : rop2 == R2_WHITE ? Rgb(255, 255, 255) : deviceColor);
  return true;
}

// One pixel value as 3-byte pixels, written a span at a time: a short span's pixels but the last
// as 4-byte stores whose spare byte the next pixel writes again, a long span's as 16 pixels (48
// bytes, whole pixels) at a store, its last 16 ending at its end.
class ThreeBytePattern {
 public:
  ThreeBytePattern(std::uint32_t pixel, bool rgbOrder) {
    const auto r = static_cast<std::uint8_t>(pixel >> 16), g = static_cast<std::uint8_t>(pixel >> 8),
               b = static_cast<std::uint8_t>(pixel);
    bytes_[0] = rgbOrder ? r : b;
    bytes_[1] = g;
    bytes_[2] = rgbOrder ? b : r;
    for (std::size_t i = 3; i < sizeof bytes_; ++i) bytes_[i] = bytes_[i - 3];
    std::memcpy(&word_, bytes_, 4);
  }
  void Fill(std::uint8_t* p, int n) const {
    if (n <= 0) return;
    if (n >= kBlock) {
      std::uint8_t* const last = p + std::ptrdiff_t{n - kBlock} * 3;
      for (; p < last; p += sizeof bytes_) std::memcpy(p, bytes_, sizeof bytes_);
      std::memcpy(last, bytes_, sizeof bytes_);
      return;
    }
    for (int i = 1; i < n; ++i, p += 3) std::memcpy(p, &word_, 4);
    p[0] = bytes_[0];
    p[1] = bytes_[1];
    p[2] = bytes_[2];
  }

 private:
  static constexpr int kBlock = 16;
  std::uint8_t bytes_[kBlock * 3];
  std::uint32_t word_ = 0;
};

}  // namespace

void RasterBackend::FillRows(const Rect& box, std::uint32_t deviceColor, int rop2) {
  const int width = box.right - box.left;
  if (width <= 0 || box.bottom <= box.top) return;
  if (surface_.IsMonochrome()) {
    const BitOp op = MonoOp(rop2, deviceColor);
    for (int y = box.top; y < box.bottom; ++y) FillBits(surface_.MonoRow(y), box.left, box.right, op);
    return;
  }
  if (rows_.scan0) {
    std::uint8_t* row = ThreeByteAt(box.left, box.top);
    if (std::uint32_t pixel; PlainPixel(rop2, deviceColor, pixel)) {
      const ThreeBytePattern pattern(pixel, rows_.rgbOrder);
      for (int y = box.top; y < box.bottom; ++y, row += rows_.delta) pattern.Fill(row, width);
      return;
    }
    for (int y = box.top; y < box.bottom; ++y)
      for (int x = box.left; x < box.right; ++x)
        SetPixelAt(x, y, ToPixel(ApplyRop2(rop2, deviceColor, FromPixel(PixelAt(x, y)))));
    return;
  }
  const std::size_t stride = static_cast<std::size_t>(surface_.Width());
  std::uint32_t* row = surface_.Pixels() + static_cast<std::size_t>(box.top) * stride + box.left;
  if (std::uint32_t pixel; PlainPixel(rop2, deviceColor, pixel)) {
    for (int y = box.top; y < box.bottom; ++y, row += stride) FillPixels<Eight>(row, width, pixel);
    return;
  }
  for (int y = box.top; y < box.bottom; ++y, row += stride) {
    std::uint32_t* px = row;
    for (int x = 0; x < width; ++x, ++px) *px = ToPixel(ApplyRop2(rop2, deviceColor, FromPixel(*px)));
  }
}

void RasterBackend::FillSolid(const Region& clipped, ColorRef color, int rop2, Point offset) {
  if (clipped.IsEmpty() || rop2 == R2_NOP) return;
  const std::uint32_t c = DeviceColor(color);
  if (surface_.IsMonochrome()) {
    FillRegionBits(surface_, clipped, offset, MonoOp(rop2, c));
    return;
  }
  if (std::uint32_t pixel; rows_.scan0 && PlainPixel(rop2, c, pixel)) {
    const ThreeBytePattern pattern(pixel, rows_.rgbOrder);
    for (const Region::Band& band : clipped.Bands())
      for (int y = band.top + offset.y; y < band.bottom + offset.y; ++y) {
        std::uint8_t* row = ThreeByteAt(0, y);
        for (const Region::Span& s : band.spans)
          pattern.Fill(row + std::ptrdiff_t{s.left + offset.x} * 3, s.right - s.left);
      }
    return;
  }
  if (std::uint32_t pixel; PlainPixel(rop2, c, pixel)) {
    // Row by row with one pixel value: shape outlines are mostly spans of a pixel or two, each
    // worth no more than its stores.
    FillRegionRows(surface_.Pixels(), static_cast<std::size_t>(surface_.Width()), clipped, offset, pixel);
    return;
  }
  // Each pixel is touched once, so a band's spans may be filled column block by column block.
  for (const Region::Band& band : clipped.Bands())
    for (const Region::Span& s : band.spans)
      FillRows(Rect{s.left + offset.x, band.top + offset.y, s.right + offset.x, band.bottom + offset.y}, c, rop2);
}

void RasterBackend::FillMoved(const Region& region, Point offset, ColorRef color, int rop2,
                              const DrawAttributes& attrs) {
  Rect box = region.Box();
  box.Offset(offset.x, offset.y);
  if (Uncut(box, attrs)) {
    // Nothing cuts it: the region is filled where it goes without a moved copy, which a shape
    // kept in the fill cache (a glyph) would otherwise cost at every fill.
    FillSolid(region, color, rop2, offset);
    return;
  }
  Region placed = region;
  placed.Offset(offset.x, offset.y);
  FillSolid(Clipped(std::move(placed), attrs), color, rop2);
}

void RasterBackend::FillBoxes(std::initializer_list<Rect> boxes, ColorRef color, int rop2,
                              const DrawAttributes& attrs) {
  if (rop2 == R2_NOP) return;
  if (attrs.clip && attrs.clip->Kind() == COMPLEXREGION) {
    for (const Rect& box : boxes) FillSolid(Clipped(Region::FromRect(box), attrs), color, rop2);
    return;
  }
  // Without a clip, or with one rectangle of it, no region is needed: frames and sizing handles
  // come by the thousand.
  const std::uint32_t c = DeviceColor(color);
  const Rect limit = ScanLimit(attrs);
  for (const Rect& box : boxes) FillRows(Rect::Intersection(box, limit), c, rop2);
}

void RasterBackend::FillBrush(const Region& clipped, std::uint32_t rop3, const Brush& brush,
                              const DrawAttributes& attrs) {
  const std::uint8_t index = Rop3Index(rop3);
  if (clipped.IsEmpty() || index == 0xAA) return;  // 0xAA leaves the destination
  if (Rop3UsesPattern(rop3) && brush.IsNull()) return;
  if (brush.style == BS_SOLID || !Rop3UsesPattern(rop3)) {
    // Solid pattern: the operation is the same for every pixel.
    switch (index) {
      case 0xF0: FillSolid(clipped, brush.color, R2_COPYPEN); return;
      case 0x00: FillSolid(clipped, 0, R2_BLACK); return;
      case 0xFF: FillSolid(clipped, 0, R2_WHITE); return;
      case 0x55: FillSolid(clipped, 0, R2_NOT); return;
      case 0x5A: FillSolid(clipped, brush.color, R2_XORPEN); return;
      default: break;
    }
  }
  for (const Region::Band& band : clipped.Bands())
    for (int y = band.top; y < band.bottom; ++y)
      for (const Region::Span& s : band.spans)
        for (int x = s.left; x < s.right; ++x) {
          ColorRef pat = 0;
          if (!BrushPixel(brush, attrs, x, y, pat)) continue;
          SetPixelAt(x, y, ToPixel(ApplyRop3(index, DeviceColor(pat), 0, FromPixel(PixelAt(x, y)))));
        }
}

namespace {

// The pixels of a cosmetic line from `from` towards `to` on a surface of that size, in the order
// drawn: visit(x, y, on), `on` false in the gaps of the dash pattern. Answers the style offset
// the next segment goes on with.
template <class Visit>
int WalkLine(Point from, Point to, int styleOffset, const std::vector<int>& pattern, int width, int height,
             Visit visit) {
  int patternLength = 0;
  for (int v : pattern) patternLength += v;
  // Bresenham from `from` towards `to`; the end pixel belongs to the next segment.
  constexpr long long kFar = 1 << 22;
  if (std::llabs(static_cast<long long>(to.x) - from.x) > kFar || std::llabs(static_cast<long long>(to.y) - from.y) > kFar) {
    // Far beyond any surface: cut the segment to the surface (with a margin) first, so that the
    // walk stays short. Only lines no drawing code makes get here.
    double t0 = 0, t1 = 1;
    const double fx = from.x, fy = from.y, dxd = static_cast<double>(to.x) - from.x, dyd = static_cast<double>(to.y) - from.y;
    const double lo[2] = {-2.0, -2.0}, hi[2] = {width + 2.0, height + 2.0};
    const double p0[2] = {fx, fy}, d[2] = {dxd, dyd};
    for (int k = 0; k < 2; ++k) {
      if (d[k] == 0) {
        if (p0[k] < lo[k] || p0[k] > hi[k]) return styleOffset;
        continue;
      }
      double a = (lo[k] - p0[k]) / d[k], b = (hi[k] - p0[k]) / d[k];
      if (a > b) std::swap(a, b);
      t0 = std::max(t0, a);
      t1 = std::min(t1, b);
    }
    if (t0 >= t1) return styleOffset;
    from = {static_cast<int>(std::lround(fx + dxd * t0)), static_cast<int>(std::lround(fy + dyd * t0))};
    to = {static_cast<int>(std::lround(fx + dxd * t1)), static_cast<int>(std::lround(fy + dyd * t1))};
  }
  // Walk the major axis; the minor coordinate is the exact one rounded to the nearest pixel,
  // halves going to the smaller coordinate, as the platform's lines do. The end pixel belongs to
  // the next segment.
  const long long dx = static_cast<long long>(to.x) - from.x, dy = static_cast<long long>(to.y) - from.y;
  const bool xMajor = std::llabs(dx) >= std::llabs(dy);
  const long long steps = xMajor ? std::llabs(dx) : std::llabs(dy);
  const long long minorDelta = xMajor ? dy : dx;
  const int majorStep = (xMajor ? dx : dy) > 0 ? 1 : -1;
  auto roundHalfDown = [](long long p, long long q) {  // nearest integer to p / q, halves down; q > 0
    const long long n = 2 * p - q, d = 2 * q;
    return n >= 0 ? (n + d - 1) / d : -((-n) / d);
  };
  int offset = styleOffset;
  for (long long i = 0; i < steps; ++i) {
    const int major = static_cast<int>((xMajor ? from.x : from.y) + majorStep * i);
    const int minor = static_cast<int>((xMajor ? from.y : from.x) + roundHalfDown(i * minorDelta, steps));
    const int x = xMajor ? major : minor;
    const int y = xMajor ? minor : major;
    bool on = true;
    if (patternLength > 0) {
      int pos = offset % patternLength;
      for (std::size_t k = 0; k < pattern.size(); ++k) {
        if (pos < pattern[k]) { on = (k % 2) == 0; break; }
        pos -= pattern[k];
      }
    }
    visit(x, y, on);
    ++offset;
  }
  return offset;
}

// The ends of a flattened figure's one-pixel segments: its points rounded to whole pixels, a
// closed figure back to its start.
std::vector<Point> SegmentEnds(const Figure& f) {
  std::vector<Point> pts;
  pts.reserve(f.points.size() + 1);
  for (const Figure::Vec& v : f.points)
    pts.push_back({RoundFix(static_cast<std::int32_t>(std::lround(v.x * 16))),
                   RoundFix(static_cast<std::int32_t>(std::lround(v.y * 16)))});
  if (f.closed) pts.push_back(pts.front());
  return pts;
}

// A solid cosmetic outline's pixels as a region: each figure's segments walked as LineTo draws
// them.
Region OutlinePixels(const DevicePath& path, int width, int height) {
  std::vector<Point> pixels;
  for (const Figure& f : FlattenToFigures(path)) {
    const std::vector<Point> pts = SegmentEnds(f);
    for (std::size_t i = 0; i + 1 < pts.size(); ++i)
      WalkLine(pts[i], pts[i + 1], 0, {}, width, height, [&](int x, int y, bool) { pixels.push_back({x, y}); });
  }
  std::sort(pixels.begin(), pixels.end(), [](Point a, Point b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
  // Each row's runs of neighbouring pixels as one rectangle.
  std::vector<std::vector<FixPoint>> runs;
  for (std::size_t i = 0; i < pixels.size();) {
    std::size_t j = i + 1;
    while (j < pixels.size() && pixels[j].y == pixels[i].y && pixels[j].x <= pixels[j - 1].x + 1) ++j;
    const int left = pixels[i].x * 16, right = (pixels[j - 1].x + 1) * 16, top = pixels[i].y * 16, bottom = top + 16;
    runs.push_back({{left, top}, {right, top}, {right, bottom}, {left, bottom}});
    i = j;
  }
  return Region::FromContours(runs, WINDING);
}

}  // namespace

int RasterBackend::LineTo(Point from, Point to, int styleOffset, const DrawAttributes& attrs) {
  pixels_ = rows_.scan0 ? nullptr : surface_.Pixels();
  width_ = Bounds().Width();
  height_ = Bounds().Height();
  const Region* clip = attrs.clip.get();
  const std::uint32_t color = DeviceColor(attrs.pen.color);
  const std::uint32_t gap = DeviceColor(attrs.bkColor);
  return WalkLine(from, to, styleOffset, CosmeticDashPattern(attrs.pen.style), width_, height_,
                  [&](int x, int y, bool on) {
                    if (on) PlotPixel(x, y, color, attrs.rop2, clip);
                    else if (attrs.bkMode == OPAQUE) PlotPixel(x, y, gap, attrs.rop2, clip);
                  });
}

void RasterBackend::StrokePath(const DevicePath& path, const DrawAttributes& attrs) {
  if (attrs.pen.IsNull() || path.IsEmpty()) return;
  if (attrs.cosmeticPen) {
    if (attrs.rop2 == R2_COPYPEN && CosmeticDashPattern(attrs.pen.style).empty()) {
      if (Rect box; WholePixelBox(path, box)) {
        StrokeWholeBox(box, attrs);
        return;
      }
      // Drawn over and over in one colour, a solid outline covers a set of pixels whatever the
      // order: that set moves with the shape (glyph outlines come from the cache).
      const FillRegionCache::Fill covered =
          FillRegionCache::Shared().Covered(path, FillRegionCache::kCosmeticOutline, ScanLimit(attrs), [&] {
            return OutlinePixels(path, Bounds().Width(), Bounds().Height());
          });
      FillMoved(*covered.region, {covered.dx, covered.dy}, attrs.pen.color, R2_COPYPEN, attrs);
      return;
    }
    for (const Figure& f : FlattenToFigures(path)) {
      int offset = 0;
      const std::vector<Point> pts = SegmentEnds(f);
      for (std::size_t i = 0; i + 1 < pts.size(); ++i) offset = LineTo(pts[i], pts[i + 1], offset, attrs);
    }
    return;
  }
  StrokeShape shape;
  shape.width = attrs.penWidth;
  shape.cap = attrs.pen.EndCap();
  shape.join = attrs.pen.Join();
  shape.style = attrs.pen.extended ? attrs.pen.Style() : PS_SOLID;
  const Rect limit = ScanLimit(attrs);
  Region area = Region::FromContours(WidenToContours(path, shape), WINDING, &limit);
  FillSolid(Clipped(std::move(area), attrs), attrs.pen.color, attrs.rop2);
}

void RasterBackend::StrokeWholeBox(const Rect& box, const DrawAttributes& attrs) {
  // The walked pixels: the box's border, both far edges included.
  const int l = box.left, t = box.top, r = box.right + 1, b = box.bottom + 1;
  FillBoxes({{l, t, r, t + 1}, {l, t + 1, l + 1, b - 1}, {r - 1, t + 1, r, b - 1}, {l, b - 1, r, b}}, attrs.pen.color,
            R2_COPYPEN, attrs);
}

bool RasterBackend::StrokeAndFillBox(const Rect& box, const DrawAttributes& attrs) {
  // Only what the path road would fill and stroke from the box alone.
  if (box.right <= box.left || box.bottom <= box.top || attrs.rop2 != R2_COPYPEN) return false;
  const bool outline = !attrs.pen.IsNull();
  if (outline && !(attrs.cosmeticPen && CosmeticDashPattern(attrs.pen.style).empty())) return false;
  if (!attrs.brush.IsNull() && attrs.brush.style != BS_SOLID) return false;
  const std::size_t stride = static_cast<std::size_t>(surface_.Width());
  if (outline && !attrs.brush.IsNull() && !attrs.clip && !surface_.IsMonochrome() && box.left >= 0 && box.top >= 0 &&
      box.right < static_cast<int>(stride) && box.bottom < surface_.Height()) {
    // A framed box wholly on the surface (its outline takes both far edges), as every sizing
    // handle is: each pixel written once, row by row, with what the fill and then the outline
    // would leave there.
    const std::uint32_t pen = ToPixel(DeviceColor(attrs.pen.color)), fill = ToPixel(DeviceColor(attrs.brush.color));
    const int width = box.right + 1 - box.left;
    std::uint32_t* row = surface_.Pixels() + static_cast<std::size_t>(box.top) * stride + box.left;
    std::fill_n(row, width, pen);
    for (int y = box.top + 1; y < box.bottom; ++y) {
      row += stride;
      row[0] = pen;
      std::fill_n(row + 1, width - 2, fill);
      row[width - 1] = pen;
    }
    std::fill_n(row + stride, width, pen);
    return true;
  }
  if (!attrs.brush.IsNull()) FillBoxes({box}, attrs.brush.color, attrs.rop2, attrs);
  if (outline) StrokeWholeBox(box, attrs);
  return true;
}

void RasterBackend::FillPath(const DevicePath& path, const DrawAttributes& attrs) {
  if (attrs.brush.IsNull() || path.IsEmpty()) return;
  const Rect limit = ScanLimit(attrs);
  if (Rect box; attrs.brush.style == BS_SOLID && WholePixelBox(path, box)) {
    FillBoxes({box}, attrs.brush.color, attrs.rop2, attrs);
    return;
  }
  const FillRegionCache::Fill covered = FillRegionCache::Shared().Covered(
      path, attrs.polyFillMode, limit,
      [&] { return Region::FromContours(FillContours(path), attrs.polyFillMode, &limit); });
  if (attrs.brush.style == BS_SOLID) {
    FillMoved(*covered.region, {covered.dx, covered.dy}, attrs.brush.color, attrs.rop2, attrs);
    return;
  }
  Region placed = *covered.region;
  placed.Offset(covered.dx, covered.dy);
  const Region area = Clipped(std::move(placed), attrs);
  for (const Region::Band& band : area.Bands())
    for (int y = band.top; y < band.bottom; ++y)
      for (const Region::Span& s : band.spans)
        for (int x = s.left; x < s.right; ++x) {
          ColorRef pat = 0;
          if (!BrushPixel(attrs.brush, attrs, x, y, pat)) continue;
          SetPixelAt(x, y, ToPixel(ApplyRop2(attrs.rop2, DeviceColor(pat), FromPixel(PixelAt(x, y)))));
        }
}

bool RasterBackend::TextOut(Point origin, const std::u16string& text, const std::vector<int>& dx,
                            const DrawAttributes& attrs) {
  const std::optional<DeviceRun> run = LayoutDeviceRun(origin, text, dx, attrs);
  if (!run) return false;
  const std::vector<PlacedGlyph> glyphs = HintedRun(*run);
  if (glyphs.empty() && !run->run.glyphs.empty()) return false;
  // Text is drawn in its colour whatever the raster operation, as the outlines it stands for.
  for (const PlacedGlyph& g : glyphs)
    if (!g.pixels->IsEmpty()) FillMoved(*g.pixels, g.at, attrs.textColor, R2_COPYPEN, attrs);
  return true;
}

void RasterBackend::PatBlt(const Rect& rect, std::uint32_t rop, const Brush& brush, const DrawAttributes& attrs) {
  FillBrush(Clipped(Region::FromRect(rect), attrs), rop, brush, attrs);
}

void RasterBackend::FillRegion(const Region& region, std::uint32_t rop, const Brush& brush,
                               const DrawAttributes& attrs) {
  // A region on the surface with nothing to cut it (a symbol's bars) is filled as it is, without
  // a copy of its bands.
  const Rect box = region.Box();
  if (!attrs.clip && Rect::Intersection(box, Bounds()) == box) {
    FillBrush(region, rop, brush, attrs);
    return;
  }
  FillBrush(Clipped(region, attrs), rop, brush, attrs);
}

namespace {

// The source pixels one destination pixel covers along an axis: destination pixel i of `d`
// covers `count` (at least one) source pixels from i * s / d.
struct Cover {
  int first = 0;
  int count = 1;
};
Cover CoverOf(int i, int s, int d) {
  const int first = static_cast<int>(static_cast<long long>(i) * s / d);
  return {first, std::max(1, static_cast<int>(static_cast<long long>(i + 1) * s / d) - first)};
}

// Stretches of more source pixels than this (about a 360 x 360 picture) are split over threads.
constexpr std::size_t kMinStretchWorkPerThread = std::size_t{1} << 17;
constexpr int kMaxStretchThreads = 4;

// A stretched copy of colour pixels onto colour pixels from wholly inside the source: the source
// columns of each destination column of the area are found once, so each row is walked without a
// division or a bounds check per pixel. `combine` gives the 0x00RRGGBB a destination pixel shows
// from the source pixels it covers (`rows` rows of `srcW` pixels from `at`, `count` of them a row);
// pixel values and colour references only order their channels differently, which AND, OR and a
// channel's average leave alone.
template <class Combine>
void StretchColourRows(const Region& area, const Rect& destRect, bool flipX, bool flipY, int dw, int dh, int sw,
                       int sh, int sx0, int sy0, const std::uint32_t* spx, int srcW, std::uint32_t* pixels, int w,
                       std::uint8_t rop3, Combine combine) {
  const Rect box = area.Box();
  std::vector<Cover> columns(static_cast<std::size_t>(box.Width()));
  for (int x = box.left; x < box.right; ++x) {
    const int rx = x - destRect.left;
    Cover c = CoverOf(flipX ? dw - 1 - rx : rx, sw, dw);
    c.first += sx0;
    columns[static_cast<std::size_t>(x - box.left)] = c;
  }
  // Each row is made from the source alone: a large stretch is split by rows over a few threads.
  const std::size_t work = static_cast<std::size_t>(box.Width()) * static_cast<std::size_t>(box.Height()) *
                           static_cast<std::size_t>(std::max(1, sw / std::max(dw, 1))) *
                           static_cast<std::size_t>(std::max(1, sh / std::max(dh, 1)));
  ForEachRowPart(box.Height(), WorkParts(work, kMinStretchWorkPerThread, kMaxStretchThreads), 1,
                 [&](int, int first, int count) {
    const int top = box.top + first, bottom = top + count;
    for (const Region::Band& band : area.Bands())
      for (int y = std::max(band.top, top); y < std::min(band.bottom, bottom); ++y) {
        const int ry = y - destRect.top;
        const Cover rows = CoverOf(flipY ? dh - 1 - ry : ry, sh, dh);
        const std::uint32_t* from = spx + static_cast<std::size_t>(sy0 + rows.first) * srcW;
        std::uint32_t* to = pixels + static_cast<std::size_t>(y) * w;
        for (const Region::Span& s : band.spans) {
          const Cover* c = columns.data() + (s.left - box.left);
          if (rop3 == 0xCC) {
            for (int x = s.left; x < s.right; ++x, ++c) to[x] = 0xFF000000u | combine(from + c->first, c->count, rows.count);
          } else {
            for (int x = s.left; x < s.right; ++x, ++c)
              to[x] = 0xFF000000u | ApplyRop3(rop3, 0, combine(from + c->first, c->count, rows.count), to[x] & 0x00FFFFFFu);
          }
        }
      }
  });
}

}  // namespace

void RasterBackend::StretchBlt(const BltRect& dest, const Bitmap& source, const BltRect& src, std::uint32_t rop,
                               ColorRef srcBkColor, const DrawAttributes& attrs) {
  if (dest.width == 0 || dest.height == 0) return;
  const bool usesSource = Rop3UsesSource(rop);
  if (usesSource && (source.IsNull() || src.width == 0 || src.height == 0)) return;
  const Rect destRect = Rect{dest.x, dest.y, dest.x + dest.width, dest.y + dest.height}.Normalized();
  const Region area = Clipped(Region::FromRect(destRect), attrs);
  if (area.IsEmpty()) return;
  if (rows_.scan0) {
    // Blits go over rows of 32-bit pixels: on 3-byte pixels they draw on a 32-bit copy of the
    // part they reach, moved to its corner.
    const Rect box = area.Box();
    const int w = box.Width();
    Bitmap part = Bitmap::Create(w, box.Height(), 32);
    for (int y = box.top; y < box.bottom; ++y)
      ReadThreeBytePixels(ThreeByteAt(box.left, y), part.Pixels() + static_cast<std::size_t>(y - box.top) * w, w,
                          rows_.rgbOrder);
    DrawAttributes moved = attrs;
    Region clip = area;
    clip.Offset(-box.left, -box.top);
    moved.clip = std::make_shared<const Region>(std::move(clip));
    moved.brushOrigin = {attrs.brushOrigin.x - box.left, attrs.brushOrigin.y - box.top};
    RasterBackend(part).StretchBlt(BltRect{dest.x - box.left, dest.y - box.top, dest.width, dest.height}, source, src,
                                   rop, srcBkColor, moved);
    for (int y = box.top; y < box.bottom; ++y)
      WriteThreeBytePixels(ThreeByteAt(box.left, y), part.Pixels() + static_cast<std::size_t>(y - box.top) * w, w,
                           rows_.rgbOrder);
    return;
  }
  if (!usesSource) {
    FillBrush(area, rop, attrs.brush, attrs);
    return;
  }
  const std::uint8_t index = Rop3Index(rop);
  // Mirroring: a sign difference between the destination and source extents flips that axis.
  const bool flipX = (dest.width < 0) != (src.width < 0);
  const bool flipY = (dest.height < 0) != (src.height < 0);
  const int dw = std::abs(dest.width), dh = std::abs(dest.height);
  const int sw = std::abs(src.width), sh = std::abs(src.height);
  const int sx0 = src.width < 0 ? src.x + src.width : src.x;
  const int sy0 = src.height < 0 ? src.y + src.height : src.y;
  const bool monoSource = source.IsMonochrome();
  const bool monoDest = surface_.IsMonochrome();
  const std::uint32_t* spx = source.Pixels();
  const int srcW = source.Width(), srcH = source.Height();
  auto sourceColor = [&](int x, int y, bool& ok) -> ColorRef {
    if (x < 0 || y < 0 || x >= srcW || y >= srcH) { ok = false; return 0; }
    ColorRef c = FromPixel(monoSource ? ReadPixel(source, x, y) : spx[static_cast<std::size_t>(y) * srcW + x]);
    if (monoSource && !monoDest) c = c ? DrawnRgb(attrs.bkColor) : DrawnRgb(attrs.textColor);
    else if (!monoSource && monoDest) c = c == DrawnRgb(srcBkColor) ? Rgb(255, 255, 255) : 0;
    return c;
  };
  const int mode = attrs.stretchMode;
  std::uint32_t* pixels = surface_.Pixels();
  const int w = surface_.Width();
  // Not stretched: destination pixel i shows source pixel i, with no division to find it.
  const bool sameSize = dw == sw && dh == sh;
  // A plain colour copy of unmirrored pixels: rows of the source go over as they are.
  const bool plainCopy = sameSize && index == 0xCC && !flipX && !flipY && !monoSource && !monoDest;
  const bool insideSource = sx0 >= 0 && sy0 >= 0 && static_cast<long long>(sx0) + sw <= srcW &&
                            static_cast<long long>(sy0) + sh <= srcH;
  if (!plainCopy && insideSource && !monoSource && !monoDest && !Rop3UsesPattern(rop)) {
    auto stretch = [&](auto combine) {
      StretchColourRows(area, destRect, flipX, flipY, dw, dh, sw, sh, sx0, sy0, spx, srcW, pixels, w, index, combine);
    };
    if (mode == COLORONCOLOR) {
      stretch([](const std::uint32_t* at, int, int) { return at[0] & 0x00FFFFFFu; });
    } else if (mode == HALFTONE) {
      stretch([srcW](const std::uint32_t* at, int count, int rows) {
        std::uint64_t r = 0, g = 0, b = 0;
        for (int j = 0; j < rows; ++j, at += srcW)
          for (int i = 0; i < count; ++i) r += (at[i] >> 16) & 0xFF, g += (at[i] >> 8) & 0xFF, b += at[i] & 0xFF;
        const std::uint64_t n = static_cast<std::uint64_t>(count) * static_cast<std::uint64_t>(rows);
        return static_cast<std::uint32_t>(((r + n / 2) / n) << 16 | ((g + n / 2) / n) << 8 | (b + n / 2) / n);
      });
    } else if (mode == WHITEONBLACK) {
      stretch([srcW](const std::uint32_t* at, int count, int rows) {
        std::uint32_t v = 0;
        for (int j = 0; j < rows; ++j, at += srcW)
          for (int i = 0; i < count; ++i) v |= at[i];
        return v & 0x00FFFFFFu;
      });
    } else {
      stretch([srcW](const std::uint32_t* at, int count, int rows) {
        // A picture shrunk to less than half covers at most two by two source pixels a pixel.
        if (count <= 2 && rows <= 2) {
          std::uint32_t v = at[0] & at[count - 1];
          if (rows == 2) v &= at[srcW] & at[srcW + count - 1];
          return v & 0x00FFFFFFu;
        }
        std::uint32_t v = 0x00FFFFFFu;
        for (int j = 0; j < rows; ++j, at += srcW)
          for (int i = 0; i < count; ++i) v &= at[i];
        return v;
      });
    }
    return;
  }
  for (const Region::Band& band : area.Bands())
    for (int y = band.top; y < band.bottom; ++y) {
      int ry = y - destRect.top;
      if (flipY) ry = dh - 1 - ry;
      const Cover rows = sameSize ? Cover{ry, 1} : CoverOf(ry, sh, dh);
      const int ty0 = rows.first, ty1 = rows.first + rows.count;
      if (plainCopy) {
        const int sy = sy0 + ty0;
        if (sy < 0 || sy >= srcH) continue;
        const std::uint32_t* from = spx + static_cast<std::size_t>(sy) * srcW;
        std::uint32_t* to = pixels + static_cast<std::size_t>(y) * w;
        for (const Region::Span& s : band.spans) {
          // Only the part of the span whose source pixels lie inside the source is drawn.
          const int shift = sx0 - destRect.left;
          const int first = std::max(s.left, -shift), last = std::min(s.right, srcW - shift);
          for (int x = first; x < last; ++x) to[x] = 0xFF000000u | (from[x + shift] & 0x00FFFFFFu);
        }
        continue;
      }
      for (const Region::Span& s : band.spans)
        for (int x = s.left; x < s.right; ++x) {
          int rx = x - destRect.left;
          if (flipX) rx = dw - 1 - rx;
          const Cover columns = sameSize ? Cover{rx, 1} : CoverOf(rx, sw, dw);
          const int tx0 = columns.first, tx1 = columns.first + columns.count;
          bool ok = true;
          ColorRef sc = 0;
          if (mode == COLORONCOLOR || (tx1 - tx0 == 1 && ty1 - ty0 == 1)) {
            sc = sourceColor(sx0 + tx0, sy0 + ty0, ok);
          } else if (mode == HALFTONE) {
            long r = 0, g = 0, b = 0, n = 0;
            for (int yy = ty0; yy < ty1; ++yy)
              for (int xx = tx0; xx < tx1; ++xx) {
                bool inside = true;
                const ColorRef c = sourceColor(sx0 + xx, sy0 + yy, inside);
                if (!inside) continue;
                r += GetRValue(c); g += GetGValue(c); b += GetBValue(c); ++n;
              }
            if (n == 0) ok = false;
            else sc = Rgb(static_cast<int>((r + n / 2) / n), static_cast<int>((g + n / 2) / n), static_cast<int>((b + n / 2) / n));
          } else {
            // Black on white keeps black pixels (AND of the eliminated ones), white on black
            // keeps white pixels (OR).
            sc = mode == WHITEONBLACK ? 0 : 0x00FFFFFFu;
            bool any = false;
            for (int yy = ty0; yy < ty1; ++yy)
              for (int xx = tx0; xx < tx1; ++xx) {
                bool inside = true;
                const ColorRef c = sourceColor(sx0 + xx, sy0 + yy, inside);
                if (!inside) continue;
                any = true;
                sc = mode == WHITEONBLACK ? (sc | c) : (sc & c);
              }
            ok = any;
          }
          if (!ok) continue;
          ColorRef pat = 0;
          if (Rop3UsesPattern(rop) && (attrs.brush.IsNull() || !BrushPixel(attrs.brush, attrs, x, y, pat))) continue;
          if (monoDest) {
            WritePixel(surface_, x, y, ToPixel(ApplyRop3(index, DeviceColor(pat), DeviceColor(sc), FromPixel(ReadPixel(surface_, x, y)))));
            continue;
          }
          std::uint32_t& px = pixels[static_cast<std::size_t>(y) * w + x];
          px = ToPixel(ApplyRop3(index, DeviceColor(pat), DeviceColor(sc), FromPixel(px)));
        }
    }
}

}  // namespace plat

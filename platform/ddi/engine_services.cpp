#include "platform/ddi/engine_services.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <mutex>
#include <new>
#include <span>
#include <unordered_set>

#include "platform/base/text.h"
#include "platform/ddi/engine_objects.h"
#include "platform/gdi/pixel_rows.h"
#include "platform/gdi/raster_backend.h"
#include "platform/gdi/text_metrics.h"
#include "platform/spool/last_error.h"
#include "platform/spool/printer.h"

namespace plat {
namespace {

// Every surface handle the engine gave out and has not deleted: a stale or foreign handle is
// refused instead of being followed.
std::mutex& RegistryLock() {
  static std::mutex m;
  return m;
}
std::unordered_set<const EngSurface*>& Registry() {
  static std::unordered_set<const EngSurface*> s;
  return s;
}

Hsurf Register(std::unique_ptr<EngSurface> s) {
  EngSurface* raw = s.release();
  raw->obj.hsurf = raw;
  std::lock_guard lock(RegistryLock());
  Registry().insert(raw);
  return raw;
}

// The bits and shadow of bitmaps the engine owned, kept for the next bitmap of the same size:
// every print job makes its band bitmap anew, and fresh memory for it (its pages faulted in,
// handed back to the system at the job's end) cost more than drawing the label. The shadow's
// pixels need no clearing: every drawing call takes in the pixels it reads.
class ParkedBits {
 public:
  void Park(EngSurface& s) {
    const std::size_t bytes = BytesOf(s.storage, s.shadow);
    if (s.storage.empty() || bytes > kMaxBytes) return;
    std::lock_guard lock(lock_);
    while (!parked_.empty() && (parked_.size() >= kMaxParked || bytes_ + bytes > kMaxBytes)) {
      bytes_ -= BytesOf(parked_.front().bits, parked_.front().shadow);
      parked_.erase(parked_.begin());
    }
    parked_.push_back(Parked{std::move(s.storage), std::move(s.shadow)});
    bytes_ += bytes;
  }
  // Bits of `total` bytes when some were parked, with their shadow; zero-filled unless the caller
  // writes every byte it reads first.
  bool Take(std::size_t total, bool zero, EngSurface& s) {
    std::lock_guard lock(lock_);
    for (auto it = parked_.rbegin(); it != parked_.rend(); ++it) {
      if (it->bits.size() != total) continue;
      bytes_ -= BytesOf(it->bits, it->shadow);
      s.storage = std::move(it->bits);
      s.shadow = std::move(it->shadow);
      parked_.erase(std::next(it).base());
      if (zero) std::fill(s.storage.begin(), s.storage.end(), std::uint8_t{0});
      return true;
    }
    return false;
  }

 private:
  // A band bitmap and a few bitmaps the driver makes beside it.
  // A large picture's bitmap is not worth holding on to.
  static constexpr std::size_t kMaxParked = 4;
  static constexpr std::size_t kMaxBytes = std::size_t{32} << 20;
  static std::size_t BytesOf(const std::vector<std::uint8_t>& bits, const Bitmap& shadow) {
    return bits.size() + (shadow.IsNull() ? 0 : std::size_t(shadow.Width()) * std::size_t(shadow.Height()) * 4);
  }
  struct Parked {
    std::vector<std::uint8_t> bits;
    Bitmap shadow;
  };
  std::mutex lock_;
  std::vector<Parked> parked_;
  std::size_t bytes_ = 0;
};

ParkedBits& Parked() {
  static ParkedBits* parked = new ParkedBits;  // bitmaps are deleted while statics go
  return *parked;
}

std::uint32_t BitsPerPixel(std::uint32_t format) {
  switch (format) {
    case BMF_1BPP: return 1;
    case BMF_4BPP: return 4;
    case BMF_8BPP: return 8;
    case BMF_16BPP: return 16;
    case BMF_24BPP: return 24;
    case BMF_32BPP: return 32;
    default: return 0;
  }
}

bool Fail(std::uint32_t error) {
  SetLastError(error);
  return false;
}

std::uint8_t* RowOf(const SurfObj& o, int y) {
  return static_cast<std::uint8_t*>(o.pvScan0) + static_cast<std::ptrdiff_t>(y) * o.lDelta;
}

// Copies a rectangle of a 24- or 32-bit surface into its shadow bitmap and back. The byte layout
// is fixed per instance, so the row loops are plain moves the compiler can keep tight.
template <int kBytes, bool kRgbOrder>
void CopyRowsToShadow(EngSurface& s, const Rect& area) {
  const int w = s.obj.sizlBitmap.cx;
  constexpr int r = kRgbOrder ? 0 : 2, b = kRgbOrder ? 2 : 0;
  const int n = area.right - area.left;
  for (int y = area.top; y < area.bottom; ++y) {
    const std::uint8_t* p = RowOf(s.obj, y) + static_cast<std::ptrdiff_t>(area.left) * kBytes;
    std::uint32_t* out = s.shadow.Pixels() + static_cast<std::size_t>(y) * w + area.left;
    if constexpr (kBytes == 3) {
      ReadThreeBytePixels(p, out, n, kRgbOrder);
    } else {
      for (int x = 0; x < n; ++x, p += kBytes)
        out[x] = 0xFF000000u | (std::uint32_t{p[r]} << 16) | (std::uint32_t{p[1]} << 8) | p[b];
    }
  }
}

// Writes 32-bit pixels (blue, green, red, unused; `stride` pixels a row) over a rectangle of a
// 24- or 32-bit surface, leaving a 32-bit pixel's fourth byte alone.
template <int kBytes, bool kRgbOrder>
void WriteRows(SurfObj& o, const Rect& area, const std::uint32_t* from, std::size_t stride) {
  constexpr int r = kRgbOrder ? 0 : 2, b = kRgbOrder ? 2 : 0;
  const int n = area.right - area.left;
  for (int y = area.top; y < area.bottom; ++y, from += stride) {
    std::uint8_t* p = RowOf(o, y) + static_cast<std::ptrdiff_t>(area.left) * kBytes;
    if constexpr (kBytes == 3) {
      WriteThreeBytePixels(p, from, n, kRgbOrder);
    } else {
      for (int x = 0; x < n; ++x, p += kBytes) {
        const std::uint32_t v = from[x];
        p[r] = static_cast<std::uint8_t>(v >> 16);
        p[1] = static_cast<std::uint8_t>(v >> 8);
        p[b] = static_cast<std::uint8_t>(v);
      }
    }
  }
}

void WritePixels(EngSurface& s, const Rect& area, const std::uint32_t* from, std::size_t stride) {
  const bool three = s.obj.iBitmapFormat == BMF_24BPP;
  if (three) s.rgbOrder ? WriteRows<3, true>(s.obj, area, from, stride) : WriteRows<3, false>(s.obj, area, from, stride);
  else s.rgbOrder ? WriteRows<4, true>(s.obj, area, from, stride) : WriteRows<4, false>(s.obj, area, from, stride);
}

void CopyToShadow(EngSurface& s, const Rect& area) {
  const bool three = s.obj.iBitmapFormat == BMF_24BPP;
  if (three) s.rgbOrder ? CopyRowsToShadow<3, true>(s, area) : CopyRowsToShadow<3, false>(s, area);
  else s.rgbOrder ? CopyRowsToShadow<4, true>(s, area) : CopyRowsToShadow<4, false>(s, area);
}

void CopyFromShadow(EngSurface& s, const Rect& area) {
  const std::size_t w = static_cast<std::size_t>(s.obj.sizlBitmap.cx);
  WritePixels(s, area, s.shadow.Pixels() + static_cast<std::size_t>(area.top) * w + area.left, w);
}

// The surface behind a drawing call when the engine can draw on it: a 24- or 32-bit bitmap.
EngSurface* DrawableSurface(SurfObj* pso) {
  EngSurface* s = SurfaceOf(pso);
  if (!s) {
    Fail(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (s->obj.iType != STYPE_BITMAP || !s->obj.pvScan0 ||
      (s->obj.iBitmapFormat != BMF_24BPP && s->obj.iBitmapFormat != BMF_32BPP)) {
    Fail(ERROR_NOT_SUPPORTED);
    return nullptr;
  }
  return s;
}

// The pixels a drawing call can reach: its bounds within the surface (`area`) under the clip,
// and within `reach` when given.
struct Reach {
  Rect area;
  Region visible;
};
Reach ReachOf(const EngSurface& s, const ClipObj* clip, Rect bounds, const Region* reach) {
  Reach r;
  r.area = Rect::Intersection(bounds.Normalized(), Rect{0, 0, s.obj.sizlBitmap.cx, s.obj.sizlBitmap.cy});
  if (clip && clip->iDComplexity != DC_TRIVIAL) r.area = Rect::Intersection(r.area, clip->rclBounds);
  if (r.area.IsEmpty()) return r;
  r.visible = Region::FromRect(r.area);
  if (clip && clip->iDComplexity == DC_COMPLEX && clip->region)
    r.visible = Region::Combine(*clip->region, r.visible, RGN_AND);
  if (reach) r.visible = Region::Combine(r.visible, *reach, RGN_AND);
  return r;
}

// Where a drawing routine draws: on a 24-bit surface's own pixels, or on the 32-bit shadow they
// are taken into and written back from. A 32-bit surface always takes the shadow (its fourth
// byte is left alone), and so does a blit from a source, which goes over rows of 32-bit pixels
// and need not take in the pixels it sets all of.
enum class Pixels { kInPlace, kShadow };

// Runs one drawing routine of the engine on a bitmap surface with the raster backend, under a
// clip of the pixels the call can reach (its bounds, the surface and the clip). Through the
// shadow they are taken into the shadow bitmap first and written back after; a call that sets
// every pixel of its bounds without reading them (`setsAll`, known before it runs) skips taking
// them in when they are one rectangle.
// A call that knows it touches only part of its bounds (a stroke: the band along its segments)
// passes that as `reach`; only pixels inside it are drawn, taken in and written back.
template <class Draw>
DdiBool DrawOn(SurfObj* pso, const ClipObj* clip, Rect bounds, Draw&& draw, bool setsAll = false,
               const Region* reach = nullptr, Pixels pixels = Pixels::kInPlace) {
  EngSurface* s = DrawableSurface(pso);
  if (!s) return false;
  try {
    Reach r = ReachOf(*s, clip, bounds, reach);
    if (r.area.IsEmpty() || r.visible.IsEmpty()) return true;
    if (pixels == Pixels::kInPlace && s->obj.iBitmapFormat == BMF_24BPP) {
      RasterBackend raster(ThreeBytePixels{static_cast<std::uint8_t*>(s->obj.pvScan0), s->obj.lDelta,
                                           s->obj.sizlBitmap.cx, s->obj.sizlBitmap.cy, s->rgbOrder});
      DrawAttributes attrs;
      attrs.clip = std::make_shared<const Region>(std::move(r.visible));
      return draw(raster, attrs, *s);
    }
    if (s->shadow.IsNull() || s->shadow.Width() != s->obj.sizlBitmap.cx ||
        s->shadow.Height() != s->obj.sizlBitmap.cy)
      s->shadow = Bitmap::Create(s->obj.sizlBitmap.cx, s->obj.sizlBitmap.cy, 32);
    if (s->shadow.IsNull()) return Fail(ERROR_NOT_ENOUGH_MEMORY);
    // Nothing outside the visible part is drawn, so only its rectangles go in and out.
    const std::vector<Rect> parts = r.visible.Rects();
    if (!setsAll || parts.size() != 1 || parts.front() != r.area)
      for (const Rect& part : parts) CopyToShadow(*s, part);
    RasterBackend raster(s->shadow);
    DrawAttributes attrs;
    attrs.clip = std::make_shared<const Region>(std::move(r.visible));
    const bool ok = draw(raster, attrs, *s);
    for (const Rect& part : parts) CopyFromShadow(*s, part);
    return ok;
  } catch (const std::bad_alloc&) {
    return Fail(ERROR_NOT_ENOUGH_MEMORY);
  }
}

int MixToRop2(std::uint32_t mix) {
  const int rop2 = static_cast<int>(mix & 0xFF);
  return rop2 >= R2_BLACK && rop2 <= R2_WHITE ? rop2 : R2_COPYPEN;
}

// What the engine fills with for a brush object on this surface.
bool BrushOf(const BrushObj* brush, const EngSurface& s, Brush& out) {
  if (!brush) return false;
  if (brush->engineBrush) {
    out = *brush->engineBrush;
    return true;
  }
  if (brush->iSolidColor == kBrushNotSolid) return false;
  out = Brush::Solid(IndexToColor(brush->iSolidColor, s.rgbOrder));
  return true;
}

ColorRef PenColorOf(const BrushObj* brush, const EngSurface& s) {
  Brush b;
  return BrushOf(brush, s, b) ? b.color : 0;
}

// The drawing layer's pen for a driver's line attributes.
void PenOf(const LineAttrs* la, ColorRef color, DrawAttributes& attrs) {
  if (la && (la->fl & LA_GEOMETRIC)) {
    std::uint32_t cap = PS_ENDCAP_ROUND, join = PS_JOIN_ROUND;
    if (la->iEndCap == ENDCAP_SQUARE) cap = PS_ENDCAP_SQUARE;
    if (la->iEndCap == ENDCAP_BUTT) cap = PS_ENDCAP_FLAT;
    if (la->iJoin == JOIN_BEVEL) join = PS_JOIN_BEVEL;
    if (la->iJoin == JOIN_MITER) join = PS_JOIN_MITER;
    const int width = std::max(1, static_cast<int>(std::lround(la->elWidth)));
    attrs.pen = Pen::CreateExtended((la->penStyle & PS_STYLE_MASK) | cap | join | PS_GEOMETRIC, width, color);
    attrs.penWidth = std::max(1.0f, la->elWidth);
    attrs.cosmeticPen = false;
  } else {
    attrs.pen = Pen::Create(la ? (la->penStyle & PS_STYLE_MASK) : PS_SOLID, 0, color);
    attrs.penWidth = 1;
    attrs.cosmeticPen = true;
  }
}

// The device path behind a path object: the engine's own, or rebuilt from the records.
std::optional<DevicePath> PathOf(PathObj* ppo) {
  if (!ppo) return std::nullopt;
  if (const DevicePath* p = PathObjDevicePath(ppo)) return *p;
  return std::nullopt;
}

// What a stroke of the path can touch: the box of each segment (a Bezier lies within its control
// points), widened by the pen's reach. A path of many segments takes its whole box instead.
Region StrokeReach(const DevicePath& path, double margin) {
  constexpr std::size_t kMostBoxes = 64;
  const int m = static_cast<int>(std::ceil(margin)) + 2;
  std::vector<Rect> boxes;
  auto add = [&](std::span<const FixPoint> points) {
    std::int32_t left = points[0].x, top = points[0].y, right = left, bottom = top;
    for (const FixPoint& p : points) {
      left = std::min(left, p.x), top = std::min(top, p.y);
      right = std::max(right, p.x), bottom = std::max(bottom, p.y);
    }
    boxes.push_back(Rect{(left >> 4) - m, (top >> 4) - m, ((right + 15) >> 4) + 1 + m, ((bottom + 15) >> 4) + 1 + m});
  };
  std::size_t figureStart = 0;
  for (std::size_t i = 0; i < path.points.size() && boxes.size() <= kMostBoxes; ++i) {
    const std::uint8_t type = path.types[i] & ~PT_CLOSEFIGURE;
    if (type == PT_MOVETO || i == 0) {
      figureStart = i;
      add(std::span(&path.points[i], 1));  // a figure of one point still draws its dot
    } else if (type == PT_BEZIERTO && i + 2 < path.points.size()) {
      add(std::span(&path.points[i - 1], 4));
      i += 2;
    } else {
      add(std::span(&path.points[i - 1], 2));
    }
    if (path.types[i] & PT_CLOSEFIGURE) {
      const FixPoint closing[2] = {path.points[i], path.points[figureStart]};
      add(closing);
    }
  }
  if (boxes.size() > kMostBoxes) {
    Rect all = path.Bounds();
    all.Inflate(m, m);
    return Region::FromRect(all);
  }
  return Region::FromRects(boxes);
}

Rect PathBounds(const DevicePath& path, double margin) {
  Rect r = path.Bounds();
  const int m = static_cast<int>(std::ceil(margin)) + 2;
  r.Inflate(m, m);
  return r;
}

// A bitmap of the drawing layer for a source surface.
std::optional<Bitmap> SourceBitmap(SurfObj* src, const XlateObj* xlate, DrawAttributes& attrs, bool rgbOrder) {
  EngSurface* s = SurfaceOf(src);
  if (!s) return std::nullopt;
  if (xlate && xlate->pulXlate && xlate->cEntries >= 2) {
    attrs.textColor = IndexToColor(xlate->pulXlate[0], rgbOrder);
    attrs.bkColor = IndexToColor(xlate->pulXlate[1], rgbOrder);
  }
  if (!s->source.IsNull()) return s->source;
  if (!s->obj.pvScan0) return std::nullopt;
  const int w = s->obj.sizlBitmap.cx, h = s->obj.sizlBitmap.cy;
  const std::uint32_t format = s->obj.iBitmapFormat;
  if (format != BMF_1BPP && format != BMF_24BPP && format != BMF_32BPP) return std::nullopt;
  Bitmap b = Bitmap::Create(w, h, format == BMF_1BPP ? 1 : 32);
  if (b.IsNull()) return std::nullopt;
  if (format == BMF_1BPP) {
    // The same bit order; only the row padding may differ.
    const std::size_t rowBytes = static_cast<std::size_t>(w + 7) / 8;
    std::vector<std::uint8_t> bits(static_cast<std::size_t>(b.WidthBytes()) * h);
    for (int y = 0; y < h; ++y) std::memcpy(&bits[static_cast<std::size_t>(y) * b.WidthBytes()], RowOf(s->obj, y), rowBytes);
    b.SetBits(bits);
    return b;
  }
  std::uint32_t* px = b.Pixels();
  for (int y = 0; y < h; ++y) {
    const std::uint8_t* row = RowOf(s->obj, y);
    for (int x = 0; x < w; ++x) {
      const std::uint8_t* p = row + static_cast<std::ptrdiff_t>(x) * (format == BMF_24BPP ? 3 : 4);
      const std::uint32_t r = s->rgbOrder ? p[0] : p[2];
      const std::uint32_t bl = s->rgbOrder ? p[2] : p[0];
      px[static_cast<std::size_t>(y) * w + x] = 0xFF000000u | (r << 16) | (std::uint32_t{p[1]} << 8) | bl;
    }
  }
  return b;
}

// Whether a blit sets every pixel of its destination without reading it: a solid or plain
// fill, or a source copy, stretched or not, from wholly inside a recorded bitmap (every
// destination pixel then covers source pixels). Decided before the blit runs, so that nothing of
// it can fail.
bool BlitSetsAll(SurfObj* src, const Rect& destRect, const Rect& srcRect, BrushObj* brush, std::uint32_t rop3Index) {
  switch (rop3Index) {
    case 0x00:
    case 0xFF: return true;
    case 0xF0: return brush && (brush->engineBrush ? brush->engineBrush->style == BS_SOLID
                                                   : brush->iSolidColor != kBrushNotSolid);
    case 0xCC: {
      const EngSurface* s = SurfaceOf(src);
      const Rect from = srcRect.Normalized();
      return s && !s->source.IsNull() && destRect.Width() != 0 && destRect.Height() != 0 && !from.IsEmpty() &&
             from.left >= 0 && from.top >= 0 && from.right <= s->source.Width() && from.bottom <= s->source.Height();
    }
    default: return false;
  }
}

// An unstretched, unmirrored copy from wholly inside a recorded colour bitmap: the pixels only
// move, so they go straight onto the surface rather than through the shadow bitmap and back.
DdiBool CopyRecordedPixels(SurfObj* dst, const ClipObj* clip, const Rect& destRect, const Rect& srcRect,
                           const Bitmap& source) {
  EngSurface* s = DrawableSurface(dst);
  if (!s) return false;
  try {
    const Reach r = ReachOf(*s, clip, destRect, nullptr);
    if (r.area.IsEmpty()) return true;
    const std::size_t stride = static_cast<std::size_t>(source.Width());
    for (const Rect& part : r.visible.Rects()) {
      const std::size_t sy = static_cast<std::size_t>(part.top - destRect.top + srcRect.top);
      const std::size_t sx = static_cast<std::size_t>(part.left - destRect.left + srcRect.left);
      WritePixels(*s, part, source.Pixels() + sy * stride + sx, stride);
    }
    return true;
  } catch (const std::bad_alloc&) {
    return Fail(ERROR_NOT_ENOUGH_MEMORY);
  }
}

DdiBool Blit(SurfObj* dst, SurfObj* src, ClipObj* clip, XlateObj* xlate, const Rect& destRect, const Rect& srcRect,
             BrushObj* brush, Point* pptlBrush, std::uint32_t rop3Index, int stretchMode) {
  const std::uint32_t rop = std::uint32_t{rop3Index} << 16;
  const bool setsAll = BlitSetsAll(src, destRect, srcRect, brush, rop3Index);
  if (setsAll && rop3Index == 0xCC && destRect.left < destRect.right && destRect.top < destRect.bottom &&
      destRect.Width() == srcRect.Width() && destRect.Height() == srcRect.Height()) {
    const Bitmap& source = SurfaceOf(src)->source;
    if (!source.IsMonochrome()) return CopyRecordedPixels(dst, clip, destRect, srcRect, source);
  }
  return DrawOn(dst, clip, destRect, [&](RasterBackend& raster, DrawAttributes& attrs, EngSurface& s) {
    if (Rop3UsesPattern(rop)) {
      if (!BrushOf(brush, s, attrs.brush)) return Fail(ERROR_INVALID_PARAMETER);
    }
    if (pptlBrush) attrs.brushOrigin = *pptlBrush;
    attrs.stretchMode = stretchMode;
    const BltRect dest{destRect.left, destRect.top, destRect.right - destRect.left, destRect.bottom - destRect.top};
    if (!Rop3UsesSource(rop)) {
      raster.PatBlt(destRect.Normalized(), rop, attrs.brush, attrs);
      return true;
    }
    std::optional<Bitmap> source = SourceBitmap(src, xlate, attrs, s.rgbOrder);
    if (!source) return Fail(ERROR_INVALID_PARAMETER);
    const BltRect from{srcRect.left, srcRect.top, srcRect.right - srcRect.left, srcRect.bottom - srcRect.top};
    raster.StretchBlt(dest, *source, from, rop, Rgb(255, 255, 255), attrs);
    return true;
  }, setsAll, nullptr, Rop3UsesSource(rop) ? Pixels::kShadow : Pixels::kInPlace);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Objects

bool IsLiveSurface(const EngSurface* surface) {
  if (!surface) return false;
  std::lock_guard lock(RegistryLock());
  return Registry().count(surface) != 0;
}

EngSurface* SurfaceOf(const SurfObj* pso) {
  if (!pso || !IsLiveSurface(pso->hsurf)) return nullptr;
  return pso->hsurf;
}

std::uint32_t ColorToIndex(ColorRef color, bool rgbOrder) {
  const ColorRef c = DrawnRgb(color);
  return rgbOrder ? c : ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

ColorRef IndexToColor(std::uint32_t index, bool rgbOrder) { return ColorToIndex(index & 0xFFFFFF, rgbOrder); }

std::uint8_t Rop2ToRop3Index(int rop2) {
  const unsigned v = static_cast<unsigned>(rop2 - 1) & 0xF;
  std::uint8_t index = 0;
  for (int j = 0; j < 8; ++j) {
    const unsigned p = (j >> 2) & 1, d = j & 1;
    if ((v >> ((p << 1) | d)) & 1) index |= static_cast<std::uint8_t>(1u << j);
  }
  return index;
}

Hsurf CreateSourceSurface(const Bitmap& bitmap) {
  if (bitmap.IsNull()) return nullptr;
  const bool mono = bitmap.IsMonochrome();
  const int width = bitmap.Width();
  // A colour bitmap's pixels already are 32-bit blue, green, red, unused (0xFF): the surface
  // shows them in place, so a page-sized picture is never copied. It keeps the bitmap alive.
  Bitmap shared = bitmap;
  void* bits = mono ? nullptr : shared.Pixels();
  Hsurf h = EngCreateBitmap(Size{width, bitmap.Height()}, mono ? 0 : width * 4, mono ? BMF_1BPP : BMF_32BPP,
                            BMF_TOPDOWN, bits);
  if (!h) return nullptr;
  h->source = std::move(shared);
  if (!mono) return h;
  // The bitmap's rows already are the surface's bits; only the padding may differ.
  const std::size_t rowBytes = static_cast<std::size_t>(width + 7) / 8;
  for (int y = 0; y < bitmap.Height(); ++y) std::memcpy(RowOf(h->obj, y), bitmap.MonoRow(y), rowBytes);
  return h;
}

PathObjHolder::PathObjHolder(DevicePath path) {
  state_.path = std::move(path);
  const DevicePath& p = state_.path;
  std::uint32_t curves = 0;
  // Each figure becomes records of one kind of segment: the first record starts with the
  // figure's first point, a Bezier record holds control points in threes.
  std::size_t i = 0;
  while (i < p.points.size()) {
    std::size_t end = i + 1;
    while (end < p.points.size() && (p.types[end] & ~PT_CLOSEFIGURE) != PT_MOVETO) ++end;
    const bool closed = (p.types[end - 1] & PT_CLOSEFIGURE) != 0;
    std::size_t firstRecord = state_.records.size();
    std::size_t j = i + 1;
    PathObjState::Record rec{PD_BEGINSUBPATH, state_.points.size(), 1};
    state_.points.push_back(p.points[i]);
    bool recordIsBezier = false;
    bool recordHasSegments = false;
    while (j < end) {
      const bool bezier = (p.types[j] & ~PT_CLOSEFIGURE) == PT_BEZIERTO;
      const std::size_t take = bezier ? std::min<std::size_t>(3, end - j) : 1;
      if (recordHasSegments && bezier != recordIsBezier) {
        state_.records.push_back(rec);
        rec = PathObjState::Record{0, state_.points.size(), 0};
        recordHasSegments = false;
      }
      if (!recordHasSegments && bezier) rec.flags |= PD_BEZIERS;
      recordIsBezier = bezier;
      recordHasSegments = true;
      for (std::size_t k = 0; k < take; ++k) state_.points.push_back(p.points[j + k]);
      rec.count += take;
      j += take;
      ++curves;
    }
    state_.records.push_back(rec);
    state_.records.back().flags |= PD_ENDSUBPATH | (closed ? PD_CLOSEFIGURE : 0);
    (void)firstRecord;
    i = end;
  }
  obj_.fl = p.HasCurves() ? PO_BEZIERS : 0;
  obj_.cCurves = curves;
  obj_.state = &state_;
}

void PathObjEnumStart(PathObj* path) {
  if (path && path->state) path->state->next = 0;
}

bool PathObjEnum(PathObj* path, PathData* data) {
  if (!data) return false;
  *data = PathData{};
  if (!path || !path->state) return false;
  PathObjState& s = *path->state;
  if (s.next >= s.records.size()) return false;
  const PathObjState::Record& r = s.records[s.next++];
  data->flags = r.flags;
  data->count = static_cast<std::uint32_t>(r.count);
  data->pptfx = s.points.data() + r.first;
  return s.next < s.records.size();
}

const DevicePath* PathObjDevicePath(const PathObj* path) {
  return path && path->state ? &path->state->path : nullptr;
}

ClipObjHolder::ClipObjHolder(std::optional<Region> region) : region_(std::move(region)) {
  if (!region_) {
    obj_.iDComplexity = DC_TRIVIAL;
    return;
  }
  obj_.rclBounds = region_->Box();
  empty_ = region_->IsEmpty();
  obj_.iDComplexity = region_->Kind() == COMPLEXREGION ? DC_COMPLEX : DC_RECT;
  obj_.iFComplexity = obj_.iDComplexity == DC_COMPLEX ? 2 : 1;
  obj_.region = &*region_;
}

std::vector<Rect> ClipObjRects(const ClipObj* clip) {
  if (!clip || clip->iDComplexity == DC_TRIVIAL) return {};
  if (clip->iDComplexity == DC_COMPLEX && clip->region) return clip->region->Rects();
  if (clip->rclBounds.IsEmpty()) return {};
  return {clip->rclBounds};
}

// ---------------------------------------------------------------------------------------------
// Surfaces

Hsurf EngCreateBitmap(Size size, std::int32_t lWidth, std::uint32_t iFormat, std::uint32_t flags, void* pvBits) {
  const std::uint32_t bpp = BitsPerPixel(iFormat);
  if (bpp == 0 || size.cx <= 0 || size.cy <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const std::uint64_t rowBytes = (static_cast<std::uint64_t>(size.cx) * bpp + 7) / 8;
  const std::uint64_t natural = (static_cast<std::uint64_t>(size.cx) * bpp + 31) / 32 * 4;
  const std::uint64_t stride = lWidth == 0 ? natural : static_cast<std::uint64_t>(std::abs(lWidth));
  const std::uint64_t total = stride * static_cast<std::uint64_t>(size.cy);
  if (stride < rowBytes || stride > std::numeric_limits<std::int32_t>::max() ||
      total > std::numeric_limits<std::uint32_t>::max()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto s = std::make_unique<EngSurface>();
  try {
    if (!pvBits && !Parked().Take(total, (flags & BMF_NOZEROINIT) == 0, *s)) s->storage.assign(total, 0);
  } catch (const std::bad_alloc&) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  std::uint8_t* bits = pvBits ? static_cast<std::uint8_t*>(pvBits) : s->storage.data();
  SurfObj& o = s->obj;
  o.sizlBitmap = size;
  o.cjBits = static_cast<std::uint32_t>(total);
  o.pvBits = bits;
  const bool topDown = (flags & BMF_TOPDOWN) != 0;
  o.pvScan0 = topDown ? bits : bits + (size.cy - 1) * stride;
  o.lDelta = topDown ? static_cast<std::int32_t>(stride) : -static_cast<std::int32_t>(stride);
  o.iBitmapFormat = iFormat;
  o.iType = STYPE_BITMAP;
  o.fjBitmap = static_cast<std::uint16_t>(flags & BMF_TOPDOWN);
  return Register(std::move(s));
}

Hsurf EngCreateDeviceSurface(Dhsurf dhsurf, Size size, std::uint32_t iFormatCompat) {
  if (size.cx <= 0 || size.cy <= 0 || BitsPerPixel(iFormatCompat) == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto s = std::make_unique<EngSurface>();
  s->obj.dhsurf = dhsurf;
  s->obj.sizlBitmap = size;
  s->obj.iBitmapFormat = iFormatCompat;
  s->obj.iType = STYPE_DEVICE;
  return Register(std::move(s));
}

DdiBool EngAssociateSurface(Hsurf hsurf, Hdev hdev, std::uint32_t flHooks) {
  if (!IsLiveSurface(hsurf) || !hdev) return Fail(ERROR_INVALID_PARAMETER);
  hsurf->obj.hdev = hdev;
  hsurf->obj.dhpdev = hdev->dhpdev;
  hsurf->hooks = flHooks;
  hsurf->rgbOrder = EngPaletteMode(hdev->palette) == PAL_RGB;
  return true;
}

DdiBool EngMarkBandingSurface(Hsurf hsurf) {
  if (!IsLiveSurface(hsurf)) return Fail(ERROR_INVALID_PARAMETER);
  hsurf->banding = true;
  return true;
}

SurfObj* EngLockSurface(Hsurf hsurf) {
  if (!IsLiveSurface(hsurf)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  ++hsurf->locks;
  return &hsurf->obj;
}

void EngUnlockSurface(SurfObj* pso) {
  if (EngSurface* s = SurfaceOf(pso); s && s->locks > 0) --s->locks;
}

DdiBool EngDeleteSurface(Hsurf hsurf) {
  {
    std::lock_guard lock(RegistryLock());
    if (!hsurf || Registry().erase(hsurf) == 0) {
      SetLastError(ERROR_INVALID_HANDLE);
      return false;
    }
  }
  Parked().Park(*hsurf);
  delete hsurf;
  return true;
}

DdiBool EngEraseSurface(SurfObj* pso, Rect* prcl, std::uint32_t iColor) {
  EngSurface* s = SurfaceOf(pso);
  if (!s || !prcl) return Fail(ERROR_INVALID_PARAMETER);
  if (s->obj.iType != STYPE_BITMAP || !s->obj.pvScan0) return Fail(ERROR_NOT_SUPPORTED);
  const Rect area = Rect::Intersection(prcl->Normalized(), Rect{0, 0, s->obj.sizlBitmap.cx, s->obj.sizlBitmap.cy});
  if (area.IsEmpty()) return true;
  const std::uint32_t format = s->obj.iBitmapFormat;
  if (format == BMF_24BPP || format == BMF_32BPP) {
    const int bytes = format == BMF_24BPP ? 3 : 4;
    const std::uint8_t c[4] = {static_cast<std::uint8_t>(iColor), static_cast<std::uint8_t>(iColor >> 8),
                               static_cast<std::uint8_t>(iColor >> 16), static_cast<std::uint8_t>(iColor >> 24)};
    const bool plain = c[0] == c[1] && c[1] == c[2] && (bytes == 3 || c[2] == c[3]);
    for (int y = area.top; y < area.bottom; ++y) {
      std::uint8_t* p = RowOf(s->obj, y) + static_cast<std::ptrdiff_t>(area.left) * bytes;
      if (plain) {
        std::memset(p, c[0], static_cast<std::size_t>(area.Width()) * bytes);
        continue;
      }
      for (int x = area.left; x < area.right; ++x, p += bytes) std::memcpy(p, c, bytes);
    }
  } else if (format == BMF_1BPP) {
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x) {
        std::uint8_t& b = RowOf(s->obj, y)[x / 8];
        const std::uint8_t bit = static_cast<std::uint8_t>(0x80 >> (x % 8));
        b = (iColor & 1) ? (b | bit) : (b & ~bit);
      }
  } else {
    return Fail(ERROR_NOT_SUPPORTED);
  }
  // The shadow bitmap is left alone: every drawing call takes in the pixels it reads.
  return true;
}

// ---------------------------------------------------------------------------------------------
// Palettes

Hpalette EngCreatePalette(std::uint32_t iMode, std::uint32_t cColors, const std::uint32_t* pulColors,
                          std::uint32_t, std::uint32_t, std::uint32_t) {
  if (iMode != PAL_INDEXED && iMode != PAL_BITFIELDS && iMode != PAL_RGB && iMode != PAL_BGR) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto p = new (std::nothrow) EngPalette;
  if (!p) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  p->mode = iMode;
  if (iMode == PAL_INDEXED && pulColors) p->colors.assign(pulColors, pulColors + cColors);
  return p;
}

DdiBool EngDeletePalette(Hpalette hpal) {
  if (!hpal) return Fail(ERROR_INVALID_PARAMETER);
  delete hpal;
  return true;
}

std::uint32_t EngPaletteMode(Hpalette hpal) { return hpal ? hpal->mode : 0; }

// ---------------------------------------------------------------------------------------------
// The spooler

DdiBool EngWritePrinter(Printer* printer, const void* buffer, std::uint32_t size, std::uint32_t* written) {
  if (written) *written = 0;
  if (!printer || (!buffer && size)) return Fail(ERROR_INVALID_PARAMETER);
  std::uint32_t count = 0;
  const bool ok = printer->WritePrinter(ConstByteSpan(static_cast<const std::uint8_t*>(buffer), size), count);
  if (written) *written = ok ? count : 0;
  return ok;
}

namespace {
std::mutex g_userMessageLock;
UserMessageHandler g_userMessageHandler;
}  // namespace

void SetUserMessageHandler(UserMessageHandler handler) {
  std::lock_guard hold(g_userMessageLock);
  g_userMessageHandler = std::move(handler);
}

void EngShowUserMessage(std::u16string_view caption, std::u16string_view text, std::uint32_t style) {
  UserMessageHandler handler;
  {
    std::lock_guard hold(g_userMessageLock);
    handler = g_userMessageHandler;
  }
  if (handler) {
    handler(caption, text, style);
    return;
  }
  // One line, so that a log keeps the message together.
  std::u16string line(caption);
  line += u": ";
  for (const char16_t c : text) line += (c == u'\r' || c == u'\n') ? u' ' : c;
  std::fprintf(stderr, "%s\n", ToUtf8(line).c_str());
}

// ---------------------------------------------------------------------------------------------
// Drawing

DdiBool EngBitBlt(SurfObj* dst, SurfObj* src, SurfObj*, ClipObj* clip, XlateObj* xlate, Rect* prclTrg,
                  Point* pptlSrc, Point*, BrushObj* brush, Point* pptlBrush, std::uint32_t rop4) {
  if (!prclTrg) return Fail(ERROR_INVALID_PARAMETER);
  const Rect dest = prclTrg->Normalized();
  const Point from = pptlSrc ? *pptlSrc : Point{};
  const Rect srcRect{from.x, from.y, from.x + dest.Width(), from.y + dest.Height()};
  return Blit(dst, src, clip, xlate, dest, srcRect, brush, pptlBrush, static_cast<std::uint8_t>(rop4 & 0xFF),
              COLORONCOLOR);
}

DdiBool EngCopyBits(SurfObj* dst, SurfObj* src, ClipObj* clip, XlateObj* xlate, Rect* prclDest, Point* pptlSrc) {
  return EngBitBlt(dst, src, nullptr, clip, xlate, prclDest, pptlSrc, nullptr, nullptr, nullptr, 0xCCCC);
}

DdiBool EngStretchBlt(SurfObj* dst, SurfObj* src, SurfObj*, ClipObj* clip, XlateObj* xlate, ColorAdjustmentRec*,
                      Point*, Rect* prclDest, Rect* prclSrc, Point*, std::uint32_t iMode) {
  if (!prclDest || !prclSrc) return Fail(ERROR_INVALID_PARAMETER);
  return Blit(dst, src, clip, xlate, *prclDest, *prclSrc, nullptr, nullptr, 0xCC, static_cast<int>(iMode));
}

DdiBool EngStretchBltROP(SurfObj* dst, SurfObj* src, SurfObj*, ClipObj* clip, XlateObj* xlate,
                         ColorAdjustmentRec*, Point*, Rect* prclDest, Rect* prclSrc, Point*, std::uint32_t iMode,
                         BrushObj* brush, std::uint32_t rop4) {
  if (!prclDest || !prclSrc) return Fail(ERROR_INVALID_PARAMETER);
  return Blit(dst, src, clip, xlate, *prclDest, *prclSrc, brush, nullptr, static_cast<std::uint8_t>(rop4 & 0xFF),
              static_cast<int>(iMode));
}

// Rotated blits, alpha blending, gradients, colour-keyed blits and text arrive with the layers
// that produce them; nothing records them yet.
DdiBool EngPlgBlt(SurfObj*, SurfObj*, SurfObj*, ClipObj*, XlateObj*, ColorAdjustmentRec*, Point*, FixPoint*, Rect*,
                  Point*, std::uint32_t) {
  return Fail(ERROR_NOT_SUPPORTED);
}
DdiBool EngAlphaBlend(SurfObj*, SurfObj*, ClipObj*, XlateObj*, Rect*, Rect*, std::uint32_t) {
  return Fail(ERROR_NOT_SUPPORTED);
}
DdiBool EngGradientFill(SurfObj*, ClipObj*, XlateObj*, TriVertex*, std::uint32_t, void*, std::uint32_t, Rect*, Point*,
                        std::uint32_t) {
  return Fail(ERROR_NOT_SUPPORTED);
}
DdiBool EngTransparentBlt(SurfObj*, SurfObj*, ClipObj*, XlateObj*, Rect*, Rect*, std::uint32_t, std::uint32_t) {
  return Fail(ERROR_NOT_SUPPORTED);
}
DdiBool EngTextOut(SurfObj* pso, StrObj* pstro, FontObj* pfo, ClipObj* clip, Rect*, Rect* prclOpaque, BrushObj* fore,
                   BrushObj* opaque, Point*, std::uint32_t) {
  if (!pstro || !pfo || !pfo->engineFont || (pstro->cGlyphs && (!pstro->pwszOrg || !pstro->plAdvances)))
    return Fail(ERROR_INVALID_PARAMETER);
  if (prclOpaque && opaque) {
    Rect box = *prclOpaque;
    if (!EngBitBlt(pso, nullptr, nullptr, clip, nullptr, &box, nullptr, nullptr, opaque, nullptr, 0xF0F0)) return false;
  }
  if (pstro->cGlyphs == 0) return true;
  const std::u16string text(pstro->pwszOrg, pstro->cGlyphs);
  const std::vector<int> advances(pstro->plAdvances, pstro->plAdvances + pstro->cGlyphs);
  return DrawOn(pso, clip, pstro->rclBkGround, [&](RasterBackend& raster, DrawAttributes& attrs, EngSurface& s) {
    Brush brush;
    if (!BrushOf(fore, s, brush)) return Fail(ERROR_INVALID_PARAMETER);
    attrs.textColor = brush.color;
    attrs.bkMode = TRANSPARENT;
    attrs.font = std::shared_ptr<const Font>(std::shared_ptr<const Font>(), pfo->engineFont);  // held by the caller
    // The glyphs are hinted at the device's size; what hinting cannot draw is filled from outlines.
    if (!raster.TextOut(pstro->ptlOrigin, text, advances, attrs))
      FillRecordedRun(raster, pstro->ptlOrigin, text, advances, attrs);
    return true;
  });
}

DdiBool EngPaint(SurfObj* pso, ClipObj* clip, BrushObj* brush, Point* pptlBrushOrg, std::uint32_t mix) {
  if (!clip) return Fail(ERROR_INVALID_PARAMETER);
  Rect bounds = clip->iDComplexity == DC_TRIVIAL ? Rect{0, 0, std::numeric_limits<int>::max() / 2,
                                                        std::numeric_limits<int>::max() / 2}
                                                 : clip->rclBounds;
  return DrawOn(pso, clip, bounds, [&](RasterBackend& raster, DrawAttributes& attrs, EngSurface& s) {
    if (!BrushOf(brush, s, attrs.brush)) return Fail(ERROR_INVALID_PARAMETER);
    if (pptlBrushOrg) attrs.brushOrigin = *pptlBrushOrg;
    const Rect all = attrs.clip->Box();
    raster.PatBlt(all, std::uint32_t{Rop2ToRop3Index(MixToRop2(mix))} << 16, attrs.brush, attrs);
    return true;
  });
}

DdiBool EngLineTo(SurfObj* pso, ClipObj* clip, BrushObj* brush, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                  std::int32_t y2, Rect*, std::uint32_t mix) {
  Rect bounds{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) + 1, std::max(y1, y2) + 1};
  return DrawOn(pso, clip, bounds, [&](RasterBackend& raster, DrawAttributes& attrs, EngSurface& s) {
    PenOf(nullptr, PenColorOf(brush, s), attrs);
    attrs.rop2 = MixToRop2(mix);
    raster.LineTo(Point{x1, y1}, Point{x2, y2}, 0, attrs);
    return true;
  });
}

DdiBool EngStrokePath(SurfObj* pso, PathObj* ppo, ClipObj* clip, XformObj*, BrushObj* brush, Point* pptlBrushOrg,
                      LineAttrs* plineattrs, std::uint32_t mix) {
  std::optional<DevicePath> path = PathOf(ppo);
  if (!path) return Fail(ERROR_INVALID_PARAMETER);
  const double width = plineattrs && (plineattrs->fl & LA_GEOMETRIC) ? plineattrs->elWidth : 1.0;
  const double miter = plineattrs ? std::max(1.0f, plineattrs->eMiterLimit) : 1.0;
  const Region reach = StrokeReach(*path, width * miter);
  return DrawOn(
      pso, clip, PathBounds(*path, width * miter),
      [&](RasterBackend& raster, DrawAttributes& attrs, EngSurface& s) {
        PenOf(plineattrs, PenColorOf(brush, s), attrs);
        if (pptlBrushOrg) attrs.brushOrigin = *pptlBrushOrg;
        attrs.rop2 = MixToRop2(mix);
        raster.StrokePath(*path, attrs);
        return true;
      },
      false, &reach);
}

DdiBool EngFillPath(SurfObj* pso, PathObj* ppo, ClipObj* clip, BrushObj* brush, Point* pptlBrushOrg,
                    std::uint32_t mix, std::uint32_t flOptions) {
  std::optional<DevicePath> path = PathOf(ppo);
  if (!path) return Fail(ERROR_INVALID_PARAMETER);
  return DrawOn(pso, clip, PathBounds(*path, 1), [&](RasterBackend& raster, DrawAttributes& attrs, EngSurface& s) {
    if (!BrushOf(brush, s, attrs.brush)) return Fail(ERROR_INVALID_PARAMETER);
    if (pptlBrushOrg) attrs.brushOrigin = *pptlBrushOrg;
    attrs.rop2 = MixToRop2(mix);
    attrs.polyFillMode = (flOptions & FP_WINDINGMODE) ? WINDING : ALTERNATE;
    raster.FillPath(*path, attrs);
    return true;
  });
}

DdiBool EngStrokeAndFillPath(SurfObj* pso, PathObj* ppo, ClipObj* clip, XformObj*, BrushObj* stroke,
                             LineAttrs* plineattrs, BrushObj* fill, Point* pptlBrushOrg, std::uint32_t mixFill,
                             std::uint32_t flOptions) {
  std::optional<DevicePath> path = PathOf(ppo);
  if (!path) return Fail(ERROR_INVALID_PARAMETER);
  const double width = plineattrs && (plineattrs->fl & LA_GEOMETRIC) ? plineattrs->elWidth : 1.0;
  const double miter = plineattrs ? std::max(1.0f, plineattrs->eMiterLimit) : 1.0;
  return DrawOn(pso, clip, PathBounds(*path, width * miter), [&](RasterBackend& raster, DrawAttributes& attrs,
                                                                  EngSurface& s) {
    if (!BrushOf(fill, s, attrs.brush)) return Fail(ERROR_INVALID_PARAMETER);
    if (pptlBrushOrg) attrs.brushOrigin = *pptlBrushOrg;
    attrs.rop2 = MixToRop2(mixFill);
    attrs.polyFillMode = (flOptions & FP_WINDINGMODE) ? WINDING : ALTERNATE;
    raster.FillPath(*path, attrs);
    PenOf(plineattrs, PenColorOf(stroke, s), attrs);
    raster.StrokePath(*path, attrs);
    return true;
  });
}

}  // namespace plat

// The device context: coordinate mapping, construction, device capabilities, the selected
// objects and attributes, clipping and the helpers that hand drawing to the backend. Lines and
// shapes are in dc_shapes.cpp, fills and blits in dc_fills.cpp, paths in dc_paths.cpp, text in
// dc_text.cpp.
#include "platform/gdi/dc.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

#include "platform/gdi/raster_backend.h"
#include "platform/gdi/recording_backend.h"

namespace plat {

namespace {

int ClampToInt(long long v) {
  return static_cast<int>(std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

// Takes the viewport origin away in sixteenths of a pixel, scales by window over viewport extent
// and adds the window origin. A device x of 40 sixteenths with origins 0, window 100 and viewport
// 200 gives 40 * 100 / 3200 = 1.25, so 1.
Point Mapping::FixToLogical(FixPoint p) const {
  if (windowExt == viewportExt && windowExt.cx != 0 && windowExt.cy != 0) {
    // Equal extents scale by exactly one sixteenth: the same rounding (half away from zero)
    // without a division for every point of a path.
    auto sixteenth = [](long long v) { return ClampToInt(v >= 0 ? (v + 8) >> 4 : -((-v + 8) >> 4)); };
    // The sign is split off because a right shift rounds down: 24 gives 2 and -24 gives -2, where
    // (-24 + 8) >> 4 would give -1.
    return {windowOrg.x + sixteenth(static_cast<long long>(p.x) - 16LL * viewportOrg.x),
            windowOrg.y + sixteenth(static_cast<long long>(p.y) - 16LL * viewportOrg.y)};
  }
  return {windowOrg.x + ScaleRound(static_cast<long long>(p.x) - 16LL * viewportOrg.x, windowExt.cx,
                                   16LL * viewportExt.cx),
          windowOrg.y + ScaleRound(static_cast<long long>(p.y) - 16LL * viewportOrg.y, windowExt.cy,
                                   16LL * viewportExt.cy)};
}

bool Mapping::IsIdentity() const {
  return windowOrg == Point{} && viewportOrg == Point{} && windowExt == viewportExt;
}

// --- construction ---

Dc::Dc(std::unique_ptr<DeviceBackend> backend) : backend_(std::move(backend)) {}
Dc::~Dc() = default;
Dc::Dc(Dc&&) noexcept = default;
Dc& Dc::operator=(Dc&&) noexcept = default;

Dc Dc::CreateRaster(int width, int height, int dpi) {
  return CreateOnBitmap(Bitmap::Create(std::max(width, 1), std::max(height, 1), 32), dpi);
}

Dc Dc::CreateOnBitmap(const Bitmap& bitmap, int dpi) {
  auto backend = std::make_unique<RasterBackend>(bitmap);
  DeviceCaps caps = DeviceCaps::ForPixels(bitmap.Width(), bitmap.Height(), dpi, dpi);
  caps.bitsPixel = bitmap.IsMonochrome() ? 1 : 32;
  backend->SetCaps(caps);
  return Dc(std::move(backend));
}

Dc Dc::CreateRecording(const DeviceCaps& caps) { return Dc(std::make_unique<RecordingBackend>(caps)); }

Dc Dc::CreateCompatibleDc(const Dc* reference) {
  const int dpi = reference ? reference->GetDeviceCaps(LOGPIXELSX) : 96;
  // Starts on a single monochrome pixel. Until another bitmap is selected, CreateCompatibleBitmap
  // on this context gives monochrome bitmaps.
  return CreateOnBitmap(Bitmap::Create(1, 1, 1), dpi);
}

// --- device ---

int Dc::GetDeviceCaps(int index) const { return backend_->Caps().Get(index); }
DeviceCaps Dc::Caps() const { return backend_->Caps(); }
void Dc::SetDeviceCaps(const DeviceCaps& caps) { backend_->SetCaps(caps); }
bool Dc::IsPrinting() const { return backend_->Caps().technology == DT_RASPRINTER; }

Bitmap Dc::CreateCompatibleBitmap(int width, int height) const {
  const Bitmap surface = backend_->Surface();
  // The surface outranks the capabilities, since another bitmap may have been selected after they
  // were set.
  const bool mono = surface ? surface.IsMonochrome() : backend_->Caps().bitsPixel == 1;
  return Bitmap::Create(width, height, mono ? 1 : 32);
}

Rect Dc::DeviceBounds() const { return backend_->Bounds(); }

// --- mapping ---

int Dc::SetMapMode(int mode) {
  if (mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
  const int previous = state_.map.mode;
  Mapping& m = state_.map;
  m.mode = mode;
  const DeviceCaps caps = backend_->Caps();
  const int hs = std::max(caps.horzSize, 1), vs = std::max(caps.vertSize, 1);
  // perMm10 is ten times the units per millimetre: MM_LOMETRIC passes 100 for 10 units, so a
  // device 200 mm wide spans 2000 units. The negative viewport height makes y grow upwards.
  auto metric = [&](long long perMm10) {  // units per 0.1 mm x 10
    m.windowExt = {ScaleRound(hs, perMm10, 10), ScaleRound(vs, perMm10, 10)};
    m.viewportExt = {caps.horzRes, -caps.vertRes};
  };
  switch (mode) {
    case MM_TEXT: m.windowExt = {1, 1}; m.viewportExt = {1, 1}; break;
    case MM_LOMETRIC: metric(100); break;
    case MM_HIMETRIC: metric(1000); break;
    // The English modes and twips divide by 254, the millimetres in ten inches: 254 mm are 1000
    // hundredths of an inch here, and 10000 thousandths or 14400 twips below.
    case MM_LOENGLISH: m.windowExt = {ScaleRound(hs, 1000, 254), ScaleRound(vs, 1000, 254)}; m.viewportExt = {caps.horzRes, -caps.vertRes}; break;
    case MM_HIENGLISH: m.windowExt = {ScaleRound(hs, 10000, 254), ScaleRound(vs, 10000, 254)}; m.viewportExt = {caps.horzRes, -caps.vertRes}; break;
    case MM_TWIPS: m.windowExt = {ScaleRound(hs, 14400, 254), ScaleRound(vs, 14400, 254)}; m.viewportExt = {caps.horzRes, -caps.vertRes}; break;
    case MM_ISOTROPIC:
      // Coming from a fixed mode the extents start as in MM_LOMETRIC; between the two scalable
      // modes they are kept.
      if (previous != MM_ANISOTROPIC && previous != MM_ISOTROPIC) metric(100);
      FixIsotropic();
      break;
    default: break;  // anisotropic keeps the extents it has
  }
  // Extents serve as divisors in one direction or the other, so none may stay 0.
  if (m.windowExt.cx == 0) m.windowExt.cx = 1;
  if (m.windowExt.cy == 0) m.windowExt.cy = 1;
  if (m.viewportExt.cx == 0) m.viewportExt.cx = 1;
  if (m.viewportExt.cy == 0) m.viewportExt.cy = 1;
  return previous;
}

// Shrinks the viewport on the axis with the larger scale and leaves the window alone. With window
// 100 x 100 and viewport 400 x 200 the scales are 4 and 2, and the viewport becomes 200 x 200. The
// sign is kept, so a mirrored axis stays mirrored, and the changed extent is at least 1 in size.
void Dc::FixIsotropic() {
  Mapping& m = state_.map;
  if (m.mode != MM_ISOTROPIC) return;
  // One logical unit gets the same device size on both axes: the larger scale gives way.
  const double sx = std::abs(static_cast<double>(m.viewportExt.cx) / m.windowExt.cx);
  const double sy = std::abs(static_cast<double>(m.viewportExt.cy) / m.windowExt.cy);
  if (sx > sy) {
    const int cx = ScaleRound(std::abs(static_cast<long long>(m.windowExt.cx)), std::abs(m.viewportExt.cy), std::abs(m.windowExt.cy));
    m.viewportExt.cx = (m.viewportExt.cx < 0 ? -1 : 1) * std::max(cx, 1);
  } else if (sy > sx) {
    const int cy = ScaleRound(std::abs(static_cast<long long>(m.windowExt.cy)), std::abs(m.viewportExt.cx), std::abs(m.windowExt.cx));
    m.viewportExt.cy = (m.viewportExt.cy < 0 ? -1 : 1) * std::max(cy, 1);
  }
}

Point Dc::SetWindowOrg(int x, int y) {
  const Point previous = state_.map.windowOrg;
  state_.map.windowOrg = {x, y};
  return previous;
}

Point Dc::OffsetWindowOrg(int dx, int dy) {
  const Point previous = state_.map.windowOrg;
  state_.map.windowOrg = {previous.x + dx, previous.y + dy};
  return previous;
}

// Fixed modes ignore the call and answer with the extents they have; a zero extent is refused with
// {0, 0}. In MM_ISOTROPIC the order of calls matters, as FixIsotropic cuts the viewport right
// away: window 2 x 1, then viewport 400 x 200 keeps 400 x 200, but starting from a window of 1 x 1
// the other order ends at 200 x 100.
Size Dc::SetWindowExt(int cx, int cy) {
  if (state_.map.mode != MM_ISOTROPIC && state_.map.mode != MM_ANISOTROPIC) return state_.map.windowExt;
  if (cx == 0 || cy == 0) return {0, 0};
  const Size previous = state_.map.windowExt;
  state_.map.windowExt = {cx, cy};
  FixIsotropic();
  return previous;
}

Point Dc::SetViewportOrg(int x, int y) {
  const Point previous = state_.map.viewportOrg;
  state_.map.viewportOrg = {x, y};
  return previous;
}

Point Dc::OffsetViewportOrg(int dx, int dy) {
  const Point previous = state_.map.viewportOrg;
  state_.map.viewportOrg = {previous.x + dx, previous.y + dy};
  return previous;
}

Size Dc::SetViewportExt(int cx, int cy) {
  if (state_.map.mode != MM_ISOTROPIC && state_.map.mode != MM_ANISOTROPIC) return state_.map.viewportExt;
  if (cx == 0 || cy == 0) return {0, 0};
  const Size previous = state_.map.viewportExt;
  state_.map.viewportExt = {cx, cy};
  FixIsotropic();
  return previous;
}

// Converts two corners and does not sort them: where y grows upwards, top and bottom come out
// swapped, so callers that need an ordered rectangle add Normalized().
Rect Dc::LPtoDP(const Rect& r) const {
  const Point a = LPtoDP(r.TopLeft()), b = LPtoDP(r.BottomRight());
  return {a.x, a.y, b.x, b.y};
}

Rect Dc::DPtoLP(const Rect& r) const {
  const Point a = DPtoLP(r.TopLeft()), b = DPtoLP(r.BottomRight());
  return {a.x, a.y, b.x, b.y};
}

void Dc::LPtoDP(std::span<Point> points) const {
  for (Point& p : points) p = LPtoDP(p);
}

void Dc::DPtoLP(std::span<Point> points) const {
  for (Point& p : points) p = DPtoLP(p);
}

// A size is scaled without the origins and keeps its sign; OffsetClipRgn relies on this for its
// distance.
Size Dc::LPtoDP(Size s) const {
  const Mapping& m = state_.map;
  return {ScaleRound(s.cx, m.viewportExt.cx, m.windowExt.cx), ScaleRound(s.cy, m.viewportExt.cy, m.windowExt.cy)};
}

Size Dc::DPtoLP(Size s) const {
  const Mapping& m = state_.map;
  return {ScaleRound(s.cx, m.windowExt.cx, m.viewportExt.cx), ScaleRound(s.cy, m.windowExt.cy, m.viewportExt.cy)};
}

// --- state ---

int Dc::SaveDC() {
  // Copies the state and goes on with the one in use. The path and the selected bitmap are held
  // outside it, so saving and restoring leaves them alone. The returned level counts from 1.
  saved_.push_back(state_);
  return static_cast<int>(saved_.size());
}

bool Dc::RestoreDC(int saved) {
  // Negative levels count back from the newest: with 3 saved, -1 gives 3 + 1 - 1 = 3. Level 0 and
  // levels beyond the stack are refused.
  int level = saved < 0 ? static_cast<int>(saved_.size()) + 1 + saved : saved;
  if (level < 1 || level > static_cast<int>(saved_.size())) return false;
  // The level and those above it are dropped: the state is moved back, not copied.
  state_ = std::move(saved_[level - 1]);
  saved_.resize(level - 1);
  return true;
}

Bitmap Dc::SelectObject(const Bitmap& bitmap) {
  Bitmap previous = backend_->Surface();
  if (previous.IsNull() || !backend_->SelectSurface(bitmap)) return {};
  return previous;
}

std::shared_ptr<const Font> Dc::SelectObject(std::shared_ptr<const Font> font) {
  std::shared_ptr<const Font> previous = std::move(state_.font);
  state_.font = std::move(font);
  return previous;
}

void Dc::SelectStockObject(int id) {
  if (IsStockPen(id)) state_.pen = StockPen(id);
  else if (IsStockBrush(id)) state_.brush = StockBrush(id);
  else if ((id >= OEM_FIXED_FONT && id <= DEFAULT_GUI_FONT) && id != 15) state_.font = Font::Stock(id);
}

Palette Dc::SelectPalette(const Palette& palette, bool /*forceBackground*/) {
  return std::exchange(state_.palette, palette);
}

// Stored as given; CurrentAttributes resolves palette colours, so a palette selected later still
// changes them.
ColorRef Dc::SetTextColor(ColorRef c) { return std::exchange(state_.textColor, c); }
ColorRef Dc::SetBkColor(ColorRef c) { return std::exchange(state_.bkColor, c); }

int Dc::SetBkMode(int mode) {
  if (mode != TRANSPARENT && mode != OPAQUE) return 0;
  return std::exchange(state_.bkMode, mode);
}

int Dc::SetPolyFillMode(int mode) {
  if (mode != ALTERNATE && mode != WINDING) return 0;
  return std::exchange(state_.polyFillMode, mode);
}

int Dc::SetStretchBltMode(int mode) {
  if (mode < BLACKONWHITE || mode > HALFTONE) return 0;
  return std::exchange(state_.stretchMode, mode);
}

int Dc::SetArcDirection(int direction) {
  if (direction != AD_COUNTERCLOCKWISE && direction != AD_CLOCKWISE) return 0;
  return std::exchange(state_.arcDirection, direction);
}

Point Dc::SetBrushOrg(int x, int y) { return std::exchange(state_.brushOrg, Point{x, y}); }

DrawAttributes Dc::CurrentAttributes() const {
  DrawAttributes a;
  a.pen = state_.pen;
  const Mapping& m = state_.map;
  double width = 1;
  if (state_.pen.width > 0) {
    // Only the horizontal scale counts: a width of 3 with viewport 200 over window 100 gives 6
    // pixels. Results below 1 are raised to 1.
    width = std::abs(static_cast<double>(state_.pen.width) * m.viewportExt.cx / m.windowExt.cx);
    width = std::max(1.0, std::round(width));
  }
  a.penWidth = width;
  // An extended pen is cosmetic by its type, a classic one by its device width: 3 units at a
  // quarter scale give 0.75, rounded to 1, so one-pixel lines.
  a.cosmeticPen = state_.pen.extended ? !state_.pen.IsGeometric() : (state_.pen.width == 0 || width <= 1);
  if (!a.cosmeticPen && !state_.pen.extended && state_.pen.Style() != PS_NULL) {
    a.pen.style = PS_SOLID;  // the classic pen draws dashes only while it is one pixel wide
  }
  // ShapeBox does the inset from state_.pen, which keeps the style; the backend gets a solid pen.
  if (a.pen.Style() == PS_INSIDEFRAME) a.pen.style = (a.pen.style & ~PS_STYLE_MASK) | PS_SOLID;
  a.brush = state_.brush;
  // Palette-index colours draw as the selected palette's entries.
  a.pen.color = state_.palette.Resolve(a.pen.color);
  a.brush.color = state_.palette.Resolve(a.brush.color);
  a.rop2 = state_.rop2;
  a.polyFillMode = state_.polyFillMode;
  a.textColor = state_.palette.Resolve(state_.textColor);
  a.bkColor = state_.palette.Resolve(state_.bkColor);
  a.bkMode = state_.bkMode;
  a.brushOrigin = state_.brushOrg;
  a.stretchMode = state_.stretchMode;
  // Shared, not copied: the clip functions put a new region in place and never alter the old one,
  // so attributes that are kept stay valid.
  a.clip = state_.clip;
  a.font = state_.font;
  return a;
}

// --- clipping ---

int Dc::ExtSelectClipRgn(const Region* region, int mode) {
  if (mode < RGN_AND || mode > RGN_COPY) return RGN_ERROR;
  if (mode == RGN_COPY) {
    state_.clip = region ? std::make_shared<const Region>(*region) : nullptr;
  } else {
    if (!region) return RGN_ERROR;
    // No clip stands for the whole surface, so combining starts from its bounds: RGN_DIFF then
    // leaves the surface less the region.
    const Region current = state_.clip ? *state_.clip : Region::FromRect(DeviceBounds());
    state_.clip = std::make_shared<const Region>(Region::Combine(current, *region, mode));
  }
  return state_.clip ? state_.clip->Kind() : SIMPLEREGION;
}

int Dc::IntersectClipRect(const Rect& logical) {
  const Region r = Region::FromRect(LPtoDP(logical).Normalized());
  return ExtSelectClipRgn(&r, RGN_AND);
}

int Dc::ExcludeClipRect(const Rect& logical) {
  const Region r = Region::FromRect(LPtoDP(logical).Normalized());
  return ExtSelectClipRgn(&r, RGN_DIFF);
}

int Dc::OffsetClipRgn(int dx, int dy) {
  if (!state_.clip) return SIMPLEREGION;
  const Size d = LPtoDP(Size{dx, dy});
  // Moved as a copy, because saved states may share the old region.
  Region moved = *state_.clip;
  moved.Offset(d.cx, d.cy);
  state_.clip = std::make_shared<const Region>(std::move(moved));
  return state_.clip->Kind();
}

int Dc::GetClipBox(Rect* logical) const {
  Rect box;
  int kind;
  if (state_.clip) {
    // The clip may reach past the surface, after RGN_COPY for instance, so only the part on it is
    // reported.
    const Region visible = Region::Combine(*state_.clip, Region::FromRect(DeviceBounds()), RGN_AND);
    box = visible.Box();
    kind = visible.Kind();
  } else {
    box = DeviceBounds();
    kind = box.IsEmpty() ? NULLREGION : SIMPLEREGION;
  }
  if (logical) *logical = DPtoLP(box).Normalized();
  return kind;
}

std::optional<Region> Dc::GetClipRgn() const {
  if (!state_.clip) return std::nullopt;
  return *state_.clip;
}

bool Dc::PtVisible(Point logical) const {
  const Point d = LPtoDP(logical);
  if (!DeviceBounds().Contains(d)) return false;
  return !state_.clip || state_.clip->Contains(d);
}

bool Dc::RectVisible(const Rect& logical) const {
  const Rect d = LPtoDP(logical).Normalized();
  const Rect on = Rect::Intersection(d, DeviceBounds());
  if (on.IsEmpty()) return false;
  return !state_.clip || state_.clip->IntersectsRect(on);
}

// --- drawing helpers ---

void Dc::Emit(const DevicePath& figures, bool stroke, bool fill) {
  if (figures.IsEmpty()) return;
  // Inside an open path bracket the figures are only recorded; stroke and fill are dropped, and no
  // attributes are read.
  if (pathState_ == PathState::Open) {
    path_.Append(figures);
    return;
  }
  const DrawAttributes a = CurrentAttributes();
  if (stroke && fill) backend_->StrokeAndFillPath(figures, a);
  else if (stroke) backend_->StrokePath(figures, a);
  else if (fill) backend_->FillPath(figures, a);
}

void Dc::StartFigureIfNeeded() {
  // An empty path or a closed last figure has no point to go on from, so a figure is opened at the
  // current position.
  if (path_.types.empty() || (path_.types.back() & PT_CLOSEFIGURE)) path_.MoveTo(ToFix(state_.currentPos));
}

bool Dc::ShapeBox(int left, int top, int right, int bottom, double& l, double& t, double& r, double& b) const {
  Rect d = LPtoDP(Rect{left, top, right, bottom}).Normalized();
  // The platform leaves the right and bottom edges out of shapes.
  l = d.left;
  t = d.top;
  // In one-to-one mapping, left 10 and right 20 give l = 10 and r = 19, ten pixels.
  r = d.right - 1;
  b = d.bottom - 1;
  if (state_.pen.Style() == PS_INSIDEFRAME && pathState_ != PathState::Open) {
    // Moves a wide outline inside the box: a width of 3 insets by 1, so the edge at 10 goes to 11
    // and the line covers pixels 10 to 12.
    const double inset = (CurrentAttributes().penWidth - 1) / 2.0;
    if (inset > 0) { l += inset; t += inset; r -= inset; b -= inset; }
  }
  // False when nothing is left: equal logical edges, or an inset larger than the box allows.
  return r >= l && b >= t;
}

}  // namespace plat

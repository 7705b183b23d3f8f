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

constexpr double kPi = 3.141592653589793;

int ClampToInt(long long v) {
  return static_cast<int>(std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

bool ValidPolyDrawTypes(std::span<const std::uint8_t> types) {
  for (std::size_t i = 0; i < types.size(); ++i) {
    const std::uint8_t t = types[i];
    if (t == PT_MOVETO) continue;
    const std::uint8_t kind = t & ~PT_CLOSEFIGURE;
    if (kind == PT_LINETO) continue;
    if (kind != PT_BEZIERTO) return false;
    // Three Bezier points in a row; only the third may close the figure.
    if (i + 2 >= types.size()) return false;
    if (t != PT_BEZIERTO || types[i + 1] != PT_BEZIERTO || (types[i + 2] & ~PT_CLOSEFIGURE) != PT_BEZIERTO) return false;
    i += 2;
  }
  return true;
}

// A fill rectangle in device pixels. One that is inverted there (as a y-up or mirrored mapping
// turns it) covers the pixels from its right edge + 1 to its left edge + 1 (and likewise in y),
// as the platform paints it, rather than its normalised span.
Rect FillRectOnDevice(Rect d) {
  if (d.right < d.left) d = Rect{d.right + 1, d.top, d.left + 1, d.bottom};
  if (d.bottom < d.top) d = Rect{d.left, d.bottom + 1, d.right, d.top + 1};
  return d;
}

// Whether a ROP2 gives the same pixel however often it is applied with the same pen: black,
// white, copy, not-copy and no-op.
bool IsPlainRop2(int rop2) {
  return rop2 == R2_BLACK || rop2 == R2_WHITE || rop2 == R2_COPYPEN || rop2 == R2_NOTCOPYPEN || rop2 == R2_NOP;
}

// Marks every figure of the path closed.
void CloseAllFigures(DevicePath& path) {
  for (std::size_t i = 0; i < path.types.size(); ++i) {
    const bool figureEnds = i + 1 == path.types.size() || path.types[i + 1] == PT_MOVETO;
    if (figureEnds && path.types[i] != PT_MOVETO) path.types[i] |= PT_CLOSEFIGURE;
  }
}

}  // namespace

int ScaleRound(long long value, long long numerator, long long denominator) {
  if (denominator == 0) return 0;
  if (denominator < 0) { denominator = -denominator; numerator = -numerator; }
  const long long product = value * numerator;
  const long long half = denominator / 2;
  long long q;
  if (product >= 0) q = (product + half) / denominator;
  else q = -((-product + half) / denominator);
  // An exact half of an odd denominator cannot occur; an even one rounds away from zero above.
  return ClampToInt(q);
}

Point Mapping::ToDevice(Point p) const {
  return {viewportOrg.x + ScaleRound(static_cast<long long>(p.x) - windowOrg.x, viewportExt.cx, windowExt.cx),
          viewportOrg.y + ScaleRound(static_cast<long long>(p.y) - windowOrg.y, viewportExt.cy, windowExt.cy)};
}

Point Mapping::ToLogical(Point p) const {
  return {windowOrg.x + ScaleRound(static_cast<long long>(p.x) - viewportOrg.x, windowExt.cx, viewportExt.cx),
          windowOrg.y + ScaleRound(static_cast<long long>(p.y) - viewportOrg.y, windowExt.cy, viewportExt.cy)};
}

Point Mapping::FixToLogical(FixPoint p) const {
  if (windowExt == viewportExt && windowExt.cx != 0 && windowExt.cy != 0) {
    // Equal extents scale by exactly one sixteenth: the same rounding (half away from zero)
    // without a division for every point of a path.
    auto sixteenth = [](long long v) { return ClampToInt(v >= 0 ? (v + 8) >> 4 : -((-v + 8) >> 4)); };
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
  return CreateOnBitmap(Bitmap::Create(1, 1, 1), dpi);
}

// --- device ---

int Dc::GetDeviceCaps(int index) const { return backend_->Caps().Get(index); }
DeviceCaps Dc::Caps() const { return backend_->Caps(); }
void Dc::SetDeviceCaps(const DeviceCaps& caps) { backend_->SetCaps(caps); }
bool Dc::IsPrinting() const { return backend_->Caps().technology == DT_RASPRINTER; }

Bitmap Dc::CreateCompatibleBitmap(int width, int height) const {
  const Bitmap surface = backend_->Surface();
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
  auto metric = [&](long long perMm10) {  // units per 0.1 mm x 10
    m.windowExt = {ScaleRound(hs, perMm10, 10), ScaleRound(vs, perMm10, 10)};
    m.viewportExt = {caps.horzRes, -caps.vertRes};
  };
  switch (mode) {
    case MM_TEXT: m.windowExt = {1, 1}; m.viewportExt = {1, 1}; break;
    case MM_LOMETRIC: metric(100); break;
    case MM_HIMETRIC: metric(1000); break;
    case MM_LOENGLISH: m.windowExt = {ScaleRound(hs, 1000, 254), ScaleRound(vs, 1000, 254)}; m.viewportExt = {caps.horzRes, -caps.vertRes}; break;
    case MM_HIENGLISH: m.windowExt = {ScaleRound(hs, 10000, 254), ScaleRound(vs, 10000, 254)}; m.viewportExt = {caps.horzRes, -caps.vertRes}; break;
    case MM_TWIPS: m.windowExt = {ScaleRound(hs, 14400, 254), ScaleRound(vs, 14400, 254)}; m.viewportExt = {caps.horzRes, -caps.vertRes}; break;
    case MM_ISOTROPIC:
      if (previous != MM_ANISOTROPIC && previous != MM_ISOTROPIC) metric(100);
      FixIsotropic();
      break;
    default: break;  // anisotropic keeps the extents it has
  }
  if (m.windowExt.cx == 0) m.windowExt.cx = 1;
  if (m.windowExt.cy == 0) m.windowExt.cy = 1;
  if (m.viewportExt.cx == 0) m.viewportExt.cx = 1;
  if (m.viewportExt.cy == 0) m.viewportExt.cy = 1;
  return previous;
}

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
  saved_.push_back(state_);
  return static_cast<int>(saved_.size());
}

bool Dc::RestoreDC(int saved) {
  int level = saved < 0 ? static_cast<int>(saved_.size()) + 1 + saved : saved;
  if (level < 1 || level > static_cast<int>(saved_.size())) return false;
  state_ = saved_[level - 1];
  saved_.resize(level - 1);
  return true;
}

Pen Dc::SelectObject(const Pen& pen) {
  Pen previous = state_.pen;
  state_.pen = pen;
  return previous;
}

Brush Dc::SelectObject(const Brush& brush) {
  Brush previous = state_.brush;
  state_.brush = brush;
  return previous;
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

int Dc::SetROP2(int rop2) {
  if (rop2 < R2_BLACK || rop2 > R2_WHITE) return 0;
  return std::exchange(state_.rop2, rop2);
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
    width = std::abs(static_cast<double>(state_.pen.width) * m.viewportExt.cx / m.windowExt.cx);
    width = std::max(1.0, std::round(width));
  }
  a.penWidth = width;
  a.cosmeticPen = state_.pen.extended ? !state_.pen.IsGeometric() : (state_.pen.width == 0 || width <= 1);
  if (!a.cosmeticPen && !state_.pen.extended && state_.pen.Style() != PS_NULL) {
    a.pen.style = PS_SOLID;  // the classic pen draws dashes only while it is one pixel wide
  }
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
  Region moved = *state_.clip;
  moved.Offset(d.cx, d.cy);
  state_.clip = std::make_shared<const Region>(std::move(moved));
  return state_.clip->Kind();
}

int Dc::GetClipBox(Rect* logical) const {
  Rect box;
  int kind;
  if (state_.clip) {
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
  if (path_.types.empty() || (path_.types.back() & PT_CLOSEFIGURE)) path_.MoveTo(ToFix(state_.currentPos));
}

bool Dc::ShapeBox(int left, int top, int right, int bottom, double& l, double& t, double& r, double& b) const {
  Rect d = LPtoDP(Rect{left, top, right, bottom}).Normalized();
  // The platform leaves the right and bottom edges out of shapes.
  l = d.left;
  t = d.top;
  r = d.right - 1;
  b = d.bottom - 1;
  if (state_.pen.Style() == PS_INSIDEFRAME && pathState_ != PathState::Open) {
    const double inset = (CurrentAttributes().penWidth - 1) / 2.0;
    if (inset > 0) { l += inset; t += inset; r -= inset; b -= inset; }
  }
  return r >= l && b >= t;
}

// --- lines and shapes ---

Point Dc::MoveTo(int x, int y) {
  const Point previous = state_.currentPos;
  state_.currentPos = {x, y};
  if (pathState_ == PathState::Open) path_.MoveTo(ToFix(state_.currentPos));
  return previous;
}

bool Dc::LineTo(int x, int y) {
  const Point from = state_.currentPos;
  if (pathState_ == PathState::Open) {
    StartFigureIfNeeded();
    path_.LineTo(ToFix({x, y}));
    state_.currentPos = {x, y};
    return true;
  }
  state_.currentPos = {x, y};
  const DrawAttributes a = CurrentAttributes();
  if (a.pen.IsNull()) return true;
  if (a.cosmeticPen) {
    backend_->LineTo(LPtoDP(from), LPtoDP(Point{x, y}), 0, a);
  } else {
    DevicePath p;
    p.MoveTo(ToFix(from));
    p.LineTo(ToFix({x, y}));
    backend_->StrokePath(p, a);
  }
  return true;
}

bool Dc::Polyline(std::span<const Point> points) {
  if (points.size() < 2) return false;
  DevicePath p;
  p.MoveTo(ToFix(points[0]));
  for (std::size_t i = 1; i < points.size(); ++i) p.LineTo(ToFix(points[i]));
  Emit(p, true, false);
  return true;
}

bool Dc::PolylineTo(std::span<const Point> points) {
  if (points.empty()) return false;
  if (pathState_ == PathState::Open) {
    StartFigureIfNeeded();
    for (const Point& pt : points) path_.LineTo(ToFix(pt));
  } else {
    DevicePath p;
    p.MoveTo(ToFix(state_.currentPos));
    for (const Point& pt : points) p.LineTo(ToFix(pt));
    Emit(p, true, false);
  }
  state_.currentPos = points.back();
  return true;
}

bool Dc::Polygon(std::span<const Point> points) {
  const int count = static_cast<int>(points.size());
  return PolyPolygon(points, std::span<const int>(&count, 1));
}

bool Dc::PolyPolygon(std::span<const Point> points, std::span<const int> counts) {
  DevicePath p;
  std::size_t at = 0;
  for (int n : counts) {
    if (n < 2 || at + static_cast<std::size_t>(n) > points.size()) return false;
    p.MoveTo(ToFix(points[at]));
    for (int i = 1; i < n; ++i) p.LineTo(ToFix(points[at + i]));
    p.CloseFigure();
    at += n;
  }
  Emit(p, true, true);
  return true;
}

bool Dc::PolyBezier(std::span<const Point> points) {
  if (points.size() < 4 || (points.size() - 1) % 3 != 0) return false;
  DevicePath p;
  p.MoveTo(ToFix(points[0]));
  for (std::size_t i = 1; i + 2 < points.size(); i += 3)
    p.BezierTo(ToFix(points[i]), ToFix(points[i + 1]), ToFix(points[i + 2]));
  Emit(p, true, false);
  return true;
}

bool Dc::PolyBezierTo(std::span<const Point> points) {
  if (points.empty() || points.size() % 3 != 0) return false;
  if (pathState_ == PathState::Open) {
    StartFigureIfNeeded();
    for (std::size_t i = 0; i + 2 < points.size(); i += 3)
      path_.BezierTo(ToFix(points[i]), ToFix(points[i + 1]), ToFix(points[i + 2]));
  } else {
    DevicePath p;
    p.MoveTo(ToFix(state_.currentPos));
    for (std::size_t i = 0; i + 2 < points.size(); i += 3)
      p.BezierTo(ToFix(points[i]), ToFix(points[i + 1]), ToFix(points[i + 2]));
    Emit(p, true, false);
  }
  state_.currentPos = points.back();
  return true;
}

bool Dc::PolyDraw(std::span<const Point> points, std::span<const std::uint8_t> types) {
  if (points.size() != types.size() || !ValidPolyDrawTypes(types)) return false;
  const bool inPath = pathState_ == PathState::Open;
  DevicePath local;
  DevicePath& p = inPath ? path_ : local;
  Point figureStart = state_.currentPos;
  Point pos = state_.currentPos;
  bool started = inPath && !p.types.empty() && !(p.types.back() & PT_CLOSEFIGURE);
  auto ensure = [&] {
    if (!started) {
      p.MoveTo(ToFix(pos));
      figureStart = pos;
      started = true;
    }
  };
  for (std::size_t i = 0; i < points.size(); ++i) {
    const std::uint8_t t = types[i];
    if (t == PT_MOVETO) {
      p.MoveTo(ToFix(points[i]));
      pos = figureStart = points[i];
      started = true;
      continue;
    }
    ensure();
    if ((t & ~PT_CLOSEFIGURE) == PT_LINETO) {
      p.LineTo(ToFix(points[i]));
      pos = points[i];
    } else {
      p.BezierTo(ToFix(points[i]), ToFix(points[i + 1]), ToFix(points[i + 2]));
      i += 2;
      pos = points[i];
    }
    if (types[i] & PT_CLOSEFIGURE) {
      p.CloseFigure();
      pos = figureStart;  // closing returns the position to the figure's start
      started = false;
    }
  }
  state_.currentPos = pos;
  if (!inPath) Emit(local, true, false);
  return true;
}

bool Dc::Rectangle(int left, int top, int right, int bottom) {
  double l, t, r, b;
  if (!ShapeBox(left, top, right, bottom, l, t, r, b)) return true;
  if (pathState_ != PathState::Open && state_.pen.IsNull() && state_.brush.style == BS_SOLID &&
      state_.rop2 == R2_COPYPEN) {
    // A solid rectangle without an outline is a pattern copy, which is how the printer road wants
    // to see it; the pixels are those of the filled path.
    if (r > l && b > t)
      backend_->PatBlt(Rect{static_cast<int>(l), static_cast<int>(t), static_cast<int>(r), static_cast<int>(b)},
                       PATCOPY, state_.brush, CurrentAttributes());
    return true;
  }
  auto fx = [](double x, double y) { return FixPoint{static_cast<std::int32_t>(std::lround(x * 16)), static_cast<std::int32_t>(std::lround(y * 16))}; };
  auto box = [&](double x0, double y0, double x1, double y1) {
    DevicePath p;
    p.MoveTo(fx(x0, y0));
    p.LineTo(fx(x1, y0));
    p.LineTo(fx(x1, y1));
    p.LineTo(fx(x0, y1));
    p.CloseFigure();
    return p;
  };
  if (pathState_ != PathState::Open && !state_.pen.IsNull() && !IsPlainRop2(state_.rop2)) {
    // The platform fills a rectangle only inside its outline, so under a mixing ROP2 the border
    // pixels take the pen's operation once, not the brush's and then the pen's.
    if (r - l > 1 && b - t > 1) Emit(box(l + 1, t + 1, r, b), false, true);
    Emit(box(l, t, r, b), true, false);
    return true;
  }
  Emit(box(l, t, r, b), true, true);
  return true;
}

bool Dc::RoundRect(int left, int top, int right, int bottom, int width, int height) {
  double l, t, r, b;
  if (!ShapeBox(left, top, right, bottom, l, t, r, b)) return true;
  const Size corner = LPtoDP(Size{width, height});
  const double rx = std::min(std::abs(corner.cx) / 2.0, (r - l) / 2.0);
  const double ry = std::min(std::abs(corner.cy) / 2.0, (b - t) / 2.0);
  if (rx < 0.5 || ry < 0.5) return Rectangle(left, top, right, bottom);
  DevicePath p;
  // Counter-clockwise from the top edge's right end, as the corners are met.
  AppendArc(p, r - rx, t + ry, rx, ry, 0, kPi / 2, ArcStart::Move);
  AppendArc(p, l + rx, t + ry, rx, ry, kPi / 2, kPi / 2, ArcStart::Line);
  AppendArc(p, l + rx, b - ry, rx, ry, kPi, kPi / 2, ArcStart::Line);
  AppendArc(p, r - rx, b - ry, rx, ry, 3 * kPi / 2, kPi / 2, ArcStart::Line);
  p.CloseFigure();
  Emit(p, true, true);
  return true;
}

bool Dc::Ellipse(int left, int top, int right, int bottom) {
  double l, t, r, b;
  if (!ShapeBox(left, top, right, bottom, l, t, r, b)) return true;
  DevicePath p;
  AppendArc(p, (l + r) / 2, (t + b) / 2, (r - l) / 2, (b - t) / 2, 0, 2 * kPi, ArcStart::Move);
  p.CloseFigure();
  Emit(p, true, true);
  return true;
}

bool Dc::AddArc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd,
                DevicePath& out, ArcStart start, double* endAngle, double* cxOut, double* cyOut, double* rxOut,
                double* ryOut) const {
  double l, t, r, b;
  if (!ShapeBox(left, top, right, bottom, l, t, r, b)) return false;
  const double cx = (l + r) / 2, cy = (t + b) / 2, rx = (r - l) / 2, ry = (b - t) / 2;
  const Point s = LPtoDP(Point{xStart, yStart}), e = LPtoDP(Point{xEnd, yEnd});
  // Radial directions (y up) turned into the ellipse's own parameter.
  auto param = [&](Point p) {
    const double a = std::atan2(-(p.y - cy), p.x - cx);
    return std::atan2(rx * std::sin(a), ry * std::cos(a));
  };
  const double a0 = param(s), a1 = param(e);
  // The direction holds on the device, whatever the mapping does to the axes (the platform's
  // compatible graphics mode).
  const bool ccw = state_.arcDirection == AD_COUNTERCLOCKWISE;
  double sweep = a1 - a0;
  if (ccw) { while (sweep <= 1e-12) sweep += 2 * kPi; }
  else { while (sweep >= -1e-12) sweep -= 2 * kPi; }
  AppendArc(out, cx, cy, rx, ry, a0, sweep, start);
  if (endAngle) *endAngle = a0 + sweep;
  if (cxOut) *cxOut = cx;
  if (cyOut) *cyOut = cy;
  if (rxOut) *rxOut = rx;
  if (ryOut) *ryOut = ry;
  return true;
}

bool Dc::Arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) {
  DevicePath p;
  if (!AddArc(left, top, right, bottom, xStart, yStart, xEnd, yEnd, p, ArcStart::Move)) return true;
  Emit(p, true, false);
  return true;
}

bool Dc::ArcTo(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) {
  DevicePath p;
  if (pathState_ != PathState::Open) p.MoveTo(ToFix(state_.currentPos));
  else StartFigureIfNeeded();
  DevicePath& target = pathState_ == PathState::Open ? path_ : p;
  double end = 0, cx = 0, cy = 0, rx = 0, ry = 0;
  if (!AddArc(left, top, right, bottom, xStart, yStart, xEnd, yEnd, target, ArcStart::Line, &end, &cx, &cy, &rx, &ry))
    return true;
  const Point endDevice{static_cast<int>(std::lround(cx + rx * std::cos(end))), static_cast<int>(std::lround(cy - ry * std::sin(end)))};
  state_.currentPos = DPtoLP(endDevice);
  if (pathState_ != PathState::Open) Emit(p, true, false);
  return true;
}

bool Dc::Pie(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) {
  DevicePath p;
  double l, t, r, b;
  if (!ShapeBox(left, top, right, bottom, l, t, r, b)) return true;
  p.MoveTo(FixPoint{static_cast<std::int32_t>(std::lround((l + r) * 8)), static_cast<std::int32_t>(std::lround((t + b) * 8))});
  if (!AddArc(left, top, right, bottom, xStart, yStart, xEnd, yEnd, p, ArcStart::Line)) return true;
  p.CloseFigure();
  Emit(p, true, true);
  return true;
}

bool Dc::Chord(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) {
  DevicePath p;
  if (!AddArc(left, top, right, bottom, xStart, yStart, xEnd, yEnd, p, ArcStart::Move)) return true;
  p.CloseFigure();
  Emit(p, true, true);
  return true;
}

// --- fills and blits ---

void Dc::FillRect(const Rect& rect, const Brush& brush) {
  const Rect d = FillRectOnDevice(LPtoDP(rect));
  if (d.IsEmpty()) return;
  backend_->PatBlt(d, PATCOPY, brush, CurrentAttributes());
}

void Dc::FillSolidRect(const Rect& rect, ColorRef color) { FillRect(rect, Brush::Solid(color)); }

void Dc::FrameRect(const Rect& rect, const Brush& brush) {
  const Rect d = LPtoDP(rect).Normalized();
  if (d.IsEmpty()) return;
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
  auto band = [&](ColorRef topLeft, ColorRef bottomRight) {
    if (d.IsEmpty()) return;
    if (flags & BF_TOP) backend_->PatBlt(Rect{d.left, d.top, d.right, d.top + 1}, PATCOPY, Brush::Solid(topLeft), a);
    if (flags & BF_LEFT) backend_->PatBlt(Rect{d.left, d.top, d.left + 1, d.bottom}, PATCOPY, Brush::Solid(topLeft), a);
    if (flags & BF_BOTTOM) backend_->PatBlt(Rect{d.left, d.bottom - 1, d.right, d.bottom}, PATCOPY, Brush::Solid(bottomRight), a);
    if (flags & BF_RIGHT) backend_->PatBlt(Rect{d.right - 1, d.top, d.right, d.bottom}, PATCOPY, Brush::Solid(bottomRight), a);
    if (flags & BF_TOP) ++d.top;
    if (flags & BF_LEFT) ++d.left;
    if (flags & BF_BOTTOM) --d.bottom;
    if (flags & BF_RIGHT) --d.right;
  };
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
  for (const Rect& r : logical.Rects()) out = Region::Combine(out, Region::FromRect(LPtoDP(r).Normalized()), RGN_OR);
  return out;
}

bool Dc::FillRgn(const Region& region, const Brush& brush) {
  backend_->FillRegion(ToDeviceRegion(region), PATCOPY, brush, CurrentAttributes());
  return true;
}

bool Dc::PaintRgn(const Region& region) { return FillRgn(region, state_.brush); }

bool Dc::InvertRgn(const Region& region) {
  backend_->FillRegion(ToDeviceRegion(region), DSTINVERT, state_.brush, CurrentAttributes());
  return true;
}

bool Dc::FrameRgn(const Region& region, const Brush& brush, int width, int height) {
  const Region d = ToDeviceRegion(region);
  const Size s = LPtoDP(Size{width, height});
  const int w = std::max(1, std::abs(s.cx)), h = std::max(1, std::abs(s.cy));
  // The frame is the region less the region shrunk by the frame size on every side.
  Region inner = d;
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
  if (surface.IsNull() || (state_.clip && !state_.clip->Contains(d))) return kClrInvalid;
  return surface.GetPixel(d.x, d.y);
}

ColorRef Dc::SetPixel(int x, int y, ColorRef color) {
  Bitmap surface = backend_->Surface();
  const Point d = LPtoDP(Point{x, y});
  if (!surface.IsNull()) {
    if (state_.clip && !state_.clip->Contains(d)) return kClrInvalid;
    surface.SetPixel(d.x, d.y, color);
    return surface.GetPixel(d.x, d.y);
  }
  DrawAttributes a = CurrentAttributes();
  backend_->PatBlt(Rect{d.x, d.y, d.x + 1, d.y + 1}, PATCOPY, Brush::Solid(color), a);
  return DrawnRgb(color);
}

bool Dc::BitBlt(int x, int y, int width, int height, const Dc* source, int xSrc, int ySrc, std::uint32_t rop) {
  return StretchBlt(x, y, width, height, source, xSrc, ySrc, width, height, rop);
}

bool Dc::StretchBlt(int x, int y, int width, int height, const Dc* source, int xSrc, int ySrc, int widthSrc,
                    int heightSrc, std::uint32_t rop) {
  const Point d0 = LPtoDP(Point{x, y}), d1 = LPtoDP(Point{x + width, y + height});
  const BltRect dest{d0.x, d0.y, d1.x - d0.x, d1.y - d0.y};
  const DrawAttributes a = CurrentAttributes();
  if (!Rop3UsesSource(rop)) {
    backend_->PatBlt(Rect{d0.x, d0.y, d1.x, d1.y}.Normalized(), rop, state_.brush, a);
    return true;
  }
  if (!source) return false;
  const Bitmap surface = source->backend_->Surface();
  if (surface.IsNull()) return false;
  const Point s0 = source->LPtoDP(Point{xSrc, ySrc}), s1 = source->LPtoDP(Point{xSrc + widthSrc, ySrc + heightSrc});
  const BltRect src{s0.x, s0.y, s1.x - s0.x, s1.y - s0.y};
  backend_->StretchBlt(dest, surface, src, rop, source->state_.bkColor, a);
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
    top = h - ySrc - height;
    scanTop = h - startScan - numScans;
    scanBottom = h - startScan;
  }
  const int rowFrom = std::max({top, scanTop, 0});
  const int rowTo = std::min({top + height, scanBottom, h});
  if (rowTo <= rowFrom) return 0;
  const Point d = LPtoDP(Point{xDest, yDest});
  const BltRect dest{d.x, d.y + (rowFrom - top), width, rowTo - rowFrom};
  const BltRect src{xSrc, rowFrom, width, rowTo - rowFrom};
  backend_->StretchBlt(dest, picture, src, SRCCOPY, state_.bkColor, CurrentAttributes());
  return std::min(numScans, h - std::max(startScan, 0));
}

int Dc::StretchDIBits(int xDest, int yDest, int widthDest, int heightDest, int xSrc, int ySrc, int widthSrc,
                      int heightSrc, const Dib& dib, std::uint32_t rop) {
  if (dib.width <= 0 || dib.AbsHeight() == 0 || widthSrc == 0 || heightSrc == 0) return 0;
  const Bitmap picture = dib.ToBitmap();
  if (picture.IsNull()) return 0;
  const int h = dib.AbsHeight();
  const int top = dib.TopDown() ? ySrc : h - ySrc - heightSrc;
  const Point d0 = LPtoDP(Point{xDest, yDest}), d1 = LPtoDP(Point{xDest + widthDest, yDest + heightDest});
  const BltRect dest{d0.x, d0.y, d1.x - d0.x, d1.y - d0.y};
  const BltRect src{xSrc, top, widthSrc, heightSrc};
  backend_->StretchBlt(dest, picture, src, rop, state_.bkColor, CurrentAttributes());
  return std::abs(heightSrc);
}

// --- paths ---

bool Dc::BeginPath() {
  path_.Clear();
  pathState_ = PathState::Open;
  return true;
}

bool Dc::EndPath() {
  if (pathState_ != PathState::Open) return false;
  pathState_ = PathState::Closed;
  return true;
}

bool Dc::AbortPath() {
  path_.Clear();
  pathState_ = PathState::None;
  return true;
}

bool Dc::CloseFigure() {
  if (pathState_ != PathState::Open) return false;
  if (!path_.types.empty() && !(path_.types.back() & PT_CLOSEFIGURE) && path_.types.back() != PT_MOVETO) {
    path_.CloseFigure();
  }
  return true;
}

bool Dc::TakeClosedPath(DevicePath& out) {
  if (pathState_ != PathState::Closed) return false;
  out = std::move(path_);
  path_.Clear();
  pathState_ = PathState::None;
  return true;
}

bool Dc::StrokePath() {
  DevicePath p;
  if (!TakeClosedPath(p)) return false;
  backend_->StrokePath(p, CurrentAttributes());
  return true;
}

bool Dc::FillPath() {
  DevicePath p;
  if (!TakeClosedPath(p)) return false;
  backend_->FillPath(p, CurrentAttributes());
  return true;
}

bool Dc::StrokeAndFillPath() {
  DevicePath p;
  if (!TakeClosedPath(p)) return false;
  // The platform closes open figures for the outline as well as for the fill.
  CloseAllFigures(p);
  backend_->StrokeAndFillPath(p, CurrentAttributes());
  return true;
}

bool Dc::FlattenPath() {
  if (pathState_ != PathState::Closed) return false;
  path_ = plat::FlattenPath(path_);
  return true;
}

bool Dc::WidenPath() {
  if (pathState_ != PathState::Closed) return false;
  const DrawAttributes a = CurrentAttributes();
  if (a.cosmeticPen || a.pen.IsNull()) return false;
  StrokeShape shape;
  shape.width = a.penWidth;
  shape.cap = a.pen.EndCap();
  shape.join = a.pen.Join();
  shape.style = a.pen.extended ? a.pen.Style() : PS_SOLID;
  path_ = plat::WidenPath(path_, shape);
  return true;
}

int Dc::GetPath(std::vector<Point>& points, std::vector<std::uint8_t>& types) const {
  points.clear();
  types.clear();
  if (pathState_ != PathState::Closed) return -1;
  for (const FixPoint& p : path_.points) points.push_back(state_.map.FixToLogical(p));
  types = path_.types;
  return static_cast<int>(points.size());
}

bool Dc::SelectClipPath(int mode) {
  const std::optional<Region> area = PathToRegion();
  if (!area) return false;
  return ExtSelectClipRgn(&*area, mode) != RGN_ERROR;
}

std::optional<Region> Dc::PathToRegion() {
  DevicePath p;
  if (!TakeClosedPath(p)) return std::nullopt;
  return Region::FromContours(FillContours(p), state_.polyFillMode);
}

bool Dc::AppendToPath(const DevicePath& figures) {
  if (pathState_ != PathState::Open) return false;
  path_.Append(figures);
  return true;
}

}  // namespace plat

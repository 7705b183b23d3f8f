#pragma once
// The device context: the drawing surface that every object, the layout view, the print road and
// the driver engine draw on. It keeps the platform's drawing state (mapping, pen, brush, colours,
// modes, clipping, current position, path bracket), converts logical coordinates into whole device
// pixels with the platform's integer rules, and hands device-unit calls to its backend: a raster
// backend for exact pixels or a recording backend that keeps a display list.
//
// Coordinates are logical unless a name says otherwise; regions given to the clip calls are in
// device pixels, as on the platform.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/geometry.h"
#include "platform/gdi/backend.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/gdi_types.h"
#include "platform/gdi/palette.h"
#include "platform/gdi/path.h"
#include "platform/gdi/region.h"
#include "platform/gdi/text_metrics.h"

namespace plat {

// Scales with the exact 64-bit product, rounding half away from zero (MulDiv without its -1).
// Inline with the mapping below: every point drawn and every handle placed goes through them.
inline int ScaleRound(long long value, long long numerator, long long denominator) {
  if (denominator == 0) return 0;
  // One to one (device units, as symbols and printer pages are drawn): the value as the
  // divisions would give it, without them.
  if (numerator == denominator)
    return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  if (denominator < 0) {
    denominator = -denominator;
    numerator = -numerator;
  }
  const long long product = value * numerator;
  const long long half = denominator / 2;
  // An exact half of an odd denominator cannot occur; an even one rounds away from zero here.
  const long long q = product >= 0 ? (product + half) / denominator : -((-product + half) / denominator);
  return static_cast<int>(std::clamp<long long>(q, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The logical-to-device mapping: device = viewport origin + (logical - window origin) x viewport
// extent / window extent, rounded half away from zero in exact integer arithmetic.
struct Mapping {
  int mode = MM_TEXT;
  Point windowOrg;
  Size windowExt{1, 1};
  Point viewportOrg;
  Size viewportExt{1, 1};

  Point ToDevice(Point p) const {
    return {viewportOrg.x + ScaleRound(static_cast<long long>(p.x) - windowOrg.x, viewportExt.cx, windowExt.cx),
            viewportOrg.y + ScaleRound(static_cast<long long>(p.y) - windowOrg.y, viewportExt.cy, windowExt.cy)};
  }
  Point ToLogical(Point p) const {
    return {windowOrg.x + ScaleRound(static_cast<long long>(p.x) - viewportOrg.x, windowExt.cx, viewportExt.cx),
            windowOrg.y + ScaleRound(static_cast<long long>(p.y) - viewportOrg.y, windowExt.cy, viewportExt.cy)};
  }
  // A 28.4 fixed device point back to logical units.
  Point FixToLogical(FixPoint device) const;
  bool IsIdentity() const;
};

class Dc {
 public:
  explicit Dc(std::unique_ptr<DeviceBackend> backend);
  ~Dc();
  Dc(Dc&&) noexcept;
  Dc& operator=(Dc&&) noexcept;
  Dc(const Dc&) = delete;
  Dc& operator=(const Dc&) = delete;

  // A colour raster device of the given size (a window or an off-screen picture).
  static Dc CreateRaster(int width, int height, int dpi = 96);
  // A device drawing into `bitmap` (which it shares).
  static Dc CreateOnBitmap(const Bitmap& bitmap, int dpi = 96);
  // A recording device (a printer page) with the given capabilities.
  static Dc CreateRecording(const DeviceCaps& caps);
  // A memory device holding a 1 x 1 monochrome bitmap until another is selected; it takes the
  // pixels per inch of `reference` when one is given.
  static Dc CreateCompatibleDc(const Dc* reference);

  DeviceBackend& Backend() { return *backend_; }
  const DeviceBackend& Backend() const { return *backend_; }

  // --- device ---
  int GetDeviceCaps(int index) const;
  DeviceCaps Caps() const;
  void SetDeviceCaps(const DeviceCaps& caps);  // for tests and printer set-up
  bool IsPrinting() const;
  // A bitmap of the device's kind: monochrome when the device draws on a monochrome bitmap.
  Bitmap CreateCompatibleBitmap(int width, int height) const;

  // --- mapping ---
  int SetMapMode(int mode);  // returns the previous mode, 0 for an unknown mode
  int GetMapMode() const { return state_.map.mode; }
  Point SetWindowOrg(int x, int y);
  Point SetWindowOrg(Point p) { return SetWindowOrg(p.x, p.y); }
  Point OffsetWindowOrg(int dx, int dy);
  Point GetWindowOrg() const { return state_.map.windowOrg; }
  // Extents are taken only in the isotropic and anisotropic modes and never zero; the previous
  // extent is returned, or {0, 0} when the call is refused.
  Size SetWindowExt(int cx, int cy);
  Size SetWindowExt(Size s) { return SetWindowExt(s.cx, s.cy); }
  Size GetWindowExt() const { return state_.map.windowExt; }
  Point SetViewportOrg(int x, int y);
  Point SetViewportOrg(Point p) { return SetViewportOrg(p.x, p.y); }
  Point OffsetViewportOrg(int dx, int dy);
  Point GetViewportOrg() const { return state_.map.viewportOrg; }
  Size SetViewportExt(int cx, int cy);
  Size SetViewportExt(Size s) { return SetViewportExt(s.cx, s.cy); }
  Size GetViewportExt() const { return state_.map.viewportExt; }
  const Mapping& GetMapping() const { return state_.map; }

  Point LPtoDP(Point p) const { return state_.map.ToDevice(p); }
  Point DPtoLP(Point p) const { return state_.map.ToLogical(p); }
  Rect LPtoDP(const Rect& r) const;
  Rect DPtoLP(const Rect& r) const;
  void LPtoDP(std::span<Point> points) const;
  void DPtoLP(std::span<Point> points) const;
  // Sizes convert as the vector from the origin: signs follow the extents.
  Size LPtoDP(Size s) const;
  Size DPtoLP(Size s) const;

  // --- state ---
  int SaveDC();                // the saved level (1, 2, ...)
  bool RestoreDC(int saved);   // a level, or -1 for the last one
  // Pens, brushes and the raster operation are selected around every sizing handle: inline.
  Pen SelectObject(const Pen& pen) { return std::exchange(state_.pen, pen); }
  Brush SelectObject(const Brush& brush) { return std::exchange(state_.brush, brush); }
  // Memory devices only: draws into `bitmap` from now on; returns the previous bitmap, or no
  // bitmap when the device cannot take it.
  Bitmap SelectObject(const Bitmap& bitmap);
  std::shared_ptr<const Font> SelectObject(std::shared_ptr<const Font> font);
  void SelectStockObject(int id);
  // Palettes are carried, not applied: this layer draws in true colour. Returns the previous one.
  Palette SelectPalette(const Palette& palette, bool forceBackground);
  int RealizePalette() { return 0; }  // no entries ever need mapping
  const Palette& GetCurrentPalette() const { return state_.palette; }
  const Pen& GetCurrentPen() const { return state_.pen; }
  const Brush& GetCurrentBrush() const { return state_.brush; }
  Bitmap GetCurrentBitmap() const { return backend_->Surface(); }
  const std::shared_ptr<const Font>& GetCurrentFont() const { return state_.font; }

  ColorRef SetTextColor(ColorRef c);
  ColorRef GetTextColor() const { return state_.textColor; }
  ColorRef SetBkColor(ColorRef c);
  ColorRef GetBkColor() const { return state_.bkColor; }
  int SetBkMode(int mode);
  int GetBkMode() const { return state_.bkMode; }
  int SetPolyFillMode(int mode);
  int GetPolyFillMode() const { return state_.polyFillMode; }
  int SetROP2(int rop2) { return rop2 < R2_BLACK || rop2 > R2_WHITE ? 0 : std::exchange(state_.rop2, rop2); }
  int GetROP2() const { return state_.rop2; }
  int SetStretchBltMode(int mode);
  int GetStretchBltMode() const { return state_.stretchMode; }
  // Text alignment flags and extra character spacing, kept for the text layer.
  unsigned SetTextAlign(unsigned align) { return std::exchange(state_.textAlign, align); }
  unsigned GetTextAlign() const { return state_.textAlign; }
  int SetTextCharacterExtra(int extra) { return std::exchange(state_.textCharacterExtra, extra); }
  int GetTextCharacterExtra() const { return state_.textCharacterExtra; }
  int SetArcDirection(int direction);
  int GetArcDirection() const { return state_.arcDirection; }
  // The brush origin is in device pixels.
  Point SetBrushOrg(int x, int y);
  Point SetBrushOrg(Point p) { return SetBrushOrg(p.x, p.y); }
  Point GetBrushOrg() const { return state_.brushOrg; }

  // --- clipping (regions in device pixels) ---
  // A null region with RGN_COPY removes the clip. Returns the kind of the new clip, RGN_ERROR on
  // bad arguments.
  int SelectClipRgn(const Region* region) { return ExtSelectClipRgn(region, RGN_COPY); }
  int ExtSelectClipRgn(const Region* region, int mode);
  int IntersectClipRect(const Rect& logical);
  int ExcludeClipRect(const Rect& logical);
  int OffsetClipRgn(int dx, int dy);  // logical offsets
  // The smallest logical rectangle around the visible area: the clip, or the whole device.
  int GetClipBox(Rect* logical) const;
  std::optional<Region> GetClipRgn() const;  // none when there is no clip
  bool PtVisible(Point logical) const;
  bool RectVisible(const Rect& logical) const;

  // --- lines and shapes ---
  Point MoveTo(int x, int y);  // returns the previous position
  Point MoveTo(Point p) { return MoveTo(p.x, p.y); }
  Point GetCurrentPosition() const { return state_.currentPos; }
  bool LineTo(int x, int y);
  bool LineTo(Point p) { return LineTo(p.x, p.y); }
  bool Polyline(std::span<const Point> points);
  bool PolylineTo(std::span<const Point> points);
  bool Polygon(std::span<const Point> points);
  bool PolyPolygon(std::span<const Point> points, std::span<const int> counts);
  bool PolyBezier(std::span<const Point> points);    // 3n + 1 points
  bool PolyBezierTo(std::span<const Point> points);  // 3n points from the current position
  // Points with path point types: 6 move, 2 line, 4 Bezier (three in a row), bit 1 closes the
  // figure. Refuses (drawing nothing) when the types are not a valid sequence.
  bool PolyDraw(std::span<const Point> points, std::span<const std::uint8_t> types);
  bool Rectangle(int left, int top, int right, int bottom);
  bool Rectangle(const Rect& r) { return Rectangle(r.left, r.top, r.right, r.bottom); }
  bool RoundRect(int left, int top, int right, int bottom, int width, int height);
  bool Ellipse(int left, int top, int right, int bottom);
  bool Ellipse(const Rect& r) { return Ellipse(r.left, r.top, r.right, r.bottom); }
  bool Arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
  bool ArcTo(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
  bool Pie(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
  bool Chord(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);

  // --- fills and blits ---
  void FillRect(const Rect& rect, const Brush& brush);
  // The same pixels as FillRect for each rectangle in turn, filled as one region: a symbol's
  // hundreds of bars are one call to the device instead of one each.
  void FillRects(std::span<const Rect> rects, const Brush& brush);
  void FillSolidRect(const Rect& rect, ColorRef color);
  // A border one logical unit wide (at least one pixel) painted with the brush.
  void FrameRect(const Rect& rect, const Brush& brush);
  void InvertRect(const Rect& rect);
  bool PatBlt(int x, int y, int width, int height, std::uint32_t rop);
  // Draws a three-dimensional edge; with BF_ADJUST `rect` shrinks to the area inside the edge.
  bool DrawEdge(Rect& rect, unsigned edge, unsigned flags);
  // Regions here are logical, as the platform's region painting calls take them.
  bool FillRgn(const Region& region, const Brush& brush);
  bool PaintRgn(const Region& region);
  bool InvertRgn(const Region& region);
  bool FrameRgn(const Region& region, const Brush& brush, int width, int height);
  ColorRef GetPixel(int x, int y) const;
  ColorRef SetPixel(int x, int y, ColorRef color);

  bool BitBlt(int x, int y, int width, int height, const Dc* source, int xSrc, int ySrc, std::uint32_t rop);
  bool StretchBlt(int x, int y, int width, int height, const Dc* source, int xSrc, int ySrc, int widthSrc,
                  int heightSrc, std::uint32_t rop);
  // The same from a bitmap the call takes over (source coordinates in its pixels, its background
  // white as a new memory DC's): a recorded page keeps it as it is, where a memory DC's bitmap
  // must be copied.
  bool StretchBlt(int x, int y, int width, int height, Bitmap&& picture, int xSrc, int ySrc, int widthSrc,
                  int heightSrc, std::uint32_t rop);
  // Copies DIB rows without stretching: destination point logical, sizes in pixels; ySrc counts
  // from the bottom row of a bottom-up DIB. Returns the number of scan lines set.
  int SetDIBitsToDevice(int xDest, int yDest, int width, int height, int xSrc, int ySrc, int startScan,
                        int numScans, const Dib& dib);
  // Stretches part of a DIB (ySrc from the bottom of a bottom-up DIB) into a logical rectangle.
  // Returns the number of scan lines copied, 0 on failure.
  int StretchDIBits(int xDest, int yDest, int widthDest, int heightDest, int xSrc, int ySrc, int widthSrc,
                    int heightSrc, const Dib& dib, std::uint32_t rop);

  // --- paths ---
  bool BeginPath();
  bool EndPath();
  bool AbortPath();
  bool CloseFigure();
  bool StrokePath();
  bool FillPath();
  bool StrokeAndFillPath();
  bool FlattenPath();
  bool WidenPath();  // needs a geometric pen (extended, or wider than one pixel)
  // The closed path's points (logical) and types; -1 when there is no closed path.
  int GetPath(std::vector<Point>& points, std::vector<std::uint8_t>& types) const;
  bool SelectClipPath(int mode);
  // The closed path's area in device pixels by the fill mode; none without a closed path.
  std::optional<Region> PathToRegion();
  // The path in device coordinates, as the backends get it.
  const DevicePath& GetDevicePath() const { return path_; }

  // --- text (font.h, text_metrics.h) ---
  // Text is drawn as glyph outlines filled with the device context's own exact fill, so that
  // screen and printer agree; inside a path bracket the outlines (after the text cell in opaque
  // background mode) join the path. Backends that draw text themselves (the recorder) get the
  // run with the font in device pixels.
  bool TextOut(int x, int y, std::u16string_view text);
  // `dx`: the logical advance of each UTF-16 unit (the font's own for units it does not reach);
  // `rect` with ETO_OPAQUE and ETO_CLIPPED.
  bool ExtTextOut(int x, int y, unsigned options, const Rect* rect, std::u16string_view text,
                  std::span<const int> dx = {});
  // Draws formatted text into a rectangle (DT_ flags); returns the text's height, or with
  // DT_VCENTER / DT_BOTTOM the distance from the top to the bottom of the text; 0 on failure.
  // With DT_CALCRECT only the rectangle's right and bottom edges change.
  int DrawText(std::u16string_view text, Rect& rect, unsigned format);
  // The width (the summed advances with the character extra) and height of a text.
  Size GetTextExtent(std::u16string_view text) const;
  bool GetTextExtentPoint32(std::u16string_view text, Size* size) const;
  bool GetTextMetrics(TextMetrics* metrics) const;
  // Fills the metrics and returns their size; 0 when there are none.
  unsigned GetOutlineTextMetrics(OutlineTextMetrics* metrics) const;
  // The face serving the selected font ("@" in front for the vertical form).
  std::u16string GetTextFace() const;
  // The selected font (the system font when none is) realised at this context's mapping.
  std::shared_ptr<const FontInstance> RealizedFont() const;

  // --- for the text layer ---
  bool IsPathOpen() const { return pathState_ == PathState::Open; }
  // Adds figures in device coordinates (glyph outlines) to the open path.
  bool AppendToPath(const DevicePath& figures);
  // The drawing state as the backend gets it.
  DrawAttributes CurrentAttributes() const;

 private:
  struct State {
    Mapping map;
    Pen pen = Pen::Create(PS_SOLID, 0, 0);
    Brush brush = Brush::Solid(Rgb(255, 255, 255));
    std::shared_ptr<const Font> font;
    Palette palette;
    ColorRef textColor = 0;
    ColorRef bkColor = Rgb(255, 255, 255);
    int bkMode = OPAQUE;
    int polyFillMode = ALTERNATE;
    int rop2 = R2_COPYPEN;
    int stretchMode = BLACKONWHITE;
    int arcDirection = AD_COUNTERCLOCKWISE;
    unsigned textAlign = 0;
    int textCharacterExtra = 0;
    Point brushOrg;
    Point currentPos;
    std::shared_ptr<const Region> clip;
  };
  enum class PathState { None, Open, Closed };

  FixPoint ToFix(Point logical) const { return FixPoint::FromPoint(LPtoDP(logical)); }
  // Device box of a logical shape box, normalised, right and bottom pulled in by one pixel as the
  // platform draws shapes; the inside-frame pen pulls it in further.
  bool ShapeBox(int left, int top, int right, int bottom, double& l, double& t, double& r, double& b) const;
  // Either adds the figures to the open path or draws them.
  void Emit(const DevicePath& figures, bool stroke, bool fill);
  void StartFigureIfNeeded();
  bool AddArc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd,
              DevicePath& out, ArcStart start, double* endAngle = nullptr, double* cx = nullptr,
              double* cy = nullptr, double* rx = nullptr, double* ry = nullptr) const;
  Region ToDeviceRegion(const Region& logical) const;
  void FixIsotropic();
  bool TakeClosedPath(DevicePath& out);
  // Outputs a run whose reference point is `ref` (device), aligned by `align`; `dx` device
  // advances per UTF-16 unit or none. Returns the device advance along the line.
  bool OutputText(Point ref, unsigned align, unsigned options, const Rect* deviceRect, std::u16string_view text,
                  const std::vector<int>* dx, long long* advanced);
  Rect DeviceBounds() const;

  std::unique_ptr<DeviceBackend> backend_;
  State state_;
  std::vector<State> saved_;
  DevicePath path_;
  PathState pathState_ = PathState::None;
};

// Saves the device context's state and restores it at the end of the scope.
class SavedDc {
 public:
  explicit SavedDc(Dc& dc) : dc_(dc), level_(dc.SaveDC()) {}
  ~SavedDc() { dc_.RestoreDC(level_); }
  SavedDc(const SavedDc&) = delete;
  SavedDc& operator=(const SavedDc&) = delete;

 private:
  Dc& dc_;
  int level_;
};

// Selects a pen, brush, bitmap or font for the scope and selects the previous one back.
template <class T>
class SelectedObject {
 public:
  SelectedObject(Dc& dc, const T& object) : dc_(dc), previous_(dc.SelectObject(object)) {}
  ~SelectedObject() { dc_.SelectObject(previous_); }
  SelectedObject(const SelectedObject&) = delete;
  SelectedObject& operator=(const SelectedObject&) = delete;

 private:
  Dc& dc_;
  T previous_;
};

}  // namespace plat

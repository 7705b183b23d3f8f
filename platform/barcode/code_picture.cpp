// Playing and device drawing of a generated symbol's picture.
#include "platform/barcode/code_picture.h"

#include <atomic>

#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"

namespace plat {
namespace {

// Rounds to the nearest integer with halves away from zero, for either sign: 7 / 2 gives 4 and -7
// / 2 gives -4. b must not be zero.
std::int64_t RoundDiv(std::int64_t a, std::int64_t b) {
  if (b < 0) a = -a, b = -b;
  return a >= 0 ? (a + b / 2) / b : -((-a + b / 2) / b);
}

// Pixels kept in played bitmaps over all pictures: symbols live in the generator's memory by the
// thousand, and a zoomed-in screen would otherwise keep large bitmaps for each.
std::atomic<std::int64_t> g_playedPixels{0};
constexpr std::int64_t kPlayedPixelBudget = std::int64_t{16} << 20;  // 64 MB of colour pixels
// The limit is on area, not on each side: 512 x 128 still qualifies, 257 x 256 does not. At this
// size 256 bitmaps fill the whole budget.
constexpr std::int64_t kPlayedPixelsEach = 256 * 256;

// A null bitmap counts as 0, so an empty cache entry can be subtracted without a test.
std::int64_t PixelsOf(const Bitmap& b) { return b.IsNull() ? 0 : std::int64_t{b.Width()} * b.Height(); }

}  // namespace

// Copies what is drawn but not the played bitmap, so its pixels are counted for one picture only.
// A new drawing field must be added here and in the assignment below.
CodePicture::CodePicture(const CodePicture& other)
    : type(other.type), dpi(other.dpi), dots(other.dots), bars(other.bars), polygons(other.polygons),
      discs(other.discs), labels(other.labels) {}

CodePicture& CodePicture::operator=(const CodePicture& other) {
  if (this == &other) return *this;
  type = other.type;
  dpi = other.dpi;
  dots = other.dots;
  bars = other.bars;
  polygons = other.polygons;
  discs = other.discs;
  labels = other.labels;
  std::lock_guard lock(playedMutex_);
  // The kept bitmap shows the old shapes, and its key says nothing about shapes, so it would still
  // match after the assignment.
  g_playedPixels -= PixelsOf(played_.bitmap);
  played_ = {};
  return *this;
}

CodePicture::~CodePicture() { g_playedPixels -= PixelsOf(played_.bitmap); }

// The lock is held for the lookup and for the store, not while drawing. Two threads that both miss
// each draw their own bitmap, and the later store replaces the earlier one.
Bitmap CodePicture::PlayedBitmap(Dc& dc, int width, int height, ColorRef color) const {
  const int bits = dc.GetDeviceCaps(BITSPIXEL), dpiX = dc.GetDeviceCaps(LOGPIXELSX), dpiY = dc.GetDeviceCaps(LOGPIXELSY);
  {
    std::lock_guard lock(playedMutex_);
    const Played& p = played_;
    if (!p.bitmap.IsNull() && p.width == width && p.height == height && p.bitsPerPixel == bits && p.dpiX == dpiX &&
        p.dpiY == dpiY && p.color == color)
      return p.bitmap;
  }
  Bitmap bitmap = dc.CreateCompatibleBitmap(width, height);
  Dc memory = Dc::CreateCompatibleDc(&dc);
  memory.SelectObject(bitmap);
  // Play paints only the shapes, so the background has to be filled first.
  memory.FillSolidRect(Rect{0, 0, width, height}, Rgb(255, 255, 255));
  Play(memory, Rect{0, 0, width, height}, color);
  const std::int64_t pixels = PixelsOf(bitmap);
  std::lock_guard lock(playedMutex_);
  // The old entry is given back before the budget test, so its room counts for the new one. It
  // goes even when the new bitmap is too large to keep.
  g_playedPixels -= PixelsOf(played_.bitmap);
  played_ = {};
  if (pixels <= kPlayedPixelsEach && g_playedPixels.load() + pixels <= kPlayedPixelBudget) {
    played_ = Played{width, height, bits, dpiX, dpiY, color, bitmap};
    g_playedPixels += pixels;
  }
  return bitmap;
}

int CodePicture::Width() const { return static_cast<int>(RoundDiv(std::int64_t{dots.cx} * 2540, dpi)); }
int CodePicture::Height() const { return static_cast<int>(RoundDiv(std::int64_t{dots.cy} * 2540, dpi)); }

// Takes 1/16 dots and multiplies before dividing, so rounding happens once. With 87 dots across 61
// pixels, dot 5 is 80 x 61 / 1392 = 3.5, placed at 4.
int CodePicture::Scale::X(std::int64_t dots16) const {
  return origin.x + static_cast<int>(RoundDiv(dots16 * numX, std::int64_t{denX} * 16));
}
int CodePicture::Scale::Y(std::int64_t dots16) const {
  return origin.y + static_cast<int>(RoundDiv(dots16 * numY, std::int64_t{denY} * 16));
}

void CodePicture::Play(Dc& dc, const Rect& target, ColorRef color) const {
  // The extents become the scale's denominators, so they must not be zero.
  if (dots.cx <= 0 || dots.cy <= 0) return;
  Render(dc, Scale{{target.left, target.top}, target.Width(), dots.cx, target.Height(), dots.cy}, color);
}

void CodePicture::DrawAtDevice(Dc& dc, Point origin, ColorRef color) const {
  const int saved = dc.SaveDC();
  dc.SetMapMode(MM_TEXT);
  // As with any drawing in device units, the viewport origin still applies.
  dc.SetWindowOrg(0, 0);
  const int dx = dc.GetDeviceCaps(LOGPIXELSX), dy = dc.GetDeviceCaps(LOGPIXELSY);
  // A device that reports no resolution gets the picture's own, which means dot for dot. A 300 dpi
  // picture at 600 dpi puts dot 7 at pixel 14.
  Render(dc, Scale{origin, dx > 0 ? dx : dpi, dpi, dy > 0 ? dy : dpi, dpi}, color);
  dc.RestoreDC(saved);
}

void CodePicture::Render(Dc& dc, const Scale& s, ColorRef color) const {
  const Brush dark = Brush::Solid(color);
  std::vector<Rect> placed;
  placed.reserve(bars.size());
  // Each edge is placed on its own, so neighbouring bars meet without gaps or overlaps. Dot for
  // dot (the printer) a bar only moves to the origin.
  if (s.numX == s.denX && s.numY == s.denY) {
    for (Rect r : bars) {
      r.Offset(s.origin.x, s.origin.y);
      placed.push_back(r);
    }
  } else {
    for (const Rect& r : bars) placed.push_back({s.X(r.left * 16), s.Y(r.top * 16), s.X(r.right * 16), s.Y(r.bottom * 16)});
  }
  dc.FillRects(placed, dark);
  if (!polygons.empty() || !discs.empty()) {
    const int saved = dc.SaveDC();
    dc.SelectStockObject(NULL_PEN);
    dc.SelectObject(dark);
    std::vector<Point> pts;
    for (const Polygon& p : polygons) {
      pts.clear();
      // Polygon and disc coordinates are already in 1/16 dot, unlike bars and label boxes, which
      // are multiplied by 16.
      for (Point q : p.points) pts.push_back({s.X(q.x), s.Y(q.y)});
      dc.Polygon(pts);
    }
    const Brush light = Brush::Solid(Rgb(255, 255, 255));
    for (const Disc& d : discs) {
      dc.SelectObject(d.light ? light : dark);
      dc.Ellipse(s.X(d.center.x - d.radius), s.Y(d.center.y - d.radius), s.X(d.center.x + d.radius),
                 s.Y(d.center.y + d.radius));
    }
    // Deselects the brushes before the light one goes out of scope.
    dc.RestoreDC(saved);
  }
  for (const Label& l : labels) {
    const Rect box{s.X(l.box.left * 16), s.Y(l.box.top * 16), s.X(l.box.right * 16), s.Y(l.box.bottom * 16)};
    // At a quarter turn the text's height runs along the box's width.
    const bool across = l.escapement == 900 || l.escapement == 2700;
    LogFont lf;
    lf.lfHeight = -(across ? box.Width() : box.Height());
    lf.lfEscapement = lf.lfOrientation = l.escapement;
    lf.SetFaceName(u"Arial");
    const int saved = dc.SaveDC();
    dc.SelectObject(Font::Create(lf));
    dc.SetTextColor(color);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextAlign(TA_CENTER | TA_BASELINE);
    TextMetrics tm{};
    dc.GetTextMetrics(&tm);
    // The baseline sits the font's descent above the band's far edge, turned with the text.
    const int d = tm.tmDescent;
    const Point mid{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    Point at{mid.x, box.bottom - d};
    // Escapement turns counterclockwise, so at 900 the letters' feet point right and the descent
    // is taken off the right edge: right 100, descent 4, baseline at 96.
    if (l.escapement == 900) at = {box.right - d, mid.y};
    else if (l.escapement == 1800) at = {mid.x, box.top + d};
    else if (l.escapement == 2700) at = {box.left + d, mid.y};
    dc.ExtTextOut(at.x, at.y, ETO_CLIPPED, &box, l.text);
    dc.RestoreDC(saved);
  }
}

}  // namespace plat

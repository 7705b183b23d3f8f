// Fitting and drawing of the browser's symbol preview.

#include "symbolfile/symbol_preview.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tvsymbolrw {

// Scales a symbol's points in place to pixels of the preview area, then walks the points and their
// codes to draw moves, lines and curves on a Dc. Fitting has to come first, because drawing takes
// the coordinates as they stand, and it overwrites the original coordinates. Both need `points`,
// and drawing also `codes`, to hold `count` entries.
void FitSymbolToPreview(TAG_SymbolData& symbol, int width, int height) {
  if (symbol.count <= 0) return;
  std::int64_t minX = symbol.points[0].x, minY = symbol.points[0].y, maxX = 0, maxY = 0;
  for (std::int32_t i = 0; i < symbol.count; ++i) {
    minX = std::min<std::int64_t>(minX, symbol.points[i].x);
    minY = std::min<std::int64_t>(minY, symbol.points[i].y);
    maxX = std::max<std::int64_t>(maxX, symbol.points[i].x);
    maxY = std::max<std::int64_t>(maxY, symbol.points[i].y);
  }
  const float dx = float(maxX - minX);
  const float dy = float(maxY - minY);
  // A symbol without extent (one point) is shown at its size, in the middle.
  float scale = 1.0f;
  // An axis without extent yields INFINITY, so the other one alone sets the scale. With dx 200 and
  // dy 100 in a 100 x 100 area, min(0.45, 0.9) gives 90 x 45 pixels at offsets 5 and 27.
  if (dx > 0 || dy > 0) scale = std::min(dx > 0 ? 0.9f * float(width) / dx : INFINITY, dy > 0 ? 0.9f * float(height) / dy : INFINITY);
  const std::int32_t ox = std::int32_t((float(width) - dx * scale) * 0.5f);
  const std::int32_t oy = std::int32_t((float(height) - dy * scale) * 0.5f);
  for (std::int32_t i = 0; i < symbol.count; ++i) {
    symbol.points[i].x = std::int32_t(float(symbol.points[i].x - minX) * scale) + ox;
    symbol.points[i].y = std::int32_t(float(symbol.points[i].y - minY) * scale) + oy;
  }
}

void DrawSymbolPreview(plat::Dc& dc, const TAG_SymbolData& symbol) {
  auto at = [&](std::int32_t i) { return plat::Point{symbol.points[i].x, symbol.points[i].y}; };
  plat::Point start;
  bool open = false;
  for (std::int32_t i = 0; i < symbol.count; ++i) {
    const std::uint8_t code = symbol.codes[i];
    if (code == 6) {
      dc.MoveTo(at(i));
      start = at(i);
      open = true;
      continue;
    }
    if (code & 2) {
      dc.LineTo(at(i));
    } else if (code & 4) {
      // A curve cut short by the end of the symbol is not drawn.
      if (i + 2 >= symbol.count) break;
      const plat::Point curve[3] = {at(i), at(i + 1), at(i + 2)};
      dc.PolyBezierTo(curve);
      i += 2;
    } else {
      continue;
    }
    // After a curve `i` stands on its last point, so that point's code decides whether a line back
    // to the last move closes the figure.
    if ((symbol.codes[i] & 1) && open) dc.LineTo(start);
  }
}

}  // namespace tvsymbolrw

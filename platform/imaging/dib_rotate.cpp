// Turning a DIB about its centre by nearest-pixel sampling.
#include "platform/imaging/dib_rotate.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace plat {

namespace {

// Sine and cosine, exact at whole quarter turns so those turns move every pixel exactly.
void SinCos(int hundredths, double* s, double* c) {
  // C++ `%` keeps the sign of the dividend, so 36000 is added and the remainder taken again: -9000
  // becomes 27000, and the result lies in 0 to 35999.
  const int a = ((hundredths % 36000) + 36000) % 36000;
  switch (a) {
    case 0: *s = 0, *c = 1; return;
    case 9000: *s = 1, *c = 0; return;
    case 18000: *s = 0, *c = -1; return;
    case 27000: *s = -1, *c = 0; return;
    default: {
      const double r = a / 100.0 * 3.14159265358979323846 / 180.0;
      *s = std::sin(r), *c = std::cos(r);
    }
  }
}

}  // namespace

int NearestColorIndex(const Dib& dib, ColorRef color) {
  int best = 0;
  long bestDistance = -1;
  for (std::size_t i = 0; i < dib.colors.size(); ++i) {
    const RgbQuad q = dib.colors[i];
    const long dr = long(q.red) - GetRValue(color), dg = long(q.green) - GetGValue(color),
               db = long(q.blue) - GetBValue(color);
    const long d = dr * dr + dg * dg + db * db;
    // -1 marks that no entry has been measured yet; the strict comparison keeps the lowest index
    // among equally near entries.
    if (bestDistance < 0 || d < bestDistance) bestDistance = d, best = int(i);
  }
  return best;
}

Dib RotateDib(const Dib& source, int hundredths, ColorRef background) {
  double s = 0, c = 1;
  SinCos(hundredths, &s, &c);
  const int w = source.width, h = source.AbsHeight();
  // The 1e-9 absorbs rounding noise that would otherwise push a whole number up to one more
  // column. A 100 by 50 picture at 45 degrees gives 106.07, so 107 columns.
  const int outW = std::max(1, int(std::ceil(std::fabs(w * c) + std::fabs(h * s) - 1e-9)));
  const int outH = std::max(1, int(std::ceil(std::fabs(w * s) + std::fabs(h * c) - 1e-9)));
  Dib out = Dib::Create(outW, outH, source.bitCount);
  out.colors = source.colors;
  const std::uint32_t fill = source.bitCount <= 8 ? std::uint32_t(NearestColorIndex(source, background))
                                                  : (std::uint32_t(GetRValue(background)) << 16) |
                                                        (std::uint32_t(GetGValue(background)) << 8) | GetBValue(background);
  for (int y = 0; y < outH; ++y) {
    // Offsets are taken between pixel centres, hence the 0.5. For a 4 by 2 picture turned 9000,
    // output pixel (0, 0) has dx -0.5 and dy -1.5, which gives sx 3.5 and sy 0.5: the source's top
    // right pixel.
    const double dy = y + 0.5 - outH / 2.0;
    for (int x = 0; x < outW; ++x) {
      const double dx = x + 0.5 - outW / 2.0;
      // Where this pixel comes from, seen with y growing downward.
      const double sx = dx * c - dy * s + w / 2.0;
      const double sy = dx * s + dy * c + h / 2.0;
      // Floor, not truncation: -0.3 must become -1 and take the fill, not column 0.
      const int ix = int(std::floor(sx)), iy = int(std::floor(sy));
      out.SetIndexAt(x, y, ix >= 0 && iy >= 0 && ix < w && iy < h ? source.IndexAt(ix, iy) : fill);
    }
  }
  return out;
}

}  // namespace plat

#include "driver/graphics/raster/rgb_band_matching.h"

#include <utility>

namespace qlgdi {
namespace {

void SwapRedAndBlue(const RasterBand& band) {
  for (int y = 0; y < band.height; ++y) {
    std::uint8_t* p = band.bits + band.rowDelta * y;
    for (int x = 0; x < band.width; ++x, p += 3) std::swap(p[0], p[2]);
  }
}

}  // namespace

bool MatchRgbBandColors(const plat::ColorTransform* transform, const RasterBand& band, std::vector<std::uint8_t>& work) {
  if (!transform) return true;  // nothing to match with: the band prints as drawn
  if (!band.bits) return false;
  SwapRedAndBlue(band);
  const bool matched = MatchBandColors(transform, band.bits, band.width, band.height, int(band.rowDelta), work);
  SwapRedAndBlue(band);
  return matched;
}

}  // namespace qlgdi

#include "driver/graphics/raster/rgb_band_matching.h"

namespace qlgdi {

bool MatchRgbBandColors(const plat::ColorTransform* transform, const RasterBand& band, std::vector<std::uint8_t>& work) {
  if (!transform) return true;  // nothing to match with: the band prints as drawn
  if (!band.bits || transform->order() != plat::PixelOrder::Rgb) return false;
  return MatchBandColors(transform, band.bits, band.width, band.height, int(band.rowDelta), work);
}

}  // namespace qlgdi

#pragma once
// Colour matching of a band of the banding surface, whose pixels are red, green, blue, through the
// colour matching of print bands with a transform made for that byte order.

#include <cstdint>
#include <vector>

#include "driver/graphics/color/color_matching.h"
#include "driver/graphics/raster/band_raster.h"

namespace qlgdi {

// Matches the band in place. False when the matching fails or the transform is not made for
// red-green-blue pixels; such a band is dropped, so its half-matched colours never print.
bool MatchRgbBandColors(const plat::ColorTransform* transform, const RasterBand& band, std::vector<std::uint8_t>& work);

}  // namespace qlgdi

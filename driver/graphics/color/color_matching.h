#pragma once
// Colour matching of print bands: the band's colours are turned from the standard RGB space into
// the printer's with a transform made from two profiles when the device is enabled. Pure black
// and pure white pixels are never changed.

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "platform/color/color_transform.h"

namespace qlgdi {

// Colour matching by the driver (the DEVMODE's ICM method).
inline constexpr int kIcmMethodDriver = 3;

// Builds the transform for the chosen row of the model's profile list and ICM intent (1
// saturate, 2 contrast, 3 colorimetric, 4 absolute colorimetric), for pixels of the given byte
// order; null when there is none to make: an empty list, a row outside it, another intent, or a
// missing profile.
std::unique_ptr<plat::ColorTransform> SetUpColorMatching(std::span<const std::u16string_view> profiles,
                                                         int icmIntent, int icmProfile,
                                                         plat::PixelOrder order = plat::PixelOrder::Bgr);

// Translates each row's runs of pixels that are neither black nor white from `source` into the
// same places of `destination` (3 bytes a pixel in the transform's byte order); other pixels of
// `destination` are left as they are.
bool TranslateBandRuns(const plat::ColorTransform& transform, const std::uint8_t* source, std::uint8_t* destination,
                       int width, int rows, int bytesPerRow);

// Matches a 24-bit band in place, in chunks of whole rows that fit the work buffer; a large band
// is split into parts of rows matched at the same time, each through its share of the buffer (the
// transform may be used from several threads at once). True at once
// without a transform; false for a missing band or a work buffer too small for one row.
bool MatchBandColors(const plat::ColorTransform* transform, std::uint8_t* bits, int width, int height,
                     int bytesPerRow, std::vector<std::uint8_t>& work);

}  // namespace qlgdi

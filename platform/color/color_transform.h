#pragma once
// Colour matching between ICC profiles, looked up by file name in the colour folder as the
// printer driver names them.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>
#include <utility>

namespace plat {

enum class RenderingIntent { Perceptual = 0, RelativeColorimetric = 1, Saturation = 2, AbsoluteColorimetric = 3 };

// Byte order of the 3-byte pixels a transform reads and writes.
enum class PixelOrder { Bgr, Rgb };

// Where profiles are found by file name: $TAVIK_COLOR_DIR, else "color" in the program folder.
std::filesystem::path ColorProfileFolder();

// File name of the standard RGB colour space profile (sRGB) in that folder.
inline constexpr std::u16string_view kStandardColorSpaceProfile = u"sRGB Color Space Profile.icm";

class ColorTransform {
 public:
  // Null when either profile is missing or unusable, or the two cannot be combined. The transform
  // works on pixels of the given byte order as they stand, without reordering them first.
  // Building a transform takes far longer than a label's page: one already built for the same
  // profile files, unchanged since, is shared.
  static std::unique_ptr<ColorTransform> Create(std::u16string_view sourceProfile, std::u16string_view destinationProfile,
                                                RenderingIntent intent, PixelOrder order = PixelOrder::Bgr);
  ~ColorTransform();
  ColorTransform(const ColorTransform&) = delete;
  ColorTransform& operator=(const ColorTransform&) = delete;

  // Translates `pixels` triplets in the transform's byte order; source and destination may be the same.
  // Several threads may translate through one transform at once.
  void Translate(const std::uint8_t* source, std::uint8_t* destination, std::size_t pixels) const;
  PixelOrder order() const { return order_; }

 private:
  ColorTransform(std::shared_ptr<void> handle, PixelOrder order) : handle_(std::move(handle)), order_(order) {}
  std::shared_ptr<void> handle_;
  PixelOrder order_;
};

// Writes an RGB display-class profile with the given primaries (CIE xy), white point D65 and one
// gamma for the three channels; the standard sRGB profile when `srgb` is set.
struct RgbProfileSpec {
  const char* description;
  bool srgb = false;
  double redX = 0.64, redY = 0.33, greenX = 0.30, greenY = 0.60, blueX = 0.15, blueY = 0.06;
  double gamma = 2.2;
};
bool WriteRgbProfile(const std::filesystem::path& file, const RgbProfileSpec& spec);

}  // namespace plat

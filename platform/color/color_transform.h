#pragma once
// Colour matching between ICC profiles, looked up by file name in the colour folder as the
// printer driver names them.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

namespace plat {

enum class RenderingIntent { Perceptual = 0, RelativeColorimetric = 1, Saturation = 2, AbsoluteColorimetric = 3 };

// Where profiles are found by file name: $TAVIK_COLOR_DIR, else "color" in the program folder.
std::filesystem::path ColorProfileFolder();

// File name of the standard RGB colour space profile (sRGB) in that folder.
inline constexpr std::u16string_view kStandardColorSpaceProfile = u"sRGB Color Space Profile.icm";

class ColorTransform {
 public:
  // Null when either profile is missing or unusable, or the two cannot be combined.
  static std::unique_ptr<ColorTransform> Create(std::u16string_view sourceProfile, std::u16string_view destinationProfile,
                                                RenderingIntent intent);
  ~ColorTransform();
  ColorTransform(const ColorTransform&) = delete;
  ColorTransform& operator=(const ColorTransform&) = delete;

  // Translates `pixels` blue-green-red triplets; source and destination may be the same.
  void TranslateBgr(const std::uint8_t* source, std::uint8_t* destination, std::size_t pixels) const;

 private:
  explicit ColorTransform(void* handle) : handle_(handle) {}
  void* handle_;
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

#include "platform/color/color_transform.h"

#include <lcms2.h>

#include <cstdlib>
#include <system_error>

#include "platform/base/path.h"
#include "platform/base/text.h"

namespace plat {
namespace {

struct ProfileCloser {
  void operator()(void* p) const { cmsCloseProfile(p); }
};
using Profile = std::unique_ptr<void, ProfileCloser>;

Profile OpenProfile(std::u16string_view fileName) {
  // A bare file name only: a profile name never leads out of the colour folder.
  if (fileName.empty() || fileName.find_first_of(u"/\\") != std::u16string_view::npos) return nullptr;
  const std::filesystem::path file = ColorProfileFolder() / ToUtf8(fileName);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return nullptr;
  return Profile(cmsOpenProfileFromFile(file.c_str(), "r"));
}

}  // namespace

std::filesystem::path ColorProfileFolder() {
  if (const char* dir = std::getenv("TAVIK_COLOR_DIR"); dir && *dir) return dir;
  return ProgramFolder() / "color";
}

std::unique_ptr<ColorTransform> ColorTransform::Create(std::u16string_view sourceProfile,
                                                       std::u16string_view destinationProfile, RenderingIntent intent,
                                                       PixelOrder order) {
  Profile source = OpenProfile(sourceProfile);
  Profile destination = OpenProfile(destinationProfile);
  if (!source || !destination) return nullptr;
  if (cmsGetColorSpace(source.get()) != cmsSigRgbData || cmsGetColorSpace(destination.get()) != cmsSigRgbData)
    return nullptr;
  const cmsUInt32Number format = order == PixelOrder::Rgb ? TYPE_RGB_8 : TYPE_BGR_8;
  cmsHTRANSFORM handle =
      cmsCreateTransform(source.get(), format, destination.get(), format, cmsUInt32Number(intent), 0);
  if (!handle) return nullptr;
  return std::unique_ptr<ColorTransform>(new ColorTransform(handle, order));
}

ColorTransform::~ColorTransform() { cmsDeleteTransform(handle_); }

void ColorTransform::Translate(const std::uint8_t* source, std::uint8_t* destination, std::size_t pixels) const {
  cmsDoTransform(handle_, source, destination, cmsUInt32Number(pixels));
}

bool WriteRgbProfile(const std::filesystem::path& file, const RgbProfileSpec& spec) {
  cmsHPROFILE profile = nullptr;
  if (spec.srgb) {
    profile = cmsCreate_sRGBProfile();
  } else {
    cmsCIExyY white;
    cmsWhitePointFromTemp(&white, 6504);
    const cmsCIExyYTRIPLE primaries = {{spec.redX, spec.redY, 1.0}, {spec.greenX, spec.greenY, 1.0},
                                       {spec.blueX, spec.blueY, 1.0}};
    cmsToneCurve* curve = cmsBuildGamma(nullptr, spec.gamma);
    cmsToneCurve* curves[3] = {curve, curve, curve};
    profile = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsFreeToneCurve(curve);
  }
  if (!profile) return false;
  cmsMLU* description = cmsMLUalloc(nullptr, 1);
  cmsMLUsetASCII(description, "en", "US", spec.description);
  cmsWriteTag(profile, cmsSigProfileDescriptionTag, description);
  cmsMLUfree(description);
  const bool ok = cmsSaveProfileToFile(profile, file.c_str()) != 0;
  cmsCloseProfile(profile);
  return ok;
}

}  // namespace plat

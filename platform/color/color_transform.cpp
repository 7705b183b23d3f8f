/*
 * Turns pairs of RGB profile files into LittleCMS transforms and keeps the built ones in a
 * process-wide map. Create resolves both names to a path, size and write time, which together with
 * intent and pixel order form the map key, so a changed file leads to a new build. The
 * ColorTransform it returns shares ownership of the LittleCMS handle with the map, and Translate
 * runs pixels through that handle without taking the lock. WriteRgbProfile stands apart from this
 * and produces profile files.
 */
#include "platform/color/color_transform.h"

#include <lcms2.h>

#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>
#include <tuple>

#include "platform/base/path.h"
#include "platform/base/text.h"

namespace plat {
namespace {

struct ProfileCloser {
  void operator()(void* p) const { cmsCloseProfile(p); }
};
using Profile = std::unique_ptr<void, ProfileCloser>;

// The profile file of a bare file name (a profile name never leads out of the colour folder), with
// its size and time of writing; none when it is not a file there.
struct ProfileFile {
  std::filesystem::path path;
  std::uintmax_t size = 0;
  std::filesystem::file_time_type written;
  bool operator<(const ProfileFile& other) const {
    return std::tie(path, size, written) < std::tie(other.path, other.size, other.written);
  }
};

std::optional<ProfileFile> FindProfile(std::u16string_view fileName) {
  if (fileName.empty() || fileName.find_first_of(u"/\\") != std::u16string_view::npos) return std::nullopt;
  ProfileFile file;
  file.path = ColorProfileFolder() / ToUtf8(fileName);
  std::error_code ec;
  // A name such as ".." has no separator and gets this far, but it is a directory and is refused
  // here.
  if (!std::filesystem::is_regular_file(file.path, ec)) return std::nullopt;
  file.size = std::filesystem::file_size(file.path, ec);
  if (ec) return std::nullopt;
  file.written = std::filesystem::last_write_time(file.path, ec);
  if (ec) return std::nullopt;
  return file;
}

std::shared_ptr<void> BuildTransform(const ProfileFile& sourceFile, const ProfileFile& destinationFile,
                                     RenderingIntent intent, PixelOrder order) {
  const Profile source(cmsOpenProfileFromFile(sourceFile.path.c_str(), "r"));
  const Profile destination(cmsOpenProfileFromFile(destinationFile.path.c_str(), "r"));
  if (!source || !destination) return nullptr;
  // Both pixel formats below have three 8-bit channels, so a CMYK or grey profile cannot be used
  // on either side.
  if (cmsGetColorSpace(source.get()) != cmsSigRgbData || cmsGetColorSpace(destination.get()) != cmsSigRgbData)
    return nullptr;
  const cmsUInt32Number format = order == PixelOrder::Rgb ? TYPE_RGB_8 : TYPE_BGR_8;
  // The intent is passed as its number, so the RenderingIntent values must stay equal to
  // LittleCMS's own 0 to 3. The finished transform no longer needs the profiles, which close on
  // return.
  cmsHTRANSFORM handle = cmsCreateTransform(source.get(), format, destination.get(), format, cmsUInt32Number(intent), 0);
  if (!handle) return nullptr;
  return std::shared_ptr<void>(handle, [](void* h) { cmsDeleteTransform(h); });
}

}  // namespace

std::filesystem::path ColorProfileFolder() {
  // An empty variable counts as unset.
  if (const char* dir = std::getenv("TAVIK_COLOR_DIR"); dir && *dir) return dir;
  return ProgramFolder() / "color";
}

std::unique_ptr<ColorTransform> ColorTransform::Create(std::u16string_view sourceProfile,
                                                       std::u16string_view destinationProfile, RenderingIntent intent,
                                                       PixelOrder order) {
  const std::optional<ProfileFile> source = FindProfile(sourceProfile);
  const std::optional<ProfileFile> destination = FindProfile(destinationProfile);
  if (!source || !destination) return nullptr;
  // Transforms only read their tables while they translate, so one serves any number of users.
  using Key = std::tuple<ProfileFile, ProfileFile, RenderingIntent, PixelOrder>;
  static std::mutex mutex;
  static std::map<Key, std::shared_ptr<void>> built;
  // A new key that finds 16 entries empties the whole map and is then stored alone. ColorTransform
  // objects already handed out hold their own reference and keep working.
  constexpr std::size_t kMostKept = 16;
  const Key key{*source, *destination, intent, order};
  // Held during the build too, so simultaneous requests for one key build it once, while requests
  // for other keys wait.
  std::lock_guard lock(mutex);
  auto known = built.find(key);
  if (known == built.end()) {
    std::shared_ptr<void> handle = BuildTransform(*source, *destination, intent, order);
    // Failures are not stored, so the next call tries again.
    if (!handle) return nullptr;
    // Profiles rewritten again and again would otherwise pile up transforms nobody asks for.
    if (built.size() >= kMostKept) built.clear();
    known = built.emplace(key, std::move(handle)).first;
  }
  return std::unique_ptr<ColorTransform>(new ColorTransform(known->second, order));
}

ColorTransform::~ColorTransform() = default;

// The count is in pixels, not bytes: 100 pixels read and write 300 bytes.
void ColorTransform::Translate(const std::uint8_t* source, std::uint8_t* destination, std::size_t pixels) const {
  cmsDoTransform(handle_.get(), source, destination, cmsUInt32Number(pixels));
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
    // The three channels share this one curve, so it is freed once, after the profile has taken
    // its copies.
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

// The cross-section profile file: records, where the file lives, reading and the locked changes.
#include "design/wiremarking/wire_shape_profile.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

#include "design/shell/tavik_app.h"
#include "platform/system/atomic_file.h"
#include "platform/system/process.h"
#include "platform/system/profile_file.h"

namespace fs = std::filesystem;

double PrintedValue(double v, const char* format) {
  char text[64];
  std::snprintf(text, sizeof text, format, v);
  return std::strtod(text, nullptr);
}

namespace {

template <typename T>
void Put(std::array<std::uint8_t, WireShapeProfile::kSize>& b, std::size_t at, T v) {
  std::memcpy(b.data() + at, &v, sizeof v);
}
template <typename T>
T Get(const std::array<std::uint8_t, WireShapeProfile::kSize>& b, std::size_t at) {
  T v;
  std::memcpy(&v, b.data() + at, sizeof v);
  return v;
}

std::u16string EntryText(int n) {
  const std::string s = std::to_string(n);
  return {s.begin(), s.end()};
}

// Changes are read-count-write steps: one lock beside the file spans each of them.
plat::FileLock ChangeLock(const fs::path& file) { return plat::FileLock(fs::path(file).concat(".lock")); }

}  // namespace

std::array<std::uint8_t, WireShapeProfile::kSize> WireShapeProfile::ToBytes() const {
  std::array<std::uint8_t, kSize> b{};
  Put(b, 0, shape);
  Put(b, 8, diameter);
  Put(b, 16, thickness);
  Put(b, 24, width);
  Put(b, 32, cornerRadius);
  Put(b, 40, circumference);
  return b;
}

WireShapeProfile WireShapeProfile::FromBytes(const std::array<std::uint8_t, kSize>& b) {
  WireShapeProfile p;
  p.shape = Get<std::int32_t>(b, 0);
  p.diameter = Get<double>(b, 8);
  p.thickness = Get<double>(b, 16);
  p.width = Get<double>(b, 24);
  p.cornerRadius = Get<float>(b, 32);
  p.circumference = Get<double>(b, 40);
  return p;
}

WireShapeProfile WireShapeProfile::FromInches(int shape, double diameter, double thickness, double width,
                                              float cornerRadius, double circumference) {
  const auto mm = [](double inches) {
    return PrintedValue(CTavikApp::InchToHundredthMm(float(inches)) / 100.0, "%.3f");
  };
  WireShapeProfile p;
  p.shape = shape;
  p.diameter = mm(diameter);
  p.thickness = mm(thickness);
  p.width = mm(width);
  p.cornerRadius = float(PrintedValue(CTavikApp::InchToTenthMm(cornerRadius) / 10.0, "%.2f"));
  p.circumference = mm(circumference);
  return p;
}

fs::path WireShapeProfilePath(const fs::path& programFolder) {
  const fs::path shipped = programFolder / kWireMarkingProfileFile;
  const fs::path folder = plat::WritableFolder(programFolder);
  const fs::path file = folder / kWireMarkingProfileFile;
  if (folder != programFolder && !fs::exists(file)) {
    // The user's copy starts as the shipped file; a failed copy leaves an empty list to start from.
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (fs::copy_file(shipped, file, ec)) fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write, ec);
  }
  return file;
}

std::optional<WireShapeProfile> ReadWireShapeProfile(const fs::path& file, const std::u16string& name) {
  std::array<std::uint8_t, WireShapeProfile::kSize> bytes{};
  if (!plat::GetPrivateProfileStruct(kWireShapeSection, name.c_str(), bytes.data(), std::uint32_t(bytes.size()), file))
    return std::nullopt;
  return WireShapeProfile::FromBytes(bytes);
}

std::vector<std::u16string> ListWireShapeProfiles(const fs::path& file) {
  // The count key is looked up by its name, not taken to be the first key.
  std::vector<std::u16string> names;
  for (const std::u16string& key : plat::ReadProfileDocument(file).KeyNames(kWireShapeSection))
    if (ReadWireShapeProfile(file, key)) names.push_back(key);
  return names;
}

int WireShapeProfileCount(const fs::path& file) {
  return plat::GetPrivateProfileInt(kWireShapeSection, kWireShapeEntryKey, 0, file);
}

ProfileChange StoreWireShapeProfile(const fs::path& file, const std::u16string& name, const WireShapeProfile& profile) {
  const plat::FileLock lock = ChangeLock(file);
  if (!lock.locked()) return ProfileChange::WriteFailed;
  const bool isNew = !ReadWireShapeProfile(file, name);
  const int count = WireShapeProfileCount(file);
  if (isNew && count >= kMaxWireShapeProfiles) return ProfileChange::Full;
  const auto bytes = profile.ToBytes();
  if (!plat::WritePrivateProfileStruct(kWireShapeSection, name.c_str(), bytes.data(), std::uint32_t(bytes.size()), file))
    return ProfileChange::WriteFailed;
  // The record first, then its count: a count that cannot be written takes the new record back.
  if (isNew &&
      !plat::WritePrivateProfileString(kWireShapeSection, kWireShapeEntryKey, EntryText(count + 1).c_str(), file)) {
    plat::WritePrivateProfileStruct(kWireShapeSection, name.c_str(), nullptr, 0, file);
    return ProfileChange::WriteFailed;
  }
  return ProfileChange::Done;
}

ProfileChange DeleteWireShapeProfile(const fs::path& file, const std::u16string& name) {
  const plat::FileLock lock = ChangeLock(file);
  if (!lock.locked()) return ProfileChange::WriteFailed;
  if (!ReadWireShapeProfile(file, name)) return ProfileChange::Missing;
  const int count = WireShapeProfileCount(file);
  // The record goes before its count, as when storing: the list never names a profile that is gone.
  if (!plat::WritePrivateProfileStruct(kWireShapeSection, name.c_str(), nullptr, 0, file) ||
      !plat::WritePrivateProfileString(kWireShapeSection, kWireShapeEntryKey, EntryText(count - 1).c_str(), file))
    return ProfileChange::WriteFailed;
  return ProfileChange::Done;
}

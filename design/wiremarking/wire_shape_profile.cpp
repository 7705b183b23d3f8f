// The cross-section profile file: records, where the file lives, reading and the locked changes.
#include "design/wiremarking/wire_shape_profile.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>
#include <unordered_map>

#include "design/shell/tavik_app.h"
#include "platform/base/text.h"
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

std::optional<WireShapeProfile> RecordOf(const plat::ProfileDocument& doc, std::u16string_view name) {
  const std::u16string* value = doc.FindValue(kWireShapeSection, name);
  std::array<std::uint8_t, WireShapeProfile::kSize> bytes{};
  if (!value || !plat::ProfileDocument::DecodeStruct(*value, bytes.data(), std::uint32_t(bytes.size())))
    return std::nullopt;
  return WireShapeProfile::FromBytes(bytes);
}

int CountOf(const plat::ProfileDocument& doc) { return doc.GetInt(kWireShapeSection, kWireShapeEntryKey, 0); }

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
  // The shipped file is changed where it lies only when it is this user's own (not another user's
  // in a folder shared by several, nor a name planted there) and the folder lets them replace it.
  std::error_code ec;
  const bool missing = !fs::exists(fs::symlink_status(shipped, ec));
  if (plat::MayWrite(programFolder) && (missing ? plat::IsOwnEntry(programFolder) : plat::IsOwnEntry(shipped)))
    return shipped;
  const fs::path file = plat::UserDataFolder() / kWireMarkingProfileFile;
  if (!fs::exists(fs::symlink_status(file, ec))) {
    // The user's copy starts as the shipped file; a failed copy leaves an empty list to start from.
    std::string bytes;
    if (fs::is_regular_file(shipped, ec) && !plat::ReadWholeFile(shipped, bytes))
      plat::ReplaceFileAtomically(file, bytes, plat::SaveAccess::Private);
  }
  return file;
}

std::optional<WireShapeProfile> ReadWireShapeProfile(const fs::path& file, const std::u16string& name) {
  return RecordOf(plat::ReadProfileDocument(file), name);
}

std::vector<std::u16string> ListWireShapeProfiles(const fs::path& file) {
  // One reading of the file, and each key looked at once: a name is a profile when the first key
  // of that name (in any case) holds a record, as a lookup of the name would find. The count key
  // is looked up by its name, not taken to be the first key.
  const plat::ProfileDocument doc = plat::ReadProfileDocument(file);
  std::unordered_map<std::u16string, bool> firstIsRecord;
  std::vector<std::u16string> names;
  std::array<std::uint8_t, WireShapeProfile::kSize> bytes{};
  for (const auto& [key, value] : doc.Entries(kWireShapeSection)) {
    const auto [at, isFirst] = firstIsRecord.try_emplace(plat::ToLower(key), false);
    if (isFirst) at->second = plat::ProfileDocument::DecodeStruct(value, bytes.data(), std::uint32_t(bytes.size()));
    if (at->second) names.push_back(key);
  }
  return names;
}

int WireShapeProfileCount(const fs::path& file) { return CountOf(plat::ReadProfileDocument(file)); }

namespace {
ProfileChange Failure(const std::error_code& why, const fs::path& lockFile) {
  if (why == std::errc::device_or_resource_busy) return ProfileChange::Busy;
  return lockFile.empty() ? ProfileChange::WriteFailed : ProfileChange::LockRefused;
}
}  // namespace

// Each change reads, counts and writes in one step under the profile writers' lock, and the
// record and its count land in one replacement of the file: both or neither.
ProfileChange StoreWireShapeProfile(const fs::path& file, const std::u16string& name, const WireShapeProfile& profile) {
  const auto bytes = profile.ToBytes();
  const std::u16string value = plat::EncodeProfileStruct(bytes.data(), std::uint32_t(bytes.size()));
  if (!plat::ProfileEntryWritable(kWireShapeSection, name, value)) return ProfileChange::WriteFailed;
  ProfileChange result = ProfileChange::Done;
  std::error_code why;
  fs::path lockFile;
  const bool written = plat::ModifyPrivateProfile(file, [&](plat::ProfileDocument& doc) {
    const bool isNew = !RecordOf(doc, name);
    const int count = CountOf(doc);
    if (isNew && count >= kMaxWireShapeProfiles) {
      result = ProfileChange::Full;
      return false;
    }
    bool changed = doc.SetValue(kWireShapeSection, name, value);
    if (isNew) changed = doc.SetValue(kWireShapeSection, kWireShapeEntryKey, EntryText(count + 1)) || changed;
    return changed;
  }, &why, &lockFile);
  return written ? result : Failure(why, lockFile);
}

ProfileChange DeleteWireShapeProfile(const fs::path& file, const std::u16string& name) {
  ProfileChange result = ProfileChange::Done;
  std::error_code why;
  fs::path lockFile;
  const bool written = plat::ModifyPrivateProfile(file, [&](plat::ProfileDocument& doc) {
    if (!RecordOf(doc, name)) {
      result = ProfileChange::Missing;
      return false;
    }
    // A count below one counts no profile: it goes no lower than none.
    const int count = CountOf(doc);
    doc.DeleteKey(kWireShapeSection, name);
    doc.SetValue(kWireShapeSection, kWireShapeEntryKey, EntryText(count > 0 ? count - 1 : 0));
    return true;
  }, &why, &lockFile);
  return written ? result : Failure(why, lockFile);
}

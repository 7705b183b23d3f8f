/*
 * Loads the application's settings from the per-user part of the settings store into public
 * members and writes them back. Each getter and setter turns an index into a value name, opens the
 * key it belongs to, and handles one value. LoadSettings fixes the program folder first, because
 * the default symbol and image folders are built from it, and replaces missing or unusable values
 * with defaults. SaveSettings later writes the members, except the language and the image save
 * folder, which are not stored from here.
 */
#include "scan/app/scan_settings.h"

#include "platform/base/path.h"
#include "platform/system/settings_store.h"

namespace {

using plat::Hive;
using plat::RegKey;
using plat::RegStatus;

constexpr std::u16string_view kPathKey = u"\\Path", kTransmitKey = u"\\Transmit", kGridKey = u"\\Grid";
// The design application's own keys: its symbol folder and the language both programs share.
constexpr std::u16string_view kStudioPathKey = u"Software\\Kel\\TavikStudio\\Path";
constexpr std::u16string_view kLanguageKey = u"Software\\Kel\\TavikStudio\\OperationLanguage";

// An empty name means that the index is not a path or transmit setting; the callers turn that into
// a false return.
std::u16string_view PathValueName(int index) {
  switch (index) {
    case kScanAppPath: return u"AppPath";
    case kScanImagePath: return u"ImagePath";
    case kScanSymbolPath: return u"SymbolPath";
    case kScanTransmitClass: return u"TransmitClass";
    case kScanTransmitName: return u"TransmitName";
    default: return {};
  }
}

std::u16string_view GridValueName(int index) {
  switch (index) {
    case kScanGridColor: return u"GridColor";
    case kScanGridSnap: return u"GridSnap";
    case kScanGridDisp: return u"GridDisp";
    case kScanGridCnt: return u"GridCnt";
    default: return {};
  }
}

// Opening goes through Create, so even a read leaves the key behind when it did not exist.
bool OpenKey(std::u16string_view path, RegKey& key) {
  return RegKey::Create(Hive::CurrentUser, path, key) == RegStatus::Success;
}

// A missing value still returns true, with empty text, so callers that need a default must test
// for empty. When the key cannot be opened the result is false and *value is untouched.
bool ReadText(std::u16string_view path, std::u16string_view name, std::u16string* value) {
  RegKey key;
  if (!OpenKey(path, key)) return false;
  std::u16string text;
  if (key.QueryString(name, text) != RegStatus::Success) text.clear();
  *value = text;
  return true;
}

// Four bytes whatever type the value is stored as; 0 when it is missing or shorter.
bool ReadNumber(std::u16string_view path, std::u16string_view name, std::uint32_t* value, bool* present) {
  RegKey key;
  if (!OpenKey(path, key)) return false;
  std::uint32_t number = 0, size = sizeof number;
  // The size goes in as the room available and is compared afterwards, so a value of fewer than
  // four bytes counts as missing.
  const bool found = key.QueryValue(name, nullptr, &number, &size) == RegStatus::Success && size == sizeof number;
  *value = found ? number : 0;
  // This flag is what tells a stored 0 from a missing value, since both give the number 0.
  if (present != nullptr) *present = found;
  return true;
}

}  // namespace

ScanSettings::ScanSettings(std::u16string appKey, int defaultLanguage)
    : m_appKey(u"Software\\" + appKey), m_defaultLanguage(defaultLanguage) {}

bool ScanSettings::GetPathSetting(int index, std::u16string* value) const {
  const std::u16string_view name = PathValueName(index);
  if (name.empty()) return false;
  // Indices from kScanTransmitClass on live under the Transmit key, the lower ones under Path. The
  // grid indices are higher still, but the empty name has already turned them away.
  const std::u16string_view sub = index >= kScanTransmitClass ? kTransmitKey : kPathKey;
  return ReadText(m_appKey + std::u16string(sub), name, value);
}

bool ScanSettings::SetPathSetting(int index, std::u16string_view value) const {
  const std::u16string_view name = PathValueName(index);
  if (name.empty()) return false;
  const std::u16string_view sub = index >= kScanTransmitClass ? kTransmitKey : kPathKey;
  RegKey key;
  if (!OpenKey(m_appKey + std::u16string(sub), key)) return false;
  return key.SetString(name, value) == RegStatus::Success;
}

bool ScanSettings::GetStudioPathSetting(int index, std::u16string* value) const {
  if (index != kScanSymbolPath) return false;
  return ReadText(kStudioPathKey, u"SymbolPath", value);
}

// The caller gets 0 for a missing value and cannot tell it from a stored 0; LoadSettings therefore
// calls ReadNumber directly to choose its defaults.
bool ScanSettings::GetGridSetting(int index, std::uint32_t* value) const {
  const std::u16string_view name = GridValueName(index);
  if (name.empty()) return false;
  return ReadNumber(m_appKey + std::u16string(kGridKey), name, value, nullptr);
}

bool ScanSettings::SetGridSetting(int index, std::uint32_t value) const {
  const std::u16string_view name = GridValueName(index);
  if (name.empty()) return false;
  RegKey key;
  if (!OpenKey(m_appKey + std::u16string(kGridKey), key)) return false;
  return key.SetDword(name, value) == RegStatus::Success;
}

bool ScanSettings::GetLanguageSetting(int index, std::uint32_t* value) const {
  if (index != kScanLanguage) return false;
  bool present = false;
  if (!ReadNumber(kLanguageKey, u"Language", value, &present)) return false;
  // The default applies only when the value is missing; a stored 0 is passed on as it is.
  if (!present) *value = std::uint32_t(m_defaultLanguage);
  return true;
}

void ScanSettings::LoadSettings(const std::filesystem::path& programFolder) {
  const std::u16string folder = plat::FromFileSystemPath(programFolder);
  std::u16string stored;
  GetPathSetting(kScanAppPath, &stored);
  AppPath = folder;
  // The folder the program runs from always wins; the store is written only when it differs, for
  // instance after the program was moved.
  if (stored != folder) SetPathSetting(kScanAppPath, AppPath);

  // The design application's symbol folder first: both programs then share one library.
  std::u16string studio;
  // A folder taken from the design application is not copied to this application's key here;
  // SaveSettings does that later. The fallback folder is stored at once.
  if (GetStudioPathSetting(kScanSymbolPath, &studio) && !studio.empty()) {
    SymbolPath = studio;
  } else {
    SymbolPath = AppPath + u"/Symbol";
    SetPathSetting(kScanSymbolPath, SymbolPath);
  }

  bool present = false;
  std::uint32_t number = 0;
  ReadNumber(m_appKey + std::u16string(kGridKey), u"GridColor", &number, &present);
  GridColor = present ? number : kDefaultGridColor;
  if (!present) SetGridSetting(kScanGridColor, GridColor);
  ReadNumber(m_appKey + std::u16string(kGridKey), u"GridSnap", &number, &present);
  // Snap is on only when 1 is stored, so a missing value means off, whereas the display flag below
  // defaults to on when missing. Unlike the colour, the defaults of these two and of the interval
  // are not written back here.
  GridSnap = present && number == 1 ? 1 : 0;
  ReadNumber(m_appKey + std::u16string(kGridKey), u"GridDisp", &number, &present);
  GridDisp = !present || number == 1 ? 1 : 0;
  ReadNumber(m_appKey + std::u16string(kGridKey), u"GridCnt", &number, &present);
  // The interval is in hundredths of an inch, so 5 to 200 is the 0.05 to 2.00 that the grid dialog
  // accepts. Anything else becomes 20, which is 0.20 inch.
  GridCnt = present && number >= 5 && number <= 200 ? number : kDefaultGridCnt;

  std::uint32_t language = 0;
  GetLanguageSetting(kScanLanguage, &language);
  Language = int(language);

  // Whatever is stored, the design application is always named the same.
  TransmitClass = kTransmitName;
  SetPathSetting(kScanTransmitClass, TransmitClass);
  TransmitName = kTransmitName;
  SetPathSetting(kScanTransmitName, TransmitName);

  // After this block ImagePath is never empty, which the call of back() further down depends on.
  if (!GetPathSetting(kScanImagePath, &ImagePath) || ImagePath.empty()) {
    ImagePath = AppPath + u"/Image";
    SetPathSetting(kScanImagePath, ImagePath);
  }
  imageSaveFolder = ImagePath;
  if (imageSaveFolder.back() != u'/' && imageSaveFolder.back() != u'\\') imageSaveFolder += u'/';
}

bool ScanSettings::SaveSettings() const {
  // Each following line makes its write before it looks at ok, so one failure does not stop the
  // remaining values from being written.
  bool ok = SetPathSetting(kScanAppPath, AppPath);
  ok = SetPathSetting(kScanSymbolPath, SymbolPath) && ok;
  ok = SetGridSetting(kScanGridColor, GridColor) && ok;
  ok = SetGridSetting(kScanGridSnap, std::uint32_t(GridSnap)) && ok;
  ok = SetGridSetting(kScanGridDisp, std::uint32_t(GridDisp)) && ok;
  ok = SetGridSetting(kScanGridCnt, GridCnt) && ok;
  ok = SetPathSetting(kScanTransmitClass, TransmitClass) && ok;
  ok = SetPathSetting(kScanTransmitName, TransmitName) && ok;
  ok = SetPathSetting(kScanImagePath, ImagePath) && ok;
  return ok;
}

// Both kinds of slash count, and the last one is kept: "C:\\a\\b.bmp" gives "C:\\a\\". A bare file
// name has no folder and gives an empty string.
std::u16string FolderWithSeparator(std::u16string_view path) {
  const std::size_t slash = path.find_last_of(u"/\\");
  if (slash == std::u16string_view::npos) return {};
  return std::u16string(path.substr(0, slash + 1));
}

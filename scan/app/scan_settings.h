#pragma once
// The scan application's settings in the settings store: its folders, the design grid, the name
// shown for the design application, and the user-interface language it shares with the design
// application. Reading a missing value writes its default back at once.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// Value indices of the readers and writers.
enum ScanSettingIndex : int {
  kScanAppPath = 0,
  kScanImagePath = 1,
  kScanSymbolPath = 2,
  kScanTransmitClass = 3,
  kScanTransmitName = 4,
  kScanGridColor = 5,
  kScanGridSnap = 6,
  kScanGridDisp = 7,
  kScanGridCnt = 8,
  kScanLanguage = 9,
};

inline constexpr std::uint32_t kDefaultGridColor = 16777088;  // red 128, green 255, blue 255
inline constexpr std::uint32_t kDefaultGridCnt = 20;
inline constexpr std::u16string_view kTransmitName = u"TavikStudio";

class ScanSettings {
 public:
  // `appKey` is the text of string 34201 ("Kel\tavikscan"); `defaultLanguage` the model
  // information's default language.
  explicit ScanSettings(std::u16string appKey = u"Kel\\tavikscan", int defaultLanguage = 2);

  // Each opens (creating) its key, reads or writes one value and closes it; false when the key
  // cannot be opened or the index is not one of the function's.
  bool GetPathSetting(int index, std::u16string* value) const;
  bool SetPathSetting(int index, std::u16string_view value) const;
  bool GetStudioPathSetting(int index, std::u16string* value) const;
  bool GetGridSetting(int index, std::uint32_t* value) const;
  bool SetGridSetting(int index, std::uint32_t value) const;
  bool GetLanguageSetting(int index, std::uint32_t* value) const;

  // Fills the members; `programFolder` is the running program's folder.
  void LoadSettings(const std::filesystem::path& programFolder);
  // Writes the members back; false when any write failed.
  bool SaveSettings() const;

  std::u16string AppPath;
  std::u16string SymbolPath;
  int GridSnap = 0;
  int GridDisp = 1;
  std::uint32_t GridCnt = kDefaultGridCnt;
  std::uint32_t GridColor = kDefaultGridColor;
  int Language = 2;
  std::u16string TransmitClass{kTransmitName};
  std::u16string TransmitName{kTransmitName};
  std::u16string ImagePath;
  // The folder offered by Save Image: ImagePath with a trailing separator at start.
  std::u16string imageSaveFolder;

 private:
  std::u16string m_appKey;
  int m_defaultLanguage;
};

// The drive-and-folder part of a chosen file, with a trailing separator.
std::u16string FolderWithSeparator(std::u16string_view path);

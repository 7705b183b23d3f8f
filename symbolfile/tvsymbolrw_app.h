#pragma once
// The library's application object: the model definition read at load, the user-interface
// language with its resources, and the one setting of its own (the last group used).

#include <cstdint>
#include <string>

#include "platform/system/resources.h"

namespace tvsymbolrw {

inline constexpr int kSettingSymbolDir = 10;
inline constexpr int kSettingLanguage = 12;
inline constexpr int kModelInfoSize = 1024;
inline constexpr int kLanguageMaskOffset = 420;
inline constexpr int kDefaultLanguageOffset = 424;

// String ids of the library's own table.
enum StringId : unsigned {
  IDS_INVALID_FOLDER = 1,
  IDS_FILE_EXISTS = 2,
  IDS_FOLDER_FAILED = 3,
  IDS_FOLDER_EXISTS = 4,
  IDS_CARD_LOCATION = 5,
  IDS_NAME_TOO_LONG = 131,
  IDS_SETTINGS_KEY = 146,
  IDS_BAD_FILE_NAME = 145,
  IDS_NO_CONFIGURATION = 148,
  IDS_LANGUAGE_FAILED = 149,
  IDS_LANGUAGE_INVALID = 150,
};

class CTvSymbolRWApp {
 public:
  static CTvSymbolRWApp& Instance();

  // The model definition as the model-information library filled it.
  void SetModelInfo(const std::uint8_t* record);
  std::uint32_t LanguageMask() const;
  std::uint32_t DefaultLanguage() const;

  // Picks the language, loads its resources and makes them the ones the dialogs and messages
  // use; runs once, on the first call that may show something. Messages 149 and 150 as needed.
  void InitInstance();
  // Forgets the start so that a test can run it again with other settings.
  void ResetForTest();

  int GetRegSetting(int setting);
  std::u16string GetRegString(int setting);
  void SetRegString(int setting, std::u16string_view text);

  int language() const { return m_language; }
  const plat::Resources& resources() const { return m_resources; }
  std::u16string String(unsigned id) const { return m_resources.String(id); }

 private:
  std::uint8_t m_modelInfo[kModelInfoSize] = {};
  int m_language = 0;
  bool m_started = false;
  plat::Resources m_resources;
};

// Message box with the library's caption; the answer (IDOK, IDCANCEL).
int SymbolMessage(unsigned stringId, unsigned flags = 0);

}  // namespace tvsymbolrw

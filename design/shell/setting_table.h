#pragma once
// The design application's settings: one numeric id space over values in subkeys of the user's
// settings key. One table says where each id lives, what kind it is, its default and whether the
// writers store it.

#include <cstdint>
#include <optional>
#include <string_view>

enum class SettingKind { Number, Text };

enum class SettingDefault {
  Fixed,              // `number` or `text`
  AppPath,            // the program folder
  AppPathPlus,        // stored AppPath + `text`
  AppPathPlusString,  // stored AppPath + string resource `number`
  StringResource,     // string resource `number`
  ModelMD2,           // default font of the model definition
  ModelMD9,           // start-up wizard of the model definition
  ModelLanguage,      // default language of the model definition (MD12)
  WraparoundByLanguage,
  NothingWritten,     // reads give an empty text and write nothing
};

enum class SettingWrite { Yes, No, Never };

struct SettingDef {
  int id;
  std::u16string_view name;    // the value's name; empty when the id has no value
  std::u16string_view subkey;  // below the settings root, with its leading backslash
  SettingKind kind;
  SettingDefault defaultKind;
  std::uint32_t number;        // fixed number default, or a string resource id
  std::u16string_view text;    // fixed text default or the tail after AppPath
  SettingWrite write;
};

inline constexpr int kSettingCount = 89;

// The row of an id, or nothing for an id outside 0..88.
const SettingDef* FindSetting(int id);

// Setting ids the code names.
enum SettingId : int {
  kSetAppPath = 0, kSetFilePath = 1, kSetTemplatePath = 2, kSetSymbolPath = 3, kSetColorSymbolPath = 4,
  kSetRecentFileList = 5, kSetBackColor = 6, kSetSheetColor = 7, kSetGridColor = 8, kSetObjColor = 9,
  kSetSymbolDir = 10, kSetColorSymbolDir = 11, kSetOlePath = 14,
  kSetEasyPrintPath = 37, kSetUserTemplate = 46, kSetTextDefaultFont = 47, kSetWizardStartup = 48,
  kSetColorCodeBlack = 53, kSetColorCodeWhite = 62, kSetWireMarkingDefaultFont = 63, kSetLanguage = 77,
  kSetColor1 = 78, kSetColor2 = 79, kSetColor3 = 80, kSetLabelColor = 81, kSetSafetySignTemplate = 82,
  kSetGhsWizardTemplate = 83, kSetGuideColor = 84, kSetWraparoundType = 88,
};

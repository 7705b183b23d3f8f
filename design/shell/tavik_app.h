#pragma once
// The design application object: the state every part of the program reads (model word and
// definition, colour table, ink order) and its small services.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "design/shell/command_log.h"
#include "design/shell/model_flags.h"
#include "design/shell/model_info.h"

using COLORREF = std::uint32_t;
constexpr COLORREF RGB(int r, int g, int b) { return COLORREF(r) | COLORREF(g) << 8 | COLORREF(b) << 16; }
// A palette-relative colour (high byte 2); stored as it is and drawn as its RGB.
constexpr COLORREF PALETTERGB(int r, int g, int b) { return 0x02000000u | RGB(r, g, b); }

// A list of texts with an exact (case-sensitive) look-up.
class CStringArray2 : public std::vector<std::u16string> {
 public:
  int Find(std::u16string_view text) const;
};

struct SettingDef;
namespace plat {
class RegKey;
}

class CTavikApp {
 public:
  static constexpr int kColorSlots = 40;
  static constexpr int kInkOrderLength = 10;
  static constexpr int kUsedColorFlags = 16;

  // Inch values typed in dialogs always give the same integer: hundredths (thousandths) of an
  // inch are taken from the two-decimal text, then scaled with MulDiv's rounding.
  static int InchToTenthMm(float inches);
  static float TenthMmToInch(int tenthMm);
  static int InchToHundredthMm(float inches);
  static float HundredthMmToInch(int hundredthMm);

  bool IsNonJapaneseUi() const { return m_uiLanguage != 1; }
  // No 32-bit emulation layer exists here, so no process runs under one.
  static bool IsWow64() { return false; }

  // Settings by id: numbers and texts, each reader writing the default back when a value is
  // missing. False when the settings key cannot be opened (or, for texts, the id is no text).
  bool GetRegSetting(int id, std::uint32_t* value);
  bool SetRegSetting(int id, std::uint32_t value);
  bool GetRegString(int id, std::u16string* text);
  bool SetRegString(int id, std::u16string text);
  // The program folder with its trailing separator.
  static std::u16string GetModuleFolder();
  // "Software" and the settings key's name.
  static std::u16string SettingsRoot();
  static std::u16string LoadStringRes(std::uint32_t id);

  bool IsCutterModel(ModelFlags flags) const { return ::IsCutterModel(flags, m_modelInfo.GetMD16()); }
  bool IsWireMarkingModel(ModelFlags flags) const { return ::IsWireMarkingModel(flags, m_modelInfo.GetMD16()); }
  bool IsGhsWizardModel(ModelFlags flags) const { return IsWizardModel(flags, m_modelInfo.GetMD21()); }
  bool IsSafetySignWizardModel(ModelFlags flags) const { return IsWizardModel(flags, m_modelInfo.GetMD19()); }

  // Colour index -> colour: 0 sheet, 1 and 11 black, 2..10 the ribbon colours, 12..40 slots
  // 11..39; anything else is black.
  COLORREF GetColorRgb(int index) const;
  // Fills the table from its constants and the given settings: sheet colour, the nine wire
  // colour codes and the three custom colours.
  void FillColorTable(COLORREF sheet, const std::array<COLORREF, 9>& wireColors,
                      const std::array<COLORREF, 3>& customColors);
  // What the view does when it re-reads its screen settings.
  void ResetScreenColors(COLORREF sheet);
  // Ink printing order of the bound model.
  void SetInkOrder(ModelFlags flags);
  int GetNthUsedInkColor(int n) const;

  CTavikApp();
  CTavikApp(const CTavikApp&) = delete;
  CTavikApp& operator=(const CTavikApp&) = delete;

  int m_uiLanguage = 0;
  // The 8-bit code page of old files and the command log.
  int m_ansiCodePage = 1252;
  ModelFlags m_modelFlags = 0;
  // Models whose printer was found installed.
  ModelFlags m_foundModels = 0;
  CModelInfo m_modelInfo;
  std::array<COLORREF, kColorSlots> m_colorTable{};
  std::array<int, kInkOrderLength> m_inkOrder{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  std::array<int, kUsedColorFlags> m_usedColor{};
  int m_processColor = 0;

  // Shows a message by string id (the user-interface layer sets it).
  std::function<int(std::uint32_t stringId)> m_messageBox;

  // The command log's folder, and what its lines say about the active document's page.
  std::filesystem::path m_logFolder;
  std::function<CommandLogPage()> m_commandLogPage;
  CCommandLog m_commandLog;
  CVersionLog m_versionLog;

 private:
  bool OpenSettingKey(const SettingDef* def, plat::RegKey& key) const;
};

// The one application object of the program, made on first use.
CTavikApp& theApp();

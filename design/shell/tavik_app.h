#pragma once
// The design application object: the state every part of the program reads (model word and
// definition, colour table, ink order) and its small services.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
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
class CTavikDoc;
namespace plat {
class RegKey;
class SpoolPrinter;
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
  // Several numbers (id, value) at once, one write of the store for those of one key; false when
  // any of them could not be stored.
  bool SetRegSettings(const std::vector<std::pair<int, std::uint32_t>>& values);
  bool GetRegString(int id, std::u16string* text);
  bool SetRegString(int id, std::u16string text);
  // Reads a number setting; a value outside [low, high] is replaced by `fallback`, written back.
  std::uint32_t ReadCheckedSetting(int id, std::uint32_t low, std::uint32_t high, std::uint32_t fallback);
  // The program folder with its trailing separator.
  static std::u16string GetModuleFolder();
  // "Software" and the settings key's name.
  static std::u16string SettingsRoot();
  static std::u16string LoadStringRes(std::uint32_t id);
  // String `id` with its "%1" replaced by `name`.
  static std::u16string LoadStringNaming(std::uint32_t id, std::u16string_view name);

  // The driver name of a model bit: a string resource, the model definition's text for the two
  // models whose driver name the installation sets, or the fixed name of the oldest models.
  std::u16string GetDriverName(int bit) const;
  std::u16string GetDriverName07() const { return GetDriverName(7); }
  std::u16string GetDriverName08() const { return GetDriverName(8); }
  std::u16string GetDriverName09() const { return GetDriverName(9); }
  std::u16string GetDriverName10() const { return GetDriverName(10); }
  std::u16string GetDriverName11() const { return GetDriverName(11); }
  std::u16string GetDriverName12() const { return GetDriverName(12); }
  std::u16string GetDriverName13() const { return GetDriverName(13); }
  std::u16string GetDriverName14() const { return GetDriverName(14); }
  std::u16string GetDriverName15() const { return GetDriverName(15); }
  std::u16string GetDriverName16() const { return GetDriverName(16); }
  std::u16string GetDriverName17() const { return GetDriverName(17); }
  std::u16string GetDriverName18() const { return GetDriverName(18); }
  std::u16string GetDriverName19() const { return GetDriverName(19); }
  std::u16string GetDriverName20() const { return GetDriverName(20); }
  std::u16string GetDriverName21() const { return GetDriverName(21); }
  std::u16string GetDriverName22() const { return GetDriverName(22); }
  std::u16string GetDriverName23() const { return GetDriverName(23); }
  std::u16string GetDriverName24() const { return GetDriverName(24); }
  std::u16string GetDriverName25() const { return GetDriverName(25); }
  std::u16string GetDriverName26() const { return GetDriverName(26); }
  std::u16string GetDriverName27() const { return GetDriverName(27); }
  std::u16string GetDriverName28() const { return GetDriverName(28); }
  std::u16string GetDriverName29() const { return GetDriverName(29); }
  std::u16string GetDriverName30() const { return GetDriverName(30); }
  std::u16string GetDriverName31() const { return GetDriverName(31); }
  std::u16string GetDriverName32() const { return GetDriverName(32); }
  std::u16string GetDriverName33() const { return GetDriverName(33); }
  std::u16string GetDriverName34() const { return GetDriverName(34); }
  std::u16string GetDriverName35() const { return GetDriverName(35); }
  // MD17/MD18 equal the built-in driver names exactly (case and blanks count).
  bool IsBuiltInA7DriverName() const { return m_modelInfo.GetMD17Text() == LoadStringRes(43262); }
  bool IsBuiltInK7DriverName() const { return m_modelInfo.GetMD18Text() == LoadStringRes(43263); }

  // Start-up reading of the cached settings, in the order start-up runs them: pitch rows and
  // their check, barcode options, text options (before printer discovery); folders and fonts,
  // then the settings that are only repaired (after the model printer is bound).
  void LoadPitchRows();
  void LoadBarcodeOptions();
  void LoadTextOptions();
  void LoadFolders();
  // The 8-bit code page from the setting "AnsiCodePage": 932 for a Japanese user interface and
  // 1252 otherwise when it is missing or names a code page this system cannot convert (the
  // default is then stored).
  void LoadAnsiCodePage();
  void RepairCheckedSettings();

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
  // The 8-bit code page of old files and the command log (LoadAnsiCodePage).
  int m_ansiCodePage = 1252;
  // Set only by the record grid window: linked objects show their field names on screen.
  bool m_bFieldNameDisplay = false;
  // The program was started to print a document from the shell: the record grid loads unseen.
  bool m_bShellPrint = false;
  ModelFlags m_modelFlags = 0;
  // Models whose printer was found installed.
  ModelFlags m_foundModels = 0;
  CModelInfo m_modelInfo;
  std::array<COLORREF, kColorSlots> m_colorTable{};
  std::array<int, kInkOrderLength> m_inkOrder{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  std::array<int, kUsedColorFlags> m_usedColor{};
  int m_processColor = 0;

  // Barcode pitch tables per head resolution (203, 300, 400, 600 dpi): module widths by size step.
  static constexpr int kCellPitchEntries = 102;
  using PitchRow = std::array<std::int32_t, 5>;
  std::array<std::array<std::int32_t, kCellPitchEntries>, 4> m_cellPitch{};
  std::array<PitchRow, 4> m_pdf417Pitch{};
  std::array<std::int32_t, 4> m_maxiCodePitch{};
  std::array<PitchRow, 4> m_barPitch{};
  std::uint32_t m_microQrQuietZone = 2, m_pdf417QuietZone = 2, m_microPdf417QuietZone = 1;
  std::uint32_t m_dataMatrixQuietZone = 1, m_maxiCodeQuietZone = 1;
  std::uint32_t m_barChrGap = 1;
  std::int32_t m_cellAdjust = 0;
  std::uint32_t m_gapAdjust = 0, m_barQuietZone = 10, m_qrQuietZone = 4, m_qrVersion = 0;
  COLORREF m_codeColor = 0, m_backgroundColor = RGB(255, 255, 255);
  std::uint32_t m_lastBarCodeType = 0, m_lastBarCodePage = 0;
  std::uint32_t m_textOutput = 1, m_textLimitSize = 70;
  std::uint32_t m_guideSetNP = 1;
  std::u16string m_defaultFont, m_wireMarkingFont;
  std::u16string m_templateFolder, m_fileFolder, m_oleFolder, m_userTemplateFolder;
  std::u16string m_safetySignTemplateFolder, m_ghsTemplateFolder;

  // Per slot (see kDriverSlotBit): the model's driver name, then the installed printer's name.
  std::array<std::u16string, kModelCount> DRIVER_NAME_TABLE;

  // ---- The printers of the models and the application's printer (defined in design/printing;
  // m_foundModels above holds what the callers of DiscoverPrinters store) ----
  struct _PrtFName_Info {
    std::u16string strPrinterName;
    std::int32_t nPageLength = 0;
  };
  using PrinterList = std::vector<_PrtFName_Info>;
  // A block of the framework's printer (DEVMODE or DEVNAMES bytes), shared like a global handle.
  using GlobalHandle = std::shared_ptr<std::vector<std::uint8_t>>;
  using PrinterHandle = std::unique_ptr<plat::SpoolPrinter>;

  // Finds the installed printers of every model; the installed models that have one.
  std::uint64_t DiscoverPrinters();
  // The printer lists of the models afresh from the printer store (printers added or removed by
  // another program since), leaving each model's bound printer as it is.
  void ReadPrinterLists();
  void ApplyModelPrinter(ModelFlags model);
  void OpenModelPrinter(ModelFlags model);
  // False when the model's printer could not be bound or its driver did not take the settings.
  bool BindModelPrinter(ModelFlags previousModel, ModelFlags model);
  std::int32_t SelectModelPrinter(ModelFlags model);
  void LockPrinterSettings();
  void ReadPrinterResolution();
  bool BuildModelDevMode(PrinterHandle printer, std::u16string_view printerName, ModelFlags model);
  std::int32_t ApplySameModelDevMode(PrinterHandle printer, std::u16string_view printerName, ModelFlags model);
  // Both false when the driver did not take the settings (the job must not run).
  bool PrepareTwoPassDevMode();
  bool PrepareTwoPassDevModeB();
  void SetTapeDevMode(std::span<std::uint8_t> devMode, const CTavikDoc& doc) const;
  bool ApplyModel3DevMode();
  // The framework's printer selection: the new blocks replace (and free) the old ones.
  void SelectPrinter(GlobalHandle devNames, GlobalHandle devMode);

  static constexpr int kPageLengthEntries = 38;
  static constexpr int kPrinterLists = 26;
  std::array<std::int32_t, kPageLengthEntries> PAGE_LENGTH_TABLE{};
  std::array<PrinterList, kPrinterLists> PRINTER_LIST_TABLE;
  std::int32_t PrintersDiscovered = 0;
  std::uint16_t DriverLayoutVersion = 0;
  // The current model's driver takes the newer private settings fields: bit 16 only when its
  // printer's driver reported layout version 304 or later.
  bool HasNewDriverModel() const {
    return IsNewDriverModel(std::uint32_t(m_modelFlags), std::uint32_t(m_modelFlags >> 32), DriverLayoutVersion);
  }
  GlobalHandle m_hDevMode, m_hDevNames;
  GlobalHandle AppDevModeHandle, AppDevNamesHandle;
  std::vector<std::uint8_t>* AppDevMode = nullptr;
  std::vector<std::uint8_t>* AppDevNames = nullptr;
  std::int32_t PrinterDpi = 0;
  std::int32_t TwoDotSize = 1;
  // What the print dialogs and the print road set for the DEVMODE writers.
  std::int32_t m_printMode = 0;       // 0 normal, 1 colour print, 2 colour print with adjustments
  bool m_bInkJobRunning = false;      // an ink-colour job is between its begin and end: the view does not draw
  std::int32_t m_multiColor = 0;      // the layout uses more than one ink
  std::int32_t m_firstStrip = 0, m_lastStrip = 0;
  std::int32_t m_selectedRows = 0;
  std::int32_t m_bCardOutput = 0;
  std::u16string m_strCardOutputPath;

  // The manual and the maker's web page, opened with the desktop's handler (never a shell).
  // What cannot be opened is said: a manual that is not installed, a model that names no web
  // page, no desktop handler to start.
  static constexpr std::uint32_t ID_HELP_INDEX = 57666;
  static constexpr std::uint32_t ID_KEL_WEB = 32833;
  void OnHelpManual();
  void OnKelWeb();

  // Shows a message by string id (the user-interface layer sets it).
  std::function<int(std::uint32_t stringId)> m_messageBox;
  // Shows a message box with the platform's button and icon flags; the text was made from string
  // `stringId` (the same layer sets it). Answers IDOK, IDYES ...
  std::function<int(std::uint32_t stringId, std::u16string text, unsigned flags)> m_messageText;

  // "CMDLOG" in the user's state folder ($XDG_STATE_HOME/tavik).
  static std::filesystem::path DefaultLogFolder();
  // The version entry of every start: own version, system version and the program's word size.
  int WriteStartupLogLine();

  // The command log's folder (DefaultLogFolder from the start), and what its lines say about
  // the active document's page.
  std::filesystem::path m_logFolder;
  std::function<CommandLogPage()> m_commandLogPage;
  CCommandLog m_commandLog;
  CVersionLog m_versionLog;

 private:
  bool OpenSettingKey(const SettingDef* def, plat::RegKey& key) const;
};

// The one application object of the program, made on first use.
CTavikApp& theApp();

#pragma once
// "Barcode properties": the sheet in which the user edits one barcode, its four pages (data,
// symbology, linear settings, 2-D settings) and the two dialogs they open (the application's
// barcode options, the QR details). The pages keep the working copy of the barcode's settings;
// every page that was shown checks its part by a trial generation when the sheet is confirmed,
// and the active page hands the working copy to the selected barcodes.

#include <cstdint>
#include <memory>
#include <string>

#include "design/shell/dialogs/ctrl_code_dlg.h"
#include "platform/ui/dialog.h"
#include "platform/ui/property_sheet.h"

class CDocumentView;
class CDrawBarCode;
class CBarCodePropSheet;
class CQRmakerPro;

// The symbology's name as the sheet shows it ("QR code", "EAN-13(JAN-13)" ...); empty for a code
// that is no symbology.
std::u16string BarCodeTypeName(int type);

// What the four pages share: their sheet, its OK and Apply buttons, the view whose selection
// receives the settings, and the choice the application remembers on OK.
class CBarCodePage : public plat::PropertyPage {
 public:
  using plat::PropertyPage::PropertyPage;
  CBarCodePropSheet* Sheet() const;
  void EnableSheetButton(int button, bool enable);
  // Settings 34 and 35: the symbology and the sheet's active page, kept for the next sheet.
  void RememberChoice(int barCodeType);

  CDocumentView* m_pView = nullptr;
};

// The data page "Input": the data text with its character filter and completeness rule, the
// MaxiCode primary message, and the control-code palette.
class CBarCodeInputPage : public CBarCodePage, public CCtrlCodeTarget {
 public:
  static constexpr unsigned IDD = 106;
  static constexpr unsigned IDC_TYPE_NAME = 1398, IDC_FIELD_LABEL = 1403, IDC_FIELD_NAME = 1405;
  static constexpr unsigned IDC_MARK_TOP = 1281, IDC_MARK_LINE = 1283, IDC_MARK_LINES = 1280;
  static constexpr unsigned IDC_POSTAL = 2347, IDC_COUNTRY = 2348, IDC_SERVICE = 2349;

  CBarCodeInputPage();
  ~CBarCodeInputPage() override;

  void DoDataExchange(plat::DataExchange& dx) override;
  bool OnInitDialog() override;
  bool OnSetActive() override;
  bool OnKillActive() override;
  bool OnApply() override;
  void OnOK() override;
  const plat::CommandMap& GetCommandMap() const override;

  void OnChangeData();
  void OnControlCode();
  void OnChangePostalCode();
  void OnChangeCountryCode();
  void OnChangeServiceCode();
  void UpdateApplyButton();
  void LayoutDataEdit();

  // The palette's view of the page.
  plat::Edit* GetEdit(unsigned id) override;
  void SetCheck(unsigned id, bool checked) override;
  BarcodeDataRules GetSheetRules() const override;
  void EnableSheetOk(bool enable) override;
  void OnControlCodesClosed() override {}

  std::u16string BarCodeData;
  std::u16string LinkFieldName;
  std::u16string PostalCode, CountryCode, ServiceCode;
  std::unique_ptr<CCtrlCodeDlg> m_pCtrlCodeDlg;

 private:
  void HidePalette();
  void ShowTypeName();
  bool IsLinked() const;
  // Keeps the field's characters that `keep` accepts (one more removed after each character
  // beyond U+00FF), the caret where the text was cut.
  void FilterField(unsigned id, bool (*keep)(char16_t, int), int limit);
  bool filtering_ = false;
};

// The symbology page "Type": the sixteen symbologies with their descriptions, and the hidden
// Option button of the application's barcode options.
class CBarCodeTypePage : public CBarCodePage {
 public:
  static constexpr unsigned IDD = 1668;
  static constexpr unsigned IDC_LIST = 1282, IDC_COMMENT = 1284, IDC_OPTION = 1397;

  CBarCodeTypePage();
  void DoDataExchange(plat::DataExchange& dx) override;
  bool OnInitDialog() override;
  bool OnSetActive() override;
  bool OnKillActive() override;
  bool OnApply() override;
  void OnOK() override;
  const plat::CommandMap& GetCommandMap() const override;

  void OnSelChangeList();
  void OnOption();
  void UpdateApplyButton();

  std::u16string TypeComment;
  std::int32_t BarCodeType = 0;

 private:
  void ShowOptionButton();
  int SelectedType() const;
  void SelectType(int type);
  bool DataComplete(int type) const;
};

// The settings page of the ten linear symbologies.
class CBarCodeSetBarPage : public CBarCodePage {
 public:
  static constexpr unsigned IDD = 1669;
  static constexpr unsigned IDC_SS = 1287, IDC_S = 1289, IDC_M = 1291, IDC_L = 1293, IDC_LL = 1295;
  static constexpr unsigned IDC_RATIO_GROUP = 1310, IDC_RATIO_2 = 1297, IDC_RATIO_25 = 1299, IDC_RATIO_3 = 1301;
  static constexpr unsigned IDC_CHECK_DIGIT = 1304, IDC_ADD_ON = 1306, IDC_BEARER = 1308;
  static constexpr unsigned IDC_DISPLAY_LABEL = 1312, IDC_DISPLAY = 1314, IDC_START_LABEL = 1316, IDC_START = 1318;
  static constexpr unsigned IDC_ROT_0 = 1320, IDC_EXCLUDE = 1329, IDC_MARGIN = 1332, IDC_FIX = 1339;
  static constexpr unsigned IDC_STANDARD = 1399, IDC_HEIGHT = 1407, IDC_HEIGHT_SPIN = 1409;

  CBarCodeSetBarPage();
  void DoDataExchange(plat::DataExchange& dx) override;
  bool OnInitDialog() override;
  bool OnSetActive() override;
  bool OnKillActive() override;
  bool OnApply() override;
  void OnOK() override;
  const plat::CommandMap& GetCommandMap() const override;

  void ShowControlsForType();
  void UpdateApplyButton();
  void OnWidth(unsigned id);
  void OnRatio2();
  void OnAddOn();
  void OnExcludeBrackets();
  void OnBearerBar();
  void OnAddMargin();
  void OnOtherControl(unsigned id);
  void OnChangeHeight();
  void OnSpinHeight(plat::Notification& note);

  std::int32_t BarWidthIndex = -1;
  std::int32_t BarRatio = -1;
  std::int32_t CheckDigit = 1;
  std::int32_t BarRotation = -1;
  std::int32_t AddOn = 0;
  std::int32_t BearerBar = 0;
  std::int32_t StartCode = -1;
  std::int32_t DisplayCharacters = -1;
  std::int32_t ExcludeBrackets = 1;
  std::int32_t AddMargin = 1;
  float BarHeight = 0.0f;
  std::int32_t BarFixPosition = 0;
  std::uint32_t m_extraWord = 0;

 private:
  void Warn();
};

// The settings page of the six 2-D symbologies, with the module size, the width mode of QR codes
// and the size read-out.
class CBarCodeSetQrPage : public CBarCodePage {
 public:
  static constexpr unsigned IDD = 1670;
  static constexpr unsigned IDC_MODULE_MODE = 1891, IDC_WIDTH_MODE = 1895;
  static constexpr unsigned IDC_SIZE_SS = 1328, IDC_SIZE_S = 1331, IDC_SIZE_M = 1334, IDC_SIZE_L = 1336,
                            IDC_SIZE_LL = 1338, IDC_SIZE_LARGER = 1903;
  static constexpr unsigned IDC_SLIDER = 1892, IDC_SLIDER_MIN = 1893, IDC_SLIDER_MAX = 1894;
  static constexpr unsigned IDC_DOTS = 1897, IDC_DOTS_LABEL = 1907, IDC_WIDTH = 1896;
  static constexpr unsigned IDC_READ_WIDTH = 1898, IDC_READ_HEIGHT = 1899;
  static constexpr unsigned IDC_ROT_0 = 1341, IDC_ROT_90 = 1343, IDC_ROT_180 = 1345, IDC_ROT_270 = 1347;
  static constexpr unsigned IDC_FIX = 1358, IDC_MODEL = 1349, IDC_LEVEL = 1351, IDC_START_MODE = 1904;
  static constexpr unsigned IDC_MAXI_MODE = 2336, IDC_PDF_KIND = 2339, IDC_DM_SHAPE = 2341, IDC_PDF_LEVEL = 2343;
  static constexpr unsigned IDC_PDF_COLUMNS = 2302, IDC_PDF_ASPECT = 2303, IDC_PDF_ROWS = 2304, IDC_PDF_ROW_HEIGHT = 2305;
  static constexpr unsigned IDC_DM_MACRO = 2308;
  static constexpr unsigned IDC_SPLIT = 1401, IDC_SPLIT_LABEL = 1402, IDC_SPLIT_COUNT = 1353, IDC_SPLIT_SPIN = 1355,
                            IDC_MERGE = 1400;
  static constexpr unsigned IDC_DELETE = 1404, IDC_DEL_COMMA = 1406, IDC_DEL_SPACE = 1408, IDC_DEL_PERIOD = 1410,
                            IDC_DEL_HYPHEN = 1412, IDC_DEL_RETURN = 1414;
  static constexpr unsigned IDC_DETAILS = 1900, IDC_TYPE_NAME = 1398;

  CBarCodeSetQrPage();
  void DoDataExchange(plat::DataExchange& dx) override;
  bool OnInitDialog() override;
  bool OnSetActive() override;
  bool OnKillActive() override;
  bool OnApply() override;
  void OnOK() override;
  const plat::CommandMap& GetCommandMap() const override;

  void UpdateCodeSize();
  void UpdateApplyButton();
  void UpdateOkButton();
  // The page's handlers.
  void OnSizeRadio(unsigned id);
  void OnLargerRadio();
  void OnSlider(plat::Notification& note);
  void OnModuleMode();
  void OnWidthMode();
  void OnChangeWidth();
  void OnLevel();
  void OnStartMode();
  void OnModel();
  void OnMaxiMode();
  void OnListChange(unsigned id);
  void OnPdfRows();
  void OnRotation(unsigned id);
  void OnFix();
  void OnSplit();
  void OnMerge();
  void OnChangeSplitCount();
  void OnSpinSplit(plat::Notification& note);
  void OnDelete();
  void OnDeleteChoice(unsigned id);
  void OnDetails();
  // The Micro QR levels the symbol version allows, into the level list (the selection kept
  // within them).
  void FillMicroQrLevels(int version);

  std::int32_t CellSizeIndex = 2;
  std::int32_t CellSizeRadio = -1;
  std::int32_t CellSizeDots = 1;
  std::int32_t SavedCellSizeIndex = -1;
  std::int32_t SizeMode = 0;
  double CodeWidth = 0.0;
  std::int32_t ErrorCorrection = -1;
  std::int32_t QrModel = -1;
  std::int32_t QrRotation = -1;
  std::int32_t SplitCount = 2;
  std::int32_t DataSplit = 0;
  std::int32_t MergeVertical = 0;
  std::int32_t DeleteCharacters = 0;
  std::int32_t DeleteComma = 0, DeleteSpace = 0, DeletePeriod = 0, DeleteHyphen = 0, DeleteReturn = 0;
  std::int32_t QrFixPosition = 0;
  std::int32_t SymbolVersion = -1;
  std::int32_t StartMode = -1;
  std::int32_t NoQuietZone = 0;
  std::int32_t Pdf417CellSizeIndex = 2;
  std::int32_t Pdf417Columns = 0, Pdf417AspectRatio = 3, Pdf417RowsIndex = 0, Pdf417Rows = 0, Pdf417RowHeight = 0;
  std::int32_t Pdf417Kind = 0, Pdf417ErrorCorrection = 0;
  std::int32_t MaxiCodeMode = 1;
  std::int32_t DataMatrixShape = 0, DataMatrixMacro = 0;
  std::uint32_t m_extraWord = 0;

 private:
  int Type() const;
  // The module size in dots of table entry `index` for the page's symbology and the printer.
  int Cell(int index) const;
  int SliderLength() const;
  void ShowDots();
  void SetSliderTip(int dots);
  // The width mode's module size found again for the wanted width (0: none).
  void Refit(bool checked = true);
  void Refresh();
  void CheckSize(unsigned id);
  // The deletion boxes as the controls show them, into the working copy.
  void ReadDeleteChoices();
  void EnableSizeControls();
  double ReadWidthText() const;
  bool settingText_ = false;
  // CellSizeIndex holds the PDF417 size index while the page edits a PDF417 code.
  bool pdfIndexIn_ = false;
};

// "Barcode Options": the application's module sizes per head resolution, quiet zones, colours
// and the other generation options.
class CBarCodeOptDlg : public plat::Dialog {
 public:
  static constexpr unsigned IDD = 210;
  explicit CBarCodeOptDlg(plat::Window* parent = nullptr);
  void DoDataExchange(plat::DataExchange& dx) override;
  void OnOK() override;
  // The dialog's values from the application's tables, and back (with the settings written).
  void FillFromApp();
  void StoreToApp() const;

  std::uint8_t ForeB = 0, ForeG = 0, ForeR = 0, BackB = 255, BackG = 255, BackR = 255;
  std::int16_t BarChrGap = 1, CellAdjust = 0, BarQuietZone = 10, QrQuietZone = 4, QrVersion = 0;
  std::int16_t QrCell[4][5] = {{4, 5, 6, 7, 8}, {4, 6, 7, 9, 10}, {4, 6, 8, 11, 13}, {4, 7, 10, 14, 19}};
  std::int16_t BarWidth[4][5] = {{2, 3, 4, 5, 6}, {3, 4, 5, 7, 8}, {4, 5, 7, 9, 10}, {5, 7, 10, 13, 15}};
  std::int16_t Pdf417Cell[4][5] = {{2, 3, 4, 5, 6}, {3, 5, 7, 9, 11}, {4, 6, 8, 10, 12}, {6, 9, 12, 15, 18}};
  std::int16_t MaxiCodeCell[4] = {8, 12, 16, 24};
  std::int32_t GapAdjust = 0;
  std::int16_t MicroQrQuietZone = 2, Pdf417QuietZone = 2, MicroPdf417QuietZone = 1, DataMatrixQuietZone = 1,
               MaxiCodeQuietZone = 1;
};

// "Details": the QR or Micro QR symbol version and the quiet zone.
class CBarCodeQROptDlg : public plat::Dialog {
 public:
  static constexpr unsigned IDD = 266;
  static constexpr unsigned IDC_VERSION_LABEL = 2290, IDC_VERSION = 1901, IDC_NO_QUIET = 1902;
  explicit CBarCodeQROptDlg(plat::Window* parent = nullptr);
  bool OnInitDialog() override;
  void DoDataExchange(plat::DataExchange& dx) override;
  void OnOK() override;
  const plat::CommandMap& GetCommandMap() const override;
  void OnNoQuietZone();

  std::int32_t SymbolVersion = 0;
  std::int32_t NoQuietZone = 0;
  std::int32_t ModelLimit = 0;
  std::int32_t DataSplit = 0;
  CBarCodePropSheet* m_pSheet = nullptr;
};

class CBarCodePropSheet : public plat::PropertySheet {
 public:
  CBarCodePropSheet(std::u16string_view caption, plat::Window* parent = nullptr, int firstPage = 0);
  ~CBarCodePropSheet() override;

  // Adds the data and symbology pages and the settings page of the symbology, and runs.
  std::intptr_t RunModal();
  // The module size in dots (4 or more) at which the working copy's code is no wider than
  // `inches`; 0 when there is nothing to make or it cannot be made that narrow (`smallest`: the
  // width at 4 dots in inches, rounded up to hundredths); a negative generator error code.
  int FitCodeToWidth(double inches, double* smallest);
  // The settings page of the committed symbology in place of the one at index 2.
  void SwapSettingsPage();

  // A barcode made from the working copy (as ApplySheetSettings takes it) at the edited
  // object's place; `moduleIndex` >= 0 replaces the module size index.
  std::unique_ptr<CDrawBarCode> MakeTrialCode(int moduleIndex = -1) const;
  // Whether the data text is complete for the symbology, by the working copy's options.
  bool IsDataComplete(int type, const std::u16string& data, bool addOn) const;
  // The data text without the characters the 2-D page removes.
  std::u16string DataWithoutDeleted(const std::u16string& data) const;

  // The confirmation every page runs: checks, the trial generation, the size at the object's
  // place, and (for the active page) the settings handed to the selected barcodes.
  struct Trial {
    bool fit = true;               // fit a QR code given by its width first
    bool checkData = true;         // the CODABAR and <SHIFT> checks
    bool matrixErrorText = true;   // -2 of a 2-D code says 34234 (else 34235)
    int rotation = 0;
  };
  bool ConfirmPage(CBarCodePage& page, const Trial& trial);
  // The message of a generator error code: 34233..34238, -2 as 34234 or 34235.
  static void ShowGeneratorError(int code, bool matrixText, plat::Window* owner);
  static int MaxSplitCount(int type);

  CBarCodeInputPage m_InputPage;
  CBarCodeTypePage m_TypePage;
  CBarCodeSetBarPage m_SetBarPage;
  CBarCodeSetQrPage m_SetQrPage;
  std::int32_t FieldLinked = 0;
  CDrawBarCode* m_pBarCode = nullptr;

 protected:
  void OnInitSheet() override;
};

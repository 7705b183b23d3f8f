#pragma once
// The print dialog: copies, content, strip range, database rows and automatic length of one
// print, with the block of the model's printer, the driver's document properties and the choice
// of another printer of the model; and the rules of its printer block as plain functions.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "platform/ui/dialog.h"

class CTavikApp;
class CTavikDoc;

// Sent to the print dialog's parent when it closes: wParam 1 after Print, 2 after Close.
inline constexpr unsigned WM_PRINTDLG_RESULT = 0x8067;

// Printer status bits of the state text.
inline constexpr std::uint32_t PRINTER_STATUS_ERROR = 0x2;
inline constexpr std::uint32_t PRINTER_STATUS_OFFLINE = 0x80;
inline constexpr std::uint32_t PRINTER_STATUS_BUSY = 0x200;
inline constexpr std::uint32_t PRINTER_STATUS_PRINTING = 0x400;
inline constexpr std::uint32_t PRINTER_STATUS_NOT_AVAILABLE = 0x1000;
inline constexpr std::uint32_t PRINTER_STATUS_WAITING = 0x2000;
inline constexpr std::uint32_t PRINTER_STATUS_INITIALIZING = 0x8000;
inline constexpr std::uint32_t PRINTER_STATUS_WARMING_UP = 0x10000;
inline constexpr std::uint32_t PRINTER_STATUS_OUT_OF_MEMORY = 0x200000;

// "Default Printer: " for a direct, default or complete-first printer, then the status's text.
std::u16string PrinterStateText(std::uint32_t attributes, std::uint32_t status);
// Upper bound of the copies spin for the driver's DC_COPIES answer (taken as unsigned).
int CopiesSpinMaximum(std::int32_t dcCopies);
// The model text the job settings of the private part are compared with.
std::u16string JobSettingsModelName(const CTavikApp& app, int bit);

// What the print dialog writes into the application's DEVMODE before the driver's dialog.
struct PrintDialogChoices {
  int modelBit = -1;
  bool colourPrint = false;  // the print runs in colour print mode
  bool multiColor = false;
  bool cmyk = false;
  std::span<const int> usedColor;
  int outputMode = 1, layoutMode = 0, stripCount = 2;
  int content = -1, range = -1, dbRows = -1;
  int orientation = 2, copies = 1;
  std::int32_t privWidth = 0, privLength = 0;
};
void WritePrintDialogChoices(std::span<std::uint8_t> devmode, std::u16string_view modelName,
                             const PrintDialogChoices& c);

// The view's part of a print: its database window and the label setup print.
struct PrintDialogView {
  bool hasDatabaseWindow = false;
  int markedRows = 0;
  bool labelSetupPrint = false;
  std::function<void()> redraw;  // the view redrawn at once
  // The card file of a memory-card output chosen (false: the print stops).
  std::function<bool()> chooseCardFile;
};

class CTavikNewPrnDlg : public plat::Dialog {
 public:
  static constexpr unsigned IDD = 1667;
  static constexpr unsigned IDC_PROPERTIES = 1089, IDC_SELECT_PRINTER = 1474;
  static constexpr unsigned IDC_PRINTER = 1238, IDC_STATUS = 1232, IDC_DRIVER = 1230, IDC_PORT = 1236,
                            IDC_COMMENT = 1234;
  static constexpr unsigned IDC_CONTENT = 1248, IDC_DESCRIPTION = 1249, IDC_RANGE = 1250;
  static constexpr unsigned IDC_CURRENT_ROW = 1251, IDC_SELECTED_ROWS = 1252;
  static constexpr unsigned IDC_CF_CARD = 1473;
  static constexpr unsigned IDC_COPIES = 1246, IDC_COPIES_SPIN = 1247, IDC_AUTO_LENGTH = 1253;

  CTavikNewPrnDlg(CTavikDoc& doc, CTavikApp& app, plat::Window* parent = nullptr);

  void DoDataExchange(plat::DataExchange& dx) override;
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnSelchangeContent();
  // "Output to the CF card." ticked or cleared: the rows and copies a card job can take.
  void OnCfCard();
  void OnProperties();
  void OnSelectPrinter();
  void FillPrinterInfo();
  const plat::CommandMap& GetCommandMap() const override;

  PrintDialogView m_view;

  std::int16_t m_nCopies = 0;
  int m_nContent = -1;
  std::u16string m_strDescription, m_strComment, m_strDriver, m_strPrinter, m_strPort, m_strStatus;
  int m_nRange = -1;
  int m_nDbRows = -1;
  bool m_bAutoLength = false;
  bool m_bCfCard = false;  // "Output to the CF card.", offered when the view can choose a card file
  int m_nOrientation = 2;
  std::int32_t m_nPrivWidth = 0, m_nPrivLength = 0;

 protected:
  // The colour print dialog of the adjustment mode is this dialog on its own template.
  CTavikNewPrnDlg(unsigned idd, CTavikDoc& doc, CTavikApp& app, plat::Window* parent);
  bool ColourPrint() const;
  // A label setup print of a label sheet is running: copies and rows are fixed.
  bool LabelSetupPrint() const;
  // Whether "Selected Rows" may be chosen with content `content`, and whether the copies may be
  // edited, as the dialog decides on opening.
  bool SelectedRowsAllowed(int content) const;
  bool CopiesEditAllowed() const;
  // The card box's rules applied and the values shown; false (the box put back) when the entries
  // cannot be read.
  bool ApplyCfCard();
  // Whether the page the driver answers in Properties becomes the document's at once; the colour
  // print dialog of the adjustment mode leaves that to its caller after Print.
  virtual bool TakesDriversPage() const { return true; }
  CTavikDoc& m_doc;
  CTavikApp& m_app;

 private:
  void FillContentList();
  void SetDescription(unsigned stringId) { m_strDescription = DescriptionText(stringId); }
  static std::u16string DescriptionText(unsigned stringId);
  void EnableItem(unsigned id, bool enable);
  void StoreOrientation(bool redraw);
  void ShowCopiesRange(int maximum);
};

#pragma once
// "Select Printer": one of the installed printers that discovery found for the current model;
// the print dialogs bind the chosen one.

#include <string>

#include "design/shell/model_flags.h"
#include "platform/ui/dialog.h"

class CSelectPrinterDlg : public plat::Dialog {
 public:
  static constexpr unsigned IDD = 221;
  static constexpr unsigned IDC_TYPE = 1476;
  static constexpr unsigned IDC_PRINTER = 1475;

  explicit CSelectPrinterDlg(plat::Window* parent = nullptr);

  std::u16string m_strType;         // the model's text shown beside "Type:"
  std::u16string m_strPrinterName;  // in: the bound printer; out: the chosen one

  bool OnInitDialog() override;
  void DoDataExchange(plat::DataExchange& dx) override;
  void OnSelectPrinter();
  const plat::CommandMap& GetCommandMap() const override;
};

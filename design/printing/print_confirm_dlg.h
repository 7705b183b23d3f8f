#pragma once
// The question before a layout of several inks prints in one colour: print in one colour (OK),
// print in colour (Color Print) or stop (Cancel).

#include "platform/ui/dialog.h"

class CPrintConfirmDlg : public plat::Dialog {
 public:
  static constexpr unsigned IDD = 261;
  static constexpr unsigned IDC_COLOR_PRINT = 1810, IDC_ICON = 1811;

  explicit CPrintConfirmDlg(plat::Window* parent = nullptr);

  bool OnInitDialog() override;
  void OnPrintMono();
  void OnColorPrint();
  const plat::CommandMap& GetCommandMap() const override;

  // Set when the user chose Color Print (the dialog then ends with IDOK).
  int m_bColorPrint = 0;
};

// The question before a layout of several inks prints in one colour.

#include "design/printing/print_confirm_dlg.h"

#include "platform/ui/controls.h"

// Offers two ways of going on and one of stopping. Both handlers set m_bColorPrint before OnOK,
// because both end the dialog with IDOK and only that field, read after the dialog has closed,
// tells the colour print from the single-colour one.
CPrintConfirmDlg::CPrintConfirmDlg(plat::Window* parent) : plat::Dialog(IDD, parent) {}

const plat::CommandMap& CPrintConfirmDlg::GetCommandMap() const {
  static const plat::CommandMap map(&plat::Dialog::GetCommandMap(), {
      plat::on::Control(plat::IDOK, plat::BN_CLICKED, &CPrintConfirmDlg::OnPrintMono),
      plat::on::Control(IDC_COLOR_PRINT, plat::BN_CLICKED, &CPrintConfirmDlg::OnColorPrint),
  });
  return map;
}

bool CPrintConfirmDlg::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  if (auto* icon = Item<plat::StaticControl>(IDC_ICON)) icon->SetSystemIcon(plat::IDI_EXCLAMATION);
  return true;
}

void CPrintConfirmDlg::OnPrintMono() {
  m_bColorPrint = 0;
  OnOK();
}

void CPrintConfirmDlg::OnColorPrint() {
  m_bColorPrint = 1;
  OnOK();
}

#include "design/shell/dialogs/batch_setting_dlg.h"

CBatchSettingDlg::CBatchSettingDlg(plat::Window* parent) : plat::Dialog(IDD, parent) {}

const plat::CommandMap& CBatchSettingDlg::GetCommandMap() const {
  static const plat::CommandMap map(&plat::Dialog::GetCommandMap(), {
      plat::on::Control(IDC_FIX_POSITION, plat::BN_CLICKED, &CBatchSettingDlg::OnFixPositionClicked),
      plat::on::Control(IDC_CMYK_PRINT, plat::BN_CLICKED, &CBatchSettingDlg::OnCmykPrintClicked),
  });
  return map;
}

void CBatchSettingDlg::DoDataExchange(plat::DataExchange& dx) {
  dx.Check(IDC_FIX_POSITION, m_nFixPosition);
  // "No CMYK setting" has no box state; the box is disabled then, so the value stays as given
  // instead of coming back as "unchecked" and switching CMYK printing off.
  if (!(dx.saving() && m_nCmykPrint == -1)) dx.Check(IDC_CMYK_PRINT, m_nCmykPrint);
}

bool CBatchSettingDlg::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  if (!IsCmykModel(m_modelFlags) || m_outputMode == 2 || m_nCmykPrint == -1)
    if (auto* c = GetDlgItem(IDC_CMYK_PRINT)) c->EnableWindow(false);
  return true;
}

// An automatic three-state box shows the mixed state only until the first click.
void CBatchSettingDlg::OnFixPositionClicked() {
  if (IsDlgButtonChecked(IDC_FIX_POSITION) == 2) CheckDlgButton(IDC_FIX_POSITION, 0);
}

void CBatchSettingDlg::OnCmykPrintClicked() {
  if (IsDlgButtonChecked(IDC_CMYK_PRINT) == 2) CheckDlgButton(IDC_CMYK_PRINT, 0);
}

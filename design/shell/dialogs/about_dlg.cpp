#include "design/shell/dialogs/about_dlg.h"

CAboutDlg::CAboutDlg() : plat::Dialog(IDD, nullptr) {}

const plat::CommandMap& CAboutDlg::GetCommandMap() const {
  static const plat::CommandMap map(&plat::Dialog::GetCommandMap(), {
      plat::on::Control(IDC_WEB_LINK, plat::STN_CLICKED, &CAboutDlg::OnWebLink),
  });
  return map;
}

bool CAboutDlg::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  SetDlgItemText(IDC_WEB_LINK, m_strWebAddress);
  return true;
}

void CAboutDlg::OnWebLink() {
  if (m_onWebLink) m_onWebLink();
}

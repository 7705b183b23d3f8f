/*
 * Fills the list from the names given beforehand, preselects the first one, and copies the chosen
 * text out when OK ends the dialog.
 */
#include "design/database/excel_sheet_select_dlg.h"

void CExcelSheetSelectDlg::SetSheetNames(const std::vector<std::u16string>& names) {
  // Appends, so names from repeated calls add up.
  m_names.insert(m_names.end(), names.begin(), names.end());
}

bool CExcelSheetSelectDlg::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  if (auto* list = Item<plat::ListBox>(IDC_SHEET_LIST)) {
    list->ResetContent();
    for (const auto& name : m_names) list->AddString(name);
    if (list->GetCount() > 0) list->SetCurSel(0);
  }
  return true;
}

void CExcelSheetSelectDlg::OnOK() {
  if (auto* list = Item<plat::ListBox>(IDC_SHEET_LIST); list != nullptr && list->GetCurSel() >= 0) {
    m_selected = list->GetText(list->GetCurSel());
  }
  EndDialog(plat::IDOK);
}

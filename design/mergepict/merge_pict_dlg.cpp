// "Symbol Properties" of a linked symbol: the outline picture's values and its own two.
#include "design/mergepict/merge_pict_dlg.h"

#include "design/shell/model_flags.h"

void CMergePictDlg::DoDataExchange(plat::DataExchange& dx) {
  CPictDlg::DoDataExchange(dx);
  dx.Check(IDC_PRINT_INVALID, m_bPrintInvalid);
  dx.Text(IDC_FIELD_NAME, m_strFieldName);
}

bool CMergePictDlg::OnInitDialog() {
  CPictDlg::OnInitDialog();
  // Where CMYK printing is not offered the linked symbol's box is not shown at all (the outline
  // picture's own dialog only greys it).
  if (!IsCmykModel(m_modelFlags) || m_nOutputMode == 2)
    if (auto* box = GetDlgItem(IDC_CMYK_PRINT)) box->ShowWindow(plat::SW_HIDE);
  return true;
}

// "Symbol Properties" of a linked symbol: the outline picture's values and its own two.
#include "design/mergepict/merge_pict_dlg.h"

void CMergePictDlg::DoDataExchange(plat::DataExchange& dx) {
  CPictDlg::DoDataExchange(dx);
  dx.Check(IDC_PRINT_INVALID, m_bPrintInvalid);
  dx.Text(IDC_FIELD_NAME, m_strFieldName);
}

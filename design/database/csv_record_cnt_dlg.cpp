/*
 * Checks the wanted number of records before the dialog closes, refusing growth past the cell
 * limit and asking before records are dropped; resizing the grid is left to the caller.
 */
#include "design/database/csv_record_cnt_dlg.h"

#include "design/shell/tavik_app.h"
#include "platform/ui/message_box.h"

namespace {
constexpr unsigned kMsgTooMuchData = 34180;
constexpr unsigned kMsgRowsWillGo = 34181;
}  // namespace

void CCsvRecordCntDlg::DoDataExchange(plat::DataExchange& dx) {
  dx.Text(IDC_ROWS, m_nRows);
  dx.MinMax(m_nRows, 1, kMaxRows);
}

void CCsvRecordCntDlg::OnOK() {
  if (!UpdateData(true)) return;
  // The title row takes one row: 10 columns allow 350000 / 10 - 1 = 34999 records.
  const int limit = kCellLimit / m_nCurrentCols - 1;
  if (m_nRows + 1 > m_nCurrentRows && m_nRows > limit) {
    plat::MessageBox(this, CTavikApp::LoadStringRes(kMsgTooMuchData), {}, plat::MB_OK | plat::MB_ICONEXCLAMATION);
    GotoDlgCtrl(IDC_ROWS);
    return;
  }
  if (m_nRows < m_nCurrentRows - 1 &&
      plat::MessageBox(this, CTavikApp::LoadStringRes(kMsgRowsWillGo), u"Tavik", plat::MB_OKCANCEL | plat::MB_ICONINFORMATION) !=
          plat::IDOK) {
    GotoDlgCtrl(IDC_ROWS);
    return;
  }
  EndDialog(plat::IDOK);
}

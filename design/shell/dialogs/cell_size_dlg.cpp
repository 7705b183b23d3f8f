// The cell-size dialog: the size in inches, refused below the table's line width or the least
// size, and the table's new rectangle offered to the table.

#include "design/shell/dialogs/cell_size_dlg.h"

#include "design/shell/tavik_app.h"
#include "platform/base/text.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"

CCellSizeDlg::CCellSizeDlg(plat::Window* parent) : plat::Dialog(IDD, parent) {}

bool CCellSizeDlg::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  if (m_bColumnMode) {
    SetWindowText(CTavikApp::LoadStringRes(IDS_COLUMN_WIDTH));
    SetDlgItemText(IDC_LABEL, CTavikApp::LoadStringRes(IDS_CELL_WIDTH));
  }
  SetDlgItemText(IDC_SIZE, plat::Format(u"%.2f", m_fCellSize));
  return true;
}

void CCellSizeDlg::DoDataExchange(plat::DataExchange& dx) {
  dx.Text(IDC_SIZE, m_fCellSize);
  dx.MinMax(m_fCellSize, 0.01f, 125.98f);
}

plat::Rect CCellSizeDlg::ResizedTableRect(int size) const {
  const int pitch = size + m_pTable->GetLineWidth();
  plat::Rect rect = m_pTable->GetBaseRect();
  if (m_bColumnMode) {
    rect.right += (m_rcSelCells.right - m_rcSelCells.left + 1) * pitch - (m_rcSelExtent.right - m_rcSelExtent.left);
  } else {
    rect.bottom += (m_rcSelCells.bottom - m_rcSelCells.top + 1) * pitch - (m_rcSelExtent.bottom - m_rcSelExtent.top);
  }
  return rect;
}

void CCellSizeDlg::OnOK() {
  if (!UpdateData(true) || m_pTable == nullptr) return;
  const int size = CTavikApp::InchToTenthMm(m_fCellSize);
  if (size < m_pTable->GetLineWidth() || size < m_nMinSize) {
    plat::MessageBoxById(IDS_BELOW_LINE_WIDTH, plat::MB_OK | plat::MB_ICONEXCLAMATION, this);
    return;
  }
  if (!m_pTable->ResizeGrid(ResizedTableRect(size))) {
    plat::MessageBoxById(IDS_CANNOT_DISPLAY, plat::MB_OK | plat::MB_ICONEXCLAMATION, this);
    GotoDlgCtrl(IDC_SIZE);
    return;
  }
  EndDialog(plat::IDOK);
}

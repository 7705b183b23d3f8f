/*
 * Adds the quarter turns to the shared size dialog's exchange.
 */
#include "design/picture/dialogs/image_dlg.h"

CImageDlg::CImageDlg(plat::Window* parent) : CPictureSizeDlg(IDD, Unusable::Greyed, parent) {}

void CImageDlg::DoDataExchange(plat::DataExchange& dx) {
  CPictureSizeDlg::DoDataExchange(dx);
  // Counted from the first button: 1791 gives 2, 180 degrees.
  dx.Radio(IDC_ROTATION_0, m_nQuarterTurns);
}

// "Linked Image Properties": the picture size fields on the template's controls, the quarter
// turns, the alignment and the field name, and the white ink's swatch shown white.
#include "design/mergepict/merge_image_dlg.h"

CMergeImageDlg::CMergeImageDlg(plat::Window* parent)
    : CPictureSizeDlg(IDD, Unusable::Hidden, parent,
                      {IDC_WIDTH, IDC_HEIGHT, IDC_COLOR, IDC_SINGLE_COLOR_LABEL, IDC_FIX_POSITION, IDC_CMYK_PRINT}) {}

// The CMYK box is the only control it listens to: no side follows the other.
const plat::CommandMap& CMergeImageDlg::GetCommandMap() const {
  static const plat::CommandMap map(&plat::Dialog::GetCommandMap(), {
      plat::on::Control(IDC_CMYK_PRINT, plat::BN_CLICKED, &CMergeImageDlg::OnCmykPrintClicked),
  });
  return map;
}

void CMergeImageDlg::DoDataExchange(plat::DataExchange& dx) {
  CPictureSizeDlg::DoDataExchange(dx);
  dx.Radio(IDC_ROTATION_0, m_nQuarterTurns);
  dx.Radio(IDC_ALIGN_LEFT_TOP, m_nAlign);
  dx.Text(IDC_FIELD_NAME, m_strFieldName);
}

bool CMergeImageDlg::OnInitDialog() {
  CPictureSizeDlg::OnInitDialog();
  // The white ink's swatch shows white whatever the screen colour of index 4.
  if (CColorComboBox* colors = ColorList()) colors->m_colors[4] = 0xFFFFFF;
  return true;
}

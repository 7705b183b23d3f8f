// "Symbol Properties": the values, the CMYK box that never rests mixed, and OK's rotation
// reduction and coordinate-range check.
#include "design/picture/pict_dlg.h"

#include "design/shell/tavik_app.h"
#include "platform/base/text.h"
#include "platform/ui/message_box.h"

CPictDlg::CPictDlg(plat::Window* parent) : plat::Dialog(IDD, parent) {}

const plat::CommandMap& CPictDlg::GetCommandMap() const {
  // The map is built on the first call and chained to the base dialog's map, so commands not
  // listed here still reach the base class.
  static const plat::CommandMap map(&plat::Dialog::GetCommandMap(), {
      plat::on::Control(IDC_CMYK_PRINT, plat::BN_CLICKED, &CPictDlg::OnCmykPrint),
  });
  return map;
}

void CPictDlg::DoDataExchange(plat::DataExchange& dx) {
  dx.Text(IDC_WIDTH, m_fWidth);
  // The limit keeps a side within 32000 units: 125.98 inches times 254 tenths of a millimetre is
  // about 31999.
  dx.MinMax(m_fWidth, 0.0f, 125.98f);
  dx.Text(IDC_HEIGHT, m_fHeight);
  dx.MinMax(m_fHeight, 0.0f, 125.98f);
  dx.Text(IDC_ROTATION, m_nRotation);
  dx.MinMax(m_nRotation, -9999999, 9999999);
  dx.Check(IDC_CMYK_PRINT, m_bCmykPrint);
  dx.Check(IDC_FIX_POSITION, m_bFixPosition);
}

bool CPictDlg::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  // The sizes are written again after the base class has set up the dialog, so that they show two
  // decimals.
  SetDlgItemText(IDC_HEIGHT, plat::Format(u"%.2f", m_fHeight));
  SetDlgItemText(IDC_WIDTH, plat::Format(u"%.2f", m_fWidth));
  if (!IsCmykModel(m_modelFlags) || m_nOutputMode == 2) {
    if (auto* c = GetDlgItem(IDC_CMYK_PRINT)) c->EnableWindow(false);
  }
  return true;
}

// The box toggles between ticked and cleared: a click that leaves it mixed clears it.
void CPictDlg::OnCmykPrint() {
  if (IsDlgButtonChecked(IDC_CMYK_PRINT) == 2) CheckDlgButton(IDC_CMYK_PRINT, 0);
}

void CPictDlg::OnOK() {
  if (!UpdateData(true)) return;
  // The remainder keeps the sign of the dividend, hence the correction below: 450 becomes 90, and
  // -90 stays -90 and then becomes 270.
  m_nRotation %= 360;
  if (m_nRotation < 0) m_nRotation += 360;
  // Writes the reduced rotation back, so the field shows it if the dialog stays open.
  UpdateData(false);
  const int w = CTavikApp::InchToTenthMm(m_fWidth), h = CTavikApp::InchToTenthMm(m_fHeight);
  const plat::Point tl = m_ptBaseTopLeft;
  const plat::Rect rect{tl.x, tl.y, tl.x + w, tl.y + h};
  // The test takes the object's direction of rotation, so 90 is passed as 270 and 0 as 360.
  // Without a test any size is accepted.
  if (!m_isInCoordinateRange || m_isInCoordinateRange(rect, 360 - m_nRotation)) {
    EndDialog(plat::IDOK);
    return;
  }
  plat::MessageBoxById(IDS_CANNOT_DISPLAY_SIZE, plat::MB_OK, this);
  // The dialog stays open with the entered values, and the focus goes to the width.
  GotoDlgCtrl(IDC_WIDTH);
}

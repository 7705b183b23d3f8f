#include "design/document/dialogs/group_dlg.h"

#include "design/shell/tavik_app.h"
#include "platform/base/text.h"
#include "platform/ui/message_box.h"

namespace {

// The rectangle's corners stay within the coordinate range of the drawing objects.
bool CornersInRange(const plat::Rect& r) {
  auto in = [](int v) { return v >= -32000 && v <= 32000; };
  return in(r.left) && in(r.right) && in(r.top) && in(r.bottom);
}

}  // namespace

CGroupDlg::CGroupDlg(plat::Window* parent) : plat::Dialog(IDD, parent) {}

const plat::CommandMap& CGroupDlg::GetCommandMap() const {
  static const plat::CommandMap map(&plat::Dialog::GetCommandMap(), {
      plat::on::Control(IDC_FIX_POSITION, plat::BN_CLICKED, &CGroupDlg::OnClickFixPosition),
      plat::on::Control(IDC_CMYK_PRINT, plat::BN_CLICKED, &CGroupDlg::OnClickCmykPrint),
  });
  return map;
}

void CGroupDlg::DoDataExchange(plat::DataExchange& dx) {
  dx.Text(IDC_HEIGHT, m_fHeight);
  dx.MinMax(m_fHeight, 0.01f, 125.98f);
  dx.Text(IDC_WIDTH, m_fWidth);
  dx.MinMax(m_fWidth, 0.01f, 125.98f);
  dx.Radio(IDC_ROTATION_0, m_nRotation);
  dx.Check(IDC_FIX_POSITION, m_nFixPosition);
  dx.Check(IDC_CMYK_PRINT, m_nCmykPrint);
}

bool CGroupDlg::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  SetDlgItemText(IDC_HEIGHT, plat::Format(u"%.2f", m_fHeight));
  SetDlgItemText(IDC_WIDTH, plat::Format(u"%.2f", m_fWidth));
  if (m_bHasOleMember) {
    for (unsigned id : {IDC_ROTATION_0, IDC_ROTATION_90, IDC_ROTATION_180, IDC_ROTATION_270, IDC_ROTATION_BOX})
      if (auto* c = GetDlgItem(id)) c->EnableWindow(false);
  }
  if (!IsCmykModel(m_modelFlags) || m_outputMode == 2 || m_nCmykPrint == -1)
    if (auto* c = GetDlgItem(IDC_CMYK_PRINT)) c->ShowWindow(plat::SW_HIDE);
  return true;
}

// The mixed state can be shown but not chosen.
void CGroupDlg::OnClickFixPosition() {
  CheckDlgButton(IDC_FIX_POSITION, IsDlgButtonChecked(IDC_FIX_POSITION) == 1 ? 1 : 0);
}

void CGroupDlg::OnClickCmykPrint() {
  if (IsDlgButtonChecked(IDC_CMYK_PRINT) == 2) CheckDlgButton(IDC_CMYK_PRINT, 0);
}

void CGroupDlg::OnOK() {
  if (!UpdateData(true)) return;
  const int h = CTavikApp::InchToTenthMm(m_fHeight);
  const int w = CTavikApp::InchToTenthMm(m_fWidth);
  const plat::Rect q{m_rcBase.left, m_rcBase.top, m_rcBase.left + w, m_rcBase.top + h};
  if (CornersInRange(q)) {
    EndDialog(plat::IDOK);
    return;
  }
  plat::MessageBoxById(IDS_CANNOT_DISPLAY_SIZE, plat::MB_OK, this);
  GotoDlgCtrl(IDC_WIDTH);
}

// The cut objects' properties dialogs: the layouts by shape kind, the perfect-circle rule, the
// line's length scaling its box, the rotation brought into 0..359 and the coordinate-range check.
#include "design/cut/cut_frame_dlg.h"

#include <algorithm>

#include "design/shell/tavik_app.h"
#include "platform/base/text.h"
#include "platform/ui/message_box.h"

namespace {

float EditNumber(const plat::Dialog& dlg, unsigned id) { return float(plat::ParseDouble(dlg.GetDlgItemText(id))); }

}  // namespace

CCutFrameDlg::CCutFrameDlg(plat::Window* parent) : plat::Dialog(IDD, parent) {}

const plat::CommandMap& CCutFrameDlg::GetCommandMap() const {
  static const plat::CommandMap map(&plat::Dialog::GetCommandMap(), {
      plat::on::Control(IDC_PERFECT_CIRCLE, plat::BN_CLICKED, &CCutFrameDlg::OnPerfectCircle),
  });
  return map;
}

void CCutFrameDlg::DoDataExchange(plat::DataExchange& dx) {
  dx.Text(IDC_HEIGHT, m_fHeight);
  dx.MinMax(m_fHeight, 0.0f, 125.98f);
  dx.Text(IDC_WIDTH, m_fWidth);
  dx.MinMax(m_fWidth, 0.0f, 125.98f);
  dx.Text(IDC_RADIUS, m_fRadius);
  dx.MinMax(m_fRadius, 0.0f, 125.98f);
  dx.Text(IDC_ROTATION, m_nRotation);
  dx.MinMax(m_nRotation, -9999999, 9999999);
  dx.Check(IDC_PERFECT_CIRCLE, m_bPerfectCircle);
  dx.Text(IDC_LENGTH, m_fLength);
  dx.MinMax(m_fLength, 0.0f, 125.98f);
  dx.Check(IDC_FIX_POSITION, m_bFixPosition);
}

void CCutFrameDlg::TakeTheSmallerSide() {
  const float side = std::min(EditNumber(*this, IDC_HEIGHT), EditNumber(*this, IDC_WIDTH));
  SetDlgItemText(IDC_HEIGHT, plat::Format(u"%.2f", side));
  SetDlgItemText(IDC_WIDTH, plat::Format(u"%.2f", side));
}

// A straight line shows its length, rotation and "Fix Position" in a shorter window, the buttons
// beside them.
void CCutFrameDlg::ArrangeForLine() {
  auto place = [this](unsigned id) { return GetDlgItem(id)->GetWindowRect(); };
  auto moveTo = [this](unsigned id, const plat::Rect& at) {
    plat::Window* c = GetDlgItem(id);
    plat::Rect r = c->GetWindowRect();
    r.Offset(at.left - r.left, at.top - r.top);
    c->MoveWindow(r);
  };
  const int okTop = place(plat::IDOK).top;
  const plat::Rect rotationEdit = place(IDC_ROTATION), radiusEdit = place(IDC_RADIUS);
  const plat::Rect heightLabel = place(IDC_HEIGHT_LABEL), heightEdit = place(IDC_HEIGHT);
  const plat::Rect heightUnit = place(IDC_HEIGHT_UNIT), circle = place(IDC_PERFECT_CIRCLE);
  moveTo(plat::IDOK, rotationEdit);
  moveTo(plat::IDCANCEL, radiusEdit);
  moveTo(IDC_ROTATION_LABEL, heightLabel);
  moveTo(IDC_ROTATION, heightEdit);
  moveTo(IDC_ROTATION_UNIT, heightUnit);
  moveTo(IDC_FIX_POSITION, circle);
  plat::Rect window = GetWindowRect();
  const int chrome = window.Height() - GetClientRect().Height();
  window.bottom = window.top + okTop + chrome;
  MoveWindow(window);
}

bool CCutFrameDlg::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  auto show = [this](std::initializer_list<unsigned> ids, bool visible) {
    for (unsigned id : ids)
      if (auto* c = GetDlgItem(id)) c->ShowWindow(visible ? plat::SW_SHOW : plat::SW_HIDE);
  };
  const bool line = m_nShapeKind == kLineKind;
  show({IDC_LENGTH_LABEL, IDC_LENGTH}, line);
  show({IDC_WIDTH_LABEL, IDC_WIDTH, IDC_WIDTH_UNIT, IDC_HEIGHT_LABEL, IDC_HEIGHT, IDC_HEIGHT_UNIT}, !line);
  if (line) {
    SetWindowText(m_strCaption);
    ArrangeForLine();
  }
  if (m_nShapeKind != 1) show({IDC_RADIUS_LABEL, IDC_RADIUS, IDC_RADIUS_UNIT}, false);
  if (m_nShapeKind != 2) show({IDC_PERFECT_CIRCLE}, false);
  SetDlgItemText(IDC_HEIGHT, plat::Format(u"%.2f", m_fHeight));
  SetDlgItemText(IDC_WIDTH, plat::Format(u"%.2f", m_fWidth));
  SetDlgItemText(IDC_RADIUS, plat::Format(u"%.2f", m_fRadius));
  if (m_bPerfectCircle) TakeTheSmallerSide();
  SetDlgItemText(IDC_LENGTH, plat::Format(u"%.2f", m_fLength));
  return true;
}

// Set or cleared, the box makes both sides the smaller one typed.
void CCutFrameDlg::OnPerfectCircle() { TakeTheSmallerSide(); }

void CCutFrameDlg::OnOK() {
  const float lengthBefore = m_fLength;
  if (!UpdateData(true)) return;
  m_nRotation %= 360;
  if (m_nRotation < 0) m_nRotation += 360;
  UpdateData(false);
  // The length scales the line's box; its direction stays.
  if (m_nShapeKind == kLineKind && lengthBefore != 0) {
    const float ratio = m_fLength / lengthBefore;
    m_fHeight *= ratio;
    m_fWidth *= ratio;
    UpdateData(false);
  }
  int h = CTavikApp::InchToTenthMm(m_fHeight), w = CTavikApp::InchToTenthMm(m_fWidth);
  if (m_bPerfectCircle) h = w = std::min(h, w);
  const plat::Point tl = m_ptBaseTopLeft;
  if (!m_isInCoordinateRange || m_isInCoordinateRange({tl.x, tl.y, tl.x + w, tl.y + h}, 360 - m_nRotation)) {
    EndDialog(plat::IDOK);
    return;
  }
  plat::MessageBoxById(IDS_CANNOT_DISPLAY_SIZE, plat::MB_OK, this);
  GotoDlgCtrl(IDC_WIDTH);
}

CWakuCutDlg::CWakuCutDlg(plat::Window* parent) : plat::Dialog(IDD, parent) {}

void CWakuCutDlg::DoDataExchange(plat::DataExchange& dx) {
  dx.Text(IDC_HEIGHT, m_fHeight);
  dx.MinMax(m_fHeight, 0.0f, 125.98f);
  dx.Text(IDC_WIDTH, m_fWidth);
  dx.MinMax(m_fWidth, 0.0f, 125.98f);
  dx.Radio(IDC_ROTATION_0, m_nRotation);
  dx.Check(IDC_FIX_POSITION, m_bFixPosition);
}

bool CWakuCutDlg::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  SetDlgItemText(IDC_HEIGHT, plat::Format(u"%.2f", m_fHeight));
  SetDlgItemText(IDC_WIDTH, plat::Format(u"%.2f", m_fWidth));
  return true;
}

void CWakuCutDlg::OnOK() {
  if (!UpdateData(true)) return;
  const int h = CTavikApp::InchToTenthMm(m_fHeight), w = CTavikApp::InchToTenthMm(m_fWidth);
  const plat::Point tl = m_ptBaseTopLeft;
  if (!m_isInCoordinateRange || m_isInCoordinateRange({tl.x, tl.y, tl.x + w, tl.y + h}, 0)) {
    EndDialog(plat::IDOK);
    return;
  }
  plat::MessageBoxById(IDS_CANNOT_DISPLAY_SIZE, plat::MB_OK, this);
  GotoDlgCtrl(IDC_WIDTH);
}

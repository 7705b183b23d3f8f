// "Picture Properties": the sizes that follow each other, the colour list of the model, the CMYK
// box hiding the colour list, and OK's coordinate-range check.
#include "design/ole/ole_dlg.h"

#include "design/shell/dialogs/aspect_size.h"
#include "design/shell/tavik_app.h"
#include "platform/base/text.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"

COleDlg::COleDlg(plat::Window* parent) : plat::Dialog(IDD, parent) {}
COleDlg::~COleDlg() = default;

const plat::CommandMap& COleDlg::GetCommandMap() const {
  static const plat::CommandMap map(&plat::Dialog::GetCommandMap(), {
      plat::on::Control(IDC_HEIGHT, plat::EN_CHANGE, &COleDlg::OnHeightChange),
      plat::on::Control(IDC_WIDTH, plat::EN_CHANGE, &COleDlg::OnWidthChange),
      plat::on::Control(IDC_CMYK_PRINT, plat::BN_CLICKED, &COleDlg::OnCmykPrint),
  });
  return map;
}

void COleDlg::DoDataExchange(plat::DataExchange& dx) {
  dx.Text(IDC_HEIGHT, m_fHeight);
  dx.MinMax(m_fHeight, 0.01f, 125.98f);
  dx.Text(IDC_WIDTH, m_fWidth);
  dx.MinMax(m_fWidth, 0.01f, 125.98f);
  dx.Check(IDC_FIX_POSITION, m_bFixPosition);
  dx.Check(IDC_CMYK_PRINT, m_bCmykPrint);
}

void COleDlg::ShowColorList(bool show) {
  for (unsigned id : {IDC_SINGLE_COLOR_LABEL, IDC_COLOR})
    if (auto* c = GetDlgItem(id)) c->ShowWindow(show ? plat::SW_SHOW : plat::SW_HIDE);
}

bool COleDlg::OnInitDialog() {
  m_bFollowing = false;
  plat::Dialog::OnInitDialog();
  SetDlgItemText(IDC_HEIGHT, plat::Format(u"%.2f", m_fHeight));
  SetDlgItemText(IDC_WIDTH, plat::Format(u"%.2f", m_fWidth));
  if (auto* box = Item<plat::ComboBox>(IDC_COLOR)) {
    m_colors = std::make_unique<CColorComboBox>(*box);
    m_colors->SetColors(kColorIndices, m_nColorIndex);
  }
  if (m_bCmykPrint) ShowColorList(false);
  if (!IsCmykModel(m_modelFlags))
    if (auto* c = GetDlgItem(IDC_CMYK_PRINT)) c->ShowWindow(plat::SW_HIDE);
  m_bFollowing = true;
  return true;
}

void COleDlg::FollowSize(unsigned typed, unsigned other, bool heightTyped) {
  plat::Window* focus = plat::Window::GetFocus();
  if (!m_bFollowing || (focus != nullptr && focus != GetDlgItem(typed))) return;
  if (auto text = FollowingSideText(GetDlgItemText(typed), m_dAspectRatio, heightTyped)) SetDlgItemText(other, *text);
}

void COleDlg::OnHeightChange() { FollowSize(IDC_HEIGHT, IDC_WIDTH, true); }
void COleDlg::OnWidthChange() { FollowSize(IDC_WIDTH, IDC_HEIGHT, false); }

void COleDlg::OnCmykPrint() { ShowColorList(IsDlgButtonChecked(IDC_CMYK_PRINT) == 0); }

void COleDlg::OnOK() {
  if (!UpdateData(true)) return;
  const plat::Point tl = m_ptBaseTopLeft;
  const plat::Rect rect{tl.x, tl.y, tl.x + CTavikApp::InchToTenthMm(m_fWidth), tl.y + CTavikApp::InchToTenthMm(m_fHeight)};
  if (!m_isInCoordinateRange || m_isInCoordinateRange(rect)) {
    if (const auto* box = Item<plat::ComboBox>(IDC_COLOR); box != nullptr && box->GetCurSel() >= 0) {
      m_nColorIndex = int(box->GetItemData(box->GetCurSel()));
    }
    EndDialog(plat::IDOK);
    return;
  }
  plat::MessageBoxById(IDS_CANNOT_DISPLAY_SIZE, plat::MB_OK, this);
  GotoDlgCtrl(IDC_WIDTH);
}

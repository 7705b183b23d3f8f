#include "design/shell/dialogs/picture_size_dlg.h"

#include "design/shell/tavik_app.h"
#include "platform/base/text.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"

std::optional<std::u16string> FollowingSideText(std::u16string_view typed, double ratio, bool heightTyped) {
  if (typed.empty()) return std::nullopt;
  const int v = CTavikApp::InchToTenthMm(float(plat::ParseDouble(typed)));
  if (const double mm = v / 10.0; mm < 0 || mm > 3200) return std::nullopt;
  const double follow = heightTyped ? v / ratio : v * ratio;
  const int tenths = int(plat::ParseDouble(plat::Format(u"%.1f", follow)));
  return plat::Format(u"%.2f", CTavikApp::TenthMmToInch(tenths));
}

CPictureSizeDlg::CPictureSizeDlg(unsigned idd, Unusable unusable, plat::Window* parent)
    : plat::Dialog(idd, parent), m_unusable(unusable) {}
CPictureSizeDlg::~CPictureSizeDlg() = default;

const plat::CommandMap& CPictureSizeDlg::GetCommandMap() const {
  static const plat::CommandMap map(&plat::Dialog::GetCommandMap(), {
      plat::on::Control(IDC_HEIGHT, plat::EN_CHANGE, &CPictureSizeDlg::OnChangeHeight),
      plat::on::Control(IDC_WIDTH, plat::EN_CHANGE, &CPictureSizeDlg::OnChangeWidth),
      plat::on::Control(IDC_CMYK_PRINT, plat::BN_CLICKED, &CPictureSizeDlg::OnCmykPrint),
  });
  return map;
}

void CPictureSizeDlg::DoDataExchange(plat::DataExchange& dx) {
  dx.Text(IDC_HEIGHT, m_fHeight);
  dx.MinMax(m_fHeight, 0.01f, 125.98f);
  dx.Text(IDC_WIDTH, m_fWidth);
  dx.MinMax(m_fWidth, 0.01f, 125.98f);
  dx.Check(IDC_FIX_POSITION, m_bFixPosition);
  dx.Check(IDC_CMYK_PRINT, m_bCmykPrint);
}

void CPictureSizeDlg::SetUsable(unsigned id, bool usable) {
  plat::Window* c = GetDlgItem(id);
  if (c == nullptr) return;
  if (m_unusable == Unusable::Hidden)
    c->ShowWindow(usable ? plat::SW_SHOW : plat::SW_HIDE);
  else
    c->EnableWindow(usable);
}

void CPictureSizeDlg::SetColorListUsable(bool usable) {
  for (unsigned id : {IDC_SINGLE_COLOR_LABEL, IDC_COLOR}) SetUsable(id, usable);
}

bool CPictureSizeDlg::OnInitDialog() {
  m_bFollowing = false;
  plat::Dialog::OnInitDialog();
  SetDlgItemText(IDC_HEIGHT, plat::Format(u"%.2f", m_fHeight));
  SetDlgItemText(IDC_WIDTH, plat::Format(u"%.2f", m_fWidth));
  if (auto* box = Item<plat::ComboBox>(IDC_COLOR)) {
    m_colors = std::make_unique<CColorComboBox>(*box);
    m_colors->SetColors(kColorIndices, m_nColorIndex);
  }
  if (m_bCmykPrint) SetColorListUsable(false);
  if (!IsCmykModel(m_modelFlags)) SetUsable(IDC_CMYK_PRINT, false);
  m_bFollowing = true;
  return true;
}

void CPictureSizeDlg::FollowSize(unsigned typed, unsigned other, bool heightTyped) {
  plat::Window* focus = plat::Window::GetFocus();
  if (!m_bFollowing || (focus != nullptr && focus != GetDlgItem(typed))) return;
  if (auto text = FollowingSideText(GetDlgItemText(typed), m_dAspectRatio, heightTyped)) SetDlgItemText(other, *text);
}

void CPictureSizeDlg::OnChangeHeight() { FollowSize(IDC_HEIGHT, IDC_WIDTH, true); }
void CPictureSizeDlg::OnChangeWidth() { FollowSize(IDC_WIDTH, IDC_HEIGHT, false); }

void CPictureSizeDlg::OnCmykPrint() { SetColorListUsable(IsDlgButtonChecked(IDC_CMYK_PRINT) == 0); }

void CPictureSizeDlg::OnOK() {
  if (!UpdateData(true)) return;
  const plat::Point tl = m_ptBaseTopLeft;
  const plat::Rect rect{tl.x, tl.y, tl.x + CTavikApp::InchToTenthMm(m_fWidth), tl.y + CTavikApp::InchToTenthMm(m_fHeight)};
  if (!m_isInCoordinateRange || m_isInCoordinateRange(rect)) {
    if (const auto* box = Item<plat::ComboBox>(IDC_COLOR); box != nullptr && box->GetCurSel() >= 0)
      m_nColorIndex = int(box->GetItemData(box->GetCurSel()));
    EndDialog(plat::IDOK);
    return;
  }
  plat::MessageBoxById(IDS_CANNOT_DISPLAY_SIZE, plat::MB_OK, this);
  GotoDlgCtrl(IDC_WIDTH);
}

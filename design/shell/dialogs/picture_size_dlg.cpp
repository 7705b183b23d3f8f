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

CPictureSizeDlg::CPictureSizeDlg(unsigned idd, Unusable unusable, plat::Window* parent, const Controls& controls)
    : plat::Dialog(idd, parent), m_unusable(unusable), m_controls(controls) {}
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
  dx.Text(m_controls.height, m_fHeight);
  dx.MinMax(m_fHeight, 0.01f, 125.98f);
  dx.Text(m_controls.width, m_fWidth);
  dx.MinMax(m_fWidth, 0.01f, 125.98f);
  dx.Check(m_controls.fixPosition, m_bFixPosition);
  dx.Check(m_controls.cmykPrint, m_bCmykPrint);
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
  for (unsigned id : {m_controls.colorLabel, m_controls.color}) SetUsable(id, usable);
}

bool CPictureSizeDlg::OnInitDialog() {
  m_bFollowing = false;
  plat::Dialog::OnInitDialog();
  SetDlgItemText(m_controls.height, plat::Format(u"%.2f", m_fHeight));
  SetDlgItemText(m_controls.width, plat::Format(u"%.2f", m_fWidth));
  if (auto* box = Item<plat::ComboBox>(m_controls.color)) {
    m_colors = std::make_unique<CColorComboBox>(*box);
    m_colors->SetColors(kColorIndices, m_nColorIndex);
  }
  if (m_bCmykPrint) SetColorListUsable(false);
  if (!IsCmykModel(m_modelFlags)) SetUsable(m_controls.cmykPrint, false);
  m_bFollowing = true;
  return true;
}

void CPictureSizeDlg::FollowSize(unsigned typed, unsigned other, bool heightTyped) {
  plat::Window* focus = plat::Window::GetFocus();
  if (!m_bFollowing || (focus != nullptr && focus != GetDlgItem(typed))) return;
  if (auto text = FollowingSideText(GetDlgItemText(typed), m_dAspectRatio, heightTyped)) SetDlgItemText(other, *text);
}

void CPictureSizeDlg::OnChangeHeight() { FollowSize(m_controls.height, m_controls.width, true); }
void CPictureSizeDlg::OnChangeWidth() { FollowSize(m_controls.width, m_controls.height, false); }

void CPictureSizeDlg::OnCmykPrint() { SetColorListUsable(IsDlgButtonChecked(m_controls.cmykPrint) == 0); }

void CPictureSizeDlg::OnOK() {
  if (!UpdateData(true)) return;
  const plat::Point tl = m_ptBaseTopLeft;
  const plat::Rect rect{tl.x, tl.y, tl.x + CTavikApp::InchToTenthMm(m_fWidth), tl.y + CTavikApp::InchToTenthMm(m_fHeight)};
  if (!m_isInCoordinateRange || m_isInCoordinateRange(rect)) {
    if (const auto* box = Item<plat::ComboBox>(m_controls.color); box != nullptr && box->GetCurSel() >= 0)
      m_nColorIndex = int(box->GetItemData(box->GetCurSel()));
    EndDialog(plat::IDOK);
    return;
  }
  plat::MessageBoxById(IDS_CANNOT_DISPLAY_SIZE, plat::MB_OK, this);
  GotoDlgCtrl(m_controls.width);
}

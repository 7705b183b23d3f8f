// The spacing dialogs: the gap shown to two decimals of an inch, stepped by the arrows a hundredth
// at a time and kept within 0.0 .. 24.8.

#include "design/view/dialogs/arrange_dlg.h"

#include <algorithm>

#include "platform/base/text.h"
#include "platform/ui/controls.h"

const plat::CommandMap& CArrangeHorzDlg::GetCommandMap() const {
  static const plat::CommandMap map(&plat::Dialog::GetCommandMap(), {
      plat::on::Notify(IDC_SPACING_SPIN, plat::UDN_DELTAPOS, &CArrangeHorzDlg::OnSpinSpacing),
  });
  return map;
}

const plat::CommandMap& CArrangeVertDlg::GetCommandMap() const {
  static const plat::CommandMap map(&plat::Dialog::GetCommandMap(), {
      plat::on::Notify(IDC_SPACING_SPIN, plat::UDN_DELTAPOS, &CArrangeVertDlg::OnSpinSpacing),
  });
  return map;
}

void CArrangeSpacingDlg::DoDataExchange(plat::DataExchange& dx) {
  dx.Text(m_editId, m_fSpacing);
  dx.MinMax(m_fSpacing, 0.0f, kMaxSpacing);
}

bool CArrangeSpacingDlg::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  // The range only: the arrows step the edit through OnSpinSpacing, not through a buddy.
  if (auto* spin = Item<plat::SpinButton>(m_spinId)) spin->SetRange(0, 25);
  SetDlgItemText(m_editId, plat::Format(u"%.2f", m_fSpacing));
  return true;
}

void CArrangeSpacingDlg::OnSpinSpacing(plat::Notification& note) {
  const float v = std::clamp(float(plat::ParseDouble(GetDlgItemText(m_editId))) + float(note.delta) / 100.0f, 0.0f, kMaxSpacing);
  const std::u16string text = plat::Format(u"%.2f", v);
  m_fSpacing = float(plat::ParseDouble(text));
  SetDlgItemText(m_editId, text);
  note.result = 0;
}

void CArrangeSpacingDlg::OnOK() {
  EnableWindow(false);
  const bool exchanged = UpdateData(true);
  EnableWindow(true);
  if (exchanged && m_fSpacing >= 0.0f && m_fSpacing <= kMaxSpacing) EndDialog(plat::IDOK);
}

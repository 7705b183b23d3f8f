#include "design/document/dialogs/grid_dlg.h"

#include "platform/base/text.h"

CGridDlg::CGridDlg(plat::Window* parent) : plat::Dialog(IDD, parent) {}

const plat::CommandMap& CGridDlg::GetCommandMap() const {
  static const plat::CommandMap map(&plat::Dialog::GetCommandMap(), {
      plat::on::Notify(IDC_SPACING_SPIN, plat::UDN_DELTAPOS, &CGridDlg::OnSpinSpacing),
  });
  return map;
}

void CGridDlg::DoDataExchange(plat::DataExchange& dx) {
  dx.Text(IDC_SPACING, m_fSpacing);
  dx.MinMax(m_fSpacing, 0.04f, 2.0f);
  dx.Radio(IDC_SHOW_GRID_YES, m_nShowGrid);
  dx.Radio(IDC_SNAP_GRID_YES, m_nSnapToGrid);
  dx.Radio(IDC_SNAP_GUIDE_YES, m_nSnapToGuide);
}

bool CGridDlg::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  // The range only: the arrows step the edit through OnSpinSpacing, not through a buddy.
  if (auto* spin = Item<plat::SpinButton>(IDC_SPACING_SPIN)) spin->SetRange(1, 50);
  SetDlgItemText(IDC_SPACING, plat::Format(u"%.2f", m_fSpacing));
  // Keep the spacing as it is shown, to two decimals. A value the caller gave out of range is
  // left for OK to refuse: a refusal before the user has done anything would only puzzle.
  const std::u16string shown = GetDlgItemText(IDC_SPACING);
  m_fSpacing = float(plat::ParseDouble(shown));
  return true;
}

void CGridDlg::OnSpinSpacing(plat::Notification& note) {
  const double number = plat::ParseDouble(GetDlgItemText(IDC_SPACING));
  float v = float(number) + float(note.delta) / 100.0f;
  if (v < 0.04f) v = 0.04f;
  if (v > 2.0f) v = 2.0f;
  SetDlgItemText(IDC_SPACING, plat::Format(u"%.2f", v));
  note.result = 0;
}

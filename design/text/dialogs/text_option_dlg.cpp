// The text printing options dialog and the command that runs it.
#include "design/text/dialogs/text_option_dlg.h"

#include <algorithm>

#include "platform/base/text.h"
#include "platform/ui/controls.h"

// Edits one switch and one size limit, where the limit's edit field and spin button are enabled
// only while the switch is on. The edit text is the working value: the spin steps that text
// directly, and DoDataExchange moves it to m_fLimit and checks its range. Both paths use the
// bounds kLowest and kHighest.
CTextOptionDlg::CTextOptionDlg(plat::Window* parent) : plat::Dialog(IDD, parent) {}

const plat::CommandMap& CTextOptionDlg::GetCommandMap() const {
  static const plat::CommandMap map(&plat::Dialog::GetCommandMap(), {
      plat::on::Control(IDC_FINE_DATA, plat::BN_CLICKED, &CTextOptionDlg::OnFineDataClicked),
      plat::on::Notify(IDC_LIMIT_SPIN, plat::UDN_DELTAPOS, &CTextOptionDlg::OnSpinDelta),
  });
  return map;
}

void CTextOptionDlg::DoDataExchange(plat::DataExchange& dx) {
  dx.Check(IDC_FINE_DATA, m_bFineData);
  dx.Text(IDC_LIMIT, m_fLimit);
  dx.MinMax(m_fLimit, kLowest, kHighest);
}

void CTextOptionDlg::EnableLimit(bool on) {
  for (unsigned id : {IDC_LIMIT, IDC_LIMIT_SPIN}) {
    if (plat::Window* w = GetDlgItem(id)) w->EnableWindow(on);
  }
}

bool CTextOptionDlg::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  if (auto* spin = Item<plat::SpinButton>(IDC_LIMIT_SPIN)) spin->SetRange(0, 10);
  SetDlgItemText(IDC_LIMIT, plat::Format(u"%.2f", m_fLimit));
  EnableLimit(m_bFineData);
  return true;
}

void CTextOptionDlg::OnFineDataClicked() {
  if (!UpdateData(true)) {
    // The limit is out of range: the switch stays on until it is mended.
    CheckDlgButton(IDC_FINE_DATA, 1);
    return;
  }
  EnableLimit(m_bFineData);
}

void CTextOptionDlg::OnSpinDelta(plat::Notification& note) {
  // Starts from the text on screen, not from m_fLimit, so a number just typed is stepped even
  // before any exchange has read it.
  double v = plat::ParseDouble(GetDlgItemText(IDC_LIMIT));
  if (note.delta > 0) v += 0.01;
  if (note.delta < 0) v -= 0.01;
  // A step up from 0.39 gives 0.40 and is held at 0.39; a typed 0.50 also lands on 0.39.
  v = std::clamp(v, double(kLowest), double(kHighest));
  SetDlgItemText(IDC_LIMIT, plat::Format(u"%.2f", plat::ParseDouble(plat::Format(u"%.2f", v))));
  note.result = 0;
}

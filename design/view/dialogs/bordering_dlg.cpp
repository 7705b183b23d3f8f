// The bordering dialogs: the width stepped by the spin a hundredth of an inch at a time within
// 0.0 .. 1.96, the details part folded away until asked for, and the progress window's pump.

#include "design/view/dialogs/bordering_dlg.h"

#include <algorithm>

#include "platform/base/text.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/system/resources.h"

namespace {

// Runs the two windows of the bordering command. The settings dialog moves its values between
// controls and public fields in DoDataExchange, while the spin handler rewrites the width edit and
// its field between exchanges. The progress window does not stop the work itself: OnCancel sets a
// flag, PumpMessages hands it to the caller, and StepTo reports progress through ShowStatus, which
// ends cancelling from kNoReturnPosition on.
constexpr unsigned kDetailsCollapsed = 34131, kDetailsExpanded = 34132, kLoadingStatus = 34118;

std::u16string Res(unsigned id) { return plat::ProgramResources().String(id); }

}  // namespace

const plat::CommandMap& CFuchidoreUIDlg::GetCommandMap() const {
  static const plat::CommandMap map(&plat::Dialog::GetCommandMap(), {
      plat::on::Notify(IDC_WIDTH_SPIN, plat::UDN_DELTAPOS, &CFuchidoreUIDlg::OnSpinDelta),
      plat::on::Command(IDC_DETAILS, &CFuchidoreUIDlg::OnDetails),
  });
  return map;
}

void CFuchidoreUIDlg::DoDataExchange(plat::DataExchange& dx) {
  dx.Text(IDC_WIDTH, m_fBorderWidth);
  dx.MinMax(m_fBorderWidth, 0.0f, kMaxWidth);
  dx.Radio(IDC_FINE, m_nQuality);
  dx.Check(IDC_SLOW_PROCESSOR, m_bSlowProcessor);
  dx.Check(IDC_OUTER_ONLY, m_bOuterOnly);
  dx.SliderPos(IDC_ACCURACY, m_nAccuracy);
}

bool CFuchidoreUIDlg::OnInitDialog() {
  // The range is in place before the base class initialises, so any slider position transferred
  // there already meets 1 .. 9.
  if (auto* slider = Item<plat::Slider>(IDC_ACCURACY)) slider->SetRange(1, 9);
  plat::Dialog::OnInitDialog();
  if (auto* spin = Item<plat::SpinButton>(IDC_WIDTH_SPIN)) spin->SetRange(0, 500);
  SetDlgItemText(IDC_WIDTH, plat::Format(u"%.2f", m_fBorderWidth));
  if (auto* slider = Item<plat::Slider>(IDC_ACCURACY)) {
    slider->SetTicFreq(1);
    slider->SetPos(m_nAccuracy);
  }
  ShowDetails(false, IDC_COLLAPSED_END);
  GetDlgItem(IDC_SLOW_PROCESSOR)->EnableWindow(false);
  GetDlgItem(IDC_FINE)->EnableWindow(m_bFineAllowed);
  // Fine (0) gives way to Normal (1) when it is not allowed, in the field and on the buttons
  // together; any other quality is left as it was.
  if (!m_bFineAllowed && m_nQuality == 0) {
    m_nQuality = 1;
    CheckRadioButton(IDC_FINE, IDC_ROUGH, IDC_NORMAL);
  }
  return true;
}

// Starts from the text in the edit, so a width typed but not yet exchanged counts. With 1.95 shown
// and a delta of 3, 1.98 is cut to 1.96.
void CFuchidoreUIDlg::OnSpinDelta(plat::Notification& note) {
  const float width = float(plat::ParseDouble(GetDlgItemText(IDC_WIDTH))) + float(note.delta) / 100.0f;
  m_fBorderWidth = std::max(std::min(width, kMaxWidth), 0.0f);
  SetDlgItemText(IDC_WIDTH, plat::Format(u"%.2f", m_fBorderWidth));
  note.result = 0;
}

void CFuchidoreUIDlg::OnDetails() {
  // Both arguments are worked out before ShowDetails flips m_bExpanded, so the marker is chosen by
  // the old state and the caption below by the new one.
  ShowDetails(!m_bExpanded, m_bExpanded ? IDC_COLLAPSED_END : IDC_EXPANDED_END);
  SetDlgItemText(IDC_DETAILS, Res(m_bExpanded ? kDetailsExpanded : kDetailsCollapsed));
}

void CFuchidoreUIDlg::ShowDetails(bool show, unsigned marker) {
  m_bExpanded = show;
  plat::Rect window = GetWindowRect();
  const int chrome = window.Height() - GetClientRect().Height();
  // The marker's bottom is taken as a distance from the top of the client area, so the frame
  // height is added back: a bottom of 150 with 30 of chrome gives a window 180 high.
  window.bottom = window.top + GetDlgItem(marker)->GetWindowRect().bottom + chrome;
  MoveWindow(window);
  for (unsigned id : {IDC_QUALITY_BOX, IDC_FINE, IDC_NORMAL, IDC_ROUGH, IDC_ACCURACY_BOX, IDC_ACCURACY_FINE,
                      IDC_ACCURACY_NORMAL, IDC_ACCURACY_ROUGH, IDC_ACCURACY})
    GetDlgItem(id)->ShowWindow(show ? plat::SW_SHOW : plat::SW_HIDE);
  // The slow-processor choice is never offered.
  GetDlgItem(IDC_SLOW_PROCESSOR)->ShowWindow(plat::SW_HIDE);
}

bool CProgressFuchidoraisDlg::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  m_nStep = 5;
  if (auto* bar = Item<plat::ProgressBar>(IDC_PROGRESS)) {
    bar->SetRange(0, 100);
    bar->SetStep(m_nStep);
    bar->SetPos(0);
  }
  ShowStatus(0);
  return true;
}

void CProgressFuchidoraisDlg::OnCancel() {
  m_bCancelRequested = true;
  GetDlgItem(plat::IDCANCEL)->EnableWindow(false);
}

// Events come first so that a Cancel still in the queue counts in this same call. The request is
// cleared as it is reported.
int CProgressFuchidoraisDlg::PumpMessages() {
  plat::ProcessPendingEvents();
  if (m_bPastNoReturn || !m_bCancelRequested) return 0;
  m_bCancelRequested = false;
  return 1;
}

// A Cancel delivered here is merely recorded; PumpMessages has to be called to learn of it.
int CProgressFuchidoraisDlg::StepTo(int position) {
  plat::ProcessPendingEvents();
  auto* bar = Item<plat::ProgressBar>(IDC_PROGRESS);
  const int previous = bar != nullptr ? bar->SetPos(position) : 0;
  ShowStatus(position);
  return previous;
}

void CProgressFuchidoraisDlg::ShowStatus(int position) {
  std::u16string text = Res(kLoadingStatus);
  if (const auto at = text.find(u"%1"); at != std::u16string::npos) text.replace(at, 2, plat::Format(u"%d", position));
  SetDlgItemText(IDC_STATUS, text);
  // Past this point the run ends with the new line whatever is pressed, so Cancel is offered no more.
  if (position >= kNoReturnPosition && !m_bPastNoReturn) {
    m_bPastNoReturn = true;
    if (plat::Window* cancel = GetDlgItem(plat::IDCANCEL)) cancel->EnableWindow(false);
  }
}

void CProgressFuchidoraisDlg::DestroyWindow() {
  m_bCancelRequested = false;
  plat::Dialog::DestroyWindow();
}

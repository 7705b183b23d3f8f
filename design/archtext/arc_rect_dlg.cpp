// The arch properties dialog: opening with two decimals and the model's choices, keeping a circle,
// the up-down steps of 0.01, the angle dial, and the checks OK makes before the arch applies the
// values.
#include "design/archtext/arc_rect_dlg.h"

#include <algorithm>

#include "design/archtext/arc_text_dlg.h"
#include "design/document/frame.h"
#include "design/shell/tavik_app.h"
#include "platform/base/text.h"
#include "platform/system/resources.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"
#include "platform/ui/paint_surface.h"

// Edits an arch's values in members that the caller fills before DoModal and reads back after OK.
// DoDataExchange moves them between members and controls with their limits, while the spin and
// edit handlers update the line width and angles as the user works. The dial is painted from the
// two angle members, so a handler that changes one also invalidates the dial. OnOK closes the
// dialog only when the values pass the checks.
CArcRectDlg::CArcRectDlg(plat::Window* parent) : plat::Dialog(IDD, parent) {}

const plat::CommandMap& CArcRectDlg::GetCommandMap() const {
  // Built on the first call and shared by all instances; messages not listed here go on to the
  // base dialog's map. The angle edits use one-id ranges because that form passes the control id,
  // which lets OnAngleChange serve both.
  static const plat::CommandMap map(
      &plat::Dialog::GetCommandMap(),
      {
          plat::on::Control(IDC_NO_INTERNAL_LINE, plat::BN_CLICKED, &CArcRectDlg::OnNoInternalLine),
          plat::on::Control(IDC_CREATE_CIRCLE, plat::BN_CLICKED, &CArcRectDlg::OnCreateCircle),
          plat::on::Notify(IDC_LINE_WIDTH_SPIN, plat::UDN_DELTAPOS, &CArcRectDlg::OnLineWidthSpin),
          plat::on::Notify(IDC_START_SPIN, plat::UDN_DELTAPOS, &CArcRectDlg::OnStartSpin),
          plat::on::Notify(IDC_END_SPIN, plat::UDN_DELTAPOS, &CArcRectDlg::OnEndSpin),
          plat::on::ControlRange(IDC_START, IDC_START, plat::EN_CHANGE, &CArcRectDlg::OnAngleChange),
          plat::on::ControlRange(IDC_END, IDC_END, plat::EN_CHANGE, &CArcRectDlg::OnAngleChange),
      });
  return map;
}

// Each limit directly follows its own field. Angles stop at 359.99, so a full turn has to be
// entered as 0. Rotation is let through far beyond one turn because OnOK reduces it.
void CArcRectDlg::DoDataExchange(plat::DataExchange& dx) {
  dx.Check(IDC_CREATE_CIRCLE, m_bCreateCircle);
  dx.Check(IDC_NO_INTERNAL_LINE, m_bNoInternalLine);
  dx.Text(IDC_VERTICAL, m_fVertical);
  dx.MinMax(m_fVertical, 0.0f, 125.98f);
  dx.Text(IDC_HORIZONTAL, m_fHorizontal);
  dx.MinMax(m_fHorizontal, 0.0f, 125.98f);
  dx.Text(IDC_ROTATION, m_nRotation);
  dx.MinMax(m_nRotation, -9999999, 9999999);
  dx.Text(IDC_LINE_WIDTH, m_fLineWidth);
  dx.MinMax(m_fLineWidth, 0.04f, 125.98f);
  dx.Text(IDC_ARCH_HEIGHT, m_fArchHeight);
  dx.MinMax(m_fArchHeight, 0.04f, 125.98f);
  dx.Text(IDC_START, m_fStartAngle);
  dx.MinMax(m_fStartAngle, 0.0f, 359.99f);
  dx.Text(IDC_END, m_fEndAngle);
  dx.MinMax(m_fEndAngle, 0.0f, 359.99f);
  dx.Check(IDC_FIX_POSITION, m_bFixPosition);
  dx.Check(IDC_CMYK_PRINT, m_bCmykPrint);
}

float CArcRectDlg::EditNumber(unsigned id) const { return float(plat::ParseDouble(GetDlgItemText(id))); }

bool CArcRectDlg::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  // Sets the line width edit's enabled state for the opening value, as no click has happened yet.
  OnNoInternalLine();
  SetDlgItemText(IDC_VERTICAL, plat::Format(u"%.2f", m_fVertical));
  SetDlgItemText(IDC_HORIZONTAL, plat::Format(u"%.2f", m_fHorizontal));
  SetDlgItemText(IDC_ARCH_HEIGHT, plat::Format(u"%.2f", m_fArchHeight));
  SetDlgItemText(IDC_LINE_WIDTH, plat::Format(u"%.2f", m_fLineWidth));
  SetDlgItemText(IDC_START, plat::Format(u"%.2f", m_fStartAngle));
  SetDlgItemText(IDC_END, plat::Format(u"%.2f", m_fEndAngle));
  // Has to follow the texts above, since OnCreateCircle reads the sizes back from the edits.
  if (m_bCreateCircle) OnCreateCircle();
  // In a printed document the solid band is a filled one.
  if (m_nOutputMode & (1 | 4)) SetDlgItemText(IDC_NO_INTERNAL_LINE, plat::ProgramResources().String(IDS_FILL_IN));
  if (auto* spin = Item<plat::SpinButton>(IDC_LINE_WIDTH_SPIN)) spin->SetRange(1, 3200);
  for (unsigned id : {IDC_START_SPIN, IDC_END_SPIN})
    if (auto* spin = Item<plat::SpinButton>(id)) spin->SetRange(0, 360);
  // Shown only for a CMYK model and an output mode other than 2.
  if (auto* check = GetDlgItem(IDC_CMYK_PRINT))
    check->ShowWindow(IsCmykModel(m_modelFlags) && m_nOutputMode != 2 ? plat::SW_SHOWNORMAL : plat::SW_HIDE);
  // The painter reads the members at each paint, so a new angle needs only an Invalidate to show.
  if (auto* dial = Item<plat::StaticControl>(IDC_DIAL))
    dial->SetPainter([this](plat::PaintSurface& surface) { DrawAngleDial(surface, m_fStartAngle, m_fEndAngle, m_bJapaneseUi); });
  return true;
}

void CArcRectDlg::OnNoInternalLine() {
  // A solid band has no use for a line width, so its edit is enabled only while the box is
  // unchecked.
  if (auto* w = GetDlgItem(IDC_LINE_WIDTH)) w->EnableWindow(IsDlgButtonChecked(IDC_NO_INTERNAL_LINE) == 0);
}

void CArcRectDlg::OnCreateCircle() {
  // The smaller side wins: 2.00 by 3.50 becomes 2.00 by 2.00.
  const float side = std::min(EditNumber(IDC_VERTICAL), EditNumber(IDC_HORIZONTAL));
  SetDlgItemText(IDC_VERTICAL, plat::Format(u"%.2f", side));
  SetDlgItemText(IDC_HORIZONTAL, plat::Format(u"%.2f", side));
}

void CArcRectDlg::Step(unsigned editId, float& value, int delta, float low, float high) {
  // Starts from the edit's text, not the member, so a number just typed is stepped too. With delta
  // 1, 45.00 becomes 45.01; with delta -1, an angle of 0.00 stays at 0.00 and does not wrap to
  // 359.99.
  const float v = std::clamp(EditNumber(editId) + float(delta) / 100.0f, low, high);
  const std::u16string text = plat::Format(u"%.2f", v);
  SetDlgItemText(editId, text);
  // Parsed back from the text so that the member holds the same two decimals the user sees.
  value = float(plat::ParseDouble(text));
}

void CArcRectDlg::OnLineWidthSpin(plat::Notification& note) {
  Step(IDC_LINE_WIDTH, m_fLineWidth, note.delta, 0.04f, 125.98f);
  // The dialog writes the edit itself; the up-down's own position is not used.
  note.result = 1;
}

void CArcRectDlg::OnStartSpin(plat::Notification& note) {
  Step(IDC_START, m_fStartAngle, note.delta, 0.0f, 359.99f);
  note.result = 1;
  if (auto* dial = GetDlgItem(IDC_DIAL)) dial->Invalidate();
}

void CArcRectDlg::OnEndSpin(plat::Notification& note) {
  Step(IDC_END, m_fEndAngle, note.delta, 0.0f, 359.99f);
  note.result = 1;
  if (auto* dial = GetDlgItem(IDC_DIAL)) dial->Invalidate();
}

void CArcRectDlg::OnAngleChange(unsigned id) {
  const std::u16string text = GetDlgItemText(id);
  // While the user clears the edit to retype, the last angle stays and the dial does not jump to
  // zero.
  if (text.empty()) return;
  (id == IDC_START ? m_fStartAngle : m_fEndAngle) = float(plat::ParseDouble(text));
  if (auto* dial = GetDlgItem(IDC_DIAL)) dial->Invalidate();
}

void CArcRectDlg::OnOK() {
  if (!UpdateData(true)) return;
  // Compared after the exchange, on the values just read from the edits.
  if (m_fStartAngle == m_fEndAngle) {
    plat::MessageBoxById(IDS_EQUAL_ANGLES, plat::MB_OK, this);
    GotoDlgCtrl(IDC_END);
    return;
  }
  // The remainder keeps its sign, so a negative one needs a turn added: -450 gives -90, then 270.
  m_nRotation %= 360;
  if (m_nRotation < 0) m_nRotation += 360;
  // Puts the reduced rotation in its edit, which the user sees if the range check below keeps the
  // dialog open.
  UpdateData(false);
  int h = CTavikApp::InchToTenthMm(m_fVertical), w = CTavikApp::InchToTenthMm(m_fHorizontal);
  // Sizes typed after the circle box was clicked can differ again, so the smaller side is taken
  // once more for the check.
  if (m_bCreateCircle) h = w = std::min(h, w);
  bool inRange = true;
  if (m_pArch != nullptr) {
    // The new size is tried from the base rectangle's top left corner, about the arch's present
    // centre. The dialog's angle runs the other way from the one passed: 270 goes in as 90.
    // Without an arch the check is skipped and OK succeeds.
    const plat::Rect& b = m_pArch->m_rcBase;
    inRange = m_pArch->IsInCoordinateRange({b.left, b.top, b.left + w, b.top + h}, m_pArch->m_ptCenter.x,
                                           m_pArch->m_ptCenter.y, 360 - m_nRotation);
  }
  if (inRange) {
    EndDialog(plat::IDOK);
    return;
  }
  plat::MessageBoxById(IDS_CANNOT_DISPLAY, plat::MB_OK, this);
  GotoDlgCtrl(IDC_HORIZONTAL);
}

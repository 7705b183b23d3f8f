// The arch text properties dialog: opening with the model's choices, the angle dial, the checks
// of every value, and the check and apply passes; and the angle dial both arch dialogs draw.
#include "design/archtext/arc_text_dlg.h"

#include <cmath>

#include "design/document/geometry_helpers.h"
#include "design/shell/tavik_app.h"
#include "design/text/dialogs/text_dialog_fields.h"
#include "platform/base/text.h"
#include "platform/gdi/dc.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"
#include "platform/ui/paint_surface.h"
#include "platform/ui/window.h"

using plat::Point;
using plat::Rect;

namespace {

// Lets the user edit an arch text's settings as text and hands them on once they pass the checks.
// DoDataExchange moves values between the controls and the members, and the change handlers enable
// Apply and keep the dial in step. Apply and OK both depend on ApplySettings, which stops at the
// first bad value and otherwise calls m_apply twice, first as a trial. exchanging_ is raised while
// the dialog writes its own controls, so that the notifications this causes are not taken for the
// user's edits.
constexpr double kPi = 3.141592653589793;

// Lengths are typed in inches but checked in tenths of a millimetre, so one inch is 254.
int TenthMm(const std::u16string& inches) { return CTavikApp::InchToTenthMm(float(plat::ParseDouble(inches))); }

}  // namespace

// --- the angle dial ---

void RotatePointsAbout(Point* points, int count, int cx, int cy, double angle) {
  // The minus sign makes positive degrees turn counter-clockwise on a surface whose y grows
  // downwards: 90 moves a point 10 to the right of the centre to 10 above it.
  const double theta = -angle * kPi / 180;
  for (int i = 0; i < count; ++i) {
    const double dx = double(points[i].x) - cx, dy = double(points[i].y) - cy;
    points[i] = {cx + RoundDoubleClamped(dx * std::cos(theta) - dy * std::sin(theta)),
                 cy + RoundDoubleClamped(dy * std::cos(theta) + dx * std::sin(theta))};
  }
}

// Draws from the outside in: labels, axis lines, the circle, the direction sign, then the red arc.
// Later parts cover earlier ones, so the order matters.
void DrawAngleDial(plat::PaintSurface& surface, double start, double end, bool japaneseUi) {
  plat::Dc& dc = surface.dc();
  Rect r = surface.GetClientRect();
  surface.FillSolidRect(r, plat::GetSysColorFace());
  // Square about its middle.
  const int w = r.Width(), h = r.Height();
  if (w > h) r.left += (w - h) / 2, r.right -= (w - h) / 2;
  else r.top += (h - w) / 2, r.bottom -= (h - w) / 2;
  // L bounds the axis lines, with the labels just outside it; C bounds the circle and S the
  // direction sign within it.
  Rect L = r;
  L.Inflate(-r.Width() / 8, -r.Height() / 8);
  Rect C = L;
  C.Inflate(-5, -5);
  Rect S = C;
  S.Inflate(-C.Width() / 3, -C.Height() / 3);
  plat::SavedDc saved(dc);
  dc.SetROP2(plat::R2_COPYPEN);
  dc.SetBkMode(plat::TRANSPARENT);
  const int fontHeight = -12;
  dc.SelectObject(plat::Font::Create(fontHeight, 0, 0, 0, 0, false, false, false, plat::DEFAULT_CHARSET,
                                     plat::OUT_TT_PRECIS, 0, 0, 0, u"Arial"));
  const int my = (L.top + L.bottom) / 2 + fontHeight / 2, mx = (L.left + L.right) / 2;
  // The directions, with the degree mark after each in Japanese.
  auto label = [&](unsigned align, Point at, std::u16string_view text, std::u16string_view mark) {
    const unsigned old = dc.SetTextAlign(align);
    // With TA_UPDATECP the text is placed at the current position, not at the coordinates given to
    // TextOut, so the move has to come first.
    dc.MoveTo(at);
    dc.TextOut(at.x, at.y, text);
    if (japaneseUi) {
      // A label without TA_UPDATECP leaves the position alone, so its mark is drawn at the same
      // point; the space that ends "180 " leaves room for it. In the centred labels, the mark's
      // leading spaces push it to the right of the number.
      const Point after = align & plat::TA_UPDATECP ? dc.GetCurrentPosition() : at;
      dc.TextOut(after.x, after.y, mark);
    }
    dc.SetTextAlign(old);
  };
  label(plat::TA_LEFT | plat::TA_UPDATECP, {L.right, my}, u" 0", u"\uFF9F");
  label(plat::TA_CENTER | plat::TA_UPDATECP, {mx, L.bottom}, u"90", u"    \uFF9F");
  label(plat::TA_RIGHT, {L.left, my}, u"180 ", u"\uFF9F");
  label(plat::TA_CENTER | plat::TA_BOTTOM | plat::TA_UPDATECP, {mx, L.top}, u"270", u"      \uFF9F");
  {
    plat::SelectedObject<plat::Pen> thin(dc, plat::Pen::Create(plat::PS_SOLID, 0, RGB(0, 0, 0)));
    dc.MoveTo(mx, L.top);
    dc.LineTo(mx, L.bottom);
    dc.MoveTo(L.left, (L.top + L.bottom) / 2);
    dc.LineTo(L.right, (L.top + L.bottom) / 2);
    plat::SelectedObject<plat::Brush> face(dc, plat::Brush::Solid(plat::GetSysColorFace()));
    // The filled circle covers the middle of the axis lines and leaves their ends as ticks.
    // Ellipse leaves out the right and bottom edges, hence the extra pixel.
    dc.Ellipse(C.left, C.top, C.right + 1, C.bottom + 1);
  }
  {
    // The sign of the clockwise direction: almost a full circle with its arrowhead.
    plat::SelectedObject<plat::Pen> thick(dc, plat::Pen::Create(plat::PS_SOLID, 2, RGB(0, 0, 0)));
    const int sy = (S.top + S.bottom) / 2;
    // Arc runs counter-clockwise from the first point to the second, so this goes nearly all the
    // way round and leaves a gap just below the right-hand point. The arrowhead sits at the
    // starting point, which makes the sign read clockwise.
    dc.Arc(S.left, S.top, S.right, S.bottom, S.right, sy, S.right, sy + 6);
    dc.MoveTo(S.right, sy);
    dc.LineTo(S.right + 3, sy - 6);
    dc.MoveTo(S.right, sy);
    dc.LineTo(S.right - 5, sy - 5);
  }
  // OnAngleChange stores whatever number is typed, so values out of range do arrive here; the dial
  // is then shown without an arc.
  if (!(start >= 0 && start < 360 && end >= 0 && end < 360)) return;
  const int cx = (C.left + C.right) / 2, cy = (C.top + C.bottom) / 2, R = C.Width() / 2;
  // The dial counts clockwise, with 90 at the bottom, and RotatePointsAbout counts the other way.
  // A start of 90 becomes 270, and 0 gives 360, which is brought back to 0.
  double s = 360 - start, e = 360 - end;
  if (s == 360) s = 0;
  if (e == 360) e = 0;
  if (s == e) return;
  // The clockwise distance from start to end: 30 to 120 gives 330 - 240 = 90, and 350 to 20 gives
  // 10 - 340 + 360 = 30.
  double sweep = s - e;
  if (e > s) sweep += 360;
  Point pE{cx + R, cy}, pS{cx + R, cy};
  RotatePointsAbout(&pE, 1, cx, cy, std::trunc(e));
  RotatePointsAbout(&pS, 1, cx, cy, std::trunc(s));
  Point arrow[3] = {{cx + R, cy}, {cx + R + 3, cy - 6}, {cx + R - 5, cy - 5}};
  RotatePointsAbout(arrow, 3, cx, cy, std::trunc(e));
  plat::SelectedObject<plat::Pen> red(dc, plat::Pen::Create(plat::PS_SOLID, 2, RGB(255, 0, 0)));
  // Counter-clockwise on paper from the end to the start: clockwise from the start angle.
  if (!(pE == pS && sweep <= 5)) dc.Arc(C.left, C.top, C.right, C.bottom, pE.x, pE.y, pS.x, pS.y);
  dc.MoveTo(arrow[0]);
  dc.LineTo(arrow[1]);
  dc.MoveTo(arrow[0]);
  dc.LineTo(arrow[2]);
}

// --- the dialog ---

CArcTextDlg::CArcTextDlg(plat::Window* parent) : plat::Dialog(IDD, parent) {}

const plat::CommandMap& CArcTextDlg::GetCommandMap() const {
  using plat::on::Control;
  // OnCheck takes the control's id, which a range entry passes on, so each box is registered as a
  // range of one.
  auto Click = [](unsigned id) { return plat::on::ControlRange(id, id, plat::BN_CLICKED, &CArcTextDlg::OnCheck); };
  static const plat::CommandMap map(
      &plat::Dialog::GetCommandMap(),
      {
          Control(IDC_APPLY, plat::BN_CLICKED, &CArcTextDlg::OnApply),
          Control(IDC_HORIZONTAL, plat::EN_CHANGE, &CArcTextDlg::OnReread),
          Control(IDC_VERTICAL, plat::EN_CHANGE, &CArcTextDlg::OnReread),
          Control(IDC_OFFSET, plat::EN_CHANGE, &CArcTextDlg::OnReread),
          plat::on::ControlRange(IDC_START, IDC_START, plat::EN_CHANGE, &CArcTextDlg::OnAngleChange),
          plat::on::ControlRange(IDC_END, IDC_END, plat::EN_CHANGE, &CArcTextDlg::OnAngleChange),
          Control(IDC_TEXT, plat::EN_CHANGE, &CArcTextDlg::Changed),
          Control(IDC_SIZE, plat::EN_CHANGE, &CArcTextDlg::Changed),
          Control(IDC_ROTATION, plat::EN_CHANGE, &CArcTextDlg::Changed),
          Control(IDC_SPACING, plat::EN_CHANGE, &CArcTextDlg::Changed),
          Control(IDC_FONT, plat::CBN_SELCHANGE, &CArcTextDlg::Changed),
          Control(IDC_WIDTH, plat::CBN_SELCHANGE, &CArcTextDlg::Changed),
          Control(IDC_WIDTH, plat::CBN_EDITCHANGE, &CArcTextDlg::Changed),
          Control(IDC_DIRECTION_HORIZONTAL, plat::BN_CLICKED, &CArcTextDlg::Changed),
          Control(IDC_DIRECTION_VERTICAL, plat::BN_CLICKED, &CArcTextDlg::Changed),
          Click(IDC_BOLD), Click(IDC_ITALIC), Click(IDC_MIRROR), Click(IDC_REVERSE), Click(IDC_OUTWARD),
          Click(IDC_FIX_POSITION), Click(IDC_CMYK_PRINT),
      });
  return map;
}

void CArcTextDlg::DoDataExchange(plat::DataExchange& dx) {
  // The earlier value is put back at the end, so a caller that raised the flag itself stays
  // protected after the exchange returns.
  const bool was = std::exchange(exchanging_, true);
  dx.Text(IDC_HORIZONTAL, m_strHorizontal);
  dx.Text(IDC_VERTICAL, m_strVertical);
  dx.Text(IDC_SPACING, m_strTextSpacing);
  dx.Text(IDC_SIZE, m_strSize);
  dx.Radio(IDC_DIRECTION_HORIZONTAL, m_nLetterDirection);
  dx.Text(IDC_ROTATION, m_strRotation);
  dx.MaxChars(m_strRotation, 4);
  dx.Text(IDC_TEXT, m_strText);
  dx.MaxChars(m_strText, kMaxText);
  dx.Text(IDC_WIDTH, m_strWidthPercent);
  dx.Check(IDC_ITALIC, m_nItalic);
  dx.Check(IDC_REVERSE, m_nReverseOrder);
  dx.Check(IDC_MIRROR, m_nMirror);
  dx.Check(IDC_OUTWARD, m_nOutward);
  dx.Text(IDC_START, m_nStartAngle);
  dx.Text(IDC_OFFSET, m_strOffset);
  dx.Text(IDC_END, m_nEndAngle);
  dx.Check(IDC_FIX_POSITION, m_nFixPosition);
  dx.Check(IDC_CMYK_PRINT, m_nCmykPrint);
  dx.Check(IDC_BOLD, m_nBold);
  exchanging_ = was;
}

bool CArcTextDlg::OnInitDialog() {
  // Filling the lists and setting the controls sends change notifications, which must not enable
  // Apply before the user has done anything.
  exchanging_ = true;
  plat::Dialog::OnInitDialog();
  text_dialog::FillFaceList(*this, IDC_FONT, m_strFontName, m_isCharsetAllowed, true);
  text_dialog::FillWidthPercents(*this, IDC_WIDTH);
  // The text is set after the list is filled, so the box shows the current width whatever the
  // filling left in it.
  SetDlgItemText(IDC_WIDTH, m_strWidthPercent);
  // This limits the arrows alone; a typed angle is checked in ApplySettings.
  for (unsigned id : {IDC_START_SPIN, IDC_END_SPIN})
    if (auto* spin = Item<plat::SpinButton>(id)) spin->SetRange(0, 359);
  text_dialog::ShowCmykPrint(*this, IDC_CMYK_PRINT, m_modelFlags, m_nOutputMode);
  for (unsigned id : {IDC_DIRECTION_GROUP, IDC_DIRECTION_HORIZONTAL, IDC_DIRECTION_VERTICAL})
    if (auto* w = GetDlgItem(id)) w->ShowWindow(m_bShowDirection ? plat::SW_SHOWNORMAL : plat::SW_HIDE);
  if (auto* dial = Item<plat::StaticControl>(IDC_DIAL))
    dial->SetPainter([this](plat::PaintSurface& surface) { DrawAngleDial(surface, m_nStartAngle, m_nEndAngle, m_bJapaneseUi); });
  exchanging_ = false;
  return true;
}

void CArcTextDlg::Changed() {
  if (exchanging_) return;
  if (auto* w = GetDlgItem(IDC_APPLY)) w->EnableWindow(true);
}

// Reads all the fields and writes them back in the form the exchange gives them. The guard is
// needed because writing sends the same notification again and would lead straight back here. If
// the reading fails, the fields stay as typed.
void CArcTextDlg::OnReread() {
  if (exchanging_) return;
  Changed();
  if (UpdateData(true)) {
    exchanging_ = true;
    UpdateData(false);
    exchanging_ = false;
  }
}

void CArcTextDlg::OnCheck(unsigned) {
  if (exchanging_) return;
  Changed();
  if (!UpdateData(true)) return;
  // The third state of a three-state box is not offered: a click on a checked box clears it.
  for (int* flag : {&m_nBold, &m_nItalic, &m_nMirror, &m_nReverseOrder, &m_nOutward, &m_nFixPosition, &m_nCmykPrint})
    if (*flag == 2) *flag = 0;
  exchanging_ = true;
  UpdateData(false);
  exchanging_ = false;
}

// Reads the one field that changed rather than the whole dialog, so an unfinished entry elsewhere
// does not matter. A notification can arrive before the Apply button exists and is then ignored.
// An emptied field keeps the last angle, so the dial does not jump while a new number is typed.
void CArcTextDlg::OnAngleChange(unsigned id) {
  if (exchanging_ || GetDlgItem(IDC_APPLY) == nullptr) return;
  const std::u16string text = GetDlgItemText(id);
  if (text.empty()) return;
  (id == IDC_START ? m_nStartAngle : m_nEndAngle) = int(plat::ParseInt(text));
  Changed();
  if (auto* dial = GetDlgItem(IDC_DIAL)) dial->Invalidate();
}

// --- checking and applying ---

void CArcTextDlg::FocusField(unsigned id) {
  GotoDlgCtrl(id);
  plat::MessageBeep(plat::MB_ICONEXCLAMATION);
}

// Returns true once the values have been accepted. The checks run in a fixed order, and later ones
// rely on earlier results: the offset is compared with a size that has already passed.
bool CArcTextDlg::ApplySettings() {
  if (!UpdateData(true)) return false;
  auto refuse = [this](unsigned id, unsigned message = 0) {
    if (message != 0) plat::MessageBoxById(message, plat::MB_OK, this);
    FocusField(id);
    return false;
  };
  if (m_strText.empty()) return refuse(IDC_TEXT);
  const int horizontal = TenthMm(m_strHorizontal), vertical = TenthMm(m_strVertical);
  // The limits are 1 mm and 3.2 m in tenths of a millimetre.
  if (horizontal < 10 || horizontal > 32000) return refuse(IDC_HORIZONTAL);
  if (vertical < 10 || vertical > 32000) return refuse(IDC_VERTICAL);
  const auto* fonts = Item<plat::ComboBox>(IDC_FONT);
  if (fonts == nullptr || fonts->GetCurSel() < 0) return refuse(IDC_FONT);
  m_strFontName = text_dialog::ChosenFace(*fonts, fonts->GetCurSel(), m_strFontName);
  // The characters stand in the band between the box's edge and the arc: at most half the
  // smaller side less 2 mm.
  const int size = TenthMm(m_strSize);
  // For a box of 4 by 2 inches the limit is 254, so the characters may be up to 23.4 mm high. A
  // smaller side of less than about 6 mm leaves no valid size, and the refusal then falls on the
  // size field.
  const int limit = std::min(CTavikApp::InchToTenthMm(float(plat::ParseDouble(m_strVertical) * 0.5)),
                             CTavikApp::InchToTenthMm(float(plat::ParseDouble(m_strHorizontal) * 0.5)));
  if (size < 10 || size > limit - 20) return refuse(IDC_SIZE);
  // The width is read by its leading digits, as the object takes it ("75%" is 75).
  const long long width = plat::ParseInt(m_strWidthPercent);
  if (width < 1 || width > 32000) return refuse(IDC_WIDTH);
  const int spacing = CTavikApp::InchToHundredthMm(float(plat::ParseDouble(m_strTextSpacing)));
  if (spacing < 0 || spacing > 320000) return refuse(IDC_SPACING);
  // Any whole number of degrees is accepted and brought into 0 to 359: -30 becomes 330, and 725
  // becomes 5. The field shows the result after the final UpdateData.
  int rotation = int(plat::ParseInt(m_strRotation) % 360);
  if (rotation < 0) rotation += 360;
  m_strRotation = plat::Format(u"%d", rotation);
  const int offset = TenthMm(m_strOffset);
  if (offset < 0) return refuse(IDC_OFFSET);
  // The offset must stay below half the character size: for a size of 100, 49 passes and 50 is
  // refused. The product is taken in 64 bits so that a huge offset cannot overflow.
  if (2LL * offset >= size) return refuse(IDC_OFFSET, IDS_OFFSET_TOO_LARGE);
  if (m_nStartAngle < 0 || m_nStartAngle > 359) return refuse(IDC_START, IDS_ANGLE_RANGE);
  if (m_nEndAngle < 0 || m_nEndAngle > 359) return refuse(IDC_END, IDS_ANGLE_RANGE);
  if (m_nStartAngle == m_nEndAngle) return refuse(IDC_END, IDS_EQUAL_ANGLES);
  // The trial call can still turn the values down; the dialog then stays open and the second call
  // is not made. Without a callback both calls are skipped and the values count as accepted.
  if (m_apply && !m_apply(true)) {
    plat::MessageBoxById(IDS_CANNOT_DISPLAY, plat::MB_OK, this);
    return false;
  }
  if (m_apply) m_apply(false);
  if (auto* w = GetDlgItem(IDC_APPLY)) w->EnableWindow(false);
  // The focus goes to OK because the Apply button, which may have had it, has just been disabled.
  GotoDlgCtrl(plat::IDOK);
  // Shows the values as they were accepted, such as the reduced rotation. The guard keeps this
  // from enabling Apply again.
  exchanging_ = true;
  UpdateData(false);
  exchanging_ = false;
  return true;
}

void CArcTextDlg::OnOK() {
  // A refused value leaves the dialog open, with the focus where ApplySettings put it.
  if (ApplySettings()) EndDialog(plat::IDOK);
}

#include "design/document/dialogs/rect_dlg.h"

#include <algorithm>

#include "design/shell/tavik_app.h"
#include "platform/base/text.h"
#include "platform/system/resources.h"
#include "platform/ui/message_box.h"

CRectDlg::CRectDlg(plat::Window* parent) : plat::Dialog(IDD, parent) {}

const plat::CommandMap& CRectDlg::GetCommandMap() const {
  static const plat::CommandMap map(&plat::Dialog::GetCommandMap(), {
      plat::on::Control(IDC_NO_INTERNAL_LINE, plat::BN_CLICKED, &CRectDlg::OnNoInternalLine),
      plat::on::Control(IDC_PERFECT_CIRCLE, plat::BN_CLICKED, &CRectDlg::OnPerfectCircle),
      plat::on::Notify(IDC_LINE_WIDTH_SPIN, plat::UDN_DELTAPOS, &CRectDlg::OnDeltaposLineWidthSpin),
  });
  return map;
}

void CRectDlg::DoDataExchange(plat::DataExchange& dx) {
  dx.Text(IDC_HEIGHT, m_fHeight);
  dx.MinMax(m_fHeight, 0.0f, 125.98f);
  dx.Text(IDC_WIDTH, m_fWidth);
  dx.MinMax(m_fWidth, 0.0f, 125.98f);
  dx.Text(IDC_ROTATION, m_nRotation);
  dx.MinMax(m_nRotation, -9999999, 9999999);
  dx.Text(IDC_RADIUS, m_fCircleRadius);
  dx.MinMax(m_fCircleRadius, 0.0f, 125.98f);
  dx.Text(IDC_LINE_WIDTH, m_fLineWidth);
  dx.MinMax(m_fLineWidth, 0.01f, 125.98f);
  dx.Check(IDC_NO_INTERNAL_LINE, m_bNoInternalLine);
  dx.Check(IDC_PERFECT_CIRCLE, m_bPerfectCircle);
  dx.Text(IDC_LENGTH, m_fLength);
  dx.MinMax(m_fLength, 0.0f, 125.98f);
  dx.Check(IDC_FIX_POSITION, m_bFixPosition);
  dx.Check(IDC_CMYK_PRINT, m_bCmykPrint);
}

float CRectDlg::EditNumber(unsigned id) const { return float(plat::ParseDouble(GetDlgItemText(id))); }

void CRectDlg::ArrangeForLine() {
  auto place = [this](unsigned id) { return GetDlgItem(id)->GetWindowRect(); };
  auto moveTo = [this](unsigned id, const plat::Rect& r) { GetDlgItem(id)->MoveWindow(r); };
  const plat::Rect radiusLabel = place(IDC_RADIUS_LABEL), radius = place(IDC_RADIUS), radiusUnit = place(IDC_RADIUS_UNIT);
  const plat::Rect heightLabel = place(IDC_HEIGHT_LABEL), height = place(IDC_HEIGHT), heightUnit = place(IDC_HEIGHT_UNIT);
  auto atHeightOf = [](plat::Rect r, const plat::Rect& row) {
    r.Offset(0, row.top - r.top);
    return r;
  };
  // The radius row goes down to the height row's level; rotation takes the radius row's place.
  moveTo(IDC_RADIUS_LABEL, atHeightOf(radiusLabel, heightLabel));
  moveTo(IDC_RADIUS, atHeightOf(radius, height));
  moveTo(IDC_RADIUS_UNIT, atHeightOf(radiusUnit, heightUnit));
  moveTo(IDC_ROTATION_LABEL, radiusLabel);
  moveTo(IDC_ROTATION, radius);
  moveTo(IDC_ROTATION_UNIT, radiusUnit);
  // The line width takes the height row's place.
  moveTo(IDC_LINE_WIDTH_LABEL2, heightLabel);
  moveTo(IDC_LINE_WIDTH, height);
  moveTo(IDC_LINE_WIDTH_UNIT, heightUnit);
  SetTabOrder({plat::IDOK, plat::IDCANCEL, IDC_LENGTH, IDC_ROTATION, IDC_LINE_WIDTH, IDC_RADIUS, IDC_CMYK_PRINT,
               IDC_FIX_POSITION});
}

bool CRectDlg::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  SetWindowText(m_strTitle);

  auto hide = [this](std::initializer_list<unsigned> ids) {
    for (unsigned id : ids)
      if (auto* c = GetDlgItem(id)) c->ShowWindow(plat::SW_HIDE);
  };
  const auto lengthRow = {IDC_LENGTH_LABEL, IDC_LENGTH, IDC_LENGTH_UNIT};
  const auto radiusRow = {IDC_RADIUS_LABEL, IDC_RADIUS, IDC_RADIUS_UNIT};
  switch (m_nShapeKind) {
    case 0:
      hide(radiusRow);
      hide({IDC_PERFECT_CIRCLE, IDC_LINE_WIDTH_LABEL2});
      hide(lengthRow);
      break;
    case 1:
      hide({IDC_PERFECT_CIRCLE, IDC_LINE_WIDTH_LABEL2});
      hide(lengthRow);
      break;
    case 2:
      hide(radiusRow);
      hide({IDC_LINE_WIDTH_LABEL2});
      hide(lengthRow);
      break;
    case 3:
      hide({IDC_WIDTH_LABEL, IDC_WIDTH, IDC_WIDTH_UNIT, IDC_HEIGHT_LABEL, IDC_HEIGHT, IDC_HEIGHT_UNIT,
            IDC_PERFECT_CIRCLE, IDC_LINE_WIDTH_LABEL, IDC_NO_INTERNAL_LINE, IDC_LINE_WIDTH_SPIN});
      ArrangeForLine();
      break;
  }

  GetDlgItem(IDC_LINE_WIDTH)->EnableWindow(m_nShapeKind == 3 || IsDlgButtonChecked(IDC_NO_INTERNAL_LINE) == 0);

  SetDlgItemText(IDC_HEIGHT, plat::Format(u"%.2f", m_fHeight));
  SetDlgItemText(IDC_WIDTH, plat::Format(u"%.2f", m_fWidth));
  SetDlgItemText(IDC_RADIUS, plat::Format(u"%.2f", m_fCircleRadius));
  SetDlgItemText(IDC_LINE_WIDTH, plat::Format(u"%.2f", m_fLineWidth));
  if (m_bPerfectCircle) OnPerfectCircle();

  if (m_documentModelFlags & Flags(ModelBit::QT1AR, ModelBit::QT2AR))
    SetDlgItemText(IDC_NO_INTERNAL_LINE, plat::ProgramResources().String(IDS_FILL_IN));

  if (auto* spin = Item<plat::SpinButton>(IDC_LINE_WIDTH_SPIN)) spin->SetRange(0, 3200);

  SetDlgItemText(IDC_LENGTH, plat::Format(u"%.2f", m_fLength));
  m_nLengthTenths = int(m_fLength * 10);

  if (!IsCmykModel(m_modelFlags) || m_documentModelFlags == Flag(ModelBit::ZK2A)) hide({IDC_CMYK_PRINT});
  return true;
}

void CRectDlg::OnNoInternalLine() {
  GetDlgItem(IDC_LINE_WIDTH)->EnableWindow(IsDlgButtonChecked(IDC_NO_INTERNAL_LINE) == 0);
}

void CRectDlg::OnPerfectCircle() {
  const float side = std::min(EditNumber(IDC_HEIGHT), EditNumber(IDC_WIDTH));
  SetDlgItemText(IDC_HEIGHT, plat::Format(u"%.2f", side));
  SetDlgItemText(IDC_WIDTH, plat::Format(u"%.2f", side));
}

void CRectDlg::OnDeltaposLineWidthSpin(plat::Notification& note) {
  float v = EditNumber(IDC_LINE_WIDTH) + float(note.delta) / 100.0f;
  v = std::clamp(v, 0.01f, 125.98f);
  const std::u16string text = plat::Format(u"%.2f", v);
  m_fLineWidth = float(plat::ParseDouble(text));
  SetDlgItemText(IDC_LINE_WIDTH, text);
  note.result = 0;
}

void CRectDlg::OnOK() {
  const float oldLength = m_fLength;
  if (!UpdateData(true)) return;

  m_nRotation %= 360;
  if (m_nRotation < 0) m_nRotation += 360;
  SetDlgItemText(IDC_ROTATION, plat::Format(u"%d", m_nRotation));

  // A line keeps its direction and takes the new length. A line that had no length has no
  // direction to keep, so its size is left as it is rather than scaled by an infinite ratio.
  if (m_nShapeKind == 3 && int(m_fLength * 10) != m_nLengthTenths && oldLength > 0) {
    const float ratio = m_fLength / oldLength;
    m_fHeight *= ratio;
    m_fWidth *= ratio;
    SetDlgItemText(IDC_HEIGHT, plat::Format(u"%.2f", m_fHeight));
    SetDlgItemText(IDC_WIDTH, plat::Format(u"%.2f", m_fWidth));
  }

  int w = CTavikApp::InchToTenthMm(m_fWidth);
  int h = CTavikApp::InchToTenthMm(m_fHeight);
  if (m_bPerfectCircle) w = h = std::min(w, h);
  const plat::Rect r{m_rcBase.left, m_rcBase.top, m_rcBase.left + w, m_rcBase.top + h};
  const int angle = m_nRotation == 0 ? 0 : 360 - m_nRotation;
  bool inRange;
  if (m_isInCoordinateRange) {
    inRange = m_isInCoordinateRange(r, angle);
  } else {
    auto in = [](int v) { return v >= -32000 && v <= 32000; };
    inRange = in(r.left) && in(r.right) && in(r.top) && in(r.bottom);
  }
  if (inRange) {
    EndDialog(plat::IDOK);
    return;
  }
  plat::MessageBoxById(IDS_CANNOT_DISPLAY_SIZE, plat::MB_OK, this);
  GotoDlgCtrl(IDC_WIDTH);
}

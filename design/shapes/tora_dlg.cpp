// The warning stripe's properties dialog: values shown with two decimals, the colour lists the
// model offers, the cut frame's boxes enabled as far as the auto-border and rounded-corner boxes
// allow (none on a page printed in strips), and OK's coordinate-range check.
#include "design/shapes/tora_dlg.h"

#include <algorithm>

#include "design/shell/dialogs/color_combo.h"
#include "design/shapes/draw_tora.h"
#include "design/shell/tavik_app.h"
#include "platform/base/text.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"

namespace {

// The colours both lists offer, in their order; the model drops some of them.
constexpr int kStripeColors[] = {1, 8, 2, 3, 7, 4, 5, 6, 9, 10, 38, 39, 40, 0};

}  // namespace

// Moves a stripe's values between the dialog's members and its controls, and keeps the controls
// consistent while the user edits. The caller fills the members first; OnInitDialog then formats
// the texts, builds the colour lists and sets which boxes are enabled. The two click handlers
// repeat that enabling as the check boxes change. OnOK reads everything back, checks the resulting
// rectangle against the stripe and closes the dialog only if it fits.
CToraDlg::CToraDlg(plat::Window* parent) : plat::Dialog(IDD, parent) {}

CToraDlg::~CToraDlg() = default;

const plat::CommandMap& CToraDlg::GetCommandMap() const {
  // Built once and chained to the base dialog's map, which still handles the other commands.
  static const plat::CommandMap map(&plat::Dialog::GetCommandMap(), {
      plat::on::Control(IDC_AUTO_BORDER_CUT, plat::BN_CLICKED, &CToraDlg::OnAutoBorderCut),
      plat::on::Control(IDC_ROUNDED_CORNERS, plat::BN_CLICKED, &CToraDlg::OnRoundedCorners),
  });
  return map;
}

void CToraDlg::DoDataExchange(plat::DataExchange& dx) {
  dx.Text(IDC_WIDTH, m_fWidth);
  // The limits are in inches: 0.04 is 10.16 tenths of a millimetre and 78.74 is 19999.96, about
  // the stripe's own 10 to 20000 units.
  dx.MinMax(m_fWidth, 0.04f, 78.74f);
  dx.Text(IDC_HEIGHT, m_fHeight);
  dx.MinMax(m_fHeight, 0.04f, 78.74f);
  dx.Text(IDC_STRIPE_WIDTH, m_fStripeWidth);
  dx.MinMax(m_fStripeWidth, 0.04f, 19.68f);
  dx.Text(IDC_ROTATION, m_nRotation);
  // Wide on purpose of any whole number of turns; OnOK folds the angle into 0 to 359.
  dx.MinMax(m_nRotation, -9999999, 9999999);
  dx.Radio(IDC_DIAGONAL, m_nPattern);
  dx.Check(IDC_FIX_POSITION, m_bFixPosition);
  dx.Check(IDC_AUTO_BORDER_CUT, m_bAutoBorderCut);
  dx.Check(IDC_CMYK_PRINT, m_bCmykPrint);
  dx.Text(IDC_SPACING_WIDTH, m_fSpacingWidth);
  dx.MinMax(m_fSpacingWidth, -1.96f, 1.96f);
  dx.Text(IDC_SPACING_HEIGHT, m_fSpacingHeight);
  dx.MinMax(m_fSpacingHeight, -1.96f, 1.96f);
  dx.Check(IDC_ROUNDED_CORNERS, m_bRoundedCorners);
  dx.Text(IDC_CIRCLE_RADIUS, m_fCircleRadius);
  dx.MinMax(m_fCircleRadius, 0.0f, 39.37f);
}

void CToraDlg::Enable(unsigned id, bool enable) {
  if (auto* c = GetDlgItem(id)) c->EnableWindow(enable);
}

// Used on boxes about to be disabled. DoDataExchange checks their ranges even then, so a bad
// number left there would block OK in a box the user cannot edit. A spacing of 5 becomes "1.96".
void CToraDlg::ClampText(unsigned id, float min, float max) {
  const float v = std::clamp(float(plat::ParseDouble(GetDlgItemText(id))), min, max);
  SetDlgItemText(id, plat::Format(u"%.2f", v));
}

bool CToraDlg::OnInitDialog() {
  // The base call comes first so that the two-decimal texts set after it are the ones that stay.
  plat::Dialog::OnInitDialog();
  SetDlgItemText(IDC_HEIGHT, plat::Format(u"%.2f", m_fHeight));
  SetDlgItemText(IDC_WIDTH, plat::Format(u"%.2f", m_fWidth));
  SetDlgItemText(IDC_STRIPE_WIDTH, plat::Format(u"%.2f", m_fStripeWidth));
  SetDlgItemText(IDC_SPACING_WIDTH, plat::Format(u"%.2f", m_fSpacingWidth));
  SetDlgItemText(IDC_SPACING_HEIGHT, plat::Format(u"%.2f", m_fSpacingHeight));
  SetDlgItemText(IDC_CIRCLE_RADIUS, plat::Format(u"%.2f", m_fCircleRadius));

  if (auto* box = Item<plat::ComboBox>(IDC_COLOR1)) {
    m_color1List = std::make_unique<CColorComboBox>(*box);
    m_color1List->SetColors(kStripeColors, m_nColor1);
  }
  if (auto* box = Item<plat::ComboBox>(IDC_COLOR2)) {
    m_color2List = std::make_unique<CColorComboBox>(*box);
    m_color2List->SetColors(kStripeColors, m_nColor2);
  }

  // The order matters: the strip layout disables the auto-border box too, so its handler cannot
  // enable the rest again by a click.
  if (m_nLayout == 1) {
    for (unsigned id : {IDC_AUTO_BORDER_CUT, IDC_SPACING_WIDTH, IDC_SPACING_HEIGHT, IDC_ROUNDED_CORNERS,
                        IDC_CIRCLE_RADIUS})
      Enable(id, false);
  } else if (m_bAutoBorderCut == 0) {
    for (unsigned id : {IDC_SPACING_WIDTH, IDC_SPACING_HEIGHT, IDC_ROUNDED_CORNERS, IDC_CIRCLE_RADIUS})
      Enable(id, false);
  } else if (m_bRoundedCorners == 0) {
    Enable(IDC_CIRCLE_RADIUS, false);
  }
  if (!IsCmykModel(m_modelFlags) || m_nOutputMode == 2) {
    // Hidden, but still exchanged, so the flag's value passes through unchanged.
    if (auto* box = GetDlgItem(IDC_CMYK_PRINT)) box->ShowWindow(plat::SW_HIDE);
  }
  return true;
}

void CToraDlg::OnAutoBorderCut() {
  if (IsDlgButtonChecked(IDC_AUTO_BORDER_CUT) != 0) {
    Enable(IDC_SPACING_WIDTH, true);
    Enable(IDC_SPACING_HEIGHT, true);
    Enable(IDC_ROUNDED_CORNERS, true);
    if (IsDlgButtonChecked(IDC_ROUNDED_CORNERS) != 0) {
      Enable(IDC_CIRCLE_RADIUS, true);
    } else {
      ClampText(IDC_CIRCLE_RADIUS, 0.0f, 1.96f);
      Enable(IDC_CIRCLE_RADIUS, false);
    }
    return;
  }
  ClampText(IDC_SPACING_WIDTH, -1.96f, 1.96f);
  Enable(IDC_SPACING_WIDTH, false);
  ClampText(IDC_SPACING_HEIGHT, -1.96f, 1.96f);
  Enable(IDC_SPACING_HEIGHT, false);
  Enable(IDC_ROUNDED_CORNERS, false);
  ClampText(IDC_CIRCLE_RADIUS, 0.0f, 19.68f);
  Enable(IDC_CIRCLE_RADIUS, false);
}

void CToraDlg::OnRoundedCorners() {
  if (IsDlgButtonChecked(IDC_ROUNDED_CORNERS) != 0) {
    Enable(IDC_CIRCLE_RADIUS, true);
    return;
  }
  ClampText(IDC_CIRCLE_RADIUS, 0.0f, 19.68f);
  Enable(IDC_CIRCLE_RADIUS, false);
}

void CToraDlg::OnOK() {
  if (!UpdateData(true)) return;
  // The remainder keeps its sign, hence the second step: -30 becomes 330, 750 becomes 30.
  m_nRotation %= 360;
  if (m_nRotation < 0) m_nRotation += 360;
  UpdateData(false);
  if (m_pTora != nullptr) {
    const plat::Rect& base = m_pTora->m_rcBase;
    // The top left corner stays; the new size moves the right and bottom edges.
    const plat::Rect proposed{base.left, base.top, base.left + CTavikApp::InchToTenthMm(m_fWidth),
                              base.top + CTavikApp::InchToTenthMm(m_fHeight)};
    // The dialog's angle runs clockwise, so its complement is passed: 90 gives 270, and 0 gives
    // 360.
    if (!m_pTora->IsInCoordinateRange(proposed, m_pTora->m_ptCenter.x, m_pTora->m_ptCenter.y, 360 - m_nRotation)) {
      plat::MessageBoxById(IDS_CANNOT_DISPLAY_SIZE, plat::MB_OK, this);
      GotoDlgCtrl(IDC_WIDTH);
      return;
    }
  }
  auto chosen = [this](unsigned id, int& color) {
    auto* box = Item<plat::ComboBox>(id);
    if (box == nullptr) return;
    // The colour comes from the item's data, not its position, because the model may drop entries.
    // With nothing selected the old colour stays.
    if (const int at = box->GetCurSel(); at >= 0) color = int(box->GetItemData(at));
  };
  chosen(IDC_COLOR1, m_nColor1);
  chosen(IDC_COLOR2, m_nColor2);
  EndDialog(plat::IDOK);
}

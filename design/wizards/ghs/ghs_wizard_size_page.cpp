// The GHS wizard's size page.
#include "design/wizards/ghs/ghs_wizard_size_page.h"

#include "design/shell/tavik_app.h"
#include "design/wizards/ghs/ghs_wizard_dlg.h"
#include "platform/base/text.h"
#include "platform/ui/controls.h"
#include "platform/ui/ui_types.h"

// Lets the user type the label's height or width and switch rounded corners, then applies both to
// the label. Typing in one box rewrites the other from the layout's aspect ratio, but that changes
// only the texts. The label itself changes in `ApplySize`, reached when the focus leaves the two
// boxes for another control, on Return, or by a click on the switch. `m_layout` holds the last
// layout read or accepted and supplies the ratio. The switch looks set here also serve the
// pictogram page.
void SetGhsSwitchLooks(CCustomCheckButton& button) {
  const auto look = [](COLORREF text, COLORREF fill, unsigned bitmap) {
    ButtonTextStyle style;
    style.font.lfHeight = plat::ParseInt(CTavikApp::LoadStringRes(CGhsWizardPageBase::kStrButtonHeight));
    style.font.lfWeight = 600;
    style.font.SetFaceName(CTavikApp::LoadStringRes(CGhsWizardPageBase::kStrFontFace));
    style.format = 0x11;  // centred, broken into lines
    style.textColor = text;
    style.background = fill;
    style.bitmapId = bitmap;
    return style;
  };
  button.SetStateLook(CCustomCheckButton::kUnchecked, look(0x707070, 0xDEDEDE, 672));
  button.SetStateLook(CCustomCheckButton::kChecked, look(0xFFFFFF, 0x46A45F, 673));
  // The disabled look uses the same bitmap as the unchecked one, 672; only its colours differ.
  button.SetStateLook(CCustomCheckButton::kCheckDisabled, look(0xFFFFFF, 0x646464, 672));
}

CGhsWizardSizePage::CGhsWizardSizePage() : CGhsWizardPageBase(IDD) {
  m_toolTips[IDC_SIZE_TIP] = CTavikApp::LoadStringRes(kStrSizeTip);
  m_toolTips[IDC_ROUNDED_TIP] = CTavikApp::LoadStringRes(kStrRoundedTip);
}

const plat::CommandMap& CGhsWizardSizePage::GetCommandMap() const {
  using P = CGhsWizardSizePage;
  // The ranges work because the ids of the two boxes, 6900 and 6901, are neighbours. Moved apart,
  // they would take in the controls between them.
  static const plat::CommandMap map(
      &CGhsWizardPageBase::GetCommandMap(),
      {
          plat::on::ControlRange(IDC_HEIGHT, IDC_WIDTH, plat::EN_CHANGE, &P::OnSideChange),
          plat::on::ControlRange(IDC_HEIGHT, IDC_WIDTH, plat::EN_KILLFOCUS, &P::OnSideKillFocus),
          plat::on::Control(IDC_ROUNDED, plat::BN_CLICKED, &P::OnRoundedClicked),
      });
  return map;
}

void CGhsWizardSizePage::InitPage() {
  SetGhsSwitchLooks(m_rounded);
  m_rounded.Attach(Item<plat::Button>(IDC_ROUNDED));
  for (unsigned id : {IDC_HEIGHT, IDC_WIDTH})
    if (auto* box = Item<plat::Edit>(id)) box->SetLimitText(kInputLimit);
  SetDlgItemText(IDC_EXPLANATION, CTavikApp::LoadStringRes(kStrExplanation));
  ReadLayoutFromWizard();
}

void CGhsWizardSizePage::SetupFonts() {
  CGhsWizardPageBase::SetupFonts();
  for (unsigned id : {IDC_LABEL_DIMENSIONS, IDC_HEIGHT_CAPTION, IDC_WIDTH_CAPTION, IDC_ROUNDED_CAPTION})
    ApplyFont(id, PageFont::Caption);
  ApplyFont(IDC_EXPLANATION, PageFont::Explanation);
  ApplyFont(IDC_HEIGHT, PageFont::Input);
  ApplyFont(IDC_WIDTH, PageFont::Input);
}

void CGhsWizardSizePage::ReadLayoutFromWizard() {
  // Without a frame or a layout the boxes keep their texts, and only the switch is set, from what
  // `m_layout` holds.
  if (m_pWizard == nullptr || m_pWizard->m_builder.GetLayout(&m_layout, false) != 1) {
    m_rounded.SetChecked(m_layout.IsRounded() != 0);
    return;
  }
  int width = 0, height = 0;
  m_layout.GetSize(&width, &height);
  ShowSide(IDC_HEIGHT, GhsInchText(height));
  ShowSide(IDC_WIDTH, GhsInchText(width));
  m_rounded.SetChecked(m_layout.IsRounded() != 0);
}

void CGhsWizardSizePage::ShowSide(unsigned id, const std::u16string& text) {
  // Setting an edit's text raises EN_CHANGE before the call returns, so the flag must be up before
  // it and down right after it.
  m_bShowing = true;
  SetDlgItemText(id, text);
  m_bShowing = false;
}

void CGhsWizardSizePage::OnSideChange(unsigned id) {
  // Only the user's typing moves the other side; texts the page sets itself do not, or the two
  // boxes would round each other's text.
  plat::Control* box = GetDlgItem(id);
  // A change is dropped when the focus is on something other than this box; when no window has the
  // focus it is still taken.
  if (m_bShowing || box == nullptr || (plat::Window::GetFocus() != nullptr && !box->HasFocus())) return;
  const std::u16string other =
      GhsOtherSideText(GetDlgItemText(id), m_layout.GetAspectRatio(), id == IDC_HEIGHT);
  // An empty result means there is nothing to show, and the other box stays as it is.
  if (!other.empty()) ShowSide(id == IDC_HEIGHT ? IDC_WIDTH : IDC_HEIGHT, other);
}

void CGhsWizardSizePage::OnSideKillFocus(unsigned id) {
  const plat::Window* focus = plat::Window::GetFocus();
  // Moving between the two boxes, or to another program, applies nothing.
  if (focus == nullptr || focus == GetDlgItem(id == IDC_HEIGHT ? IDC_WIDTH : IDC_HEIGHT)) return;
  ApplySize();
}

// The corners travel with the size, so the click does not reach the label while either box is
// empty.
void CGhsWizardSizePage::OnRoundedClicked() { ApplySize(); }

void CGhsWizardSizePage::ApplySize() {
  const std::u16string heightText = GetDlgItemText(IDC_HEIGHT), widthText = GetDlgItemText(IDC_WIDTH);
  if (heightText.empty() || widthText.empty() || m_pWizard == nullptr) return;
  // The work is done on a copy. If the height does not fit or the builder refuses the layout,
  // `m_layout` stays as it was and the frame is not refreshed.
  GhsLayoutArea layout = m_layout;
  layout.SetRoundedFromCorners(m_rounded.GetChecked() ? 1 : 0, m_rounded.GetChecked() ? 1 : 0);
  // Only the height is applied: the width follows from the aspect ratio.
  const int height = CTavikApp::InchToTenthMm(float(plat::ParseDouble(heightText)));
  // The height is in tenths of a millimetre: "4" inches gives 4 * 254 = 1016. The width's text is
  // only tested for being empty; its number is not read.
  if (!layout.FitToHeight(height, m_pWizard->m_builder.m_pResultDocument)) return;
  if (m_pWizard->m_builder.SetLayout(layout) != 1) return;
  m_layout = layout;
  m_pWizard->RefreshCurrent();
}

bool CGhsWizardSizePage::PreTranslateKey(int virtualKey) {
  // Return does not move the focus, so the size is applied here. The key still goes on to the base
  // class.
  if (virtualKey == plat::VK_RETURN) ApplySize();
  return CGhsWizardPageBase::PreTranslateKey(virtualKey);
}

void CGhsWizardSizePage::OnBack() {
  // Any answer but 2 goes on to the previous step. The base's command map leads here because
  // `OnBack` is virtual.
  if (m_pWizard == nullptr || m_pWizard->ConfirmLeaveTemplate() == 2) return;  // 2: the user stays
  CGhsWizardPageBase::OnBack();
}

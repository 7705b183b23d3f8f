// The GHS wizard's start page.
#include "design/wizards/ghs/ghs_wizard_start_page.h"

#include "design/shell/tavik_app.h"
#include "design/wizards/ghs/ghs_wizard_dlg.h"

// Offers the wizard's two beginnings, a new label or a saved template, and passes each click to
// the frame, which does the work. The page keeps no choice of its own and does not change the step
// itself.
PageButtonLooks GhsLargeButtonLooks(unsigned id, COLORREF text, unsigned bitmap, unsigned format) {
  // These buttons have no look of their own under the pointer: it stays the released one.
  const PageButtonLooks::Look normal{text, 0xDEDEDE, bitmap};
  return {id, normal, normal, normal, {0x969696, 0x646464, bitmap}, format};
}

CGhsWizardStartPage::CGhsWizardStartPage() : CGhsWizardPageBase(IDD) {
  m_toolTips[IDC_HELP_MARK] = CTavikApp::LoadStringRes(kStrHelp);
}

const plat::CommandMap& CGhsWizardStartPage::GetCommandMap() const {
  static const plat::CommandMap map(
      &CGhsWizardPageBase::GetCommandMap(),
      {
          plat::on::Control(IDC_CREATE_NEW, plat::BN_CLICKED, &CGhsWizardStartPage::OnCreateNew),
          plat::on::Control(IDC_LOAD_USER_TEMPLATE, plat::BN_CLICKED, &CGhsWizardStartPage::OnLoadUserTemplate),
      });
  return map;
}

// The text needs the created control, so it is set here and not in the constructor.
void CGhsWizardStartPage::InitPage() { SetDlgItemText(IDC_EXPLANATION, CTavikApp::LoadStringRes(kStrExplanation)); }

void CGhsWizardStartPage::SetupFonts() {
  CGhsWizardPageBase::SetupFonts();
  // Must follow the base call, whose page-wide body font would otherwise replace this one.
  ApplyFont(IDC_EXPLANATION, PageFont::Explanation);
}

std::vector<PageButtonLooks> CGhsWizardStartPage::ButtonLooks() const {
  // Starting from the base list keeps the looks of Previous and Next; the two large buttons are
  // added behind them.
  std::vector<PageButtonLooks> looks = CGhsWizardPageBase::ButtonLooks();
  looks.push_back(GhsLargeButtonLooks(IDC_CREATE_NEW, 0x707070, 695, 0x15));
  looks.push_back(GhsLargeButtonLooks(IDC_LOAD_USER_TEMPLATE, 0x707070, 667, 0x15));
  return looks;
}

void CGhsWizardStartPage::OnCreateNew() {
  if (m_pWizard != nullptr) m_pWizard->StartNewLabel();
}

void CGhsWizardStartPage::OnLoadUserTemplate() {
  if (m_pWizard != nullptr) m_pWizard->LoadUserTemplate();
}

// The safety-sign wizard's start page.
#include "design/wizards/signs/safety/safety_start_page.h"

#include "design/wizards/signs/safety/safety_wizard_dlg.h"

// Sends the page's three choices on to the wizard: each click runs a handler that calls one wizard
// method, and no choice is stored here. ButtonLooks adds this page's buttons to the base page's
// list, and the command map extends the base map in the same way.
void CSafetySignStartPage::InitPage() { SetPageToolTips({{IDC_TIP_ANCHOR, kTipText}}); }

std::vector<PageButtonLooks> CSafetySignStartPage::ButtonLooks() const {
  std::vector<PageButtonLooks> looks = CSafetySignPageBase::ButtonLooks();
  // These never show a hot look.
  for (const auto& [id, picture] : {std::pair{IDC_SYMBOL, 383u}, {IDC_MARKING, 382u}, {IDC_USER_TEMPLATE, 385u}}) {
    const PageButtonLooks::Look normal{0x707070, 0xDEDEDE, picture};
    looks.push_back({id, normal, normal, normal, {0x969696, 0x646464, picture}, 0x15, false});
  }
  return looks;
}

const plat::CommandMap& CSafetySignStartPage::GetCommandMap() const {
  using P = CSafetySignStartPage;
  // Static, so the map is built on the first call and shared by every instance of the page; it
  // holds member pointers, not a particular page.
  static const plat::CommandMap map(&CSafetySignPageBase::GetCommandMap(),
                                    {
                                        plat::on::Control(IDC_SYMBOL, plat::BN_CLICKED, &P::OnSymbolSign),
                                        plat::on::Control(IDC_MARKING, plat::BN_CLICKED, &P::OnMarking),
                                        plat::on::Control(IDC_USER_TEMPLATE, plat::BN_CLICKED, &P::OnUserTemplate),
                                    });
  return map;
}

void CSafetySignStartPage::OnSymbolSign() {
  // A page without a wizard ignores the click; the other two handlers do the same.
  if (m_pWizard != nullptr) m_pWizard->ShowSymbolFirstStep();
}

void CSafetySignStartPage::OnMarking() {
  if (m_pWizard != nullptr) m_pWizard->ShowMarkingFirstStep();
}

void CSafetySignStartPage::OnUserTemplate() {
  if (m_pWizard != nullptr) m_pWizard->LoadUserTemplate();
}

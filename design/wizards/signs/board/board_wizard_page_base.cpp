// The board wizard's page base.
#include "design/wizards/signs/board/board_wizard_page_base.h"

#include "design/wizards/signs/board/board_wizard_dlg.h"
#include "platform/ui/message_box.h"

// Turns clicks on a page's buttons into calls on the wizard frame, which does the step changes and
// the closing itself. The frame is null until SetWizard supplies it, and until then Next and Back
// do nothing.
CBoardWizardPageBase::CBoardWizardPageBase(unsigned templateId, plat::Window* parent)
    : CWizardPageBase(templateId, parent) {}

const plat::CommandMap& CBoardWizardPageBase::GetCommandMap() const {
  // Built once and shared by all pages; the handlers are virtual, so a derived page's override
  // runs through these same entries.
  static const plat::CommandMap map(
      &plat::Dialog::GetCommandMap(),
      {
          plat::on::Control(IDC_NEXT, plat::BN_CLICKED, &CBoardWizardPageBase::OnNext),
          plat::on::Control(IDC_BACK, plat::BN_CLICKED, &CBoardWizardPageBase::OnBack),
          plat::on::Control(IDC_RECOMMENDED, plat::BN_CLICKED, &CBoardWizardPageBase::OnRecommendedSettings),
          plat::on::Control(IDC_PLACE, plat::BN_CLICKED, &CBoardWizardPageBase::OnPlaceInLayout),
      });
  return map;
}

void CBoardWizardPageBase::OnNext() {
  if (m_pWizard != nullptr) m_pWizard->ShowNextStep();
}

void CBoardWizardPageBase::OnBack() {
  if (m_pWizard != nullptr) m_pWizard->ShowPreviousStep();
}

void CBoardWizardPageBase::OnPlaceInLayout() {
  const int answer = plat::MessageBoxById(kMsgPlaceQuestion, plat::MB_YESNOCANCEL, this);
  if (answer == plat::IDCANCEL || answer == plat::IDYES) return;
  // Reached for any answer but Yes or Cancel; without a frame the question is still asked, but
  // nothing closes.
  if (m_pWizard != nullptr) m_pWizard->CloseAndRefresh();
}

std::vector<PageButtonLooks> CBoardWizardPageBase::ButtonLooks() const { return NavigationButtonLooks(); }

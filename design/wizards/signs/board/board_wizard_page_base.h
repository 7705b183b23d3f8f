#pragma once
// The construction-board wizard's page base: the wizards' page look with its Next, Back and
// Recommended Settings buttons, the question before the board is placed, and the frame it
// belongs to.

#include <vector>

#include "design/wizards/page_base/wizard_page_base.h"

class CBoardWizardDlg;

class CBoardWizardPageBase : public CWizardPageBase {
 public:
  static constexpr unsigned IDC_TITLE = 2481;
  static constexpr unsigned IDC_PLACE = 2508;
  static constexpr unsigned kMsgPlaceQuestion = 2948;

  CBoardWizardPageBase(unsigned templateId, plat::Window* parent = nullptr);

  void SetWizard(CBoardWizardDlg* wizard) { m_pWizard = wizard; }

  virtual void OnNext();
  virtual void OnBack();
  virtual void OnRecommendedSettings() {}
  // Yes and Cancel leave the wizard open; No ends it as placed.
  virtual void OnPlaceInLayout();

  std::vector<PageButtonLooks> ButtonLooks() const override;
  unsigned TitleId() const override { return IDC_TITLE; }
  const plat::CommandMap& GetCommandMap() const override;

 protected:
  CBoardWizardDlg* m_pWizard = nullptr;
};

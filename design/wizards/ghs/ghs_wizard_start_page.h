#pragma once
// The GHS wizard's first step (dialog 551): a new label from the shipped templates, or one of the
// user's own templates loaded.

#include "design/wizards/ghs/ghs_wizard_page_base.h"

class CGhsWizardStartPage : public CGhsWizardPageBase {
 public:
  static constexpr unsigned IDD = 551;
  static constexpr unsigned IDC_CREATE_NEW = 6802;
  static constexpr unsigned IDC_LOAD_USER_TEMPLATE = 6807;
  static constexpr unsigned kStrExplanation = 44100;
  static constexpr unsigned kStrHelp = 44300;

  CGhsWizardStartPage();

  void InitPage() override;
  void SetupFonts() override;
  std::vector<PageButtonLooks> ButtonLooks() const override;
  const plat::CommandMap& GetCommandMap() const override;

  void OnCreateNew();
  void OnLoadUserTemplate();
};

// The looks of the pages' large picture buttons: grey on the page's grey with `bitmap`, the text
// `text` (released and pressed), greyed when disabled; DrawText flags `format`.
PageButtonLooks GhsLargeButtonLooks(unsigned id, COLORREF text, unsigned bitmap, unsigned format);

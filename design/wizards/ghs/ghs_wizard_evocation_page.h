#pragma once
// The GHS wizard's signal word page (dialog 556): the word the label's signal-word box holds,
// another word chosen in its place, its colour and whether the box is filled with it (inverse).
// Every change rewrites the box at once, so a second choice replaces the word of the first.

#include <memory>
#include <string>

#include "design/shell/dialogs/color_combo.h"
#include "design/shell/dialogs/custom_button.h"
#include "design/wizards/ghs/ghs_label_state.h"
#include "design/wizards/ghs/ghs_wizard_page_base.h"

class CGhsWizardEvocationPage : public CGhsWizardPageBase {
 public:
  static constexpr unsigned IDD = 556;
  static constexpr unsigned IDC_WORD = 6703, IDC_COLOR = 6702, IDC_INVERSE = 6701, IDC_INVERSE_CAPTION = 6700;
  static constexpr unsigned kStrTip = 44350;

  CGhsWizardEvocationPage();

  void InitPage() override;
  void SetupFonts() override;
  bool PreTranslateKey(int virtualKey) override;
  const plat::CommandMap& GetCommandMap() const override;

  // The label's signal word read and shown; false (nothing chosen) when the label has none.
  bool LoadSignalWord();
  // The word, colour and inverse flag chosen into the box's text and the label.
  void ApplySignalWord();

  GhsTextItem m_item;
  std::int32_t m_colorIndex = 0;

 private:
  CCustomCheckButton m_inverse;
  std::unique_ptr<CColorComboBox> m_colors;
};

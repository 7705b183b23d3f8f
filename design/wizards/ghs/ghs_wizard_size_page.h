#pragma once
// The GHS wizard's size page (dialog 553): the label's height and width in inches, the other side
// following the one typed so that the template's aspect ratio holds, and the rounded corners on
// or off. Applying hands the height to the layout area, which fixes the width and checks the
// limits, and the frame resizes the label.

#include <string>

#include "design/shell/dialogs/custom_button.h"
#include "design/wizards/ghs/ghs_layout_area.h"
#include "design/wizards/ghs/ghs_wizard_page_base.h"

class CGhsWizardSizePage : public CGhsWizardPageBase {
 public:
  static constexpr unsigned IDD = 553;
  static constexpr unsigned IDC_HEIGHT = 6900, IDC_WIDTH = 6901, IDC_ROUNDED = 2506;
  static constexpr unsigned IDC_LABEL_DIMENSIONS = 6904, IDC_HEIGHT_CAPTION = 6902, IDC_WIDTH_CAPTION = 6903,
                            IDC_ROUNDED_CAPTION = 2521, IDC_SIZE_TIP = 2439, IDC_ROUNDED_TIP = 2486;
  static constexpr int kInputLimit = 8;
  static constexpr unsigned kStrExplanation = 44120, kStrSizeTip = 44321, kStrRoundedTip = 44322;

  CGhsWizardSizePage();

  void InitPage() override;
  void SetupFonts() override;
  bool PreTranslateKey(int virtualKey) override;
  const plat::CommandMap& GetCommandMap() const override;
  // Previous leaves the chosen template only after the question 44802 (Cancel stays).
  void OnBack() override;

  void ReadLayoutFromWizard();
  // The height typed (and the corners) into the label; nothing without both sides.
  void ApplySize();

  GhsLayoutArea m_layout;

 private:
  // A side's text set by the page, which moves nothing.
  void ShowSide(unsigned id, const std::u16string& text);
  void OnSideChange(unsigned id);
  void OnSideKillFocus(unsigned id);
  void OnRoundedClicked();

  CCustomCheckButton m_rounded;
  bool m_bShowing = false;
};

// The three looks of the pages' on/off switches (unchecked, checked, disabled): a picture of the
// switch, the caption in the button font of strings 44810/44811.
void SetGhsSwitchLooks(CCustomCheckButton& button);

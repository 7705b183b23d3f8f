#pragma once
// The GHS wizard's pages that take one text of the label and its place in its text box: the
// substance name (554), the hazard statements (557), the precautionary statements (558), the
// supplier information (559) and the product identifier (560). One page design; each page names
// its dialog, text kind and strings. Every change goes into the label at once: a layout button,
// Enter, and the text box losing the focus (an emptied text is refused there with 44002).

#include <array>

#include "design/wizards/ghs/ghs_label_state.h"
#include "design/wizards/ghs/ghs_wizard_page_base.h"

class CGhsWizardTextPage : public CGhsWizardPageBase {
 public:
  static constexpr unsigned IDC_TEXT = 6403;
  // The layout buttons of the values 0 to 3: left, centre, right, spread over the width; top,
  // middle, bottom, spread over the height.
  static constexpr std::array<unsigned, 4> kHorizontalIds{6600, 6601, 6602, 6603};
  static constexpr std::array<unsigned, 4> kVerticalIds{6604, 6605, 6606, 6608};
  static constexpr std::array<unsigned, 4> kHorizontalPictures{679, 675, 680, 677};
  static constexpr std::array<unsigned, 4> kVerticalPictures{681, 676, 674, 678};
  static constexpr int kMaxText = 1000;
  static constexpr unsigned kMsgEmptyText = 44002;

  // The page's text kind, its explanation and the tip of the help mark (string ids).
  CGhsWizardTextPage(unsigned templateId, int kind, unsigned explanation, unsigned tip);

  void InitPage() override;
  void SetupFonts() override;
  bool OnEditReturn(unsigned id) override;
  const plat::CommandMap& GetCommandMap() const override;

  // The controls into the item, the item into the label, the preview redrawn.
  void ApplyTextItem();
  void OnTextKillFocus();

  GhsTextItem m_item;

 protected:
  // The explanation's text; the product identifier page takes its own from the text table.
  virtual std::u16string Explanation() const;

 private:
  void ShowItem();
  void ReadControls();
  void OnLayoutButton(unsigned id);

  unsigned m_explanationId;
};

class CGhsWizardNamePage : public CGhsWizardTextPage {
 public:
  static constexpr unsigned IDD = 554;
  CGhsWizardNamePage() : CGhsWizardTextPage(IDD, kGhsSubstanceName, 44130, 44330) {}
};

class CGhsWizardHarmfulnessPage : public CGhsWizardTextPage {
 public:
  static constexpr unsigned IDD = 557;
  CGhsWizardHarmfulnessPage() : CGhsWizardTextPage(IDD, kGhsHazardStatements, 44160, 44360) {}
};

class CGhsWizardCautionPage : public CGhsWizardTextPage {
 public:
  static constexpr unsigned IDD = 558;
  CGhsWizardCautionPage() : CGhsWizardTextPage(IDD, kGhsPrecautionaryStatements, 44170, 44370) {}
};

class CGhsWizardSupplierPage : public CGhsWizardTextPage {
 public:
  static constexpr unsigned IDD = 559;
  CGhsWizardSupplierPage() : CGhsWizardTextPage(IDD, kGhsSupplierInformation, 44180, 44380) {}
};

class CGhsWizardRemarksPage : public CGhsWizardTextPage {
 public:
  static constexpr unsigned IDD = 560;
  CGhsWizardRemarksPage() : CGhsWizardTextPage(IDD, kGhsProductIdentifier, 0, 44390) {}
  void InitPage() override;

 protected:
  std::u16string Explanation() const override;
};

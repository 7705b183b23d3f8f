#pragma once
// The safety-sign wizard's page base: the wizards' page look with the safety pages' grey statics
// and Meiryo page fonts, their Next, Back and Recommended Settings buttons, tooltips filled from
// string ids, and the frame the page belongs to. A page is made by the frame for one step, handed
// the frame and a copy of the sign's state, and destroyed at the next step change: whatever it
// keeps lives in the state and in the result document, which it changes only through the frame.
//
// A page derives from CSafetySignPageBase, passes its dialog id to the constructor, and
// implements SetWizardState and InitPage; it plugs into the wizard by one line in
// safety_wizard_pages.cpp (its page kind and a maker).

#include <initializer_list>
#include <utility>
#include <vector>

#include "design/wizards/page_base/wizard_page_base.h"
#include "design/wizards/signs/safety/safety_sign_state.h"

class CSafetyWizardDlg;

class CSafetySignPageBase : public CWizardPageBase {
 public:
  static constexpr unsigned IDC_TITLE = 2481;
  static constexpr unsigned IDC_TIP_ANCHOR = 2482;  // the page's help static with a tooltip
  static constexpr COLORREF kStaticColour = 0x707070;
  static constexpr int kBodyFontHeight = 20, kBodyFontWeight = 500;
  static constexpr int kTitleFontHeight = 30, kTitleFontWeight = 600;
  // The caption font pages give their captions themselves.
  static constexpr int kCaptionFontHeight = 24, kCaptionFontWeight = 600;

  CSafetySignPageBase(unsigned templateId, plat::Window* parent = nullptr);

  void SetWizard(CSafetyWizardDlg* wizard) { m_pWizard = wizard; }
  CSafetyWizardDlg* GetWizard() const { return m_pWizard; }
  // The frame's copy of the state, handed over when the page is made (before its window); TRUE
  // when the page took it.
  virtual bool SetWizardState(SafetySignState state) = 0;

  virtual void OnNext();
  virtual void OnBack();
  virtual void OnRecommendedSettings() {}

  std::vector<PageButtonLooks> ButtonLooks() const override { return NavigationButtonLooks(); }
  unsigned TitleId() const override { return IDC_TITLE; }
  COLORREF StaticTextColor() const override { return kStaticColour; }
  // Meiryo on the page: the body font (20 pixels, weight 500) for every child, the title font
  // (30 pixels, weight 600) for the title.
  void SetupFonts() override;
  const plat::CommandMap& GetCommandMap() const override;

 protected:
  // For InitPage: the tooltip map filled with (control, string id) pairs and the tips given to
  // the controls the page holds.
  void SetPageToolTips(std::initializer_list<std::pair<unsigned, unsigned>> pairs);
  // Gives a caption static the caption font.
  void ApplyCaptionFont(unsigned controlId);

  CSafetyWizardDlg* m_pWizard = nullptr;
};

// Makes the program folder's RirezIvad\Templates the current directory; false, silently, when
// it cannot.
bool EnterSafetySignFolder();

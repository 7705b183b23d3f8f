#pragma once
// The GHS wizard's page base: the wizards' page look with the GHS page buttons (Previous, Next,
// Apply, Recommended Settings), its five fonts from the string table, grey statics under a green
// title, and the frame it belongs to.
//
// A step page derives from this class, names its dialog in its default constructor (pages are
// made by the frame's page table in ghs_wizard_dlg.cpp, one line per page kind), fills
// `m_toolTips` there, and does its own start in `InitPage`. What it shows it fetches from the
// frame (`m_pWizard`): the label state and building through `m_pWizard->m_builder`, then
// `m_pWizard->RefreshCurrent()` so the preview follows.

#include <vector>

#include "design/wizards/page_base/wizard_page_base.h"

class CGhsWizardDlg;

class CGhsWizardPageBase : public CWizardPageBase {
 public:
  static constexpr unsigned IDC_HELP_MARK = 6100;
  static constexpr unsigned IDC_EXPLANATION = 6200;
  static constexpr unsigned IDC_TITLE = 6400;
  static constexpr unsigned IDC_PREVIOUS = 6401;
  static constexpr unsigned IDC_NEXT = 6402;
  static constexpr unsigned IDC_APPLY = 6405;
  static constexpr unsigned IDC_RECOMMENDED = 2425;
  static constexpr COLORREF kStaticText = 0x707070;
  // The strings that hold the font face and the heights.
  static constexpr unsigned kStrFontFace = 44810;
  static constexpr unsigned kStrButtonHeight = 44811;
  static constexpr unsigned kStrTitleHeight = 44813;
  static constexpr unsigned kStrCaptionHeight = 44814;
  static constexpr unsigned kStrExplanationHeight = 44815;
  static constexpr unsigned kStrBodyHeight = 44816;

  enum class PageFont { Body, Title, Caption, Explanation, Input };

  explicit CGhsWizardPageBase(unsigned templateId, plat::Window* parent = nullptr);

  void SetWizard(CGhsWizardDlg* wizard) { m_pWizard = wizard; }

  // The frame's next and previous offered steps.
  virtual void OnNext();
  virtual void OnBack();

  // A page font: the face of string 44810 at the height its string gives (a string that holds no
  // number gives 0, the default height).
  static plat::LogFont Font(PageFont font);
  // Control `id` of the page in one of the page fonts (captions, the explanation, edit and combo
  // boxes); nothing when the page has no such control.
  void ApplyFont(unsigned id, PageFont font);

  std::vector<PageButtonLooks> ButtonLooks() const override;
  unsigned TitleId() const override { return IDC_TITLE; }
  COLORREF StaticTextColor() const override { return kStaticText; }
  plat::LogFont ButtonFont() const override;
  // The body font for every control of the page, then the title font for the title.
  void SetupFonts() override;
  const plat::CommandMap& GetCommandMap() const override;

 protected:
  CGhsWizardDlg* m_pWizard = nullptr;
};

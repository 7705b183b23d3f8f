#pragma once
// The base every wizard's step page is built on: a modeless child page in its frame's page area,
// on the wizards' grey, with owner-drawn buttons that take a look per state (hot, normal,
// pressed, disabled), tooltips by control id, and Enter and Escape that never close a page. The
// wizards differ in their buttons and hooks; each derives its own base from this one.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "design/shell/dialogs/custom_button.h"
#include "platform/ui/dialog.h"

// The four looks of one page button, by state key (CCustomButton::kHover .. kDisabled).
struct PageButtonLooks {
  struct Look {
    COLORREF text, fill;
    unsigned bitmapId;
  };
  unsigned controlId;
  Look hot, normal, pressed, disabled;
  unsigned format = 0x2015;  // DrawText flags: centred on both axes, broken into lines
  bool hover = true;         // false: no hot look, the button never shows one
};

// A page button's look in `font` with the DrawText flags `format`, shown hot while the pointer
// rests on it unless `hover` is false.
ButtonTextStyle PageButtonStyle(const PageButtonLooks::Look& look, const plat::LogFont& font, unsigned format = 0x2015,
                                bool hover = true);

// The twelve looks of the Recommended Settings, Back and Next buttons (2425, 2547, 2546), which
// the board and the safety-sign pages share.
std::vector<PageButtonLooks> NavigationButtonLooks();

class CWizardPageBase : public plat::Dialog {
 public:
  static constexpr COLORREF kBackground = 0xDEDEDE;
  static constexpr unsigned IDC_RECOMMENDED = 2425;
  static constexpr unsigned IDC_NEXT = 2546;
  static constexpr unsigned IDC_BACK = 2547;

  CWizardPageBase(unsigned templateId, plat::Window* parent);

  // The page's own start, after the base has given the page its look.
  virtual void InitPage() = 0;
  // The look the buttons the page's template holds take (the others are left alone).
  virtual std::vector<PageButtonLooks> ButtonLooks() const = 0;
  // The static whose text is the page's title, drawn in the title colour; 0 for none.
  virtual unsigned TitleId() const { return 0; }
  // The colour of the page's other statics.
  virtual COLORREF StaticTextColor() const { return 0; }
  // The font of the buttons' texts: Meiryo 18 pixels, weight 600 unless the wizard has its own.
  virtual plat::LogFont ButtonFont() const;
  // The page's fonts, given to its controls before the buttons get their looks.
  virtual void SetupFonts() {}

  // The base's dialog start, the look (background, statics, fonts, buttons, tooltips), then InitPage.
  bool OnInitDialog() override;
  // Enter and Escape never confirm or cancel a page.
  bool PreTranslateKey(int virtualKey) override;

  // The button bound to a control with its looks; null when the template has no such control.
  CCustomButton* PageButton(unsigned controlId) const;

  // Controls with a tip shown while the pointer rests on them, set before the page is created.
  std::map<unsigned, std::u16string> m_toolTips;

 protected:
  // Gives each control of the tooltip map that the page holds its tip; missing ones are skipped.
  void ApplyToolTips();

 private:
  std::map<unsigned, std::unique_ptr<CCustomButton>> buttons_;
};

// The wizard pages' shared look and keys.
#include "design/wizards/page_base/wizard_page_base.h"

#include "platform/ui/controls.h"
#include "platform/ui/ui_types.h"

namespace {
constexpr COLORREF kTitleColour = 0x46A45F;
}  // namespace

ButtonTextStyle PageButtonStyle(const PageButtonLooks::Look& look, const plat::LogFont& font, unsigned format, bool hover) {
  ButtonTextStyle style;
  style.font = font;
  style.format = format;
  style.hover = hover ? 1 : 0;
  style.textColor = look.text;
  style.background = look.fill;
  style.bitmapId = look.bitmapId;
  return style;
}

std::vector<PageButtonLooks> NavigationButtonLooks() {
  using B = CWizardPageBase;
  // Filled by position: control id, then the hot, normal, pressed and disabled looks, each as text
  // colour, fill colour and bitmap. Swapping two looks would still compile. The format and hover
  // members keep their defaults.
  return {
      {B::IDC_RECOMMENDED, {0xFFFFFF, 0x000000, 372}, {0x46A45F, 0xDEDEDE, 373}, {0xFFFFFF, 0x000000, 372}, {0x969696, 0x646464, 373}},
      {B::IDC_BACK, {0xFFFFFF, 0x707070, 460}, {0x707070, 0x00C8C8, 377}, {0x707070, 0x00C800, 377}, {0xDEDEDE, 0x646464, 377}},
      {B::IDC_NEXT, {0xFFFFFF, 0x707070, 462}, {0x707070, 0x00C8C8, 378}, {0x707070, 0x00C800, 378}, {0xDEDEDE, 0x646464, 461}},
  };
}

CWizardPageBase::CWizardPageBase(unsigned templateId, plat::Window* parent) : plat::Dialog(templateId, parent) {}

plat::LogFont CWizardPageBase::ButtonFont() const {
  plat::LogFont font = ButtonTextStyle::DefaultFont();
  font.lfHeight = 18;
  font.lfWeight = 600;
  font.SetFaceName(u"メイリオ");
  return font;
}

bool CWizardPageBase::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  SetBackgroundColor(kBackground);
  SetTextColor(StaticTextColor());
  if (const unsigned title = TitleId(); title != 0)
    if (plat::Control* c = GetDlgItem(title)) c->SetTextColor(kTitleColour);
  SetupFonts();
  // A repeated dialog start begins with no buttons; pointers handed out earlier by PageButton end
  // here.
  buttons_.clear();
  const plat::LogFont font = ButtonFont();
  for (const PageButtonLooks& b : ButtonLooks()) {
    auto* control = Item<plat::Button>(b.controlId);
    // The list may name buttons this page's template lacks; they get no entry, and PageButton
    // returns null for them.
    if (control == nullptr) continue;
    auto button = std::make_unique<CCustomButton>();
    // Set in the order normal, pressed, hot, disabled.
    button->SetStateLook(CCustomButton::kNormal, PageButtonStyle(b.normal, font, b.format, b.hover));
    button->SetStateLook(CCustomButton::kPressed, PageButtonStyle(b.pressed, font, b.format, b.hover));
    // With hover off the hot look is never handed over, so whatever the table holds for it has no
    // effect.
    if (b.hover) button->SetStateLook(CCustomButton::kHover, PageButtonStyle(b.hot, font, b.format, b.hover));
    button->SetStateLook(CCustomButton::kDisabled, PageButtonStyle(b.disabled, font, b.format, b.hover));
    button->Attach(control);
    // Moving the unique_ptr leaves the button object where it is, so the binding made by Attach
    // still refers to the right one. A second entry for the same control id would replace and
    // destroy the first.
    buttons_[b.controlId] = std::move(button);
  }
  ApplyToolTips();
  // Runs last so that the page can already reach its buttons through PageButton. Tips the page
  // adds to the map in here need another ApplyToolTips call, since the map has just been read.
  InitPage();
  return true;
}

// The page keeps ownership. Before OnInitDialog has run the map is empty, so the result is null
// for every id.
CCustomButton* CWizardPageBase::PageButton(unsigned controlId) const {
  const auto it = buttons_.find(controlId);
  return it == buttons_.end() ? nullptr : it->second.get();
}

void CWizardPageBase::ApplyToolTips() {
  for (const auto& [id, tip] : m_toolTips)
    if (plat::Control* c = GetDlgItem(id)) c->SetToolTip(tip);
}

bool CWizardPageBase::PreTranslateKey(int virtualKey) {
  // The base dialog's own handler is not called, so a derived page that overrides this must pass
  // these two keys on to keep them from closing it.
  return virtualKey == plat::VK_RETURN || virtualKey == plat::VK_ESCAPE;
}

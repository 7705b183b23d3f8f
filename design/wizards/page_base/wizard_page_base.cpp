// The wizard pages' shared look and keys.
#include "design/wizards/page_base/wizard_page_base.h"

#include "platform/ui/controls.h"
#include "platform/ui/ui_types.h"

namespace {
constexpr COLORREF kTitleColour = 0x46A45F;
}  // namespace

ButtonTextStyle PageButtonStyle(const PageButtonLooks::Look& look, const plat::LogFont& font, unsigned format) {
  ButtonTextStyle style;
  style.font = font;
  style.format = format;
  style.hover = 1;
  style.textColor = look.text;
  style.background = look.fill;
  style.bitmapId = look.bitmapId;
  return style;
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
  buttons_.clear();
  const plat::LogFont font = ButtonFont();
  for (const PageButtonLooks& b : ButtonLooks()) {
    auto* control = Item<plat::Button>(b.controlId);
    if (control == nullptr) continue;
    auto button = std::make_unique<CCustomButton>();
    // Set in the order normal, pressed, hot, disabled.
    button->SetStateLook(CCustomButton::kNormal, PageButtonStyle(b.normal, font, b.format));
    button->SetStateLook(CCustomButton::kPressed, PageButtonStyle(b.pressed, font, b.format));
    button->SetStateLook(CCustomButton::kHover, PageButtonStyle(b.hot, font, b.format));
    button->SetStateLook(CCustomButton::kDisabled, PageButtonStyle(b.disabled, font, b.format));
    button->Attach(control);
    buttons_[b.controlId] = std::move(button);
  }
  for (const auto& [id, tip] : m_toolTips)
    if (plat::Control* c = GetDlgItem(id)) c->SetToolTip(tip);
  InitPage();
  return true;
}

bool CWizardPageBase::PreTranslateKey(int virtualKey) {
  return virtualKey == plat::VK_RETURN || virtualKey == plat::VK_ESCAPE;
}

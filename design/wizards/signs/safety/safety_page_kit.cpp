// The safety-sign pages' shared looks and checks.
#include "design/wizards/signs/safety/safety_page_kit.h"

#include "design/wizards/signs/safety/safety_wizard_dlg.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"

// Styles the controls of the safety-sign pages and holds small checks on what those controls
// contain. The toggle and start-over looks all come from SafetyButtonStyle, so the page's button
// font reaches each of their states. Lookups by control id tolerate a control the page does not
// hold. A nonzero result of TextRefusal is a message id that can go straight to Refuse.
ButtonTextStyle SafetyButtonStyle(const CWizardPageBase& page, COLORREF text, COLORREF fill, unsigned bitmapId,
                                  unsigned format) {
  return PageButtonStyle({text, fill, bitmapId}, page.ButtonFont(), format, false);
}

void AttachToggle(CWizardPageBase& page, unsigned id, CCustomCheckButton& button) {
  button.SetStateLook(CCustomCheckButton::kUnchecked, SafetyButtonStyle(page, 0x707070, 0xDEDEDE, 392, 0x11));
  button.SetStateLook(CCustomCheckButton::kChecked, SafetyButtonStyle(page, 0xFFFFFF, 0x46A45F, 393, 0x11));
  button.SetStateLook(CCustomCheckButton::kCheckDisabled, SafetyButtonStyle(page, 0xFFFFFF, 0x646464, 392, 0x11));
  if (auto* control = page.Item<plat::Button>(id)) button.Attach(control);
}

void SetStartOverLooks(const CWizardPageBase& page, CCustomButton& button, unsigned bitmapId) {
  const ButtonTextStyle normal = SafetyButtonStyle(page, 0x707070, 0xDEDEDE, bitmapId, 0x15);
  button.SetStateLook(CCustomButton::kNormal, normal);
  button.SetStateLook(CCustomButton::kPressed, normal);
  button.SetStateLook(CCustomButton::kHover, normal);
  button.SetStateLook(CCustomButton::kDisabled, SafetyButtonStyle(page, 0x969696, 0x646464, bitmapId, 0x15));
}

void SetMarginPictures(plat::Dialog& page, unsigned none, unsigned normal, unsigned wide) {
  for (auto [id, bitmap] : {std::pair{none, 375u}, {normal, 374u}, {wide, 376u}})
    if (auto* radio = page.Item<plat::Button>(id)) radio->SetBitmap(bitmap);
}

int ChosenColour(const plat::Dialog& page, unsigned boxId, int current) {
  const auto* box = page.Item<plat::ComboBox>(boxId);
  if (box == nullptr || box->GetCurSel() < 0) return current;
  // The item data carries the colour index, not the list position, so a list that leaves out some
  // colours still gives the right one.
  return int(box->GetItemData(box->GetCurSel()));
}

unsigned TextRefusal(const SafetyTextItem& item) {
  // A disabled item passes before its text is looked at, so it may be empty or too long.
  if (!item.m_enabled) return 0;
  if (item.m_text.empty()) return kSafetyMsgEmptyText;
  if (item.m_text.size() > kSafetyMaxItemText) return kSafetyMsgTextTooLong;
  return 0;
}

// Asks a freshly made state, so the answer does not depend on the sign the wizard holds.
std::u16string SafetyTemplateFolder() { return SafetySignState().m_templateName.GetSubTemplateFolder(); }

void FillListItems(plat::Dialog& page, unsigned boxId, std::span<const std::u16string_view> items) {
  auto* box = page.Item<plat::ComboBox>(boxId);
  if (box == nullptr) return;
  box->ResetContent();
  for (std::u16string_view item : items) box->AddString(item);
}

// The wizard's state is copied first and the document is then read over it. A failed read
// therefore still leaves *state changed; only a null wizard leaves it untouched.
bool ReadSign(CSafetyWizardDlg* wizard, SafetySignState* state) {
  if (wizard == nullptr) return false;
  *state = wizard->State();
  return wizard->Builder().ReadStateFromDocument(state, false) != 0;
}

void Refuse(unsigned message, plat::Window* page) {
  plat::MessageBoxById(message, plat::MB_OK | plat::MB_ICONEXCLAMATION, page);
}

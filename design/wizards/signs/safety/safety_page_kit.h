#pragma once
// What several safety-sign pages share beyond the page base: the toggle looks of their check
// buttons, the looks of the buttons that start the sign again, the margin pictures of the text
// items, the colour a colour box has chosen, the checks of a typed text, and the template folder.

#include <span>
#include <string>

#include "design/shell/dialogs/custom_button.h"
#include "design/wizards/page_base/wizard_page_base.h"
#include "design/wizards/signs/safety/safety_sign_state.h"
#include "platform/ui/dialog.h"

class CSafetyWizardDlg;

inline constexpr unsigned kSafetyMsgEmptyText = 2905;
inline constexpr unsigned kSafetyMsgTextTooLong = 2917;
inline constexpr std::size_t kSafetyMaxItemText = 1000;
// The colours a text or an outline is offered in (the model's own drop out).
inline constexpr int kSafetyItemColours[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

// A look of the safety pages' own buttons: the page's button font, no hover look.
ButtonTextStyle SafetyButtonStyle(const CWizardPageBase& page, COLORREF text, COLORREF fill, unsigned bitmapId,
                                  unsigned format);
// A check button drawn as a toggle on the page's control `id` (when the page holds it): off grey
// on the page, on white on green, disabled white on dark grey.
void AttachToggle(CWizardPageBase& page, unsigned id, CCustomCheckButton& button);
// The looks of the buttons that start again with a symbol sign, a marking or a user template.
void SetStartOverLooks(const CWizardPageBase& page, CCustomButton& button, unsigned bitmapId);
// The three margin choices' pictures (none, normal, wide) on a radio group.
void SetMarginPictures(plat::Dialog& page, unsigned none, unsigned normal, unsigned wide);
// The colour index of a colour box's selected item; `current` without a selection.
int ChosenColour(const plat::Dialog& page, unsigned boxId, int current);
// The message a typed text of an item is refused with on leaving its box, 0 when it is taken:
// an enabled item needs a text of at most 1000 characters.
unsigned TextRefusal(const SafetyTextItem& item);
// The program folder's safety-sign templates, where the state looks first.
std::u16string SafetyTemplateFolder();
// Fills a combo box's list with `items` (the dialog templates carry no list items).
void FillListItems(plat::Dialog& page, unsigned boxId, std::span<const std::u16string_view> items);
// The sign as the frame's result document holds it now; false without a wizard, a template or a
// readable sign.
bool ReadSign(CSafetyWizardDlg* wizard, SafetySignState* state);
// A value or text refused: the message, and the page stays as it is.
void Refuse(unsigned message, plat::Window* page);

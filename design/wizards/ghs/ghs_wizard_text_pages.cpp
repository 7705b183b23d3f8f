// The GHS wizard's text pages.
#include "design/wizards/ghs/ghs_wizard_text_pages.h"

#include "design/shell/tavik_app.h"
#include "design/wizards/ghs/ghs_text_table.h"
#include "design/wizards/ghs/ghs_wizard_dlg.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"

// Keeps one text item in step with the page's controls on one side and the label on the other.
// InitPage fetches the item from the wizard's builder and shows it. From then on the handlers read
// the controls back into m_item, hand it to the builder and have the preview redrawn. The kind set
// at construction decides which text of the label is read and written.
CGhsWizardTextPage::CGhsWizardTextPage(unsigned templateId, int kind, unsigned explanation, unsigned tip)
    : CGhsWizardPageBase(templateId), m_explanationId(explanation) {
  m_item.m_kind = kind;
  m_toolTips[IDC_HELP_MARK] = CTavikApp::LoadStringRes(tip);
}

const plat::CommandMap& CGhsWizardTextPage::GetCommandMap() const {
  using P = CGhsWizardTextPage;
  // Built once and shared by the pages of this class. The vertical range also spans 6607, which is
  // no layout button here.
  static const plat::CommandMap map(
      &CGhsWizardPageBase::GetCommandMap(),
      {
          plat::on::Control(IDC_TEXT, plat::EN_KILLFOCUS, &P::OnTextKillFocus),
          plat::on::ControlRange(kHorizontalIds.front(), kHorizontalIds.back(), plat::BN_CLICKED, &P::OnLayoutButton),
          plat::on::ControlRange(kVerticalIds.front(), kVerticalIds.back(), plat::BN_CLICKED, &P::OnLayoutButton),
      });
  return map;
}

std::u16string CGhsWizardTextPage::Explanation() const { return CTavikApp::LoadStringRes(m_explanationId); }

void CGhsWizardTextPage::InitPage() {
  for (std::size_t i = 0; i < 4; ++i) {
    if (auto* b = Item<plat::Button>(kHorizontalIds[i])) b->SetBitmap(kHorizontalPictures[i]);
    if (auto* b = Item<plat::Button>(kVerticalIds[i])) b->SetBitmap(kVerticalPictures[i]);
  }
  if (auto* text = Item<plat::Edit>(IDC_TEXT)) text->SetLimitText(kMaxText);
  SetDlgItemText(IDC_EXPLANATION, Explanation());
  if (m_pWizard != nullptr) {
    // Read into a copy, so that m_item keeps its kind and defaults unless the builder returns 1.
    GhsTextItem item = m_item;
    if (m_pWizard->m_builder.GetTextItem(m_item.m_kind, &item, false) == 1) m_item = item;
  }
  ShowItem();
}

void CGhsWizardTextPage::SetupFonts() {
  CGhsWizardPageBase::SetupFonts();
  ApplyFont(IDC_TEXT, PageFont::Input);
  ApplyFont(IDC_EXPLANATION, PageFont::Explanation);
}

void CGhsWizardTextPage::ShowItem() {
  SetDlgItemText(IDC_TEXT, m_item.m_text);
  const auto check = [this](const std::array<unsigned, 4>& ids, int value) {
    // Exactly one button of the row ends up checked: a value of 3 in the vertical row checks 6608.
    // A value outside 0 to 3 clears all four.
    for (std::size_t i = 0; i < ids.size(); ++i) CheckDlgButton(ids[i], int(i) == value ? 1 : 0);
  };
  check(kHorizontalIds, m_item.m_value1);
  check(kVerticalIds, m_item.m_value2);
}

void CGhsWizardTextPage::ReadControls() {
  m_item.m_text = GetDlgItemText(IDC_TEXT);
  const auto checked = [this](const std::array<unsigned, 4>& ids, std::int32_t& value) {
    // With no button checked, the value stays as it was.
    for (std::size_t i = 0; i < ids.size(); ++i)
      if (IsDlgButtonChecked(ids[i]) == 1) value = std::int32_t(i);
  };
  checked(kHorizontalIds, m_item.m_value1);
  checked(kVerticalIds, m_item.m_value2);
}

void CGhsWizardTextPage::ApplyTextItem() {
  ReadControls();
  if (m_pWizard == nullptr) return;
  // The builder says itself when it cannot take the item (44004); the page keeps the input.
  m_pWizard->m_builder.SetTextItem(m_item);
  m_pWizard->UpdatePreview();
}

// The id is not needed, since ReadControls looks at both rows and the text again.
void CGhsWizardTextPage::OnLayoutButton(unsigned) { ApplyTextItem(); }

void CGhsWizardTextPage::OnTextKillFocus() {
  // The focus went to another program: nothing is decided yet.
  if (plat::Window::GetFocus() == nullptr) return;
  ReadControls();
  // An empty text passes only for an item whose m_present is 0.
  if (!m_item.m_text.empty() || m_item.m_present == 0) {
    ApplyTextItem();
    return;
  }
  plat::MessageBoxById(kMsgEmptyText, plat::MB_OK | plat::MB_ICONEXCLAMATION, this);
}

bool CGhsWizardTextPage::OnEditReturn(unsigned id) {
  // The text as it stood goes into the label; the key then starts a new line.
  if (id == IDC_TEXT) ApplyTextItem();
  return false;
}

void CGhsWizardRemarksPage::InitPage() {
  // The base already fills in the explanation through the virtual Explanation(), leaving only the
  // title to set.
  CGhsWizardTextPage::InitPage();
  SetDlgItemText(IDC_TITLE, GetGhsText(u"Remarks_TitleStatic"));
}

// Replaces the lookup by string id, as this page passes 0 for it.
std::u16string CGhsWizardRemarksPage::Explanation() const { return GetGhsText(u"Remarks_ExplainStatic"); }

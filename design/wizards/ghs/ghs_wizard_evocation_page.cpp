// The GHS wizard's signal word page.
#include "design/wizards/ghs/ghs_wizard_evocation_page.h"

#include <array>

#include "design/shell/tavik_app.h"
#include "design/wizards/ghs/ghs_signal_word.h"
#include "design/wizards/ghs/ghs_text_table.h"
#include "design/wizards/ghs/ghs_wizard_dlg.h"
#include "design/wizards/ghs/ghs_wizard_size_page.h"
#include "platform/ui/controls.h"
#include "platform/ui/ui_types.h"

namespace {
// The colours a signal word is offered in: entries 1 and 2 of the colour table.
constexpr std::array<int, 2> kWordColors{1, 2};
}  // namespace

CGhsWizardEvocationPage::CGhsWizardEvocationPage() : CGhsWizardPageBase(IDD) {
  m_item.m_kind = kGhsSignalWord;
  m_item.m_value1 = m_item.m_value2 = 0;
  m_toolTips[IDC_HELP_MARK] = CTavikApp::LoadStringRes(kStrTip);
}

const plat::CommandMap& CGhsWizardEvocationPage::GetCommandMap() const {
  using P = CGhsWizardEvocationPage;
  // All three controls share one handler, because ApplySignalWord reads the whole page each time
  // and does not need to know which control changed.
  static const plat::CommandMap map(
      &CGhsWizardPageBase::GetCommandMap(),
      {
          plat::on::Control(IDC_WORD, plat::CBN_SELCHANGE, &P::ApplySignalWord),
          plat::on::Control(IDC_COLOR, plat::CBN_SELCHANGE, &P::ApplySignalWord),
          plat::on::Control(IDC_INVERSE, plat::BN_CLICKED, &P::ApplySignalWord),
      });
  return map;
}

void CGhsWizardEvocationPage::InitPage() {
  SetGhsSwitchLooks(m_inverse);
  m_inverse.Attach(Item<plat::Button>(IDC_INVERSE));
  if (auto* words = Item<plat::ComboBox>(IDC_WORD)) {
    words->ResetContent();
    for (const std::u16string& word : SignalWordChoices()) words->AddString(word);
  }
  SetDlgItemText(IDC_EXPLANATION, GetGhsText(u"Evocation_ExplainStatic"));
  // Comes after the word list is filled, because the word is selected by its text there, and
  // before the colour list is built, because it sets m_colorIndex.
  LoadSignalWord();
  if (auto* box = Item<plat::ComboBox>(IDC_COLOR)) {
    m_colors = std::make_unique<CColorComboBox>(*box);
    m_colors->SetColors(kWordColors, m_colorIndex);
    // A colour that is none of the list's chooses nothing.
    int listed = -1;
    // Entries are matched by their item data, not their position; ApplySignalWord reads the colour
    // back the same way.
    for (int i = 0; i < box->GetCount(); ++i)
      if (int(box->GetItemData(i)) == m_colorIndex) listed = i;
    box->SetCurSel(listed);
  }
  m_inverse.SetChecked(m_item.m_value2 != 0);
}

void CGhsWizardEvocationPage::SetupFonts() {
  CGhsWizardPageBase::SetupFonts();
  ApplyFont(IDC_INVERSE_CAPTION, PageFont::Caption);
  ApplyFont(IDC_EXPLANATION, PageFont::Explanation);
  ApplyFont(IDC_WORD, PageFont::Input);
}

bool CGhsWizardEvocationPage::LoadSignalWord() {
  if (m_pWizard == nullptr) return false;
  // The builder fills a copy, so a failed read leaves m_item and m_colorIndex as they were.
  GhsTextItem item = m_item;
  if (m_pWizard->m_builder.GetTextItem(kGhsSignalWord, &item, false) != 1) return false;
  m_item = item;
  if (auto* words = Item<plat::ComboBox>(IDC_WORD)) {
    const std::u16string word = RecognizeSignalWord(m_item.m_text);
    int found = 0;  // the first word when the label's is not offered
    for (int i = 0; i < words->GetCount(); ++i)
      if (words->GetLBText(i) == word) found = i;
    // An empty list gets -1, since there is no first word to fall back on.
    words->SetCurSel(words->GetCount() > 0 ? found : -1);
  }
  m_colorIndex = m_item.m_value1;
  return true;
}

// Runs on a change of word, colour or inverse and on Enter. m_item keeps the result, so the next
// call replaces the word in the text this one produced.
void CGhsWizardEvocationPage::ApplySignalWord() {
  auto* words = Item<plat::ComboBox>(IDC_WORD);
  const std::u16string chosen = words != nullptr && words->GetCurSel() >= 0 ? words->GetLBText(words->GetCurSel()) : u"";
  // Without a selected colour m_colorIndex keeps its value, so a label colour that is not in the
  // list survives a change of word alone.
  if (auto* box = Item<plat::ComboBox>(IDC_COLOR); box != nullptr && box->GetCurSel() >= 0)
    m_colorIndex = std::int32_t(box->GetItemData(box->GetCurSel()));
  m_item.m_text = ReplaceSignalWord(m_item.m_text, chosen);
  m_item.m_value1 = m_colorIndex;
  m_item.m_value2 = m_inverse.GetChecked() ? 1 : 0;
  // Without a frame only the page's own copy changes.
  if (m_pWizard == nullptr) return;
  // The builder says itself when it cannot take the item; the page keeps its copy either way.
  m_pWizard->m_builder.SetTextItem(m_item);
  // Comes after SetTextItem, so that the redrawn preview can show the new item.
  m_pWizard->UpdatePreview();
}

// Enter applies the current choices first; the base class then still gets the key, and its answer
// is the one returned.
bool CGhsWizardEvocationPage::PreTranslateKey(int virtualKey) {
  if (virtualKey == plat::VK_RETURN) ApplySignalWord();
  return CGhsWizardPageBase::PreTranslateKey(virtualKey);
}

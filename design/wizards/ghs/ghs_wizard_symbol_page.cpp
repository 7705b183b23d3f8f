// The GHS wizard's pictogram page.
#include "design/wizards/ghs/ghs_wizard_symbol_page.h"

#include "design/shell/tavik_app.h"
#include "design/wizards/ghs/ghs_pictogram_choice.h"
#include "design/wizards/ghs/ghs_wizard_dlg.h"
#include "design/wizards/ghs/ghs_wizard_size_page.h"
#include "design/wizards/ghs/ghs_wizard_symbol_insert_dlg.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"
#include "platform/ui/ui_types.h"

namespace {
// Said when the chooser gave a file that is none of the nine pictograms: the position keeps its
// pictogram rather than becoming "Flammable".
constexpr char16_t kNotAPictogram[] = u"The chosen file is none of the nine GHS pictograms. The pictogram is not changed.";
}  // namespace

// Lets the user switch each pictogram position on or off and choose another pictogram for it.
// `m_slots` is the page's working copy: `InitPage` fills it from the builder, the switches and the
// chooser change it, and `SendSlots` hands it back and has the preview redrawn. Until the builder
// delivers slots, the rows hold the defaults set here, numbered from 1.
CGhsWizardSymbolPage::CGhsWizardSymbolPage() : CGhsWizardPageBase(IDD) {
  for (int i = 0; i < kRows; ++i) m_slots[std::size_t(i)] = {0, i + 1, 0, 0};
  m_toolTips[IDC_HELP_MARK] = CTavikApp::LoadStringRes(kStrTip);
}

const plat::CommandMap& CGhsWizardSymbolPage::GetCommandMap() const {
  using P = CGhsWizardSymbolPage;
  // Both ranges count on the rows' ids being consecutive; `OnChangePictogram` gets its row by
  // subtracting the first id.
  static const plat::CommandMap map(
      &CGhsWizardPageBase::GetCommandMap(),
      {
          plat::on::ControlRange(CheckId(0), CheckId(kRows - 1), plat::BN_CLICKED, &P::OnEnableClicked),
          plat::on::ControlRange(IDC_FIRST_CHANGE, IDC_FIRST_CHANGE + kRows - 1, plat::BN_CLICKED, &P::OnChangePictogram),
      });
  return map;
}

std::vector<PageButtonLooks> CGhsWizardSymbolPage::ButtonLooks() const {
  std::vector<PageButtonLooks> looks = CGhsWizardPageBase::ButtonLooks();
  for (int i = 0; i < kRows; ++i)
    looks.push_back({IDC_FIRST_CHANGE + unsigned(i), {0xFFFFFF, 0x707070, 687}, {0x707070, 0x00C8C8, 685},
                     {0x707070, 0x00C800, 685}, {0xDEDEDE, 0x646464, 686}});
  return looks;
}

void CGhsWizardSymbolPage::InitPage() {
  for (int i = 0; i < kRows; ++i) {
    SetGhsSwitchLooks(m_checks[std::size_t(i)]);
    m_checks[std::size_t(i)].Attach(Item<plat::Button>(CheckId(i)));
  }
  SetDlgItemText(IDC_EXPLANATION, CTavikApp::LoadStringRes(kStrExplanation));
  // Read into a copy, so a failed call cannot leave `m_slots` partly overwritten.
  GhsPictogramSlots slots = m_slots;
  if (m_pWizard != nullptr && m_pWizard->m_builder.GetPictogramSlots(&slots, false) == 1) m_slots = slots;
  // The switches must match the slots before anything is sent, because `SendSlots` takes
  // `m_enabled` from the switches and not from `m_slots`.
  for (int i = 0; i < kRows; ++i) m_checks[std::size_t(i)].SetChecked(m_slots[std::size_t(i)].m_enabled == 1);
  UpdateRowStates();
}

void CGhsWizardSymbolPage::SetupFonts() {
  CGhsWizardPageBase::SetupFonts();
  for (int i = 0; i < kRows; ++i)
    for (unsigned first : {IDC_FIRST_LABEL, IDC_FIRST_CAPTION, IDC_FIRST_NAME, IDC_FIRST_CHANGE})
      ApplyFont(first + unsigned(i), PageFont::Caption);
  ApplyFont(IDC_EXPLANATION, PageFont::Explanation);
}

void CGhsWizardSymbolPage::UpdateRowStates() {
  for (int i = 0; i < kRows; ++i) {
    const GhsPictogramRowState row = PictogramRowState(m_slots[std::size_t(i)]);
    for (unsigned id : {IDC_FIRST_LABEL + unsigned(i), CheckId(i), IDC_FIRST_CAPTION + unsigned(i), IDC_FIRST_NAME + unsigned(i)})
      if (plat::Control* c = GetDlgItem(id)) c->EnableWindow(row.enabled);
    // The change button has a state of its own, so it can differ from the rest of its row.
    if (plat::Control* c = GetDlgItem(IDC_FIRST_CHANGE + unsigned(i))) c->EnableWindow(row.changeEnabled);
    // When the row shows no name, the text already in the control stays.
    if (row.showsName) SetDlgItemText(IDC_FIRST_NAME + unsigned(i), row.name);
  }
}

void CGhsWizardSymbolPage::SendSlots() {
  for (int i = 0; i < kRows; ++i) m_slots[std::size_t(i)].m_enabled = m_checks[std::size_t(i)].GetChecked() ? 1 : 0;
  // Comes before the test for the frame, so the rows follow the switches even when there is no
  // label to send to.
  UpdateRowStates();
  if (m_pWizard == nullptr) return;
  // The builder says itself when it cannot take the slots; the page keeps its copy.
  m_pWizard->m_builder.SetPictogramSlots(m_slots);
  m_pWizard->UpdatePreview();
}

void CGhsWizardSymbolPage::OnEnableClicked(unsigned) { SendSlots(); }

void CGhsWizardSymbolPage::OnChangePictogram(unsigned id) {
  // The subtraction is unsigned: an id below the first one wraps round to a huge row, so the
  // single test below catches ids off either end.
  const std::size_t row = id - IDC_FIRST_CHANGE;
  if (row >= m_slots.size()) return;
  const std::u16string path = ChoosePictogram(m_slots[row].GetTypeName());
  if (!path.empty()) {
    // The type goes into a local first and reaches the slot only when the file is recognised.
    std::int32_t type = 0;
    if (PictogramTypeFromPath(path, &type)) m_slots[row].m_type = type;
    else plat::MessageBox(this, kNotAPictogram, {}, plat::MB_OK | plat::MB_ICONEXCLAMATION);
  }
  // Also after a cancel: the slots go to the label again and the preview is redrawn.
  SendSlots();
}

std::u16string CGhsWizardSymbolPage::ChoosePictogram(const std::u16string& current) {
  std::u16string root;
  theApp().GetRegString(0, &root);
  CGhsWizardSymbolInsertDlg chooser(this);
  chooser.SetFolder(root + CTavikApp::LoadStringRes(kStrPictogramRoot));
  // With no current name the chooser opens with no file selected.
  if (!current.empty()) chooser.m_strCurrentName = current;
  // An empty path stands for a cancel, which the caller takes as no change of type.
  return chooser.DoModal() == plat::IDOK ? chooser.m_strFolder : std::u16string();
}

bool CGhsWizardSymbolPage::PreTranslateKey(int virtualKey) {
  // Return sends the slots even when nothing was changed, then the key goes on to the base class.
  if (virtualKey == plat::VK_RETURN) SendSlots();
  return CGhsWizardPageBase::PreTranslateKey(virtualKey);
}

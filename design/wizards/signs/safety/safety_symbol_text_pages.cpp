// The symbol path's text pages.
#include "design/wizards/signs/safety/safety_symbol_text_pages.h"

#include "design/shell/tavik_app.h"
#include "design/wizards/signs/safety/safety_page_kit.h"
#include "design/wizards/signs/safety/safety_wizard_dlg.h"
#include "platform/ui/controls.h"

const CSafetySignSymbolTextPage::Kind CSafetySignSymbolTextPage::kMainText = {
    2535, kSafetyMainText1, false, {4300, 4301, 4302}, {2390, 2522, 2524, 2391, 2523, 2525},
    &SafetySignBuilder::SetMainText};
const CSafetySignSymbolTextPage::Kind CSafetySignSymbolTextPage::kSubText = {
    2543, kSafetySubText1, false, {4400, 4401, 4402}, {2390, 2522, 2524, 2391, 2523, 2525},
    &SafetySignBuilder::SetSubText};
const CSafetySignSymbolTextPage::Kind CSafetySignSymbolTextPage::kHeaderFooter = {
    2544, kSafetyHeader, true, {4500, 4501, 4502}, {2390, 2519, 2391, 2520, 0, 0},
    &SafetySignBuilder::SetHeaderFooter};

// The page keeps a reference to the kind and no copy, so the kind has to outlive the page; the
// three static constants do.
CSafetySignSymbolTextPage::CSafetySignSymbolTextPage(const Kind& kind)
    : CSafetySignPageBase(kind.dialogId), m_kind(kind) {}

const plat::CommandMap& CSafetySignSymbolTextPage::GetCommandMap() const {
  using P = CSafetySignSymbolTextPage;
  // Built once and shared by the pages of this class. The second item's margin buttons are entered
  // one at a time because their ids 2397, 2308 and 2399 do not follow one another: a range from
  // the first to the last would miss 2308.
  static const plat::CommandMap map(
      &CSafetySignPageBase::GetCommandMap(),
      {
          plat::on::Control(IDC_FIRST_SHOWN, plat::BN_CLICKED, &P::OnFirstEnabled),
          plat::on::Control(IDC_SECOND_SHOWN, plat::BN_CLICKED, &P::OnSecondEnabled),
          plat::on::Control(IDC_FIRST_BACK, plat::BN_CLICKED, &P::Apply),
          plat::on::Control(IDC_SECOND_BACK, plat::BN_CLICKED, &P::Apply),
          plat::on::ControlRange(IDC_FIRST_MARGIN, IDC_FIRST_MARGIN + 2, plat::BN_CLICKED, &P::OnChanged),
          plat::on::ControlRange(kSecondMargins[0], kSecondMargins[0], plat::BN_CLICKED, &P::OnChanged),
          plat::on::ControlRange(kSecondMargins[1], kSecondMargins[1], plat::BN_CLICKED, &P::OnChanged),
          plat::on::ControlRange(kSecondMargins[2], kSecondMargins[2], plat::BN_CLICKED, &P::OnChanged),
          plat::on::ControlRange(IDC_FIRST_COLOUR, IDC_SECOND_COLOUR, plat::CBN_SELCHANGE, &P::OnChanged),
          plat::on::Control(IDC_FIRST_TEXT, plat::EN_KILLFOCUS, &P::OnFirstTextDone),
          plat::on::Control(IDC_SECOND_TEXT, plat::EN_KILLFOCUS, &P::OnSecondTextDone),
      });
  return map;
}

void CSafetySignSymbolTextPage::InitPage() {
  SetPageToolTips({{IDC_TIP_ANCHOR, m_kind.tips[0]}, {2530, m_kind.tips[1]}, {2531, m_kind.tips[2]}});
  for (unsigned id : m_kind.captions)
    if (id != 0) ApplyCaptionFont(id);
  ApplyCaptionFont(IDC_FIRST_TEXT);
  ApplyCaptionFont(IDC_SECOND_TEXT);
  // The positions here match m_toggles and the flags in DoDataExchange, so the order has to stay
  // the same in both places. The header and footer page attaches just positions 0 and 2.
  const std::array<unsigned, 4> toggles = {IDC_FIRST_SHOWN, IDC_FIRST_BACK, IDC_SECOND_SHOWN, IDC_SECOND_BACK};
  for (std::size_t i = 0; i < toggles.size(); ++i)
    if (!m_kind.headerFooter || toggles[i] == IDC_FIRST_SHOWN || toggles[i] == IDC_SECOND_SHOWN)
      AttachToggle(*this, toggles[i], m_toggles[i]);
  SetMarginPictures(*this, IDC_FIRST_MARGIN, IDC_FIRST_MARGIN + 1, IDC_FIRST_MARGIN + 2);
  SetMarginPictures(*this, kSecondMargins[0], kSecondMargins[1], kSecondMargins[2]);
  // Comes after the toggles are attached, because LoadItems sets them through UpdateData, and
  // before the colour boxes are built, because SetColors starts from the choices read here.
  LoadItems();
  for (std::size_t i = 0; i < 2; ++i)
    if (auto* box = Item<plat::ComboBox>(i == 0 ? IDC_FIRST_COLOUR : IDC_SECOND_COLOUR)) {
      m_colours[i] = std::make_unique<CColorComboBox>(*box);
      m_colours[i]->SetColors(kSafetyItemColours, m_colorChoices[i]);
    }
  EnableItemControls();
  // LoadItems transferred its items before UpdateBackColorFlag ran on them, so this second
  // transfer brings the backing toggles up to date.
  UpdateData(false);
}

void CSafetySignSymbolTextPage::DoDataExchange(plat::DataExchange& dx) {
  CSafetySignPageBase::DoDataExchange(dx);
  dx.Text(IDC_FIRST_TEXT, m_items[0].m_text);
  dx.Text(IDC_SECOND_TEXT, m_items[1].m_text);
  dx.Radio(IDC_FIRST_MARGIN, m_items[0].m_marginSetting);
  dx.Radio(kSecondMargins[0], m_items[1].m_marginSetting);
  // Bound flags by toggle: the header's enabled flag, the backing colours, the second item's.
  std::array<std::int32_t*, 4> flags = {nullptr, &m_items[0].m_backColorFlag, &m_items[1].m_enabled,
                                        &m_items[1].m_backColorFlag};
  // Positions without a flag stay null and are passed over below, so a toggle that this page did
  // not attach is neither read nor set.
  if (m_kind.headerFooter) flags = {&m_items[0].m_enabled, nullptr, &m_items[1].m_enabled, nullptr};
  for (std::size_t i = 0; i < flags.size(); ++i) {
    if (flags[i] == nullptr) continue;
    if (dx.saving()) *flags[i] = m_toggles[i].GetChecked() ? 1 : 0;
    else m_toggles[i].SetChecked(*flags[i] != 0);
  }
}

void CSafetySignSymbolTextPage::LoadItems() {
  SafetySignState state;
  if (!ReadSign(m_pWizard, &state)) return;
  // The items are copies, so edits stay on the page until Hand passes them to the builder. When
  // the sign cannot be read, the page keeps the items and choices it had.
  m_items = {*state.Item(m_kind.firstElement), *state.Item(m_kind.firstElement + 1)};
  UpdateData(false);
  for (std::size_t i = 0; i < 2; ++i) {
    m_items[i].UpdateBackColorFlag();
    m_colorChoices[i] = m_items[i].GetColorChoice();
  }
}

// Goes by the flags in m_items, so a handler that reacts to a click runs UpdateData(true) first.
// The second item's own toggle is not in the list, which lets the user switch the item on again.
void CSafetySignSymbolTextPage::EnableItemControls() {
  std::vector<unsigned> second = {IDC_SECOND_TEXT, kSecondMargins[0], kSecondMargins[1], kSecondMargins[2],
                                  IDC_SECOND_COLOUR};
  if (!m_kind.headerFooter) {
    second.push_back(2525);
    second.push_back(IDC_SECOND_BACK);
  }
  for (unsigned id : second)
    if (plat::Control* c = GetDlgItem(id)) c->EnableWindow(m_items[1].m_enabled != 0);
  if (!m_kind.headerFooter) return;
  for (unsigned id : {IDC_FIRST_TEXT, IDC_FIRST_MARGIN, IDC_FIRST_MARGIN + 1, IDC_FIRST_MARGIN + 2, IDC_FIRST_COLOUR})
    if (plat::Control* c = GetDlgItem(id)) c->EnableWindow(m_items[0].m_enabled != 0);
}

// DoDataExchange does not cover the colour boxes, so this has to run beside UpdateData(true)
// before the choices are used.
void CSafetySignSymbolTextPage::TakeColourChoices() {
  m_colorChoices[0] = ChosenColour(*this, IDC_FIRST_COLOUR, m_colorChoices[0]);
  m_colorChoices[1] = ChosenColour(*this, IDC_SECOND_COLOUR, m_colorChoices[1]);
}

// Expects the controls to have been read already: the header and footer page writes m_items back
// to them here, which would otherwise overwrite what the user has just typed.
void CSafetySignSymbolTextPage::Hand() {
  // A header or footer the user switched on is never left without a colour, which would drop it.
  if (m_kind.headerFooter)
    for (std::size_t i = 0; i < 2; ++i)
      if (m_items[i].m_enabled && m_colorChoices[i] == 0) m_colorChoices[i] = 1;
  // Must follow the correction above: an enabled header with choice 0 goes out with 1, a disabled
  // one keeps 0.
  for (std::size_t i = 0; i < 2; ++i) m_items[i].SetColorChoice(m_colorChoices[i]);
  if (m_kind.headerFooter) UpdateData(false);
  if (m_pWizard == nullptr) return;
  (m_pWizard->Builder().*m_kind.setter)(m_items[0], m_items[1]);
  m_pWizard->DrawPreview();
}

void CSafetySignSymbolTextPage::Apply() {
  UpdateData(true);
  TakeColourChoices();
  Hand();
}

void CSafetySignSymbolTextPage::OnTextDone(int index) {
  UpdateData(true);
  TakeColourChoices();
  // Zero means the text is accepted. A refused text returns before Hand, so the builder keeps the
  // last pair handed to it.
  if (const unsigned refusal = TextRefusal(m_items[std::size_t(index)]); refusal != 0) {
    Refuse(refusal, this);
    return;
  }
  Hand();
}

void CSafetySignSymbolTextPage::OnFirstEnabled() {
  // Only the header's toggle switches the first item; on the other pages it is not offered.
  if (!m_kind.headerFooter) return;
  UpdateData(true);
  EnableItemControls();
  Apply();
}

void CSafetySignSymbolTextPage::OnSecondEnabled() {
  UpdateData(true);
  EnableItemControls();
  if (!m_kind.headerFooter && m_items[1].m_text.empty()) {
    m_items[1].m_text = CTavikApp::LoadStringRes(kMsgDefaultText);
    GotoDlgCtrl(IDC_SECOND_TEXT);
  }
  // Has to come before Apply, which begins by reading the controls: without it the still empty box
  // would replace the default text.
  UpdateData(false);
  Apply();
}

bool CSafetySignSymbolTextPage::PreTranslateKey(int virtualKey) {
  // Enter leaves the focus in the box, so EN_KILLFOCUS does not come; the page is applied here and
  // the key is reported as handled.
  if (virtualKey == plat::VK_RETURN) {
    Apply();
    return true;
  }
  return CSafetySignPageBase::PreTranslateKey(virtualKey);
}

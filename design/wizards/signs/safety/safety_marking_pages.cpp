// The marking path's pages.
#include "design/wizards/signs/safety/safety_marking_pages.h"

#include "design/wizards/signs/safety/safety_page_kit.h"
#include "design/wizards/signs/safety/safety_page_rules.h"
#include "design/wizards/signs/safety/safety_wizard_dlg.h"
#include "platform/base/text.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"

// --- the category and sheet colour ---

const std::array<CSafetySignMarkingOpenPage::Category, 4> CSafetySignMarkingOpenPage::kCategories = {{
    {u"[MARK_WARN]注意_[S]トラ_[A]横_[P]上(左)_[T]1_[TYPE]M_[MT]1[ST]0_[END].lsb", {4, 8}, 8, 1},
    {u"[MARK_KOUT]禁止_[S]トラ_[A]横_[P]上(左)_[T]1_[TYPE]M_[MT]1[ST]0_[END].lsb", {4, 2}, 2, 4},
    {u"[MARK_MAND]指示_[S]トラ_[A]横_[P]上(左)_[T]1_[TYPE]M_[MT]1[ST]0_[END].lsb", {4, 3}, 3, 4},
    {u"[MARK_SAFE]安全_[S]トラ_[A]横_[P]上(左)_[T]1_[TYPE]M_[MT]1[ST]0_[END].lsb", {4, 6}, 6, 4},
}};

CSafetySignMarkingOpenPage::CSafetySignMarkingOpenPage() : CSafetySignPageBase(IDD) {}

const plat::CommandMap& CSafetySignMarkingOpenPage::GetCommandMap() const {
  using P = CSafetySignMarkingOpenPage;
  // Built on the first call and shared by every instance of the page. The qualified call to the
  // base bypasses virtual dispatch, so it fetches the base page's map instead of calling this
  // method again.
  static const plat::CommandMap map(
      &CSafetySignPageBase::GetCommandMap(),
      {
          plat::on::Control(IDC_SYMBOL, plat::BN_CLICKED, &P::OnSymbol),
          plat::on::Control(IDC_USER_TEMPLATE, plat::BN_CLICKED, &P::OnUserTemplate),
          plat::on::Control(kCategoryRadios[0], plat::BN_CLICKED, &P::OnCategory),
          plat::on::Control(kCategoryRadios[1], plat::BN_CLICKED, &P::OnCategory),
          plat::on::Control(kCategoryRadios[2], plat::BN_CLICKED, &P::OnCategory),
          plat::on::Control(kCategoryRadios[3], plat::BN_CLICKED, &P::OnCategory),
          plat::on::Control(IDC_SHEET_COLOUR, plat::CBN_SELCHANGE, &P::OnSheetColour),
      });
  return map;
}

// Ignores the state it is given and opens the template of the first category, row 0 of
// kCategories. Without a wizard it does nothing but still returns true.
bool CSafetySignMarkingOpenPage::SetWizardState(SafetySignState) {
  if (m_pWizard != nullptr) m_pWizard->OpenTemplate(std::u16string(kCategories[0].templateFile), SafetyTemplateFolder());
  return true;
}

void CSafetySignMarkingOpenPage::InitPage() {
  SetPageToolTips({{IDC_TIP_ANCHOR, 5000}, {IDC_SHEET_TIP, 5001}});
  ApplyCaptionFont(IDC_CAPTION);
  for (auto [button, id, bitmap] : {std::tuple{&m_symbolButton, IDC_SYMBOL, 383u},
                                    {&m_markingButton, IDC_MARKING, 382u},
                                    {&m_userTemplateButton, IDC_USER_TEMPLATE, 385u}}) {
    SetStartOverLooks(*this, *button, bitmap);
    if (auto* control = Item<plat::Button>(id)) button->Attach(control);
  }
  // Has to exist before ReadStripe runs, because FillSheetColours skips the list while
  // m_sheetColours is null.
  if (auto* box = Item<plat::ComboBox>(IDC_SHEET_COLOUR)) m_sheetColours = std::make_unique<CColorComboBox>(*box);
  ReadStripe();
  // ReadStripe fills the list itself, but it returns early when no sign can be read; this call
  // gives the box its colours in that case too.
  FillSheetColours();
}

void CSafetySignMarkingOpenPage::DoDataExchange(plat::DataExchange& dx) {
  CSafetySignPageBase::DoDataExchange(dx);
  dx.Radio(IDC_CATEGORY, m_category);
}

// Replaces the whole of m_stripe with the sign's stripe, so colours set on m_stripe beforehand are
// lost. If the sign cannot be read, the page keeps its present values.
void CSafetySignMarkingOpenPage::ReadStripe() {
  SafetySignState state;
  if (!ReadSign(m_pWizard, &state)) return;
  m_stripe = state.m_stripe;
  m_colorChoice = m_stripe.m_baseColor;
  FillSheetColours();
  UpdateData(false);
}

// Takes the category from the radio buttons first, since each category offers its own sheet
// colours: row 0 offers 4 and 8, row 1 offers 4 and 2. An index outside 0 to 3, such as -1 when no
// button is set, becomes 0 so that the table lookup stays in range.
void CSafetySignMarkingOpenPage::FillSheetColours() {
  UpdateData(true);
  if (m_category < 0 || m_category > 3) m_category = 0;
  if (m_sheetColours) m_sheetColours->SetColors(kCategories[std::size_t(m_category)].sheetColours, m_colorChoice);
}

// Starts the marking again from the chosen category's template. The state is reset before the
// template opens, and the stripe is read only afterwards, so that it comes from the new sign.
void CSafetySignMarkingOpenPage::OnCategory() {
  UpdateData(true);
  if (m_pWizard == nullptr || m_category < 0 || m_category > 3) return;
  const Category& category = kCategories[std::size_t(m_category)];
  m_pWizard->Builder().m_state.Reset();
  m_pWizard->OpenTemplate(std::u16string(category.templateFile), SafetyTemplateFolder());
  ReadStripe();
  FillSheetColours();
  OnSheetColour();
  // The two stripe colours go in last because ReadStripe has just overwritten m_stripe.
  // OnSheetColour has already handed the stripe over without them, hence the second
  // SetMarkingStripe and preview.
  m_stripe.m_colorA = category.colorA;
  m_stripe.m_colorB = category.colorB;
  m_pWizard->Builder().SetMarkingStripe(m_stripe);
  m_pWizard->DrawPreview();
}

// Reads the controls before writing them back, so the chosen category survives the
// UpdateData(false). The colour is kept in m_stripe even without a wizard; with one, the stripe is
// handed to the builder before the preview is drawn from it.
void CSafetySignMarkingOpenPage::OnSheetColour() {
  UpdateData(true);
  m_colorChoice = ChosenColour(*this, IDC_SHEET_COLOUR, m_colorChoice);
  m_stripe.m_baseColor = m_colorChoice;
  UpdateData(false);
  if (m_pWizard == nullptr) return;
  m_pWizard->Builder().SetMarkingStripe(m_stripe);
  m_pWizard->DrawPreview();
}

void CSafetySignMarkingOpenPage::OnSymbol() {
  if (m_pWizard != nullptr) m_pWizard->ShowSymbolFirstStep();
}

void CSafetySignMarkingOpenPage::OnUserTemplate() {
  if (m_pWizard != nullptr) m_pWizard->LoadUserTemplate();
}

// --- the size and stripe ---

namespace {
// Suggestions in millimetres, while the layout counts in tenths. The smallest height, 10.0, is 100
// tenths and the smallest width, 30.0, is 300, exactly the minimums SetSize accepts, so raising
// those minimums means changing these lists too.
constexpr std::u16string_view kMarkingHeights[] = {u"10.0", u"20.0", u"30.0", u"50.0", u"100.0", u"150.0"};
constexpr std::u16string_view kMarkingWidths[] = {u"30.0", u"50.0", u"100.0", u"200.0", u"300.0", u"500.0"};
constexpr std::u16string_view kStripeValues[] = {u"5.0", u"10.0", u"20.0", u"30.0", u"45.0", u"60.0"};
}  // namespace

CSafetySignMarkingLayoutSizePage::CSafetySignMarkingLayoutSizePage() : CSafetySignPageBase(IDD) {}

const plat::CommandMap& CSafetySignMarkingLayoutSizePage::GetCommandMap() const {
  using P = CSafetySignMarkingLayoutSizePage;
  // The height and width boxes share their handlers through an id range, so IDC_HEIGHT must not be
  // above IDC_WIDTH and no other combo box may have an id between them.
  static const plat::CommandMap map(
      &CSafetySignPageBase::GetCommandMap(),
      {
          plat::on::ControlRange(IDC_HEIGHT, IDC_WIDTH, plat::CBN_SELCHANGE, &P::OnSizeSelected),
          plat::on::ControlRange(IDC_HEIGHT, IDC_WIDTH, plat::CBN_KILLFOCUS, &P::OnSizeLeft),
          plat::on::Control(IDC_STRIPE, plat::CBN_SELCHANGE, &P::OnStripeSelected),
          plat::on::Control(IDC_STRIPE, plat::CBN_KILLFOCUS, &P::ApplyStripeValue),
      });
  return map;
}

void CSafetySignMarkingLayoutSizePage::InitPage() {
  SetPageToolTips({{IDC_TIP_ANCHOR, 5100}});
  for (unsigned id : {2408u, 2409u, 2415u, 2410u, 2411u, 2416u}) ApplyCaptionFont(id);
  FillListItems(*this, IDC_HEIGHT, kMarkingHeights);
  FillListItems(*this, IDC_WIDTH, kMarkingWidths);
  FillListItems(*this, IDC_STRIPE, kStripeValues);
  LoadLayout();
}

void CSafetySignMarkingLayoutSizePage::DoDataExchange(plat::DataExchange& dx) {
  CSafetySignPageBase::DoDataExchange(dx);
  dx.Text(IDC_STRIPE, m_stripeText);
  dx.Text(IDC_HEIGHT, m_heightText);
  dx.Text(IDC_WIDTH, m_widthText);
}

// Copies the sign's layout into m_layout and shows it as text; a stored stripe value of 450 stands
// for 45.0 mm. When the sign cannot be read, both the layout and the fields stay as they were.
void CSafetySignMarkingLayoutSizePage::LoadLayout() {
  UpdateData(true);
  SafetySignState state;
  if (!ReadSign(m_pWizard, &state)) return;
  m_layout = state.GetMarkingLayout();
  m_widthText = MillimetreText(float(m_layout.m_width));
  m_heightText = MillimetreText(float(m_layout.m_height));
  m_stripeText = MillimetreText(float(m_layout.m_stripeValue));
  UpdateData(false);
}

// Returns 1 once the size has reached the builder and the view is refreshed, and 0 when a field
// does not parse, there is no wizard, or SetSize refuses. The whole m_layout is handed over, so a
// stripe value stored in it earlier travels along with the size.
int CSafetySignMarkingLayoutSizePage::ApplySize() {
  UpdateData(true);
  const std::optional<int> height = IntTenthsFromText(m_heightText), width = IntTenthsFromText(m_widthText);
  if (!height || !width || m_pWizard == nullptr) return 0;
  if (!m_layout.SetSize(*width, *height, m_pWizard->GetResultDocument())) return 0;
  m_pWizard->Builder().SetMarkingLayout(m_layout);
  m_pWizard->RefreshCurrent();
  return 1;
}

// Stores the stripe value in m_layout, then relies on ApplySize to pass it to the builder. It
// therefore takes effect only if the height and width fields are also acceptable; until then it
// waits in m_layout for the next ApplySize that succeeds.
void CSafetySignMarkingLayoutSizePage::ApplyStripeValue() {
  UpdateData(true);
  const std::optional<int> value = IntTenthsFromText(m_stripeText);
  if (!value || !m_layout.SetStripeValue(*value)) {
    Refuse(kMsgStripeValue, this);
    return;
  }
  ApplySize();
}

void CSafetySignMarkingLayoutSizePage::OnSizeSelected(unsigned id) {
  auto* box = Item<plat::ComboBox>(id);
  if (box == nullptr) return;
  const int selected = box->GetCurSel();
  // ApplySize reads the edit field rather than the list selection, so the chosen item's text has
  // to be there first. With no selection the field is emptied.
  box->SetWindowText(selected >= 0 ? box->GetLBText(selected) : std::u16string());
  ApplySize();
}

void CSafetySignMarkingLayoutSizePage::OnStripeSelected() {
  auto* box = Item<plat::ComboBox>(IDC_STRIPE);
  if (box == nullptr) return;
  if (const int selected = box->GetCurSel(); selected >= 0) box->SetWindowText(box->GetLBText(selected));
  ApplyStripeValue();
}

// Enter commits all three fields, since ApplyStripeValue ends in ApplySize; a refused stripe value
// stops before the size is applied. Returning true marks the key as used, so the base page does
// not see it.
bool CSafetySignMarkingLayoutSizePage::PreTranslateKey(int virtualKey) {
  if (virtualKey == plat::VK_RETURN) {
    ApplyStripeValue();
    return true;
  }
  return CSafetySignPageBase::PreTranslateKey(virtualKey);
}

// A result of 2 from ConfirmLeaveTemplate keeps the user on this page; any other result lets the
// base page go back.
void CSafetySignMarkingLayoutSizePage::OnBack() {
  if (m_pWizard == nullptr || m_pWizard->ConfirmLeaveTemplate() == 2) return;
  CSafetySignPageBase::OnBack();
}

// --- the repeated text ---

namespace {
constexpr std::u16string_view kCellCounts[] = {u"1", u"2", u"3", u"4", u"5", u"6", u"8", u"10"};
// The text colours, and last the tape's own colour.
constexpr int kMarkingTextColours[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0};
}  // namespace

CSafetySignMarkingMainTextPage::CSafetySignMarkingMainTextPage() : CSafetySignPageBase(IDD) {}

const plat::CommandMap& CSafetySignMarkingMainTextPage::GetCommandMap() const {
  using P = CSafetySignMarkingMainTextPage;
  // The margin buttons must have three consecutive ids starting at IDC_MARGIN, because both this
  // range and the radio index in DoDataExchange count from it.
  static const plat::CommandMap map(
      &CSafetySignPageBase::GetCommandMap(),
      {
          plat::on::Control(IDC_TEXT, plat::EN_KILLFOCUS, &P::ApplyText),
          plat::on::ControlRange(IDC_MARGIN, IDC_MARGIN + 2, plat::BN_CLICKED, &P::OnSettingOf),
          plat::on::ControlRange(IDC_NO_FRAMES, IDC_FRAMES, plat::BN_CLICKED, &P::OnSettingOf),
          plat::on::Control(IDC_COLOUR, plat::CBN_SELCHANGE, &P::ApplySettings),
          plat::on::Control(IDC_CELL_COUNT, plat::CBN_SELCHANGE, &P::ApplySettings),
          plat::on::Control(IDC_CELL_COUNT, plat::CBN_KILLFOCUS, &P::ApplySettings),
      });
  return map;
}

void CSafetySignMarkingMainTextPage::InitPage() {
  SetPageToolTips({{IDC_TIP_ANCHOR, 4500}, {2529, 5301}, {2441, 5302}, {2442, 5303}});
  for (unsigned id : {2522u, 2526u, 2527u, IDC_TEXT, IDC_CELL_COUNT}) ApplyCaptionFont(id);
  AttachToggle(*this, IDC_SHOWN, m_shownButton);
  SetMarginPictures(*this, IDC_MARGIN, IDC_MARGIN + 1, IDC_MARGIN + 2);
  FillListItems(*this, IDC_CELL_COUNT, kCellCounts);
  if (auto* box = Item<plat::ComboBox>(IDC_COLOUR)) m_colours = std::make_unique<CColorComboBox>(*box);
  LoadText();
  FillColorBoxes();
}

// The text and margin go straight into m_text, so UpdateData(true) changes it before any check is
// made. The frame passes through m_frameChoice, and the colour and cell count are not exchanged
// here: Hand fetches them from their controls.
void CSafetySignMarkingMainTextPage::DoDataExchange(plat::DataExchange& dx) {
  CSafetySignPageBase::DoDataExchange(dx);
  dx.Text(IDC_TEXT, m_text.m_item.m_text);
  dx.Radio(IDC_MARGIN, m_text.m_item.m_marginSetting);
  dx.Radio(IDC_NO_FRAMES, m_frameChoice);
}

// Must run before FillColorBoxes, which selects the m_colorChoice set at the end of this method.
// If the sign cannot be read, the page keeps its defaults.
void CSafetySignMarkingMainTextPage::LoadText() {
  SafetySignState state;
  if (!ReadSign(m_pWizard, &state)) return;
  m_text = state.GetMarkingText();
  m_frameChoice = m_text.m_frame != 0 ? 1 : 0;
  m_cellCount = std::clamp(m_text.m_cellCount, kMinCellCount, kMaxCellCount);
  if (auto* box = Item<plat::ComboBox>(IDC_CELL_COUNT)) {
    const std::u16string count = plat::Format(u"%d", m_cellCount);
    // The exact search keeps 1 from matching 10. A count that is not offered, such as 7, is
    // written into the edit field instead, so it is still shown and can be read back by Hand.
    const int listed = box->FindStringExact(-1, count);
    if (listed >= 0) box->SetCurSel(listed);
    else box->SetWindowText(count);
  }
  UpdateData(false);
  m_text.m_item.UpdateBackColorFlag();
  m_colorChoice = m_text.m_item.GetColorChoice();
}

void CSafetySignMarkingMainTextPage::FillColorBoxes() {
  if (m_colours) m_colours->SetColors(kMarkingTextColours, m_colorChoice);
}

void CSafetySignMarkingMainTextPage::ApplySettings() {
  UpdateData(true);
  Hand();
}

// A refused text is reported and the method stops before Hand, so this call neither updates the
// builder nor redraws the preview.
void CSafetySignMarkingMainTextPage::ApplyText() {
  UpdateData(true);
  if (const unsigned refusal = TextRefusal(m_text.m_item); refusal != 0) {
    Refuse(refusal, this);
    return;
  }
  Hand();
}

// Gathers the colour, frame and cell count into m_text and passes it to the builder. Callers run
// UpdateData(true) first, because m_frameChoice and the text are taken from the members, not from
// the controls.
void CSafetySignMarkingMainTextPage::Hand() {
  m_colorChoice = ChosenColour(*this, IDC_COLOUR, m_colorChoice);
  m_text.m_item.SetColorChoice(m_colorChoice);
  m_text.m_frame = m_frameChoice == 1 ? 1 : 0;
  // The box's edit field holds the chosen item's text once it is chosen, and what was typed after.
  const std::optional<int> count = ParseCellCount(GetDlgItemText(IDC_CELL_COUNT));
  // A count that does not parse ends the hand-over: the last good m_cellCount stays, and the
  // builder is not given the colour and frame already set in m_text.
  if (!count) {
    Refuse(kMsgCellCount, this);
    return;
  }
  m_cellCount = m_text.m_cellCount = *count;
  if (m_pWizard == nullptr) return;
  m_pWizard->Builder().SetMarkingText(m_text);
  m_pWizard->DrawPreview();
}

bool CSafetySignMarkingMainTextPage::PreTranslateKey(int virtualKey) {
  if (virtualKey == plat::VK_RETURN) {
    ApplySettings();
    return true;
  }
  return CSafetySignPageBase::PreTranslateKey(virtualKey);
}

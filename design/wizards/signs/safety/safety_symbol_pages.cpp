// The symbol path's size and outline pages.
#include "design/wizards/signs/safety/safety_symbol_pages.h"

#include "design/wizards/signs/safety/safety_page_kit.h"
#include "design/wizards/signs/safety/safety_page_rules.h"
#include "design/wizards/signs/safety/safety_wizard_dlg.h"
#include "platform/ui/controls.h"

// --- the size ---

namespace {
// Two pages that edit a part of the sign, its size and its outline, in the same way. Each loads
// its own copy of the part from the wizard's state, and the controls change only that copy. Apply
// reads the controls, checks the values and hands the copy to the wizard's builder, then has the
// wizard show the result. Until Apply succeeds, the builder keeps the values it had.
constexpr std::u16string_view kSymbolSides[] = {u"50.0", u"100.0", u"150.0", u"200.0", u"300.0", u"450.0", u"600.0"};
// The first and last entries match SafetyOutline's limits of 2 and 50, which count tenths of a
// millimetre; an entry outside them would be refused by Apply.
constexpr std::u16string_view kLineWidths[] = {u"0.2", u"0.5", u"1.0", u"1.5", u"2.0", u"3.0", u"5.0"};
}  // namespace

CSafetySignSymbolLayoutSizePage::CSafetySignSymbolLayoutSizePage() : CSafetySignPageBase(IDD) {}

const plat::CommandMap& CSafetySignSymbolLayoutSizePage::GetCommandMap() const {
  using P = CSafetySignSymbolLayoutSizePage;
  static const plat::CommandMap map(
      &CSafetySignPageBase::GetCommandMap(),
      {
          plat::on::Control(IDC_HEIGHT, plat::CBN_EDITCHANGE, &P::OnHeightEdited),
          plat::on::Control(IDC_WIDTH, plat::CBN_EDITCHANGE, &P::OnWidthEdited),
          plat::on::Control(IDC_HEIGHT, plat::CBN_SELCHANGE, &P::OnHeightSelected),
          plat::on::Control(IDC_WIDTH, plat::CBN_SELCHANGE, &P::OnWidthSelected),
          plat::on::ControlRange(IDC_HEIGHT, IDC_WIDTH, plat::CBN_KILLFOCUS, &P::OnLeft),
          plat::on::Control(IDC_ROUNDED, plat::BN_CLICKED, &P::Apply),
      });
  return map;
}

void CSafetySignSymbolLayoutSizePage::InitPage() {
  SetPageToolTips({{IDC_TIP_ANCHOR, 4100}, {2439, 4101}, {2486, 4102}});
  for (unsigned id : {2412u, 2408u, 2409u, 2521u, IDC_HEIGHT, IDC_WIDTH}) ApplyCaptionFont(id);
  AttachToggle(*this, IDC_ROUNDED, m_roundedButton);
  FillListItems(*this, IDC_HEIGHT, kSymbolSides);
  FillListItems(*this, IDC_WIDTH, kSymbolSides);
  LoadLayout();
  // LoadLayout returns early when no sign can be read, so the controls are filled here from the
  // members in that case too.
  UpdateData(false);
}

void CSafetySignSymbolLayoutSizePage::DoDataExchange(plat::DataExchange& dx) {
  CSafetySignPageBase::DoDataExchange(dx);
  if (dx.saving()) {
    // The page has one toggle for all corners, so the same value is passed for both arguments.
    const int rounded = m_roundedButton.GetChecked() ? 1 : 0;
    m_layout.SetRoundedFromCorners(rounded, rounded);
  } else {
    m_roundedButton.SetChecked(m_layout.IsRounded() != 0);
  }
  dx.Text(IDC_HEIGHT, m_heightText);
  dx.Text(IDC_WIDTH, m_widthText);
}

void CSafetySignSymbolLayoutSizePage::LoadLayout() {
  UpdateData(true);
  SafetySignState state;
  if (!ReadSign(m_pWizard, &state)) return;
  m_layout = state.GetLayout();
  int width = 0, height = 0;
  m_layout.GetSize(&width, &height);
  m_widthText = MillimetreText(float(width));
  m_heightText = MillimetreText(float(height));
  UpdateData(false);
}

void CSafetySignSymbolLayoutSizePage::OnHeightEdited() {
  // Writing the other box can raise that box's own edit event. Without this flag it would compute
  // a value back and overwrite what the user is typing.
  if (m_following) return;
  const std::u16string width = WidthTextForHeight(GetDlgItemText(IDC_HEIGHT), m_layout.GetAspectRatio());
  // No width could be worked out from the text, for instance while it is half typed, so the other
  // box keeps its value.
  if (width.empty()) return;
  m_following = true;
  SetDlgItemText(IDC_WIDTH, width);
  m_following = false;
}

void CSafetySignSymbolLayoutSizePage::OnWidthEdited() {
  if (m_following) return;
  const std::u16string height = HeightTextForWidth(GetDlgItemText(IDC_WIDTH), m_layout.GetAspectRatio());
  if (height.empty()) return;
  m_following = true;
  SetDlgItemText(IDC_HEIGHT, height);
  m_following = false;
}

void CSafetySignSymbolLayoutSizePage::OnSelected(unsigned boxId) {
  UpdateData(true);
  if (const auto* box = Item<plat::ComboBox>(boxId); box != nullptr && box->GetCurSel() >= 0)
    (boxId == IDC_HEIGHT ? m_heightText : m_widthText) = box->GetLBText(box->GetCurSel());
  UpdateData(false);
}

void CSafetySignSymbolLayoutSizePage::OnHeightSelected() {
  OnSelected(IDC_HEIGHT);
  // Picking from the list does not raise the edit event, so the width is made to follow by calling
  // its handler directly, before Apply reads both boxes.
  OnHeightEdited();
  Apply();
}

void CSafetySignSymbolLayoutSizePage::OnWidthSelected() {
  OnSelected(IDC_WIDTH);
  OnWidthEdited();
  Apply();
}

void CSafetySignSymbolLayoutSizePage::Apply() {
  UpdateData(true);
  // Only the height is used: the width box has already been made to follow it, or has set it,
  // through the aspect ratio.
  const std::optional<int> height = SymbolHeightFromText(m_heightText);
  if (!height || m_pWizard == nullptr) return;
  // When the layout cannot take this height, the builder is not called and the sign keeps its
  // size.
  if (!m_layout.FitToHeight(*height, m_pWizard->GetResultDocument())) return;
  m_pWizard->Builder().SetLayout(m_layout);
  m_pWizard->RefreshCurrent();
}

bool CSafetySignSymbolLayoutSizePage::PreTranslateKey(int virtualKey) {
  if (virtualKey == plat::VK_RETURN) {
    // Return applies the typed size and is used up here, so the base page does not act on it as
    // well.
    Apply();
    return true;
  }
  return CSafetySignPageBase::PreTranslateKey(virtualKey);
}

void CSafetySignSymbolLayoutSizePage::OnBack() {
  // The user is asked before the template is left; the answer 2 keeps the page open.
  if (m_pWizard == nullptr || m_pWizard->ConfirmLeaveTemplate() == 2) return;
  CSafetySignPageBase::OnBack();
}

// --- the outline ---

CSafetySignSymbolOutlinePage::CSafetySignSymbolOutlinePage() : CSafetySignPageBase(IDD) {}

const plat::CommandMap& CSafetySignSymbolOutlinePage::GetCommandMap() const {
  using P = CSafetySignSymbolOutlinePage;
  static const plat::CommandMap map(
      &CSafetySignPageBase::GetCommandMap(),
      {
          plat::on::Control(IDC_SHOWN, plat::BN_CLICKED, &P::OnShown),
          plat::on::Control(IDC_ROUNDED, plat::BN_CLICKED, &P::Apply),
          plat::on::Control(IDC_COLOUR, plat::CBN_SELCHANGE, &P::Apply),
          plat::on::Control(IDC_LINE_WIDTH, plat::CBN_SELCHANGE, &P::Apply),
          plat::on::Control(IDC_LINE_WIDTH, plat::CBN_KILLFOCUS, &P::Apply),
      });
  return map;
}

void CSafetySignSymbolOutlinePage::InitPage() {
  SetPageToolTips({{IDC_TIP_ANCHOR, 4200}, {2483, 4201}, {2484, 4202}, {2485, 4203}, {2486, 4204}});
  for (unsigned id : {2435u, 2436u, 2440u, 2441u, IDC_LINE_WIDTH}) ApplyCaptionFont(id);
  AttachToggle(*this, IDC_SHOWN, m_shownButton);
  AttachToggle(*this, IDC_ROUNDED, m_roundedButton);
  FillListItems(*this, IDC_LINE_WIDTH, kLineWidths);
  // Has to exist before LoadOutline, which fills in the colours only when the box has been
  // wrapped.
  if (auto* box = Item<plat::ComboBox>(IDC_COLOUR)) m_colours = std::make_unique<CColorComboBox>(*box);
  LoadOutline();
}

void CSafetySignSymbolOutlinePage::DoDataExchange(plat::DataExchange& dx) {
  CSafetySignPageBase::DoDataExchange(dx);
  // Only the two toggles are exchanged here; colour and line width are read by Apply itself.
  if (dx.saving()) {
    m_outline.m_shown = m_shownButton.GetChecked() ? 1 : 0;
    m_outline.m_rounded = m_roundedButton.GetChecked() ? 1 : 0;
  } else {
    m_shownButton.SetChecked(m_outline.m_shown != 0);
    m_roundedButton.SetChecked(m_outline.m_rounded != 0);
  }
}

bool CSafetySignSymbolOutlinePage::LoadOutline() {
  SafetySignState state;
  if (!ReadSign(m_pWizard, &state)) return false;
  m_outline = state.m_outline;
  m_colorChoice = m_outline.m_colorIndex;
  if (m_colours) m_colours->SetColors(kSafetyItemColours, m_colorChoice);
  SetDlgItemText(IDC_LINE_WIDTH, MillimetreText(float(m_outline.m_lineWidth)));
  EnableOutlineControls();
  UpdateData(false);
  return true;
}

void CSafetySignSymbolOutlinePage::EnableOutlineControls() {
  // Hiding the outline only disables its controls. Width and colour stay in m_outline, so showing
  // it again brings them back.
  for (unsigned id : kOutlineControls)
    if (plat::Control* c = GetDlgItem(id)) c->EnableWindow(m_outline.m_shown != 0);
}

void CSafetySignSymbolOutlinePage::OnShown() {
  UpdateData(true);
  // Needs m_shown from the UpdateData above, and comes before Apply so that the controls match the
  // toggle even if the line width is refused.
  EnableOutlineControls();
  Apply();
}

void CSafetySignSymbolOutlinePage::Apply() {
  UpdateData(true);
  m_colorChoice = ChosenColour(*this, IDC_COLOUR, m_colorChoice);
  m_outline.m_colorIndex = m_colorChoice;
  // The box's edit field holds the chosen item's text once it is chosen, and what was typed after.
  const std::optional<int> width = OutlineLineWidthFromText(GetDlgItemText(IDC_LINE_WIDTH));
  // Text that gives no number and a width that SetLineWidth rejects end the same way: a message,
  // and no call to the builder. The order matters, as the width may be used only when there is
  // one.
  if (!width || !m_outline.SetLineWidth(*width)) {
    Refuse(kMsgLineWidth, this);
    return;
  }
  UpdateData(false);
  if (m_pWizard == nullptr) return;
  m_pWizard->Builder().SetOutline(m_outline);
  m_pWizard->DrawPreview();
}

bool CSafetySignSymbolOutlinePage::PreTranslateKey(int virtualKey) {
  if (virtualKey == plat::VK_RETURN) {
    // As on the size page, Return applies the typed value and goes no further.
    Apply();
    return true;
  }
  return CSafetySignPageBase::PreTranslateKey(virtualKey);
}

/*
 * Holds the answers that describe one safety sign and the rules that tie them together, such as
 * how a colour choice affects whether an item is on. The six text items sit in m_items in the
 * order of their element numbers, and Item relies on that. Choosing a template sets the first
 * switches, and the switches in turn decide which sub-template variant fits. Setters on the state
 * only store; rebuilding the document is left to the builder.
 */
#include "design/wizards/signs/safety/safety_sign_state.h"

#include "design/shell/tavik_app.h"

namespace {

constexpr COLORREF kWhiteRgb = 0xFFFFFF;

bool IsHeaderOrFooter(std::int32_t element) { return element == kSafetyHeader || element == kSafetyFooter; }

}  // namespace

// With the back colour flag set, the choice colours the backing and the text follows: choice 8
// gives text index 1, choice 3 gives text index 0. Without the flag the choice is the text colour
// and the backing index is cleared. The marking text takes the choice as it is.
bool SafetyTextItem::SetColorChoice(std::int32_t choice) {
  if (m_elementNumber == kSafetyMarkingElement) {
    m_colorIndex = choice;
    return true;
  }
  if (m_backColorFlag) {
    m_backColorIndex = choice;
    m_colorIndex = choice == 8 ? 1 : 0;
  } else {
    m_colorIndex = choice;
    m_backColorIndex = 0;
  }
  // For a header or footer, text colour 0 means switched off, the same reading
  // ReadStateFromDocument uses. One that is already off is held at 0 whatever was chosen.
  if (IsHeaderOrFooter(m_elementNumber)) {
    if (m_colorIndex == 0)
      m_enabled = 0;
    else if (!m_enabled)
      m_colorIndex = 0;
  }
  return true;
}

std::int32_t SafetyTextItem::UpdateBackColorFlag() {
  m_backColorFlag = m_backColorIndex != 0 ? 1 : 0;
  return m_backColorFlag;
}

// Not const, because it refreshes m_backColorFlag from the stored index before deciding which
// colour to report.
std::int32_t SafetyTextItem::GetColorChoice() {
  if (m_elementNumber == kSafetyMarkingElement) return m_colorIndex;
  return UpdateBackColorFlag() ? m_backColorIndex : m_colorIndex;
}

bool SafetyOutline::SetLineWidth(int width) {
  // A width out of range leaves the old one in place. Checking first also keeps the cast to 16
  // bits from wrapping a negative value.
  if (width < kMinLineWidth || width > kMaxLineWidth) return false;
  m_lineWidth = std::uint16_t(width);
  return true;
}

bool SafetyOutline::GetLineWidth(int* width) const {
  *width = m_lineWidth;
  return true;
}

// Index 0 hides the outline, so colour and visibility cannot disagree after this call.
void SafetyOutline::SetColorIndex(std::int32_t index) {
  m_shown = index != 0 ? 1 : 0;
  m_colorIndex = index;
}

std::int32_t SafetyOutline::SetRoundedFromCorners(int first, int second) {
  // Both corner sizes must be at least 1: 5 and 0 count as square.
  m_rounded = first >= 1 && second >= 1 ? 1 : 0;
  return m_rounded;
}

std::int32_t SafetyStripe::SetBaseColorFromColor(COLORREF color) {
  const CTavikApp& app = theApp();
  m_baseColor = 0;
  // The first match wins, so of two entries with the same colour the earlier code is stored. White
  // is compared with a fixed value, not a table entry. A colour that matches none leaves code 0.
  for (std::int32_t code : {1, 2, 3, kWhite, 6, 8}) {
    if (color == (code == kWhite ? kWhiteRgb : app.GetColorRgb(code))) {
      m_baseColor = code;
      break;
    }
  }
  return m_baseColor;
}

bool SafetyStripe::GetBaseColor(COLORREF* color) const {
  switch (m_baseColor) {
    case 1: case 2: case 3: case 6: case 8: *color = theApp().GetColorRgb(m_baseColor); break;
    case kWhite: *color = kWhiteRgb; break;
    // Code 0 returns the current sheet colour, so applying such a stripe leaves the sheet as it
    // is.
    default: *color = theApp().GetColorRgb(0); break;
  }
  return true;
}

// With base colour 2 and stripe colours 2 and 8, the results are 0 and 8.
bool SafetyStripe::GetStripeColors(std::int32_t* a, std::int32_t* b) const {
  *a = m_colorA == m_baseColor ? 0 : m_colorA;
  *b = m_colorB == m_baseColor ? 0 : m_colorB;
  return true;
}

SafetySignState::SafetySignState() {
  // The numbers must be in place before Reset, which rebuilds each item from the number it already
  // has.
  for (int i = 0; i < 6; ++i) m_items[i].m_elementNumber = i + 1;
  Reset();
}

bool SafetySignState::Reset() {
  std::u16string folder = CTavikApp::GetModuleFolder();
  // The last character has to be the folder's closing separator, since one is added again below;
  // the folder must not be empty.
  folder.pop_back();
  return ResetWithFolder(folder + u"\\RirezIvad\\Templates");
}

void SafetySignState::ResetParts() {
  m_layout = SafetyLayoutArea();
  m_markingLayout = SafetyMarkingLayout();
  m_outline = SafetyOutline();
  m_stripe = SafetyStripe();
  m_markingText = SafetyMarkingText();
  for (SafetyTextItem& item : m_items) item = SafetyTextItem::ForElement(item.m_elementNumber);
}

bool SafetySignState::ResetWithFolder(std::u16string_view folder) {
  m_templateCutRect = {};
  m_templateName.ResetWithFolder(folder);
  ResetParts();
  return true;
}

SafetyTextItem* SafetySignState::Item(int element) {
  return element >= 1 && element <= 6 ? &m_items[element - 1] : nullptr;
}

const SafetyTextItem* SafetySignState::Item(int element) const {
  return element >= 1 && element <= 6 ? &m_items[element - 1] : nullptr;
}

// One text line switches on the first main line, two lines the first sub line as well. The second
// lines' switches are not touched. With any other count the result is false, though the template
// name has already changed.
bool SafetySignState::SelectLayoutGroup(std::u16string_view fileName, std::u16string_view folder) {
  if (!m_templateName.SetFromFileName(fileName, folder)) return false;
  SafetyTextItem& main1 = *Item(kSafetyMainText1);
  SafetyTextItem& sub1 = *Item(kSafetySubText1);
  switch (m_templateName.GetTextLineCount()) {
    case 0: main1.m_enabled = 0; sub1.m_enabled = 0; break;
    case 1: main1.m_enabled = 1; sub1.m_enabled = 0; break;
    case 2: main1.m_enabled = 1; sub1.m_enabled = 1; break;
    default: return false;
  }
  return true;
}

bool SafetySignState::SelectSubTemplateVariant() {
  int mainLines = 1, subLines = 0;
  if (GetWizardPath() == 0) {
    // The switches are added up as line counts and so must be 0 or 1: both main lines and one sub
    // line on asks for variant 2, 1. A marking always asks for 1, 0.
    mainLines = Item(kSafetyMainText1)->m_enabled + Item(kSafetyMainText2)->m_enabled;
    subLines = Item(kSafetySubText1)->m_enabled + Item(kSafetySubText2)->m_enabled;
  }
  return m_templateName.SelectSubTemplateVariant(mainLines, subLines);
}

std::u16string SafetySignState::GetSubTemplatePath() {
  // Reading the path also reselects the variant, and a failed selection is not reported here.
  // ApplyState selects first itself so that it can stop on failure.
  SelectSubTemplateVariant();
  return m_templateName.GetSubTemplatePath();
}

bool SafetySignState::SetTemplateCutRect(const plat::Rect& rect) {
  m_templateCutRect = rect;
  return true;
}

bool SafetySignState::GetTemplateSize(int* width, int* height) const {
  if (!IsValid()) return false;
  const int w = m_templateCutRect.right - m_templateCutRect.left;
  const int h = m_templateCutRect.bottom - m_templateCutRect.top;
  // Fails until a cut rectangle has been set, as the one left by a reset is empty, and then leaves
  // both outputs unwritten. Edges 100, 50, 1100, 550 give 1000 x 500.
  if (w < 1 || h < 1) return false;
  *width = w;
  *height = h;
  return true;
}

// Like the setters below, stores without checking and returns true, which lets the builder chain
// them with &&.
bool SafetySignState::SetLayout(const SafetyLayoutArea& layout) {
  m_layout = layout;
  return true;
}

bool SafetySignState::SetMarkingLayout(const SafetyMarkingLayout& layout) {
  m_markingLayout = layout;
  return true;
}

bool SafetySignState::SetOutline(const SafetyOutline& outline) {
  m_outline = outline;
  return true;
}

bool SafetySignState::SetMainText(const SafetyTextItem& line1, const SafetyTextItem& line2) {
  // Lines are placed by position, not by element number. The caller must pass items numbered to
  // match, or UpdateTextObjects will write them into another element's objects.
  m_items[0] = line1;
  m_items[1] = line2;
  return true;
}

bool SafetySignState::SetSubText(const SafetyTextItem& line1, const SafetyTextItem& line2) {
  m_items[2] = line1;
  m_items[3] = line2;
  return true;
}

bool SafetySignState::SetHeaderFooter(const SafetyTextItem& header, const SafetyTextItem& footer) {
  m_items[4] = header;
  m_items[5] = footer;
  return true;
}

bool SafetySignState::SetStripe(const SafetyStripe& stripe) {
  m_stripe = stripe;
  return true;
}

bool SafetySignState::SetMarkingText(const SafetyMarkingText& text) {
  m_markingText = text;
  return true;
}

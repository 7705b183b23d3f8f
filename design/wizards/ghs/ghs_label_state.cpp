/*
 * Holds the wizard's label as plain values and converts between them and what the document and
 * resources use: colours, string ids, file paths, split lines. Reset supplies the default template
 * folder to ResetWithFolder, which returns every part to its starting value; the setters then
 * replace one part at a time. The setters store what they are given without checking it and return
 * true, so validity rests with the caller. Sheet colours pass through GhsColorFromCode and
 * GhsCodeFromColor, which both treat index 4 as fixed white.
 */
#include "design/wizards/ghs/ghs_label_state.h"

#include <utility>

#include "design/shell/tavik_app.h"

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;

// Type -> the string of its name; the clipart files are titled with these names.
constexpr std::array<std::uint32_t, GhsPictogramSlot::kTypeCount> kPictogramTypeNames{
    44600, 44601, 44607, 44608, 44602, 44603, 44606, 44605, 44604};

// The sheet colour indexes in the order a colour is compared with them; 4 is white.
constexpr std::array<std::int32_t, 6> kSheetColorIndexes{1, 2, 3, 4, 6, 8};

// The item's own defaults of 1 for both values suit the boxes' layout pair. In a signal word the
// same two fields mean colour index and fill flag, so they start at 0: entry 0, not inverse.
GhsTextItem DefaultItem(std::int32_t kind) {
  GhsTextItem item;
  item.m_kind = kind;
  if (kind == kGhsSignalWord) item.m_value1 = item.m_value2 = 0;
  return item;
}

GhsTextItem MakeItem(std::int32_t present, std::int32_t kind, std::u16string text, std::int32_t value1,
                     std::int32_t value2) {
  return {present, kind, std::move(text), value1, value2};
}

}  // namespace

// The range check guards the table access. The ids don't run in type order, so they can't be
// computed from the type: type 2 gives 44607 and type 4 gives 44602.
std::u16string GhsPictogramSlot::GetTypeName() const {
  if (m_type < 0 || m_type >= kTypeCount) return {};
  return CTavikApp::LoadStringRes(kPictogramTypeNames[std::size_t(m_type)]);
}

// The localised type name is part of the path, so the clipart files must be titled exactly as the
// strings are. A type outside 0 to 8 leaves the name empty and the path ends in "\.lcb".
std::u16string GhsPictogramSlot::GetClipartPath() const {
  std::u16string appPath;
  theApp().GetRegString(0, &appPath);
  return appPath + CTavikApp::LoadStringRes(GhsLabelState::kMsgPictogramFolder) + u"\\" + GetTypeName() + u".lcb";
}

std::int32_t GhsPictogramSlot::GetSymbolCode() const { return m_type >= 0 && m_type < kTypeCount ? m_type + 1 : 0; }

bool GhsPictogramSlot::SetTypeFromSymbolCode(std::int32_t code) {
  if (code < 1 || code > kTypeCount) return false;
  m_type = code - 1;
  return true;
}

GhsLabelState::GhsLabelState() { Reset(); }

// The module folder's last character is cut off before the template folder string is appended with
// no separator between them. The folder must therefore have at least one character.
bool GhsLabelState::Reset() {
  std::u16string folder = CTavikApp::GetModuleFolder();
  folder.pop_back();
  return ResetWithFolder(folder + CTavikApp::LoadStringRes(kMsgTemplateFolder));
}

// The result is that of the template name alone; the other parts are reset even when it is false.
bool GhsLabelState::ResetWithFolder(std::u16string_view folder) {
  m_labelRect = {};
  const bool reset = m_templateName.ResetWithFolder(folder);
  m_layoutArea = GhsLayoutArea();
  m_substanceName = DefaultItem(kGhsSubstanceName);
  m_signalWord = DefaultItem(kGhsSignalWord);
  m_hazardStatements = DefaultItem(kGhsHazardStatements);
  m_precautionaryStatements = DefaultItem(kGhsPrecautionaryStatements);
  m_supplierInformation = DefaultItem(kGhsSupplierInformation);
  m_productIdentifier = DefaultItem(kGhsProductIdentifier);
  // Slots are numbered from 1 although the array starts at 0, so m_pictograms[4] is position 5.
  // Type 0 is a real pictogram type; an unused slot is recognised by its available and enabled
  // flags, not by its type.
  for (std::size_t i = 0; i < m_pictograms.size(); ++i) {
    m_pictograms[i] = GhsPictogramSlot{0, std::int32_t(i + 1), 0, 0};
  }
  m_sheetColorIndex = kWhiteSheet;
  return reset;
}

bool GhsLabelState::SetLabelRect(const plat::Rect& rect) {
  m_labelRect = rect;
  return true;
}

bool GhsLabelState::SetLayoutArea(GhsLayoutArea area) {
  m_layoutArea = area;
  return true;
}

// The kind is stored as passed, not forced to match the field, so the caller has to give the kind
// that belongs here. The same holds for the five setters that follow.
bool GhsLabelState::SetSubstanceName(std::int32_t present, std::int32_t kind, std::u16string text, std::int32_t value1,
                                     std::int32_t value2) {
  m_substanceName = MakeItem(present, kind, std::move(text), value1, value2);
  return true;
}

bool GhsLabelState::SetSignalWord(std::int32_t present, std::int32_t kind, std::u16string text, std::int32_t value1,
                                  std::int32_t value2) {
  m_signalWord = MakeItem(present, kind, std::move(text), value1, value2);
  return true;
}

bool GhsLabelState::SetHazardStatements(std::int32_t present, std::int32_t kind, std::u16string text,
                                        std::int32_t value1, std::int32_t value2) {
  m_hazardStatements = MakeItem(present, kind, std::move(text), value1, value2);
  return true;
}

bool GhsLabelState::SetPrecautionaryStatements(std::int32_t present, std::int32_t kind, std::u16string text,
                                               std::int32_t value1, std::int32_t value2) {
  m_precautionaryStatements = MakeItem(present, kind, std::move(text), value1, value2);
  return true;
}

bool GhsLabelState::SetSupplierInformation(std::int32_t present, std::int32_t kind, std::u16string text,
                                           std::int32_t value1, std::int32_t value2) {
  m_supplierInformation = MakeItem(present, kind, std::move(text), value1, value2);
  return true;
}

bool GhsLabelState::SetProductIdentifier(std::int32_t present, std::int32_t kind, std::u16string text,
                                         std::int32_t value1, std::int32_t value2) {
  m_productIdentifier = MakeItem(present, kind, std::move(text), value1, value2);
  return true;
}

bool GhsLabelState::SetPictogramSlots(GhsPictogramSlots slots) {
  m_pictograms = slots;
  return true;
}

bool GhsLabelState::SetSheetColorIndex(std::int32_t index) {
  m_sheetColorIndex = index;
  return true;
}

// The size comes from the label rectangle, not from the layout area, which can differ from it.
bool GhsLabelState::GetLabelSize(int* width, int* height) const {
  if (!m_templateName.IsValid()) return false;
  const int w = m_labelRect.Width(), h = m_labelRect.Height();
  if (w < 1 || h < 1) return false;
  *width = w;
  *height = h;
  return true;
}

bool GhsColorFromCode(std::int32_t index, COLORREF* color) {
  switch (index) {
    case 1: case 2: case 3: case 6: case 8: *color = theApp().GetColorRgb(index); break;
    case 4: *color = kWhite; break;
    default: *color = theApp().GetColorRgb(0); break;
  }
  return true;
}

// When two entries hold the same colour the earlier candidate wins: if entry 6 is also white,
// white reads back as 4. The round trip is not exact for other indexes, since 5 becomes entry 0's
// colour and comes back as 0 or as a candidate with that colour.
std::int32_t GhsCodeFromColor(std::int32_t* index, COLORREF color) {
  *index = 0;
  for (const std::int32_t candidate : kSheetColorIndexes) {
    const COLORREF entry = candidate == GhsLabelState::kWhiteSheet ? kWhite : theApp().GetColorRgb(candidate);
    if (entry == color) {
      *index = candidate;
      break;
    }
  }
  return *index;
}

// Only exactly 1 counts as automatic: (1, 2) gives 3, (0, 2) gives 2.
std::int32_t GhsLayoutValueFromTextBox(std::int32_t automatic, std::int32_t value) { return automatic == 1 ? 3 : value; }

bool GhsReadTextBoxColor(std::int32_t colorMode, std::int32_t textColor, std::int32_t boxColor, std::int32_t* inverse,
                         std::int32_t* color) {
  *inverse = colorMode == 2 ? 1 : 0;
  *color = colorMode == 0 ? textColor : boxColor;
  return true;
}

// The pieces are gathered in a local vector first, so the text may be a view into one of the old
// lines.
bool GhsSplitLines(std::u16string_view text, std::vector<std::u16string>* lines) {
  if (text.empty()) return false;
  std::vector<std::u16string> pieces;
  std::size_t start = 0;
  for (std::size_t at; (at = text.find(u"\r\n", start)) != std::u16string_view::npos; start = at + 2) {
    pieces.emplace_back(text.substr(start, at - start));
  }
  // The remainder is added even when empty: "A\r\n" gives "A" and "", and a text without CR LF
  // gives one line. A lone CR or LF does not split.
  pieces.emplace_back(text.substr(start));
  *lines = std::move(pieces);
  return true;
}

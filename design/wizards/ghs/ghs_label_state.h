#pragma once
// The GHS wizard's picture of the label in progress: its template, size and layout area, the six
// texts of a GHS label with their layout, the nine pictogram positions and the sheet colour. A
// plain value, copied whole to the pages.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "design/wizards/ghs/ghs_layout_area.h"
#include "design/wizards/ghs/ghs_template_name.h"
#include "platform/base/geometry.h"

using COLORREF = std::uint32_t;

// 1 substance name, 2 signal word, 3 hazard statements, 4 precautionary statements, 5 supplier
// information, 6 product identifier.
enum GhsTextKind : std::int32_t {
  kGhsSubstanceName = 1,
  kGhsSignalWord = 2,
  kGhsHazardStatements = 3,
  kGhsPrecautionaryStatements = 4,
  kGhsSupplierInformation = 5,
  kGhsProductIdentifier = 6,
};

struct GhsTextItem {
  std::int32_t m_present = 0;
  std::int32_t m_kind = 0;
  std::u16string m_text;  // lines separated by CR LF
  // Kind 2: the signal word's colour index; other kinds: the box's horizontal layout (3 automatic).
  std::int32_t m_value1 = 1;
  // Kind 2: 1 when the colour fills the box; other kinds: the vertical layout (3 automatic).
  std::int32_t m_value2 = 1;

  bool operator==(const GhsTextItem&) const = default;
};

struct GhsPictogramSlot {
  static constexpr int kTypeCount = 9;

  std::int32_t m_available = 0;  // the template has a colour pictogram here
  std::int32_t m_number = 0;     // position 1 to 9
  std::int32_t m_enabled = 0;    // the pictogram is shown
  std::int32_t m_type = 0;       // 0 to 8

  // The type's name (strings 44600 to 44608), which is also its clipart file's title; empty for a
  // type outside 0 to 8.
  std::u16string GetTypeName() const;
  std::u16string GetClipartPath() const;
  // Type + 1 for a type 0 to 8, else 0.
  std::int32_t GetSymbolCode() const;
  // Codes 1 to 9 give the types 0 to 8. Any other code is refused and leaves the type as it was:
  // showing "Flammable" for a pictogram nobody chose would put a wrong hazard on the label.
  bool SetTypeFromSymbolCode(std::int32_t code);

  bool operator==(const GhsPictogramSlot&) const = default;
};

using GhsPictogramSlots = std::array<GhsPictogramSlot, 9>;

class GhsLabelState {
 public:
  static constexpr std::uint32_t kMsgTemplateFolder = 44902;
  static constexpr std::uint32_t kMsgPictogramFolder = 44904;
  static constexpr std::int32_t kWhiteSheet = 4;

  GhsLabelState();

  // Starts afresh from the GHS template folder of the program folder.
  bool Reset();
  bool ResetWithFolder(std::u16string_view folder);

  bool SetLabelRect(const plat::Rect& rect);
  bool SetLayoutArea(GhsLayoutArea area);
  bool SetSubstanceName(std::int32_t present, std::int32_t kind, std::u16string text, std::int32_t value1, std::int32_t value2);
  bool SetSignalWord(std::int32_t present, std::int32_t kind, std::u16string text, std::int32_t value1, std::int32_t value2);
  bool SetHazardStatements(std::int32_t present, std::int32_t kind, std::u16string text, std::int32_t value1, std::int32_t value2);
  bool SetPrecautionaryStatements(std::int32_t present, std::int32_t kind, std::u16string text, std::int32_t value1,
                                  std::int32_t value2);
  bool SetSupplierInformation(std::int32_t present, std::int32_t kind, std::u16string text, std::int32_t value1,
                              std::int32_t value2);
  bool SetProductIdentifier(std::int32_t present, std::int32_t kind, std::u16string text, std::int32_t value1,
                            std::int32_t value2);
  bool SetPictogramSlots(GhsPictogramSlots slots);
  bool SetSheetColorIndex(std::int32_t index);

  bool IsValid() const { return m_templateName.IsValid(); }
  GhsLayoutArea GetLayoutArea() const { return m_layoutArea; }
  // False (outputs untouched) for a state without a valid template or a side below 1.
  bool GetLabelSize(int* width, int* height) const;
  std::u16string GetTemplateFileName() const { return m_templateName.GetFileName(); }
  std::u16string GetTemplatePath() const { return m_templateName.GetPath(); }

  GhsTemplateName m_templateName;
  plat::Rect m_labelRect;
  GhsLayoutArea m_layoutArea;
  GhsTextItem m_substanceName;
  GhsPictogramSlots m_pictograms;
  GhsTextItem m_signalWord;
  GhsTextItem m_hazardStatements;
  GhsTextItem m_precautionaryStatements;
  GhsTextItem m_supplierInformation;
  GhsTextItem m_productIdentifier;
  std::int32_t m_sheetColorIndex = kWhiteSheet;
};

// Sheet colour index -> colour: 1, 2, 3, 6 and 8 are those table entries, 4 is white whatever the
// table holds, every other index entry 0. Always true.
bool GhsColorFromCode(std::int32_t index, COLORREF* color);
// The first of entries 1, 2, 3, white, 6 and 8 that equals the colour gives its index; none gives
// 0. The index is also returned.
std::int32_t GhsCodeFromColor(std::int32_t* index, COLORREF color);

// A text box's layout pair as the wizard holds it: 3 when the box lays out automatically.
std::int32_t GhsLayoutValueFromTextBox(std::int32_t automatic, std::int32_t value);
// A text box's colour setting as a signal-word item holds it: mode 0 colours the text (not
// inverse), mode 2 fills the box (inverse), any other mode uses the box colour, not inverse.
bool GhsReadTextBoxColor(std::int32_t colorMode, std::int32_t textColor, std::int32_t boxColor, std::int32_t* inverse,
                         std::int32_t* color);

// The text's lines at every CR LF, empty ones included; false (lines untouched) for an empty text.
bool GhsSplitLines(std::u16string_view text, std::vector<std::u16string>* lines);

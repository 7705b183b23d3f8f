#pragma once
// The safety-sign wizard's picture of the sign in progress: the template it came from and its cut
// size, the symbol sign's size, outline and six texts, and the marking's size, stripe and
// repeated text. A plain value, copied whole to the pages.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "design/wizards/signs/safety/safety_layout_sizes.h"
#include "design/wizards/signs/safety/safety_template_name.h"
#include "platform/base/geometry.h"

using COLORREF = std::uint32_t;

// Element numbers tie a text item to the document's objects: 1 and 2 main text, 3 and 4 sub
// text, 5 header, 6 footer, 7 the marking's text.
enum SafetyElement : std::int32_t {
  kSafetyMainText1 = 1,
  kSafetyMainText2 = 2,
  kSafetySubText1 = 3,
  kSafetySubText2 = 4,
  kSafetyHeader = 5,
  kSafetyFooter = 6,
  kSafetyMarkingElement = 7,
};

struct SafetyTextItem {
  std::int32_t m_marginSetting = 1;
  std::int32_t m_colorIndex = 1;
  std::array<std::int32_t, 4> m_reserved{};
  std::int32_t m_backColorIndex = 0;
  std::int32_t m_enabled = 0;
  std::int32_t m_elementNumber = 0;
  std::u16string m_text;  // lines separated by CR LF
  std::int32_t m_backColorFlag = 0;

  // An item at the defaults, tied to `element`.
  static SafetyTextItem ForElement(std::int32_t element) {
    SafetyTextItem item;
    item.m_elementNumber = element;
    return item;
  }
  void SetMarginSetting(std::int32_t value) { m_marginSetting = value; }
  // One colour choice of a page: the backing rectangle's colour when the item has one, else the
  // text's; a header or footer of no colour is switched off.
  bool SetColorChoice(std::int32_t choice);
  std::int32_t UpdateBackColorFlag();
  std::int32_t GetColorChoice();

  bool operator==(const SafetyTextItem&) const = default;
};

struct SafetyOutline {
  static constexpr std::uint16_t kMinLineWidth = 2;
  static constexpr std::uint16_t kMaxLineWidth = 50;

  std::uint16_t m_lineWidth = 0;
  std::int32_t m_shown = 1;
  std::int32_t m_rounded = 0;
  std::int32_t m_colorIndex = 0;

  bool SetLineWidth(int width);
  bool GetLineWidth(int* width) const;
  void SetColorIndex(std::int32_t index);
  std::int32_t GetShownColorIndex() const { return m_shown ? m_colorIndex : 0; }
  std::int32_t SetRoundedFromCorners(int first, int second);

  bool operator==(const SafetyOutline&) const = default;
};

// Base colour codes name entries of the application colour table; 4 is white whatever the table
// holds, and any other code the colour of index 0.
struct SafetyStripe {
  static constexpr std::int32_t kWhite = 4;

  std::int32_t m_first = 0;
  std::int32_t m_baseColor = kWhite;
  std::int32_t m_colorA = 4;
  std::int32_t m_colorB = 4;

  std::int32_t SetBaseColorFromColor(COLORREF color);
  bool GetBaseColor(COLORREF* color) const;
  // A colour equal to the base colour code is given as 0.
  bool GetStripeColors(std::int32_t* a, std::int32_t* b) const;

  bool operator==(const SafetyStripe&) const = default;
};

struct SafetyMarkingText {
  std::int32_t m_first = 0;
  SafetyTextItem m_item = SafetyTextItem::ForElement(kSafetyMarkingElement);
  std::int32_t m_cellCount = 0;
  std::int32_t m_frame = 0;

  bool operator==(const SafetyMarkingText&) const = default;
};

class SafetySignState {
 public:
  SafetySignState();

  // Starts afresh from the program folder's safety templates.
  bool Reset();
  bool ResetWithFolder(std::u16string_view folder);

  bool IsValid() const { return m_templateName.IsValid(); }
  // The chosen template: its name's text-line count switches the first main and sub-text lines.
  bool SelectLayoutGroup(std::u16string_view fileName, std::u16string_view folder);
  // Picks the sub-template variant for the enabled text lines (a marking: one main line); false
  // (after saying so) when the folder has none.
  bool SelectSubTemplateVariant();
  // SelectSubTemplateVariant, whatever it finds, and the sub-template's path.
  std::u16string GetSubTemplatePath();
  int GetCategoryCode() const { return CategoryCodeOfName(m_templateName.GetStem()); }
  int GetWizardPath() const { return WizardPathOfName(m_templateName.GetFileName()); }
  bool SetTemplateCutRect(const plat::Rect& rect);
  bool GetTemplateSize(int* width, int* height) const;

  bool SetLayout(const SafetyLayoutArea& layout);
  bool SetMarkingLayout(const SafetyMarkingLayout& layout);
  bool SetOutline(const SafetyOutline& outline);
  bool SetMainText(const SafetyTextItem& line1, const SafetyTextItem& line2);
  bool SetSubText(const SafetyTextItem& line1, const SafetyTextItem& line2);
  bool SetHeaderFooter(const SafetyTextItem& header, const SafetyTextItem& footer);
  bool SetStripe(const SafetyStripe& stripe);
  bool SetMarkingText(const SafetyMarkingText& text);
  SafetyLayoutArea GetLayout() const { return m_layout; }
  SafetyMarkingLayout GetMarkingLayout() const { return m_markingLayout; }
  SafetyMarkingText GetMarkingText() const { return m_markingText; }

  // Items 1..6 by element number; nullptr for any other number.
  SafetyTextItem* Item(int element);
  const SafetyTextItem* Item(int element) const;

  SafetyTemplateName m_templateName;
  plat::Rect m_templateCutRect;
  SafetyLayoutArea m_layout;
  SafetyMarkingLayout m_markingLayout;
  SafetyOutline m_outline;
  std::array<SafetyTextItem, 6> m_items;  // element numbers 1..6
  SafetyStripe m_stripe;
  SafetyMarkingText m_markingText;

 private:
  void ResetParts();
};

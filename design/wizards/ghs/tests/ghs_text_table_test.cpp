/*
 * Checks GetGhsText over combinations of model language, interface language and key: a text comes
 * back only when both languages are 2 and the key matches exactly, otherwise an empty string.
 */
#include "design/wizards/ghs/ghs_text_table.h"

#include "design/wizards/ghs/tests/ghs_test_support.h"
#include "platform/base/text.h"

namespace {

class GhsTextTableTest : public ghs_test::GhsTest {};

TEST_F(GhsTextTableTest, OnlyAnEnglishModelWithAnEnglishInterfaceHasTexts) {
  struct Case {
    std::uint32_t model;
    int ui;
    const char16_t* key;
    const char16_t* text;
  };
  // Main_Button_Identifier has a text at 2/2, so its empty results at 2/1 and 1/2 show that either
  // language alone can withhold it.
  const Case cases[] = {
      {2, 2, u"Main_Button_Identifier", u"Enter\nProduct Identifier"},
      {2, 2, u"Evocation_Word_Replace_Danger_2", u"_Unused"},  // the filler is a text, not nothing
      {2, 2, u"Evocation_Word_Warning2", u"ATTENTION"},
      {2, 2, u"Remarks_ExplainStatic", u"Enter Product Identifier."},
      {2, 2, u"main_button_identifier", u""},  // keys are exact
      {2, 2, u"Unknown", u""},
      {2, 1, u"Main_Button_Identifier", u""},
      {1, 2, u"Main_Button_Identifier", u""},
      {1, 1, u"Evocation_Word_Danger", u""},
  };
  for (const Case& c : cases) {
    SetLanguages(c.model, c.ui);
    EXPECT_EQ(GetGhsText(c.key), c.text) << plat::ToUtf8(c.key) << " model " << c.model << " ui " << c.ui;
  }
}

}  // namespace

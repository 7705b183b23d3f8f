#include "design/wizards/ghs/ghs_text_table.h"

#include <array>
#include <utility>

#include "design/shell/tavik_app.h"

namespace {

constexpr int kLanguageEnglish = 2;

// Only the English-interface, English-label texts (with "ATTENTION" as the third word) are ever
// shown, so the other language columns are not kept.
constexpr std::array<std::pair<std::u16string_view, std::u16string_view>, 20> GhsTextTable{{
    {u"Evocation_Word_Unused", u"_Unused"},
    {u"Evocation_Word_Danger", u"DANGER"},
    {u"Evocation_Word_SelectJudge_Danger", u"DANGER"},
    {u"Evocation_Word_Replace_Danger_1", u"DANGER"},
    {u"Evocation_Word_Replace_Danger_2", u"_Unused"},
    {u"Evocation_Word_Warning", u"WARNING"},
    {u"Evocation_Word_SelectJudge_Warning", u"WARNING"},
    {u"Evocation_Word_Replace_Warning_1", u"WARNING"},
    {u"Evocation_Word_Replace_Warning_2", u"_Unused"},
    {u"Evocation_Word_Warning2", u"ATTENTION"},
    {u"Evocation_Word_SelectJudge_Warning2", u"ATTENTION"},
    {u"Evocation_Word_Replace_Warning2_1", u"ATTENTION"},
    {u"Evocation_Word_Replace_Warning2_2", u"_Unused"},
    {u"Main_Button_Identifier", u"Enter\nProduct Identifier"},
    {u"Open_Static_RemarksYesNone", u"Includes Product Identifier or not"},
    {u"Open_HelpStatic_EvocationYesNone",
     u"Signal Words : Indicates relative level of hazard. \"DANGER\" is used for the most severe instances, "
     u"while \"WARNING\" indicates a less severe hazard."},
    {u"Open_HelpStatic_RemarksYesNone",
     u"Product Identifier : Further information on the Chemical Substance, such as CAS No."},
    {u"Evocation_ExplainStatic",
     u"Select a Signal Word : Indicates relative level of hazard. \"DANGER\" or \"WARNING\".\r\n\r\n"
     u"Select a Signal Word in accordance with the relevant SDS.\r\n"
     u"\"DANGER\" is used for the most severe instances.\r\n\"WARNING\" indicates a less severe hazard."},
    {u"Remarks_TitleStatic", u"Enter Product Identifier"},
    {u"Remarks_ExplainStatic", u"Enter Product Identifier."},
}};

}  // namespace

bool IsGhsEnglishInterface() {
  const CTavikApp& app = theApp();
  return app.m_modelInfo.GetMD12() == kLanguageEnglish && app.m_uiLanguage == kLanguageEnglish;
}

std::u16string GetGhsText(std::u16string_view key) {
  if (!IsGhsEnglishInterface()) return {};
  for (const auto& [name, text] : GhsTextTable) {
    if (name == key) return std::u16string(text);
  }
  return {};
}

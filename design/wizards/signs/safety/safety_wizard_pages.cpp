// The safety-sign wizard's page classes by page kind: one line each.
#include "design/wizards/signs/safety/safety_marking_pages.h"
#include "design/wizards/signs/safety/safety_save_page.h"
#include "design/wizards/signs/safety/safety_start_page.h"
#include "design/wizards/signs/safety/safety_symbol_open_page.h"
#include "design/wizards/signs/safety/safety_symbol_pages.h"
#include "design/wizards/signs/safety/safety_symbol_text_pages.h"
#include "design/wizards/signs/safety/safety_wizard_dlg.h"

const std::map<int, SafetyPageMaker>& SafetyPageMakers() {
  static const std::map<int, SafetyPageMaker> makers = {
      {kSafetyStartPage, MakeSafetySignPage<CSafetySignStartPage>},
      {kSafetySavePage, MakeSafetySignPage<CSafetySignSavePage>},
      {kSafetySymbolOpenPage, MakeSafetySignPage<CSafetySignSymbolOpenPage>},
      {kSafetySymbolLayoutSizePage, MakeSafetySignPage<CSafetySignSymbolLayoutSizePage>},
      {kSafetySymbolOutlinePage, MakeSafetySignPage<CSafetySignSymbolOutlinePage>},
      {kSafetySymbolMainTextPage, MakeSafetySignPage<CSafetySignSymbolMainTextPage>},
      {kSafetySymbolSubTextPage, MakeSafetySignPage<CSafetySignSymbolSubTextPage>},
      {kSafetySymbolHeaderFooterPage, MakeSafetySignPage<CSafetySignSymbolHeaderFooterPage>},
      {kSafetyMarkingOpenPage, MakeSafetySignPage<CSafetySignMarkingOpenPage>},
      {kSafetyMarkingLayoutSizePage, MakeSafetySignPage<CSafetySignMarkingLayoutSizePage>},
      {kSafetyMarkingMainTextPage, MakeSafetySignPage<CSafetySignMarkingMainTextPage>},
  };
  return makers;
}

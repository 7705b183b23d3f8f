// The safety-sign wizard's page classes by page kind: one line each.
#include "design/wizards/signs/safety/safety_save_page.h"
#include "design/wizards/signs/safety/safety_start_page.h"
#include "design/wizards/signs/safety/safety_wizard_dlg.h"

const std::map<int, SafetyPageMaker>& SafetyPageMakers() {
  static const std::map<int, SafetyPageMaker> makers = {
      {kSafetyStartPage, MakeSafetySignPage<CSafetySignStartPage>},
      {kSafetySavePage, MakeSafetySignPage<CSafetySignSavePage>},
  };
  return makers;
}

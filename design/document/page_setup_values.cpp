// The seam of the page setup's dialog.
#include "design/document/page_setup_values.h"

#include <utility>

namespace {

PageSetupDialog& TheDialog() {
  static PageSetupDialog dialog;
  return dialog;
}

}  // namespace

void SetPageSetupDialog(PageSetupDialog dialog) { TheDialog() = std::move(dialog); }

bool RunPageSetupDialog(CPageSetupValues& values) { return TheDialog() && TheDialog()(values); }

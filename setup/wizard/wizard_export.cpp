// The wizard library's one export, as the setup program calls it: the parent window (a window
// of this system's user-interface layer, or null), the mode and the option words.
#include "platform/base/path.h"
#include "setup/wizard/setup_app.h"

extern "C" __attribute__((visibility("default"))) int SetupWizardProc(void* parent, int mode, const char* options) {
  // The support library and the description lie beside the wizard library, in the program folder.
  return kpssetup::RunSetupWizard(static_cast<plat::Window*>(parent), mode, options, plat::ProgramFolder());
}

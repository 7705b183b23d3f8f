// qlipset: sets the network address of a printer connected by USB.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/base/command_line.h"
#include "platform/system/resources.h"
#include "platform/ui/application.h"
#include "tools/ipset/ip_tool_dlg.h"

namespace {

// Runs the whole session inside InitInstance: it loads the resources, shows the modal dialog until
// it closes and returns false, so main goes on to ExitInstance without entering Run. A help
// request is answered on standard output before an application object exists.
class CQLP_B2_toolApp : public plat::Application {
 public:
  CQLP_B2_toolApp() : plat::Application(u"qlipset") {}
  bool InitInstance() override {
    plat::SetProgramResources(plat::Resources::Load(u"qlipset/Eng", u"qlipset/Eng"));
    qlipset::CQLP_B2_toolDlg dialog;
    dialog.DoModal();
    return false;  // the program ends with its dialog
  }
};

}  // namespace

int main(int argc, char** argv) {
  // The range skips the program's own name and is empty when no argument was given.
  if (plat::AsksForHelp({argv + 1, argv + argc})) {
    std::fputs("Usage: qlipset\n"
               "Reads and sets the network address of a Kel QLP printer connected by USB, in a window.\n"
               "It takes no switches.\n"
               "\n"
               "  --help  show this help and end\n",
               stdout);
    return 0;
  }
  CQLP_B2_toolApp app;
  if (app.InitInstance()) return app.Run();
  return app.ExitInstance();
}

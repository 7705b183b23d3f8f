// tavikinstall: the setup menu at the root of the installation medium.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/base/command_line.h"
#include "platform/base/path.h"
#include "platform/system/resources.h"
#include "platform/ui/application.h"
#include "tools/tavikinstall/opening_dlg.h"

namespace {

// Shows the setup menu as one modal dialog, built with the program's own folder. main prints the
// usage text and returns 0 for a help request; otherwise InitInstance lasts as long as the menu is
// open, and its false result leads main to ExitInstance instead of Run.
class COpeningApp : public plat::Application {
 public:
  COpeningApp() : plat::Application(u"tavikinstall") {}
  bool InitInstance() override {
    // Has to precede the dialog, whose hints and message boxes take their strings from
    // ProgramResources.
    plat::SetProgramResources(plat::Resources::Load(u"tavikinstall/Eng", u"tavikinstall/Eng"));
    tavikinstall::COpeningDlg dialog(plat::ProgramFolder());
    dialog.DoModal();
    return false;
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (plat::AsksForHelp({argv + 1, argv + argc})) {
    std::fputs("Usage: tavikinstall\n"
               "The setup menu of the installation medium: starts the application's and the printer\n"
               "driver's setup, the IP address tool, the read-me and the web page. It takes no switches.\n"
               "\n"
               "  --help  show this help and end\n",
               stdout);
    return 0;
  }
  COpeningApp app;
  if (app.InitInstance()) return app.Run();
  return app.ExitInstance();
}

// tavikinstall: the setup menu at the root of the installation medium.
#include "platform/base/path.h"
#include "platform/system/resources.h"
#include "platform/ui/application.h"
#include "tools/tavikinstall/opening_dlg.h"

namespace {

class COpeningApp : public plat::Application {
 public:
  COpeningApp() : plat::Application(u"tavikinstall") {}
  bool InitInstance() override {
    plat::SetProgramResources(plat::Resources::Load(u"tavikinstall/Eng", u"tavikinstall/Eng"));
    tavikinstall::COpeningDlg dialog(plat::ProgramFolder());
    dialog.DoModal();
    return false;
  }
};

}  // namespace

int main() {
  COpeningApp app;
  if (app.InitInstance()) return app.Run();
  return app.ExitInstance();
}

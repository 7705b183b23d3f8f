// tavikdesign: the label and sign design application.

#include <string>
#include <vector>

#include "design/app/design_app.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  CTavikDesignApp app(std::move(args));
  app.QuitOnTerminationSignals();
  if (!app.InitInstance()) return app.ExitInstance() == 0 ? 1 : app.ExitInstance();
  return app.Run();
}

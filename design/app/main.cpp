// tavikdesign: the label and sign design application.

#include <string>
#include <vector>

#include "design/app/design_app.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  CTavikDesignApp app(std::move(args));
  app.QuitOnTerminationSignals();
  if (!app.InitInstance()) {
    // A start-up that ended is a failed run, unless it was the print the switches asked for.
    const int code = app.ExitInstance();
    if (app.m_shellPrintStatus) return *app.m_shellPrintStatus;
    return code == 0 ? 1 : code;
  }
  return app.Run();
}

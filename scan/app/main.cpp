// tavikscan: the scan-and-trace application.

#include <string>
#include <vector>

#include "scan/app/tavik_scan_app.h"

int main(int argc, char** argv) {
  CTavikScanApp app(std::vector<std::string>(argv + 1, argv + argc));
  app.QuitOnTerminationSignals();
  if (!app.InitInstance()) {
    app.ExitInstance();
    return 1;
  }
  return app.Run();
}

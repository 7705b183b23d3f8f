// tavikscan: the scan-and-trace application.

#include <cstdio>
#include "platform/base/command_line.h"
#include <string>
#include <vector>

#include "scan/app/tavik_scan_app.h"

// Ends with 0 after printing the usage text when help is asked for; otherwise the application
// object takes the arguments without the program name, is initialised, and its Run result becomes
// the exit code.
int main(int argc, char** argv) {
  if (plat::AsksForHelp({argv + 1, argv + argc})) {
    std::fputs("Usage: tavikscan [-SRH | -SRC]\n"
               "The scan-and-trace application: reads a picture from a scanner or a file, traces its\n"
               "outlines and hands the symbol to tavikdesign.\n"
               "\n"
               "  -SRH, -SRC  started by tavikdesign to read a symbol into it\n"
               "  --help      show this help and end\n",
               stdout);
    return 0;
  }
  CTavikScanApp app(std::vector<std::string>(argv + 1, argv + argc));
  app.QuitOnTerminationSignals();
  // ExitInstance is called here too, so a failed start still gets its shutdown step.
  if (!app.InitInstance()) {
    app.ExitInstance();
    return 1;
  }
  return app.Run();
}

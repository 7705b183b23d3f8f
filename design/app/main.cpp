// tavikdesign: the label and sign design application.

#include <cstdio>
#include <string>
#include <vector>

#include "design/app/design_app.h"
#include "platform/base/command_line.h"
#include "platform/system/atomic_file.h"

namespace {

constexpr char kUsage[] =
    "Usage: tavikdesign [FILE]\n"
    "  or:  tavikdesign -p FILE\n"
    "  or:  tavikdesign -pt FILE PRINTER\n"
    "Design labels and signs and print them on the Kel QLP printers.\n"
    "\n"
    "  FILE              open the label file FILE in the window\n"
    "  -p FILE           print FILE on its model's printer without a window, then end\n"
    "  -pt FILE PRINTER  print FILE on the printer PRINTER without a window, then end\n"
    "  --help            show this help and end\n"
    "\n"
    "The label wizards and the other programs of the suite start it with switches of their own\n"
    "(-prep, -prec, -pcopy, -copydata, -linkdata1 to -linkdata5, -lang, -ptrnum).\n"
    "Printers are set up with tavikprinters (see: tavikprinters --help).\n";

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (plat::AsksForHelp(args)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  CTavikDesignApp app(std::move(args));
  app.QuitOnTerminationSignals();
  bool started = false;
  {
    // The start (with the label it opens) is one operation: a settings lock that another program
    // keeps is waited for once, not once for each setting the start stores.
    const plat::LockWaitScope start;
    started = app.InitInstance();
  }
  if (!started) {
    // A start-up that ended is a failed run, unless it was the print the switches asked for.
    const int code = app.ExitInstance();
    if (app.m_shellPrintStatus) return *app.m_shellPrintStatus;
    return code == 0 ? 1 : code;
  }
  return app.Run();
}

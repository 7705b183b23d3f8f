// A program that shows a printer's driver sheet as the printers' tool does, ending on the
// termination signals as the design program does; says "up" on its output once the driver
// library's sheet is shown. For the test that ends it with a signal while the sheet is open.
#include <cstdio>
#include <string>

#include <QWidget>

#include "platform/base/command_line.h"
#include "platform/base/text.h"
#include "platform/ui/application.h"
#include "platform/ui/tests/modal_press.h"
#include "platform/ui/tools/printer_properties.h"

int main(int argc, char** argv) {
  if (plat::AsksForHelp({argv + 1, argv + argc})) {
    std::fputs("Usage: ql_sheet_host PRINTER\n"
               "Shows the driver sheet of PRINTER as the printers' tool does, says \"up\" once it is\n"
               "shown and ends on the termination signals, for the test that ends it with one.\n"
               "\n"
               "  --help  show this help and end\n",
               stdout);
    return 0;
  }
  if (argc != 2) return 2;
  plat::Application app(u"Sheet Host");
  app.QuitOnTerminationSignals();
  plat::test::DriveWhenModalUp([](QWidget*) {
    std::puts("up");
    std::fflush(stdout);
  });
  std::string error;
  if (plat::ShowPrinterProperties(plat::FromUtf8(argv[1]), false, &error) < 0) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  return app.Run();
}

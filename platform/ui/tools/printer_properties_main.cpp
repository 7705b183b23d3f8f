// tavik_printer_properties [-document] <printer>: shows the printer's settings sheet, or with
// -document its document settings, which become the printer's defaults when closed with OK.

#include <cstdio>
#include "platform/base/command_line.h"
#include <cstdio>
#include <cstring>

#include "platform/base/text.h"
#include "platform/ui/tools/printer_properties.h"

int main(int argc, char** argv) {
  if (plat::AsksForHelp({argv + 1, argv + argc})) {
    std::fputs("Usage: tavik_printer_properties [-document] PRINTER\n"
               "Shows the settings sheet of the printer's driver, or with -document its document\n"
               "settings, which become the printer's defaults when closed with OK.\n"
               "\n"
               "  -document  the document settings\n"
               "  --help     show this help and end\n",
               stdout);
    return 0;
  }
  bool document = false;
  const char* printer = nullptr;
  bool usage = argc < 2;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-document") == 0) document = true;
    else if (argv[i][0] == '-' || printer) usage = true;
    else printer = argv[i];
  }
  if (usage || !printer) {
    std::fprintf(stderr, "usage: tavik_printer_properties [-document] <printer>\n");
    return 2;
  }
  std::string error;
  if (plat::ShowPrinterProperties(plat::FromUtf8(printer), document, &error) < 0) {
    std::fprintf(stderr, "tavik_printer_properties: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

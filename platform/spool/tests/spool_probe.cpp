// A second process for the spooler tests: opens a printer of the store as any program would and
// writes what it sees into a file, one "key=value" line each (binary values in hex).
//
//   plat_spool_probe <output file> <printer name> [printer data value names ...]

#include <cstdio>
#include "platform/base/command_line.h"
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/base/text.h"
#include "platform/spool/printer_store.h"

namespace {

std::string Hex(const std::vector<std::uint8_t>& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  for (std::uint8_t b : bytes) {
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (plat::AsksForHelp({argv + 1, argv + argc})) {
    std::fputs("Usage: plat_spool_probe OUTPUT PRINTER [VALUE...]\n"
               "A second process for the spooler tests: opens PRINTER of the printer store and writes\n"
               "what it sees (its record and the printer data VALUEs) into OUTPUT, a line each.\n"
               "\n"
               "  --help  show this help and end\n",
               stdout);
    return 0;
  }
  if (argc < 3) {
    std::fputs("usage: plat_spool_probe <output file> <printer name> [value names ...]\n", stderr);
    return 2;
  }
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  const std::u16string name = plat::FromUtf8(argv[2]);
  auto printer = plat::OpenPrinter(name, plat::PrinterAccess::Default);
  out << "open=" << (printer ? 1 : 0) << "\n";
  if (!printer) return 0;
  const auto info = printer->GetInfo();
  if (info) {
    out << "name=" << plat::ToUtf8(info->printerName) << "\n";
    out << "driver=" << plat::ToUtf8(info->driverName) << "\n";
    out << "port=" << plat::ToUtf8(info->portName) << "\n";
    out << "attributes=" << info->attributes << "\n";
    out << "devmode=" << Hex(info->devMode) << "\n";
  }
  for (int i = 3; i < argc; ++i) {
    std::uint32_t type = 0;
    std::vector<std::uint8_t> data;
    const std::uint32_t status = printer->GetPrinterData(plat::FromUtf8(argv[i]), type, data);
    out << "data:" << argv[i] << "=";
    if (status == 0) {
      out << type << ":" << Hex(data);
    } else {
      out << "error " << status;
    }
    out << "\n";
  }
  return 0;
}

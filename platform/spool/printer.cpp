#include "platform/spool/printer.h"

#include <mutex>

#include "platform/spool/last_error.h"

namespace plat {

namespace {
std::mutex g_openerLock;
PrinterOpener& Opener() {
  static PrinterOpener opener;
  return opener;
}
}  // namespace

bool Printer::WritePrinter(ConstByteSpan, std::uint32_t& written) {
  written = 0;
  SetLastError(ERROR_NOT_SUPPORTED);
  return false;
}

void SetPrinterOpener(PrinterOpener opener) {
  std::lock_guard lock(g_openerLock);
  Opener() = std::move(opener);
}

std::unique_ptr<Printer> OpenPrinter(std::u16string_view name, PrinterAccess access) {
  PrinterOpener opener;
  {
    std::lock_guard lock(g_openerLock);
    opener = Opener();
  }
  std::uint32_t error = ERROR_INVALID_PRINTER_NAME;
  std::unique_ptr<Printer> printer;
  if (opener && !name.empty()) printer = opener(name, access, error);
  if (!printer) SetLastError(error == ERROR_SUCCESS ? ERROR_INVALID_PRINTER_NAME : error);
  return printer;
}

}  // namespace plat

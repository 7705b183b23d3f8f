// Printer events and driver upgrades.

#include "driver/ui/printer_events.h"

#include <array>

#include "driver/ui/devmode_handling.h"
#include "driver/ui/driver_printer.h"
#include "platform/spool/last_error.h"

namespace {

// Drivers whose printers get the user-mode driver value at initialisation.
constexpr std::array<std::u16string_view, 6> kUserModeDrivers = {
    u"Kel QLP-B5", u"Kel QLP-C3", u"Kel QLP-A9", u"Kel QLP-K9", u"Kel QLP-A9X", u"Kel QLP-K9X"};
constexpr std::u16string_view kUserModeDriverValue = u"KELQLPUM";

}  // namespace

PrinterInitialisation BuildPrinterInitialisation(const ModelTable& model, std::u16string_view printerName,
                                                 std::u16string_view driverName) {
  // The record is scratch space: only its private block is copied out, so nothing is written to a
  // printer here and the copy outlives the record.
  DevmodeRecord r(model);
  InitDefaultDevmode(r, nullptr, printerName);
  r.SetSignature();
  PrinterInitialisation out;
  out.privateDevMode.assign(r.privateBlock().begin(), r.privateBlock().end());
  // Names must match in full, so "Kel QLP-A9" is not taken for "Kel QLP-A9X"; with no match the
  // optional stays empty and the caller writes no user-mode value.
  for (auto name : kUserModeDrivers)
    if (name == driverName) out.userModeDriverValue = std::u16string(kUserModeDriverValue);
  return out;
}

bool InitializePrinterSettings(const ModelTable& model, const char16_t* printerName) {
  const std::u16string name = printerName ? std::u16string(printerName) : std::u16string();
  auto printer = OpenDriverPrinter(name, 1);
  if (!printer) return true;
  const auto driverName = GetPrinterDriverName(printer.get());
  // A missing driver name becomes an empty one, which matches none of the listed drivers, so the
  // private block is still stored.
  const auto init = BuildPrinterInitialisation(model, name, driverName.value_or(u""));
  printer->SetPrinterData(u"Private DevMode", plat::REG_BINARY, init.privateDevMode);
  if (init.userModeDriverValue) SetUserModeDriverValue(printer.get(), name, *init.userModeDriverValue);
  return true;
}

bool PrinterEvent(const ModelTable& model, const char16_t* printerName, int event, std::uint32_t, std::intptr_t) {
  // Codes run from 1 to 8: 0 or 9 sets the error and fails, 3 goes on to the set-up, and the rest
  // succeed with nothing done.
  if (event < PRINTER_EVENT_ADD_CONNECTION || event > PRINTER_EVENT_CONFIGURATION_CHANGE) {
    plat::SetLastError(plat::ERROR_INVALID_PARAMETER);
    return false;
  }
  if (event == PRINTER_EVENT_INITIALIZE) return InitializePrinterSettings(model, printerName);
  return true;
}

bool UpgradePrinter(std::uint32_t level, const void* info) {
  // Only accepts or refuses the request: nothing at info is read, so its layout does not matter
  // here.
  if ((level == 1 || level == 2) && info != nullptr) return true;
  plat::SetLastError(plat::ERROR_INVALID_PARAMETER);
  return false;
}

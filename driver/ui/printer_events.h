#pragma once
// What the spooler's printer events and driver upgrades do: initialising a printer stores the
// model's default private settings.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "driver/ui/model_table.h"

// Printer events.
inline constexpr int PRINTER_EVENT_ADD_CONNECTION = 1;
inline constexpr int PRINTER_EVENT_DELETE_CONNECTION = 2;
inline constexpr int PRINTER_EVENT_INITIALIZE = 3;
inline constexpr int PRINTER_EVENT_DELETE = 4;
inline constexpr int PRINTER_EVENT_CACHE_REFRESH = 5;
inline constexpr int PRINTER_EVENT_CACHE_DELETE = 6;
inline constexpr int PRINTER_EVENT_ATTRIBUTES_CHANGED = 7;
inline constexpr int PRINTER_EVENT_CONFIGURATION_CHANGE = 8;

// What initialising a printer stores: the default "Private DevMode" block, and the value of
// "SPLUserModePrinterDriver" when the printer's driver is one of the maker's listed drivers.
struct PrinterInitialisation {
  std::vector<std::uint8_t> privateDevMode;           // 192 bytes
  std::optional<std::u16string> userModeDriverValue;  // "KELQLPUM" or nothing
};
PrinterInitialisation BuildPrinterInitialisation(const ModelTable& model, std::u16string_view printerName,
                                                 std::u16string_view driverName);

// Opens the printer with all access and stores what BuildPrinterInitialisation gives; a printer
// that cannot be opened is left alone. Always true.
bool InitializePrinterSettings(const ModelTable& model, const char16_t* printerName);

bool PrinterEvent(const ModelTable& model, const char16_t* printerName, int event, std::uint32_t flags,
                  std::intptr_t param);
bool UpgradePrinter(std::uint32_t level, const void* info);

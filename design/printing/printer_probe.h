#pragma once
// One installed printer as discovery sees it: opened, its driver named, and the page length and
// layout version of the DEVMODE its driver reports.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

struct ProbedPrinter {
  std::u16string printerName;
  std::u16string driverName;
  std::int32_t pageLength = 0;
  std::uint16_t layoutVersion = 0;
  int bit = -1;  // the model whose driver it uses
};

// The model bit a driver name belongs to, or -1.
using DriverMatcher = std::function<int(const std::u16string& driverName)>;

// Nullopt for a printer that cannot be opened or read, has no port, uses no model's driver, or
// whose driver reports no DEVMODE.
std::optional<ProbedPrinter> ProbePrinter(const std::u16string& printerName, const DriverMatcher& match);

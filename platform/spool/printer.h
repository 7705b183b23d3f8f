#pragma once
// An open printer as drivers see it: its record, its stored DEVMODE, its driver files and its
// printer data. The spooler's printer store provides the implementation and installs an opener;
// until one is installed every open fails with ERROR_INVALID_PRINTER_NAME.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/le_bytes.h"

namespace plat {

// Printer data value types.
inline constexpr std::uint32_t REG_SZ = 1;
inline constexpr std::uint32_t REG_BINARY = 3;
inline constexpr std::uint32_t REG_DWORD = 4;

enum class PrinterAccess {
  Default,  // read the record and its data (the access of an ordinary open)
  All,      // also change the printer and its data (administrator's open)
};

// The record fields drivers read (GetPrinter levels 2, 4 and 5 together).
struct PrinterInfo {
  std::u16string printerName;
  std::u16string driverName;
  std::u16string portName;
  std::u16string printProcessor;
  std::uint32_t attributes = 0;
  std::vector<std::uint8_t> devMode;  // the stored DEVMODE; empty when none is stored
};

// The driver's files (GetPrinterDriver level 3).
struct PrinterDriverInfo {
  std::u16string helpFile;
  std::u16string dataFile;
};

class Printer {
 public:
  virtual ~Printer() = default;

  virtual std::optional<PrinterInfo> GetInfo() const = 0;
  virtual std::optional<PrinterDriverInfo> GetDriverInfo() const { return std::nullopt; }
  // The folder the printer's drivers are installed in (local machine, default environment).
  virtual std::optional<std::u16string> GetDriverDirectory() const { return std::nullopt; }

  // Both return ERROR_SUCCESS or the reason (ERROR_FILE_NOT_FOUND for a missing value,
  // ERROR_ACCESS_DENIED when the printer was opened without the right to change it).
  virtual std::uint32_t GetPrinterData(std::u16string_view valueName, std::uint32_t& type,
                                       std::vector<std::uint8_t>& data) const = 0;
  virtual std::uint32_t SetPrinterData(std::u16string_view valueName, std::uint32_t type,
                                       ConstByteSpan data) = 0;

  // Adds job bytes to the document started on this printer. True with `written` set when any
  // byte was taken (a short write is a success; the caller sends the rest again); false with
  // the thread's last error set when none was. This base has no jobs: ERROR_NOT_SUPPORTED.
  virtual bool WritePrinter(ConstByteSpan bytes, std::uint32_t& written);
};

// Opens a printer by name; on failure returns null and sets `error`.
using PrinterOpener =
    std::function<std::unique_ptr<Printer>(std::u16string_view name, PrinterAccess access, std::uint32_t& error)>;

// Installs the process's opener (the printer store does this); an empty function removes it.
void SetPrinterOpener(PrinterOpener opener);

// Opens through the installed opener; null with the thread's last error set on failure.
std::unique_ptr<Printer> OpenPrinter(std::u16string_view name, PrinterAccess access);

}  // namespace plat

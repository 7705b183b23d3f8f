#pragma once
// The spooler's printer store: installed printers, printer drivers and port monitors, kept in the
// local-machine hive of the settings store, so that every process of the machine sees one set of
// printers. Layout below the print key (kPrintKeyPath):
//
//   Printers\<printer>            "Name", "Printer Driver", "Port", "Print Processor",
//                                 "Description", "Location", "Attributes" (number) and
//                                 "Default DevMode" (binary); subkey "PrinterDriverData" holds the
//                                 printer data values
//   Environments\Linux x64\Drivers\<driver>
//                                 "Driver" (graphics driver library), "Configuration File" (user-
//                                 interface driver library), "Data File", "Help File": file names
//                                 in the driver directory, or absolute paths
//   Environments\Linux x64        "Directory": the driver directory (default: the program folder)
//   Monitors\<monitor>            "Driver": the port monitor library (a name in the driver
//                                 directory or an absolute path); the monitor's own keys ("Ports"
//                                 ...) live below this key
//
// Who may change printers, drivers and monitors (and open a printer with PrinterAccess::All): a
// user whom the permission bits of the local-machine hive file allow to write it (before the file
// exists, those of the nearest existing folder on its path). The bits are read for root as for
// anyone else, so an administrator makes the store read-only by taking the write bits away.
//
// Every function sets no last error unless it says so; results are the platform's error numbers.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/spool/port_monitors.h"
#include "platform/spool/print_jobs.h"
#include "platform/spool/printer.h"

namespace plat {

inline constexpr std::u16string_view kPrintKeyPath = u"SYSTEM\\CurrentControlSet\\Control\\Print";
inline constexpr std::u16string_view kPrintEnvironment = u"Linux x64";

inline constexpr std::uint32_t PRINTER_ATTRIBUTE_QUEUED = 0x1;
inline constexpr std::uint32_t PRINTER_ATTRIBUTE_DEFAULT = 0x4;
inline constexpr std::uint32_t PRINTER_ATTRIBUTE_SHARED = 0x8;
inline constexpr std::uint32_t PRINTER_ATTRIBUTE_LOCAL = 0x40;

// Longest printer name the store takes (the platform's limit for a printer's key name).
inline constexpr std::size_t kMaxPrinterNameChars = 220;

// A printer's record: the fields of the platform's printer information levels 1, 2, 4 and 5.
struct PrinterRecord {
  std::u16string printerName;
  std::u16string driverName;
  std::u16string portName;
  std::u16string printProcessor = u"winprint";
  std::u16string comment;
  std::u16string location;
  std::uint32_t attributes = PRINTER_ATTRIBUTE_LOCAL;
  std::vector<std::uint8_t> devMode;  // the stored DEVMODE; empty when none is stored

  bool operator==(const PrinterRecord&) const = default;
};

// A printer driver's files as they are registered.
struct DriverRecord {
  std::u16string name;
  std::u16string driverPath;  // graphics driver library
  std::u16string configFile;  // user-interface driver library
  std::u16string dataFile;
  std::u16string helpFile;

  bool operator==(const DriverRecord&) const = default;
};

// The access rule above.
bool MayChangePrinters();

// Registers (or replaces) a driver. ERROR_ACCESS_DENIED, ERROR_INVALID_PARAMETER for an empty or
// unusable name, or the settings store's reason.
std::uint32_t AddPrinterDriver(const DriverRecord& driver);
std::optional<DriverRecord> GetPrinterDriver(std::u16string_view driverName);
// Removes a driver's registration (its files stay). ERROR_UNKNOWN_PRINTER_DRIVER when there is
// none; ERROR_PRINTER_DRIVER_IN_USE while a printer of the store names it.
std::uint32_t DeletePrinterDriver(std::u16string_view driverName);

// Registers (or replaces) a port monitor by name with its library.
std::uint32_t AddPrintMonitor(std::u16string_view monitorName, std::u16string_view library);
// Every registered port monitor, in name order.
std::vector<std::u16string> EnumPrintMonitors();
// Removes a monitor with its own keys (its ports). ERROR_UNKNOWN_PRINT_MONITOR when there is none;
// ERROR_PRINT_MONITOR_IN_USE while a printer prints on one of its ports, unless `evenInUse`. A
// monitor library already loaded stays loaded for the process, but serves no port any more.
std::uint32_t DeletePrintMonitor(std::u16string_view monitorName, bool evenInUse = false);

// Adds a printer and runs its driver's printer-initialisation event, then stores the driver's
// default DEVMODE when the record brings none. ERROR_INVALID_PRINTER_NAME (empty, too long, or
// holding a backslash or comma), ERROR_PRINTER_ALREADY_EXISTS, ERROR_UNKNOWN_PRINTER_DRIVER,
// ERROR_ACCESS_DENIED, or the reason the driver library could not be loaded or initialise the
// printer (the printer is then removed again).
std::uint32_t AddPrinter(const PrinterRecord& printer);
// Removes a printer with its data. ERROR_INVALID_PRINTER_NAME when there is none.
std::uint32_t DeletePrinter(std::u16string_view printerName);

// Every installed printer, in name order.
std::vector<PrinterRecord> EnumPrinters();

// The folder driver files are installed in, and where a driver file name of a record resolves.
std::filesystem::path GetPrinterDriverDirectory();
std::filesystem::path ResolveDriverFile(std::u16string_view file);

// An open printer of the store. Its record is the store's as it is at each call, so changes of
// other processes are seen (records read are kept while the store's generation stays). One
// document at a time can be open on a handle.
class SpoolPrinter : public Printer {
 public:
  ~SpoolPrinter() override;
  SpoolPrinter(const SpoolPrinter&) = delete;
  SpoolPrinter& operator=(const SpoolPrinter&) = delete;

  const std::u16string& name() const { return name_; }
  PrinterAccess access() const { return access_; }

  std::optional<PrinterRecord> GetRecord() const;

  std::optional<PrinterInfo> GetInfo() const override;
  std::optional<PrinterDriverInfo> GetDriverInfo() const override;
  std::optional<std::u16string> GetDriverDirectory() const override;
  std::uint32_t GetPrinterData(std::u16string_view valueName, std::uint32_t& type,
                               std::vector<std::uint8_t>& data) const override;
  std::uint32_t SetPrinterData(std::u16string_view valueName, std::uint32_t type, ConstByteSpan data) override;

  // The platform's buffer form: with `data` null or `size` smaller than the value,
  // ERROR_MORE_DATA with `*needed` set and the buffer untouched; ERROR_FILE_NOT_FOUND for a
  // missing value.
  std::uint32_t GetPrinterData(std::u16string_view valueName, std::uint32_t* type, std::uint8_t* data,
                               std::uint32_t size, std::uint32_t* needed) const;
  std::uint32_t DeletePrinterData(std::u16string_view valueName);

  // Stores a new DEVMODE for the printer (needs PrinterAccess::All). A DEVMODE whose sizes do not
  // fit its bytes is refused with ERROR_INVALID_PARAMETER; only its own bytes are stored.
  std::uint32_t SetDevMode(ConstByteSpan devMode);

  // Jobs. StartDocPrinter returns the new job's id, or 0 with the last error set
  // (ERROR_INVALID_PARAMETER while a document is open on this handle, ERROR_UNKNOWN_PORT when no
  // monitor serves the printer's port, or why the spool file could not be made).
  //
  // The job's bytes are spooled to a file while a worker thread hands them to the port monitor
  // as they come (OpenPort once per port; StartDocPort, WritePort until every byte is taken,
  // EndDocPort). When the port fails, the job takes the error status and the next WritePrinter
  // fails with the port's reason. EndDocPrinter waits until the port has taken the whole job
  // and reports whether it did.
  std::uint32_t StartDocPrinter(std::u16string_view documentName);
  bool WritePrinter(ConstByteSpan bytes, std::uint32_t& written) override;
  bool EndDocPrinter();
  // Cancels the open document: the port stops taking it and the job ends deleted.
  bool AbortPrinter();
  std::uint32_t currentJob() const;

  // Document properties for applications, through the printer's user-interface driver: with
  // no output buffer the size of the driver's DEVMODE; with DM_OUT_BUFFER the printer's current
  // DEVMODE, merged with `input` when DM_IN_BUFFER is given (input and output may be the same
  // bytes); 1 on success. A negative result is a failure with the last error set. DM_IN_PROMPT
  // (the driver's dialog) is not offered by this platform: ERROR_NOT_SUPPORTED.
  std::int32_t DocumentProperties(ByteSpan output, ConstByteSpan input, std::uint32_t mode);

  // The driver's device capabilities (DC_COPIES and the others of the driver); -1 on failure.
  std::int32_t DeviceCapabilities(std::uint16_t capability, void* output, std::uint32_t outputSize);

 private:
  friend std::unique_ptr<SpoolPrinter> OpenSpoolPrinter(std::u16string_view, PrinterAccess);
  SpoolPrinter(std::u16string name, PrinterAccess access) : name_(std::move(name)), access_(access) {}

  std::u16string name_;
  PrinterAccess access_;
  SpoolWorkersHold workers_;  // released after the job below
  std::shared_ptr<PrintJob> job_;
};

// Opens a printer of the store; null with the last error (ERROR_INVALID_PRINTER_NAME,
// ERROR_ACCESS_DENIED) on failure.
std::unique_ptr<SpoolPrinter> OpenSpoolPrinter(std::u16string_view name, PrinterAccess access);

// Makes OpenPrinter of printer.h open printers of this store. Done when the library loads; call
// it again after another opener was installed.
void InstallPrinterStore();

}  // namespace plat

#pragma once
// The device context an application prints on: a printer of the spooler's store, its graphics
// driver loaded through the store's driver record (once a process: GraphicsDriver::Shared) and a
// device of it enabled with the job's DEVMODE, and a
// recording device context whose pages are played into the driver at each page end. The driver
// writes the job through the spooler, which hands it to the printer's port.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/le_bytes.h"
#include "platform/ddi/driver_host.h"
#include "platform/gdi/dc.h"
#include "platform/spool/printer_store.h"

namespace plat {

class PrinterDc {
 public:
  // Opens the printer and enables its graphics driver with `devmode` (empty: the printer's
  // stored DEVMODE). Null with the thread's last error on failure (ERROR_INVALID_PRINTER_NAME,
  // ERROR_UNKNOWN_PRINTER_DRIVER, ERROR_MOD_NOT_FOUND when the driver library does not load,
  // or the driver's refusal).
  static std::unique_ptr<PrinterDc> Create(std::u16string_view printerName, ConstByteSpan devmode = {},
                                           DriverCallTrace trace = {});
  ~PrinterDc();  // an open document is aborted
  PrinterDc(const PrinterDc&) = delete;
  PrinterDc& operator=(const PrinterDc&) = delete;

  // What the application draws on; its device units are the driver's dots.
  Dc& dc() { return dc_; }
  DriverDevice& device() { return *device_; }
  SpoolPrinter& printer() { return *printer_; }

  // The job's id, or 0 with the last error set.
  std::uint32_t StartDoc(std::u16string_view documentName);
  bool StartPage();
  // Plays the page into the driver.
  bool EndPage();
  // Ends the job and waits until the port has taken it; false when it did not.
  bool EndDoc();
  bool AbortDoc();

 private:
  PrinterDc(std::unique_ptr<SpoolPrinter> printer, std::unique_ptr<DriverDevice> device);
  RecordingBackend& Recording();

  std::unique_ptr<SpoolPrinter> printer_;
  std::unique_ptr<DriverDevice> device_;
  Dc dc_;
  bool inDocument_ = false;
  bool inPage_ = false;
};

}  // namespace plat

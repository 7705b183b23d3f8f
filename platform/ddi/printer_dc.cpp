/*
 * Carries one print job across three parties: the recording context that collects a page's
 * drawing, the driver device that the page is played into at its end, and the spooler printer that
 * holds the job. Create opens the printer, finds its driver and enables a device before the object
 * exists. After that the order is StartDoc, StartPage and EndPage for a page, then EndDoc or
 * AbortDoc. inDocument_ and inPage_ guard that order, and a call out of turn fails with the last
 * error set.
 */
#include "platform/ddi/printer_dc.h"

#include "platform/base/text.h"
#include "platform/spool/last_error.h"

namespace plat {

// dc_ is built from device_'s caps, so device_ must stay declared before it. printer_ is declared
// before both and is therefore destroyed after the device that was enabled with it.
PrinterDc::PrinterDc(std::unique_ptr<SpoolPrinter> printer, std::unique_ptr<DriverDevice> device)
    : printer_(std::move(printer)),
      device_(std::move(device)),
      dc_(Dc::CreateRecording(device_->Caps())) {}

PrinterDc::~PrinterDc() {
  if (inDocument_) AbortDoc();
}

std::unique_ptr<PrinterDc> PrinterDc::Create(std::u16string_view printerName, ConstByteSpan devmode,
                                             DriverCallTrace trace) {
  auto printer = OpenSpoolPrinter(printerName, PrinterAccess::Default);
  if (!printer) return nullptr;
  const std::optional<PrinterRecord> record = printer->GetRecord();
  if (!record) {
    SetLastError(ERROR_INVALID_PRINTER_NAME);
    return nullptr;
  }
  const std::optional<DriverRecord> driverRecord = GetPrinterDriver(record->driverName);
  if (!driverRecord || driverRecord->driverPath.empty()) {
    SetLastError(ERROR_UNKNOWN_PRINTER_DRIVER);
    return nullptr;
  }
  std::string error;
  const GraphicsDriver* driver = GraphicsDriver::Shared(ResolveDriverFile(driverRecord->driverPath), &error);
  if (!driver) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  // Held in a local because `used` may be a view into these bytes while Enable reads them.
  const std::vector<std::uint8_t> stored = record->devMode;
  const ConstByteSpan used = devmode.empty() ? ConstByteSpan(stored) : devmode;
  auto device = DriverDevice::Enable(*driver, used, printerName, printer.get(), std::move(trace));
  if (!device) return nullptr;
  return std::unique_ptr<PrinterDc>(new PrinterDc(std::move(printer), std::move(device)));
}

RecordingBackend& PrinterDc::Recording() { return static_cast<RecordingBackend&>(dc_.Backend()); }

std::uint32_t PrinterDc::StartDoc(std::u16string_view documentName) {
  if (inDocument_) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const std::uint32_t job = printer_->StartDocPrinter(documentName);
  if (job == 0) return 0;
  if (!device_->StartDoc(documentName, job)) {
    LastErrorKept kept;  // the caller reads why the document did not start
    printer_->AbortPrinter();
    return 0;
  }
  inDocument_ = true;
  return job;
}

bool PrinterDc::StartPage() {
  if (!inDocument_ || inPage_) {
    SetLastError(ERROR_SPL_NO_STARTDOC);
    return false;
  }
  Recording().Clear();
  inPage_ = true;
  return true;
}

bool PrinterDc::EndPage() {
  if (!inPage_) {
    SetLastError(ERROR_SPL_NO_STARTDOC);
    return false;
  }
  // Cleared before the page is played, so a page that fails still lets the next StartPage in.
  inPage_ = false;
  return device_->PlayPage(Recording().TakeItems());
}

bool PrinterDc::EndDoc() {
  if (!inDocument_) {
    SetLastError(ERROR_SPL_NO_STARTDOC);
    return false;
  }
  if (inPage_) EndPage();
  inDocument_ = false;
  const bool driverOk = device_->EndDoc(false);
  // EndDocPrinter stands first so that && cannot skip it when the driver has failed.
  return printer_->EndDocPrinter() && driverOk;
}

bool PrinterDc::AbortDoc() {
  if (!inDocument_) {
    SetLastError(ERROR_SPL_NO_STARTDOC);
    return false;
  }
  inDocument_ = false;
  inPage_ = false;
  Recording().Clear();
  // The job is dropped before the driver ends its document, so nothing the driver writes at its
  // end (the job's closing commands) can reach the printer as the end of a whole job.
  const bool aborted = printer_->AbortPrinter();
  device_->EndDoc(true);
  return aborted;
}

}  // namespace plat

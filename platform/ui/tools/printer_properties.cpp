// Opens a printer of the store, loads its user-interface driver and shows the driver's sheet.

#include "platform/ui/tools/printer_properties.h"

#include <cstdint>
#include <vector>

#include "platform/base/text.h"
#include "platform/spool/devmode.h"
#include "platform/spool/last_error.h"
#include "platform/spool/printer_store.h"
#include "platform/system/library.h"

namespace plat {

namespace {
using PrinterPropertiesFn = int(void* window, Printer* printer);
using DocumentPropertiesFn = std::int32_t(void* window, Printer* printer, const char16_t* deviceName,
                                          std::uint8_t* output, std::uint32_t outputSize, const std::uint8_t* input,
                                          std::uint32_t inputSize, std::uint32_t fMode);
constexpr std::uint32_t kPromptCopyModify = 0x4 | 0x2 | 0x8;

int Fail(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return -1;
}
}  // namespace

int ShowPrinterProperties(std::u16string_view printerName, bool documentDefaults, std::string* error) {
  const std::string name = ToUtf8(printerName);
  // An administrator's open lets the driver store the printer's settings; anyone else sees them.
  auto printer = OpenSpoolPrinter(printerName, MayChangePrinters() ? PrinterAccess::All : PrinterAccess::Default);
  if (!printer) return Fail(error, "no printer \"" + name + "\"");
  const auto record = printer->GetRecord();
  const auto driver = record ? GetPrinterDriver(record->driverName) : std::nullopt;
  if (!driver || driver->configFile.empty()) return Fail(error, "the printer \"" + name + "\" has no driver");
  std::string why;
  auto library = Library::Load(FromUtf8(ResolveDriverFile(driver->configFile).string()), &why);
  if (!library) return Fail(error, "cannot load the printer's driver: " + why);

  if (!documentDefaults) {
    auto* properties = library->Function<PrinterPropertiesFn>("PrinterProperties");
    if (!properties) return Fail(error, "the printer's driver has no printer sheet");
    return properties(nullptr, printer.get()) ? 1 : 0;
  }
  auto* document = library->Function<DocumentPropertiesFn>("DrvDocumentProperties");
  if (!document) return Fail(error, "the printer's driver has no document sheet");
  const std::int32_t size = document(nullptr, printer.get(), record->printerName.c_str(), nullptr, 0, nullptr, 0, 0);
  if (size <= 0) return Fail(error, "the printer's driver gives no settings size");
  const auto bytes = static_cast<std::size_t>(size);
  std::vector<std::uint8_t> current(bytes), chosen(bytes);
  if (printer->DocumentProperties(current, {}, DM_OUT_BUFFER) < 0)
    return Fail(error, "cannot read the printer's settings");
  const std::int32_t answer = document(nullptr, printer.get(), record->printerName.c_str(), chosen.data(),
                                       std::uint32_t(size), current.data(), std::uint32_t(size), kPromptCopyModify);
  if (answer < 0) return Fail(error, "the printer's driver could not show its sheet");
  if (answer == 0) return 0;
  if (const std::uint32_t stored = printer->SetDevMode(chosen); stored != ERROR_SUCCESS)
    return Fail(error, "cannot store the printer's settings (error " + std::to_string(stored) + ")");
  return 1;
}

}  // namespace plat

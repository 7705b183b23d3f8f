#pragma once
// What the property-sheet tests share: the build's resource set as the program's, a context over
// a printer of the fake store, message boxes recorded, and the folder of screen pictures.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "driver/ui/property_sheets.h"
#include "driver/ui/tests/fake_printer.h"
#include "platform/ui/message_box.h"

class QWidget;

namespace sheet_test {

// The texts, dialogs and pictures of the build, as its library uses them.
void UseDriverResources(ModelId model);

// A printer whose driver folder the test chooses (where the status monitor is looked for).
class DriverPrinter : public FakePrinter {
 public:
  using FakePrinter::FakePrinter;
  std::u16string driverDirectory = u"/nonexistent";
  std::u16string helpFile = u"/drivers/registered.chm";
  std::optional<std::u16string> GetDriverDirectory() const override { return driverDirectory; }
  std::optional<plat::PrinterDriverInfo> GetDriverInfo() const override {
    return plat::PrinterDriverInfo{helpFile, u""};
  }
};

// The build's default settings record, as a new printer holds them.
DevmodeRecord DefaultRecord(const ModelTable& model, plat::Printer* printer);

// A document-sheet context over `devmode` (the caller's DEVMODE; empty for the printer's own).
std::unique_ptr<SheetContext> DocumentContext(const ModelTable& model, plat::Printer* printer,
                                              const std::vector<std::uint8_t>& devmode);

struct MessageBoxRecorder {
  explicit MessageBoxRecorder(int answer = 1);
  std::vector<plat::MessageBoxRequest> boxes;
  plat::ScopedMessageBoxHook hook;
};

// Whether `control` shows the driver's BITMAP `id` at its top-left corner in its own size, its
// magenta pixels in the button-face colour.
bool ShowsPicture(QWidget* control, int id);

std::filesystem::path ScreenFolder();
// A folder of its own under the system's temporary folder, removed with the object.
struct TempFolder {
  TempFolder();
  ~TempFolder();
  std::filesystem::path path;
};

}  // namespace sheet_test

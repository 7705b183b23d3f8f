#pragma once
// What the graphics driver's tests share: a printer that keeps the job bytes it is given (and
// can take them in short pieces or refuse them), DEVMODEs of a model with chosen settings, and a
// device enabled through the engine on the driver core linked into the test.

#include <gtest/gtest.h>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "driver/graphics/graphics_model.h"
#include "driver/graphics/printer_pdev.h"
#include "driver/ui/devmode_handling.h"
#include "platform/ddi/driver_host.h"
#include "platform/spool/last_error.h"
#include "platform/spool/printer.h"

class CapturePrinter : public plat::Printer {
 public:
  explicit CapturePrinter(std::u16string driverName = u"QLP-K9") : driverName_(std::move(driverName)) {}

  std::optional<plat::PrinterInfo> GetInfo() const override {
    plat::PrinterInfo info;
    info.printerName = name;
    info.driverName = driverName_;
    info.portName = u"FILE:";
    return info;
  }
  std::uint32_t GetPrinterData(std::u16string_view, std::uint32_t&, std::vector<std::uint8_t>&) const override {
    return plat::ERROR_FILE_NOT_FOUND;
  }
  std::uint32_t SetPrinterData(std::u16string_view, std::uint32_t, plat::ConstByteSpan) override {
    return plat::ERROR_ACCESS_DENIED;
  }
  bool WritePrinter(plat::ConstByteSpan bytes, std::uint32_t& written) override {
    ++calls;
    callSizes.push_back(bytes.size());
    if (failFromCall != 0 && calls >= failFromCall) {
      plat::SetLastError(plat::ERROR_PRINT_CANCELLED);
      written = 0;
      return false;
    }
    if (zeroCountSuccess) {
      written = 0;
      return true;
    }
    const std::size_t take = maxPerCall ? std::min<std::size_t>(maxPerCall, bytes.size()) : bytes.size();
    data.insert(data.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(take));
    written = static_cast<std::uint32_t>(take);
    return true;
  }

  std::string Text() const { return std::string(data.begin(), data.end()); }

  std::u16string name = u"Label Printer";
  std::vector<std::uint8_t> data;
  std::vector<std::size_t> callSizes;
  int calls = 0;
  int failFromCall = 0;         // 0: never
  std::size_t maxPerCall = 0;   // 0: everything
  bool zeroCountSuccess = false;

 private:
  std::u16string driverName_;
};

// A DEVMODE of the model's own with its defaults, changed by `edit`.
template <class Edit>
std::vector<std::uint8_t> MakeDevmode(ModelId id, const std::u16string& printerName, Edit edit) {
  DevmodeRecord r(GetModelTable(id));
  InitDefaultDevmode(r, nullptr, printerName);
  r.SetSignature();
  if (r.Has(ExtField::extSameModel)) r.Set(ExtField::extSameModel, 1);
  edit(r);
  BuildPublicDevmode(r, nullptr, printerName);
  auto dm = r.devmode();
  return std::vector<std::uint8_t>(dm.begin(), dm.end());
}
inline std::vector<std::uint8_t> MakeDevmode(ModelId id, const std::u16string& printerName) {
  return MakeDevmode(id, printerName, [](DevmodeRecord&) {});
}

// Makes the settings a job of the design application: its block gives the output mode, the job
// flags, the page count and the label (1000 x `length` in 0.1 mm; with the default margins of
// 5 mm the printable length is `length`).
inline void ApplicationJob(DevmodeRecord& r, int outputMode, int flags, int pages, int length) {
  r.Set(ExtField::extAppMarker, kAppMarkerCurrent);
  r.Set(ExtField::extAppOutputMode, outputMode);
  r.Set(ExtField::extAppFlags, flags);
  r.Set(ExtField::extAppPageCount, pages);
  r.Set(ExtField::extAppWidth, 1000);
  r.Set(ExtField::extAppLength, length);
  r.Set(ExtField::extOutWidth, 1000);
  r.Set(ExtField::extOutLength, length);
  r.Set(ExtField::extOutputMode, outputMode);
}

// The driver core of one model, enabled through the engine as a library would be.
std::unique_ptr<plat::GraphicsDriver> CoreDriver(ModelId id);

// A print job's stream starts with its job header: the 128-byte job-information record (to the
// spooler only) and the @PJL SET lines, up to the first page's language switch. Returns what
// follows the header, after checking that the header is there.
inline std::string AfterJobHeader(const std::string& stream, bool withRecord) {
  const std::size_t record = withRecord ? 128 : 0;
  const std::size_t pages = stream.find("@PJL ENTER LANGUAGE");
  EXPECT_NE(pages, std::string::npos);
  if (pages == std::string::npos || stream.size() < record) return stream;
  if (withRecord) {
    EXPECT_EQ(stream.substr(0, 2), std::string("\x01\x00", 2));
  }
  const std::string_view start = "\33%-12345X@PJL SET MACHINE";
  EXPECT_EQ(stream.compare(record, start.size(), start), 0);
  EXPECT_EQ(stream[pages - 1], '\n');
  return stream.substr(pages);
}

inline PrinterPdev& PdevOf(const plat::DriverDevice& device) { return *static_cast<PrinterPdev*>(device.dhpdev()); }

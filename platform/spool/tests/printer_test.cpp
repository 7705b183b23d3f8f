/*
 * Checks that OpenPrinter relies on the installed opener alone and passes on the opener's reason
 * when it yields no printer.
 */
#include "platform/spool/printer.h"

#include <gtest/gtest.h>

#include "platform/spool/last_error.h"

namespace plat {
namespace {

// The least a Printer can be: a fixed record, no data values and no writing. Its driver name "Drv"
// proves that the object came from the test's opener.
class OnePrinter : public Printer {
 public:
  std::optional<PrinterInfo> GetInfo() const override { return PrinterInfo{u"P1", u"Drv", u"Port", u"", 0, {}}; }
  std::uint32_t GetPrinterData(std::u16string_view, std::uint32_t&, std::vector<std::uint8_t>&) const override {
    return ERROR_FILE_NOT_FOUND;
  }
  std::uint32_t SetPrinterData(std::u16string_view, std::uint32_t, ConstByteSpan) override {
    return ERROR_ACCESS_DENIED;
  }
};

TEST(PrinterOpenTest, FailsWithoutAnOpenerAndUsesTheInstalledOne) {
  // The opener is shared by the whole process, so the test first removes whatever was installed.
  SetPrinterOpener({});
  SetLastError(0);
  EXPECT_EQ(OpenPrinter(u"P1", PrinterAccess::Default), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PRINTER_NAME);

  SetPrinterOpener([](std::u16string_view name, PrinterAccess access, std::uint32_t& error) -> std::unique_ptr<Printer> {
    if (name != u"P1") return nullptr;  // leaves the default reason
    if (access == PrinterAccess::All) {
      error = ERROR_ACCESS_DENIED;
      return nullptr;
    }
    return std::make_unique<OnePrinter>();
  });
  auto p = OpenPrinter(u"P1", PrinterAccess::Default);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->GetInfo()->driverName, u"Drv");
  EXPECT_EQ(OpenPrinter(u"P1", PrinterAccess::All), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_EQ(OpenPrinter(u"P2", PrinterAccess::Default), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PRINTER_NAME);
  // Leaves no opener behind for tests that run later in this process.
  SetPrinterOpener({});
}

}  // namespace
}  // namespace plat

// Adding a printer runs its driver's printer-initialisation event through the real user-interface
// driver library of each model build; applications then get the driver's DEVMODE through the store.
#include <ostream>

#include <gtest/gtest.h>

#include "driver/ui/model_table.h"
#include "driver/ui/printer_events.h"
#include "platform/base/text.h"
#include "platform/spool/devmode.h"
#include "platform/spool/last_error.h"
#include "platform/spool/printer_store.h"
#include "platform/spool/tests/spool_test_support.h"

namespace plat {
namespace {

// One row of the parameter table. `id` picks the model table and the expected DEVMODE size, so a
// new id also needs a case in Model() and in the size check.
struct ModelBuild {
  const char* id;             // K9, A9, W4, A7
  std::u16string driverName;  // the printer driver's name
  const char* uiLibrary;      // the built user-interface driver
};
const ModelBuild kModelBuilds[] = {
    {"K9", u"Kel QLP-K9", QLK9UI_PATH},
    {"A9", u"Kel QLP-A9", QLA9UI_PATH},
    {"W4", u"Kel QLP-W4", QLW4UI_PATH},
    {"A7", u"Kel QLP-A7", QLA7UI_PATH},
};
// GoogleTest finds this by argument-dependent lookup and prints the id for a failed parameter;
// without it the struct would appear as raw bytes.
void PrintTo(const ModelBuild& build, std::ostream* out) { *out << build.id; }

// Registers the model's driver with its user-interface library.
void AddModelDriver(const ModelBuild& model) {
  DriverRecord d;
  d.name = model.driverName;
  d.configFile = FromUtf8(model.uiLibrary);
  ASSERT_EQ(AddPrinterDriver(d), 0u);
}

class PrinterEventTest : public ::testing::TestWithParam<ModelBuild> {
 protected:
  // The driver is registered before the printer, because the printer record refers to it by name.
  void SetUp() override {
    AddModelDriver(GetParam());
    printer_.printerName = u"Printer " + std::u16string(GetParam().driverName);
    printer_.driverName = GetParam().driverName;
    printer_.portName = u"KELNULL";
    ASSERT_EQ(AddPrinter(printer_), ERROR_SUCCESS);
  }

  // An id other than K9, A9 or W4 falls through to A7.
  static ModelId Model(const ModelBuild& b) {
    const std::string id = b.id;
    return id == "K9" ? ModelId::K9 : id == "A9" ? ModelId::A9 : id == "W4" ? ModelId::W4 : ModelId::A7;
  }

  // Constructed before SetUp runs, under a name of its own for each model, for example event_K9.
  testing::SpoolFolder folder_{std::string("event_") + GetParam().id};
  PrinterRecord printer_;
};

TEST_P(PrinterEventTest, InitialisationStoresTheDriversDataForEveryProcess) {
  // The expected values are computed here straight from the model table, then compared with what
  // adding the printer left in the store.
  const auto expected = BuildPrinterInitialisation(GetModelTable(Model(GetParam())), printer_.printerName,
                                                   printer_.driverName);
  auto printer = OpenSpoolPrinter(printer_.printerName, PrinterAccess::Default);
  ASSERT_NE(printer, nullptr);
  std::uint32_t type = 0;
  std::vector<std::uint8_t> data;
  ASSERT_EQ(printer->GetPrinterData(u"Private DevMode", type, data), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_BINARY);
  EXPECT_EQ(data.size(), 192u);
  EXPECT_EQ(data, expected.privateDevMode);

  std::vector<std::uint8_t> um;
  const std::uint32_t umStatus = printer->GetPrinterData(u"SPLUserModePrinterDriver", type, um);
  // Whether a model has this value comes from its table; where it has none, the value must be
  // absent, not empty.
  if (expected.userModeDriverValue) {
    ASSERT_EQ(umStatus, ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    // Two bytes make one character, so the eight letters must come as exactly 16 bytes; a stored
    // terminator would make 18 and fail the comparison.
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(um.data()), um.size() / 2), u"KELQLPUM");
  } else {
    EXPECT_EQ(umStatus, ERROR_FILE_NOT_FOUND);
  }

  auto seen = testing::Probe(printer_.printerName, {"Private DevMode", "SPLUserModePrinterDriver"});
  // The probe's text starts with the value type as a number: 3 is REG_BINARY, 1 is REG_SZ. A
  // missing value reads "error 2", which is ERROR_FILE_NOT_FOUND.
  EXPECT_EQ(seen["data:Private DevMode"], "3:" + testing::Hex(expected.privateDevMode));
  if (expected.userModeDriverValue) {
    EXPECT_EQ(seen["data:SPLUserModePrinterDriver"], "1:" + testing::Hex(um));
  } else {
    EXPECT_EQ(seen["data:SPLUserModePrinterDriver"], "error 2");
  }
}

TEST_P(PrinterEventTest, DocumentPropertiesGiveAndMergeTheDriversDevMode) {
  auto printer = OpenSpoolPrinter(printer_.printerName, PrinterAccess::Default);
  ASSERT_NE(printer, nullptr);
  // Empty buffers with mode 0 ask for the size alone.
  const std::int32_t size = printer->DocumentProperties({}, {}, 0);
  const std::int32_t expectedSize = std::string(GetParam().id) == "W4" ? 972 : std::string(GetParam().id) == "A7" ? 912 : 1008;
  EXPECT_EQ(size, expectedSize);
  ASSERT_GT(size, 0);

  std::vector<std::uint8_t> devmode(static_cast<std::size_t>(size));
  ASSERT_EQ(printer->DocumentProperties(devmode, {}, DM_OUT_BUFFER), 1);
  // What the application gets is what the store keeps for the printer.
  EXPECT_EQ(devmode, printer->GetRecord()->devMode);
  auto pub = DevModePublic::Read(ConstByteSpan(devmode).first(kDevModePublicSize));
  // The device name field has 32 characters including its terminator, so a longer printer name is
  // cut to 31.
  EXPECT_EQ(pub.dmDeviceName, printer_.printerName.substr(0, 31));
  EXPECT_EQ(pub.dmSize + pub.dmDriverExtra, size);

  // Merge in place, as the design application does: a new copy count is taken.
  PutU32(devmode, dmoff::Fields, DM_COPIES);
  PutI16(devmode, dmoff::Copies, 5);
  // The same buffer serves as input and output, so the input must be taken in before the result is
  // written over it.
  ASSERT_EQ(printer->DocumentProperties(devmode, devmode, DM_IN_BUFFER | DM_OUT_BUFFER), 1);
  pub = DevModePublic::Read(ConstByteSpan(devmode).first(kDevModePublicSize));
  EXPECT_EQ(pub.dmCopies, 5);
  EXPECT_NE(pub.dmFields & DM_COPIES, 0u);

  // One byte short is enough for a refusal. The last error is cleared first so that the code read
  // afterwards comes from this call.
  std::vector<std::uint8_t> small(static_cast<std::size_t>(size) - 1);
  SetLastError(0);
  EXPECT_LT(printer->DocumentProperties(small, {}, DM_OUT_BUFFER), 0);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_LT(printer->DocumentProperties(devmode, {}, DM_OUT_BUFFER | DM_IN_PROMPT), 0);
  EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);

  constexpr std::uint16_t DC_COPIES = 18;
  EXPECT_GT(printer->DeviceCapabilities(DC_COPIES, nullptr, 0), 0);
}

INSTANTIATE_TEST_SUITE_P(Models, PrinterEventTest, ::testing::ValuesIn(kModelBuilds),
                         [](const auto& info) { return std::string(info.param.id); });

}  // namespace
}  // namespace plat

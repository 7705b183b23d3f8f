#include <gtest/gtest.h>

#include "driver/ui/devmode_handling.h"
#include "driver/ui/tests/fake_printer.h"
#include "driver/ui/tests/model_names.h"
#include "platform/base/le_bytes.h"

using namespace plat;
using F = ExtField;

namespace {

std::vector<std::uint8_t> OwnDevmode(const ModelTable& m) {
  DevmodeRecord r(m);
  InitDefaultDevmode(r, nullptr, u"Label Printer");
  r.SetSignature();
  return {r.devmode().begin(), r.devmode().end()};
}

class ConvertTest : public ::testing::TestWithParam<ModelId> {
 protected:
  const ModelTable& m = GetModelTable(GetParam());
  FakePrinter printer;
  FakePrinterStore store{{&printer}};
  std::int32_t size() const { return static_cast<std::int32_t>(m.devmodeSize()); }
};

TEST_P(ConvertTest, ArgumentErrors) {
  std::vector<std::uint8_t> in = OwnDevmode(m), out(m.devmodeSize(), 0xAB);
  struct Case { const char* what; const std::uint8_t* in; std::uint8_t* out; bool count; std::int32_t given;
                std::uint32_t mode; std::uint32_t error; std::int32_t countAfter; };
  const Case cases[] = {
      {"convert without input", nullptr, out.data(), true, size(), CDM_CONVERT, ERROR_INVALID_PARAMETER, size()},
      {"convert without output", in.data(), nullptr, true, size(), CDM_CONVERT, ERROR_INVALID_PARAMETER, size()},
      {"convert without count", in.data(), out.data(), false, 0, CDM_CONVERT, ERROR_INVALID_PARAMETER, 0},
      {"convert small", in.data(), out.data(), true, size() - 1, CDM_CONVERT, ERROR_INSUFFICIENT_BUFFER, size() - 1},
      {"default size query", nullptr, out.data(), true, 0, CDM_DRIVER_DEFAULT, ERROR_INSUFFICIENT_BUFFER, size()},
      {"default without output", nullptr, nullptr, true, size(), CDM_DRIVER_DEFAULT, ERROR_INSUFFICIENT_BUFFER, size()},
      {"default without count", nullptr, out.data(), false, 0, CDM_DRIVER_DEFAULT, ERROR_INVALID_PARAMETER, 0},
      {"3.51 conversion", in.data(), out.data(), true, size(), CDM_CONVERT351, ERROR_INVALID_PARAMETER, size()},
      {"unknown mode", in.data(), out.data(), true, size(), 8, ERROR_INVALID_PARAMETER, size()},
  };
  for (const auto& c : cases) {
    std::int32_t count = c.given;
    SetLastError(0);
    EXPECT_FALSE(ConvertDevMode(m, u"Label Printer", c.in, in.size(), c.out, c.count ? &count : nullptr, c.mode))
        << c.what;
    EXPECT_EQ(GetLastError(), c.error) << c.what;
    if (c.count) {
      EXPECT_EQ(count, c.countAfter) << c.what;
    }
  }
  EXPECT_EQ(out, std::vector<std::uint8_t>(m.devmodeSize(), 0xAB));
}

TEST_P(ConvertTest, UnknownPrinterIsAnInvalidParameter) {
  std::vector<std::uint8_t> out(m.devmodeSize());
  std::int32_t count = size();
  EXPECT_FALSE(ConvertDevMode(m, u"No Such Printer", nullptr, 0, out.data(), &count, CDM_DRIVER_DEFAULT));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(store.lastAccess, PrinterAccess::Default);
}

TEST_P(ConvertTest, DriverDefaultGivesThePrintersCurrentSettings) {
  DevmodeRecord stored(m);
  InitDefaultDevmode(stored, nullptr, u"Label Printer");
  stored.SetSignature();
  stored.Set(F::extPrintDensity, 2);
  printer.info.devMode.assign(stored.devmode().begin(), stored.devmode().end());
  printer.data[u"Private DevMode"] = {REG_BINARY, {stored.privateBlock().begin(), stored.privateBlock().end()}};

  std::vector<std::uint8_t> out(m.devmodeSize() + 10, 0xAB);
  std::int32_t count = static_cast<std::int32_t>(out.size());
  ASSERT_TRUE(ConvertDevMode(m, u"Label Printer", nullptr, 0, out.data(), &count, CDM_DRIVER_DEFAULT));
  EXPECT_EQ(count, size());
  EXPECT_EQ(ReadExtField(out, m, F::extPrintDensity), 2);
  EXPECT_EQ(GetU32(out, m.signatureOffset()), DEVMODE_SIGNATURE);
  EXPECT_EQ(out[m.devmodeSize()], 0xAB);  // nothing written past the DEVMODE
}

TEST_P(ConvertTest, ConvertMergesTheCallersDevmode) {
  auto in = OwnDevmode(m);
  PutI16(in, dmoff::Copies, 12);
  ExtDMode(in, m).Set(F::extCutterOffset, 425);
  std::vector<std::uint8_t> out(m.devmodeSize());
  std::int32_t count = size();
  ASSERT_TRUE(ConvertDevMode(m, u"Label Printer", in.data(), in.size(), out.data(), &count, CDM_CONVERT));
  EXPECT_EQ(count, size());
  auto pub = DevModePublic::Read(std::span(out).first(220));
  EXPECT_EQ(pub.dmCopies, 12);
  EXPECT_EQ(pub.dmDriverExtra, m.driverExtra);
  EXPECT_EQ(ReadExtField(out, m, F::extCutterOffset), 425);
}

TEST_P(ConvertTest, OlderFormComesBackInItsOwnForm) {
  struct Case { std::uint16_t publicSize, extra; std::size_t wantExtra; };
  const Case cases[] = {{156, 40, 40}, {200, 900, m.driverExtra}};
  for (const auto& c : cases) {
    std::vector<std::uint8_t> in(c.publicSize + c.extra);
    for (std::size_t i = 0; i < in.size(); ++i) in[i] = static_cast<std::uint8_t>(i * 7);
    PutU16(in, dmoff::SpecVersion, 0x320);
    PutU16(in, dmoff::Size, c.publicSize);
    PutU16(in, dmoff::DriverExtra, c.extra);
    PutU32(in, dmoff::Fields, DM_COPIES);
    PutI16(in, dmoff::Copies, 3);
    std::vector<std::uint8_t> out(m.devmodeSize(), 0xEE);
    std::int32_t count = size();
    ASSERT_TRUE(ConvertDevMode(m, u"Label Printer", in.data(), in.size(), out.data(), &count, CDM_CONVERT));
    const std::size_t total = c.publicSize + c.wantExtra;
    EXPECT_EQ(GetU16(out, dmoff::DriverExtra), c.wantExtra);
    PutU16(in, dmoff::DriverExtra, static_cast<std::uint16_t>(c.wantExtra));
    EXPECT_TRUE(std::equal(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(total), out.begin()));
    if (total < out.size()) {
      EXPECT_EQ(out[total], 0xEE);
    }
  }
}

TEST_P(ConvertTest, MalformedCallerDevmodeIsRefusedAndOutputUntouched) {
  auto good = OwnDevmode(m);
  struct Case { const char* what; std::size_t bytes; std::uint16_t publicSize, extra; };
  const Case cases[] = {
      {"claims more than given", good.size() - 1, 220, m.driverExtra},
      {"public part too small", good.size(), 40, m.driverExtra},
      {"sizes missing", 60, 220, 0},
  };
  for (const auto& c : cases) {
    auto in = good;
    PutU16(in, dmoff::Size, c.publicSize);
    PutU16(in, dmoff::DriverExtra, c.extra);
    in.resize(c.bytes);
    std::vector<std::uint8_t> out(m.devmodeSize(), 0xAB);
    std::int32_t count = size();
    EXPECT_FALSE(ConvertDevMode(m, u"Label Printer", in.data(), in.size(), out.data(), &count, CDM_CONVERT)) << c.what;
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER) << c.what;
    EXPECT_EQ(count, 0) << c.what;
    EXPECT_EQ(out, std::vector<std::uint8_t>(m.devmodeSize(), 0xAB)) << c.what;
  }
}

TEST_P(ConvertTest, WholeRecordNeedsRoomForIt) {
  std::vector<std::uint8_t> out(m.recordSize() - 1, 0xAB);
  EXPECT_FALSE(ProcessDevmode(m, out, {}, &printer, u"Label Printer", kProcessWholeRecord, 0));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(out, std::vector<std::uint8_t>(m.recordSize() - 1, 0xAB));
  out.resize(m.recordSize());
  auto written = ProcessDevmode(m, out, {}, &printer, u"Label Printer", kProcessWholeRecord, 0);
  ASSERT_TRUE(written);
  EXPECT_EQ(*written, m.recordSize());
  EXPECT_EQ(PrivateDevMode::Read(out, m.devmodeSize()), DefaultPrivateDevMode(m));
}

INSTANTIATE_TEST_SUITE_P(Models, ConvertTest, ALL_MODELS, ModelName);

}  // namespace

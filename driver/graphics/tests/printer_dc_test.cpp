// An application prints on the printer device context of a printer of the store: the store's
// driver record names the graphics driver, the engine plays each page into it, and the job the
// driver writes reaches the printer's port whole.

#include <bit>

#include <gtest/gtest.h>

#include "driver/graphics/pcl/tests/pcl_raster_reader.h"
#include "driver/graphics/tests/gdi_test_support.h"
#include "platform/base/text.h"
#include "platform/ddi/printer_dc.h"
#include "platform/spool/tests/spool_test_support.h"
#include "platform/spool/tests/test_monitor.h"
#include "platform/system/library.h"

namespace {

using namespace plat;

std::uint64_t Fnv1a(const std::string& bytes) {
  std::uint64_t h = 14695981039346656037ull;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

// The K9 driver on a printer whose port is the test monitor's.
PrinterRecord InstallLabelPrinter() {
  EXPECT_EQ(AddPrintMonitor(u"Test Monitor", FromUtf8(TEST_MONITOR_LIBRARY)), ERROR_SUCCESS);
  DriverRecord driver;
  driver.name = u"Kel QLP-K9";
  driver.driverPath = FromUtf8(QLK9GDI_PATH);
  driver.configFile = FromUtf8(QLK9UI_PATH);
  EXPECT_EQ(AddPrinterDriver(driver), ERROR_SUCCESS);
  PrinterRecord printer;
  printer.printerName = u"Label Printer";
  printer.driverName = driver.name;
  printer.portName = u"TESTPORT";
  EXPECT_EQ(AddPrinter(printer), ERROR_SUCCESS);
  return printer;
}

std::vector<std::uint8_t> LabelDevmode(const PrinterRecord& printer) {
  return MakeDevmode(ModelId::K9, printer.printerName, [](DevmodeRecord& r) {
    r.Set(ExtField::extSpotMode, 1);
    ApplicationJob(r, 1, 0, 2, 4000);
  });
}

// What the test monitor's port took of its last job.
std::string LastJobStream() {
  auto monitor = Library::Load(FromUtf8(TEST_MONITOR_LIBRARY));
  if (!monitor) return {};
  auto* state = monitor->Function<plat::testing::TestMonitorState*()>(plat::testing::kTestMonitorState)();
  if (state->received > state->head.size()) return {};
  return std::string(state->head.begin(), state->head.begin() + std::ptrdiff_t(state->received));
}

TEST(PrinterDc, PrintsADocumentThroughTheStoresDriverToThePort) {
  plat::testing::SpoolFolder folder("gdi_printer_dc");
  const PrinterRecord printer = InstallLabelPrinter();
  const auto devmode = LabelDevmode(printer);
  std::vector<std::string> calls;
  auto dc = PrinterDc::Create(printer.printerName, devmode, [&](std::string_view c) { calls.emplace_back(c); });
  ASSERT_TRUE(dc) << GetLastError();
  EXPECT_EQ(dc->dc().GetDeviceCaps(LOGPIXELSX), 400);
  EXPECT_EQ(dc->dc().GetDeviceCaps(TECHNOLOGY), DT_RASPRINTER);

  const std::uint32_t job = dc->StartDoc(u"Labels");
  ASSERT_NE(job, 0u);
  for (int page = 0; page < 2; ++page) {
    ASSERT_TRUE(dc->StartPage());
    dc->dc().FillSolidRect(Rect{100 + page * 2000, 100, 400 + page * 2000, 200}, Rgb(0, 0, 0));
    ASSERT_TRUE(dc->EndPage());
  }
  ASSERT_TRUE(dc->EndDoc());

  auto monitor = Library::Load(FromUtf8(TEST_MONITOR_LIBRARY));
  ASSERT_TRUE(monitor);
  auto* state = monitor->Function<plat::testing::TestMonitorState*()>(plat::testing::kTestMonitorState)();
  EXPECT_EQ(state->lastJobId, job);
  ASSERT_LE(state->received, state->head.size());
  const std::string stream(state->head.begin(), state->head.begin() + std::ptrdiff_t(state->received));
  const std::string pagesText = AfterJobHeader(stream, true);
  EXPECT_TRUE(pagesText.starts_with("@PJL ENTER LANGUAGE=PCL\n\33*t400R\33&u400D\33*b2M"));
  EXPECT_TRUE(pagesText.ends_with("\f\33%-12345X"));
  // Each page carries its 300 x 100 dot bar and nothing else.
  const auto pages = pcltest::ReadRasterPages(pagesText);
  ASSERT_EQ(pages.size(), 2u);
  for (const auto& page : pages) {
    std::size_t inked = 0;
    for (const auto& row : page.rows)
      for (std::uint8_t b : row) inked += std::size_t(std::popcount(b));
    EXPECT_EQ(inked, 300u * 100u);
  }
  EXPECT_EQ(state->hash, Fnv1a(stream));
  // The bar of each page went to the band it lies in: band 0 on the first page, band 1 on the second.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "DrvBitBlt"), 2);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "DrvNextBand"), 8);
}

// A merge print makes a device context per record: the driver library is loaded and enabled
// once for the process, and the jobs of successive device contexts come out alike.
TEST(PrinterDc, SuccessiveDeviceContextsShareOneLoadedDriverAndPrintAlike) {
  plat::testing::SpoolFolder folder("gdi_printer_dc_shared");
  const PrinterRecord printer = InstallLabelPrinter();
  const auto devmode = LabelDevmode(printer);
  std::vector<std::string> pages;
  for (int job = 0; job < 3; ++job) {
    auto dc = PrinterDc::Create(printer.printerName, devmode);
    ASSERT_TRUE(dc) << GetLastError();
    ASSERT_NE(dc->StartDoc(u"Labels"), 0u);
    ASSERT_TRUE(dc->StartPage());
    dc->dc().FillSolidRect(Rect{100, 100, 400, 200}, Rgb(0, 0, 0));
    ASSERT_TRUE(dc->EndDoc());
    pages.push_back(AfterJobHeader(LastJobStream(), true));
  }
  ASSERT_FALSE(pages[0].empty());
  EXPECT_EQ(pages[1], pages[0]);
  EXPECT_EQ(pages[2], pages[0]);

  std::string error;
  const GraphicsDriver* shared = GraphicsDriver::Shared(QLK9GDI_PATH, &error);
  ASSERT_TRUE(shared) << error;
  EXPECT_EQ(GraphicsDriver::Shared(QLK9GDI_PATH), shared);
  EXPECT_EQ(shared->hookCount(), 37u);
  // A library that does not load is not kept: each call tries again and says why.
  const std::string missing = (folder.path() / "no_such_driver.so").string();
  for (int attempt = 0; attempt < 2; ++attempt) {
    error.clear();
    EXPECT_EQ(GraphicsDriver::Shared(missing, &error), nullptr);
    EXPECT_FALSE(error.empty());
  }
}

// Each record of a merge print takes the band bitmap the last one left, erased only where the
// last one's rows were not found white: every job still carries its own ink and nothing of the
// jobs before, whether a bar moves, widens to the page's edges, or the label is left blank.
TEST(PrinterDc, SuccessiveDeviceContextsPrintOnlyTheirOwnInk) {
  plat::testing::SpoolFolder folder("gdi_printer_dc_own_ink");
  const PrinterRecord printer = InstallLabelPrinter();
  const auto devmode = LabelDevmode(printer);
  struct Job {
    std::vector<Rect> bars;  // device pixels
  };
  int width = 0, height = 0;
  {
    auto dc = PrinterDc::Create(printer.printerName, devmode);
    ASSERT_TRUE(dc);
    width = dc->dc().GetDeviceCaps(HORZRES);
    height = dc->dc().GetDeviceCaps(VERTRES);
  }
  ASSERT_GT(width, 8);
  ASSERT_GT(height, 200);
  const Job jobs[] = {{{Rect{100, 100, 400, 200}}},
                      {{Rect{0, 150, width, 152}, Rect{width - 1, 10, width, height}}},
                      {{}},
                      {{Rect{100, 100, 400, 200}}},
                      {{Rect{5, 0, 6, height}}},
                      {{Rect{100, 100, 400, 200}}}};
  for (std::size_t j = 0; j < std::size(jobs); ++j) {
    auto dc = PrinterDc::Create(printer.printerName, devmode);
    ASSERT_TRUE(dc) << GetLastError();
    ASSERT_NE(dc->StartDoc(u"Labels"), 0u);
    ASSERT_TRUE(dc->StartPage());
    std::size_t area = 0;
    for (const Rect& bar : jobs[j].bars) {
      dc->dc().FillSolidRect(bar, Rgb(0, 0, 0));
      area += std::size_t(bar.Width()) * std::size_t(bar.Height());
    }
    ASSERT_TRUE(dc->EndPage());
    ASSERT_TRUE(dc->EndDoc());
    const auto pages = pcltest::ReadRasterPages(AfterJobHeader(LastJobStream(), true));
    ASSERT_EQ(pages.size(), 1u) << "job " << j;
    std::size_t inked = 0;
    for (const auto& row : pages[0].rows)
      for (std::uint8_t b : row) inked += std::size_t(std::popcount(b));
    // The two bars of the second job share one dot.
    EXPECT_EQ(inked, j == 1 ? area - 2 : area) << "job " << j;
  }
}

TEST(PrinterDc, APrinterWithoutAGraphicsDriverIsRefused) {
  plat::testing::SpoolFolder folder("gdi_printer_dc_nodriver");
  ASSERT_EQ(AddPrintMonitor(u"Test Monitor", FromUtf8(TEST_MONITOR_LIBRARY)), ERROR_SUCCESS);
  DriverRecord driver;
  driver.name = u"Kel QLP-K9";
  driver.configFile = FromUtf8(QLK9UI_PATH);
  ASSERT_EQ(AddPrinterDriver(driver), ERROR_SUCCESS);
  PrinterRecord printer;
  printer.printerName = u"No Driver";
  printer.driverName = driver.name;
  printer.portName = u"TESTPORT";
  ASSERT_EQ(AddPrinter(printer), ERROR_SUCCESS);
  EXPECT_FALSE(PrinterDc::Create(u"No Driver"));
  EXPECT_EQ(GetLastError(), ERROR_UNKNOWN_PRINTER_DRIVER);
  EXPECT_FALSE(PrinterDc::Create(u"Not Installed"));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PRINTER_NAME);
}

}  // namespace

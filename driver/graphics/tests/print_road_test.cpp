// The real driver library, loaded and driven by the engine: a recorded two-page document, the
// order of the calls the engine makes, and the bytes the driver writes to the spooler.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/graphics/pcl/tests/pcl_raster_reader.h"
#include "driver/graphics/tests/gdi_test_support.h"
#include "platform/ddi/engine_services.h"
#include "platform/gdi/dc.h"

namespace {

using namespace plat;
using F = ExtField;

TEST(PrintRoad, TwoRecordedPagesThroughTheLoadedDriver) {
  std::string error;
  auto driver = GraphicsDriver::Load(QLK9GDI_PATH, &error);
  ASSERT_TRUE(driver) << error;
  EXPECT_EQ(driver->hookCount(), 37u);

  CapturePrinter printer;
  // A two-page job of the design application, one ink (the default landscape label: four
  // vertical bands of 1600 dots).
  auto devmode = MakeDevmode(ModelId::K9, printer.name, [](DevmodeRecord& r) {
    r.Set(F::extSpotMode, 1);
    ApplicationJob(r, 1, 0, 2, 4000);
  });
  std::vector<std::string> calls;
  auto device = DriverDevice::Enable(*driver, devmode, printer.name, &printer,
                                     [&](std::string_view name) { calls.emplace_back(name); });
  ASSERT_TRUE(device);
  ASSERT_TRUE(device->IsBanding());
  EXPECT_EQ(device->surface()->sizlBitmap, (Size{1600, 1574}));

  Dc dc = Dc::CreateRecording(device->Caps());
  auto& recording = static_cast<RecordingBackend&>(dc.Backend());
  EXPECT_EQ(dc.GetDeviceCaps(HORZRES), 6400);
  EXPECT_EQ(dc.GetDeviceCaps(VERTRES), 1574);

  ASSERT_TRUE(device->StartDoc(u"Two pages", 7));
  // Page 1: a bar in the first band, a line and a bitmap in the second.
  dc.FillSolidRect(Rect{100, 100, 400, 200}, Rgb(0, 0, 0));
  dc.MoveTo(2000, 10);
  dc.LineTo(2000, 500);
  Bitmap picture = Bitmap::Create(8, 8, 32);
  Dc memory = Dc::CreateCompatibleDc(&dc);
  memory.SelectObject(picture);
  dc.BitBlt(2100, 100, 8, 8, &memory, 0, 0, SRCCOPY);
  ASSERT_TRUE(device->PlayPage(recording.TakeItems()));
  // Page 2: an ellipse in the last band.
  dc.SelectObject(Brush::Solid(Rgb(128, 128, 128)));
  dc.Ellipse(5000, 100, 5400, 500);
  ASSERT_TRUE(device->PlayPage(recording.TakeItems()));
  ASSERT_TRUE(device->EndDoc(false));
  device.reset();

  const std::vector<std::string> expected = {
      "DrvEnablePDEV", "DrvCompletePDEV", "DrvEnableSurface", "DrvStartDoc",
      // page 1
      "DrvStartPage", "DrvStartBanding", "DrvBitBlt", "DrvNextBand", "DrvLineTo", "DrvCopyBits", "DrvNextBand",
      "DrvNextBand", "DrvNextBand", "DrvSendPage",
      // page 2
      "DrvStartPage", "DrvStartBanding", "DrvNextBand", "DrvNextBand", "DrvNextBand", "DrvStrokeAndFillPath",
      "DrvNextBand", "DrvSendPage",
      "DrvEndDoc", "DrvDisableSurface", "DrvDisablePDEV"};
  EXPECT_EQ(calls, expected);

  // The job header, then each page: the raster start at the end of its first band, its printer
  // rows, the page end after its last band; the job end after the last page.
  const std::string text = printer.Text();
  const std::string pagesText = AfterJobHeader(text, true);
  ASSERT_TRUE(pagesText.starts_with("@PJL ENTER LANGUAGE=PCL\n\33*t400R\33&u400D\33*b2M"));
  ASSERT_TRUE(pagesText.ends_with("\f\33%-12345X"));
  EXPECT_EQ(printer.callSizes.back(), 9u);  // the job end flushes on its own

  // Decoded by the test's own raster reader, the rows are the page's columns read from the
  // bottom up ("Clock Dir 90" on a landscape label): printer row = page x, dot = 1573 - page y.
  const auto pages = pcltest::ReadRasterPages(pagesText);
  ASSERT_EQ(pages.size(), 2u);
  auto dots = [](const std::vector<std::uint8_t>& row) {
    std::vector<int> set;
    for (std::size_t i = 0; i < row.size() * 8; ++i)
      if (row[i / 8] & (0x80 >> (i % 8))) set.push_back(int(i));
    return set;
  };
  auto run = [](int first, int last) {
    std::vector<int> v;
    for (int i = first; i <= last; ++i) v.push_back(i);
    return v;
  };
  const auto& page1 = pages[0].rows;
  ASSERT_EQ(page1.size(), 6400u);
  for (int x = 0; x < 6400; ++x) {
    std::vector<int> expected;
    if (x >= 100 && x < 400) expected = run(1573 - 199, 1573 - 100);  // the black bar
    else if (x == 2000) expected = run(1573 - 499, 1573 - 10);          // the line
    else if (x >= 2100 && x < 2108) expected = run(1573 - 107, 1573 - 100);  // the black bitmap
    ASSERT_EQ(dots(page1[std::size_t(x)]), expected) << "printer row " << x;
  }
  // Page 2: the grey ellipse with its black outline; white never prints.
  const auto& page2 = pages[1].rows;
  ASSERT_EQ(page2.size(), 6400u);
  std::size_t inked = 0;
  for (int x = 0; x < 6400; ++x) {
    const auto set = dots(page2[std::size_t(x)]);
    if (x < 5000 || x >= 5400) {
      EXPECT_TRUE(set.empty()) << "printer row " << x;
      continue;
    }
    for (int d : set) EXPECT_TRUE(d >= 1573 - 500 && d <= 1573 - 100) << x << " " << d;
    inked += set.size();
  }
  // Half-tone grey inside a 400 x 400 box: far fewer dots than a solid ellipse (~125,000).
  EXPECT_GT(inked, 20000u);
  EXPECT_LT(inked, 110000u);
}

// The loaded driver's messages reach the user through the engine's message service, which the
// printing program provides.
TEST(PrintRoad, ARefusedJobsMessageReachesTheProgramThroughTheEngine) {
  std::string error;
  auto driver = GraphicsDriver::Load(QLK9GDI_PATH, &error);
  ASSERT_TRUE(driver) << error;
  std::vector<std::pair<std::u16string, std::u16string>> shown;
  SetUserMessageHandler([&](std::u16string_view caption, std::u16string_view text, std::uint32_t style) {
    shown.emplace_back(caption, text);
    EXPECT_EQ(style, 0x10030u);
  });
  CapturePrinter printer;
  // Three copies of 700 mm with the laminating pass: over the 2 m the printer takes.
  auto devmode = MakeDevmode(ModelId::K9, printer.name, [](DevmodeRecord& r) {
    r.Set(F::extOrientation, 1);
    r.Set(F::extOutputMode, 1);
    r.Set(F::extSpotMode, 1);
    r.Set(F::extSheetLength, 7000);
    r.Set(F::extCopies, 3);
    r.Set(F::extLaminateRibbon, 1);
  });
  auto device = DriverDevice::Enable(*driver, devmode, printer.name, &printer);
  ASSERT_TRUE(device);
  EXPECT_TRUE(device->StartDoc(u"job", 1));
  EXPECT_TRUE(device->PlayPage({}));
  EXPECT_TRUE(device->EndDoc(false));
  SetUserMessageHandler({});
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].first, printer.name);
  EXPECT_TRUE(shown[0].second.starts_with(u"The total print length exceeds 2 m."));
  EXPECT_EQ(printer.Text().find("@PJL SET"), std::string::npos);
}

}  // namespace

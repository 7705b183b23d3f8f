// The real driver library, loaded and driven by the engine: a recorded two-page document, the
// order of the calls the engine makes, and the bytes the driver writes to the spooler.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/graphics/tests/gdi_test_support.h"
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

  // The job header, then each page: the raster start at the end of its first band, the page end
  // after its last band; the job end after the last page. Nothing is written before the first
  // band is done.
  const std::string page = "@PJL ENTER LANGUAGE=PCL\n\33*t400R\33&u400D\33*b2M\f";
  const std::string text = printer.Text();
  EXPECT_EQ(AfterJobHeader(text, true), page + page + "\33%-12345X");
  // The record and the header lines wait in the buffer with the first page; every page end and
  // the job end flush it.
  const std::size_t header = text.size() - 2 * page.size() - 9;
  EXPECT_EQ(printer.callSizes, (std::vector<std::size_t>{header + page.size(), page.size(), 9}));
}

}  // namespace

// The drawing hooks of the loaded driver library as the engine plays a recorded page into them:
// what reaches a cut job's plot (paths, line segments, black pattern-copy bars) and what leaves
// no trace, and that a print job's stream holds no HP-GL/2 at all.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "driver/graphics/hpgl/tests/hpgl_figures.h"
#include "driver/graphics/tests/gdi_test_support.h"
#include "platform/gdi/dc.h"

namespace {

using namespace plat;
using F = ExtField;

// A one-page job of the K9 library drawn by `draw`: the whole stream. Cut jobs on a portrait
// label 300 mm long run at 1016 dpi, so a pixel (x, y) is the plot's (Y, X).
std::string PrintK9(int outputMode, const std::function<void(Dc&)>& draw, int* dpi = nullptr) {
  std::string error;
  auto driver = GraphicsDriver::Load(QLK9GDI_PATH, &error);
  EXPECT_TRUE(driver) << error;
  if (!driver) return {};
  CapturePrinter printer;
  const auto devmode = MakeDevmode(ModelId::K9, printer.name, [&](DevmodeRecord& r) {
    r.Set(F::extOrientation, 1);
    r.Set(F::extOutputMode, outputMode);
    r.Set(F::extSheetLength, 3000);
    if (outputMode == 1) r.Set(F::extSpotMode, 1);
  });
  auto device = DriverDevice::Enable(*driver, devmode, printer.name, &printer);
  EXPECT_TRUE(device);
  if (!device) return {};
  Dc dc = Dc::CreateRecording(device->Caps());
  if (dpi) *dpi = dc.GetDeviceCaps(LOGPIXELSX);
  auto& recording = static_cast<RecordingBackend&>(dc.Backend());
  EXPECT_TRUE(device->StartDoc(u"Cut", 1));
  draw(dc);
  EXPECT_TRUE(device->PlayPage(recording.TakeItems()));
  EXPECT_TRUE(device->EndDoc(false));
  device.reset();
  return printer.Text();
}

// The cut commands of the page: what lies between the plot's opening and its closing.
std::string PlotBody(const std::string& stream) {
  const std::string open = "SC0,1000,0,1000;SP1;", close = "PU;PG;\33%0A\33E";
  const std::size_t from = stream.find(open), to = stream.find(close);
  EXPECT_NE(from, std::string::npos);
  EXPECT_NE(to, std::string::npos);
  if (from == std::string::npos || to == std::string::npos || to < from) return "<no plot>";
  return stream.substr(from + open.size(), to - from - open.size());
}

TEST(CutRouting, EachDrawingCallReachesThePlotAsTheRoutingSays) {
  int dpi = 0;
  PrintK9(2, [](Dc&) {}, &dpi);
  ASSERT_EQ(dpi, 1016);
  const Region clip = Region::FromRect(Rect{0, 0, 500, 500});
  struct Case {
    const char* name;
    std::function<void(Dc&)> draw;
    std::string plot;
  };
  const Case cases[] = {
      // A black bar 3 wide and 200 tall: its vertical middle line.
      {"black bar", [](Dc& dc) { dc.FillSolidRect(Rect{100, 100, 103, 300}, Rgb(0, 0, 0)); }, "PU100,101PDPA299,101;"},
      {"square black bar", [](Dc& dc) { dc.FillSolidRect(Rect{100, 100, 110, 110}, Rgb(0, 0, 0)); },
       "PU104,100PDPA104,109;"},
      {"grey bar", [](Dc& dc) { dc.FillSolidRect(Rect{100, 100, 103, 300}, Rgb(1, 1, 1)); }, ""},
      {"clipped black bar",
       [&](Dc& dc) {
         dc.SelectClipRgn(&clip);
         dc.FillSolidRect(Rect{100, 100, 103, 300}, Rgb(0, 0, 0));
       },
       ""},
      {"black bar of another raster operation",
       [](Dc& dc) {
         dc.SelectObject(Brush::Solid(Rgb(0, 0, 0)));
         dc.PatBlt(100, 100, 3, 200, PATINVERT);
       },
       ""},
      {"line segment",
       [](Dc& dc) {
         dc.MoveTo(10, 20);
         dc.LineTo(10, 220);
       },
       "PU20,10PDPA220,10;"},
      // The outline of a rectangle, all four sides.
      {"stroked rectangle",
       [](Dc& dc) {
         dc.SelectObject(Brush::Null());
         dc.Rectangle(40, 50, 240, 150);
       },
       "PU50,40PD,50,239,149,239,149,40,50,40;"},
      {"filled triangle without outline",
       [](Dc& dc) {
         dc.SelectObject(Pen::Create(PS_NULL, 0, 0));
         dc.SelectObject(Brush::Solid(Rgb(0, 0, 0)));
         const Point triangle[] = {{10, 10}, {110, 10}, {60, 90}};
         dc.Polygon(triangle);
       },
       "PU10,10PD,10,110,90,60,10,10;"},
      {"device text",
       [](Dc& dc) {
         dc.SelectObject(Font::Create(-40, 0, 0, 0, 0, false, false, false, DEFAULT_CHARSET, OUT_TT_PRECIS,
                                      CLIP_LH_ANGLES, PROOF_QUALITY, 0, u"Liberation Sans"));
         dc.TextOut(50, 60, u"Cut me not");
       },
       ""},
      {"bitmap",
       [](Dc& dc) {
         Bitmap picture = Bitmap::Create(8, 8, 32);
         Dc memory = Dc::CreateCompatibleDc(&dc);
         memory.SelectObject(picture);
         dc.BitBlt(200, 100, 8, 8, &memory, 0, 0, SRCCOPY);
         dc.StretchBlt(300, 100, 16, 16, &memory, 0, 0, 8, 8, SRCCOPY);
       },
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string stream = PrintK9(2, c.draw);
    EXPECT_EQ(PlotBody(stream), c.plot);
    // A cut job carries no raster.
    EXPECT_EQ(stream.find("\33*b"), std::string::npos);
    EXPECT_EQ(stream.find("\33*r"), std::string::npos);
  }
}

TEST(CutRouting, PrintJobsWriteNoPlot) {
  const std::string stream = PrintK9(1, [](Dc& dc) {
    dc.FillSolidRect(Rect{100, 100, 103, 300}, Rgb(0, 0, 0));
    dc.MoveTo(10, 20);
    dc.LineTo(10, 220);
    dc.SelectObject(Brush::Null());
    dc.Rectangle(40, 50, 240, 150);
    dc.Ellipse(300, 300, 500, 400);
  });
  ASSERT_NE(stream.find("\33*b"), std::string::npos);  // the shapes went to the raster
  const std::string pages = AfterJobHeader(stream, true);
  for (const char* hpgl : {"\33%0B", "\33%1B", "SP1", "PDPA", "PD,"}) EXPECT_EQ(pages.find(hpgl), std::string::npos) << hpgl;
}

// Drawn by the test's own plot reader: every figure closes and spans the shape it was drawn as.
TEST(CutRouting, FiguresOfACutJobCloseAndKeepTheirExtents) {
  const std::string stream = PrintK9(2, [](Dc& dc) {
    dc.SelectObject(Brush::Null());
    dc.Rectangle(40, 50, 240, 150);
    dc.Ellipse(300, 200, 501, 351);
    dc.RoundRect(600, 100, 800, 300, 40, 40);
    const Point star[] = {{100, 400}, {130, 500}, {50, 440}, {150, 440}, {70, 500}};
    dc.Polygon(star);
  });
  const auto reading = hpgltest::ReadPlotFigures(stream, HPGL_FIGURES_SCRIPT);
  ASSERT_EQ(reading.plots, 1) << reading.error;
  ASSERT_EQ(reading.figures.size(), 4u);
  // The shapes as drawn.
  const Rect shapes[] = {{40, 50, 240, 150}, {300, 200, 501, 351}, {600, 100, 800, 300}, {50, 400, 150, 500}};
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    hpgltest::ExpectClosedFigureOf(reading.figures[i], shapes[i]);
  }
}

}  // namespace

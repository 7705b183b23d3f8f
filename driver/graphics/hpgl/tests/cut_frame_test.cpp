// The cut-frame plot at the end of a print-only job, for each model build and shape: the bytes
// of the frame page as worked out by hand from the frame rules, and its figure drawn by the
// test's own plot reader.

#include <gtest/gtest.h>

#include <string>

#include "driver/graphics/hpgl/tests/hpgl_figures.h"
#include "driver/graphics/tests/gdi_test_support.h"
#include "platform/gdi/dc.h"

namespace {

using namespace plat;
using F = ExtField;

struct FrameJob {
  std::string stream;
  PageGeometry geometry;
  int resolution = 0;
};

// A print-only job of one empty page with `edit`'s settings on the model's core driver.
template <class Edit>
FrameJob PrintEmptyPage(ModelId id, Edit edit) {
  FrameJob job;
  CapturePrinter printer(std::u16string(GetModelTable(id).driverName));
  auto driver = CoreDriver(id);
  const auto devmode = MakeDevmode(id, printer.name, [&](DevmodeRecord& r) {
    r.Set(F::extOutputMode, 1);
    r.Set(F::extCutPrintableArea, 1);
    if (r.Has(F::extSpotMode)) r.Set(F::extSpotMode, 1);
    if (r.Has(F::extIcmMethod)) r.Set(F::extIcmMethod, 0);
    edit(r);
  });
  auto device = DriverDevice::Enable(*driver, devmode, printer.name, &printer);
  EXPECT_TRUE(device);
  if (!device) return job;
  job.geometry = PdevOf(*device).geometry;
  job.resolution = PdevOf(*device).resolution[0];
  EXPECT_TRUE(device->StartDoc(u"Frame", 1));
  EXPECT_TRUE(device->PlayPage({}));
  EXPECT_TRUE(device->EndDoc(false));
  device.reset();
  job.stream = printer.Text();
  return job;
}

// The frame page: from its language switch after the last printed page to the job end.
std::string FramePage(const std::string& stream) {
  const std::size_t end = stream.rfind("\33%-12345X");
  const std::size_t start = stream.rfind("@PJL ENTER LANGUAGE=PCL\n", end);
  if (end == std::string::npos || start == std::string::npos || end != stream.size() - 9) return "<no frame>";
  return stream.substr(start, end - start);
}

std::string Frame(const std::string& window, const std::string& figure) {
  return "@PJL ENTER LANGUAGE=PCL\n\33%0A\33E\33%0BIN;" + window + "SC0,1000,0,1000;" + figure + "PU;PG;\33%0A\33E\f";
}

// K9, portrait, printable area 100.0 mm across and 50.0 mm along: 1574 x 800 dots, so the window
// is (800 * 5 + 1) / 2 = 2000 units long.
void K9Label(DevmodeRecord& r) {
  r.Set(F::extOrientation, 1);
  r.Set(F::extSheetWidth, 1100);
  r.Set(F::extSheetLength, 600);
}
const std::string kK9Window = "IW-40000,-2000,-38000,2000;IP-40000,-2000,-39000,-1000;";

TEST(CutFrame, K9ShapesFollowThePrintableAreaOrTheUsersBox) {
  struct Case {
    const char* name;
    int shape, custom, x, y, width, length, radius;
    const char* figure;
  };
  const Case cases[] = {
      // Inset 0.5 mm: along 5..495 (20..1980 units), across 5..995 (20..3979 units).
      {"rectangle", 1, 0, 0, 0, 0, 0, 0, "PU20,20;PDPA20,3979;PDPA1980,3979;PDPA1980,20;PDPA20,20;"},
      {"shape past the table", 7, 0, 0, 0, 0, 0, 0, "PU20,20;PDPA20,3979;PDPA1980,3979;PDPA1980,20;PDPA20,20;"},
      {"last row of the table", 3, 0, 0, 0, 0, 0, 0, "PU20,20;PDPA20,3979;PDPA1980,3979;PDPA1980,20;PDPA20,20;"},
      // Box 10.0 x 20.0 mm at the origin, corners of 1.0 mm: k = 5.
      {"rounded rectangle", 0, 1, 0, 0, 100, 200, 10,
       "PU20,61;PDPA20,340;PDBZ20,361,40,381,60,381;PDPA740,381;PDBZ760,381,780,361,780,340;PDPA780,61;"
       "PDBZ780,41,760,20,740,20;PDPA60,20;PDBZ40,20,20,41,20,61;"},
      // Odd sizes 10.1 x 20.1 mm: the far sides at W - hw = 51 and L - hl = 101.
      {"ellipse", 2, 1, 0, 0, 101, 201, 0,
       "PU20,201;PDBZ20,313,180,384,400,384;PDBZ625,384,785,313,785,203;PDBZ785,91,625,20,405,20;"
       "PDBZ180,20,20,91,20,201;"},
      // A custom box at 3.0 mm across and 2.0 mm along.
      {"custom rectangle", 1, 1, 30, 20, 100, 200, 0, "PU100,140;PDPA100,501;PDPA860,501;PDPA860,140;PDPA100,140;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FrameJob job = PrintEmptyPage(ModelId::K9, [&](DevmodeRecord& r) {
      K9Label(r);
      r.Set(F::extCutShape, c.shape);
      r.Set(F::extCutShapeCustom, c.custom);
      r.Set(F::extCutShapeX, c.x);
      r.Set(F::extCutShapeY, c.y);
      r.Set(F::extCutShapeWidth, c.width);
      r.Set(F::extCutShapeLength, c.length);
      r.Set(F::extCutShapeRadius, c.radius);
    });
    ASSERT_EQ(job.geometry.printableWidth, 1000);
    ASSERT_EQ(job.geometry.printableHeight, 500);
    ASSERT_EQ(job.geometry.printableHeightDots, 800);
    EXPECT_EQ(FramePage(job.stream), Frame(kK9Window, c.figure));
    const auto reading = hpgltest::ReadPlotFigures(job.stream, HPGL_FIGURES_SCRIPT);
    ASSERT_EQ(reading.plots, 1) << reading.error;
    ASSERT_EQ(reading.figures.size(), 1u);
    EXPECT_TRUE(reading.figures[0].closed);
  }
}

// The A9 counts whole dots of 1/8 mm on both axes, five units a dot: a box 10.0 x 20.0 mm at
// 3.0 mm across and 2.0 mm along runs along 25..215 (100..860 units) and across 35..125
// (140..500 units); the window is 400 dots * 5 long.
TEST(CutFrame, A9CountsEighthMillimetreDots) {
  const FrameJob job = PrintEmptyPage(ModelId::A9, [](DevmodeRecord& r) {
    K9Label(r);
    r.Set(F::extCutShape, 1);
    r.Set(F::extCutShapeCustom, 1);
    r.Set(F::extCutShapeX, 30);
    r.Set(F::extCutShapeY, 20);
    r.Set(F::extCutShapeWidth, 100);
    r.Set(F::extCutShapeLength, 200);
  });
  ASSERT_EQ(job.geometry.printableHeightDots, 400);
  EXPECT_EQ(FramePage(job.stream),
            Frame(kK9Window, "PU100,140;PDPA100,500;PDPA860,500;PDPA860,140;PDPA100,140;"));
}

// On a turned page the custom box's origin across the tape counts from the other edge.
TEST(CutFrame, K9LandscapeCustomBoxCountsAcrossFromTheOtherEdge) {
  const FrameJob job = PrintEmptyPage(ModelId::K9, [](DevmodeRecord& r) {
    r.Set(F::extOrientation, 2);
    r.Set(F::extSheetWidth, 1100);
    r.Set(F::extSheetLength, 600);
    r.Set(F::extCutShape, 1);
    r.Set(F::extCutShapeCustom, 1);
    r.Set(F::extCutShapeX, 30);
    r.Set(F::extCutShapeY, 20);
    r.Set(F::extCutShapeWidth, 100);
    r.Set(F::extCutShapeLength, 200);
  });
  // Across is the page height here, along its width.
  ASSERT_EQ(job.geometry.printableHeight, 1000);
  ASSERT_EQ(job.geometry.printableWidthDots, 800);
  // C = 1000 - 100 - 30 = 870: across 875..965 -> 3499, 3860 units; along 25..215 -> 100, 860.
  EXPECT_EQ(FramePage(job.stream),
            Frame(kK9Window, "PU100,3499;PDPA100,3860;PDPA860,3860;PDPA860,3499;PDPA100,3499;"));
}

TEST(CutFrame, OnlyPrintJobsWithTheSettingEndWithAFrame) {
  for (auto [mode, on] : {std::pair{1, 0}, {2, 1}}) {
    const FrameJob job = PrintEmptyPage(ModelId::K9, [&](DevmodeRecord& r) {
      K9Label(r);
      r.Set(F::extOutputMode, mode);
      r.Set(F::extCutPrintableArea, on);
    });
    // One page, and no figure after a scale without a pen.
    const std::string page = "@PJL ENTER LANGUAGE=PCL";
    EXPECT_EQ(job.stream.find(page), job.stream.rfind(page)) << mode;
    EXPECT_EQ(job.stream.find("SC0,1000,0,1000;PU"), std::string::npos) << mode;
  }
}

// W4 and A7 cut one fixed rounded rectangle around the printable area, corners of 5 mm (59 dots
// at the W4's 300 dpi: 354 units along, 471 across; 39 dots at the A7's 203 dpi: 195 units).
TEST(CutFrame, W4AndA7CutTheirFixedRoundedRectangle) {
  struct Case {
    ModelId model;
    int alongDots, acrossDots;
    const char* page;
    double minX, minY, maxX, maxY;
  };
  const Case cases[] = {
      // W4: Xe = 4741 * 6 = 28446, Ye = (2367 * 7990242 + 500000) / 1000000 = 18913; margins 4, 24.
      {ModelId::W4, 4741, 2367,
       "IW-71112,-9456,-42666,9456;IP-71112,-9456,-70112,-8456;SC0,1000,0,1000;"
       "PU358,24;PDBZ4,24,4,24,4,495;PDPA4,18418;PDBZ4,18889,4,18889,358,18889;PDPA28088,18889;"
       "PDBZ28442,18889,28442,18889,28442,18418;PDPA28442,495;PDBZ28442,24,28442,24,28088,24;PDPA358,24;",
       4, 24, 28442, 18889},
      // A7 at 8 dots a millimetre: Xe = 3196 * 5 = 15980, Ye = 799 * 5 = 3995; margins 2, 10.
      {ModelId::A7, 3196, 799,
       "IW-40000,-2000,-24020,2000;IP-40000,-2000,-39000,-1000;SC0,1000,0,1000;"
       "PU197,10;PDBZ2,10,2,10,2,205;PDPA2,3790;PDBZ2,3985,2,3985,197,3985;PDPA15783,3985;"
       "PDBZ15978,3985,15978,3985,15978,3790;PDPA15978,205;PDBZ15978,10,15978,10,15783,10;PDPA197,10;",
       2, 10, 15978, 3985},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.model));
    const FrameJob job = PrintEmptyPage(c.model, [](DevmodeRecord& r) { r.Set(F::extOrientation, 1); });
    ASSERT_EQ(job.geometry.printableHeightDots, c.alongDots);
    ASSERT_EQ(job.geometry.printableWidthDots, c.acrossDots);
    EXPECT_EQ(FramePage(job.stream),
              std::string("@PJL ENTER LANGUAGE=PCL\n\33%0A\33E\33%0BIN;") + c.page + "PU;PG;\33%0A\33E\f");
    const auto reading = hpgltest::ReadPlotFigures(job.stream, HPGL_FIGURES_SCRIPT);
    ASSERT_EQ(reading.plots, 1) << reading.error;
    ASSERT_EQ(reading.figures.size(), 1u);
    const auto& f = reading.figures[0];
    EXPECT_TRUE(f.closed);
    EXPECT_NEAR(f.minX, c.minX, 1e-6);
    EXPECT_NEAR(f.minY, c.minY, 1e-6);
    EXPECT_NEAR(f.maxX, c.maxX, 1e-6);
    EXPECT_NEAR(f.maxY, c.maxY, 1e-6);
  }
}

}  // namespace

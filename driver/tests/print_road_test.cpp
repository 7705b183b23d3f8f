// The whole print road, as a user's print takes it: a page drawn on the printer device context of
// a printer in the store, whose port is a raw TCP/IP port of the real port monitor library, to a
// listener on 127.0.0.1. A reader of the test's own takes the received job apart (job record,
// PJL lines, PCL rows in PackBits and delta form) and finds the drawn dots again.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "driver/graphics/hpgl/tests/hpgl_figures.h"
#include "driver/graphics/pcl/tests/pcl_raster_reader.h"
#include "driver/ui/devmode_handling.h"
#include "platform/base/le_bytes.h"
#include "platform/base/text.h"
#include "platform/ddi/printer_dc.h"
#include "platform/spool/last_error.h"
#include "platform/system/settings_store.h"
#include "portmonitor/monitor/tests/printer_stand_in.h"

namespace {

using namespace plat;
using namespace std::chrono_literals;
using F = ExtField;
using qlport::testing::PrinterStandIn;

// A raw TCP/IP port's stored property (1248 bytes) aimed at the listener, written here from the
// stored layout: port kind, printer address and raw port, time-outs.
std::vector<std::uint8_t> RawPortProperty(std::uint16_t port) {
  std::vector<std::uint8_t> b(1248, 0);
  const ByteSpan bytes(b);
  PutU32(bytes, 0, 4);  // TCP/IP
  PutWideText(bytes, 504 + 408, 16, u"127.0.0.1");
  PutU32(bytes, 504 + 444, 10000);      // time-out, ms
  PutU32(bytes, 504 + 448 + 8, 5000);   // read constant
  PutU32(bytes, 504 + 448 + 16, 5000);  // write constant
  PutU32(bytes, 504 + 480, port);       // raw port
  PutU32(bytes, 504 + 556, 1);          // SNMP device index
  PutWideText(bytes, 504 + 626, 49, u"127.0.0.1");
  return b;
}

struct Model {
  ModelId id;
  const char* driverName;
  const char* graphicsLibrary;
  const char* uiLibrary;
  const char* monitorName;
  const char* monitorLibrary;
};

const Model kK9{ModelId::K9, "Kel QLP-K9", QLK9GDI_PATH, QLK9UI_PATH, "Kel QLP-K9 TCP/IP Port", QLK9PORT_PATH};
const Model kW4{ModelId::W4, "Kel QLP-W4", QLW4GDI_PATH, QLW4UI_PATH, "Kel QLP-W4 TCP/IP Port", QLW4PORT_PATH};

std::u16string PrinterName(const Model& m) { return u"Label Printer " + FromUtf8(m.driverName + 4); }

// Installs the model's driver and port monitor and a printer on a raw port to `listener`.
std::u16string InstallPrinter(const Model& m, const PrinterStandIn& listener) {
  EXPECT_EQ(AddPrintMonitor(FromUtf8(m.monitorName), FromUtf8(m.monitorLibrary)), ERROR_SUCCESS);
  const std::u16string portName = u"KELTCP_127.0.0.1";
  RegKey key;
  EXPECT_EQ(
      RegKey::Create(
          Hive::LocalMachine,
          std::u16string(kPrintKeyPath) + u"\\Monitors\\" + FromUtf8(m.monitorName) + u"\\Ports\\" + portName, key),
      RegStatus::Success);
  const auto property = RawPortProperty(listener.port());
  EXPECT_EQ(key.SetValue(u"Property", 3, property.data(), property.size()), RegStatus::Success);
  DriverRecord driver;
  driver.name = FromUtf8(m.driverName);
  driver.driverPath = FromUtf8(m.graphicsLibrary);
  driver.configFile = FromUtf8(m.uiLibrary);
  EXPECT_EQ(AddPrinterDriver(driver), ERROR_SUCCESS);
  PrinterRecord printer;
  printer.printerName = PrinterName(m);
  printer.driverName = driver.name;
  printer.portName = portName;
  EXPECT_EQ(AddPrinter(printer), ERROR_SUCCESS);
  return printer.printerName;
}

// The model's printer and the listener its port reaches, installed on first use: a monitor
// reads its ports once, when it is loaded, and stays loaded for the process.
struct InstalledPrinter {
  PrinterStandIn listener;
  std::u16string name;
};
InstalledPrinter& PrinterOf(const Model& m) {
  static std::map<ModelId, std::unique_ptr<InstalledPrinter>> printers;
  auto& p = printers[m.id];
  if (!p) {
    p = std::make_unique<InstalledPrinter>();
    p->name = InstallPrinter(m, p->listener);
  }
  return *p;
}

// The model's default settings for a portrait print-only label without colour matching, changed
// by `edit`.
template <class Edit>
std::vector<std::uint8_t> Settings(const Model& m, const std::u16string& printer, Edit edit) {
  DevmodeRecord r(GetModelTable(m.id));
  InitDefaultDevmode(r, nullptr, printer);
  r.SetSignature();
  if (r.Has(F::extSameModel)) r.Set(F::extSameModel, 1);
  r.Set(F::extOrientation, 1);
  r.Set(F::extOutputMode, 1);
  if (r.Has(F::extIcmMethod)) r.Set(F::extIcmMethod, 0);
  edit(r);
  BuildPublicDevmode(r, nullptr, printer);
  const auto dm = r.devmode();
  return {dm.begin(), dm.end()};
}

// What the printer received, taken apart.
struct ReceivedJob {
  std::vector<std::uint8_t> record;        // the 128-byte job-information record
  std::map<std::string, std::string> pjl;  // @PJL SET lines
  std::string pcl;                         // the pages as sent
  std::vector<pcltest::RasterPage> pages;  // PCL pages with their rows
  std::string tail;                        // the bytes after the last page
};

ReceivedJob Decode(const std::vector<std::uint8_t>& bytes) {
  ReceivedJob job;
  const std::string stream(bytes.begin(), bytes.end());
  if (stream.size() < 128) {
    ADD_FAILURE() << "job shorter than its record";
    return job;
  }
  job.record.assign(bytes.begin(), bytes.begin() + 128);
  const std::string uel = "\33%-12345X";
  EXPECT_EQ(stream.compare(128, uel.size(), uel), 0);
  std::size_t at = 128 + uel.size();
  const std::size_t pages = stream.find("@PJL ENTER LANGUAGE=PCL\n", at);
  EXPECT_NE(pages, std::string::npos);
  while (at < pages) {
    const std::size_t end = stream.find('\n', at);
    const std::string line = stream.substr(at, end - at);
    EXPECT_TRUE(line.starts_with("@PJL SET ")) << line;
    const std::size_t eq = line.find('=');
    job.pjl[line.substr(9, eq - 9)] = line.substr(eq + 1);
    at = end + 1;
  }
  const std::size_t jobEnd = stream.rfind(uel);
  EXPECT_GT(jobEnd, pages);
  job.pcl = stream.substr(pages, jobEnd - pages);
  job.pages = pcltest::ReadRasterPages(job.pcl);
  job.tail = stream.substr(jobEnd);
  return job;
}

// The record repeats the header's sizes: paper in 0.1 mm, bytes per row, rows.
void ExpectRecordAgreesWithTheHeader(const ReceivedJob& job) {
  ASSERT_EQ(job.record.size(), 128u);
  EXPECT_EQ(GetU16(job.record, 0), 1);
  EXPECT_TRUE(GetNarrowText(job.record, 2, 64).starts_with("Label Printer QLP-"));
  EXPECT_EQ(std::to_string(GetU16(job.record, 66)), job.pjl.at("PAPERWIDTH"));
  EXPECT_EQ(std::to_string(GetU16(job.record, 68)), job.pjl.at("PAPERLENGTH"));
  EXPECT_EQ(GetU16(job.record, 70), (std::stoi(job.pjl.at("PRINTWIDTH")) + 7) / 8);
  EXPECT_EQ(std::to_string(GetU16(job.record, 72)), job.pjl.at("PRINTLENGTH"));
  EXPECT_EQ(std::to_string(GetU16(job.record, 78)), job.pjl.at("COPYNUM"));
  EXPECT_EQ(std::to_string(GetU16(job.record, 80)), job.pjl.at("OUTPUTSTYLE"));
  EXPECT_EQ(GetU16(job.record, 88) & 0x7FFF, std::stoi(job.pjl.at("COLORDATA")));
}

// The dots of a printer row, as positions along the row.
std::vector<int> Dots(const std::vector<std::uint8_t>& row) {
  std::vector<int> set;
  for (std::size_t i = 0; i < row.size() * 8; ++i)
    if (row[i / 8] & (0x80 >> (i % 8))) set.push_back(int(i));
  return set;
}

std::vector<int> DotRun(int first, int last) {
  std::vector<int> v;
  for (int i = first; i <= last; ++i) v.push_back(i);
  return v;
}

// Prints one page with `draw` and returns what the listener received.
template <class Draw>
ReceivedJob PrintPage(const Model& m, const std::vector<std::uint8_t>& devmode, const std::u16string& printer,
                      PrinterStandIn& listener, Draw draw) {
  const std::size_t before = listener.connections().size();
  auto dc = PrinterDc::Create(printer, devmode);
  EXPECT_TRUE(dc) << GetLastError();
  if (!dc) return {};
  EXPECT_NE(dc->StartDoc(u"Label"), 0u);
  EXPECT_TRUE(dc->StartPage());
  draw(dc->dc());
  EXPECT_TRUE(dc->EndPage());
  EXPECT_TRUE(dc->EndDoc());
  dc.reset();
  EXPECT_TRUE(listener.WaitForEnded(before + 1, 20s)) << m.driverName;
  const auto connections = listener.connections();
  if (connections.size() <= before) return {};
  EXPECT_LT(connections[before].bytes, PrinterStandIn::kKeepBytes);
  return Decode(connections[before].data);
}

// The tests share a settings store and spool folder of their own, as the monitors they load
// stay with the store for the process's life.
class WholePrintRoad : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Folder() = std::filesystem::path(::testing::TempDir()) / ("print_road_" + std::to_string(::getpid()));
    std::filesystem::remove_all(Folder());
    std::filesystem::create_directories(Folder() / "settings");
    std::filesystem::create_directories(Folder() / "spool");
    ::setenv("TAVIK_SETTINGS_DIR", (Folder() / "settings").c_str(), 1);
    ::setenv("TAVIK_SPOOL_DIR", (Folder() / "spool").c_str(), 1);
    ResetSettingsCache();
  }
  static void TearDownTestSuite() {
    std::filesystem::remove_all(Folder());
    ::unsetenv("TAVIK_SETTINGS_DIR");
    ::unsetenv("TAVIK_SPOOL_DIR");
    ResetSettingsCache();
  }
  static std::filesystem::path& Folder() {
    static std::filesystem::path folder;
    return folder;
  }
};

// Spot colour in every row compression: PackBits, delta rows and the adaptive choice.
TEST_F(WholePrintRoad, K9SpotColourPageReachesThePrinterAsItsDots) {
  auto& [listener, printer] = PrinterOf(kK9);
  for (int compression : {1, 2, 3, 0}) {
    SCOPED_TRACE(compression);
    const auto devmode = Settings(kK9, printer, [&](DevmodeRecord& r) {
      r.Set(F::extSpotMode, 1);
      r.Set(F::extCompression, compression);
    });
    int width = 0, height = 0;
    const ReceivedJob job = PrintPage(kK9, devmode, printer, listener, [&](Dc& dc) {
      width = dc.GetDeviceCaps(HORZRES);
      height = dc.GetDeviceCaps(VERTRES);
      dc.FillSolidRect(Rect{100, 40, 400, 140}, Rgb(0, 0, 0));
      dc.MoveTo(700, 10);
      dc.LineTo(700, 300);
    });
    ASSERT_GT(width, 800);
    ASSERT_GT(height, 300);

    ExpectRecordAgreesWithTheHeader(job);
    EXPECT_EQ(GetU16(job.record, 76), 1);    // one page
    EXPECT_EQ(GetU16(job.record, 82), 256);  // print only
    EXPECT_EQ(job.pjl.at("MACHINE"), "QLK9U");
    EXPECT_EQ(job.pjl.at("PAGENUM"), "1");
    EXPECT_EQ(job.pjl.at("COLORDATA"), "0");
    EXPECT_EQ(job.pjl.at("RESOLUTION"), "400");
    EXPECT_EQ(job.tail, "\33%-12345X");
    // The row method of the setting is the one the rows were decoded in.
    const bool packBits = job.pcl.find("\33*b2M") != std::string::npos;
    const bool delta = job.pcl.find("\33*b3M") != std::string::npos;
    EXPECT_EQ(packBits, compression == 1 || compression == 3);
    EXPECT_EQ(delta, compression == 2 || compression == 3);
    ASSERT_EQ(job.pages.size(), 1u);
    const auto& rows = job.pages[0].rows;
    ASSERT_EQ(rows.size(), std::size_t(height));
    for (int y = 0; y < height; ++y) {
      std::vector<int> expected;
      if (y >= 10 && y < 300) expected.push_back(700);
      if (y >= 40 && y < 140) {
        auto bar = DotRun(100, 399);
        bar.insert(bar.end(), expected.begin(), expected.end());
        expected = bar;
      }
      ASSERT_EQ(Dots(rows[std::size_t(y)]), expected) << "printer row " << y;
    }
  }
}

// Process colour: one PCL page per ink plane, yellow, magenta, cyan and black, each carrying
// the dots of the shapes that need its ink.
TEST_F(WholePrintRoad, K9ProcessColourPageReachesThePrinterAsFourPlanes) {
  auto& [listener, printer] = PrinterOf(kK9);
  const auto devmode = Settings(kK9, printer, [](DevmodeRecord& r) { r.Set(F::extSpotMode, 0); });
  // Ink share of each plane in each shape, in percent: black prints all four inks, the others
  // their own mixes (blue takes a dithered cyan); white never prints.
  struct Shape {
    Rect rect;
    ColorRef colour;
    int yellow, magenta, cyan, black;
  };
  const Shape shapes[] = {{{100, 40, 400, 140}, Rgb(0, 0, 0), 100, 100, 100, 100},
                          {{100, 200, 400, 300}, Rgb(255, 0, 0), 100, 100, 0, 0},
                          {{100, 360, 400, 460}, Rgb(0, 0, 255), 0, 100, 90, 0},
                          {{500, 40, 800, 140}, Rgb(255, 255, 0), 100, 0, 0, 0}};
  int height = 0;
  const ReceivedJob job = PrintPage(kK9, devmode, printer, listener, [&](Dc& dc) {
    height = dc.GetDeviceCaps(VERTRES);
    for (const Shape& s : shapes) dc.FillSolidRect(s.rect, s.colour);
  });
  ExpectRecordAgreesWithTheHeader(job);
  EXPECT_EQ(GetU16(job.record, 76), 4);
  EXPECT_EQ(job.pjl.at("PAGENUM"), "4");
  EXPECT_EQ(job.pjl.at("COLORDATA"), "15360");  // the four process inks
  EXPECT_EQ(job.pjl.at("OUTPUTSTYLE"), "289");
  ASSERT_EQ(job.pages.size(), 4u);
  for (int p = 0; p < 4; ++p) {
    SCOPED_TRACE(p);
    const auto& rows = job.pages[std::size_t(p)].rows;
    ASSERT_EQ(rows.size(), std::size_t(height));
    std::size_t inkedInShapes = 0, inked = 0;
    for (const auto& row : rows) inked += Dots(row).size();
    for (const Shape& s : shapes) {
      std::size_t dots = 0;
      for (int y = s.rect.top; y < s.rect.bottom; ++y)
        for (int d : Dots(rows[std::size_t(y)])) dots += d >= s.rect.left && d < s.rect.right;
      inkedInShapes += dots;
      const int share = p == 0 ? s.yellow : p == 1 ? s.magenta : p == 2 ? s.cyan : s.black;
      const std::size_t area = std::size_t(s.rect.Width()) * std::size_t(s.rect.Height());
      if (share == 100 || share == 0) {
        EXPECT_EQ(dots, area * std::size_t(share) / 100) << s.colour;
      } else {
        EXPECT_GE(dots, area * std::size_t(share) / 100) << s.colour;
        EXPECT_LT(dots, area) << s.colour;
      }
    }
    EXPECT_EQ(inked, inkedInShapes);
  }
}

// A W4 job of the design application: its block gives the inks and says head adjustment is off,
// which the record carries as 0 with no adjustment values; rows in delta form.
TEST_F(WholePrintRoad, W4ApplicationJobReachesThePrinterWithItsRecord) {
  auto& [listener, printer] = PrinterOf(kW4);
  const auto devmode = Settings(kW4, printer, [](DevmodeRecord& r) {
    r.Set(F::extAppMarker, 2001);
    r.Set(F::extAppOutputMode, 1);
    r.Set(F::extAppFlags, 2);
    r.Set(F::extAppPageCount, 1);
    r.Set(F::extAppWidth, 1000);
    r.Set(F::extAppLength, 500);
    r.Set(F::extOutWidth, 1000);
    r.Set(F::extAppInkColors, 0x0C05);  // inks 0 and 2; the bits past the ten inks are not sent
    r.Set(F::extHeadAdjustOn, 0);
    r.Set(F::extCompression, 2);
  });
  int height = 0;
  const ReceivedJob job = PrintPage(kW4, devmode, printer, listener, [&](Dc& dc) {
    height = dc.GetDeviceCaps(VERTRES);
    dc.FillSolidRect(Rect{20, 30, 220, 90}, Rgb(0, 0, 0));
    dc.FillSolidRect(Rect{60, 90, 61, 400}, Rgb(0, 0, 0));
  });
  ExpectRecordAgreesWithTheHeader(job);
  EXPECT_EQ(job.pjl.at("MACHINE"), "QLW4U");
  EXPECT_EQ(job.pjl.at("COLORDATA"), "5");
  EXPECT_EQ(GetU16(job.record, 90), 0);  // head adjustment off
  for (std::size_t i = 92; i < 128; ++i) EXPECT_EQ(job.record[i], 0xFF) << i;
  EXPECT_NE(job.pcl.find("\33*b3M"), std::string::npos);
  ASSERT_EQ(job.pages.size(), 1u);
  const auto& rows = job.pages[0].rows;
  ASSERT_EQ(rows.size(), std::size_t(height));
  for (int y = 0; y < height; ++y) {
    std::vector<int> expected;
    if (y >= 30 && y < 90)
      expected = DotRun(20, 219);
    else if (y >= 90 && y < 400)
      expected = {60};
    ASSERT_EQ(Dots(rows[std::size_t(y)]), expected) << "printer row " << y;
  }
}

// A label with a rectangle and an ellipse drawn as cut lines, printed as a cut job: the printer
// gets the job header and one page whose HP-GL/2 plot cuts the two shapes, as the test's own
// plot reader draws it. On a portrait label 300 mm long the job runs at 1016 dpi, one plotter unit
// a pixel, the plot's X along the page's y and its Y along x.
TEST_F(WholePrintRoad, K9CutJobReachesThePrinterAsTheFiguresOfItsShapes) {
  auto& [listener, printer] = PrinterOf(kK9);
  const auto devmode = Settings(kK9, printer, [](DevmodeRecord& r) {
    r.Set(F::extOutputMode, 2);
    r.Set(F::extSheetLength, 3000);
  });
  const Rect rectangle{200, 300, 1400, 900}, ellipse{300, 1500, 1301, 2501};
  int dpi = 0;
  const ReceivedJob job = PrintPage(kK9, devmode, printer, listener, [&](Dc& dc) {
    dpi = dc.GetDeviceCaps(LOGPIXELSX);
    dc.SelectObject(Brush::Null());
    dc.Rectangle(rectangle);
    dc.Ellipse(ellipse);
  });
  ASSERT_EQ(dpi, 1016);
  ExpectRecordAgreesWithTheHeader(job);
  EXPECT_EQ(GetU16(job.record, 82), 512);  // cut
  EXPECT_EQ(job.pjl.at("MACHINE"), "QLK9U");
  EXPECT_EQ(job.pjl.at("RESOLUTION"), "1016");
  EXPECT_EQ(job.tail, "\33%-12345X");
  EXPECT_TRUE(job.pcl.starts_with("@PJL ENTER LANGUAGE=PCL\n\33%0A\33E\33%0BIN;IW-40000,-2000,")) << job.pcl;
  EXPECT_TRUE(job.pcl.ends_with("PU;PG;\33%0A\33E\f"));
  EXPECT_EQ(job.pcl.find("\33*b"), std::string::npos);  // no raster

  const auto reading = hpgltest::ReadPlotFigures(job.pcl, HPGL_FIGURES_SCRIPT);
  ASSERT_EQ(reading.plots, 1) << reading.error;
  ASSERT_EQ(reading.figures.size(), 2u);
  // The rectangle's outline runs on its last pixels inside (right - 1, bottom - 1).
  const Rect outlines[] = {{rectangle.left, rectangle.top, rectangle.right - 1, rectangle.bottom - 1}, ellipse};
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    hpgltest::ExpectClosedFigureOf(reading.figures[i], outlines[i]);
  }
}

}  // namespace

// Bitmap test output: a page printed through the engine becomes a bitmap file of its dots that
// an independent reader opens with the expected size, palette and pixels.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <unistd.h>

#include "driver/graphics/device_lifecycle.h"
#include "driver/graphics/job_writer.h"
#include "driver/graphics/pcl/tests/pcl_raster_reader.h"
#include "driver/graphics/stream_writers.h"
#include "driver/graphics/tests/gdi_test_support.h"
#include "platform/base/le_bytes.h"
#include "platform/gdi/dc.h"

namespace {

using namespace plat;
using F = ExtField;
namespace fs = std::filesystem;

// Height keeps its sign, so a top-down bitmap reads as negative. The defaults describe a reading
// that failed.
struct BmpReading {
  int width = 0, height = 0, bpp = 0;
  bool sizeMatches = false;
  std::string palette;
  std::vector<int> pixels;
};

// Runs the script with one "x,y" argument per pixel and parses what it prints into a text file
// beside the bitmap. The caller removes both files.
BmpReading ReadWithPython(const fs::path& file, const std::vector<Point>& pixels) {
  std::string command = "python3 '" TAVIK_TEST_DATA "/read_bmp.py' '" + file.string() + "'";
  for (Point p : pixels) command += " " + std::to_string(p.x) + "," + std::to_string(p.y);
  const fs::path out = file.string() + ".txt";
  command += " > '" + out.string() + "'";
  BmpReading r;
  // On a nonzero exit the default reading is returned, with size 0 and no pixels, so the caller's
  // expectations fail instead of the helper.
  if (std::system(command.c_str()) != 0) return r;
  std::ifstream in(out);
  int matches = 0;
  in >> r.width >> r.height >> r.bpp >> matches >> r.palette;
  r.sizeMatches = matches == 1;
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    // If the output ends early, v keeps -1, which is no palette index, so a missing pixel cannot
    // pass for a white 0.
    int v = -1;
    in >> v;
    r.pixels.push_back(v);
  }
  return r;
}

class BitmapOutputTest : public testing::Test {
 protected:
  // The refusal hook is set outside the fixture object, so it has to be cleared here. TearDown
  // also runs when an ASSERT has ended the test body early, which keeps the hook from reaching the
  // next test.
  void TearDown() override { SetBandBitmapRefusal({}); }

  CapturePrinter printer_;
};

TEST_F(BitmapOutputTest, APrintedPageBecomesAOneBitBitmapOfItsDots) {
  // Three bands, so the page reaches the file band by band.
  SetBandBitmapRefusal([](int n) { return n < 3; });
  auto driver = CoreDriver(ModelId::K9);
  auto devmode = MakeDevmode(ModelId::K9, printer_.name, [](DevmodeRecord& r) {
    r.Set(F::extOrientation, 1);
    r.Set(F::extOutputMode, 1);
    r.Set(F::extSheetLength, 700);  // 600 x 1000 printable: 960 x 1574 dots
    r.Set(F::extSpotMode, 1);
    r.Set(F::extBitmapOut, 1);
    r.Set(F::extBmpOutColor, 4);
  });
  auto device = DriverDevice::Enable(*driver, devmode, printer_.name, &printer_);
  ASSERT_TRUE(device);
  ASSERT_TRUE(device->IsBanding());
  const GdiInfo& info = device->gdiInfo();
  // Portrait, so the 1574 dots across the sheet are the width and the 960 along it the height: 60
  // mm at 16 dots per mm.
  ASSERT_EQ(info.ulHorzRes, 1574u);
  ASSERT_EQ(info.ulVertRes, 960u);

  Dc dc = Dc::CreateRecording(device->Caps());
  dc.FillSolidRect(Rect{100, 200, 300, 700}, Rgb(0, 0, 0));  // across the band edges at 320 and 640
  // The 5-dot pen is centred on x 1000, so the probe at 1000 hits the line and the one at 1010
  // misses it.
  dc.SelectObject(Pen::Create(PS_SOLID, 5, Rgb(0, 0, 0)));
  dc.MoveTo(1000, 100);
  dc.LineTo(1000, 900);
  Bitmap black = Bitmap::Create(50, 40, 1);
  Dc memory = Dc::CreateCompatibleDc(&dc);
  memory.SelectObject(black);
  // The 1-bit source is made all black, so the plain copy and the stretched copy below should both
  // come out as solid areas.
  memory.PatBlt(0, 0, 50, 40, BLACKNESS);
  dc.BitBlt(1400, 800, 50, 40, &memory, 0, 0, SRCCOPY);
  // Doubles the source to 100 x 80, covering x 1200 to 1299 and y 100 to 179. The probe at x 1250
  // needs the stretch to have worked, as an unscaled copy would end at x 1249.
  dc.StretchBlt(1200, 100, 100, 80, &memory, 0, 0, 50, 40, SRCCOPY);
  ASSERT_TRUE(device->StartDoc(u"bitmap", 1));
  ASSERT_TRUE(device->PlayPage(static_cast<RecordingBackend&>(dc.Backend()).Items()));
  ASSERT_TRUE(device->EndDoc(false));

  // The process id in the name keeps test runs going on at the same time from using the same file.
  const fs::path file = fs::temp_directory_path() / ("gdi_bitmap_output_test_" + std::to_string(::getpid()) + ".bmp");
  {
    // The stream lives in its own block so that it is flushed and closed before the script opens
    // the file.
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(printer_.data.data()), static_cast<std::streamsize>(printer_.data.size()));
  }
  // The first two probes lie in the first and third bands. (299, 699) is the rectangle's last dot
  // and (300, 450) is just past its right edge, as right and bottom are exclusive.
  const BmpReading bmp = ReadWithPython(file, {{150, 250},
                                               {150, 650},
                                               {299, 699},
                                               {300, 450},
                                               {150, 150},
                                               {1000, 500},
                                               {1010, 500},
                                               {1420, 820},
                                               {1250, 150},
                                               {1350, 150},
                                               {600, 900}});
  EXPECT_EQ(bmp.width, 1574);
  // The negative height says that the rows are stored from the top down.
  EXPECT_EQ(bmp.height, -960);
  EXPECT_EQ(bmp.bpp, 1);
  EXPECT_TRUE(bmp.sizeMatches);
  // Each entry is blue, green, red and a zero byte in hex: white at index 0, black at index 1, so
  // a pixel of 1 is a printed dot.
  EXPECT_EQ(bmp.palette, "ffffff00,00000000");
  EXPECT_EQ(bmp.pixels, (std::vector<int>{1, 1, 1, 0, 0, 1, 0, 1, 1, 0, 0}));
  fs::remove(file);
  fs::remove(file.string() + ".txt");
}

// The output stream is closed when the function returns, so the file is complete by the time the
// caller reads it. The caller must remove it.
fs::path SaveJob(const CapturePrinter& printer, const char* name) {
  const fs::path file = fs::temp_directory_path() / (std::string(name) + "_" + std::to_string(::getpid()) + ".bmp");
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(printer.data.data()), static_cast<std::streamsize>(printer.data.size()));
  return file;
}

// Prints one recorded page on a fresh device of the model with the settings of `edit`.
template <class Edit>
void PrintPage(CapturePrinter& printer, ModelId model, Edit edit, const std::function<void(Dc&)>& draw) {
  // Only this job's bytes may remain, because callers take the data from offset 0 as one whole
  // job.
  printer.data.clear();
  auto driver = CoreDriver(model);
  auto devmode = MakeDevmode(model, printer.name, edit);
  auto device = DriverDevice::Enable(*driver, devmode, printer.name, &printer);
  // A failed ASSERT leaves only this helper; the calling test goes on and then checks whatever
  // data was captured.
  ASSERT_TRUE(device);
  Dc dc = Dc::CreateRecording(device->Caps());
  draw(dc);
  ASSERT_TRUE(device->StartDoc(u"bitmap", 1));
  ASSERT_TRUE(device->PlayPage(static_cast<RecordingBackend&>(dc.Backend()).Items()));
  ASSERT_TRUE(device->EndDoc(false));
}

// The W4 build's test bitmap holds the very dots it prints, with its own screen and brightness,
// not the test screen of the other builds.
TEST_F(BitmapOutputTest, TheW4TestRowsAreTheRowsItPrints) {
  // Both runs share these settings and differ only in extBitmapOut, so any difference in the dots
  // comes from the bitmap path.
  auto settings = [](bool bitmap) {
    return [bitmap](DevmodeRecord& r) {
      r.Set(F::extOrientation, 1);
      r.Set(F::extOutputMode, 1);
      r.Set(F::extSheetLength, 300);
      r.Set(F::extSpotMode, 1);
      r.Set(F::extDitherPattern, 2);  // screen B
      r.Set(F::extBrightness, 20);
      r.Set(F::extCompression, 0);
      r.Set(F::extBitmapOut, bitmap ? 1 : 0);
      r.Set(F::extBmpOutColor, 4);
    };
  };
  auto draw = [](Dc& dc) {
    dc.FillSolidRect(Rect{40, 30, 400, 200}, Rgb(150, 150, 150));
    dc.FillSolidRect(Rect{500, 60, 520, 250}, Rgb(0, 0, 0));
  };
  CapturePrinter w4(std::u16string(GetModelTable(ModelId::W4).driverName));
  PrintPage(w4, ModelId::W4, settings(false), draw);
  // The rows have to be read out before the second PrintPage, which clears the printer's data.
  const auto printed = pcltest::ReadRasterRows(AfterJobHeader(w4.Text(), true)).rows;
  PrintPage(w4, ModelId::W4, settings(true), draw);
  const std::vector<std::uint8_t> bmp = w4.data;
  // Makes sure the header is there before its width and height are read at offsets 18 and 22.
  ASSERT_GE(bmp.size(), 62u);
  const std::int32_t width = plat::GetI32(plat::ConstByteSpan(bmp), 18);
  const std::int32_t rows = -plat::GetI32(plat::ConstByteSpan(bmp), 22);
  ASSERT_EQ(printed.size(), static_cast<std::size_t>(rows));
  // Works out the padded row size by a formula of its own: a width of 1183 gives 1214 / 32 = 37
  // groups, or 148 bytes.
  const std::size_t rowSize = (static_cast<std::size_t>(width) + 31) / 32 * 4;
  ASSERT_EQ(bmp.size(), 62 + rowSize * static_cast<std::size_t>(rows));
  int gray = 0;
  for (int r = 0; r < rows; ++r) {
    // Takes only the bytes that hold dots. The padding is 0xFF in 1-bit rows and would not match
    // the printed row.
    std::vector<std::uint8_t> row(bmp.begin() + 62 + static_cast<std::ptrdiff_t>(rowSize) * r,
                                  bmp.begin() + 62 + static_cast<std::ptrdiff_t>(rowSize) * r + (width + 7) / 8);
    while (!row.empty() && row.back() == 0) row.pop_back();
    // Trailing zero bytes have been stripped from the bitmap row, so a printed row must come
    // without them too; a blank row is an empty vector on both sides.
    ASSERT_EQ(row, printed[static_cast<std::size_t>(r)]) << "row " << r;
    if (r == 100) gray = static_cast<int>(row.size());
  }
  EXPECT_GT(gray, 0);  // the gray area has dots at all
}

// A process-colour page becomes the selected plane as 1-bit rows or the four planes as one
// 4-bit image whose pixels name the colour the inks make.
TEST_F(BitmapOutputTest, AProcessColourPageGivesItsPlanesOrItsColours) {
  // Each colour is paired with its expected palette index in the 4-bit image.
  const std::vector<std::pair<ColorRef, int>> areas = {
      {Rgb(255, 255, 255), 0}, {Rgb(255, 0, 0), 5}, {Rgb(0, 255, 0), 3}, {Rgb(0, 0, 255), 2},
      {Rgb(0, 255, 255), 4},   {Rgb(255, 0, 255), 6}, {Rgb(255, 255, 0), 7}, {Rgb(0, 0, 0), 1}};
  auto draw = [&](Dc& dc) {
    for (std::size_t i = 0; i < areas.size(); ++i)
      dc.FillSolidRect(Rect{20 + 60 * int(i), 40, 70 + 60 * int(i), 140}, areas[i].first);
  };
  std::vector<Point> points;
  // Areas are 50 dots wide at a pitch of 60, so x 45 + 60 * i and y 90 is the centre of area i,
  // well away from its edges.
  for (std::size_t i = 0; i < areas.size(); ++i) points.push_back({45 + 60 * int(i), 90});
  // Which areas each plane inks: yellow, magenta, cyan, black (black keeps its colour inks with
  // the under-colour removal off).
  const std::vector<std::vector<int>> planeDots = {{0, 1, 1, 0, 0, 0, 1, 1}, {0, 1, 0, 1, 0, 1, 0, 1},
                                                   {0, 0, 1, 1, 1, 0, 0, 1}, {0, 0, 0, 0, 0, 0, 0, 1}};
  // Values 0 to 3 select a plane, 4 the spot-colour rows and 5 the 4-bit image. Red, area 1, inks
  // yellow and magenta, so planes 0 to 3 read 1, 1, 0, 0 and the 4-bit image reads 5.
  for (int color = 0; color <= 5; ++color) {
    PrintPage(printer_, ModelId::K9, [&](DevmodeRecord& r) {
      r.Set(F::extOrientation, 1);
      r.Set(F::extOutputMode, 1);
      r.Set(F::extSheetLength, 300);
      r.Set(F::extSpotMode, 0);
      r.Set(F::extUcrOff, 1);
      r.Set(F::extKFormula, 0);
      r.Set(F::extBitmapOut, 1);
      r.Set(F::extBmpOutColor, color);
    }, draw);
    const fs::path file = SaveJob(printer_, "gdi_bitmap_planes_test");
    if (color == 4) {
      // The spot-colour test rows are not made from a process-colour page: headers only.
      EXPECT_EQ(printer_.data.size(), 62u) << color;
    } else {
      const BmpReading bmp = ReadWithPython(file, points);
      EXPECT_TRUE(bmp.sizeMatches) << color;
      EXPECT_EQ(bmp.bpp, color == 5 ? 4 : 1);
      std::vector<int> expected;
      for (std::size_t i = 0; i < areas.size(); ++i)
        expected.push_back(color == 5 ? areas[i].second : planeDots[std::size_t(color)][i]);
      EXPECT_EQ(bmp.pixels, expected) << color;
    }
    fs::remove(file);
    // For value 4 no text file was written; remove then just returns false.
    fs::remove(file.string() + ".txt");
  }
}

TEST_F(BitmapOutputTest, RowsArePaddedToFourBytes) {
  auto driver = CoreDriver(ModelId::K9);
  // 100 dots take 13 bytes at 1 bit, padded to 16, and 50 bytes at 4 bits, padded to 52.
  for (auto [color, rowSize, bits] : {std::tuple{4, 16u, 1}, std::tuple{5, 52u, 4}}) {
    auto devmode = MakeDevmode(ModelId::K9, printer_.name, [&](DevmodeRecord& r) {
      r.Set(F::extOrientation, 1);
      r.Set(F::extOutputMode, 1);
      r.Set(F::extBitmapOut, 1);
      r.Set(F::extBmpOutColor, color);
    });
    auto device = DriverDevice::Enable(*driver, devmode, printer_.name, &printer_);
    ASSERT_TRUE(device);
    PrinterPdev& pdev = PdevOf(*device);
    // Set after Enable so that it replaces the computed width. The layout is worked out from the
    // geometry on each call, so WriteBitmapRow sees the new width too.
    pdev.geometry.printableWidthDots = 100;  // a 100-dot wide page
    const BitmapTestLayout layout = GetBitmapTestLayout(pdev);
    EXPECT_EQ(layout.rowSize, rowSize);
    EXPECT_EQ(layout.bitsPerPixel, bits);
    EXPECT_EQ(layout.headerSize, bits == 1 ? 62u : 118u);
    printer_.data.clear();
    // 13 bytes fill the 1-bit row exactly but are short for the 4-bit one, so the latter also
    // shows a short row being filled up.
    const std::uint8_t row[13] = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0, 1, 2, 3, 4, 5};
    WriteBitmapRow(pdev, row, 13);
    // The row is flushed out of the job buffer before the captured size is checked.
    FlushJobBuffer(pdev);
    ASSERT_EQ(printer_.data.size(), rowSize);
    // Index 12 is the last byte passed in and index 13 the first one of padding.
    EXPECT_EQ(printer_.data[12], 5);
    EXPECT_EQ(printer_.data[13], bits == 1 ? 0xFF : 0x00);
    EXPECT_EQ(printer_.data[rowSize - 1], bits == 1 ? 0xFF : 0x00);
  }
}

}  // namespace

#include "driver/graphics/raster/band_raster.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "driver/graphics/color/row_parts.h"
#include "driver/graphics/pcl/tests/pcl_raster_reader.h"

namespace qlgdi {
namespace {

using Rows = std::vector<std::vector<std::uint8_t>>;

// A band of the banding surface, white, with two spare bytes at the end of each row.
struct TestBand {
  int width, height;
  std::ptrdiff_t delta;
  std::vector<std::uint8_t> bits;

  TestBand(int w, int h) : width(w), height(h), delta(w * 3 + 2), bits(std::size_t(delta) * h, 255) {}
  void Set(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    std::uint8_t* p = &bits[std::size_t(y * delta + x * 3)];
    p[0] = r;
    p[1] = g;
    p[2] = b;
  }
  RasterBand At(int x, int y) { return RasterBand{bits.data(), x, y, width, height, delta}; }
};

constexpr const char* kPlanePageStart = "@PJL ENTER LANGUAGE=PCL\n\33*t400R\33&u400D\33*b2M";

// Collects the job stream and frames plane pages as the device does.
struct Capture {
  std::string stream;
  std::vector<InkPlane> planesBegun;
  std::vector<InkPlane> planesEnded;
  RasterOutput output;

  Capture() {
    output.write = [this](std::span<const std::uint8_t> bytes) { stream.append(bytes.begin(), bytes.end()); };
    output.beginPlanePage = [this](InkPlane p) {
      planesBegun.push_back(p);
      stream += kPlanePageStart;
    };
    output.endPlanePage = [this](InkPlane p) {
      planesEnded.push_back(p);
      stream += "\f";
    };
  }
  // The rows of a page whose start announced the method of `compression` (as the page start does:
  // unencoded for delta rows, none for the adaptive sender).
  Rows Decoded(int compression) const {
    const char* start = compression == 1 ? "\33*b2M" : compression == 3 ? "" : "\33*b0M";
    return pcltest::ReadRasterRows(start + stream).rows;
  }
  // The rows of each PCL page (split at the form feeds).
  std::vector<Rows> Pages() const {
    std::vector<Rows> pages;
    std::size_t start = 0;
    for (std::size_t end; (end = stream.find('\f', start)) != std::string::npos; start = end + 1)
      pages.push_back(pcltest::ReadRasterRows(stream.substr(start, end - start)).rows);
    return pages;
  }
};

RasterSettings Spot(ModelId model = ModelId::K9, int orientation = 1, int rotate90 = 1, int compression = 1) {
  RasterSettings s;
  s.model = model;
  s.orientation = orientation;
  s.rotate90 = rotate90;
  s.compression = compression;
  s.spotMode = 1;
  return s;
}

RasterSettings Process(ModelId model = ModelId::K9, int orientation = 1, int rotate90 = 1) {
  RasterSettings s = Spot(model, orientation, rotate90);
  s.spotMode = 0;
  return s;
}

const char* OrientationName(int orientation, int rotate90) {
  return orientation == 1 ? "portrait" : rotate90 == 1 ? "Clock Dir 90" : "Clock Dir 270";
}

TEST(RasterizeBandTest, SpotRowsInEachOrientationPutADotInItsRowAndBit) {
  // Black at (1, 0) and (4, 2) of a 5 x 3 band at the page origin.
  struct Case {
    int orientation, rotate90, pageWidth;
    Rows rows;
  };
  const Case cases[] = {
      // Surface rows left to right.
      {1, 1, 5, {{0x40}, {}, {0x08}}},
      // Columns left to right, each from the bottom up: (1, 0) is the third dot of row 1.
      {2, 1, 5, {{}, {0x20}, {}, {}, {0x80}}},
      // Columns right to left, each from the top down.
      {2, 0, 5, {{0x20}, {}, {}, {0x80}, {}}},
      // A column at or past the page's right edge is left out.
      {2, 0, 4, {{}, {}, {0x80}, {}}},
  };
  for (const Case& c : cases) {
    for (int compression : {0, 1, 2, 3}) {
      TestBand band(5, 3);
      band.Set(1, 0, 0, 0, 0);
      band.Set(4, 2, 0, 0, 0);
      Capture capture;
      BandRasterState state;
      RasterizeBand(band.At(0, 0), {c.pageWidth, 3}, Spot(ModelId::K9, c.orientation, c.rotate90, compression), {},
                    state, capture.output);
      EXPECT_EQ(capture.Decoded(compression), c.rows) << OrientationName(c.orientation, c.rotate90) << " page width "
                                           << c.pageWidth << " compression " << compression;
    }
  }
}

std::vector<bool> RowBits(const std::vector<std::uint8_t>& row, int dots) {
  std::vector<bool> bits(dots, false);
  for (int k = 0; k < dots && k / 8 < int(row.size()); ++k) bits[k] = (row[k / 8] >> (7 - k % 8)) & 1;
  return bits;
}

TEST(RasterizeBandTest, ClockDir90And270GiveRowsInOppositeOrderWithOppositeDotOrder) {
  std::mt19937 random(7);
  TestBand band(13, 11);
  for (int y = 0; y < 11; ++y)
    for (int x = 0; x < 13; ++x)
      if (random() % 3 == 0) band.Set(x, y, 0, 0, 0);
  Capture dir90, dir270;
  BandRasterState state90, state270;
  RasterizeBand(band.At(0, 0), {13, 11}, Spot(ModelId::W4, 2, 1), {}, state90, dir90.output);
  RasterizeBand(band.At(0, 0), {13, 11}, Spot(ModelId::W4, 2, 0), {}, state270, dir270.output);
  const Rows rows90 = dir90.Decoded(1), rows270 = dir270.Decoded(1);
  ASSERT_EQ(rows90.size(), 13u);
  ASSERT_EQ(rows270.size(), 13u);
  for (int i = 0; i < 13; ++i) {
    std::vector<bool> reversed = RowBits(rows90[12 - i], 11);
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_EQ(RowBits(rows270[i], 11), reversed) << "row " << i;
  }
}

TEST(RasterizeBandTest, RotatedRowsAreTheBandColumnsForAnyBandWidth) {
  std::mt19937 random(11);
  for (int width : {1, 15, 16, 17, 40, 70}) {
    for (int rotate90 : {1, 0}) {
      TestBand band(width, 19);
      std::vector<std::vector<bool>> black(width, std::vector<bool>(19));
      for (int x = 0; x < width; ++x)
        for (int y = 0; y < 19; ++y)
          if (random() % 4 == 0) {
            band.Set(x, y, 0, 0, 0);
            black[x][y] = true;
          }
      Capture capture;
      BandRasterState state;
      RasterizeBand(band.At(0, 0), {width, 19}, Spot(ModelId::K9, 2, rotate90), {}, state, capture.output);
      const Rows rows = capture.Decoded(1);
      ASSERT_EQ(rows.size(), std::size_t(width));
      for (int r = 0; r < width; ++r) {
        // "Clock Dir 90": column r read upwards; "Clock Dir 270": column width - 1 - r downwards.
        const int column = rotate90 == 1 ? r : width - 1 - r;
        std::vector<bool> expected(19);
        for (int k = 0; k < 19; ++k) expected[k] = black[column][rotate90 == 1 ? 18 - k : k];
        EXPECT_EQ(RowBits(rows[r], 19), expected) << "width " << width << " rotate90 " << rotate90 << " row " << r;
      }
    }
  }
}

// A band with a bit of everything: gradients, flat gray, blank rows and repeated rows.
TestBand MixedBand(int width, int height) {
  TestBand band(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int kind = y % 6;
      if (kind == 0) continue;  // blank
      const std::uint8_t v = kind == 1 ? std::uint8_t(x * 255 / width) : kind == 2 ? 128 : std::uint8_t(255 - y * 7);
      if (kind == 5) band.Set(x, y, std::uint8_t(x * 5), std::uint8_t(y * 9), 40);
      else band.Set(x, y, v, v, v);
    }
  }
  return band;
}

std::vector<RasterSettings> RoundTripSettings() {
  std::vector<RasterSettings> all;
  for (int orientation : {1, 2}) {
    for (int rotate90 : {1, 0}) {
      if (orientation == 1 && rotate90 == 0) continue;
      for (int compression : {0, 1, 2, 3}) {
        RasterSettings s = Spot(ModelId::K9, orientation, rotate90, compression);
        all.push_back(s);
        s.fineHalftone = 1;
        all.push_back(s);
        s.ditherPattern = 3;  // error threshold
        all.push_back(s);
        s = Spot(ModelId::W4, orientation, rotate90, compression);
        s.ditherPattern = 1;
        s.brightness = 30;
        all.push_back(s);
      }
    }
  }
  return all;
}

TEST(RasterizeBandTest, RowsSentThroughTheRowSenderDecodeToTheDitheredDots) {
  for (const RasterSettings& s : RoundTripSettings()) {
    TestBand band = MixedBand(70, 45);
    const PageRasterSize page{70, 45};
    // The dithered rows themselves, as the bitmap test output receives them.
    Rows dithered;
    RasterOutput rowsOnly;
    rowsOnly.bitmapRow = [&](std::span<const std::uint8_t> row) {
      std::vector<std::uint8_t> r(row.begin(), row.end());
      EXPECT_EQ(r.size(), std::size_t(s.orientation == 1 ? 9 : 6));
      while (!r.empty() && r.back() == 0) r.pop_back();
      dithered.emplace_back(std::move(r));
    };
    BandRasterState plain;
    RasterizeBand(band.At(0, 0), page, s, {}, plain, rowsOnly);

    Capture capture;
    BandRasterState state;
    RasterizeBand(band.At(0, 0), page, s, {}, state, capture.output);
    const auto label = testing::Message() << OrientationName(s.orientation, s.rotate90) << " compression "
                                          << s.compression << " pattern " << s.ditherPattern << " fine "
                                          << s.fineHalftone << " model " << int(s.model);
    EXPECT_EQ(capture.Decoded(s.compression), dithered) << label;
    std::size_t dots = 0;
    for (const auto& r : dithered) dots += r.size();
    EXPECT_GT(dots, 0u) << label;
  }
}

// Without the seed and delta buffers the page start announces PackBits for delta and adaptive
// settings alike, and every row must go out in it.
TEST(RasterizeBandTest, WithoutRowBuffersEveryRowGoesOutAsPackBits) {
  for (int compression : {2, 3}) {
    TestBand band = MixedBand(70, 45);
    const RasterSettings s = Spot(ModelId::K9, 1, 1, compression);
    Rows dithered;
    RasterOutput rowsOnly;
    rowsOnly.bitmapRow = [&](std::span<const std::uint8_t> row) {
      dithered.emplace_back(row.begin(), row.begin() + std::ptrdiff_t(pcl::TrimRow(row)));
    };
    BandRasterState plain;
    RasterizeBand(band.At(0, 0), {70, 45}, s, {}, plain, rowsOnly);

    Capture capture;
    BandRasterState state;
    state.rowState = pcl::RowCompressionState(false);
    RasterizeBand(band.At(0, 0), {70, 45}, s, {}, state, capture.output);
    EXPECT_EQ(capture.stream.find("\33*b3M"), std::string::npos) << compression;
    EXPECT_EQ(capture.stream.find("\33*b0M"), std::string::npos) << compression;
    EXPECT_EQ(capture.stream.find("\33*b1Y"), std::string::npos) << compression;
    EXPECT_EQ(pcltest::ReadRasterRows("\33*b2M" + capture.stream).rows, dithered) << compression;
  }
}

TEST(RasterizeBandTest, BandsOfAPageGiveTheRowsOfOneBandAndKeepTheRunningSum) {
  for (int pattern : {0, 3}) {
    RasterSettings s = Spot(ModelId::A9);
    s.ditherPattern = pattern;
    TestBand whole = MixedBand(30, 24);
    Capture one;
    BandRasterState oneState;
    RasterizeBand(whole.At(0, 0), {30, 24}, s, {}, oneState, one.output);

    // The same surface as two bands of 10 and 14 rows.
    Capture two;
    BandRasterState twoState;
    RasterBand top = whole.At(0, 0);
    top.height = 10;
    RasterBand bottom = whole.At(0, 10);
    bottom.bits += whole.delta * 10;
    bottom.height = 14;
    RasterizeBand(top, {30, 24}, s, {}, twoState, two.output);
    RasterizeBand(bottom, {30, 24}, s, {}, twoState, two.output);
    EXPECT_EQ(two.Decoded(1), one.Decoded(1)) << "pattern " << pattern;
    EXPECT_EQ(twoState.errorSum, oneState.errorSum);
  }
}

TEST(RasterizeBandTest, ProcessColourPageIsSentAsFourPlanePagesAfterItsLastBand) {
  // 16 x 6 page in two bands of three rows: cyan at (2, 1), black at (5, 4), mid gray at (9, 4).
  TestBand first(16, 3), second(16, 3);
  first.Set(2, 1, 0, 255, 255);
  second.Set(5, 1, 0, 0, 0);
  second.Set(9, 1, 128, 128, 128);
  Capture capture;
  BandRasterState state;
  const RasterSettings s = Process(ModelId::K9);
  RasterizeBand(first.At(0, 0), {16, 6}, s, {}, state, capture.output);
  EXPECT_EQ(capture.stream, "") << "nothing goes out before the page is complete";
  EXPECT_EQ(state.planeOffset, 6u);
  RasterizeBand(second.At(0, 3), {16, 6}, s, {}, state, capture.output);
  EXPECT_EQ(state.planeOffset, 0u);

  const std::vector<InkPlane> order = {InkPlane::Yellow, InkPlane::Magenta, InkPlane::Cyan, InkPlane::Black};
  EXPECT_EQ(capture.planesBegun, order);
  EXPECT_EQ(capture.planesEnded, order);
  const std::vector<Rows> pages = capture.Pages();
  ASSERT_EQ(pages.size(), 4u);
  const Rows blank(6);
  EXPECT_EQ(pages[0], blank) << "yellow";
  EXPECT_EQ(pages[1], blank) << "magenta";
  Rows cyan(6);
  cyan[1] = {0x20};
  EXPECT_EQ(pages[2], cyan);
  ASSERT_EQ(pages[3].size(), 6u);
  EXPECT_EQ(RowBits(pages[3][4], 16)[5], true) << "black";
  EXPECT_EQ(pages[3][1], std::vector<std::uint8_t>{}) << "black";
  // Mid gray prints in black only, here too: screen B holds 14 at row 4, column 9 % 8.
  int grayDots = 0;
  for (int x = 0; x < 16; ++x) grayDots += RowBits(pages[3][4], 16)[x];
  EXPECT_EQ(grayDots, 2);
  EXPECT_EQ(RowBits(pages[3][4], 16)[9], true);

  // The next page starts afresh: old dots do not come back on a white page.
  capture.stream.clear();
  TestBand white(16, 6);
  state.BeginPage();
  RasterizeBand(white.At(0, 0), {16, 6}, s, {}, state, capture.output);
  for (const Rows& page : capture.Pages()) EXPECT_EQ(page, blank);
}

TEST(RasterizeBandTest, RotatedProcessColourPagesPutEachRowAtItsPlaceAlongTheTape) {
  // Landscape page 6 long (along the tape) and 8 across, in two bands of 3 columns; black at (1, 2).
  struct Case {
    int rotate90;
    std::vector<int> bandOrder;  // band x of each band in the order the bands arrive
    int row;
    std::uint8_t byte;
  };
  const Case cases[] = {
      {1, {0, 3}, 1, 0x04},  // column 1 read upwards: the sixth of 8 dots
      {0, {3, 0}, 4, 0x20},  // listed from the right; column 1 is the fifth row from the right edge
      {0, {0, 3}, 4, 0x20},
  };
  for (const Case& c : cases) {
    TestBand left(3, 8), right(3, 8);
    left.Set(1, 2, 0, 0, 0);
    Capture capture;
    BandRasterState state;
    const RasterSettings s = Process(ModelId::W4, 2, c.rotate90);
    for (int x : c.bandOrder) RasterizeBand((x == 0 ? left : right).At(x, 0), {6, 8}, s, {}, state, capture.output);
    const std::vector<Rows> pages = capture.Pages();
    ASSERT_EQ(pages.size(), 4u) << "rotate90 " << c.rotate90;
    Rows black(6);
    black[c.row] = {c.byte};
    EXPECT_EQ(pages[3], black) << "rotate90 " << c.rotate90;
    EXPECT_EQ(pages[0], Rows(6));
  }
}

// A band large enough to be dithered in parts on several threads gives the planes that dithering
// its printer rows one by one gives, in every orientation (rotated parts gather their own columns).
TEST(RasterizeBandTest, LargeProcessBandsDitheredInPartsGiveEachRowItsOwnDots) {
  constexpr int kWidth = 701, kHeight = 389, kMargin = 3;
  static_assert(std::size_t(kWidth) * kHeight >= 4 * kMinPixelsPerThread);
  TestBand band(kWidth, kHeight);
  std::mt19937 random(7);
  for (std::uint8_t& byte : band.bits) byte = std::uint8_t(random() % 3 == 0 ? 255 : random());
  for (int orientation : {1, 2}) {
    for (int rotate90 : {1, 0}) {
      if (orientation == 1 && rotate90 == 0) continue;
      const bool portrait = orientation == 1;
      const RasterSettings s = Process(ModelId::K9, orientation, rotate90);
      // The band is the page's length along the tape; a margin across it, which no dot covers,
      // moves the matrix phase.
      const int bandX = portrait ? kMargin : 0, bandY = portrait ? 0 : kMargin;
      const PageRasterSize page{bandX + kWidth, bandY + kHeight};
      Capture capture;
      std::vector<Rows> planes(kInkPlaneCount);
      capture.output.bitmapPlanes = [&](const PlanePageView& view) {
        for (int p = 0; p < kInkPlaneCount; ++p)
          for (int r = 0; r < view.rows; ++r)
            planes[std::size_t(p)].emplace_back(view.planes[p] + view.rowBytes * std::size_t(r),
                                                view.planes[p] + view.rowBytes * std::size_t(r + 1));
      };
      BandRasterState state;
      RasterizeBand(band.At(bandX, bandY), page, s, {}, state, capture.output);
      const int rows = portrait ? page.height : page.width, dots = portrait ? page.width : page.height;
      ASSERT_EQ(planes[0].size(), std::size_t(rows)) << OrientationName(orientation, rotate90);

      ColorDither dither;
      dither.matrix = ColorDitherFor(s, portrait ? kDirPortrait : rotate90 == 1 ? kDirClock90 : kDirClock270);
      const std::size_t rowBytes = (std::size_t(dots) + 7) / 8;
      std::vector<std::uint8_t> column(std::size_t(kHeight) * 3);
      for (int r = 0; r < rows; ++r) {
        Rows expected(kInkPlaneCount, std::vector<std::uint8_t>(rowBytes, 0));
        const int bandRow = portrait || rotate90 == 1 ? r : kWidth - 1 - r;
        const std::uint8_t* pixels = band.bits.data() + band.delta * bandRow;
        unsigned flags = kDirPortrait;
        int x = bandX, y = bandY + bandRow;
        if (!portrait) {
          // Printer row r is band column bandRow, read upwards (Clock Dir 90) or downwards.
          (rotate90 == 1 ? GatherColumnUp : GatherColumnDown)(band.At(bandX, bandY), bandRow, column.data());
          pixels = column.data();
          flags = rotate90 == 1 ? kDirClock90 : kDirClock270;
          x = bandX + bandRow;
          y = bandY;
        }
        std::uint8_t* out[kInkPlaneCount];
        for (int p = 0; p < kInkPlaneCount; ++p) out[p] = expected[std::size_t(p)].data();
        DitherColorRow(dither, out, pixels, portrait ? kWidth : kHeight, x, y, flags);
        for (int p = 0; p < kInkPlaneCount; ++p)
          ASSERT_EQ(planes[std::size_t(p)][std::size_t(r)], expected[std::size_t(p)])
              << OrientationName(orientation, rotate90) << " row " << r << " plane " << p;
      }
    }
  }
}

// The rows found white while dithering are told row by row: a single pixel off white, wherever it
// lies and in whichever byte, makes a row not white; a process-colour band, a band read by
// columns and an empty band tell nothing.
TEST(RasterizeBandTest, WhiteRowsAreToldAsTheyAreDithered) {
  constexpr int kWidth = 45, kHeight = 9;
  TestBand band(kWidth, kHeight);
  band.Set(0, 1, 0, 0, 0);           // row 1: first pixel black
  band.Set(kWidth - 1, 2, 255, 255, 254);  // row 2: last pixel, blue alone
  band.Set(20, 4, 254, 255, 255);    // row 4: a pixel, red alone
  for (int x = 0; x < kWidth; ++x) band.Set(x, 6, 0, 0, 0);  // row 6 black
  band.bits[std::size_t(7 * band.delta + kWidth * 3)] = 0;  // row 7: ink only in the spare bytes past the band
  band.bits[std::size_t(7 * band.delta + kWidth * 3 + 1)] = 0;
  const std::vector<std::uint8_t> expected = {1, 0, 0, 1, 0, 1, 0, 1, 1};
  for (const RasterSettings& s : {Spot(ModelId::K9), Spot(ModelId::A7), [] {
                                     RasterSettings e = Spot(ModelId::K9);
                                     e.ditherPattern = 3;  // the running sum
                                     return e;
                                   }()}) {
    Capture capture;
    Rows rows;
    capture.output.bitmapRow = [&](std::span<const std::uint8_t> row) { rows.emplace_back(row.begin(), row.end()); };
    std::vector<std::uint8_t> white;
    capture.output.whiteRows = &white;
    BandRasterState state;
    state.errorSum = 77;
    RasterizeBand(band.At(3, 0), {3 + kWidth, kHeight}, s, {}, state, capture.output);
    EXPECT_EQ(white, expected) << int(s.model);
    // The rows are those of the rule, and the running sum goes on past the white rows.
    ASSERT_EQ(rows.size(), std::size_t(kHeight));
    int sum = 77;
    for (int y = 0; y < kHeight; ++y) {
      std::vector<std::uint8_t> row((kWidth + 7) / 8);
      DitherGrayRow(GrayDitherFor(s, kDirPortrait), s.brightness, sum, row.data(), band.bits.data() + band.delta * y,
                    kWidth, 3, y, kDirPortrait, DitherSteps::OnePixel);
      EXPECT_EQ(rows[std::size_t(y)], row) << int(s.model) << " row " << y;
    }
    EXPECT_EQ(state.errorSum, s.ditherPattern == 3 ? sum : 77);
  }
  for (const RasterSettings& s : {Spot(ModelId::K9, 2, 1), Process(ModelId::K9)}) {
    Capture capture;
    capture.output.bitmapRow = [](std::span<const std::uint8_t>) {};
    capture.output.bitmapPlanes = [](const PlanePageView&) {};
    std::vector<std::uint8_t> white = {1, 1};
    capture.output.whiteRows = &white;
    BandRasterState state;
    RasterizeBand(band.At(0, 0), {kWidth, kHeight}, s, {}, state, capture.output);
    EXPECT_TRUE(white.empty()) << s.orientation << " " << s.spotMode;
  }
}

// The test bitmap's rotated rows are dithered with the column's index within the band as the
// row's x, where the printed rows take the column's page x.
TEST(RasterizeBandTest, TestBitmapRotatedRowsTakeTheirPhaseFromTheBandColumn) {
  constexpr int kWidth = 12, kHeight = 21, kBandX = 3;
  TestBand band(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) band.Set(x, y, 120, 130, 140);
  for (int rotate90 : {1, 0}) {
    RasterSettings s = Spot(ModelId::W4, 2, rotate90);
    s.ditherPattern = 2;
    Capture capture;
    Rows rows;
    capture.output.bitmapRow = [&](std::span<const std::uint8_t> row) { rows.emplace_back(row.begin(), row.end()); };
    BandRasterState state;
    RasterizeBand(band.At(kBandX, 0), {kBandX + kWidth, kHeight}, s, {}, state, capture.output);
    ASSERT_EQ(rows.size(), std::size_t(kWidth));
    const unsigned flags = rotate90 == 1 ? kDirClock90 : kDirClock270;
    std::vector<std::uint8_t> column(std::size_t(kHeight) * 3);
    int differing = 0;
    for (int r = 0; r < kWidth; ++r) {
      const int c = rotate90 == 1 ? r : kWidth - 1 - r;
      (rotate90 == 1 ? GatherColumnUp : GatherColumnDown)(band.At(kBandX, 0), c, column.data());
      std::vector<std::uint8_t> expected((kHeight + 7) / 8), onPage((kHeight + 7) / 8);
      int sum = 0;
      DitherGrayRow(GrayDitherFor(s, flags), s.brightness, sum, expected.data(), column.data(), kHeight, c, 0, flags);
      DitherGrayRow(GrayDitherFor(s, flags), s.brightness, sum, onPage.data(), column.data(), kHeight, kBandX + c, 0,
                    flags);
      EXPECT_EQ(rows[std::size_t(r)], expected) << rotate90 << " row " << r;
      differing += onPage != expected;
    }
    EXPECT_GT(differing, 0) << "the band's x does not move the phase here";
  }
}

// A spot-colour band large enough to be dithered in parts on several threads gives the rows that
// dithering its printer rows one by one gives, in every orientation and with every screen.
TEST(RasterizeBandTest, LargeSpotBandsDitheredInPartsGiveEachRowItsOwnDots) {
  constexpr int kWidth = 1601, kHeight = 1320, kMargin = 5;
  static_assert(std::size_t(kWidth) * kHeight >= 2 * kMinGrayPixelsPerThread);
  ASSERT_GT(GrayBandParts(std::size_t(kWidth) * kHeight), 1) << "no threads to split the band over";
  TestBand band(kWidth, kHeight);
  std::mt19937 random(5);
  // Label-like rows: white with runs of black and of gray, and rows of noise.
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const unsigned kind = y % 11 == 0 ? 0 : y % 7 == 3 ? 3 : (unsigned(x) / 37 + unsigned(y) / 23) % 4;
      const std::uint8_t v = kind == 0 ? 255 : kind == 1 ? 0 : kind == 2 ? std::uint8_t(90 + y % 50)
                                                                          : std::uint8_t(random());
      band.Set(x, y, v, v, kind == 3 ? std::uint8_t(random()) : v);
    }
  for (int orientation : {1, 2}) {
    for (int rotate90 : {1, 0}) {
      if (orientation == 1 && rotate90 == 0) continue;
      const bool portrait = orientation == 1;
      std::vector<RasterSettings> settings = {Spot(ModelId::K9, orientation, rotate90),
                                              Spot(ModelId::W4, orientation, rotate90)};
      settings[0].fineHalftone = portrait ? 0 : 1;
      settings[1].ditherPattern = 1;
      settings[1].brightness = -30;
      for (const RasterSettings& s : settings) {
        const int bandX = portrait ? kMargin : 0, bandY = portrait ? 0 : kMargin;
        const PageRasterSize page{bandX + kWidth, bandY + kHeight};
        Rows rows;
        Capture capture;
        capture.output.bitmapRow = [&](std::span<const std::uint8_t> row) { rows.emplace_back(row.begin(), row.end()); };
        std::vector<std::uint8_t> white{7};
        capture.output.whiteRows = &white;
        BandRasterState state;
        RasterizeBand(band.At(bandX, bandY), page, s, {}, state, capture.output);
        const int count = portrait ? kHeight : kWidth, dots = portrait ? kWidth : kHeight;
        ASSERT_EQ(rows.size(), std::size_t(count)) << OrientationName(orientation, rotate90);
        // Every eleventh surface row is white, and told so by each part; columns tell nothing.
        std::vector<std::uint8_t> expectedWhite;
        for (int y = 0; portrait && y < kHeight; ++y) expectedWhite.push_back(y % 11 == 0);
        EXPECT_EQ(white, expectedWhite) << OrientationName(orientation, rotate90);
        const unsigned flags = portrait ? kDirPortrait : rotate90 == 1 ? kDirClock90 : kDirClock270;
        const DitherMatrix matrix = GrayDitherFor(s, flags);
        std::vector<std::uint8_t> column(std::size_t(kHeight) * 3), expected((std::size_t(dots) + 7) / 8);
        for (int r = 0; r < count; ++r) {
          const int bandRow = portrait || rotate90 == 1 ? r : kWidth - 1 - r;
          const std::uint8_t* pixels = band.bits.data() + band.delta * bandRow;
          int x = bandX, y = bandY + bandRow;
          if (!portrait) {
            (rotate90 == 1 ? GatherColumnUp : GatherColumnDown)(band.At(bandX, bandY), bandRow, column.data());
            pixels = column.data();
            x = bandX + bandRow;
            y = bandY;
          }
          int sum = 0;
          DitherGrayRow(matrix, s.brightness, sum, expected.data(), pixels, dots, x, y, flags, DitherSteps::OnePixel);
          ASSERT_EQ(rows[std::size_t(r)], expected)
              << OrientationName(orientation, rotate90) << " model " << int(s.model) << " row " << r;
        }
      }
    }
  }
}

// Large bands that do not complete their page are matched and dithered in the background while
// the engine draws the next band into the same bits: the page comes out as matching and dithering
// each band in turn gives, whatever is drawn into the band meanwhile, and is sent once, after its
// last band. A band the matching fails on adds no rows, so its page is never complete.
TEST(RasterizeBandTest, BandsWorkedOnInTheBackgroundGiveThePageOfTheirOwnPixels) {
  constexpr int kAcross = 523, kAlong = 300, kBands = 3;  // each band 523 x 300 pixels
  static_assert(std::size_t(kAcross) * kAlong >= 2 * kMinPixelsPerThread);
  std::mt19937 random(11);
  for (const bool portrait : {true, false}) {
    for (const bool dropMiddle : {false, true}) {
      // The page's pixels, red-green-blue, kAcross wide (portrait) or kAcross tall (Clock Dir 270).
      const int pageWidth = portrait ? kAcross : kAlong * kBands, pageHeight = portrait ? kAlong * kBands : kAcross;
      std::vector<std::uint8_t> image(std::size_t(pageWidth) * pageHeight * 3);
      for (std::uint8_t& byte : image) byte = std::uint8_t(random() % 3 == 0 ? 255 : random());
      const RasterSettings s = [&] {
        RasterSettings r = Process(ModelId::K9, portrait ? 1 : 2, 1);
        r.rotate90 = portrait ? 1 : 0;
        r.icmMethod = 3;
        r.assignProfile = 1;
        return r;
      }();
      Capture capture;
      int sent = 0, matched = 0;
      std::vector<Rows> planes(kInkPlaneCount);
      capture.output.bitmapPlanes = [&](const PlanePageView& view) {
        ++sent;
        for (int p = 0; p < kInkPlaneCount; ++p)
          for (int r = 0; r < view.rows; ++r)
            planes[std::size_t(p)].emplace_back(view.planes[p] + view.rowBytes * std::size_t(r),
                                                view.planes[p] + view.rowBytes * std::size_t(r + 1));
      };
      capture.output.matchColors = [&](const RasterBand& b) {
        // "Matching" inverts the pixels, so unmatched pixels would show.
        for (int y = 0; y < b.height; ++y)
          for (int x = 0; x < b.width * 3; ++x) b.bits[y * b.rowDelta + x] = std::uint8_t(~b.bits[y * b.rowDelta + x]);
        return !(dropMiddle && ++matched == 2);
      };
      BandRasterState state;
      const int bandWidth = portrait ? kAcross : kAlong, bandHeight = portrait ? kAlong : kAcross;
      TestBand band(bandWidth, bandHeight);  // one band surface for all, as the engine has
      for (int i = 0; i < kBands; ++i) {
        // Clock Dir 270 bands come from the right.
        const int x = portrait ? 0 : (kBands - 1 - i) * kAlong, y = portrait ? i * kAlong : 0;
        for (int row = 0; row < bandHeight; ++row)
          std::memcpy(&band.bits[std::size_t(row * band.delta)], &image[(std::size_t(y + row) * pageWidth + x) * 3],
                      std::size_t(bandWidth) * 3);
        RasterizeBand(band.At(x, y), {pageWidth, pageHeight}, s, {}, state, capture.output);
        std::fill(band.bits.begin(), band.bits.end(), std::uint8_t(0x3C));  // the engine erases and draws on
        if (i < kBands - 1) {
          EXPECT_EQ(sent, 0) << "band " << i;
        }
      }
      if (dropMiddle) {
        state.FinishBackgroundBand();
        EXPECT_EQ(sent, 0);
        const std::size_t rowBytes = (std::size_t(portrait ? pageWidth : pageHeight) + 7) / 8;
        EXPECT_EQ(state.planeOffset, rowBytes * 2 * kAlong) << "rows of the first and last bands";
        continue;
      }
      ASSERT_EQ(sent, 1);
      const int rows = portrait ? pageHeight : pageWidth, dots = portrait ? pageWidth : pageHeight;
      const unsigned flags = portrait ? kDirPortrait : kDirClock270;
      ColorDither dither;
      dither.matrix = ColorDitherFor(s, flags);
      std::vector<std::uint8_t> pixels(std::size_t(dots) * 3);
      for (int r = 0; r < rows; ++r) {
        // Printer row r: page row r, or page column pageWidth - 1 - r read downwards.
        const int column = pageWidth - 1 - r;
        for (int k = 0; k < dots; ++k) {
          const std::size_t at = portrait ? (std::size_t(r) * pageWidth + k) * 3 : (std::size_t(k) * pageWidth + column) * 3;
          for (int c = 0; c < 3; ++c) pixels[std::size_t(k * 3 + c)] = std::uint8_t(~image[at + std::size_t(c)]);
        }
        Rows expected(kInkPlaneCount, std::vector<std::uint8_t>((std::size_t(dots) + 7) / 8, 0));
        std::uint8_t* out[kInkPlaneCount];
        for (int p = 0; p < kInkPlaneCount; ++p) out[p] = expected[std::size_t(p)].data();
        DitherColorRow(dither, out, pixels.data(), dots, portrait ? 0 : column, portrait ? r : 0, flags);
        for (int p = 0; p < kInkPlaneCount; ++p)
          ASSERT_EQ(planes[std::size_t(p)][std::size_t(r)], expected[std::size_t(p)])
              << (portrait ? "portrait" : "Clock Dir 270") << " row " << r << " plane " << p;
      }
    }
  }
}

// What the background work on a band throws comes out of the next call on the state, once: the
// bands after it are worked on as before, and the failed band adds no rows.
TEST(RasterizeBandTest, AFailureInTheBackgroundComesOutOfTheNextBand) {
  constexpr int kAcross = 523, kAlong = 300;
  const PageRasterSize page{kAcross, 4 * kAlong};  // no band completes it
  TestBand band(kAcross, kAlong);
  RasterSettings s = Process(ModelId::K9);
  s.icmMethod = 3;
  s.assignProfile = 1;
  Capture capture;
  int matched = 0;
  capture.output.matchColors = [&matched](const RasterBand&) -> bool {
    if (++matched == 2) throw std::bad_alloc();
    return true;
  };
  BandRasterState state;
  RasterizeBand(band.At(0, 0), page, s, {}, state, capture.output);
  RasterizeBand(band.At(0, kAlong), page, s, {}, state, capture.output);
  EXPECT_THROW(RasterizeBand(band.At(0, 2 * kAlong), page, s, {}, state, capture.output), std::bad_alloc);
  RasterizeBand(band.At(0, 2 * kAlong), page, s, {}, state, capture.output);
  EXPECT_NO_THROW(state.FinishBackgroundBand());
  EXPECT_EQ(state.planeOffset, std::size_t(2 * kAlong) * ((kAcross + 7) / 8)) << "rows of the first and third bands";
  EXPECT_EQ(capture.stream, "");
}

// A page whose bands did not complete it can leave a band in the background: the next page waits
// for it before starting afresh, and a state dropped meanwhile waits for it too.
TEST(RasterizeBandTest, ABandLeftInTheBackgroundIsDoneBeforeTheNextPage) {
  constexpr int kAcross = 523, kAlong = 300;
  const PageRasterSize page{kAcross, 2 * kAlong};
  TestBand band(kAcross, kAlong);
  Capture capture;
  int sent = 0;
  capture.output.bitmapPlanes = [&sent](const PlanePageView&) { ++sent; };
  {
    BandRasterState state;
    RasterizeBand(band.At(0, 0), page, Process(), {}, state, capture.output);  // the page's second band never comes
    state.BeginPage();
    RasterizeBand(band.At(0, 0), page, Process(), {}, state, capture.output);
    EXPECT_EQ(sent, 0) << "a band of the page before counted in this one";
    RasterizeBand(band.At(0, kAlong), page, Process(), {}, state, capture.output);
    EXPECT_EQ(sent, 1);
    state.BeginPage();
    RasterizeBand(band.At(0, 0), page, Process(), {}, state, capture.output);
  }
  EXPECT_EQ(sent, 1);
}

// A page large enough for its planes to be packed at the same time: each plane page of the job
// stream decodes to the plane the bitmap output gives for the same band.
TEST(RasterizeBandTest, LargePlanePagesDecodeToTheirPlanes) {
  constexpr int kWidth = 301, kHeight = 257;
  static_assert(std::size_t(kWidth) * kHeight * kInkPlaneCount >= 4 * kMinPixelsPerThread);
  TestBand band(kWidth, kHeight);
  std::mt19937 random(5);
  for (std::uint8_t& byte : band.bits) byte = std::uint8_t(random() % 4 == 0 ? 255 : random());
  for (int y = 0; y < kHeight; y += 9) std::fill_n(&band.bits[std::size_t(y * band.delta)], kWidth * 3, 255);
  const RasterSettings s = Process(ModelId::K9);
  Capture bitmap;
  std::vector<Rows> planes(kInkPlaneCount);
  bitmap.output.bitmapPlanes = [&](const PlanePageView& view) {
    for (int p = 0; p < kInkPlaneCount; ++p)
      for (int r = 0; r < view.rows; ++r) {
        const std::uint8_t* row = view.planes[p] + view.rowBytes * std::size_t(r);
        std::size_t n = view.rowBytes;
        while (n > 0 && row[n - 1] == 0) --n;  // the job stream sends rows without trailing zeros
        planes[std::size_t(p)].emplace_back(row, row + n);
      }
  };
  BandRasterState bitmapState, pclState;
  RasterizeBand(band.At(0, 0), {kWidth, kHeight}, s, {}, bitmapState, bitmap.output);
  // Packed rows may hold form feed bytes, so the plane pages are told apart by their framing.
  std::vector<std::string> streams;
  RasterOutput pcl;
  pcl.write = [&](std::span<const std::uint8_t> bytes) { streams.back().append(bytes.begin(), bytes.end()); };
  pcl.beginPlanePage = [&](InkPlane) { streams.emplace_back(kPlanePageStart); };
  RasterizeBand(band.At(0, 0), {kWidth, kHeight}, s, {}, pclState, pcl);
  ASSERT_EQ(streams.size(), std::size_t(kInkPlaneCount));
  for (int p = 0; p < kInkPlaneCount; ++p)
    EXPECT_EQ(pcltest::ReadRasterRows(streams[std::size_t(p)]).rows, planes[std::size_t(p)]) << "plane " << p;
}

TEST(RasterizeBandTest, PlaneRowsStayWithinThePage) {
  // A band taller and wider than the page: rows past its end and dots past its edge are dropped.
  TestBand band(20, 9);
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 20; ++x) band.Set(x, y, 0, 0, 0);
  Capture capture;
  BandRasterState state;
  RasterizeBand(band.At(0, 0), {12, 5}, Process(ModelId::A9), {}, state, capture.output);
  const std::vector<Rows> pages = capture.Pages();
  ASSERT_EQ(pages.size(), 4u);
  for (int p = 0; p < 3; ++p) EXPECT_EQ(pages[p], Rows(5)) << "UCR on: colour plane " << p << " stays empty";
  EXPECT_EQ(pages[3], Rows(5, std::vector<std::uint8_t>{0xFF, 0xF0}));
}

TEST(RasterizeBandTest, SpotOrProcessColourByJobAndBuild) {
  struct Case {
    ModelId model;
    int spotMode;
    bool applicationJob, lastPageBit4;
    bool process;
  };
  const Case cases[] = {
      {ModelId::K9, 0, false, false, true},  {ModelId::K9, 1, false, false, false},
      {ModelId::K9, 0, true, false, false},  {ModelId::K9, 1, true, true, true},
      {ModelId::W4, 0, false, false, true},  {ModelId::A9, 0, true, true, true},
      {ModelId::A7, 0, false, false, false}, {ModelId::A7, 1, true, true, false},
  };
  for (const Case& c : cases) {
    RasterSettings s = Spot(c.model);
    s.spotMode = c.spotMode;
    const RasterJob job{c.applicationJob, c.lastPageBit4};
    EXPECT_EQ(IsProcessColourBand(s, job), c.process) << int(c.model) << " " << c.spotMode;
    // A spot-colour band goes out at once; a process-colour one waits for the rest of the page.
    TestBand band(8, 2);
    band.Set(0, 0, 0, 0, 0);
    Capture capture;
    BandRasterState state;
    RasterizeBand(band.At(0, 0), {8, 4}, s, job, state, capture.output);
    EXPECT_EQ(capture.stream.empty(), c.process) << int(c.model) << " " << c.spotMode;
  }
}

TEST(RasterizeBandTest, ColourMatchingRunsOnProcessBandsAndAFailureDropsTheBand) {
  struct Case {
    int icmMethod, assignProfile, spotMode;
    bool result;
    bool called;
    int blackRows;  // rows of the black plane with dots (or gray rows sent)
  };
  const Case cases[] = {
      {3, 1, 0, true, true, 2},    // matched into black
      {3, 1, 0, false, true, -1},  // dropped: no page
      {2, 1, 0, true, false, 0},   // no matching: the band stays white
      {3, 0, 0, true, false, 0},
      {3, 1, 1, true, false, 0},   // spot colour is never matched
  };
  for (const Case& c : cases) {
    RasterSettings s = Process(ModelId::W4);
    s.icmMethod = c.icmMethod;
    s.assignProfile = c.assignProfile;
    s.spotMode = c.spotMode;
    TestBand band(8, 2);
    Capture capture;
    bool called = false;
    capture.output.matchColors = [&](const RasterBand& b) {
      called = true;
      for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width * 3; ++x) b.bits[y * b.rowDelta + x] = 0;
      return c.result;
    };
    BandRasterState state;
    RasterizeBand(band.At(0, 0), {8, 2}, s, {}, state, capture.output);
    EXPECT_EQ(called, c.called) << c.icmMethod << " " << c.assignProfile << " " << c.spotMode;
    if (c.blackRows < 0) {
      EXPECT_EQ(capture.stream, "");
      EXPECT_EQ(state.planeOffset, 0u);
      continue;
    }
    const std::vector<Rows> pages = capture.Pages();
    const Rows rows = c.spotMode == 1 ? capture.Decoded(1) : (pages.size() == 4 ? pages[3] : Rows{});
    ASSERT_EQ(rows.size(), 2u);
    int withDots = 0;
    for (const auto& r : rows) withDots += !r.empty();
    EXPECT_EQ(withDots, c.blackRows);
  }
}

TEST(RasterizeBandTest, A7FramesEachBandAsARasterBlockAtItsFirstRow) {
  struct Case {
    int orientation, rotate90, compression;
    int bandX, bandY;
    std::string start;
  };
  const Case cases[] = {
      {1, 1, 1, 0, 0, "\33*b2M\33*p0X\33*p0Y\33*r1A"},
      {1, 1, 1, 0, 7, "\33*b2M\33*p0X\33*p7Y\33*r1A"},
      {1, 1, 0, 0, 7, "\33*b0M\33*p0X\33*p7Y\33*r1A"},
      {1, 1, 2, 0, 7, "\33*b0M\33*p0X\33*p7Y\33*r1A"},  // delta rows start unencoded in each block
      {1, 1, 3, 0, -2, "\33*p0X\33*p0Y\33*r1A"},          // adaptive announces per row
      {2, 1, 1, 2, 0, "\33*b2M\33*p0X\33*p2Y\33*r1A"},
      {2, 0, 1, 6, 0, "\33*b2M\33*p0X\33*p0Y\33*r1A"},  // rightmost band of a 10-long page
      {2, 0, 1, 2, 0, "\33*b2M\33*p0X\33*p4Y\33*r1A"},
  };
  for (const Case& c : cases) {
    TestBand band = MixedBand(4, 6);
    Capture capture;
    BandRasterState state;
    const RasterSettings s = Spot(ModelId::A7, c.orientation, c.rotate90, c.compression);
    // Two bands in a row: the second block must not lean on the first block's rows.
    RasterizeBand(band.At(c.bandX, c.bandY), {10, 20}, s, {}, state, capture.output);
    const std::string firstBlock = capture.stream;
    capture.stream.clear();
    RasterizeBand(band.At(c.bandX, c.bandY), {10, 20}, s, {}, state, capture.output);
    const auto label = testing::Message() << OrientationName(c.orientation, c.rotate90) << " compression "
                                          << c.compression << " band " << c.bandX << "," << c.bandY;
    EXPECT_EQ(capture.stream, firstBlock) << label;
    EXPECT_EQ(capture.stream.substr(0, c.start.size()), c.start) << label;
    EXPECT_EQ(capture.stream.substr(capture.stream.size() - 5), "\33*r0B") << label;
    Rows dithered;
    RasterOutput rowsOnly;
    rowsOnly.bitmapRow = [&](std::span<const std::uint8_t> row) {
      std::vector<std::uint8_t> r(row.begin(), row.end());
      while (!r.empty() && r.back() == 0) r.pop_back();
      dithered.emplace_back(std::move(r));
    };
    BandRasterState plain;
    RasterizeBand(band.At(c.bandX, c.bandY), {10, 20}, s, {}, plain, rowsOnly);
    EXPECT_EQ(capture.Decoded(s.compression), dithered) << label;
  }
}

TEST(RasterizeBandTest, BitmapOutputTakesTheRowsAndPlanesInsteadOfPcl) {
  TestBand band(10, 4);
  band.Set(9, 3, 0, 0, 0);
  Capture capture;
  std::vector<std::size_t> rowLengths;
  capture.output.bitmapRow = [&](std::span<const std::uint8_t> row) { rowLengths.push_back(row.size()); };
  int planePages = 0;
  capture.output.bitmapPlanes = [&](const PlanePageView& view) {
    ++planePages;
    EXPECT_EQ(view.rows, 4);
    EXPECT_EQ(view.rowBytes, 2u);
    EXPECT_EQ(view.planes[3][3 * 2 + 1], 0x40);
    EXPECT_EQ(view.planes[0][3 * 2 + 1], 0x00);
  };
  BandRasterState state;
  RasterizeBand(band.At(0, 0), {10, 4}, Spot(ModelId::W4), {}, state, capture.output);
  EXPECT_EQ(rowLengths, std::vector<std::size_t>(4, 2));
  RasterizeBand(band.At(0, 0), {10, 4}, Process(ModelId::W4), {}, state, capture.output);
  EXPECT_EQ(planePages, 1);
  EXPECT_EQ(capture.stream, "");
  EXPECT_TRUE(capture.planesBegun.empty());
}

TEST(GatherColumnTest, CopiesOneColumnEitherWay) {
  TestBand band(3, 4);
  for (int y = 0; y < 4; ++y) band.Set(1, y, std::uint8_t(y), std::uint8_t(10 + y), std::uint8_t(20 + y));
  std::vector<std::uint8_t> down(12), up(12);
  GatherColumnDown(band.At(0, 0), 1, down.data());
  GatherColumnUp(band.At(0, 0), 1, up.data());
  EXPECT_EQ(down, std::vector<std::uint8_t>({0, 10, 20, 1, 11, 21, 2, 12, 22, 3, 13, 23}));
  EXPECT_EQ(up, std::vector<std::uint8_t>({3, 13, 23, 2, 12, 22, 1, 11, 21, 0, 10, 20}));
}

TEST(RasterizeBandTest, EmptyBandsSendNothing) {
  TestBand band(4, 4);
  Capture capture;
  BandRasterState state;
  RasterBand none = band.At(0, 0);
  none.bits = nullptr;
  RasterizeBand(none, {4, 4}, Spot(), {}, state, capture.output);
  RasterBand flat = band.At(0, 0);
  flat.height = 0;
  RasterizeBand(flat, {4, 4}, Process(), {}, state, capture.output);
  RasterizeBand(band.At(0, 0), {0, 0}, Process(), {}, state, capture.output);
  EXPECT_EQ(capture.stream, "");
}

}  // namespace
}  // namespace qlgdi

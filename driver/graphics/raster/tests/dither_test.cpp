#include "driver/graphics/raster/dither.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "driver/graphics/raster/threshold_matrices.h"

namespace qlgdi {
namespace {

std::vector<std::uint8_t> Pixels(int count, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  std::vector<std::uint8_t> p;
  for (int i = 0; i < count; ++i) p.insert(p.end(), {r, g, b});
  return p;
}

bool Bit(const std::vector<std::uint8_t>& row, int k) { return (row[k / 8] >> (7 - k % 8)) & 1; }

int CountDots(const std::vector<std::uint8_t>& row, int count) {
  int n = 0;
  for (int k = 0; k < count; ++k) n += Bit(row, k);
  return n;
}

// One printer row of `count` pixels of one colour through the gray dither.
std::vector<std::uint8_t> GrayRow(const DitherMatrix& m, int brightness, int& sum, const std::vector<std::uint8_t>& px,
                                  int x, int y, unsigned flags) {
  const int count = int(px.size() / 3);
  std::vector<std::uint8_t> out((count + 7) / 8 + 1, 0xEE);
  const std::size_t n = DitherGrayRow(m, brightness, sum, out.data(), px.data(), count, x, y, flags);
  EXPECT_EQ(n, std::size_t(count + 7) / 8);
  EXPECT_EQ(out[n], 0xEE) << "wrote past the row";
  out.resize(n);
  return out;
}

std::vector<std::uint8_t> ColorRow(const ColorDither& d, const std::vector<std::uint8_t>& px, int x, int y,
                                   unsigned flags, InkPlane plane, DitherSteps steps = DitherSteps::Fastest,
                                   int count = -1) {
  if (count < 0) count = int(px.size() / 3);
  // Every plane is dithered in the same pass; the one asked for is kept. A byte past each plane
  // shows a write beyond the row.
  std::vector<std::uint8_t> planes[kInkPlaneCount];
  std::uint8_t* out[kInkPlaneCount];
  for (int p = 0; p < kInkPlaneCount; ++p) {
    planes[p].assign((count + 7) / 8 + 1, 0xEE);
    out[p] = planes[p].data();
  }
  const std::size_t n = DitherColorRow(d, out, px.data(), count, x, y, flags, steps);
  EXPECT_EQ(n, std::size_t(count + 7) / 8);
  for (const auto& plane : planes) EXPECT_EQ(plane[n], 0xEE) << "wrote past the row";
  planes[int(plane)].resize(n);
  return planes[int(plane)];
}

struct NamedSettings {
  std::string name;
  RasterSettings settings;
};

// Every gray-row choice of every build.
std::vector<NamedSettings> AllGraySettings() {
  std::vector<NamedSettings> all;
  for (ModelId model : {ModelId::K9, ModelId::A9, ModelId::W4, ModelId::A7}) {
    for (int pattern = 0; pattern <= 4; ++pattern) {
      for (int fine = 0; fine <= 1; ++fine) {
        RasterSettings s;
        s.model = model;
        s.ditherPattern = pattern;
        s.fineHalftone = fine;
        all.push_back({"model " + std::to_string(int(model)) + " pattern " + std::to_string(pattern) + " fine " +
                           std::to_string(fine),
                       s});
      }
    }
  }
  return all;
}

TEST(ThresholdMatricesTest, NoCellIsZeroAndEveryMatrixReachesFullInk) {
  struct Table {
    const char* name;
    const std::uint8_t* cells;
    int size;
  };
  const Table tables[] = {{"screen A", kScreenA, 64}, {"screen B", kScreenB, 64}, {"fine V", kFineV, 128},
                          {"fine H", kFineH, 128},    {"ordered 16", kOrdered16, 256}};
  for (const Table& t : tables) {
    int max = 0;
    for (int i = 0; i < t.size; ++i) {
      EXPECT_GT(t.cells[i], 0) << t.name << " cell " << i;
      max = std::max<int>(max, t.cells[i]);
    }
    EXPECT_EQ(max, 255) << t.name;
  }
  // Spot checks against the printed tables: corners and a middle cell of each.
  EXPECT_EQ(kScreenB[0], 255);
  EXPECT_EQ(kScreenB[63], 131);
  EXPECT_EQ(kScreenB[1 * 8 + 4], 1);
  EXPECT_EQ(kScreenA[5 * 8 + 4], 237);
  EXPECT_EQ(kFineV[3 * 8 + 1], 3);
  EXPECT_EQ(kFineV[15 * 8 + 7], 119);
  EXPECT_EQ(kFineH[6 * 16 + 3], 3);
  EXPECT_EQ(kFineH[7 * 16 + 15], 131);
  EXPECT_EQ(kOrdered16[15 * 16 + 0], 255);
  EXPECT_EQ(kOrdered16[11 * 16 + 4], 255);
  EXPECT_EQ(kOrdered16[15 * 16 + 15], 86);
}

TEST(MatrixChoiceTest, ByBuildPatternAndFineHalftone) {
  struct Case {
    ModelId model;
    int pattern, fine;
    unsigned flags;
    const std::uint8_t* gray;   // null: error threshold
    const std::uint8_t* color;
  };
  const Case cases[] = {
      {ModelId::K9, 0, 0, kDirPortrait, kScreenB, kScreenB},
      {ModelId::K9, 1, 0, kDirPortrait, kScreenB, kScreenB},
      {ModelId::K9, 3, 0, kDirPortrait, nullptr, kScreenB},
      {ModelId::K9, 3, 1, kDirPortrait, nullptr, kFineV},
      {ModelId::A9, 0, 1, kDirPortrait, kFineV, kFineV},
      {ModelId::A9, 2, 1, kDirClock90, kFineH, kFineH},
      {ModelId::K9, 0, 1, kDirClock270, kFineH, kFineH},
      {ModelId::W4, 0, 1, kDirPortrait, kFlatThreshold, kFlatThreshold},
      {ModelId::W4, 1, 0, kDirPortrait, kScreenA, kScreenA},
      {ModelId::W4, 2, 0, kDirPortrait, kScreenB, kScreenB},
      {ModelId::W4, 3, 0, kDirPortrait, nullptr, kOrdered16},
      {ModelId::W4, 4, 0, kDirPortrait, kFlatThreshold, kFlatThreshold},
      {ModelId::A7, 1, 0, kDirPortrait, kScreenA, kFlatThreshold},
      {ModelId::A7, 2, 0, kDirPortrait, kScreenB, kFlatThreshold},
      {ModelId::A7, 3, 1, kDirPortrait, nullptr, kFlatThreshold},
      {ModelId::A7, 0, 0, kDirPortrait, kFlatThreshold, kFlatThreshold},
  };
  for (const Case& c : cases) {
    RasterSettings s;
    s.model = c.model;
    s.ditherPattern = c.pattern;
    s.fineHalftone = c.fine;
    EXPECT_EQ(GrayDitherFor(s, c.flags).cells, c.gray) << int(c.model) << " " << c.pattern << " " << c.fine;
    EXPECT_EQ(ColorDitherFor(s, c.flags).cells, c.color) << int(c.model) << " " << c.pattern << " " << c.fine;
  }
  RasterSettings fine;
  fine.fineHalftone = 1;
  EXPECT_EQ(GrayDitherFor(fine, kDirPortrait).rows, 16);
  EXPECT_EQ(GrayDitherFor(fine, kDirPortrait).cols, 8);
  EXPECT_EQ(GrayDitherFor(fine, kDirClock90).rows, 8);
  EXPECT_EQ(GrayDitherFor(fine, kDirClock90).cols, 16);
}

TEST(GrayInkTest, WeightsAndInversion) {
  const std::uint8_t red[] = {255, 0, 0}, green[] = {0, 255, 0}, blue[] = {0, 0, 255}, gray[] = {128, 128, 128};
  EXPECT_EQ(GrayInk(red, kDirPortrait), 255 - 79);    // 5 * 255 / 16
  EXPECT_EQ(GrayInk(green, kDirPortrait), 255 - 143); // 9 * 255 / 16
  EXPECT_EQ(GrayInk(blue, kDirPortrait), 255 - 31);   // 2 * 255 / 16
  EXPECT_EQ(GrayInk(gray, kDirPortrait), 127);
  EXPECT_EQ(GrayInk(gray, 0), 128);
}

TEST(DitherGrayRowTest, WhiteNeverPrintsWithAnyPatternBrightnessOrDirection) {
  const auto white = Pixels(67, 255, 255, 255);
  const auto black = Pixels(40, 0, 0, 0);
  for (const auto& [name, s] : AllGraySettings()) {
    for (unsigned flags : {kDirPortrait, kDirClock90, kDirClock270}) {
      for (int brightness : {-128, -1, 0, 1, 64, 127, 128}) {
        const DitherMatrix m = GrayDitherFor(s, flags);
        int sum = 0;
        for (int y = 0; y < 16; ++y) {
          GrayRow(m, brightness, sum, black, 0, y, flags);  // drives the running sum up
          const auto row = GrayRow(m, brightness, sum, white, 3, y, flags);
          EXPECT_EQ(CountDots(row, 67), 0) << name << " brightness " << brightness << " flags " << flags;
        }
      }
    }
  }
}

TEST(DitherGrayRowTest, BlackAlwaysPrintsWithEveryPattern) {
  const auto black = Pixels(53, 0, 0, 0);
  for (const auto& [name, s] : AllGraySettings()) {
    for (unsigned flags : {kDirPortrait, kDirClock90, kDirClock270}) {
      const DitherMatrix m = GrayDitherFor(s, flags);
      int sum = 0;
      for (int y = 0; y < 16; ++y) {
        const auto row = GrayRow(m, 0, sum, black, y * 3, y, flags);
        EXPECT_EQ(CountDots(row, 53), 53) << name << " flags " << flags;
        EXPECT_EQ(row.back() & 0x07, 0) << "padding bits of the last byte";
      }
    }
  }
}

TEST(DitherGrayRowTest, BlackAndWhiteGroupsGiveTheDotsOfTheirPixelsOneByOne) {
  // Pure black and white in whole groups of eight take a short road; each pixel dithered on its
  // own (a row of one takes none) must give the same dot, whatever the brightness does to black.
  std::vector<std::uint8_t> px;
  for (int i = 0; i < 48; ++i) {
    const std::uint8_t v = (i * 7 % 5 < 2 || i >= 40) ? 0 : 255;
    px.insert(px.end(), {v, v, v});
  }
  for (const auto& [name, s] : AllGraySettings()) {
    for (unsigned flags : {kDirPortrait, kDirClock90, kDirClock270}) {
      const DitherMatrix m = GrayDitherFor(s, flags);
      if (m.errorThreshold()) continue;  // a running sum takes no short road
      for (int brightness : {-255, -128, -20, 0, 64}) {
        for (int y = 0; y < 4; ++y) {
          int sum = 0;
          const auto row = GrayRow(m, brightness, sum, px, 5, y, flags);
          for (int k = 0; k < 48; ++k) {
            const std::vector<std::uint8_t> one(px.begin() + 3 * k, px.begin() + 3 * k + 3);
            int single = 0;
            // A row runs along x or, on a turned page, down y.
            const bool alongRow = (flags & kDirAlongRow) != 0;
            const auto dot = GrayRow(m, brightness, single, one, alongRow ? 5 + k : 5, alongRow ? y : y + k, flags);
            EXPECT_EQ(Bit(row, k), Bit(dot, 0))
                << name << " flags " << flags << " brightness " << brightness << " pixel " << k;
          }
        }
      }
    }
  }
}

// Dots a flat gray gives over whole tiles of the matrix (32 x 32 covers every matrix used). Rows
// that step through matrix rows move on by x from row to row, as band columns do.
double Density(const DitherMatrix& m, int brightness, std::uint8_t level, unsigned flags) {
  const auto px = Pixels(32, level, level, level);
  const bool alongRow = (flags & kDirAlongRow) != 0;
  int sum = 0, dots = 0;
  for (int r = 0; r < 32; ++r)
    dots += CountDots(GrayRow(m, brightness, sum, px, alongRow ? 0 : r, alongRow ? r : 0, flags), 32);
  return dots / 1024.0;
}

TEST(DitherGrayRowTest, GrayLevelsGiveTheDotDensityOfTheirScreen) {
  // Dots over whole tiles for ink 64, 127 (mid gray) and 191. Screen A is the darker screen:
  // it already gives half the dots at a quarter of the ink.
  struct Expected {
    const std::uint8_t* cells;
    double quarter, half, threeQuarters;
  };
  const Expected expected[] = {
      {kScreenB, 0.266, 0.5, 0.734}, {kScreenA, 0.5, 0.75, 0.906}, {kFineV, 0.25, 0.5, 0.75},
      {kFineH, 0.25, 0.5, 0.75},     {nullptr, 0.25, 0.5, 0.75},
  };
  for (const auto& [name, s] : AllGraySettings()) {
    for (unsigned flags : {kDirPortrait, kDirClock90}) {
      const DitherMatrix m = GrayDitherFor(s, flags);
      if (m.cells == kFlatThreshold) continue;  // one threshold: all or nothing, checked below
      const Expected* e = nullptr;
      for (const Expected& candidate : expected)
        if (candidate.cells == m.cells) e = &candidate;
      ASSERT_NE(e, nullptr) << name;
      EXPECT_NEAR(Density(m, 0, 191, flags), e->quarter, 0.01) << name;
      EXPECT_NEAR(Density(m, 0, 128, flags), e->half, 0.01) << name;
      EXPECT_NEAR(Density(m, 0, 64, flags), e->threeQuarters, 0.01) << name;
      double previous = 0;
      for (int level = 255; level >= 0; level -= 5) {
        const double d = Density(m, 0, std::uint8_t(level), flags);
        EXPECT_GE(d, previous) << name << " level " << level;
        previous = d;
      }
      EXPECT_EQ(previous, 1.0) << name;
    }
  }
  RasterSettings flat;
  flat.model = ModelId::W4;
  const DitherMatrix m = GrayDitherFor(flat, kDirPortrait);
  EXPECT_EQ(Density(m, 0, 128, kDirPortrait), 0.0);  // ink 127
  EXPECT_EQ(Density(m, 0, 127, kDirPortrait), 1.0);  // ink 128
}

TEST(DitherGrayRowTest, BrightnessShiftsDensity) {
  for (const auto& [name, s] : AllGraySettings()) {
    const DitherMatrix m = GrayDitherFor(s, kDirPortrait);
    for (std::uint8_t level : {64, 128, 191}) {
      const double darker = Density(m, 64, level, kDirPortrait);
      const double normal = Density(m, 0, level, kDirPortrait);
      const double lighter = Density(m, -64, level, kDirPortrait);
      EXPECT_GE(darker, normal) << name;
      EXPECT_LE(lighter, normal) << name;
      if (m.cells != kFlatThreshold && level == 128) {
        EXPECT_GT(darker, normal + 0.1) << name << " level " << int(level);
        EXPECT_LT(lighter, normal - 0.1) << name << " level " << int(level);
      }
    }
    // Ink 127 plus 128 reaches every threshold; ink 128 minus 128 reaches none.
    EXPECT_EQ(Density(m, 128, 128, kDirPortrait), 1.0) << name;
    EXPECT_EQ(Density(m, -128, 127, kDirPortrait), 0.0) << name;
  }
}

TEST(DitherGrayRowTest, MatrixPhaseFollowsThePagePositionAndDirection) {
  // Ink 1 prints only where screen B holds 1: row 1 column 4 and row 5 column 0.
  RasterSettings s;  // K9: screen B
  const auto light = Pixels(16, 254, 254, 254);
  struct Case {
    int x, y;
    unsigned flags;
    std::vector<int> dots;
  };
  const Case cases[] = {
      {0, 1, kDirPortrait, {4, 12}},  // along the row: M[1][(0 + k) % 8]
      {0, 5, kDirPortrait, {0, 8}},
      {3, 1, kDirPortrait, {1, 9}},   // M[1][(3 + k) % 8] = 1 for k = 1
      {0, 0, kDirPortrait, {}},
      {4, 0, kDirClock90, {1, 9}},    // down the matrix: M[(0 + k) % 8][4]
      {0, 0, kDirClock90, {5, 13}},   // M[(0 + k) % 8][0] = 1 for k = 5
      {8, 3, kDirClock270, {2, 10}},  // M[(3 + k) % 8][0]
      {1, 0, kDirClock90, {}},
  };
  for (const Case& c : cases) {
    int sum = 0;
    const auto row = GrayRow(GrayDitherFor(s, c.flags), 0, sum, light, c.x, c.y, c.flags);
    std::vector<int> dots;
    for (int k = 0; k < 16; ++k)
      if (Bit(row, k)) dots.push_back(k);
    EXPECT_EQ(dots, c.dots) << c.x << "," << c.y << " flags " << c.flags;
  }
}

TEST(DitherGrayRowTest, ErrorThresholdSpreadsInkAndKeepsItsSumAcrossRows) {
  RasterSettings s;
  s.ditherPattern = 3;
  const DitherMatrix m = GrayDitherFor(s, kDirPortrait);
  ASSERT_TRUE(m.errorThreshold());
  // Ink 64 (gray 191): the sum reaches 128 every second pixel, then drops by 255.
  int sum = 0;
  const auto row = GrayRow(m, 0, sum, Pixels(8, 191, 191, 191), 0, 0, kDirPortrait);
  EXPECT_EQ(row[0], 0b01000100);  // sums 64, 128 dot (-127), -63, 1, 65, 129 dot (-126), -62, 2
  EXPECT_EQ(sum, 2);
  // Pixel by pixel in separate calls gives the same dots as one row.
  int split = 0;
  std::vector<std::uint8_t> bits;
  const auto px = Pixels(1, 100, 100, 100);
  int dots = 0;
  for (int k = 0; k < 255; ++k) dots += CountDots(GrayRow(m, 0, split, px, k, 0, kDirPortrait), 1);
  int whole = 0;
  EXPECT_EQ(CountDots(GrayRow(m, 0, whole, Pixels(255, 100, 100, 100), 0, 0, kDirPortrait), 255), dots);
  EXPECT_EQ(split, whole);
  EXPECT_EQ(dots, 155);  // ink 155 of 255 on 255 pixels
  // Black prints even after a long dark run, whatever the running sum.
  for (std::uint8_t level : {0, 1, 60, 128}) {
    int any = 0;
    GrayRow(m, 0, any, Pixels(37, level, level, level), 0, 0, kDirPortrait);
    EXPECT_EQ(CountDots(GrayRow(m, 0, any, Pixels(9, 0, 0, 0), 0, 0, kDirPortrait), 9), 9);
  }
}

TEST(PlaneInkTest, SeparationUcrAndBlackGeneration) {
  struct Case {
    std::uint8_t r, g, b;
    int kFormula, ucrOff;
    int y, m, c, k;
  };
  const Case cases[] = {
      {255, 255, 255, 0, 0, 0, 0, 0, 0},
      {255, 255, 255, 1, 1, 0, 0, 0, 0},
      {0, 255, 255, 0, 0, 0, 0, 255, 0},       // cyan
      {255, 0, 255, 0, 0, 0, 255, 0, 0},       // magenta
      {255, 255, 0, 0, 0, 255, 0, 0, 0},       // yellow
      {0, 0, 0, 0, 0, 0, 0, 0, 255},           // black, UCR on
      {0, 0, 0, 0, 1, 255, 255, 255, 255},     // black, UCR off
      {0, 0, 0, 1, 1, 255, 255, 255, 255},
      {0, 0, 0, 2, 1, 255, 255, 255, 255},
      {128, 128, 128, 0, 0, 0, 0, 0, 127},     // mid gray, UCR on: black only
      {128, 128, 128, 1, 0, 0, 0, 0, 127},     // UCR takes the gray for black whatever the formula
      {128, 128, 128, 0, 1, 127, 127, 127, 127},
      {128, 128, 128, 1, 1, 127, 127, 127, 31},  // 127^3 / 65025
      {128, 128, 128, 2, 1, 127, 127, 127, 0},   // 255 - 256 limited
      {100, 150, 200, 0, 0, 55, 105, 155, 55},
      {100, 150, 200, 1, 0, 55, 105, 155, 2},
      {100, 150, 200, 2, 0, 55, 105, 155, 0},
      {10, 20, 30, 1, 0, 225, 235, 245, 175},
      {10, 20, 30, 2, 0, 225, 235, 245, 195},
      {10, 20, 30, 7, 0, 225, 235, 245, 195},
  };
  for (const Case& c : cases) {
    const std::uint8_t px[] = {c.r, c.g, c.b};
    const ColorInk ink{c.kFormula, c.ucrOff};
    const auto label = testing::Message() << int(c.r) << "," << int(c.g) << "," << int(c.b) << " formula "
                                          << c.kFormula << " ucrOff " << c.ucrOff;
    EXPECT_EQ(PlaneInk(px, InkPlane::Yellow, ink), c.y) << label;
    EXPECT_EQ(PlaneInk(px, InkPlane::Magenta, ink), c.m) << label;
    EXPECT_EQ(PlaneInk(px, InkPlane::Cyan, ink), c.c) << label;
    EXPECT_EQ(PlaneInk(px, InkPlane::Black, ink), c.k) << label;
  }
}

// Dots of one plane over a 32 x 32 tile of one colour.
int PlaneDots(const ColorDither& d, std::uint8_t r, std::uint8_t g, std::uint8_t b, InkPlane plane, unsigned flags) {
  const auto px = Pixels(32, r, g, b);
  int dots = 0;
  for (int y = 0; y < 32; ++y) dots += CountDots(ColorRow(d, px, 0, y, flags, plane), 32);
  return dots;
}

std::vector<ColorDither> AllColorDithers() {
  std::vector<ColorDither> all;
  for (ModelId model : {ModelId::K9, ModelId::A9, ModelId::W4}) {
    for (int pattern = 0; pattern <= 4; ++pattern) {
      for (int fine = 0; fine <= 1; ++fine) {
        for (bool g : {false, true}) {
          RasterSettings s;
          s.model = model;
          s.ditherPattern = pattern;
          s.fineHalftone = fine;
          ColorDither d;
          d.matrix = ColorDitherFor(s, kDirPortrait);
          d.samePhase = g;
          all.push_back(d);
        }
      }
    }
  }
  return all;
}

TEST(DitherColorRowTest, WhiteNeverAndBlackAlwaysPrintsInEveryPlane) {
  constexpr InkPlane kPlanes[] = {InkPlane::Yellow, InkPlane::Magenta, InkPlane::Cyan, InkPlane::Black};
  for (ColorDither d : AllColorDithers()) {
    for (int brightness : {-128, 0, 128}) {
      d.brightness = brightness;
      for (InkPlane p : kPlanes) EXPECT_EQ(PlaneDots(d, 255, 255, 255, p, kDirPortrait), 0) << brightness;
    }
    d.brightness = 0;
    for (int ucrOff : {0, 1}) {
      d.ink.ucrOff = ucrOff;
      for (InkPlane p : kPlanes) {
        const int expected = (p == InkPlane::Black || ucrOff == 1) ? 1024 : 0;
        EXPECT_EQ(PlaneDots(d, 0, 0, 0, p, kDirClock90), expected) << int(p) << " ucrOff " << ucrOff;
      }
    }
    d.ink.ucrOff = 0;
    // Cyan prints in every cell of the cyan plane only; mid gray only in black.
    EXPECT_EQ(PlaneDots(d, 0, 255, 255, InkPlane::Cyan, kDirPortrait), 1024);
    EXPECT_EQ(PlaneDots(d, 0, 255, 255, InkPlane::Yellow, kDirPortrait), 0);
    EXPECT_EQ(PlaneDots(d, 0, 255, 255, InkPlane::Magenta, kDirPortrait), 0);
    EXPECT_EQ(PlaneDots(d, 0, 255, 255, InkPlane::Black, kDirPortrait), 0);
    for (InkPlane p : {InkPlane::Yellow, InkPlane::Magenta, InkPlane::Cyan})
      EXPECT_EQ(PlaneDots(d, 128, 128, 128, p, kDirPortrait), 0);
    EXPECT_GT(PlaneDots(d, 100, 100, 100, InkPlane::Black, kDirPortrait), 0);
  }
}

TEST(DitherGrayRowTest, WhiteRunsLeaveTheRunningSumAlone) {
  // With the error threshold, a row with white runs (starting inside and on byte boundaries)
  // prints its gray pixels exactly as the same row without the white pixels would, and ends with
  // the same running sum.
  RasterSettings s;
  s.ditherPattern = 3;
  const DitherMatrix m = GrayDitherFor(s, kDirPortrait);
  ASSERT_TRUE(m.errorThreshold());
  const std::vector<int> whiteRuns[] = {{}, {16}, {3, 8, 24}, {9, 0, 40}};
  for (const auto& runs : whiteRuns) {
    std::vector<std::uint8_t> withWhite, without;
    std::vector<int> grayAt;  // position of each gray pixel in the row with white
    for (std::size_t part = 0; part < 4; ++part) {
      for (int i = 0; i < 5; ++i) {
        const std::uint8_t v = std::uint8_t(90 + 30 * int(part) + 7 * i);
        grayAt.push_back(int(withWhite.size() / 3));
        withWhite.insert(withWhite.end(), {v, v, v});
        without.insert(without.end(), {v, v, v});
      }
      if (part < runs.size()) withWhite.insert(withWhite.end(), std::size_t(runs[part]) * 3, 255);
    }
    int sumWith = 17, sumWithout = 17;
    const auto rowWith = GrayRow(m, 0, sumWith, withWhite, 0, 0, kDirPortrait);
    const auto rowWithout = GrayRow(m, 0, sumWithout, without, 0, 0, kDirPortrait);
    EXPECT_EQ(sumWith, sumWithout);
    for (std::size_t i = 0; i < grayAt.size(); ++i) EXPECT_EQ(Bit(rowWith, grayAt[i]), Bit(rowWithout, int(i))) << i;
    EXPECT_EQ(CountDots(rowWith, int(withWhite.size() / 3)), CountDots(rowWithout, int(without.size() / 3)));
  }
}

// Rows of the kinds a label shows, each long enough for runs of several bytes: blank, solid,
// flat gray, text strokes, gray and colour runs of every length around a byte, and noise.
std::vector<std::pair<std::string, std::vector<std::uint8_t>>> LabelRows() {
  constexpr int kLength = 83;
  std::vector<std::pair<std::string, std::vector<std::uint8_t>>> rows;
  auto add = [&](std::string name, auto pixel) {
    std::vector<std::uint8_t> px;
    for (int i = 0; i < kLength; ++i) {
      const std::array<std::uint8_t, 3> p = pixel(i);
      px.insert(px.end(), p.begin(), p.end());
    }
    rows.emplace_back(std::move(name), std::move(px));
  };
  using P = std::array<std::uint8_t, 3>;
  add("white", [](int) { return P{255, 255, 255}; });
  add("black", [](int) { return P{0, 0, 0}; });
  add("gray", [](int) { return P{128, 128, 128}; });
  add("near white", [](int) { return P{254, 255, 255}; });
  add("text", [](int i) { return (i / 5) % 3 == 1 || i % 11 == 0 ? P{0, 0, 0} : P{255, 255, 255}; });
  add("runs", [](int i) {
    // Runs of 7, 8, 9, 15, 16, 17 and 24 pixels of white, black, grays and a colour in turn.
    static const int lengths[] = {7, 8, 9, 15, 16, 17, 24};
    static const P colours[] = {{255, 255, 255}, {0, 0, 0}, {60, 60, 60}, {200, 30, 90}, {250, 250, 250}};
    int at = i, run = 0;
    while (at >= lengths[run % 7]) at -= lengths[run++ % 7];
    return colours[run % 5];
  });
  add("one pixel a colour", [](int i) { return P{std::uint8_t(i * 3), std::uint8_t(i * 3 + 1), std::uint8_t(i * 3 + 2)}; });
  add("pixels differing in blue alone", [](int i) { return P{255, 255, std::uint8_t(i / 9 % 2 ? 0 : 255)}; });
  return rows;
}

TEST(DitherGrayRowTest, TheFastestStepsGiveTheDotsOfThePixelRule) {
  // Runs of one colour are made from the bytes of their first groups, black-and-white groups by
  // their pixels' colours: every row, from every start, of every length, at every phase, of
  // every matrix and of the running sum, must come out as the rule gives it pixel by pixel.
  const std::vector<std::pair<std::string, DitherMatrix>> matrices = {
      {"screen A", {kScreenA, 8, 8}},   {"screen B", {kScreenB, 8, 8}},
      {"fine V", {kFineV, 16, 8}},      {"fine H", {kFineH, 8, 16}},
      {"ordered 16", {kOrdered16, 16, 16}}, {"flat", {kFlatThreshold, 1, 1}},
      {"error threshold", {}}};
  for (const auto& [rowName, px] : LabelRows()) {
    const int length = int(px.size() / 3);
    for (const auto& [matrixName, m] : matrices) {
      for (unsigned flags : {kDirPortrait, kDirClock90, kDirClock270, kDirAlongRow, 0u}) {
        for (int brightness : {-255, -128, -20, 0, 64, 128}) {
          for (int start = 0; start < 17; ++start) {
            std::vector<int> counts = {1, 40, length - start};
            for (int c = 8; c <= 26; ++c) counts.push_back(c);  // runs ending at and around the row's end
            for (int count : counts) {
              const std::string where = rowName + ", " + matrixName + ", flags " + std::to_string(flags) +
                                        ", brightness " + std::to_string(brightness) + ", start " +
                                        std::to_string(start) + ", count " + std::to_string(count);
              const int x = 3 * start + count, y = 5 * start + 1;
              std::vector<std::uint8_t> fast((count + 7) / 8 + 1, 0xEE), rule = fast;
              int fastSum = 40 + start, ruleSum = fastSum;
              const std::uint8_t* from = px.data() + 3 * start;
              const std::size_t n = DitherGrayRow(m, brightness, fastSum, fast.data(), from, count, x, y, flags);
              const std::size_t r = DitherGrayRow(m, brightness, ruleSum, rule.data(), from, count, x, y, flags,
                                                  DitherSteps::OnePixel);
              ASSERT_EQ(n, r) << where;
              ASSERT_EQ(fast, rule) << where;
              ASSERT_EQ(fastSum, ruleSum) << where;
            }
          }
        }
      }
    }
  }
}

TEST(DitherColorRowTest, InkedPixelsAmongWhiteRunsKeepTheirPlaces) {
  // Black (black plane) and pure cyan (cyan plane) pixels between white runs that start and end
  // anywhere within the output bytes, and a short last byte: each inked pixel gets its dot and
  // nothing else does. The flat threshold prints every inked pixel.
  ColorDither d;
  RasterSettings s;
  s.model = ModelId::W4;
  d.matrix = ColorDitherFor(s, kDirPortrait);
  ASSERT_EQ(d.matrix.rows * d.matrix.cols, 1);
  const int count = 45;
  std::vector<std::uint8_t> px = Pixels(count, 255, 255, 255);
  const std::vector<int> black = {0, 9, 17, 30, 31, 44}, cyan = {12, 23, 24, 40};
  for (int k : black) std::fill_n(px.begin() + 3 * k, 3, 0);
  for (int k : cyan) px[3 * std::size_t(k)] = 0;
  for (auto [plane, expected] : {std::pair{InkPlane::Black, black}, std::pair{InkPlane::Cyan, cyan}}) {
    const auto row = ColorRow(d, px, 3, 5, kDirPortrait, plane);
    std::vector<int> dots;
    for (int k = 0; k < count; ++k)
      if (Bit(row, k)) dots.push_back(k);
    EXPECT_EQ(dots, expected) << int(plane);
  }
  for (InkPlane plane : {InkPlane::Yellow, InkPlane::Magenta})
    EXPECT_EQ(CountDots(ColorRow(d, px, 3, 5, kDirPortrait, plane), count), 0) << int(plane);
}

TEST(DitherColorRowTest, EveryDotFollowsTheRuleForItsPixel) {
  // Each plane's dot equals the rule for one pixel: some ink, and ink plus brightness (held to
  // 0..255) at least the cell the plane's phase reaches. Random pixels, many of them neutral and
  // some white runs, through every matrix (and one holding 0 and 255 cells), brightness, black
  // formula and UCR setting, in both reading directions, at page positions of every matrix phase
  // a group of eight can start at, in rows of whole groups and with a short last byte; stepping
  // eight pixels at a time (where the processor can) and one pixel at a time.
  constexpr int kShift[kInkPlaneCount][2] = {{1, 1}, {0, 7}, {7, 1}, {0, 0}};  // rows, columns
  std::uint8_t extremes[8 * 8];
  for (int i = 0; i < 64; ++i) extremes[i] = std::uint8_t(i % 3 == 0 ? 0 : i % 3 == 1 ? 255 : 4 * i);
  std::vector<ColorDither> dithers = AllColorDithers();
  ColorDither custom;
  custom.matrix = DitherMatrix{extremes, 8, 8};
  dithers.push_back(custom);
  std::uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, std::uint8_t(seed >> 16); };
  std::vector<std::uint8_t> px;
  for (int k = 0; k < 133; ++k) {
    const std::uint8_t r = next(), g = next(), b = next();
    if (k >= 16 && k < 32) px.insert(px.end(), {255, 255, 255});
    else if (r % 3 == 0) px.insert(px.end(), {g, g, g});
    else px.insert(px.end(), {r, g, b});
  }
  struct Row {
    int count, x, y;
  };
  const Row rows[] = {{61, 5, 11}, {133, 0, 0}, {64, 8, 3}, {7, 13, 6}, {8, 3, 14}};
  std::vector<DitherSteps> steps = {DitherSteps::OnePixel};
  if (VectorDitherAvailable()) steps.push_back(DitherSteps::Fastest);
  for (DitherSteps step : steps) {
    for (ColorDither d : dithers) {
      const DitherMatrix m = d.matrix.errorThreshold() ? DitherMatrix{kFlatThreshold, 1, 1} : d.matrix;
      for (unsigned flags : {kDirPortrait, kDirClock90}) {
        for (int brightness : {-128, -40, 0, 1, 128}) {
          for (int kFormula : {0, 1, 2}) {
            for (int ucrOff : {0, 1}) {
              d.brightness = brightness;
              d.ink = ColorInk{kFormula, ucrOff};
              for (const auto [count, x, y] : rows) {
                for (int p = 0; p < kInkPlaneCount; ++p) {
                  const auto row = ColorRow(d, px, x, y, flags, InkPlane(p), step, count);
                  const int shiftRows = d.samePhase ? 0 : kShift[p][0], shiftCols = d.samePhase ? 0 : kShift[p][1];
                  for (int k = 0; k < count; ++k) {
                    const bool alongRow = (flags & kDirAlongRow) != 0;
                    const int row0 = (y + shiftRows + (alongRow ? 0 : k)) % m.rows;
                    const int col0 = (x + shiftCols + (alongRow ? k : 0)) % m.cols;
                    const int ink = PlaneInk(&px[3 * std::size_t(k)], InkPlane(p), d.ink);
                    const bool dot = ink > 0 && std::clamp(ink + brightness, 0, 255) >= m.cells[row0 * m.cols + col0];
                    ASSERT_EQ(Bit(row, k), dot)
                        << "pixel " << k << " of " << count << " at " << x << "," << y << " plane " << p
                        << " brightness " << brightness << " formula " << kFormula << " ucrOff " << ucrOff << " flags "
                        << flags << " steps " << int(step);
                  }
                }
              }
            }
          }
        }
      }
    }
  }
}

TEST(DitherColorRowTest, EachPlaneReadsTheMatrixWithItsOwnPhase) {
  // Ink 1 in one plane prints only where screen B holds 1 (row 1 column 4, row 5 column 0),
  // seen through the plane's shift: yellow (1, 1), magenta (0, 7), cyan (7, 1), black (0, 0).
  ColorDither d;
  RasterSettings s;
  d.matrix = ColorDitherFor(s, kDirPortrait);
  struct Case {
    InkPlane plane;
    std::uint8_t r, g, b;
    int y;
    bool samePhase;
    std::vector<int> dots;
  };
  const Case cases[] = {
      {InkPlane::Yellow, 255, 255, 254, 0, false, {3, 11}},   // M[1][(k + 1) % 8]
      {InkPlane::Yellow, 255, 255, 254, 0, true, {}},
      {InkPlane::Yellow, 255, 255, 254, 1, true, {4, 12}},
      {InkPlane::Magenta, 255, 254, 255, 1, false, {5, 13}},  // M[1][(k + 7) % 8]
      {InkPlane::Cyan, 254, 255, 255, 2, false, {3, 11}},     // M[(2 + 7) % 8][(k + 1) % 8]
      {InkPlane::Cyan, 254, 255, 255, 2, true, {}},
      {InkPlane::Black, 254, 254, 254, 5, false, {0, 8}},
  };
  for (const Case& c : cases) {
    d.samePhase = c.samePhase;
    const auto row = ColorRow(d, Pixels(16, c.r, c.g, c.b), 0, c.y, kDirPortrait, c.plane);
    std::vector<int> dots;
    for (int k = 0; k < 16; ++k)
      if (Bit(row, k)) dots.push_back(k);
    EXPECT_EQ(dots, c.dots) << "plane " << int(c.plane) << " y " << c.y << " G " << c.samePhase;
  }
}

TEST(RasterSettingsTest, ReadFromTheDevmodeOfEachBuild) {
  // Built here to stay independent of the settings code's defaults.
  for (ModelId model : {ModelId::K9, ModelId::A9, ModelId::W4, ModelId::A7}) {
    const ModelTable& table = GetModelTable(model);
    std::vector<std::uint8_t> bytes(table.devmodeSize(), 0);
    ExtDMode ext(bytes, table);
    auto set = [&](ExtField f, int v) {
      if (ext.Has(f)) ext.Set(f, v);
    };
    set(ExtField::extOrientation, 2);
    set(ExtField::extRotate90, 0);
    set(ExtField::extSpotMode, 0);
    set(ExtField::extDitherPattern, 2);
    set(ExtField::extFineHalftone, 1);
    set(ExtField::extBrightness, -40);
    set(ExtField::extKFormula, 1);
    set(ExtField::extUcrOff, 1);
    set(ExtField::extColorModeG, 1);
    set(ExtField::extCompression, 3);
    set(ExtField::extIcmMethod, 3);
    set(ExtField::extAssignProfile, 1);
    const RasterSettings s = RasterSettings::FromExtDMode(ext);
    EXPECT_EQ(s.model, model);
    EXPECT_EQ(s.orientation, 2);
    EXPECT_EQ(s.rotate90, ext.Has(ExtField::extRotate90) ? 0 : 1);
    EXPECT_EQ(s.spotMode, ext.Has(ExtField::extSpotMode) ? 0 : 1);
    EXPECT_EQ(s.ditherPattern, ext.Has(ExtField::extDitherPattern) ? 2 : 0);
    EXPECT_EQ(s.brightness, ext.Has(ExtField::extBrightness) ? -40 : 0);
    EXPECT_EQ(s.compression, ext.Has(ExtField::extCompression) ? 3 : 1);
    EXPECT_EQ(s.fineHalftone, ext.Has(ExtField::extFineHalftone) ? 1 : 0);
    EXPECT_EQ(s.icmMethod, ext.Has(ExtField::extIcmMethod) ? 3 : 0);
  }
}

}  // namespace
}  // namespace qlgdi

// Page geometry, resolution, band limits and band layout of every model build.

#include <gtest/gtest.h>

#include <string>

#include "driver/graphics/device_settings.h"
#include "driver/graphics/page_flow.h"

namespace {

using F = ExtField;

// Expected results for one model and orientation. Sheet sizes in these tests are in tenths of a
// millimetre: 1000 across at 15.74 dots per mm gives 1574 dots.
struct GeometryCase {
  ModelId model;
  int orientation;
  int pdmDpi;  // 0: the model's default
  int width, height;       // printable, dots
  int originX, originY;    // dots
};

class Geometry : public testing::TestWithParam<GeometryCase> {};

// The margins come off both sides, 1100 - 100 = 1000 and 4100 - 100 = 4000, and landscape swaps
// the two results.
TEST_P(Geometry, SheetOf1100By4100WithMarginsOf50) {
  const GeometryCase& c = GetParam();
  const GraphicsModel& model = GetGraphicsModel(c.model);
  DevmodeRecord r(*model.settings);
  InitDefaultDevmode(r, nullptr, u"p");
  r.Set(F::extSheetWidth, 1100);
  r.Set(F::extSheetLength, 4100);
  for (F margin : {F::extCutMarginLeft, F::extCutMarginFront, F::extCutMarginRight, F::extCutMarginRear})
    r.Set(margin, 50);
  r.Set(F::extOrientation, c.orientation);
  r.Set(F::extOutputMode, 1);
  if (c.pdmDpi) {
    // `p` is a copy, so the changed resolution counts only once SetPdm has stored it. With 0 the
    // model's default is left as it is.
    PrivateDevMode p = r.pdm();
    p.pdmDpi = c.pdmDpi;
    r.SetPdm(p);
  }
  const PageGeometry g = ComputePageGeometry(r, model, c.orientation);
  EXPECT_EQ(g.printableWidth, c.orientation == 1 ? 1000 : 4000);
  EXPECT_EQ(g.printableHeight, c.orientation == 1 ? 4000 : 1000);
  EXPECT_EQ(g.printableWidthDots, c.width);
  EXPECT_EQ(g.printableHeightDots, c.height);
  // The origin is the 50-unit margin in dots: 5 mm at 15.74 dots is 78.7, rounded to 79, and at 16
  // dots exactly 80.
  EXPECT_EQ(g.originXDots, c.originX);
  EXPECT_EQ(g.originYDots, c.originY);
}

// The A7 case cuts fractions off instead of rounding: 1000 * 203 / 254 is 799.2 and gives 799,
// while 50 * 203 / 254 is 39.96 and gives 39.
INSTANTIATE_TEST_SUITE_P(
    Models, Geometry,
    testing::Values(
        // 16 dots per mm along the sheet, 15.74 across it.
        GeometryCase{ModelId::K9, 1, 0, 1574, 6400, 79, 80},
        GeometryCase{ModelId::A9, 1, 400, 1574, 6400, 79, 80},
        // Landscape: the sheet length runs horizontally.
        GeometryCase{ModelId::K9, 2, 0, 6400, 1574, 80, 79},
        // 8 dots per mm.
        GeometryCase{ModelId::K9, 1, 203, 800, 3200, 40, 40},
        GeometryCase{ModelId::A9, 1, 0, 800, 3200, 40, 40},
        GeometryCase{ModelId::W4, 1, 0, 1183, 4741, 59, 59},
        // value x dpi / 254 at 203 dots per inch.
        GeometryCase{ModelId::A7, 1, 0, 799, 3196, 39, 39}),
    [](const testing::TestParamInfo<GeometryCase>& info) { return "case" + std::to_string(info.index); });

// Holds the settings that the rule reads and the resolution expected from them. `row` is the index
// stored in the settings, which some cases expect to be overruled.
struct ResolutionCase {
  ModelId model;
  int outputMode;
  int appFlags;
  int imageCorrectB;
  int paperLength;
  int row;
  int dpi, diagonal;
};

class JobResolutionRule : public testing::TestWithParam<ResolutionCase> {};

TEST_P(JobResolutionRule, PicksTheRow) {
  const ResolutionCase& c = GetParam();
  const GraphicsModel& model = GetGraphicsModel(c.model);
  DevmodeRecord r(*model.settings);
  InitDefaultDevmode(r, nullptr, u"p");
  r.Set(F::extOutputMode, c.outputMode);
  r.Set(F::extAppFlags, c.appFlags);
  r.Set(F::extImageCorrectB, c.imageCorrectB);
  r.Set(F::extResolutionIndex, c.row);
  // The paper length is in the public part, which is read into a copy here and has to be written
  // back over the start of the record.
  plat::DevModePublic pub = r.publicPart();
  pub.dmPaperLength = static_cast<std::int16_t>(c.paperLength);
  pub.Write(r.devmode().first(plat::kDevModePublicSize));
  const Resolution res = JobResolution(r, model);
  EXPECT_EQ(res.x, c.dpi);
  EXPECT_EQ(res.y, c.dpi);
  // The diagonal is the resolution times the square root of 2 with the fraction cut off: 1016
  // gives 1436.8 and so 1436.
  EXPECT_EQ(res.diagonal, c.diagonal);
}

// The paper lengths come in pairs on either side of a step, such as 4095 and 4096, to pin down the
// exact limit. The steps show up with output mode 2 and imageCorrectB 3; mode 1 with 3, or mode 2
// with 0, takes the row of the settings.
INSTANTIATE_TEST_SUITE_P(
    Rows, JobResolutionRule,
    testing::Values(ResolutionCase{ModelId::K9, 2, 0, 3, 4095, 0, 1016, 1436},
                    ResolutionCase{ModelId::K9, 2, 0, 3, 4096, 0, 508, 718},
                    ResolutionCase{ModelId::K9, 2, 0, 3, 8191, 0, 508, 718},
                    ResolutionCase{ModelId::K9, 2, 0, 3, 8192, 0, 338, 478},
                    ResolutionCase{ModelId::A9, 2, 0, 3, 12311, 0, 338, 478},
                    ResolutionCase{ModelId::A9, 2, 0, 3, 12312, 0, 254, 359},
                    // Application cut jobs with flags 4 or 8 take row 0.
                    ResolutionCase{ModelId::K9, 2, 0x4, 3, 4095, 3, 400, 565},
                    ResolutionCase{ModelId::A9, 2, 0x8, 3, 4095, 3, 203, 287},
                    // Otherwise the resolution row of the settings.
                    ResolutionCase{ModelId::K9, 1, 0, 3, 4095, 2, 1016, 1436},
                    ResolutionCase{ModelId::A9, 1, 0, 0, 4095, 1, 406, 574},
                    ResolutionCase{ModelId::A7, 2, 0, 0, 4095, 3, 508, 718},
                    ResolutionCase{ModelId::K9, 2, 0, 0, 4095, 6, 127, 179},
                    // The W4 build has one resolution.
                    ResolutionCase{ModelId::W4, 2, 0, 3, 4095, 2, 300, 424}),
    [](const testing::TestParamInfo<ResolutionCase>& info) { return "case" + std::to_string(info.index); });

TEST(BandLimits, MinimumBandCountIsThe8MiBPiecesOfThePage) {
  // At 3 bytes per dot the page needs about 148.8 million bytes, or 17.7 pieces of 8 MiB, rounded
  // up to 18.
  EXPECT_EQ(MinimumBandCount(1575, 31496), 18);
  EXPECT_EQ(MinimumBandCount(1, 1), 1);
  // An empty page still gets one band.
  EXPECT_EQ(MinimumBandCount(0, 0), 1);
  // Counts beyond the bound saturate at it (the 9-bit count would wrap to a single band).
  EXPECT_EQ(MinimumBandCount(20000, 100000), 128);
  // The page comes to just under 2^34 bytes, which is 2048 pieces. The low nine bits of 2048 are
  // all 0, so this size shows whether the limit is applied before the count is narrowed.
  EXPECT_EQ(MinimumBandCount(4096, 4096 * 1024 / 3), 128);
}

// Direction 17 splits the page's height into bands; 18 and 34 split its width, from the left and
// from the right. Landscape takes 18 with extRotate90 set and 34 without it.
TEST(BandLimits, DirectionAndCountsFollowTheJob) {
  DevmodeRecord r(GetModelTable(ModelId::K9));
  InitDefaultDevmode(r, nullptr, u"p");
  PageGeometry g;
  g.printableWidthDots = 1575;
  g.printableHeightDots = 31496;
  r.Set(F::extOutputMode, 1);
  BandLimits b = ComputeBandLimits(r, g, 1);
  EXPECT_EQ(b.minCount, 18);
  EXPECT_EQ(b.maxCount, 128);
  EXPECT_EQ(b.direction, 17);
  EXPECT_EQ(b.widthMultiple, 4);
  EXPECT_EQ(b.heightMultiple, 1);
  r.Set(F::extRotate90, 1);
  EXPECT_EQ(ComputeBandLimits(r, g, 2).direction, 18);
  r.Set(F::extRotate90, 0);
  EXPECT_EQ(ComputeBandLimits(r, g, 2).direction, 34);
  // Cut jobs take the two words of the band parameter.
  r.Set(F::extOutputMode, 2);
  // The last argument picks the word of the parameter: word 0 is the minimum count and word 1 the
  // maximum. The 18 bands derived from the page size no longer apply.
  r.Set(F::extBandParam, 2, 0);
  r.Set(F::extBandParam, 5, 1);
  b = ComputeBandLimits(r, g, 1);
  EXPECT_EQ(b.minCount, 2);
  EXPECT_EQ(b.maxCount, 5);
}

// A device record with just what the band layout reads.
std::unique_ptr<PrinterPdev> LayoutDevice(int width, int height, int direction) {
  auto pdev = std::make_unique<PrinterPdev>();
  pdev->geometry.printableWidthDots = width;
  pdev->geometry.printableHeightDots = height;
  pdev->bandLimits = BandLimits{1, 128, 4, 1, direction, 0x2};
  return pdev;
}

// 1000 rows over 3 bands round up to 334 each. The last band keeps the full height of 334 but has
// only 1000 - 668 = 332 rows of content.
TEST(LayoutBands, HorizontalBandsSplitTheHeight) {
  auto pdev = LayoutDevice(101, 1000, 17);
  const BandLayout l = LayoutBands(*pdev, 3);
  EXPECT_EQ(l.stride, 304);  // 303 bytes rounded up to 4
  EXPECT_EQ(l.width, 101);
  EXPECT_EQ(l.height, 334);
  ASSERT_EQ(pdev->bands.count, 3);
  const int ys[] = {0, 334, 668}, contents[] = {334, 334, 332};
  for (int i = 0; i < 3; ++i) {
    const BandEntry& e = pdev->bandTable[i];
    EXPECT_EQ(e.x, 0);
    EXPECT_EQ(e.y, ys[i]);
    EXPECT_EQ(e.width, 101);
    EXPECT_EQ(e.height, 334);
    EXPECT_EQ(e.contentWidth, 101);
    EXPECT_EQ(e.contentHeight, contents[i]);
    EXPECT_EQ(e.stride, 304);
    EXPECT_EQ(e.flags, 1);
  }
  // The erase area covers a whole band, not just its content.
  EXPECT_EQ(pdev->bands.erase, (plat::Rect{0, 0, 101, 334}));
  EXPECT_EQ(pdev->bands.fullHeight, 1000);
}

// 1000 columns over 3 bands give 333 each, which covers 999, so the table ends up with one band
// more than was asked for. The stride is 333 * 3 = 999 bytes, rounded up to 1000.
TEST(LayoutBands, VerticalBandsFromTheLeftAndFromTheRight) {
  for (int direction : {18, 34}) {
    auto pdev = LayoutDevice(1000, 50, direction);
    const BandLayout l = LayoutBands(*pdev, 3);
    EXPECT_EQ(l.stride, 1000);
    EXPECT_EQ(l.width, 333);
    EXPECT_EQ(l.height, 50);
    // 333-dot bands leave one column for a fourth, narrower band.
    ASSERT_EQ(pdev->bands.count, 4);
    const int xs[] = {0, 333, 666, 999}, contents[] = {333, 333, 333, 1};
    for (int i = 0; i < 4; ++i) {
      // Direction 34 fills the table in reverse: slot 0 holds the band at x 999 and slot 3 the one
      // at x 0.
      const int slot = direction == 18 ? i : 3 - i;
      const BandEntry& e = pdev->bandTable[slot];
      EXPECT_EQ(e.x, xs[i]) << direction;
      EXPECT_EQ(e.y, 0);
      EXPECT_EQ(e.contentWidth, contents[i]);
      EXPECT_EQ(e.contentHeight, 50);
      EXPECT_EQ(e.height, 50);
    }
    // From the right: the first band reported is the rightmost one, the last is at x 0.
    EXPECT_EQ(pdev->bands.currentOrigin.x, direction == 18 ? 0 : 999);
  }
}

// Ten points at 400 dots per inch are 400 * 10 / 72 = 55.6 dots, rounded up to 56. In a LOGFONT a
// negative height asks for the character height rather than the cell height.
TEST(DefaultFonts, TenPointFontsOfTheResolution) {
  plat::LogFontW def, var, fix;
  BuildDefaultFonts(400, def, var, fix);
  EXPECT_EQ(def.lfHeight, -56);
  EXPECT_EQ(def.lfCharSet, 128);
  EXPECT_EQ(def.lfPitchAndFamily, 17);
  EXPECT_EQ(std::u16string(def.lfFaceName), u"\uFF2D\uFF33 \u660E\u671D");
  EXPECT_EQ(var.lfPitchAndFamily, 34);
  EXPECT_EQ(std::u16string(var.lfFaceName), u"Helvetica");
  EXPECT_EQ(fix.lfPitchAndFamily, 49);
  EXPECT_EQ(fix.lfCharSet, 0);
  EXPECT_EQ(std::u16string(fix.lfFaceName), u"Courier");
  EXPECT_EQ(fix.lfWeight, 400);
  BuildDefaultFonts(203, def, var, fix);
  // 203 * 10 / 72 is 28.2, so 29 shows that the height is rounded up, not to the nearest dot.
  EXPECT_EQ(def.lfHeight, -29);
}

}  // namespace

/*
 * Checks the preview's page arithmetic with fixed numbers: label length, strip count and output
 * mode by model bit, then the composite sheet with its strip divisions, then the margins of the
 * drawing area. The functions keep no state, so the rows of a table are independent and may be
 * reordered.
 */
#include "design/wizards/ghs/user_template_preview.h"

#include <gtest/gtest.h>

namespace {

constexpr ModelFlags Bit(int n) { return ModelFlags{1} << n; }

TEST(UserTemplatePreview, TheModelBoundsLengthStripsAndOutputMode) {
  // The same 2500 is cut to 2000 on bits 23 and 24 and to 1000 on bit 6, but passes on bit 4,
  // where only the general limit of 3000 applies. The short lengths test the minimum: 5 rises to
  // 10, and 20 rises to 30 on bit 24.
  const struct {
    ModelFlags model;
    int length, shown;
  } lengths[] = {
      {Bit(23), 2500, 2000}, {Bit(23), 5, 10},  {Bit(6), 2500, 1000},  {Bit(4), 2500, 2500}, {Bit(4), 3500, 3000},
      {Bit(24), 20, 30},     {Bit(24), 2500, 2000},
  };
  for (const auto& c : lengths) EXPECT_EQ(PreviewLabelLength(c.length, c.model), c.shown) << c.model << " " << c.length;
  EXPECT_EQ(PreviewStripCount(3, Bit(23)), 2);
  for (int bit : {0, 1, 2, 4, 9, 10}) {
    EXPECT_EQ(PreviewStripCount(3, Bit(bit)), 3) << bit;
    EXPECT_EQ(PreviewOutputMode(4, Bit(bit), true), 2) << bit;
  }
  EXPECT_EQ(PreviewOutputMode(1, Bit(11), false), 4);
  EXPECT_EQ(PreviewOutputMode(1, Bit(11), true), 1);
  // The cutter option is on here and changes nothing: it lifts the forced mode 4 for bit 11 only.
  EXPECT_EQ(PreviewOutputMode(1, Bit(19), true), 4);
  EXPECT_EQ(PreviewOutputMode(1, Bit(26), true), 4);
  EXPECT_EQ(PreviewOutputMode(2, Bit(23), false), 2);
}

TEST(UserTemplatePreview, StripsOverlapByTenMillimetresAndShowTheirDivisions) {
  // With the layout flag off the strip count is ignored: the sheet stays one tape wide and has no
  // divisions.
  const struct {
    bool layout;
    int strips, orientation;
    plat::Rect composite;
    std::vector<int> ends, starts;
  } cases[] = {
      {false, 2, 2, {0, 0, 3000, 500}, {}, {}},
      {true, 2, 2, {0, 0, 3000, 900}, {500}, {400}},
      {true, 3, 2, {0, 0, 3000, 1300}, {500, 900}, {400, 800}},
      {true, 2, 1, {0, 0, 900, 3000}, {500}, {400}},
      {false, 3, 1, {0, 0, 500, 3000}, {}, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PreviewCompositeRect(3000, 500, c.layout, c.strips, c.orientation), c.composite);
    const PreviewStripDivisions d = GetPreviewStripDivisions(500, c.layout, c.strips);
    EXPECT_EQ(d.ends, c.ends);
    EXPECT_EQ(d.starts, c.starts);
  }
}

TEST(UserTemplatePreview, TheDrawingAreaIsTwoThirdsAsDeepAsItIsLong) {
  EXPECT_EQ(PreviewMargins(400, 200, 2), (plat::Size{20, 10}));  // already flat enough
  // 400 x 400: the area is 360 long, so 240 deep: (400 - 40 - 240) / 2 + 20 = 80.
  EXPECT_EQ(PreviewMargins(400, 400, 2), (plat::Size{20, 80}));
  // Orientation 1 exchanges the two margins of the case before.
  EXPECT_EQ(PreviewMargins(400, 400, 1), (plat::Size{80, 20}));
  EXPECT_EQ(PreviewMargins(300, 500, 2), (plat::Size{15, 160}));  // (500 - 50 - 180) / 2 + 25
}

}  // namespace

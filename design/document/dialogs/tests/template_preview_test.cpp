// The template dialogs' preview arithmetic: what the bound model lets a page show, the sheet of
// overlapping strips with their joins, and the drawing area's margins.
#include "design/document/dialogs/template_preview.h"

#include <gtest/gtest.h>

namespace {

using namespace template_preview;

// Checks what a model flag makes of a requested length, strip count and output mode, and what page
// sizes, joins and margins follow from a Page. Bit(n) builds a mask with one flag, so each row
// shows that flag alone. A Page is filled as length, width, layout, strips and orientation, with
// ten units to the millimetre.
constexpr ModelFlags Bit(int n) { return ModelFlags{1} << n; }

TEST(TemplatePreview, TheModelBoundsLengthStripsAndOutputMode) {
  // Lengths are held to a range for each flag: bit 23 turns 2500 into 2000 and 5 into 10.
  const struct {
    ModelFlags model;
    int length, shown;
  } lengths[] = {
      {Bit(23), 2500, 2000}, {Bit(23), 5, 10},  {Bit(6), 2500, 1000},  {Bit(4), 2500, 2500}, {Bit(4), 3500, 3000},
      {Bit(24), 20, 30},     {Bit(24), 2500, 2000},
  };
  for (const auto& c : lengths) EXPECT_EQ(ShownLengthMm(c.length, c.model), c.shown) << c.model << " " << c.length;
  EXPECT_EQ(ShownStrips(3, Bit(23)), 2);
  for (int bit : {0, 1, 2, 4, 9, 10}) {
    EXPECT_EQ(ShownStrips(3, Bit(bit)), 3) << bit;
    EXPECT_EQ(ShownOutputMode(4, Bit(bit), true), 2) << bit;
  }
  // The last argument matters for bit 11, where it keeps mode 1; bits 19 and 26 give 4 even with
  // it set.
  EXPECT_EQ(ShownOutputMode(1, Bit(11), false), 4);
  EXPECT_EQ(ShownOutputMode(1, Bit(11), true), 1);
  EXPECT_EQ(ShownOutputMode(1, Bit(19), true), 4);
  EXPECT_EQ(ShownOutputMode(1, Bit(26), true), 4);
  EXPECT_EQ(ShownOutputMode(2, Bit(23), false), 2);
}

TEST(TemplatePreview, StripsOverlapByTenMillimetresAndShowTheirJoins) {
  constexpr plat::COLORREF kBlue = plat::RgbColor(0, 0, 255), kRed = plat::RgbColor(255, 0, 0);
  // Three strips of 500 start at 0, 400 and 800, so the extent is 3 x 500 - 2 x 100 = 1300. Blue
  // marks where a strip ends under the next, red where the next begins.
  const struct {
    int layout, strips, orientation;
    plat::Size extent;
    std::vector<std::pair<int, plat::COLORREF>> joins;
  } cases[] = {
      {0, 2, 2, {3000, 500}, {}},
      {1, 2, 2, {3000, 900}, {{500, kBlue}, {400, kRed}}},
      {1, 3, 2, {3000, 1300}, {{500, kBlue}, {900, kBlue}, {400, kRed}, {800, kRed}}},
      {1, 2, 1, {900, 3000}, {{500, kBlue}, {400, kRed}}},
      {0, 3, 1, {500, 3000}, {}},
  };
  for (const auto& c : cases) {
    const Page page{3000, 500, c.layout, c.strips, c.orientation};
    EXPECT_EQ(PageExtent(page), c.extent) << c.layout << c.strips << c.orientation;
    EXPECT_EQ(StripJoins(page), c.joins) << c.layout << c.strips << c.orientation;
  }
}

TEST(TemplatePreview, TheDrawingAreaIsTwoThirdsAsDeepAsItIsLong) {
  const auto margins = [](int w, int h, int orientation) {
    const Mapping m = MapPage({0, 0, w, h}, Page{3000, 500, 0, 2, orientation});
    return plat::Size{m.mx, m.my};
  };
  EXPECT_EQ(margins(400, 200, 2), (plat::Size{20, 10}));  // already flat enough
  // 400 x 400: the area is 360 long, so 240 deep: (400 - 40 - 240) / 2 + 20 = 80.
  EXPECT_EQ(margins(400, 400, 2), (plat::Size{20, 80}));
  EXPECT_EQ(margins(400, 400, 1), (plat::Size{80, 20}));
  // 300 / 20 = 15 on each side leaves 270, two thirds of which is 180.
  EXPECT_EQ(margins(300, 500, 2), (plat::Size{15, 160}));  // (500 - 50 - 180) / 2 + 25
}

}  // namespace

// The rules the bars follow, as tables: the start-up model choice, the colour-bar alignment per
// model, the swatches offered per model, the colour-list filter, the zoom slider's steps and the
// stored quick-access row.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "design/app/bar_rules.h"

namespace {

// Shifts a ModelFlags and not an int, because the models go up to bit 35 and one case uses bit 40.
constexpr ModelFlags Bit(int b) { return ModelFlags{1} << b; }

bool Has(const std::vector<unsigned>& v, unsigned id) { return std::find(v.begin(), v.end(), id) != v.end(); }

// Most cases install two or more models, and the winner shows which stands earlier in the priority
// list. The order is not numeric: 25 beats both 24 and 32, yet 32 beats 16.
TEST(StartupModel, FirstInstalledModelOfThePriorityListWins) {
  struct Case {
    ModelFlags found;
    // Each flag lifts one model: with k7 set, 12 wins over 35, and with a7 set, 11 does. Without
    // them 35 wins against 12.
    bool k7, a7;
    ModelFlags expected;
  } cases[] = {
      {0, false, false, 0},
      {Bit(22) | Bit(23), false, false, Bit(23)},
      {Bit(25) | Bit(24) | Bit(32), false, false, Bit(25)},
      {Bit(32) | Bit(16), false, false, Bit(32)},
      // 12 and 11 come early only with the built-in driver names.
      {Bit(12) | Bit(35), false, false, Bit(35)},
      {Bit(12) | Bit(35), true, false, Bit(12)},
      {Bit(11) | Bit(35), false, true, Bit(11)},
      {Bit(11) | Bit(12), false, false, Bit(12)},
      {Bit(11) | Bit(8), false, false, Bit(11)},
      {Bit(10) | Bit(4), false, false, Bit(10)},
      {Bit(14) | Bit(15), false, false, Bit(15)},
      {Bit(14), false, false, Bit(14)},
      // Bits past the last model carry none.
      {Bit(40), false, false, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ChooseStartupModel(c.found, c.k7, c.a7), c.expected) << std::hex << c.found << " k7 " << c.k7 << " a7 " << c.a7;
}

// In each row exactly one of the commands 32856 and 32857 is shown, and the process swatches are
// hidden just where it is 32857.
TEST(ColorBarAlignment, RowsPerModelKind) {
  struct Case {
    ModelFlags model;
    std::vector<unsigned> shown, hidden;
    bool hideProcess;
    // Samples, not full lists: indices that must be among the reset ones and indices that must not
    // be.
    std::vector<int> reset, kept;
  } cases[] = {
      // custom colours with process colours (bit 32)
      {Bit(32), {32856}, {32857}, false, {5, 6, 9, 27, 37}, {1, 10, 11, 26, 38}},
      // custom colours without (bit 30)
      {Bit(30), {32857}, {32856}, true, {5, 6, 9, 11, 37}, {4, 10, 38, 40}},
      {Bit(16), {32844, 32843, 32853, 32879, 32856}, {32845, 32855, 32857}, false, {5, 9}, {6, 10, 11, 40}},
      {Bit(24), {32844, 32843, 32853, 32879, 32856}, {32845, 32855, 32857}, false, {5, 9}, {6, 10}},
      {Bit(25), {32844, 32845, 32853, 32857}, {32843, 32855, 32879, 32856}, true, {5, 6, 9, 10, 11, 40}, {4, 7, 8}},
      {Bit(23), {32844, 32845, 32843, 32853, 32855, 32879, 32856}, {32857}, false, {27, 40}, {5, 9, 11, 26}},
      {Bit(22), {32844, 32845, 32843, 32853, 32855, 32879, 32857}, {32856}, true, {11, 40}, {1, 5, 9, 10}},
  };
  for (const Case& c : cases) {
    const ColorBarAlignment a = AlignColorBar(c.model);
    for (unsigned id : c.shown) EXPECT_TRUE(Has(a.shown, id)) << std::hex << c.model << " shows " << std::dec << id;
    for (unsigned id : c.hidden) EXPECT_TRUE(Has(a.hidden, id)) << std::hex << c.model << " hides " << std::dec << id;
    // The loops above prove that the listed ids are present; equal totals then prove that no
    // further id is shown or hidden. A new button therefore has to be added to each row.
    EXPECT_EQ(a.shown.size() + a.hidden.size(), c.shown.size() + c.hidden.size()) << std::hex << c.model;
    EXPECT_EQ(a.hideProcessSwatches, c.hideProcess) << std::hex << c.model;
    for (int i : c.reset) EXPECT_NE(std::find(a.resetIndices.begin(), a.resetIndices.end(), i), a.resetIndices.end()) << i;
    for (int i : c.kept) EXPECT_EQ(std::find(a.resetIndices.begin(), a.resetIndices.end(), i), a.resetIndices.end()) << i;
  }
}

TEST(ToolPane, SwatchesOfferedPerModel) {
  struct Case {
    ModelFlags model;
    SwatchOffer expected;
  } cases[] = {
      {Bit(16), {true, false, true, true, false, true, false}},
      {Bit(24), {true, false, true, true, false, true, false}},
      {Bit(25), {true, true, false, true, false, false, false}},
      {Bit(23), {true, true, true, true, true, true, false}},
      {Bit(11), {true, true, true, true, true, true, false}},
      // custom-colour models trade dark blue, dark green and gray for the custom colours
      {Bit(30), {true, false, false, true, false, true, true}},
      {Bit(32), {true, false, false, true, false, true, true}},
  };
  for (const Case& c : cases) {
    const SwatchOffer o = OfferedSwatches(c.model);
    const SwatchOffer& e = c.expected;
    // Flattening both offers into vectors of the same field order compares them in one go and
    // prints all the flags when they differ.
    EXPECT_EQ(std::vector<bool>({o.white, o.darkBlue, o.darkGreen, o.green, o.gray, o.orange, o.custom}),
              std::vector<bool>({e.white, e.darkBlue, e.darkGreen, e.green, e.gray, e.orange, e.custom}))
        << std::hex << c.model;
  }
}

TEST(ColorList, FilterPerModel) {
  CTavikApp& app = theApp();
  // Fills the table of the process-wide application object. The first colour becomes item 0, the
  // tape, and the last three become the custom colours, items 38 to 40.
  app.FillColorTable(RGB(250, 250, 240), {}, {RGB(1, 2, 3), RGB(4, 5, 6), RGB(7, 8, 9)});
  struct Case {
    ModelFlags model;
    std::vector<int> indices;
    // A colour index, whereas the last field is a row of the filtered list. For bit 16, the
    // colours 5, 9 and 38 drop out of the list, and colour 10 is found in row 1.
    int select;
    std::vector<int> listed;
    // Row 0 is taken when the wanted colour is not listed, as with colour 7 for bit 23; -1 means
    // that the list is empty.
    int selected;
  } cases[] = {
      {Bit(30), {5, 6, 9, 38}, 38, {38}, 0},
      {Bit(25), {6, 9, 10}, 6, {}, -1},
      {Bit(16), {1, 5, 9, 10, 38}, 10, {1, 10}, 1},
      {Bit(23), {0, 1, 4, 38, 39}, 7, {0, 1, 4}, 0},
      {Bit(32), {0, 2, 39, 40}, 40, {0, 2, 39, 40}, 3},
  };
  for (const Case& c : cases) {
    // A value no case expects, so a call that leaves the selection unset is noticed.
    int selected = 99;
    const auto items = FilterColorList(app, c.model, c.indices, c.select, &selected);
    std::vector<int> listed;
    for (const auto& i : items) listed.push_back(i.index);
    EXPECT_EQ(listed, c.listed) << std::hex << c.model;
    EXPECT_EQ(selected, c.selected) << std::hex << c.model;
  }
  // Names and colours: the tape is named, the custom colours are named on their models, white is
  // always white.
  app.m_colorTable[4] = RGB(10, 10, 10);
  const int indices[] = {0, 4, 38, 40};
  // The selected row is optional: a caller that does not need it passes null.
  const auto items = FilterColorList(app, Bit(30), indices, 0, nullptr);
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0].nameId, 34055u);
  EXPECT_EQ(items[0].color, RGB(250, 250, 240));
  // Item 4 comes back as pure white although its table entry was just set to 10, 10, 10.
  EXPECT_EQ(items[1].color, RGB(255, 255, 255));
  // An id of 0 stands for an item without a name.
  EXPECT_EQ(items[1].nameId, 0u);
  EXPECT_EQ(items[2].nameId, 43278u);
  EXPECT_EQ(items[2].color, RGB(1, 2, 3));
  EXPECT_EQ(items[3].nameId, 43280u);
}

// For the fixed items the index alone decides, even with colour 0. For the custom ones, 38 to 40,
// the colour does: one channel below 128 is enough, so 127, 200, 200 gives true and 128 in all
// three gives false.
TEST(ColorList, NameColourOnDarkItems) {
  struct Case {
    int index;
    COLORREF color;
    bool windowColor;
  } cases[] = {
      {28, 0, true},  {30, 0, true},  {33, 0, true},  {35, 0, true}, {31, 0, false}, {1, 0, false},
      {38, RGB(255, 255, 0), true}, {39, RGB(200, 200, 200), false}, {40, RGB(128, 128, 128), false},
      {40, RGB(127, 200, 200), true},
  };
  for (const Case& c : cases) EXPECT_EQ(ColorItemNameUsesWindowColor(c.index, c.color), c.windowColor) << c.index;
}

// Ten slider positions share one zoom step: 70 to 79 all mean 400, and only 80 reaches 800.
TEST(ZoomSlider, PositionsAndZooms) {
  struct Case {
    int position, zoom;
  } cases[] = {{0, 10}, {9, 10}, {10, 25}, {19, 25}, {20, 50}, {30, 75}, {40, 100}, {49, 100},
               {50, 150}, {60, 200}, {70, 400}, {79, 400}, {80, 800}};
  for (const Case& c : cases) EXPECT_EQ(ZoomOfSliderPosition(c.position), c.zoom) << c.position;
  // The way back gives the first position of a step, so 49 turns into zoom 100 and then into 40. A
  // zoom that is no step, such as 33, goes to the last position.
  struct Back {
    int zoom, position;
  } back[] = {{10, 0}, {25, 10}, {50, 20}, {75, 30}, {100, 40}, {150, 50}, {200, 60}, {400, 70}, {800, 80}, {33, 80}};
  for (const Back& b : back) EXPECT_EQ(SliderPositionOfZoom(b.zoom), b.position) << b.zoom;
}

// Builds a stored row: four bytes for each id, lowest first, then the 16-bit sum of those bytes.
// For 57603, 57643 and 33066 the bytes add up to 228 + 268 + 171 = 667, stored as 9B 02, which
// makes 14 bytes in all.
std::vector<std::uint8_t> Stored(std::vector<std::uint32_t> ids, int checksumDelta = 0, int extraBytes = 0) {
  std::vector<std::uint8_t> bytes;
  unsigned sum = 0;
  for (std::uint32_t id : ids)
    for (int k = 0; k < 4; ++k) {
      bytes.push_back(std::uint8_t(id >> (8 * k)));
      sum += bytes.back();
    }
  // A delta of -1 becomes a huge unsigned number, but the addition wraps and the mask leaves the
  // sum less one.
  sum = (sum + unsigned(checksumDelta)) & 0xFFFF;
  bytes.push_back(std::uint8_t(sum));
  bytes.push_back(std::uint8_t(sum >> 8));
  bytes.resize(bytes.size() + std::size_t(extraBytes), 0);
  return bytes;
}

// A row is accepted only if it has exactly 4 * count + 2 bytes and the right sum. An empty row
// still needs its two checksum bytes, so two zeros pass and no bytes at all do not. Four times the
// huge count is 2 to the power 32, which no longer fits in 32 bits, and it must be refused too.
TEST(QuickAccessState, SizeAndChecksumDecide) {
  const std::vector<std::uint32_t> ids = {57603, 57643, 33066};
  struct Case {
    const char* what;
    std::uint32_t count;
    std::vector<std::uint8_t> bytes;
    bool accepted;
  } cases[] = {
      {"well formed", 3, Stored(ids), true},
      {"4N + 1 bytes", 3, [] { auto b = Stored({57603, 57643, 33066}); b.pop_back(); return b; }(), false},
      {"4N + 3 bytes", 3, Stored(ids, 0, 1), false},
      {"checksum one over", 3, Stored(ids, 1), false},
      {"checksum one under", 3, Stored(ids, -1), false},
      {"count larger than the value", 4, Stored(ids), false},
      {"count smaller than the value", 2, Stored(ids), false},
      {"empty row", 0, {0, 0}, true},
      {"empty row with a bad sum", 0, {1, 0}, false},
      {"nothing stored", 0, {}, false},
      {"huge count", 0x40000000u, Stored(ids), false},
  };
  for (const Case& c : cases) {
    // An empty optional means refused, which is different from an accepted row without ids.
    const auto parsed = ParseQuickAccessState(c.count, c.bytes);
    EXPECT_EQ(parsed.has_value(), c.accepted) << c.what;
  }
  EXPECT_EQ(*ParseQuickAccessState(3, Stored(ids)), ids);
  EXPECT_TRUE(ParseQuickAccessState(0, std::vector<std::uint8_t>{0, 0})->empty());
  // The sum runs over unsigned bytes and wraps at 16 bits.
  const std::vector<std::uint32_t> big(300, 0xFFFFFFFFu);
  // The sum is 1200 bytes of 255, or 306000, which leaves 43856 after wrapping at 65536. A parser
  // that took the bytes as signed or kept a wider sum would refuse this row.
  EXPECT_EQ(*ParseQuickAccessState(300, Stored(big)), big);
}

// The cut-shape bar is withheld for models 3, 14 and 15, alone or together.
TEST(BarCommands, CutShapeBarAndColorBarRules) {
  struct Case {
    ModelFlags model;
    bool offered;
  } cases[] = {{Bit(3), false}, {Bit(14), false}, {Bit(15), false}, {Bit(3) | Bit(14) | Bit(15), false},
               {Bit(0), true}, {Bit(23), true}, {Bit(32), true}, {Bit(35), true}};
  for (const Case& c : cases) EXPECT_EQ(OffersCutShapeBar(c.model), c.offered) << std::hex << c.model;
  // Walks the modes 0 to 6, so that the disabled ones around 1 and 4 are checked as well.
  for (int mode = 0; mode <= 6; ++mode) EXPECT_EQ(ColorBarCommandEnabled(mode), mode == 1 || mode == 4) << mode;
}

}  // namespace

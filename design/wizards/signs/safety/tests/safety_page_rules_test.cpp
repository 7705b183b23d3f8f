#include "design/wizards/signs/safety/safety_page_rules.h"

#include <gtest/gtest.h>

#include "design/wizards/signs/safety/safety_layout_sizes.h"
#include "platform/base/text.h"

namespace {

std::string Utf8(const std::u16string& s) { return plat::ToUtf8(s); }

TEST(SafetyPageRulesTest, MillimetreTextsRoundToTenthsHalfAwayFromZero) {
  struct Case {
    std::u16string_view text;
    std::optional<double> tenths;
  };
  for (const Case& c : {Case{u"12.34", 123}, Case{u"12.35", 124}, Case{u"-1.25", -13}, Case{u" 7", 70},
                        Case{u"150mm", 1500}, Case{u"abc", 0}, Case{u"", std::nullopt}})
    EXPECT_EQ(TenthsFromText(c.text), c.tenths) << Utf8(std::u16string(c.text));
  EXPECT_EQ(IntTenthsFromText(u"3000000000"), std::nullopt) << "beyond an int32: no value";
  EXPECT_EQ(IntTenthsFromText(u"214748364.6"), 2147483646) << "the largest value taken";
  EXPECT_EQ(IntTenthsFromText(u"214748364.7"), std::nullopt);
  EXPECT_EQ(Utf8(MillimetreText(450)), "45.0");
}

TEST(SafetyPageRulesTest, TheMarkingStripeValueRunsFrom1To500Millimetres) {
  struct Case {
    std::u16string_view text;
    bool accepted;
  };
  for (const Case& c : {Case{u"0.9", false}, Case{u"1.0", true}, Case{u"500.0", true}, Case{u"500.1", false},
                        Case{u"0.95", true}, Case{u"", false}, Case{u"9999999999", false}}) {
    SafetyMarkingLayout layout;
    const std::optional<int> value = IntTenthsFromText(c.text);
    EXPECT_EQ(value && layout.SetStripeValue(*value), c.accepted) << Utf8(std::u16string(c.text));
    EXPECT_EQ(layout.GetStripeValue(), c.accepted ? *value : 450) << Utf8(std::u16string(c.text));
  }
}

TEST(SafetyPageRulesTest, ACellCountIsTheLeadingIntegerFrom1To100) {
  struct Case {
    std::u16string_view text;
    std::optional<int> count;
  };
  for (const Case& c : {Case{u"12abc", 12}, Case{u" +5", 5}, Case{u"1", 1}, Case{u"100", 100}, Case{u"0", std::nullopt},
                        Case{u"101", std::nullopt}, Case{u"abc", std::nullopt}, Case{u"", std::nullopt},
                        Case{u"-3", std::nullopt}, Case{u"99999999999", std::nullopt}})
    EXPECT_EQ(ParseCellCount(c.text), c.count) << Utf8(std::u16string(c.text));
}

TEST(SafetyPageRulesTest, TheSymbolSizeBoxesKeepTheTemplatesProportion) {
  EXPECT_EQ(Utf8(WidthTextForHeight(u"90", 1.5)), "60.0");
  EXPECT_EQ(Utf8(HeightTextForWidth(u"60", 1.5)), "90.0");
  EXPECT_EQ(Utf8(WidthTextForHeight(u"100", 0.75)), "133.3");
  EXPECT_EQ(Utf8(WidthTextForHeight(u"", 1.5)), "") << "an empty box leaves the other alone";
  EXPECT_EQ(Utf8(WidthTextForHeight(u"90", 0.0)), "") << "an unsized template has no proportion";
  struct Case {
    std::u16string_view text;
    std::optional<int> height;
  };
  for (const Case& c : {Case{u"90.04", 900}, Case{u"90.05", 901}, Case{u"90.1", 901}, Case{u"50", 500},
                        Case{u"x", 0}, Case{u"", std::nullopt}})
    EXPECT_EQ(SymbolHeightFromText(c.text), c.height) << Utf8(std::u16string(c.text));
}

TEST(SafetyPageRulesTest, OutlineLineWidthsRunFrom02To50Millimetres) {
  struct Case {
    std::u16string_view text;
    std::optional<int> width;
  };
  for (const Case& c : {Case{u"0.2", 2}, Case{u"5.0", 50}, Case{u"0.1", std::nullopt}, Case{u"5.1", std::nullopt},
                        Case{u"0.25", 3}, Case{u"abc", std::nullopt}, Case{u"-1", std::nullopt},
                        Case{u"70000", std::nullopt}})
    EXPECT_EQ(OutlineLineWidthFromText(c.text), c.width) << Utf8(std::u16string(c.text));
  // Every width the list can show is taken as itself, none a tenth short.
  for (int tenths = 2; tenths <= 50; ++tenths)
    EXPECT_EQ(OutlineLineWidthFromText(plat::Format(u"%.1f", tenths / 10.0)), tenths) << tenths;
}

TEST(SafetyPageRulesTest, SearchPatternsNameCategoryLinesArrangementAndPosition) {
  struct Case {
    int category, lines, arrangement, position;
    std::u16string_view pattern;
  };
  for (const Case& c : {
           Case{1, 1, 2, 1, u"*[SMBL_PROH]禁止_[S]*[A]横_[P]上(左)_[T]1_[TYPE]M_*.lsb"},
           Case{0, 0, 2, 3, u"*[SMBL_*]*_[S]*[A]*_[P]*[T]0_[TYPE]M_*.lsb"},
           Case{5, 2, 1, 3, u"*[SMBL_FIRE]防火_[S]*[A]縦_[P]下(右)_[T]2_[TYPE]M_*.lsb"},
           Case{3, 7, 0, 2, u"*[SMBL_WARN]注意_[S]*[A]*_[P]中_[T]*_[TYPE]M_*.lsb"},
           Case{6, 1, 0, 0, u"*[SMBL_*]*_[S]*[A]*_[P]*_[T]1_[TYPE]M_*.lsb"},
       })
    EXPECT_EQ(Utf8(BuildSafetySearchPattern(c.category, c.lines, c.arrangement, c.position)),
              Utf8(std::u16string(c.pattern)));
  EXPECT_EQ(TextLineScans(0), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(TextLineScans(1), (std::vector<int>{2}));
  EXPECT_EQ(TextLineScans(2), (std::vector<int>{1}));
  EXPECT_EQ(TextLineScans(3), (std::vector<int>{0}));
  for (int choice : {1, 2, 3, 4, 5}) EXPECT_EQ(CategoryCodeFromChoice(choice), choice - 1);
  for (int choice : {0, 6, -1}) EXPECT_EQ(CategoryCodeFromChoice(choice), 9);
}

TEST(SafetyPageRulesTest, TheGridScrollsByHundredUnitsARow) {
  SafetyPreviewGrid grid;
  EXPECT_TRUE(grid.Fill(9));
  EXPECT_EQ(grid.scrollMaximum, 100) << "nine templates in 2 x 4: five rows, one more than shown";
  EXPECT_EQ(grid.topRow, 1);
  EXPECT_FALSE(grid.Fill(8));
  EXPECT_EQ(grid.scrollMaximum, 0);
  EXPECT_FALSE(grid.Fill(0));
  EXPECT_EQ(grid.topRow, 0);

  for (auto [position, row] : {std::pair{0, 1}, {50, 1}, {51, 2}, {150, 2}, {151, 3}, {250, 3}, {251, 4}})
    EXPECT_EQ(SafetyPreviewGrid::TopRowForPosition(position), row) << position;
  EXPECT_EQ(SafetyPreviewGrid::PositionOfRow(1), 1);
  EXPECT_EQ(SafetyPreviewGrid::PositionOfRow(3), 200);

  grid.Fill(13);  // seven rows: maximum 300
  using G = SafetyPreviewGrid;
  struct Case {
    G::Request request;
    int position, thumb;
    G::Scroll expected;
  };
  for (const Case& c : {Case{G::kLineUp, 150, 0, {1, 1, true}}, Case{G::kPageUp, 40, 0, {1, 1, true}},
                        Case{G::kLineDown, 100, 0, {200, 3, true}}, Case{G::kPageDown, 250, 0, {300, 4, true}},
                        Case{G::kThumbTrack, 1, 151, {151, 3, false}}, Case{G::kThumbPosition, 1, 149, {149, 2, false}},
                        Case{G::kTop, 200, 0, {0, 1, false}}, Case{G::kBottom, 1, 0, {300, 4, false}},
                        Case{G::kEndScroll, 149, 0, {100, 2, true}}}) {
    const G::Scroll s = grid.ScrollBy(c.request, c.position, c.thumb);
    EXPECT_EQ(s.position, c.expected.position) << c.request;
    EXPECT_EQ(s.topRow, c.expected.topRow) << c.request;
    EXPECT_EQ(s.snap, c.expected.snap) << c.request;
  }
}

TEST(SafetyPageRulesTest, ACellsSharedEdgeHitsTheLowerColumnAndTheUpperRow) {
  SafetyPreviewGrid grid;  // 2 x 4
  const plat::Rect area{10, 20, 110, 220};  // cells 50 x 50, each one wider and higher
  struct Case {
    plat::Point point;
    int cell;
  };
  for (const Case& c : {Case{{10, 20}, 1}, Case{{60, 20}, 1}, Case{{61, 20}, 2}, Case{{10, 70}, 1}, Case{{10, 71}, 3},
                        Case{{109, 219}, 8}, Case{{110, 100}, 0}, Case{{9, 100}, 0}})
    EXPECT_EQ(grid.HitTestCell(area, c.point, 5), c.cell) << c.point.x << "," << c.point.y;
  EXPECT_EQ(grid.HitTestCell(area, {20, 30}, 0), 0) << "nothing found, nothing hit";
}

TEST(SafetyPageRulesTest, TheSelectionFollowsTheListRowIntoTheGrid) {
  struct Case {
    int topRow, selected, row;
    bool scrolling;
    SafetyPreviewGrid::Shown shown;
    int newTop, newSelected;
  };
  using G = SafetyPreviewGrid;
  for (const Case& c : {Case{1, 1, 9, false, G::kGridMoved, 2, 8}, Case{1, 1, 8, false, G::kGridMoved, 2, 7},
                        Case{1, 1, 3, false, G::kCellMoved, 1, 4}, Case{2, 1, 7, false, G::kCellMoved, 2, 6},
                        Case{1, 5, 3, true, G::kUnchanged, 1, 5}, Case{3, 2, 1, false, G::kGridMoved, 1, 2},
                        Case{3, 2, 2, false, G::kGridMoved, 2, 1}}) {
    SafetyPreviewGrid grid;
    grid.topRow = c.topRow;
    grid.selectedCell = c.selected;
    EXPECT_EQ(grid.ShowRow(c.row, c.scrolling), c.shown) << c.row;
    EXPECT_EQ(grid.topRow, c.newTop) << c.row;
    EXPECT_EQ(grid.selectedCell, c.newSelected) << c.row;
  }
}

TEST(SafetyPageRulesTest, ScrollingToTheEndKeepsTheSelectionOnItsTemplate) {
  struct Case {
    int templates, selected, after;
  };
  // Top row 2 of a 2 x 4 grid: m = templates - 8.
  for (const Case& c : {Case{9, 8, 6}, Case{9, 7, 5}, Case{9, 6, 4}, Case{9, 5, 5}, Case{10, 8, 6}, Case{10, 7, 5},
                        Case{10, 6, 6}, Case{11, 8, 6}, Case{11, 7, 7}, Case{12, 8, 8}}) {
    SafetyPreviewGrid grid;
    grid.topRow = 2;
    grid.selectedCell = c.selected;
    grid.FollowScrollNearEnd(c.templates);
    EXPECT_EQ(grid.selectedCell, c.after) << c.templates << " templates, cell " << c.selected;
  }
}

TEST(SafetyPageRulesTest, GridChoicesGiveOneByTwoTwoByFourAndFourByEight) {
  for (auto [choice, columns, rows] : {std::tuple{0, 1, 2}, {1, 1, 2}, {2, 2, 4}, {3, 4, 8}}) {
    SafetyPreviewGrid grid;
    grid.SetGridChoice(choice);
    EXPECT_EQ(grid.columns, columns) << choice;
    EXPECT_EQ(grid.rows, rows) << choice;
  }
}

}  // namespace

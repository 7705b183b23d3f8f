// The sheet pages of a label setup print: page counts and lengths in each layout mode and
// orientation, the labels each page holds, the split of a one-page layout longer than the model
// prints, and the value each label shows.

#include <vector>

#include <gtest/gtest.h>

#include "design/view/label_setup_pages.h"

namespace {

constexpr ModelFlags Bit(int b) { return ModelFlags{1} << b; }
const ModelFlags kK9 = Bit(23);  // pages up to 2000 mm
const ModelFlags kLong = Bit(1);  // pages up to 3000 mm

// 2 columns x 3 rows of 40 x 30 mm labels, 2 mm across and 3 mm down between them.
LabelSheetGrid Sheet(int orientation) {
  LabelSheetGrid g;
  g.columns = 2;
  g.rows = 3;
  g.labelWidth = 400;
  g.labelHeight = 300;
  g.gapX = 20;
  g.gapY = 30;
  g.orientation = orientation;
  return g;
}

TEST(LabelSetupPages, CountsLengthsAndLabelsOfEachPage) {
  struct Case {
    const char* what;
    int orientation, total, pagesWanted, mode;
    std::vector<int> lengths;
    std::vector<std::pair<int, int>> spans;  // first label, count
  };
  // Orientation 1: L(n) = 300 n + 30 (n - 1) + 20. Orientation 2: L(n) = 400 n + 20 (n - 1) + 20.
  const Case cases[] = {
      {"7 labels, full sheet pages", 1, 7, 0, 2, {980, 980}, {{0, 6}, {6, 1}}},
      {"7 labels, save mode shortens the last", 1, 7, 0, 1, {980, 320}, {{0, 6}, {6, 1}}},
      {"7 labels on one page", 1, 7, 0, 0, {1310}, {{0, 7}}},
      {"3 pages of copies whatever the mode", 1, 18, 3, 0, {980, 980, 980}, {{0, 6}, {6, 6}, {12, 6}}},
      {"fewer than a sheet, full length", 1, 4, 0, 2, {980}, {{0, 4}}},
      {"fewer than a sheet, save mode", 1, 4, 0, 1, {650}, {{0, 4}}},
      {"12 labels fill two sheets exactly", 1, 12, 0, 1, {980, 980}, {{0, 6}, {6, 6}}},
      {"across the feed the rows count", 2, 7, 0, 2, {840, 840}, {{0, 6}, {6, 1}}},
      {"across the feed, save mode", 2, 7, 0, 1, {840, 420}, {{0, 6}, {6, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const LabelSheetGrid grid = Sheet(c.orientation);
    LabelRunRequest run;
    run.total = c.total;
    run.pagesWanted = c.pagesWanted;
    run.layoutMode = c.mode;
    const LabelPagePlan plan = PlanLabelPages(grid, run, kK9);
    EXPECT_EQ(plan.pageLengths, c.lengths);
    ASSERT_EQ(plan.pageCount, int(c.spans.size()));
    EXPECT_FALSE(plan.tooLong);
    EXPECT_EQ(plan.splitRows, 0);
    for (int p = 0; p < plan.pageCount; ++p) {
      const LabelPageSpan span = LabelsOfPage(grid, run, plan, p);
      EXPECT_EQ(std::make_pair(span.first, span.count), c.spans[std::size_t(p)]) << "page " << p;
    }
  }
}

// 200 labels in two columns on one page would be 3299 mm: too long, and split into pages of 60
// label rows (the most that fit 2000 mm), the last holding the 40 rows left.
TEST(LabelSetupPages, AOnePageLayoutTooLongIsSplit) {
  const LabelSheetGrid grid = Sheet(1);
  LabelRunRequest run;
  run.total = 200;
  run.layoutMode = kLabelsOnOnePage;
  LabelPagePlan plan = PlanLabelPages(grid, run, kK9);
  EXPECT_TRUE(plan.tooLong);
  EXPECT_EQ(plan.pageLengths, std::vector<int>{20000}) << "capped";
  ASSERT_EQ(SplitOnePageLayout(grid, plan.maximumLength, run.total, plan, LabelPageCap(kK9)), 60);
  EXPECT_EQ(plan.splitRows, 60);
  EXPECT_EQ(plan.layoutMode, kSheetPagesSaving);
  EXPECT_EQ(plan.pageLengths, (std::vector<int>{19790, 13190}));
  EXPECT_FALSE(IsLabelPageTooLong(plan.pageLengths.front(), kK9));
  for (int length : plan.pageLengths) EXPECT_LE(length, MaxLabelPageLength(kK9));
  LabelSheetGrid split = grid;
  split.rows = plan.splitRows;
  EXPECT_EQ(LabelsOfPage(split, run, plan, 0).count, 120);
  EXPECT_EQ(LabelsOfPage(split, run, plan, 1).first, 120);
  EXPECT_EQ(LabelsOfPage(split, run, plan, 1).count, 80);
}

// One label row longer than the model prints cannot be split: it is too long, and its length
// is capped.
TEST(LabelSetupPages, ASingleRowTooLongStaysTooLongAndIsCapped) {
  LabelSheetGrid grid = Sheet(1);
  grid.labelHeight = 35000;
  LabelRunRequest run;
  run.total = 2;
  run.layoutMode = kLabelsOnOnePage;
  LabelPagePlan plan = PlanLabelPages(grid, run, kLong);
  EXPECT_TRUE(plan.tooLong);
  EXPECT_EQ(plan.maximumLength, 30000);
  EXPECT_EQ(SplitOnePageLayout(grid, plan.maximumLength, run.total, plan, LabelPageCap(kLong)), 0);
  EXPECT_EQ(plan.splitRows, 0);
  EXPECT_EQ(plan.pageLengths, std::vector<int>{30000});
}

TEST(LabelSetupPages, LimitsByModel) {
  EXPECT_EQ(MaxLabelPageLength(kK9), 20000);
  EXPECT_EQ(MaxLabelPageLength(kLong), 30000);
  EXPECT_EQ(MaxLabelPageLength(Bit(6)), 10000);
  EXPECT_EQ(MaxLabelPageLength(Bit(14)), 10000);
  EXPECT_EQ(LabelPageCap(Bit(14)), 30000);  // the tube printers' pages are capped at the general cap
  EXPECT_EQ(LabelPageCap(Bit(6)), 10000);
}

TEST(LabelSetupPages, EachValueGetsItsCopies) {
  std::vector<int> shown;
  for (int j = 0; j < 6; ++j) shown.push_back(ValueOfLabel(j, 2));
  EXPECT_EQ(shown, (std::vector<int>{0, 0, 1, 1, 2, 2}));
}

}  // namespace

// The sheet pages of a label setup print.

#include "design/view/label_setup_pages.h"

#include <algorithm>

#include "design/document/tavik_doc.h"

namespace {

constexpr int kAllowance = 20;

int CeilDiv(long long a, long long b) { return b > 0 ? int((a + b - 1) / b) : 0; }

}  // namespace

LabelSheetGrid LabelSheetGrid::Of(const CTavikDoc& doc) {
  // The sheet draws m_sheetCountLength labels of m_sheetLabelWidth across the page's horizontal
  // axis and m_sheetCountWidth of m_sheetLabelLength down it.
  LabelSheetGrid g;
  g.columns = std::max(doc.m_sheetCountLength, 1);
  g.rows = std::max(doc.m_sheetCountWidth, 1);
  g.labelWidth = doc.m_sheetLabelWidth;
  g.labelHeight = doc.m_sheetLabelLength;
  g.gapX = doc.m_sheetGapWidth;
  g.gapY = doc.m_sheetGapLength;
  g.orientation = doc.m_orientation == 1 ? 1 : 2;
  return g;
}

int LabelSheetGrid::PageLength(int n) const {
  if (n <= 0) return kAllowance;
  // 64-bit: sizes come from the label file; a length past int is as good as too long.
  const long long length = (long long)SizeAlong() * n + (long long)GapAlong() * (n - 1) + kAllowance;
  return int(std::clamp<long long>(length, 0, INT32_MAX));
}

int MaxLabelPageLength(ModelFlags model) {
  if (IsMaxLength2000Model(model)) return 20000;
  const ModelFlags shortModels = (ModelFlags{1} << 6) | (ModelFlags{1} << 14) | (ModelFlags{1} << 15);
  return (model & shortModels) != 0 ? 10000 : 30000;
}

int LabelPageCap(ModelFlags model) {
  if (IsMaxLength2000Model(model)) return 20000;
  return (model & (ModelFlags{1} << 6)) != 0 ? 10000 : 30000;
}

bool IsLabelPageTooLong(int length, ModelFlags model) {
  return std::max(length - kAllowance, IsWideFormatModel(model) ? 300 : 100) > MaxLabelPageLength(model);
}

int SplitOnePageLayout(const LabelSheetGrid& grid, int maximum, int total, LabelPagePlan& plan, int cap) {
  const int across = std::max(grid.Across(), 1);
  const int needed = CeilDiv(total, across);
  int rows = 0;
  for (int n = 1; n < needed; ++n) {
    if ((long long)grid.SizeAlong() * n + (long long)grid.GapAlong() * (n - 1) > maximum) break;
    rows = n;
  }
  if (rows == 0) return 0;
  plan.splitRows = rows;
  plan.layoutMode = kSheetPagesSaving;
  plan.pageCount = CeilDiv(needed, rows);
  plan.labelsPerPage = across * rows;
  plan.pageLengths.assign(std::size_t(plan.pageCount), std::min(grid.PageLength(rows), maximum));
  const int rest = needed % rows;
  plan.pageLengths.back() = grid.PageLength(rest == 0 ? rows : rest);
  for (int& length : plan.pageLengths) length = std::min(length, cap);
  return rows;
}

LabelPagePlan PlanLabelPages(const LabelSheetGrid& grid, const LabelRunRequest& run, ModelFlags model) {
  LabelPagePlan plan;
  plan.layoutMode = run.layoutMode;
  const int perPage = std::max(grid.PerPage(), 1);
  const int across = std::max(grid.Across(), 1);
  const int fullLength = grid.PageLength(grid.RowsPerPage());
  if (run.pagesWanted > 0) {
    plan.pageCount = run.pagesWanted;
    plan.labelsPerPage = perPage;
    plan.pageLengths.assign(std::size_t(run.pagesWanted), fullLength);
  } else if (run.layoutMode == kLabelsOnOnePage || run.total <= perPage) {
    plan.pageCount = 1;
    plan.labelsPerPage = run.total;
    plan.pageLengths = {run.layoutMode == kSheetPages ? fullLength : grid.PageLength(CeilDiv(run.total, across))};
  } else {
    plan.pageCount = CeilDiv(run.total, perPage);
    plan.labelsPerPage = perPage;
    plan.pageLengths.assign(std::size_t(plan.pageCount), fullLength);
    if (run.layoutMode == kSheetPagesSaving) {
      const int rest = run.total - (plan.pageCount - 1) * perPage;
      plan.pageLengths.back() = grid.PageLength(CeilDiv(rest, across));
    }
  }
  // The length check runs on the first page before the cap.
  const int uncapped = plan.pageLengths.empty() ? kAllowance : plan.pageLengths.front();
  const int cap = LabelPageCap(model);
  for (int& length : plan.pageLengths) length = std::min(length, cap);
  plan.maximumLength = MaxLabelPageLength(model);
  plan.tooLong = IsLabelPageTooLong(uncapped, model);
  return plan;
}

LabelPageSpan LabelsOfPage(const LabelSheetGrid& grid, const LabelRunRequest& run, const LabelPagePlan& plan,
                           int page) {
  const int perPage = plan.splitRows > 0 ? grid.Across() * plan.splitRows : std::max(grid.PerPage(), 1);
  LabelPageSpan span;
  span.first = page * perPage;
  if (run.pagesWanted > 0) span.count = perPage;
  else if (plan.layoutMode == kLabelsOnOnePage) span.count = run.total, span.first = 0;
  else if (run.total > perPage && page == plan.pageCount - 1) span.count = run.total % perPage == 0 ? perPage : run.total % perPage;
  else if (run.total > perPage) span.count = perPage;
  else span.count = run.total;
  return span;
}

#pragma once
// The sheet pages of a label setup print: how many, how long, which labels each holds, and where
// the labels of a page lie on the sheet's grid. Pure arithmetic over the document's label sheet;
// all lengths in 1/10 mm.

#include <cstdint>
#include <vector>

#include "design/shell/model_flags.h"

class CTavikDoc;

// The label sheet of a page record. Columns run across the page's horizontal axis, rows down it.
struct LabelSheetGrid {
  int columns = 1, rows = 1;                // C, R
  int labelWidth = 0, labelHeight = 0;      // W, H
  int gapX = 20, gapY = 20;                 // Gx, Gy
  int orientation = 1;                      // 1: the tape feeds down the page; 2: across it

  static LabelSheetGrid Of(const CTavikDoc& doc);

  // Labels across the feed, label rows of a full page, a label's size and gap along the feed.
  int Across() const { return orientation == 1 ? columns : rows; }
  int RowsPerPage() const { return orientation == 1 ? rows : columns; }
  int SizeAlong() const { return orientation == 1 ? labelHeight : labelWidth; }
  int GapAlong() const { return orientation == 1 ? gapY : gapX; }
  int PerPage() const { return columns * rows; }
  // The length of a page holding `n` label rows: the rows, their gaps and a 2 mm allowance.
  int PageLength(int n) const;
  // The sheet's rows (orientation 1) or columns (orientation 2): what a split changes.
  int& RowsAlongFeed() { return orientation == 1 ? rows : columns; }
};

// Layout modes: every label on one page; sheet-long pages with the last shortened to its labels
// ("save mode"); sheet-long pages throughout.
enum LabelLayoutMode { kLabelsOnOnePage = 0, kSheetPagesSaving = 1, kSheetPages = 2 };

// What a label setup print is asked for: `total` labels, or `pagesWanted` full pages when the
// copies were given by pages (0 otherwise).
struct LabelRunRequest {
  int total = 0;
  int pagesWanted = 0;
  int layoutMode = kSheetPages;
};

// The pages of a run.
struct LabelPagePlan {
  int pageCount = 0;
  int labelsPerPage = 0;
  int layoutMode = kSheetPages;
  std::vector<int> pageLengths;
  // Label rows per page after a split of a one-page layout; 0 when nothing was split.
  int splitRows = 0;
  // The first page is longer than the model takes (lengths are capped).
  bool tooLong = false;
  int maximumLength = 0;
};

// The longest page the model prints (the length check), and the cap every page length gets.
int MaxLabelPageLength(ModelFlags model);
int LabelPageCap(ModelFlags model);
// Whether a page of `length` is longer than the model prints.
bool IsLabelPageTooLong(int length, ModelFlags model);

// The pages of a run on `grid` for `model`: counts, lengths, and whether the first page is too
// long (a one-page layout may then be split, below).
LabelPagePlan PlanLabelPages(const LabelSheetGrid& grid, const LabelRunRequest& run, ModelFlags model);

// Splits a one-page layout of `total` labels into pages of at most `maximum` length: the rows per
// page, or 0 when no count of rows fits (the plan is then unchanged).
int SplitOnePageLayout(const LabelSheetGrid& grid, int maximum, int total, LabelPagePlan& plan, int cap);

// The labels page `page` of the plan holds: its first label and how many.
struct LabelPageSpan {
  int first = 0, count = 0;
};
LabelPageSpan LabelsOfPage(const LabelSheetGrid& grid, const LabelRunRequest& run, const LabelPagePlan& plan,
                           int page);

// The value a label shows: the number (serial numbering) or the 0-based record (database) of
// label `label` when each value gets `copies` labels.
inline int ValueOfLabel(int label, int copies) { return copies > 0 ? label / copies : label; }

#pragma once
// What the safety-sign wizard's pages do with the numbers a user types and with the symbol
// page's grid of previews, free of any window: millimetre texts to 1/10 mm, the cell count, the
// size boxes kept in the template's proportion, the outline's line width, the search patterns,
// and the grid's scroll, hit and selection arithmetic.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/geometry.h"

// A length typed in millimetres with decimals, in 1/10 mm: the text's leading number times 10,
// rounded half away from zero. Nullopt for an empty text; a text with no number gives 0.
std::optional<double> TenthsFromText(std::u16string_view text);
// TenthsFromText as a size or stripe value; nullopt too for values an int32 cannot hold.
std::optional<int> IntTenthsFromText(std::u16string_view text);
// A value in 1/10 mm shown in millimetres, "%.1f".
std::u16string MillimetreText(double tenths);

// The number of a marking's cells: the text's leading integer, 1 to 100; nullopt outside.
std::optional<int> ParseCellCount(std::u16string_view text);
inline constexpr int kMinCellCount = 1, kMaxCellCount = 100;

// A symbol sign's height typed in millimetres, in 1/10 mm as the size page applies it; nullopt
// for an empty text.
std::optional<int> SymbolHeightFromText(std::u16string_view text);
// The other box's text while one is typed: `aspect` is height / width; empty for an empty text
// or an unsized template (no proportion to keep).
std::u16string WidthTextForHeight(std::u16string_view heightText, double aspect);
std::u16string HeightTextForWidth(std::u16string_view widthText, double aspect);

// The outline's line width in 1/10 mm for a text in millimetres (one decimal kept); nullopt
// when it is not from 0.2 to 5.0 mm.
std::optional<int> OutlineLineWidthFromText(std::u16string_view text);

// The symbol template search: category choice 0 all, 1..5 the symbol categories.
int CategoryCodeFromChoice(int choice);
// The file pattern for `lineCount` text lines (0, 1, 2, or any other for all counts).
std::u16string BuildSafetySearchPattern(int categoryChoice, int lineCount, int arrangementChoice, int positionChoice);
// The line counts scanned, in order, for text-line choice 0 any, 1 two lines, 2 one line, 3 none.
std::vector<int> TextLineScans(int textLineChoice);

// The symbol page's grid of previews over the found templates: `columns` x `rows` cells,
// numbered row by row from 1, the first shown row `topRow` (1 based; 0 with nothing found), 100
// scroll units to a row.
struct SafetyPreviewGrid {
  static constexpr int kRowUnits = 100;
  // The scroll bar requests, numbered as the platform numbers its scroll codes.
  enum Request { kLineUp, kLineDown, kPageUp, kPageDown, kThumbPosition, kThumbTrack, kTop, kBottom, kEndScroll };

  int columns = 2;
  int rows = 4;
  int topRow = 0;
  int selectedCell = 0;
  int scrollMaximum = 0;

  int CellCount() const { return columns * rows; }
  // The list row the first cell shows.
  int FirstShownRow() const { return (topRow - 1) * columns; }
  // After a search found `total` templates: the scroll maximum and the top row; true when the
  // scroll bar has anywhere to go (its range 1 to the maximum), false when it is disabled.
  bool Fill(int total);
  // The row nearest a scroll position, a half row rounding down.
  static int TopRowForPosition(int position);
  // Where the bar stands for a top row.
  static int PositionOfRow(int row) { return row <= 1 ? 1 : (row - 1) * kRowUnits; }

  struct Scroll {
    int position;  // the bar's new position
    int topRow;    // the top row it shows
    bool snap;     // the bar is set to the row's own position
  };
  Scroll ScrollBy(Request request, int position, int thumb) const;

  // The cell (1 based) at `point` in a preview area of `area`; 0 with no templates or outside.
  int HitTestCell(const plat::Rect& area, plat::Point point, int templateCount) const;
  // A redraw caused by scrolling near the end of `templateCount` templates keeps the selection
  // on the template it showed: with m (1 to 3) templates past the two rows from the top one shown,
  // a selected cell among the grid's last 4 - m cells moves up a row.
  void FollowScrollNearEnd(int templateCount);
  // List row `row` was selected: the top row and selected cell that show it.
  enum Shown { kUnchanged, kCellMoved, kGridMoved };
  // kGridMoved: every cell is drawn again; kCellMoved: the previous and the new cell.
  Shown ShowRow(int row, bool scrolling);

  // Grid choice 0 or 1: 1 x 2, 2: 2 x 4, 3: 4 x 8 (columns, rows).
  void SetGridChoice(int choice);
};

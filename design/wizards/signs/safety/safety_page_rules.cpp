// The safety-sign pages' number rules and preview grid arithmetic.
#include "design/wizards/signs/safety/safety_page_rules.h"

#include <climits>
#include <cmath>

#include "design/wizards/signs/safety/safety_sign_state.h"
#include "design/wizards/signs/safety/safety_template_name.h"
#include "platform/base/text.h"

// Turns typed millimetre texts into whole tenths and back, builds the template search pattern, and
// does the preview grid's arithmetic. The text functions round to one decimal before they use a
// value, and signal an unusable input with nullopt or an empty text. In the grid, list rows count
// from 0 while topRow and selectedCell count from 1. Fill must run after a search, because
// ScrollBy clamps to the maximum it computes and the selection methods work from topRow.
std::optional<double> TenthsFromText(std::u16string_view text) {
  if (text.empty()) return std::nullopt;
  // The result stays a double so that a caller can test its range before converting: "12.34" gives
  // 123.4 and then 123.
  return std::round(plat::ParseDouble(text) * 10.0);
}

std::optional<int> IntTenthsFromText(std::u16string_view text) {
  const std::optional<double> tenths = TenthsFromText(text);
  // Not a number a size can be (NaN fails both tests).
  if (!tenths || !(*tenths >= double(INT_MIN) && *tenths <= double(INT_MAX - 1))) return std::nullopt;
  // Converting a double that int cannot hold is undefined, so this has to follow the range test.
  return int(*tenths);
}

std::u16string MillimetreText(double tenths) { return plat::Format(u"%.1f", tenths / 10.0); }

std::optional<int> ParseCellCount(std::u16string_view text) {
  const int count = plat::ParseInt(text);
  if (count < kMinCellCount || count > kMaxCellCount) return std::nullopt;
  return count;
}

namespace {

// r(x) of the size page: one decimal, halves away from zero.
double RoundToTenth(double millimetres) { return std::round(millimetres * 10.0) / 10.0; }

std::u16string OtherSideText(std::u16string_view typed, double factor) {
  if (typed.empty() || !(factor > 0.0) || !std::isfinite(factor)) return {};
  return plat::Format(u"%.1f", RoundToTenth(RoundToTenth(plat::ParseDouble(typed)) * factor));
}

}  // namespace

std::optional<int> SymbolHeightFromText(std::u16string_view text) {
  if (text.empty()) return std::nullopt;
  // Written with one decimal and read back whole: 90.1 mm is 901.0000000000001 tenths.
  return plat::ParseInt(plat::Format(u"%.1f", RoundToTenth(plat::ParseDouble(text)) * 10.0));
}

std::u16string WidthTextForHeight(std::u16string_view heightText, double aspect) {
  // As aspect is height / width, the width needs its reciprocal: height 90 with aspect 1.5 gives
  // 60.0. An aspect of 0 or less becomes factor 0, which OtherSideText answers with an empty text.
  return OtherSideText(heightText, aspect > 0.0 ? 1.0 / aspect : 0.0);
}

std::u16string HeightTextForWidth(std::u16string_view widthText, double aspect) {
  return OtherSideText(widthText, aspect);
}

std::optional<int> OutlineLineWidthFromText(std::u16string_view text) {
  const double tenths = RoundToTenth(plat::ParseDouble(text)) * 10.0;
  // A coarse bound that keeps lround and the int conversion in range; being negated, it also stops
  // NaN. The real limits are tested by SetLineWidth below.
  if (!(tenths <= 65534.0) || !(tenths >= 0.0)) return std::nullopt;
  // v x 10 lies within a rounding error of a whole number of tenths (0.3 mm gives 3.0000000000000004).
  const int width = int(std::lround(tenths));
  // A throwaway outline does the check, so the permitted widths are defined in the model alone.
  SafetyOutline check;
  if (!check.SetLineWidth(width)) return std::nullopt;
  return width;
}

int CategoryCodeFromChoice(int choice) { return choice >= 1 && choice <= 5 ? choice - 1 : kSafetyNoCategory; }

std::u16string BuildSafetySearchPattern(int categoryChoice, int lineCount, int arrangementChoice, int positionChoice) {
  std::u16string category(GetCategoryPrefix(CategoryCodeFromChoice(categoryChoice)));
  // A bare wildcard would match any tag, so it is narrowed to tags that start with SMBL_.
  if (category == u"[*]_") category = u"[SMBL_*]*_";
  std::u16string parts;
  // Without text lines the arrangement and position choices are ignored.
  if (lineCount == 0) {
    parts = u"[A]*_[P]*[T]0_";
  } else {
    static constexpr std::u16string_view kArrangement[] = {u"[A]*_", u"[A]縦_", u"[A]横_"};
    static constexpr std::u16string_view kPosition[] = {u"[P]*_", u"[P]上(左)_", u"[P]中_", u"[P]下(右)_"};
    parts += kArrangement[arrangementChoice >= 0 && arrangementChoice <= 2 ? arrangementChoice : 0];
    parts += kPosition[positionChoice >= 0 && positionChoice <= 3 ? positionChoice : 0];
    parts += lineCount == 2 ? u"[T]2_" : lineCount == 1 ? u"[T]1_" : u"[T]*_";
  }
  // The wildcard after [S] also takes in the separator before the parts. Two lines with
  // arrangement 1 and position 2 give the parts "[A]縦_[P]中_[T]2_"; a choice out of range uses the
  // wildcard entry.
  return u"*" + category + u"[S]*" + parts + u"[TYPE]M_*.lsb";
}

std::vector<int> TextLineScans(int textLineChoice) {
  switch (textLineChoice) {
    case 0: return {0, 1, 2};
    case 1: return {2};
    case 2: return {1};
    case 3: return {0};
    default: return {};
  }
}

bool SafetyPreviewGrid::Fill(int total) {
  // Rounds up so that a part-filled last row counts: 9 templates in 2 columns need 5 rows, and
  // with 4 rows shown the maximum is 100.
  const int needed = (total + columns - 1) / columns;
  scrollMaximum = (needed - rows) * kRowUnits;
  if (scrollMaximum < 1) scrollMaximum = 0;
  topRow = total >= 1 ? 1 : 0;
  return scrollMaximum > 0;
}

int SafetyPreviewGrid::TopRowForPosition(int position) {
  if (position - 50 <= 0) return 1;
  // Positions 51 to 150 give row 2 and 151 starts row 3: 150 leaves remainder 0 with q = 1, while
  // 151 leaves remainder 1.
  const int q = (position - 50) / kRowUnits, r = (position - 50) % kRowUnits;
  return r == 0 ? q + 1 : q + 2;
}

// Line and page requests both move one row and then snap: from position 1, a line down reaches
// 101, which is row 2, and the bar is set to 100. A dragged thumb is not snapped, so it can stand
// between rows until kEndScroll aligns it.
SafetyPreviewGrid::Scroll SafetyPreviewGrid::ScrollBy(Request request, int position, int thumb) const {
  Scroll s{position, 0, false};
  switch (request) {
    case kLineUp:
    case kPageUp:
      s = {std::max(position - kRowUnits, 0), 0, true};
      break;
    case kLineDown:
    case kPageDown:
      s = {std::min(position + kRowUnits, scrollMaximum), 0, true};
      break;
    case kThumbPosition:
    case kThumbTrack:
      s = {thumb, 0, false};
      break;
    case kTop:
      return {0, 1, false};
    case kBottom:
      s = {scrollMaximum, 0, false};
      break;
    case kEndScroll:
      s = {position, 0, true};
      break;
  }
  s.topRow = TopRowForPosition(s.position);
  if (s.snap) s.position = PositionOfRow(s.topRow);
  return s;
}

int SafetyPreviewGrid::HitTestCell(const plat::Rect& area, plat::Point point, int templateCount) const {
  return templateCount < 1 ? 0 : plat::GridCellAt(area, columns, rows, point);
}

void SafetyPreviewGrid::FollowScrollNearEnd(int templateCount) {
  // With 2 x 4 cells, 11 templates and topRow 3, m is 11 - 10 = 1, so a selected cell 6, 7 or 8
  // moves up by 2.
  const int m = templateCount - (topRow + 2) * columns;
  const int n = CellCount();
  const int s = selectedCell;
  if ((m == 1 && (s == n || s == n - 1 || s == n - 2)) || (m == 2 && (s == n || s == n - 1)) || (m == 3 && s == n))
    selectedCell -= columns;
}

SafetyPreviewGrid::Shown SafetyPreviewGrid::ShowRow(int row, bool scrolling) {
  const int first = FirstShownRow();
  // Past the last shown cell, the row is brought in at the bottom of the grid. With 2 x 4 cells
  // and topRow 1, row 9 is beyond the limit of 8, so topRow becomes 2 and the selected cell 8.
  if (row >= first && row >= (rows + topRow - 1) * columns) {
    topRow = (row - row % columns) / columns - rows + 2;
    selectedCell = (rows - 1) * columns + row % columns + 1;
    return kGridMoved;
  }
  if (row >= first) {
    if (scrolling) return kUnchanged;
    selectedCell = (row - first) % CellCount() + 1;
    return kCellMoved;
  }
  // Above the grid, the row becomes the top one: in 2 columns, row 1 gives topRow 1 and cell 2.
  topRow = (row - row % columns) / columns + 1;
  selectedCell = row % columns + 1;
  return kGridMoved;
}

// Any other choice leaves the grid as it is. Only the dimensions change here, so Fill has to run
// again for the scroll maximum to fit them.
void SafetyPreviewGrid::SetGridChoice(int choice) {
  if (choice == 0 || choice == 1) columns = 1, rows = 2;
  else if (choice == 2) columns = 2, rows = 4;
  else if (choice == 3) columns = 4, rows = 8;
}

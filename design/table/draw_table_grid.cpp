// The table's grid: laying out the ruled lines for a new grid or a new rectangle while every
// row and column keeps the size its cells' margins need, rebuilding the cells from the grid,
// the size tests, scaling, and the drags of the whole table, of its sizing handles and of
// single ruled lines.
#include <algorithm>
#include <optional>

#include "design/document/document_view.h"
#include "design/document/tavik_doc.h"
#include "design/table/draw_table.h"
#include "platform/gdi/dc.h"

using plat::Point;
using plat::Rect;

namespace {

// Further merged cells that end or start at the same line are left out of the result, so their
// margins do not count in the passes.
constexpr int kMaxMergedPerLine = 20;

// Compares in 64 bits and then narrows, so the larger value must fit in an int.
int Larger(long long a, long long b) { return int(std::max(a, b)); }

Point Centre(const Rect& r) { return {int((r.left + (long long)r.right) / 2), int((r.top + (long long)r.bottom) / 2)}; }

bool OutOfRange(const Rect& r) {
  // Normalizing first lets a rectangle with swapped edges be judged by its true extremes. A
  // coordinate of exactly 32000 still passes.
  const Rect n = r.Normalized();
  return n.left < -32000 || n.top < -32000 || n.right > 32000 || n.bottom > 32000;
}

// One value of a line array scaled from [oldLo, oldHi] into [lo, hi] (64-bit products: exact).
int Scale(int v, int oldLo, int oldHi, int lo, int hi) {
  // The old range must not be empty, which Relay checks before calling. The value 50 from 0-100
  // into 10-210 gives 50 * 200 / 100 + 10 = 110.
  return int((long long)(v - oldLo) * (hi - lo) / (oldHi - oldLo) + lo);
}

}  // namespace

// --- what the cells need ---

int CDrawTable::LargestMargin(int index, bool vertical) const {
  // Looks only at cells that stand alone in the table's list; merged cells are handled through
  // their spans. An index without such a cell gives 0, and the callers then fall back on two line
  // widths.
  int m = 0;
  for (const auto& cell : m_lstCells)
    if (const auto* c = dynamic_cast<const CTableCell*>(cell.get()))
      if ((vertical ? c->m_nColumn : c->m_nRow) == index) m = std::max(m, vertical ? c->ColumnMargin() : c->RowMargin());
  return m;
}

CDrawTable::MergedSpan CDrawTable::SpanOf(const CTableUnionCell& cell, bool vertical) const {
  int fr, fc, lr, lc;
  cell.GetFirstRowColumn(&fr, &fc);
  cell.GetLastRowColumn(&lr, &lc);
  // The span runs along the direction asked for, and the last field counts the lines it covers in
  // the other one. A cell over rows 1-2 and columns 0-2 gives 0 to 2 with 2 across when vertical,
  // and 1 to 2 with 3 across otherwise.
  return vertical ? MergedSpan{fc, lc, cell.ColumnMargin(), lr - fr + 1}
                  : MergedSpan{fr, lr, cell.RowMargin(), lc - fc + 1};
}

// Serves the work that runs from first to last: once the line after index is reached, the start of
// these merged cells is already settled.
std::vector<CDrawTable::MergedSpan> CDrawTable::MergedEndingAt(int index, bool vertical) const {
  std::vector<MergedSpan> found;
  for (const auto& cell : m_lstCells)
    if (const auto* u = dynamic_cast<const CTableUnionCell*>(cell.get()))
      if (const MergedSpan s = SpanOf(*u, vertical); s.last == index && found.size() < kMaxMergedPerLine)
        found.push_back(s);
  return found;
}

// The counterpart for BackwardPass, which settles the end of a merged cell before its start.
std::vector<CDrawTable::MergedSpan> CDrawTable::MergedStartingAt(int index, bool vertical) const {
  std::vector<MergedSpan> found;
  for (const auto& cell : m_lstCells)
    if (const auto* u = dynamic_cast<const CTableUnionCell*>(cell.get()))
      if (const MergedSpan s = SpanOf(*u, vertical); s.first == index && found.size() < kMaxMergedPerLine)
        found.push_back(s);
  return found;
}

// Pushes lines towards the end wherever a row or column is narrower than its cells need. With w =
// 4 and a margin of 10 the need is 24, so lines at 100 and 110 become 100 and 124. With clamp a
// pushed line stops at edge, which can leave the last rows too small; BackwardPass then makes the
// room from the other side.
void CDrawTable::ForwardPass(std::vector<int>& A, int first, int last, int edge, bool vertical, bool clamp) const {
  const int w = m_nLineWidth;
  // Ascending order matters, because each line is measured from the one before it after that line
  // has moved.
  for (int j = first + 1; j <= last; ++j) {
    const int e = Larger(2LL * w, w + 2LL * LargestMargin(j - 1, vertical));
    auto limit = [&](int v) { return clamp ? std::min(v, edge) : v; };
    if (A[std::size_t(j)] - A[std::size_t(j - 1)] < e) A[std::size_t(j)] = limit(A[std::size_t(j - 1)] + e);
    // A merged cell ending here needs its room between its own first line and this one, whatever
    // the single rows in between require.
    for (const MergedSpan& s : MergedEndingAt(j - 1, vertical)) {
      // A cell whose row or column was removed can have a negative index, which must not be used
      // to read the array.
      if (s.first < 0 || s.first >= int(A.size())) continue;
      const int need = Larger(2LL * w, w + 2LL * s.margin);
      if (A[std::size_t(j)] - A[std::size_t(s.first)] < need) A[std::size_t(j)] = limit(A[std::size_t(s.first)] + need);
    }
  }
}

// Walks from the last row to the first and moves the near line of a cell back when the cell is too
// small. It undoes the squeeze that a clamped ForwardPass leaves at the far end. There is no limit
// at the start, so a line moves back as far as the need demands.
void CDrawTable::BackwardPass(std::vector<int>& A, int firstRow, int lastRow, bool vertical, bool) const {
  const int w = m_nLineWidth;
  const int n = int(A.size()) - 1;
  for (int r = lastRow; r >= firstRow; --r) {
    const int e = Larger(2LL * w, w + 2LL * LargestMargin(r, vertical));
    if (A[std::size_t(r + 1)] - A[std::size_t(r)] < e) A[std::size_t(r)] = A[std::size_t(r + 1)] - e;
    for (const MergedSpan& s : MergedStartingAt(r, vertical)) {
      // A merged cell's end line is one past its last index and is held to the last line of the
      // array.
      const int end = std::min(n, s.last + 1);
      if (end < 0) continue;
      const int need = Larger(2LL * w, w + 2LL * s.margin);
      if (A[std::size_t(end)] - A[std::size_t(r)] < need) A[std::size_t(r)] = A[std::size_t(end)] - need;
    }
  }
}

// Fits a whole line array into a new range: scales it in proportion, pins the two outer lines,
// then runs both passes so that the margins keep their room.
void CDrawTable::Relay(std::vector<int>& A, int lo, int hi, bool vertical, bool keepOrder) const {
  const int n = int(A.size()) - 1;
  if (n < 1) return;
  // The old outer lines must be read before A[0] is overwritten, since the scaling of the inner
  // lines depends on them.
  const int oldLo = A[0], oldHi = A[std::size_t(n)];
  A[0] = lo;
  for (int i = 1; i < n; ++i) {
    // Outer lines that coincide leave nothing to scale from: the lines are spread evenly.
    A[std::size_t(i)] = oldHi == oldLo ? int(lo + (long long)(hi - lo) * i / n) : Scale(A[std::size_t(i)], oldLo, oldHi, lo, hi);
    // A line that falls behind its predecessor is placed by repeating the spacing before it. After
    // 0 and 30, a line at 20 moves to 2 * 30 - 0 = 60.
    if (keepOrder && i >= 2 && A[std::size_t(i)] < A[std::size_t(i - 1)])
      A[std::size_t(i)] = 2 * A[std::size_t(i - 1)] - A[std::size_t(i - 2)];
  }
  A[std::size_t(n)] = hi;
  // The order counts: the forward pass pushes lines up to hi at most, and the backward pass then
  // takes the lacking room from the rows before.
  ForwardPass(A, 0, n, hi, vertical, true);
  BackwardPass(A, 0, n - 1, vertical, true);
}

// Copies from the committed arrays to the tracked ones. Changes that exist only in the tracked
// arrays are lost here.
void CDrawTable::CommitLines() {
  m_pTrackRowLines = m_pRowLines;
  m_pTrackColLines = m_pColLines;
}

// --- laying out the grid ---

void CDrawTable::CreateGrid(int oldRows, int newRows, int oldColumns, int newColumns, int, int newLineWidth,
                            const Rect&, const Rect& newRect) {
  // The ruled lines are centred on the line array, so the outer ones lie half a line width inside
  // the table's rectangle.
  const int half = newLineWidth / 2;
  const Rect R{newRect.Normalized().left + half, newRect.Normalized().top + half, newRect.Normalized().right - half,
               newRect.Normalized().bottom - half};
  if (m_pRowLines.empty() || m_pColLines.empty()) {
    auto even = [](int count, int lo, int hi) {
      std::vector<int> lines(std::size_t(count) + 1);
      // Dividing after multiplying spreads the remainder: three rows from 10 to 110 get lines at
      // 10, 43, 76 and 110. The lower bound of 1 avoids a division by zero for an empty grid.
      for (int i = 0; i <= count; ++i) lines[std::size_t(i)] = int((long long)(hi - lo) * i / std::max(1, count) + lo);
      lines[std::size_t(count)] = hi;
      return lines;
    };
    m_pRowLines = even(newRows, R.top, R.bottom);
    m_pColLines = even(newColumns, R.left, R.right);
    CommitLines();
    return;
  }
  // Lines beyond the old count continue with the last row height (column width).
  auto extend = [](const std::vector<int>& committed, int oldCount, int newCount) {
    std::vector<int> A(std::size_t(newCount) + 1);
    const int last = oldCount >= 1 ? committed[std::size_t(oldCount)] - committed[std::size_t(oldCount - 1)] : 0;
    for (int i = 0; i <= newCount; ++i)
      A[std::size_t(i)] = i <= oldCount ? committed[std::size_t(i)] : A[std::size_t(i - 1)] + last;
    return A;
  };
  // The passes inside Relay read m_nLineWidth, so the new width is set while they run. The old
  // value is put back before returning, and changing it for good is left to the caller.
  const int savedWidth = m_nLineWidth;
  m_nLineWidth = newLineWidth;
  // The old count is held to the lines that exist, so extend does not read past the end of the
  // committed array.
  m_pRowLines = extend(m_pRowLines, std::min(oldRows, int(m_pRowLines.size()) - 1), newRows);
  m_pColLines = extend(m_pColLines, std::min(oldColumns, int(m_pColLines.size()) - 1), newColumns);
  Relay(m_pRowLines, R.top, R.bottom, false, true);
  Relay(m_pColLines, R.left, R.right, true, true);
  m_nLineWidth = savedWidth;
  CommitLines();
}

// Rebuilds the whole cell list from the counts and the ruled lines, carrying over colour, text and
// layout by row and column index. The old cell objects are destroyed, so pointers to them, the
// selection above all, must be dropped by the caller beforehand.
void CDrawTable::UpdateCells() {
  // One mirrored text is enough to make the newly created blank cells mirrored too, so they match
  // the rest of the table.
  const bool mirrored = std::any_of(m_lstCells.begin(), m_lstCells.end(),
                                    [](const auto& c) { return c->m_pText->m_bMirror != 0; });
  const int half = m_nLineWidth / 2;
  // The new cells gather in a separate list because the old ones are still read, first for their
  // contents and then for the merged groups.
  std::vector<std::unique_ptr<CTableCellBase>> fresh;
  auto finish = [this](CTableCellBase& cell) {
    cell.m_nOutputMode = m_nOutputMode;
    cell.m_nLineColor = m_nLineColor;
    cell.m_pDocument = m_pDocument;
    cell.m_pText->m_pDocument = m_pDocument;
    cell.m_nQuarterTurns = m_nQuarterTurns;
  };
  for (int r = 0; r < m_nRows; ++r) {
    for (int c = 0; c < m_nColumns; ++c) {
      // A cell ends half a line width short of its ruled lines. With w = 4, lines at 100 and 150
      // give a cell from 102 to 148.
      const Rect rect{m_pColLines[std::size_t(c)] + half, m_pRowLines[std::size_t(r)] + half,
                      m_pColLines[std::size_t(c) + 1] - half, m_pRowLines[std::size_t(r) + 1] - half};
      auto cell = std::make_unique<CTableCell>(rect);
      // The match goes by index alone, so the indices must already be shifted when rows or columns
      // were inserted or removed. A position without an old cell gets the defaults below.
      if (const CTableCellBase* old = FindCell(m_lstCells, r, c)) {
        cell->m_nColorIndex = old->m_nColorIndex;
        cell->m_bCmykPrint = old->m_bCmykPrint;
        old->m_pText->CopyAttributes(cell->m_pText.get(), old->m_pText.get());
        cell->CopyLayoutFrom(*old);
      } else {
        cell->m_nColorIndex = 0;
        cell->m_bCmykPrint = 0;
        CDrawText& t = *cell->m_pText;
        t.m_nOutputMode = m_nOutputMode;
        cell->m_ptTurnCenter = m_ptCenter;
        // A new cell starts with its own height as the character height, but at least 10.
        cell->m_nCharHeight = std::max(10, rect.bottom - rect.top);
        cell->m_nCharWidth = 100;
        t.m_nColorIndex = m_nLineColor;
        // The CMYK flag is derived from the colour index just set, so these two lines must stay in
        // this order.
        t.m_bCmykPrint = IsProcessColor(t.m_nColorIndex);
        t.m_bMirror = mirrored;
      }
      finish(*cell);
      cell->m_nRow = r;
      cell->m_nColumn = c;
      cell->LayoutText();
      fresh.push_back(std::move(cell));
    }
  }
  auto clearText = [](CDrawText& t) {
    t.m_strText.clear();
    t.m_nCharCount = 0;
    t.m_aLines.clear();
    t.m_nLineCount = 0;
  };
  // Single cells now exist for every grid position. The ones belonging to an old merged cell are
  // taken out of the new list again and joined.
  for (const auto& oldCell : m_lstCells) {
    const auto* merged = dynamic_cast<const CTableUnionCell*>(oldCell.get());
    if (merged == nullptr) continue;
    std::vector<std::unique_ptr<CTableCellBase>> group;
    for (const auto& m : merged->m_lstCells) {
      auto it = std::find_if(fresh.begin(), fresh.end(), [&](const auto& c) {
        const auto* s = dynamic_cast<const CTableCell*>(c.get());
        return s != nullptr && s->m_nRow == m->m_nRow && s->m_nColumn == m->m_nColumn;
      });
      // A member whose row or column has gone finds no partner, and so a merged cell shrinks when
      // part of it is deleted.
      if (it == fresh.end()) continue;
      group.push_back(std::move(*it));
      fresh.erase(it);
    }
    // An index of -1 on the first member means it lost its place in the grid. The rebuilt cell
    // then keeps the attributes and layout but gives up the text.
    const bool cleared = !merged->m_lstCells.empty() &&
                         (merged->m_lstCells.front()->m_nRow == -1 || merged->m_lstCells.front()->m_nColumn == -1);
    auto takeMerged = [&](CTableCellBase& cell) {
      merged->m_pText->CopyAttributes(cell.m_pText.get(), merged->m_pText.get());
      cell.CopyLayoutFrom(*merged);
      cell.m_ptTurnCenter = merged->m_ptTurnCenter;
      cell.m_nQuarterTurns = m_nQuarterTurns;
      // Clearing must come after CopyAttributes has filled the cell's text object from the merged
      // one.
      if (cleared) clearText(*cell.m_pText);
    };
    // A lone survivor goes back into the list as a single cell, since a merged cell needs at least
    // two members. With no survivors the merged cell disappears.
    if (group.size() == 1) {
      takeMerged(*group.front());
      group.front()->LayoutText();
      fresh.push_back(std::move(group.front()));
    } else if (group.size() >= 2) {
      auto cell = std::make_unique<CTableUnionCell>();
      cell->m_nColorIndex = merged->m_nColorIndex;
      cell->m_bCmykPrint = merged->m_bCmykPrint;
      for (auto& member : group) cell->AddCell(std::move(member));
      finish(*cell);
      takeMerged(*cell);
      // The layout is computed last, once the members, the turn and the copied text settings are
      // in place.
      cell->LayoutText();
      fresh.push_back(std::move(cell));
    }
  }
  // The old cells are destroyed by this assignment. Merged cells now stand behind the single ones
  // in the list.
  m_lstCells = std::move(fresh);
}

void CDrawTable::RelayoutAfterDelete(bool vertical, int first, int last, int removed) {
  std::vector<int>& C = vertical ? m_pColLines : m_pRowLines;
  const int n = vertical ? m_nColumns : m_nRows;
  const int count = last - first + 1;
  std::vector<int> A(std::size_t(n) + 1);
  for (int i = 0; i <= n; ++i)
    A[std::size_t(i)] = i <= first ? C[std::size_t(i)] : C[std::size_t(std::min<int>(i + count, int(C.size()) - 1))] - removed;
  const Rect p = m_rcPosition.Normalized();
  const int half = m_nLineWidth / 2;
  // The table keeps its outer rectangle, so the remaining rows are stretched to fill it. In a
  // range of 0 to 150 the line at 40 moves to 40 * 150 / 90 = 66, before the margins are applied.
  Relay(A, (vertical ? p.left : p.top) + half, (vertical ? p.right : p.bottom) - half, vertical, false);
  C = A;
  CommitLines();
}

void CDrawTable::RelayoutAfterInsert(bool vertical, int index, int size) {
  std::vector<int>& C = vertical ? m_pColLines : m_pRowLines;
  const int n = vertical ? m_nColumns : m_nRows;
  std::vector<int> A(std::size_t(n) + 1);
  for (int i = 0; i <= n; ++i)
    A[std::size_t(i)] = i <= index ? C[std::size_t(i)] : C[std::size_t(std::min<int>(i - 1, int(C.size()) - 1))] + size;
  const Rect p = m_rcPosition.Normalized();
  const int half = m_nLineWidth / 2;
  // The longer array is squeezed back into the unchanged rectangle. For a range of 0 to 100 the
  // example becomes 0, 28, 57, 100, after which the passes restore any margin that got too little
  // room.
  Relay(A, (vertical ? p.left : p.top) + half, (vertical ? p.right : p.bottom) - half, vertical, false);
  C = A;
  CommitLines();
}

// --- the size tests ---

bool CDrawTable::FitsRect(const Rect& rect, int R, int C, int w, int insertRow, int insertColumn,
                          bool unturned) const {
  // Tests whether a grid of R rows and C columns with line width w fits into rect, without
  // changing the table. An insert index of -1 means that nothing is inserted in that direction.
  if (OutOfRange(rect)) return false;
  // Column sums give the height the cells need, row sums the width.
  auto need = [&](bool columnSums) {
    const int count = columnSums ? m_nColumns : m_nRows;
    const int grow = columnSums ? R - m_nRows : C - m_nColumns;
    const int insert = columnSums ? insertRow : insertColumn;
    const int current = columnSums ? m_nRows : m_nColumns;
    // Each sum starts with one line width for the closing line; the cells then add their own
    // share, with one line included.
    std::vector<long long> sums(std::size_t(std::max(count, 0)), w);
    for (const auto& cell : m_lstCells) {
      if (const auto* c = dynamic_cast<const CTableCell*>(cell.get())) {
        const int at = columnSums ? c->m_nColumn : c->m_nRow;
        if (at < 0 || at >= count) continue;
        sums[std::size_t(at)] += Larger(2LL * w, w + 2LL * (columnSums ? c->RowMargin() : c->ColumnMargin()));
        // Rows to be inserted in front of this cell are blank, so two line widths are reserved for
        // each of them.
        if ((columnSums ? c->m_nRow : c->m_nColumn) == insert) sums[std::size_t(at)] += 2LL * w * grow;
      } else {
        const auto& u = static_cast<const CTableUnionCell&>(*cell);
        const MergedSpan along = SpanOf(u, !columnSums);  // the spanned rows for column sums
        const MergedSpan across = SpanOf(u, columnSums);
        long long spanned = along.last - along.first + 1;
        // A new line that runs through a merged cell makes it span more rows. A cell over rows 1-2
        // with one row inserted at 2 counts as three.
        if (along.first < insert && insert <= along.last) spanned += grow;
        const long long value = Larger(2LL * w * spanned, w + 2LL * along.margin);
        // A merged cell takes up room in every column it covers, so its height is added to each of
        // those sums. The bounds keep the indices inside the array.
        for (int k = std::max(0, across.first); k <= across.last && k < count; ++k) sums[std::size_t(k)] += value;
      }
    }
    long long largest = 0;
    for (long long& s : sums) {
      // Rows appended behind the last one match no existing cell in the loop above, so their room
      // is added here to all sums.
      if (insert >= current) s += 2LL * w * grow;
      largest = std::max(largest, s);
    }
    // However small the margins are, each row needs two line widths and the table one more for the
    // closing line: three rows with w = 4 need at least 28.
    return std::max<long long>(largest, (2LL * (columnSums ? R : C) + 1) * w);
  };
  const long long minH = need(true), minW = need(false);
  const Rect n = rect.Normalized();
  const long long height = (long long)n.bottom - n.top, width = (long long)n.right - n.left;
  // An odd number of quarter turns exchanges the sides, so the height is compared with the needed
  // width. The unturned flag switches this exchange off.
  if (m_nQuarterTurns == 0 || m_nQuarterTurns == 2 || unturned) return height >= minH && width >= minW;
  return height >= minW && width >= minH;
}

// Besides the coordinate limits this also requires the present grid to fit, so a drag to a
// rectangle that is too small is turned down as well. The last three arguments play no part.
bool CDrawTable::IsInCoordinateRange(const Rect& rect, int, int, int) const {
  return FitsRect(rect, m_nRows, m_nColumns, m_nLineWidth, -1, -1, false);
}

bool CDrawTable::CanResizeGrid(const Rect& rect, int rows, int columns, int lineWidth, int insertRow,
                               int insertColumn, int flag) const {
  // A flag of 1 compares the sides as they stand; other values take the quarter turns into
  // account.
  return FitsRect(rect, rows, columns, lineWidth, insertRow, insertColumn, flag == 1);
}

// --- scaling ---

void CDrawTable::SetGeometryFromBase(const Rect& base) {
  // Base, position and tracked rectangles become identical, with no rotation applied to the
  // corners. A table with an angle needs further work by the caller.
  m_rcBase = m_rcTrackBase = m_rcPosition = m_rcTrackPosition = base;
  m_ptCorners = CornersOf(base);
  m_ptCenter = m_ptTrackCenter = Centre(base);
}

// Maps the table the way oldRect maps onto newRect, as when it is scaled together with surrounding
// objects. Equal or empty rectangles change nothing and return false.
bool CDrawTable::ScaleToRect(CDocumentView* view, const Rect& newRect, const Rect& oldRect) {
  if (newRect == oldRect || newRect.right == newRect.left || newRect.bottom == newRect.top) return false;
  auto invalidate = [&] {
    if (view != nullptr) view->InvalObj(this);
    else Invalidate();
  };
  // Called here for the old area and again at the end for the new one; leaving out either would
  // leave stale pixels on the screen.
  invalidate();
  const long long ow = (long long)oldRect.right - oldRect.left, oh = (long long)oldRect.bottom - oldRect.top;
  const long long nw = (long long)newRect.right - newRect.left, nh = (long long)newRect.bottom - newRect.top;
  // With an old range of 0 to 100 and a new one of 50 to 250, x = 25 gives 100. An old range
  // without width puts x on the new left edge.
  auto mapX = [&](int x) { return int(newRect.left + (ow == 0 ? 0 : (x - oldRect.left) * nw / ow)); };
  auto mapY = [&](int y) { return int(newRect.top + (oh == 0 ? 0 : (y - oldRect.top) * nh / oh)); };
  Rect p = Rect{mapX(m_rcPosition.left), mapY(m_rcPosition.top), mapX(m_rcPosition.right), mapY(m_rcPosition.bottom)}
               .Normalized();
  const int w = m_nLineWidth;
  // Each row takes at least two line widths and the table one more, so scaling down stops there.
  p.bottom = std::max(p.bottom, p.top + (2 * m_nRows + 1) * w);
  p.right = std::max(p.right, p.left + (2 * m_nColumns + 1) * w);
  const Rect oldBase = m_rcBase;
  // The position is set first, because CreateGrid lays the lines out inside m_rcPosition.
  SetPosition(p.left, p.top, p.right, p.bottom);
  m_lstSelCells.clear();
  CreateGrid(m_nRows, m_nRows, m_nColumns, m_nColumns, w, w, oldBase, m_rcPosition);
  UpdateCells();
  invalidate();
  SetDocumentModified();
  return true;
}

// --- dragging ---

void CDrawTable::MoveHandleTo(int n, int x, int y, CDocumentView* view, std::uint32_t flags) {
  // Handles 1 to 8 size the whole table, and the numbers from 11 up to the handle count drag ruled
  // lines. Numbers 9 and 10 are ignored here.
  if (view == nullptr || n == 9 || n == 10) return;
  if (n >= 1 && n <= 8) {
    TrackResize(ComputeResizeRect(n, x, y, view, flags), view);
  } else if (n <= GetHandleCount()) {
    int p = 0;
    const Rect rect = ConstrainLineDrag(n, x, y, view, flags, &p);
    TrackLine(rect, n, view, flags, p);
  }
}

Rect CDrawTable::ComputeResizeRect(int n, int x, int y, CDocumentView* view, std::uint32_t flags) const {
  if (view == nullptr) return {};
  Point p{x, y};
  // The pointer is turned back by the table's angle, so the dragged edge can be worked out as if
  // the table stood straight.
  if (m_nAngle != 0) RotatePoints(&p, 1, m_ptCenter.x, m_ptCenter.y, OppositeAngle(m_nAngle));
  return HandleDragRect(n, p.x, p.y, BaseHandleDrag(n, flags));
}

Rect CDrawTable::ConstrainLineDrag(int n, int x, int y, CDocumentView* view, std::uint32_t flags, int* out) const {
  if (view == nullptr || out == nullptr) return {};
  const bool vertical = n >= m_nRows + 12;
  const int i = vertical ? n - m_nRows - 12 : n - 11;
  const std::vector<int>& A = vertical ? m_pColLines : m_pRowLines;
  const int last = vertical ? m_nColumns : m_nRows;
  const int w = m_nLineWidth;
  int p = vertical ? x : y;
  const bool shift = (flags & 4) != 0;
  if (i != 0) {
    int j = i - 1;
    while (j >= 1 && !IsLineUsed(j, vertical)) --j;
    // Lines that are not in use do not stop a drag. The search goes back to the nearest used line,
    // or to the table's edge.
    if (j < 1) j = 0;
    // The lower limit leaves two line widths for each row between the two lines, or the largest
    // margin if that needs more.
    p = std::max(p, A[std::size_t(j)] + Larger(2LL * w * (i - j), w + 2LL * LargestMargin(j, vertical)));
    for (const MergedSpan& s : MergedEndingAt(j, vertical))
      if (s.first >= 0) p = std::max(p, A[std::size_t(s.first)] + Larger(2LL * w * (i - s.first), w + 2LL * s.margin));
  }
  // With shift held on an inner line, the lines behind it move along, so there is no upper limit
  // to respect.
  if (i != last && !(shift && i != 0)) {
    int k = i + 1;
    while (k < last && !IsLineUsed(k, vertical)) ++k;
    // The upper limit is applied after the lower one and therefore wins where both cannot be met.
    p = std::min(p, A[std::size_t(k)] - Larger(2LL * w * (k - i), w + 2LL * LargestMargin(k - 1, vertical)));
    for (const MergedSpan& s : MergedStartingAt(k - 1, vertical)) {
      const int end = std::min(last, s.last + 1);
      p = std::min(p, A[std::size_t(end)] - Larger(2LL * w * (end - i), w + 2LL * s.margin));
    }
  }
  *out = p;
  Rect r = m_rcPosition;
  const int half = w / 2;
  // Dragging an outer line moves the table's edge, which lies half a line width further out: with
  // w = 4 a last line at 200 puts the edge at 202. An inner line changes the rectangle only with
  // shift, by the distance it has moved.
  if (i == 0) (vertical ? r.left : r.top) = p - half;
  else if (i == last) (vertical ? r.right : r.bottom) = p + half;
  else if (shift) (vertical ? r.right : r.bottom) += p - A[std::size_t(i)];
  return r;
}

void CDrawTable::TrackLine(const Rect& rect, int n, CDocumentView* view, std::uint32_t flags, int p) {
  if (view == nullptr) return;
  const bool vertical = n >= m_nRows + 12;
  const int i = vertical ? n - m_nRows - 12 : n - 11;
  std::vector<int>& W = vertical ? m_pTrackColLines : m_pTrackRowLines;
  const std::vector<int>& A = vertical ? m_pColLines : m_pRowLines;
  const int last = vertical ? m_nColumns : m_nRows;
  // A line that has not moved since the last call needs no work. An invalid index or a rectangle
  // outside the coordinate range leaves the previous tracked state standing.
  if (i < 0 || i > last || p == W[std::size_t(i)] || OutOfRange(rect)) return;
  std::unique_ptr<plat::Dc> dc = view->CreateClientDc();
  // Declared after dc so that it is destroyed first, which lets it restore the device context
  // while that still exists. It stays empty if there is no dc, and tracking then goes on without
  // drawing.
  std::optional<plat::SavedDc> saved;
  auto outline = [&](const Rect& r) {
    const Point pts[5] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}, {r.left, r.top}};
    dc->Polyline(pts);
  };
  auto innerLine = [&](int at, const Rect& r) {
    const Point pts[2] = {vertical ? Point{at, r.top} : Point{r.left, at}, vertical ? Point{at, r.bottom} : Point{r.right, at}};
    dc->Polyline(pts);
  };
  const bool inner = i != 0 && i != last;
  if (dc) {
    saved.emplace(*dc);
    dc->SelectStockObject(plat::NULL_BRUSH);
    dc->SelectObject(plat::Pen::Create(plat::PS_DOT, 0, RGB(0, 0, 0)));
    // In this mode drawing the same line twice restores what was underneath. The old outline is
    // drawn again before the tracked rectangle is overwritten, which removes it from the screen.
    dc->SetROP2(plat::R2_NOTXORPEN);
    if (!view->GetTrackingFlag()) {
      outline(m_rcTrackPosition);
      if (inner) innerLine(W[std::size_t(i)], m_rcTrackPosition);
    }
  }
  m_rcTrackPosition = rect;
  m_ptCorners = CornersOf(rect);
  if (dc) outline(rect);
  const int old = W[std::size_t(i)];
  if (inner) {
    // The lines behind start from the committed array on each call, so repeated mouse moves do not
    // add up. With the dragged line going from 100 to 130, a line at 150 becomes 180 with shift
    // and stays at 150 without.
    for (int k = i + 1; k <= last; ++k)
      W[std::size_t(k)] = (flags & 4) ? A[std::size_t(k)] + (p - A[std::size_t(i)]) : A[std::size_t(k)];
  }
  W[std::size_t(i)] = p;
  const int gap = 2 * m_nLineWidth;
  if (p < old) {
    for (int k = i - 1; k >= 1; --k)
      if (W[std::size_t(k + 1)] - W[std::size_t(k)] < gap) W[std::size_t(k)] = W[std::size_t(k + 1)] - gap;
  } else {
    for (int k = i + 1; k <= last; ++k)
      if (W[std::size_t(k)] - W[std::size_t(k - 1)] < gap) W[std::size_t(k)] = W[std::size_t(k - 1)] + gap;
  }
  if (dc && inner) innerLine(p, rect);
  for (auto& cell : m_lstCells) cell->SetTrackRectFromGrid(m_pTrackRowLines, m_pTrackColLines, m_nLineWidth, view);
  SetDocumentModified();
}

// Tracks a drag that may move the table's centre. A rectangle that is unchanged, empty or out of
// range is ignored, so the last accepted one remains in force.
void CDrawTable::TrackRect(const Rect& rect, CDocumentView* view) {
  if (view == nullptr || rect == m_rcTrackBase || rect.right == rect.left || rect.bottom == rect.top ||
      !IsInCoordinateRange(rect, m_ptCenter.x, m_ptCenter.y, m_nAngle))
    return;
  std::unique_ptr<plat::Dc> dc = view->CreateClientDc();
  std::optional<plat::SavedDc> saved;
  auto outline = [&](const Rect& base, Point centre) {
    std::array<Point, 4> c = CornersOf(base.Normalized());
    if (m_nAngle != 0) RotatePoints(c.data(), 4, centre.x, centre.y, m_nAngle);
    const Point pts[5] = {c[0], c[1], c[2], c[3], c[0]};
    dc->Polyline(pts);
  };
  if (dc) {
    saved.emplace(*dc);
    PrepareTrackingDc(*dc);
    // The old outline is drawn with the old rectangle and centre, so this has to happen before
    // both are replaced.
    if (!view->GetTrackingFlag()) outline(m_rcTrackBase, m_ptTrackCenter);
  }
  m_rcTrackBase = rect;
  const Rect n = rect.Normalized();
  m_ptTrackCenter = Centre(n);
  m_ptCorners = CornersOf(n);
  if (m_nAngle == 0) {
    m_rcTrackPosition = n;
  } else {
    // The corners turn about the new centre, and the tracked position is the upright box around
    // them.
    RotatePoints(m_ptCorners.data(), 4, m_ptTrackCenter.x, m_ptTrackCenter.y, m_nAngle);
    m_rcTrackPosition = PointsBox(m_ptCorners.data(), 4);
  }
  if (dc) outline(m_rcTrackBase, m_ptTrackCenter);
  if (!m_lstCells.empty()) {
    const int half = m_nLineWidth / 2;
    const Rect t = m_rcTrackPosition.Normalized();
    // The tracked lines are scaled afresh from the committed ones, so rounding does not build up
    // over many mouse moves.
    m_pTrackRowLines = m_pRowLines;
    m_pTrackColLines = m_pColLines;
    Relay(m_pTrackRowLines, t.top + half, t.bottom - half, false, false);
    Relay(m_pTrackColLines, t.left + half, t.right - half, true, false);
    for (auto& cell : m_lstCells) {
      // The cell gets its turn centre before its tracked rectangle is set from the lines.
      cell->m_ptTurnCenter = m_ptTrackCenter;
      cell->SetTrackRectFromGrid(m_pTrackRowLines, m_pTrackColLines, m_nLineWidth, view);
    }
  }
  SetDocumentModified();
}

void CDrawTable::EndTrack(CDocumentView* view, int dragKind) {
  if (view == nullptr) return;
  // Nothing has moved, so the table is only repainted, and the document is not marked as modified
  // here.
  if (m_rcTrackPosition == m_rcPosition.Normalized() &&
      (m_lstCells.empty() || (m_pTrackRowLines == m_pRowLines && m_pTrackColLines == m_pColLines))) {
    view->InvalidateDocRect(m_rcPosition);
    return;
  }
  view->InvalidateDocRect(m_rcPosition);
  // An unchanged centre means that the drag did not track one: TrackLine and TrackResize leave
  // m_ptTrackCenter alone, while TrackRect updates it. The new base is then found by turning the
  // tracked position back by the tracked angle. Otherwise the tracked base is used as it is.
  if (m_ptCenter == m_ptTrackCenter) {
    m_ptTrackCenter = Centre(m_rcTrackPosition);
    std::array<Point, 4> c = CornersOf(m_rcTrackPosition);
    if (m_nTrackAngle != 0) RotatePoints(c.data(), 4, m_ptTrackCenter.x, m_ptTrackCenter.y, OppositeAngle(m_nTrackAngle));
    m_rcBase = PointsBox(c.data(), 4);
    m_ptTrackCenter = Centre(m_rcBase);
    m_rcTrackBase = m_rcBase;
  } else {
    m_rcBase = m_rcTrackBase;
  }
  m_rcPosition = m_rcTrackPosition;
  m_ptCenter = m_ptTrackCenter;
  m_nAngle = m_nTrackAngle;
  if (!m_lstCells.empty()) {
    // The tracked lines become the committed ones before the cells finish their own tracking.
    m_pRowLines = m_pTrackRowLines;
    m_pColLines = m_pTrackColLines;
    for (auto& cell : m_lstCells) cell->EndTrack(view, dragKind);
  }
  view->InvalidateDocRect(m_rcPosition);
  SetDocumentModified();
}

// Unlike TrackRect this turns the corners about the centre from before the drag and does not
// update it, which is how EndTrack recognises such a drag.
void CDrawTable::TrackResize(const Rect& rect, CDocumentView* view) {
  if (view == nullptr || rect == m_rcTrackBase || rect.right == rect.left || rect.bottom == rect.top ||
      !IsInCoordinateRange(rect, m_ptCenter.x, m_ptCenter.y, m_nAngle))
    return;
  std::unique_ptr<plat::Dc> dc = view->CreateClientDc();
  std::optional<plat::SavedDc> saved;
  auto outline = [&](const Rect& base) {
    const Rect n = base.Normalized();
    if (m_nAngle == 0) {
      dc->Rectangle(n);
      return;
    }
    std::array<Point, 4> c = CornersOf(n);
    RotatePoints(c.data(), 4, m_ptTrackCenter.x, m_ptTrackCenter.y, m_nAngle);
    dc->Polygon(c);
  };
  if (dc) {
    saved.emplace(*dc);
    PrepareTrackingDc(*dc);
    if (!view->GetTrackingFlag()) outline(m_rcTrackBase);
  }
  m_rcTrackBase = rect;
  // The tracked base keeps the rectangle as dragged, possibly with swapped edges; the corners are
  // computed from the normalized copy.
  const Rect n = rect.Normalized();
  m_ptCorners = CornersOf(n);
  if (m_nAngle != 0) {
    RotatePoints(m_ptCorners.data(), 4, m_ptTrackCenter.x, m_ptTrackCenter.y, m_nAngle);
    m_rcTrackPosition = PointsBox(m_ptCorners.data(), 4);
  } else {
    m_rcTrackPosition = rect;
  }
  if (dc) outline(m_rcTrackBase);
  if (!m_lstCells.empty()) {
    const int half = m_nLineWidth / 2;
    // Old and new ranges both run between the centres of the outer lines, half a line width inside
    // the table's rectangle.
    const Rect o = Rect{m_rcPosition.left + half, m_rcPosition.top + half, m_rcPosition.right - half,
                        m_rcPosition.bottom - half};
    const Rect t = m_rcTrackPosition.Normalized();
    const Rect nw{t.left + half, t.top + half, t.right - half, t.bottom - half};
    auto scale = [](const std::vector<int>& C, int oldLo, int oldHi, int lo, int hi) {
      std::vector<int> A = C;
      const std::size_t last = A.size() - 1;
      // Only inner lines are scaled, since the outer ones are set to lo and hi directly. If the
      // old outer lines coincide, the inner ones start at lo and the passes below push them apart.
      for (std::size_t i = 1; i < last; ++i)
        A[i] = oldHi == oldLo ? lo : int((long long)(C[i] - oldLo) * (hi - lo) / (oldHi - oldLo) + lo);
      A.front() = lo;
      A[last] = hi;
      return A;
    };
    m_pTrackRowLines = scale(m_pRowLines, o.top, o.bottom, nw.top, nw.bottom);
    m_pTrackColLines = scale(m_pColLines, o.left, o.right, nw.left, nw.right);
    // Forward first, limited by the far edge, then backward, so that room lacking at the end is
    // taken from the rows and columns before it.
    ForwardPass(m_pTrackRowLines, 0, m_nRows, nw.bottom, false, true);
    ForwardPass(m_pTrackColLines, 0, m_nColumns, nw.right, true, true);
    BackwardPass(m_pTrackRowLines, 0, m_nRows - 1, false, true);
    BackwardPass(m_pTrackColLines, 0, m_nColumns - 1, true, true);
    for (auto& cell : m_lstCells) cell->SetTrackRectFromGrid(m_pTrackRowLines, m_pTrackColLines, m_nLineWidth, view);
  }
  SetDocumentModified();
}

// Tells whether the block between two cells, once grown over its merged cells, covers exactly the
// given range. TrackCellSelection uses this to notice that a step had no effect.
bool CDrawTable::IsClosedCellRange(const Rect& range, int c1, int r1, int c2, int r2, CDocumentView* view) {
  const CTableCellBase* a = FindCell(m_lstCells, r1, c1);
  const CTableCellBase* b = FindCell(m_lstCells, r2, c2);
  if (a == nullptr || b == nullptr) return false;
  // The test uses the real selection as its workspace. Whatever was selected is lost and the list
  // is left empty, so the caller has to restore it. If a corner cell is not found, the method
  // returns earlier and leaves the selection as it was.
  SelectCellsInRect(Rect{a->m_ptCenter.x, a->m_ptCenter.y, b->m_ptCenter.x, b->m_ptCenter.y}, false, view);
  GrowSelection(nullptr);
  const bool closed = GetCellRange(&m_lstSelCells) == range;
  m_lstSelCells.clear();
  return closed;
}

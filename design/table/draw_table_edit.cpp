// The table's cell selection (mouse and arrow keys) and its structure commands: merging and
// splitting cells, inserting and deleting rows and columns, making rows or columns equal,
// setting a row height or column width, and turning the grid a quarter.
#include <algorithm>
#include <cmath>

#include "design/document/document_view.h"
#include "design/shell/dialogs/cell_size_dlg.h"
#include "design/shell/tavik_app.h"
#include "design/table/draw_table.h"
#include "design/table/table_strings.h"
#include "platform/ui/message_box.h"

using plat::Point;
using plat::Rect;

namespace {

// The sum is taken in 64 bits so that two large edges cannot overflow an int. The division
// truncates towards zero, so edges -3 and 0 give -1.
Point Centre(const Rect& r) { return {int((r.left + (long long)r.right) / 2), int((r.top + (long long)r.bottom) / 2)}; }

constexpr int VK_LEFT = 37, VK_UP = 38, VK_RIGHT = 39, VK_DOWN = 40;

// A cell's key for the reading order, and whether the order runs backwards in either index.
struct ReadingKey {
  int row, column;
};

}  // namespace

// --- selection ---

void CDrawTable::SelectCell(CTableCellBase* cell, bool add, bool redraw, CDocumentView* view) {
  // The front of m_lstSelCells serves as the anchor for dragging and arrow keys, so the order of
  // the list matters. Calling with a null cell and add false is how other methods empty the
  // selection.
  if (!add) {
    m_lstSelCells.clear();
    if (view != nullptr) view->InvalidateDocRect(m_rcPosition);
  }
  // A cell that is already selected is not added again. It keeps its place in the list, so
  // re-adding the anchor does not move it away from the front.
  if (cell != nullptr && !IsCellSelected(cell)) {
    m_lstSelCells.push_back(cell);
    m_rcLastSelCell = cell->m_rcPosition;
    if (view != nullptr) {
      if (redraw) view->InvalidateDocRect(m_rcPosition);
      view->SyncTextToolState();
    }
  } else if (view != nullptr) {
    view->SyncTextToolState();
  }
}

// Touching a cell is enough to select it; it need not lie inside rect. Cells are appended in
// m_lstCells order, not in drag order, which is why callers that have an anchor pass it to
// GrowSelection afterwards.
void CDrawTable::SelectCellsInRect(const Rect& rect, bool add, CDocumentView* view) {
  if (!add) SelectCell(nullptr, false, false, view);
  Rect r = rect.Normalized();
  // A plain click or a perfectly straight drag has no height or width, and its intersection with a
  // cell would be empty. Inflating the flat direction gives the test below some area.
  if (r.bottom == r.top) r.Inflate(0, 1);
  if (r.right == r.left) r.Inflate(1, 0);
  const int half = m_nLineWidth / 2;
  for (auto& cell : m_lstCells) {
    Rect b = cell->m_rcBase.Normalized();
    // UpdateCells places a cell half a line width inside its ruled lines. Adding that half back
    // lets a point on a ruled line still hit the cell beside it.
    b.Inflate(half, half);
    if (!Rect::Intersection(b, r).IsEmpty()) SelectCell(cell.get(), true, false, view);
  }
}

// Repeats the selection over its own bounding box until the box stops growing. With a merged cell
// over columns 0-1 in row 1 and a single cell at row 0, column 0 selected, the box covers both
// columns, so the next pass adds row 0, column 1. The loop ends because the selection can only
// gain cells from a finite list.
void CDrawTable::GrowSelection(CTableCellBase* anchor) {
  for (Rect before = GetCellsRect(&m_lstSelCells);;) {
    SelectCellsInRect(before, true, nullptr);
    const Rect after = GetCellsRect(&m_lstSelCells);
    if (after == before) break;
    before = after;
  }
  // Puts the anchor back at the front, where the next key press or drag looks for it. A null
  // anchor, or one that is not selected, leaves the order as it is.
  auto it = std::find(m_lstSelCells.begin(), m_lstSelCells.end(), anchor);
  if (anchor != nullptr && m_lstSelCells.size() > 1 && it != m_lstSelCells.end()) {
    m_lstSelCells.erase(it);
    m_lstSelCells.insert(m_lstSelCells.begin(), anchor);
  }
}

// Works in grid indices first, then turns the resulting block into a rectangle between two cell
// centres and reuses the mouse selection. Without shift the selection moves to a neighbour; with
// shift the block grows or shrinks against the anchor.
void CDrawTable::TrackCellSelection(int key, int, bool shift, CDocumentView* view) {
  if (view == nullptr || m_lstSelCells.empty()) return;
  if (key != VK_LEFT && key != VK_UP && key != VK_RIGHT && key != VK_DOWN) return;
  CTableCellBase* anchor = m_lstSelCells.front();
  const std::vector<CTableCellBase*> anchorOnly{anchor};
  // Both ranges hold inclusive indices: left and right are columns, top and bottom are rows. A is
  // the anchor alone, S the whole selection before the key.
  const Rect A = GetCellRange(&anchorOnly);
  const Rect S = GetCellRange(&m_lstSelCells);
  Rect R;
  if (!shift) {
    // The target lies just past the anchor's own span, in its first row or column. An anchor
    // merged over columns 2-3 moves to column 1 on left and to column 4 on right. At the table's
    // edge the target stays on the anchor.
    Point target;
    switch (key) {
      case VK_LEFT: target = {A.left > 0 ? A.left - 1 : A.left, A.top}; break;
      case VK_UP: target = {A.left, A.top > 0 ? A.top - 1 : A.top}; break;
      case VK_RIGHT: target = {A.right < m_nColumns - 1 ? A.right + 1 : A.right, A.top}; break;
      default: target = {A.left, A.bottom < m_nRows - 1 ? A.bottom + 1 : A.bottom}; break;
    }
    R = {target.x, target.y, target.x, target.y};
  } else {
    // One edge of the block moves against the anchor; merged cells that swallow the step make
    // it repeat until the block changes or the table's edge stops it.
    auto step = [&](Rect& r) {
      switch (key) {
        case VK_LEFT:
          // If the block does not reach past the anchor on the right, its left edge moves out;
          // otherwise its right edge moves back in. With the anchor in column 2 and a block of
          // 2-4, left gives 2-3, then 2-2, then 1-2. The test reads S, not r, so the direction
          // cannot change while one key press is repeating its step.
          if (S.right <= A.right) {
            if (r.left <= 0) return false;
            --r.left;
          } else {
            --r.right;
          }
          return true;
        case VK_UP:
          if (S.bottom <= A.bottom) {
            if (r.top <= 0) return false;
            --r.top;
          } else {
            --r.bottom;
          }
          return true;
        case VK_RIGHT:
          if (S.left >= A.left) {
            if (r.right >= m_nColumns - 1) return false;
            ++r.right;
          } else {
            ++r.left;
          }
          return true;
        default:
          if (S.top >= A.top) {
            if (r.bottom >= m_nRows - 1) return false;
            ++r.bottom;
          } else {
            ++r.top;
          }
          return true;
      }
    };
    R = S;
    if (step(R)) {
      // IsClosedCellRange reports that the stepped block grows back to exactly S, meaning a merged
      // cell swallowed the step, so another step is tried. The loop also ends once the edges have
      // crossed.
      while (!(R == S) && IsClosedCellRange(S, R.left, R.top, R.right, R.bottom, view) && R.left <= R.right &&
             R.top <= R.bottom) {
        if (!step(R)) break;
      }
    }
    // IsClosedCellRange empties the selection while probing. Restoring the anchor here means that
    // something stays selected if either corner cell is not found below.
    m_lstSelCells = {anchor};
  }
  const CTableCellBase* c1 = FindCell(m_lstCells, R.top, R.left);
  const CTableCellBase* c2 = FindCell(m_lstCells, R.bottom, R.right);
  if (c1 != nullptr && c2 != nullptr) {
    // Centres are used instead of corners, so the rectangle overlaps both end cells without
    // brushing the neighbours outside the block.
    const Point a = Centre(c1->m_rcBase), b = Centre(c2->m_rcBase);
    SelectCellsInRect(Rect{a.x, a.y, b.x, b.y}, false, view);
    // With shift the anchor must return to the front, since the next arrow key measures from it.
    // Without shift the newly selected cell becomes the anchor.
    GrowSelection(shift ? anchor : nullptr);
  }
  view->InvalidateDocRect(m_rcPosition);
}

// Returns whether anything is selected afterwards. The pick decides what happens to the old
// selection: none clears it, only replaces it with the cell under the point, and the other picks
// select a block.
bool CDrawTable::SelectCellsByTool(TableCellPick pick, Point anchor, Point point, CDocumentView* view) {
  if (pick == TableCellPick::none) {
    SelectCell(nullptr, false, false, view);
    return false;
  }
  CTableCellBase* at = CellFromPoint(point);
  if (pick == TableCellPick::only) {
    SelectCell(at, false, true, view);
    return at != nullptr;
  }
  // An existing selection keeps its front cell as the start, so repeated calls during one drag
  // share the same anchor. The cell under the anchor point matters only for a drag that begins
  // with nothing selected.
  CTableCellBase* first = !m_lstSelCells.empty() ? m_lstSelCells.front()
                          : pick == TableCellPick::drag ? CellFromPoint(anchor)
                                                        : nullptr;
  // An extend needs both a start cell and a cell under the point. When one is lacking the
  // selection is left as it was, and the check also makes the use of at below valid.
  if (pick == TableCellPick::extend && (first == nullptr || at == nullptr)) return !m_lstSelCells.empty();
  // A drag that begins outside the cells has no first cell and starts from the raw point instead.
  const Point from = first != nullptr ? Centre(first->m_rcBase) : anchor;
  const Point to = pick == TableCellPick::extend ? Centre(at->m_rcBase) : point;
  SelectCellsInRect(Rect{from.x, from.y, to.x, to.y}, false, view);
  GrowSelection(first);
  if (view != nullptr) view->InvalidateDocRect(m_rcPosition);
  return !m_lstSelCells.empty();
}

bool CDrawTable::RunCommand(TableCommand command, CDocumentView* view) {
  switch (command) {
    case TableCommand::combine: CombineCells(); return true;
    case TableCommand::split: SplitCells(); return true;
    // The 0 and 1 stand for the rows and columns the user asked for. InsertRowOrColumn,
    // DeleteRowOrColumn and SetCellSize pass them through IsVertical to get the direction in the
    // grid itself.
    case TableCommand::insertRow: return InsertRowOrColumn(0);
    case TableCommand::insertColumn: return InsertRowOrColumn(1);
    case TableCommand::deleteRow: return DeleteRowOrColumn(0);
    case TableCommand::deleteColumn: return DeleteRowOrColumn(1);
    case TableCommand::equalizeRows: return EqualizeRowsOrColumns(0);
    case TableCommand::equalizeColumns: return EqualizeRowsOrColumns(1);
    // The size commands ask in a dialog and take their undo step themselves.
    case TableCommand::rowHeight: SetCellSize(0, view); return false;
    case TableCommand::columnWidth: SetCellSize(1, view); return false;
  }
  return false;
}

// --- merging and splitting ---

void CDrawTable::CombineCells() {
  if (m_lstSelCells.size() < 2) return;
  // Reading order: the key corner and direction follow the quarter turns and the mirror flag.
  auto keyOf = [this](const CTableCellBase* cell, bool mirrored) {
    // A single cell has one position. A merged cell has four corners to choose from, and its key
    // is the one read first: after one quarter turn without mirroring, that is its first row and
    // last column.
    if (const auto* s = dynamic_cast<const CTableCell*>(cell)) return ReadingKey{s->m_nRow, s->m_nColumn};
    const auto& u = static_cast<const CTableUnionCell&>(*cell);
    int fr, fc, lr, lc;
    u.GetFirstRowColumn(&fr, &fc);
    u.GetLastRowColumn(&lr, &lc);
    switch (m_nQuarterTurns) {
      case 1: return mirrored ? ReadingKey{lr, lc} : ReadingKey{fr, lc};
      case 2: return mirrored ? ReadingKey{lr, fc} : ReadingKey{lr, lc};
      case 3: return mirrored ? ReadingKey{fr, fc} : ReadingKey{lr, fc};
      default: return mirrored ? ReadingKey{fr, lc} : ReadingKey{fr, fc};
    }
  };
  auto precedes = [this](ReadingKey a, ReadingKey b, bool mirrored) {
    // Of the cells (0,0) and (0,1), an unturned and unmirrored table reads (0,0) first. After one
    // quarter turn the columns run from high to low, so (0,1) comes first. The mirror flag
    // reverses just the second index compared.
    switch (m_nQuarterTurns) {
      case 1:
        if (a.column != b.column) return a.column > b.column;
        return mirrored ? a.row > b.row : a.row < b.row;
      case 2:
        if (a.row != b.row) return a.row > b.row;
        return mirrored ? a.column < b.column : a.column > b.column;
      case 3:
        if (a.column != b.column) return a.column < b.column;
        return mirrored ? a.row < b.row : a.row > b.row;
      default:
        if (a.row != b.row) return a.row < b.row;
        return mirrored ? a.column > b.column : a.column < b.column;
    }
  };
  std::vector<CTableCellBase*> sorted;
  // An insertion sort: a cell goes in front of the first one it precedes, or at the end. Both keys
  // are computed with the mirror flag of the cell being inserted, so one comparison does not mix
  // two directions.
  for (CTableCellBase* cell : m_lstSelCells) {
    const bool mirrored = cell->m_pText->m_bMirror != 0;
    const ReadingKey k = keyOf(cell, mirrored);
    auto it = std::find_if(sorted.begin(), sorted.end(),
                           [&](const CTableCellBase* other) { return precedes(k, keyOf(other, mirrored), mirrored); });
    sorted.insert(it, cell);
  }
  std::size_t total = 0;
  for (const CTableCellBase* cell : sorted)
    if (!cell->m_pText->m_strText.empty()) total += cell->m_pText->m_strText.size() + 2;
  // Every non-empty text was counted with two extra characters for its line break, and the last
  // break is not needed. Texts of 400 and 600 characters give 1004 - 2 = 1002 and are refused. The
  // first test keeps the unsigned subtraction from wrapping when all texts are empty. Refusing
  // here, before a cell is moved, leaves the table and selection untouched.
  if (total > 2 && total - 2 > 1000) {
    plat::MessageBoxById(IDS_MERGE_TOO_LONG);
    return;
  }
  auto merged = std::make_unique<CTableUnionCell>();
  merged->m_pDocument = m_pDocument;
  CDrawText& text = *merged->m_pText;
  bool first = true;
  for (CTableCellBase* cell : sorted) {
    const CDrawText& t = *cell->m_pText;
    // The first cell in reading order supplies the attributes, layout and colour of the merged
    // cell. Later cells contribute only their text.
    if (first) {
      t.CopyAttributes(&text, &t);
      merged->m_nQuarterTurns = m_nQuarterTurns;
      merged->CopyLayoutFrom(*cell);
      merged->m_nColorIndex = cell->m_nColorIndex;
      first = false;
    } else if (!t.m_strText.empty()) {
      // A break is added only when there is text before it, so leading empty cells do not put
      // blank lines at the top.
      if (!text.m_strText.empty()) text.m_strText += u"\r\n";
      text.m_strText += t.m_strText;
      // The count is held in 16 bits, so a longer text is capped at 0xFFFF instead of wrapping
      // round to a small number.
      text.m_nCharCount = std::uint16_t(std::min<std::size_t>(text.m_strText.size(), 0xFFFF));
      const std::vector<std::u16string> lines = t.m_aLines.empty() ? std::vector<std::u16string>{t.m_strText} : t.m_aLines;
      for (const auto& line : lines) {
        text.m_aLines.push_back(line);
        ++text.m_nLineCount;
      }
    }
    // Ownership moves from the table's list to the merged cell, and the emptied slot is erased. A
    // selected cell must be in m_lstCells, because the search result is used without a test for
    // the end.
    auto it = std::find_if(m_lstCells.begin(), m_lstCells.end(), [cell](const auto& c) { return c.get() == cell; });
    std::unique_ptr<CTableCellBase> owned = std::move(*it);
    m_lstCells.erase(it);
    merged->AddCell(std::move(owned));
  }
  // A single text read from an old file may have no lines stored: the first text's line counts.
  if (text.m_aLines.empty() && !text.m_strText.empty()) {
    text.m_aLines = {text.m_strText};
    text.m_nLineCount = 1;
  }
  // The selected cells now belong to the merged cell and are no longer entries of the table's own
  // list, so they must not stay selected.
  m_lstSelCells.clear();
  merged->m_nLineColor = m_nLineColor;
  const auto& members = merged->m_lstCells;
  // The members keep their fill only if they agree on both colour index and CMYK flag. Colours 5,
  // 5, 5 stay 5, while 5, 5, 7 become 0. Both results are copied out before the members are
  // written to below.
  const bool same = std::all_of(members.begin(), members.end(), [&](const auto& m) {
    return m->m_nColorIndex == members.front()->m_nColorIndex && m->m_bCmykPrint == members.front()->m_bCmykPrint;
  });
  const int fill = same ? members.front()->m_nColorIndex : 0;
  const int cmyk = same ? members.front()->m_bCmykPrint : 0;
  merged->SetColorIndex(fill);
  merged->m_bCmykPrint = cmyk;
  for (auto& m : merged->m_lstCells) m->m_bCmykPrint = cmyk;
  merged->m_nOutputMode = m_nOutputMode;
  merged->LayoutText();
  // The plain pointer is taken before the move, since merged is null afterwards and the new cell
  // still has to be selected.
  CTableCellBase* raw = merged.get();
  m_lstCells.push_back(std::move(merged));
  m_nCmykState = ComputeCmykState();
  SelectCell(raw, false, false, nullptr);
}

// Works in two passes: the first only tests the sizes, the second changes the table. A refusal for
// one merged cell therefore leaves all the selected ones unsplit.
void CDrawTable::SplitCells() {
  if (m_lstSelCells.empty()) return;
  const bool turned = m_nQuarterTurns == 1 || m_nQuarterTurns == 3;
  for (const CTableCellBase* cell : m_lstSelCells) {
    const auto* u = dynamic_cast<const CTableUnionCell*>(cell);
    if (u == nullptr) continue;
    // A member must have room for the merged cell's margin on both sides, because it takes over
    // that layout. An odd number of quarter turns exchanges the horizontal and vertical margins.
    // The cast drops the fraction, so a margin of 2.7 needs 5.
    const int needW = int(2 * (turned ? u->m_dVertMargin : u->m_dHorzMargin));
    const int needH = int(2 * (turned ? u->m_dHorzMargin : u->m_dVertMargin));
    for (const auto& m : u->m_lstCells) {
      const Rect b = m->m_rcBase.Normalized();
      if (b.right - b.left < needW || b.bottom - b.top < needH) {
        plat::MessageBoxById(IDS_CANNOT_DISPLAY);
        return;
      }
    }
  }
  CTableCellBase* firstMember = nullptr;
  const std::vector<CTableCellBase*> selected = m_lstSelCells;
  for (CTableCellBase* cell : selected) {
    auto* u = dynamic_cast<CTableUnionCell*>(cell);
    if (u == nullptr) continue;
    int fr, fc, lr, lc;
    u->GetFirstRowColumn(&fr, &fc);
    u->GetLastRowColumn(&lr, &lc);
    // Picks the corner read first at the current turn, the same corner CombineCells uses for
    // unmirrored cells. The member there receives the merged text's full attributes.
    const std::pair<int, int> key = m_nQuarterTurns == 1   ? std::pair{fr, lc}
                                    : m_nQuarterTurns == 2 ? std::pair{lr, lc}
                                    : m_nQuarterTurns == 3 ? std::pair{lr, fc}
                                                           : std::pair{fr, fc};
    // A reference into the merged cell, which must therefore stay alive until its members have
    // been filled. It is erased from the table only after the loop.
    const CDrawText& merged = *u->m_pText;
    for (auto& m : u->m_lstCells) {
      m->m_pText = std::make_unique<CDrawText>(m->m_rcBase);
      CDrawText& t = *m->m_pText;
      // Other members start with a fresh text object and take over the mirror flag and the style
      // fields that follow.
      if (std::pair{m->m_nRow, m->m_nColumn} == key) merged.CopyAttributes(&t, &merged);
      else t.m_bMirror = merged.m_bMirror;
      m->m_nQuarterTurns = m_nQuarterTurns;
      m->CopyLayoutFrom(*u);
      t.m_nColorIndex = merged.m_nColorIndex;
      t.m_bCmykPrint = merged.m_bCmykPrint;
      t.m_nOutputMode = merged.m_nOutputMode;
      t.m_strFaceName = merged.m_strFaceName;
      t.m_bVertical = merged.m_bVertical;
      t.m_bBold = merged.m_bBold;
      t.m_bItalic = merged.m_bItalic;
      t.m_bUnderline = merged.m_bUnderline;
      t.m_bReverse = merged.m_bReverse;
      t.m_pDocument = m_pDocument;
      m->LayoutText();
      if (firstMember == nullptr) firstMember = m.get();
      // Appending may reallocate the table's vector, but that moves only the owning pointers. The
      // merged cell that u points to stays where it is, so the loop over its members goes on.
      m_lstCells.emplace_back(m.release());
    }
    // The released members have left null entries behind, which are dropped before the merged cell
    // itself is destroyed.
    u->m_lstCells.clear();
    m_lstCells.erase(std::find_if(m_lstCells.begin(), m_lstCells.end(), [u](const auto& c) { return c.get() == u; }));
  }
  // Until this call the selection still holds pointers to the destroyed merged cells. SelectCell
  // with add false clears the list before it looks for the new cell. If nothing was split, the
  // selection is left alone.
  if (firstMember != nullptr) SelectCell(firstMember, false, false, nullptr);
}

// --- rows and columns ---

bool CDrawTable::InsertRowOrColumn(int kind) {
  if (m_lstSelCells.empty()) return false;
  const bool vertical = IsVertical(kind);
  // A grid that already has 20 lines of cells in this direction takes no more.
  if (vertical ? m_nColumns >= 20 : m_nRows >= 20) {
    plat::MessageBoxById(vertical ? IDS_MAX_COLUMNS : IDS_MAX_ROWS);
    return false;
  }
  // The new row or column goes in front of the first selected one and takes its index.
  const Rect range = GetCellRange(&m_lstSelCells);
  const int index = vertical ? range.left : range.top;
  // The fit is tested for the enlarged grid before anything changes. The last argument makes
  // FitsRect compare height and width without exchanging them for a quarter turn.
  if (!CanResizeGrid(m_rcPosition, vertical ? m_nRows : m_nRows + 1, vertical ? m_nColumns + 1 : m_nColumns,
                     m_nLineWidth, vertical ? -1 : index, vertical ? index : -1, 1)) {
    plat::MessageBoxById(IDS_TABLE_TOO_SMALL);
    return false;
  }
  // The new row or column is first given the full extent of the selection; RelayoutAfterInsert
  // then scales the lines back into the old rectangle. The extent must be read before the
  // selection is cleared.
  const Rect sel = GetCellsRect(&m_lstSelCells);
  const int size = vertical ? sel.right - sel.left : sel.bottom - sel.top;
  // UpdateCells replaces the cell objects, so no pointer to an old cell may remain in the
  // selection.
  m_lstSelCells.clear();
  (vertical ? m_nColumns : m_nRows) += 1;
  // The count, the cells' indices and the ruled lines must agree before UpdateCells runs, because
  // it rebuilds the cells from these three.
  ShiftIndices(vertical, index, 1);
  RelayoutAfterInsert(vertical, index, size);
  UpdateCells();
  // A merged cell the new line runs through takes the new cells and loses its fill.
  const int across = vertical ? m_nRows : m_nColumns;
  for (int k = 0; k < across; ++k) {
    const int row = vertical ? k : index, column = vertical ? index : k;
    for (auto& owner : m_lstCells) {
      auto* u = dynamic_cast<CTableUnionCell*>(owner.get());
      if (u == nullptr) continue;
      std::vector<CTableCellBase*> members;
      for (auto& m : u->m_lstCells) members.push_back(m.get());
      // The range is taken after the indices were shifted. A merged cell over rows 1-2 with a row
      // inserted at 2 now has members in rows 1 and 3, so its range of 1-3 contains the new row.
      // An insertion at 1 shifts both members to 2-3 and leaves the new row outside.
      const Rect r = GetCellRange(&members);
      if (row < r.top || row > r.bottom || column < r.left || column > r.right) continue;
      auto it = std::find_if(m_lstCells.begin(), m_lstCells.end(), [&](const auto& c) {
        const auto* s = dynamic_cast<const CTableCell*>(c.get());
        return s != nullptr && s->m_nRow == row && s->m_nColumn == column;
      });
      if (it == m_lstCells.end()) break;
      std::unique_ptr<CTableCellBase> cell = std::move(*it);
      // The erase invalidates the iterators of the loop over m_lstCells. This is why u, a pointer
      // to the cell itself, is used from here on and the loop is left straight afterwards.
      m_lstCells.erase(it);
      u->AddCell(std::move(cell));
      u->SetColorIndex(0);
      break;
    }
  }
  m_nCmykState = ComputeCmykState();
  // Selects the first new cell that still stands alone. If merged cells took them all, the
  // selection stays empty, and the result is still true because the grid has changed.
  for (int k = 0; k < across; ++k) {
    const int row = vertical ? k : index, column = vertical ? index : k;
    for (auto& c : m_lstCells) {
      const auto* s = dynamic_cast<const CTableCell*>(c.get());
      if (s != nullptr && s->m_nRow == row && s->m_nColumn == column) {
        SelectCell(c.get(), false, false, nullptr);
        return true;
      }
    }
  }
  return true;
}

bool CDrawTable::DeleteRowOrColumn(int kind) {
  if (m_lstSelCells.empty()) return false;
  const bool vertical = IsVertical(kind);
  if ((vertical ? m_nColumns : m_nRows) == 1) return false;
  const Rect range = GetCellRange(&m_lstSelCells);
  const int first = vertical ? range.left : range.top, last = vertical ? range.right : range.bottom;
  // Refuses when the selection reaches from the first to the last row or column. With three rows
  // that is a range of 0 to 2.
  if (first == 0 && last == (vertical ? m_nColumns : m_nRows) - 1) {
    plat::MessageBoxById(IDS_DELETE_ALL);
    return false;
  }
  const Rect rect = GetCellsRect(&m_lstSelCells);
  m_lstSelCells.clear();
  // The removed cells are marked before the rest are shifted. After deleting rows 1-2, old row 3
  // becomes row 1; marking later would hit that row instead of the deleted one.
  MarkRangeRemoved(vertical, first, last);
  const int count = last - first + 1;
  ShiftIndices(vertical, last + 1, -count);
  (vertical ? m_nColumns : m_nRows) -= count;
  RelayoutAfterDelete(vertical, first, last, vertical ? rect.right - rect.left : rect.bottom - rect.top);
  UpdateCells();
  m_nCmykState = ComputeCmykState();
  // Selects the row or column that moved into the gap, or the last one if the end was deleted.
  // Removing rows 3-4 of five leaves three rows, so row min(3, 2) = 2 is chosen.
  const int row = vertical ? 0 : std::min(first, m_nRows - 1);
  const int column = vertical ? std::min(first, m_nColumns - 1) : 0;
  SelectCell(FindCellOwner(row, column), false, false, nullptr);
  return true;
}

// Divides the selection's extent evenly among its rows or columns, except where a cell needs more
// than an even share. The outer lines of the selection stay put. One merged cell alone is
// accepted, as it may span several rows.
bool CDrawTable::EqualizeRowsOrColumns(int kind) {
  if (m_lstSelCells.empty()) return false;
  if (m_lstSelCells.size() == 1 && dynamic_cast<const CTableCell*>(m_lstSelCells.front()) != nullptr) return false;
  const bool vertical = kind == 1;
  const Rect range = GetCellRange(&m_lstSelCells);
  const int first = vertical ? range.left : range.top, last = vertical ? range.right : range.bottom;
  if (first == last || first < 0) return false;
  CTableCellBase* reference = m_lstSelCells.front();
  // The reference cell is remembered by grid position, since UpdateCells destroys the object
  // itself.
  std::pair<int, int> refPos;
  if (const auto* s = dynamic_cast<const CTableCell*>(reference)) {
    refPos = {s->m_nRow, s->m_nColumn};
  } else {
    static_cast<const CTableUnionCell*>(reference)->GetFirstRowColumn(&refPos.first, &refPos.second);
  }
  const Rect R = GetCellsRect(&m_lstSelCells);
  m_lstSelCells.clear();
  const int w = m_nLineWidth;
  const int n = last - first + 1;
  // Sizes are kept in hundredths of a unit, so that the divisions below lose little to rounding.
  std::vector<long long> minimum(std::size_t(n), 0);
  for (int r = first; r <= last; ++r) {
    long long need = 0;
    for (const auto& cell : m_lstCells)
      if (const auto* s = dynamic_cast<const CTableCell*>(cell.get()))
        if ((vertical ? s->m_nColumn : s->m_nRow) == r) {
          const int m = vertical ? s->ColumnMargin() : s->RowMargin();
          // A row needs the line width plus a margin on both sides, but at least two line widths.
          // With w = 4, a margin of 10 gives 2400 hundredths and a margin of 3 gives 800.
          need = std::max(need, m > w ? (w + 2LL * m) * 100 : 2LL * w * 100);
        }
    minimum[std::size_t(r - first)] = std::max(minimum[std::size_t(r - first)], need);
    long long mergedNeed = 0;
    int spanned = 1;
    for (const MergedSpan& s : MergedEndingAt(r, vertical)) {
      const long long across = s.spannedAcross;
      const long long value = across * 2 * w >= w + 2LL * s.margin ? across * 2 * w * 100 : (w + 2LL * s.margin) * 100;
      mergedNeed = std::max(mergedNeed, value);
      spanned = std::max(spanned, s.last - s.first + 1);
    }
    // The merged need is spread over the longest span ending at this row. A need of 2400 over
    // three rows raises the minimum of each to at least 800.
    const long long share = mergedNeed / spanned;
    for (int k = r - spanned + 1; k <= r; ++k)
      if (k >= first) minimum[std::size_t(k - first)] = std::max(minimum[std::size_t(k - first)], share);
  }
  const long long T0 = (vertical ? (long long)R.right - R.left : (long long)R.bottom - R.top) * 100;
  std::vector<long long> size(std::size_t(n), -1);
  long long share = T0 / n;
  // Each round divides what is left among the open entries and fixes those whose minimum is above
  // that share. With 30000 for three rows and minimums 15000, 2000 and 2000, the share is 10000,
  // so the first row is fixed at 15000. The next round gives the others 7500 each and fixes
  // nothing, which ends the loop.
  for (;;) {
    long long fixed = 0;
    int k = 0;
    for (long long s : size) {
      if (s >= 0) fixed += s;
      else ++k;
    }
    if (k == 0) break;
    const long long T = T0 - fixed;
    share = T / k;
    bool any = false;
    int considered = 0;
    for (std::size_t i = 0; i < size.size() && considered < 20; ++i) {
      if (size[i] >= 0) continue;
      ++considered;
      // A minimum is granted only while the fixed sizes still fit in the total, so the sum cannot
      // run past the selection's extent.
      const bool within = vertical ? fixed + minimum[i] < T0 : fixed + minimum[i] <= T0;
      if (share < minimum[i] && within) {
        size[i] = minimum[i];
        fixed += minimum[i];
        any = true;
      }
    }
    if (!any) break;
  }
  for (long long& s : size)
    if (s < 0) s = share;
  std::vector<int>& lines = vertical ? m_pTrackColLines : m_pTrackRowLines;
  lines = vertical ? m_pColLines : m_pRowLines;
  const int origin = vertical ? R.left : R.top;
  long long sum = 0;
  for (int i = 0; i < n - 1; ++i) {
    // The hundredths are summed before dividing, so rounding errors do not add up. Rows of 3250
    // put the lines at 32, 65 and 97; rounding each row first would give 32, 64 and 96.
    sum += size[std::size_t(i)];
    lines[std::size_t(first + i + 1)] = int(origin + sum / 100);
  }
  ForwardPass(lines, first, last + 1, vertical ? R.right : R.bottom, vertical, true);
  BackwardPass(lines, first, last, vertical, true);
  std::vector<int>& committed = vertical ? m_pColLines : m_pRowLines;
  // Only the lines inside the range are taken over. The two passes may have moved the outer lines
  // in the working copy, and CommitLines then overwrites that copy with the committed lines.
  for (int i = first + 1; i <= last; ++i) committed[std::size_t(i)] = lines[std::size_t(i)];
  CommitLines();
  UpdateCells();
  for (auto& cell : m_lstCells) {
    const Rect p = cell->m_rcPosition.Normalized();
    // The cells are new objects, so the selection is rebuilt from those that lie strictly inside
    // the old extent.
    if (p.left > R.left && p.top > R.top && p.right < R.right && p.bottom < R.bottom)
      m_lstSelCells.push_back(cell.get());
  }
  if (CTableCellBase* owner = FindCellOwner(m_lstSelCells, refPos.first, refPos.second)) GrowSelection(owner);
  return true;
}

namespace {

// What the cell-size dialog asks of the table.
class CellSizeAdapter : public CCellSizeTable {
 public:
  explicit CellSizeAdapter(const CDrawTable& table) : table_(table) {}
  int GetLineWidth() const override { return table_.m_nLineWidth; }
  plat::Rect GetBaseRect() const override { return table_.m_rcBase; }
  // Only a test: it reports whether the present grid would fit into the rectangle and changes
  // nothing.
  bool ResizeGrid(const plat::Rect& rect) override {
    return table_.CanResizeGrid(rect, table_.m_nRows, table_.m_nColumns, table_.m_nLineWidth, -1, -1, 0);
  }

 private:
  // Not owned. The adapter is a local of SetCellSize, so the table outlives it.
  const CDrawTable& table_;
};

}  // namespace

// Gives every selected row or column the same size. The table's rectangle grows or shrinks by the
// difference, and the lines behind the selection shift along, so the other rows keep their sizes.
void CDrawTable::SetCellSize(int kind, CDocumentView* view) {
  if (view == nullptr || m_lstSelCells.empty()) return;
  const bool vertical = IsVertical(kind);
  const Rect R = GetCellsRect(&m_lstSelCells);
  const Rect range = GetCellRange(&m_lstSelCells);
  CTableCellBase* reference = m_lstSelCells.front();
  std::pair<int, int> refPos;
  if (const auto* s = dynamic_cast<const CTableCell*>(reference)) {
    refPos = {s->m_nRow, s->m_nColumn};
  } else {
    static_cast<const CTableUnionCell*>(reference)->GetFirstRowColumn(&refPos.first, &refPos.second);
  }
  const CTableCellBase* refCell = FindCell(m_lstCells, refPos.first, refPos.second);
  if (refCell == nullptr) return;
  const int w = m_nLineWidth;
  const int first = vertical ? range.left : range.top, last = vertical ? range.right : range.bottom;
  int minimum = 0;
  for (int c = first; c <= last; ++c) {
    int need = 0;
    for (const auto& cell : m_lstCells)
      if (const auto* s = dynamic_cast<const CTableCell*>(cell.get()))
        if ((vertical ? s->m_nColumn : s->m_nRow) == c) {
          const int m = vertical ? s->ColumnMargin() : s->RowMargin();
          // The dialog's size leaves out the ruled line, which is added to the step further down.
          // With w = 4 and a margin of 10 the need is 20, for a line distance of 24.
          need = std::max(need, w >= m ? w : 2 * m);
        }
    int spanned = 1;
    for (const MergedSpan& s : MergedEndingAt(c, vertical)) {
      need = std::max(need, std::max(((s.spannedAcross - 1) * 2 + 1) * w, 2 * s.margin));
      spanned = std::max(spanned, s.last - s.first + 1);
    }
    // The lines inside a merged cell count towards its room. A need of 50 over two rows with w = 4
    // gives (50 - 4) / 2 = 23 for each.
    minimum = std::max(minimum, (need - (spanned - 1) * w) / spanned);
  }
  const Rect refPosRect = refCell->m_rcPosition.Normalized();
  CellSizeAdapter adapter(*this);
  CCellSizeDlg dlg;
  dlg.m_fCellSize = CTavikApp::TenthMmToInch(vertical ? refPosRect.right - refPosRect.left : refPosRect.bottom - refPosRect.top);
  dlg.m_bColumnMode = kind == 1;
  dlg.m_pTable = &adapter;
  dlg.m_rcSelExtent = R;
  dlg.m_rcSelCells = range;
  dlg.m_nMinSize = minimum;
  // The dialog names what the user asked for; the size it checks runs along the table's own lines.
  if (vertical != (kind == 1)) {
    dlg.m_rcSelCells = {range.top, range.left, range.bottom, range.right};
    dlg.m_rcSelExtent = {R.top, R.left, R.bottom, R.right};
  }
  // Cancelling returns before the undo step begins, so no empty step is recorded.
  if (dlg.DoModal() != plat::IDOK) return;
  view->BeginUndoStep();
  const int step = w + CTavikApp::InchToTenthMm(dlg.m_fCellSize);
  const int count = last - first + 1;
  const int delta = count * step - (vertical ? R.right - R.left : R.bottom - R.top);
  std::vector<int>& lines = vertical ? m_pColLines : m_pRowLines;
  const int total = vertical ? m_nColumns : m_nRows;
  for (int i = first + 1; i <= total; ++i)
    lines[std::size_t(i)] = i <= last + 1 ? lines[std::size_t(i - 1)] + step : lines[std::size_t(i)] + delta;
  CommitLines();
  Rect pos = m_rcPosition.Normalized();
  (vertical ? pos.right : pos.bottom) += delta;
  m_rcPosition = m_rcTrackPosition = pos;
  // The right or bottom edge has moved, so the centre has too. The corners are turned about the
  // new centre, and the base box is then taken from them.
  m_ptCenter = m_ptTrackCenter = Centre(pos);
  m_ptCorners = CornersOf(pos);
  if (m_nAngle != 0) RotatePoints(m_ptCorners.data(), 4, m_ptCenter.x, m_ptCenter.y, m_nAngle);
  m_rcBase = m_rcTrackBase = PointsBox(m_ptCorners.data(), 4);
  m_lstSelCells.clear();
  UpdateCells();
  const int lo = lines[std::size_t(first)], hi = lines[std::size_t(last + 1)];
  const std::vector<int>& other = vertical ? m_pRowLines : m_pColLines;
  const int olo = other[std::size_t(vertical ? range.top : range.left)];
  const int ohi = other[std::size_t((vertical ? range.bottom : range.right) + 1)];
  for (auto& cell : m_lstCells) {
    const Rect p = cell->m_rcPosition.Normalized();
    const int a0 = vertical ? p.left : p.top, a1 = vertical ? p.right : p.bottom;
    const int b0 = vertical ? p.top : p.left, b1 = vertical ? p.bottom : p.right;
    // Finds the resized cells again by position. The bounds along the changed direction come from
    // the new lines, those across it from lines that did not move.
    if (a0 > lo && a1 < hi && b0 > olo && b1 < ohi) m_lstSelCells.push_back(cell.get());
  }
  // The reference cell returns to the front, so it remains the anchor for the next command.
  if (CTableCellBase* owner = FindCellOwner(m_lstSelCells, refPos.first, refPos.second)) {
    auto it = std::find(m_lstSelCells.begin(), m_lstSelCells.end(), owner);
    m_lstSelCells.erase(it);
    m_lstSelCells.insert(m_lstSelCells.begin(), owner);
  }
  view->InvalidateAll();
  view->UpdateSizeIndicator({this}, true);
  view->EndUndoStep(true);
  SetDocumentModified();
}

// Needs m_rcPosition to hold the turned rectangle already, as the outer column lines are taken
// from it. After the swap, m_nRows is the old column count and m_nColumns the old row count.
void CDrawTable::TurnGrid(const Rect& bounds) {
  m_lstSelCells.clear();
  std::swap(m_nRows, m_nColumns);
  const int half = m_nLineWidth / 2;
  std::vector<int> rows(std::size_t(m_nRows) + 1), cols(std::size_t(m_nColumns) + 1);
  for (int i = 0; i <= m_nRows && std::size_t(i) < m_pTrackColLines.size(); ++i) rows[std::size_t(i)] = m_pTrackColLines[std::size_t(i)];
  cols[0] = m_rcPosition.left + half;
  // The old row lines are read from the last to the first, and their distance from the bottom
  // becomes a distance from the left. With bounds.bottom at 200 and the table's left at 10, a row
  // line at 150 becomes a column line at 60. Reading backwards keeps the new lines ascending.
  for (int i = 1; i < m_nColumns; ++i)
    cols[std::size_t(i)] = bounds.bottom - m_pTrackRowLines[std::size_t(m_nColumns - i)] + m_rcPosition.left;
  cols[std::size_t(m_nColumns)] = m_rcPosition.right - half;
  m_pRowLines = rows;
  m_pColLines = cols;
  CommitLines();
  for (auto& cell : m_lstCells) cell->TurnIndices(m_nColumns);
  // The counts and line width are unchanged; the call serves to fit the turned lines into
  // m_rcPosition and to restore the room that the cells' margins need.
  CreateGrid(m_nRows, m_nRows, m_nColumns, m_nColumns, m_nLineWidth, m_nLineWidth, bounds, m_rcPosition);
  UpdateCells();
  Invalidate();
}

// The record grid's cell store.

#include "design/database/ms_hflex_grid.h"

#include <algorithm>

#include <cstring>
#include <functional>

namespace {
// Takes two average cells: a character from the Hangul jamo on, surrogate halves left out.
bool IsWide(char16_t c) { return c >= 0x1100 && !(c >= 0xD800 && c < 0xE000); }
}  // namespace

// Lets cells refer to text held by `owner` instead of copying it. The begin and end pointers cover
// only the latest adopted text, while earlier owners are kept alive in m_adopted until Clear or
// Compact, because cells may still point into their text.
void CMSHFlexGrid::AdoptText(std::shared_ptr<const void> owner, std::u16string_view text) {
  if (!owner || text.empty()) return;
  m_adoptedBegin = text.data();
  m_adoptedEnd = text.data() + text.size();
  m_adopted.push_back(std::move(owner));
}

// Puts text at the free end of the newest block and returns a view of it. Text that does not fit
// opens a new block, at least as long as the text itself, and the rest of the previous block stays
// unused. Blocks are never resized, so views handed out earlier remain valid when m_blocks grows.
std::u16string_view CMSHFlexGrid::Copy(std::u16string_view text) {
  if (text.empty()) return {};
  if (text.size() > m_freeLeft) {
    const std::size_t size = std::max(kBlockChars, text.size());
    m_blocks.push_back(std::make_unique_for_overwrite<char16_t[]>(size));
    m_free = m_blocks.back().get();
    m_freeLeft = size;
  }
  std::memcpy(m_free, text.data(), text.size() * sizeof(char16_t));
  const std::u16string_view stored(m_free, text.size());
  m_free += text.size();
  m_freeLeft -= text.size();
  // Stored counts what has gone into the blocks, live what cells still use. Overwritten text keeps
  // its place in its block, so the two drift apart.
  m_storedChars += text.size();
  m_liveChars += text.size();
  return stored;
}

void CMSHFlexGrid::Compact() {
  // The old buffers are held in locals until the function ends, because the cells still point into
  // them while the loop stores each text anew. Afterwards any view of the old text kept elsewhere
  // is dangling.
  std::vector<std::unique_ptr<char16_t[]>> old = std::move(m_blocks);
  std::vector<std::shared_ptr<const void>> oldAdopted = std::move(m_adopted);
  m_blocks.clear();
  m_adopted.clear();
  m_adoptedBegin = m_adoptedEnd = nullptr;
  m_free = nullptr;
  m_freeLeft = 0;
  m_storedChars = m_liveChars = 0;
  for (auto& row : m_cells) {
    for (std::u16string_view& cell : row) cell = Store(cell);
  }
}

bool CMSHFlexGrid::SetRows(int rows) {
  rows = std::max(rows, 0);
  // Multiplied in 64 bits, as 100,000 rows by 30,000 columns would overflow an int. The check
  // comes before any change, so a refused call leaves the grid intact.
  if (std::int64_t(rows) * m_cols > kMaxCells) return false;
  for (std::size_t r = std::size_t(rows); r < m_cells.size(); ++r) DropRow(m_cells[r]);
  // Added rows start without cells and take none until text is written to them.
  m_cells.resize(std::size_t(rows));
  m_row = Clamp(m_row, rows);
  m_rowSel = Clamp(m_rowSel, rows);
  m_topRow = Clamp(m_topRow, rows);
  CompactIfWasteful();
  Changed();
  return true;
}

bool CMSHFlexGrid::SetCols(int cols) {
  cols = std::max(cols, 0);
  if (std::int64_t(cols) * GetRows() > kMaxCells) return false;
  // Rows keep only the cells they were given; a shorter row reads empty beyond its end.
  if (cols < m_cols) {
    for (auto& row : m_cells) {
      // Text beyond the new width is given up cell by cell before the row is cut, which keeps the
      // live count right.
      for (std::size_t c = std::size_t(cols); c < row.size(); ++c) Drop(row[c]);
      if (int(row.size()) > cols) row.resize(std::size_t(cols));
    }
    CompactIfWasteful();
  }
  m_cols = cols;
  m_colWidths.resize(std::size_t(cols), kDefaultColWidth);
  m_colAlign.resize(std::size_t(cols), kAlignLeftCenter);
  m_fixedAlign.resize(std::size_t(cols), kAlignLeftCenter);
  m_col = Clamp(m_col, cols);
  m_colSel = Clamp(m_colSel, cols);
  Changed();
  return true;
}

// Only text goes: the row and column counts, widths, alignments and selection stay.
void CMSHFlexGrid::Clear() {
  for (auto& row : m_cells) row.clear();
  m_blocks.clear();
  m_adopted.clear();
  m_adoptedBegin = m_adoptedEnd = nullptr;
  m_free = nullptr;
  m_freeLeft = 0;
  m_storedChars = m_liveChars = 0;
  Changed();
}

// Cell views stay valid because the blocks and owners they point into change hands along with
// them. What belongs to the display stays with each grid: the redraw flag, the visible row count,
// the measuring function and the selection callback. A new member that describes the records has
// to be added here.
void CMSHFlexGrid::SwapRecords(CMSHFlexGrid& other) {
  using std::swap;
  swap(m_cells, other.m_cells);
  swap(m_blocks, other.m_blocks);
  swap(m_adopted, other.m_adopted);
  swap(m_adoptedBegin, other.m_adoptedBegin);
  swap(m_adoptedEnd, other.m_adoptedEnd);
  swap(m_free, other.m_free);
  swap(m_freeLeft, other.m_freeLeft);
  swap(m_storedChars, other.m_storedChars);
  swap(m_liveChars, other.m_liveChars);
  swap(m_cols, other.m_cols);
  swap(m_colWidths, other.m_colWidths);
  swap(m_colAlign, other.m_colAlign);
  swap(m_fixedAlign, other.m_fixedAlign);
  swap(m_row, other.m_row);
  swap(m_col, other.m_col);
  swap(m_rowSel, other.m_rowSel);
  swap(m_colSel, other.m_colSel);
  swap(m_topRow, other.m_topRow);
  Changed();
  other.Changed();
}

void CMSHFlexGrid::SetTextMatrix(int row, int col, std::u16string_view text) {
  if (row < 0 || row >= GetRows() || col < 0 || col >= m_cols) return;
  auto& cells = m_cells[std::size_t(row)];
  if (std::size_t(col) >= cells.size()) {
    // A cell past the row's end already reads as empty, so there is nothing to store.
    if (text.empty()) return;
    // A row that takes a cell takes the grid's width at once: filling a row stays linear.
    cells.resize(std::size_t(m_cols));
  }
  // Stored before the old text is dropped: `text` may be a cell's own text.
  const std::u16string_view stored = Store(text);
  Drop(cells[std::size_t(col)]);
  cells[std::size_t(col)] = stored;
  CompactIfWasteful();
  Changed();
}

void CMSHFlexGrid::AppendTextMatrix(int row, int col, std::u16string_view text) {
  if (row < 0 || row >= GetRows() || col < 0 || col >= m_cols || text.empty()) return;
  auto& cells = m_cells[std::size_t(row)];
  // Done before the reference to the cell is taken, since resizing can move the cells.
  if (std::size_t(col) >= cells.size()) cells.resize(std::size_t(m_cols));
  std::u16string_view& cell = cells[std::size_t(col)];
  // Example: "ab" was the last text stored and "cd" is appended. The two characters go to m_free,
  // directly behind "ab", and the view widens from 2 to 4 without moving.
  if (!cell.empty() && cell.data() + cell.size() == m_free && text.size() <= m_freeLeft) {
    // The cell ends where the arena's free room begins: it grows in place.
    std::memcpy(m_free, text.data(), text.size() * sizeof(char16_t));
    cell = std::u16string_view(cell.data(), cell.size() + text.size());
    m_free += text.size();
    m_freeLeft -= text.size();
    m_storedChars += text.size();
    m_liveChars += text.size();
  } else {
    // Moved to a block with room for as much again: a field continued over many lines grows in
    // linear time, not by a copy per line.
    std::u16string joined;
    joined.reserve(cell.size() + text.size());
    joined.append(cell).append(text);
    if (joined.size() > m_freeLeft) {
      // A joined text of 10,000 characters gets a block of at least 20,000, so the next 10,000 can
      // be added in place.
      const std::size_t size = std::max(kBlockChars, 2 * joined.size());
      m_blocks.push_back(std::make_unique_for_overwrite<char16_t[]>(size));
      m_free = m_blocks.back().get();
      m_freeLeft = size;
    }
    // Dropping first is fine here, unlike in SetTextMatrix, because `joined` holds its own copy of
    // the text.
    Drop(cell);
    cell = Store(joined);
    CompactIfWasteful();
  }
  Changed();
}

// Collapses the selection to the current cell, so a range has to be set afterwards. The callback
// runs last and only when the row really changed, so it sees the finished state.
void CMSHFlexGrid::SetRow(int row) {
  const int before = m_row;
  m_row = m_rowSel = Clamp(row, GetRows());
  m_colSel = m_col;
  Changed();
  if (m_row != before && onRowColChange) onRowColChange();
}

void CMSHFlexGrid::SetCol(int col) {
  const int before = m_col;
  m_col = m_colSel = Clamp(col, m_cols);
  m_rowSel = m_row;
  Changed();
  if (m_col != before && onRowColChange) onRowColChange();
}

void CMSHFlexGrid::GridSelect(int row, int col, int rowSel, int colSel) {
  // The mark column is fixed like the row captions: a click there, or on a caption, picks whole
  // records.
  if (std::min(col, colSel) < kFixedCols && m_cols > kFixedCols) {
    // The selection is widened to all record columns: with 7 columns it ends at column 6.
    col = kFixedCols;
    colSel = m_cols - 1;
  }
  // The order matters: SetRow and SetCol each reset the far end of the selection, so SetRowSel and
  // SetColSel must follow both.
  SetRow(row);
  SetCol(col);
  SetRowSel(rowSel);
  SetColSel(colSel);
  Changed();
}

// Returns the selected block with tabs between cells and a carriage return between rows, none at
// the end: two by two cells give a, tab, b, return, c, tab, d. The selection may run in either
// direction, hence the min and max.
std::u16string CMSHFlexGrid::GetClip() const {
  const int r0 = std::min(m_row, m_rowSel), r1 = std::max(m_row, m_rowSel);
  const int c0 = std::min(m_col, m_colSel), c1 = std::max(m_col, m_colSel);
  std::u16string out;
  for (int r = r0; r <= r1; ++r) {
    if (r > r0) out += u'\r';
    for (int c = c0; c <= c1; ++c) {
      if (c > c0) out += u'\t';
      out += GetTextMatrix(r, c);
    }
  }
  return out;
}

// Reads the format GetClip makes into the selected block. Text beyond the selection is ignored,
// and cells the text does not reach keep what they had.
void CMSHFlexGrid::SetClip(std::u16string_view text) {
  const int r0 = std::min(m_row, m_rowSel), r1 = std::max(m_row, m_rowSel);
  const int c0 = std::min(m_col, m_colSel), c1 = std::max(m_col, m_colSel);
  int r = r0;
  std::size_t at = 0;
  while (r <= r1 && at <= text.size()) {
    const std::size_t end = std::min(text.find(u'\r', at), text.size());
    std::u16string_view line = text.substr(at, end - at);
    int c = c0;
    std::size_t cellAt = 0;
    // The comparison includes the line's end so that an empty last field counts: "a" and a tab
    // fill the first cell and empty the second.
    while (c <= c1 && cellAt <= line.size()) {
      const std::size_t cellEnd = std::min(line.find(u'\t', cellAt), line.size());
      SetTextMatrix(r, c, line.substr(cellAt, cellEnd - cellAt));
      cellAt = cellEnd + 1;
      ++c;
    }
    at = end + 1;
    ++r;
  }
}

// `to` is the row's final index, counted after its removal: moving row 0 of A B C D to 2 leaves B
// C D, then gives B C A D. The selection keeps its row numbers and does not follow the moved
// record.
void CMSHFlexGrid::SetRowPosition(int row, int to) {
  if (row < 0 || row >= GetRows() || to < 0 || to >= GetRows() || row == to) return;
  auto moved = std::move(m_cells[std::size_t(row)]);
  m_cells.erase(m_cells.begin() + row);
  m_cells.insert(m_cells.begin() + to, std::move(moved));
  Changed();
}

bool CMSHFlexGrid::RemoveItem(int row) {
  if (row < 0 || row >= GetRows()) return false;
  DropRow(m_cells[std::size_t(row)]);
  m_cells.erase(m_cells.begin() + row);
  // The current row number stays, so it now names the record that followed the removed one.
  // Clamping matters when the last row goes.
  m_row = Clamp(m_row, GetRows());
  m_rowSel = Clamp(m_rowSel, GetRows());
  m_topRow = Clamp(m_topRow, GetRows());
  Changed();
  return true;
}

int CMSHFlexGrid::GetColWidth(int col) const {
  return col >= 0 && col < m_cols ? m_colWidths[std::size_t(col)] : 0;
}

void CMSHFlexGrid::SetColWidth(int col, int twips) {
  if (col < 0 || col >= m_cols) return;
  m_colWidths[std::size_t(col)] = std::max(twips, 0);
  Changed();
}

int CMSHFlexGrid::GetColAlignment(int col) const {
  return col >= 0 && col < m_cols ? m_colAlign[std::size_t(col)] : kAlignLeftCenter;
}

void CMSHFlexGrid::SetColAlignment(int col, int alignment) {
  if (col >= 0 && col < m_cols) m_colAlign[std::size_t(col)] = alignment;
}

int CMSHFlexGrid::GetFixedAlignment(int col) const {
  return col >= 0 && col < m_cols ? m_fixedAlign[std::size_t(col)] : kAlignLeftCenter;
}

void CMSHFlexGrid::SetFixedAlignment(int col, int alignment) {
  if (col >= 0 && col < m_cols) m_fixedAlign[std::size_t(col)] = alignment;
}

// Sections are separated by bars and go to the columns from the left; a leading ^ centres the
// column. "^No|Name" centres column 0 under "No" and puts "Name" over column 1, whose alignment
// stays. Columns without a section are left alone.
void CMSHFlexGrid::SetFormatString(std::u16string_view format) {
  int col = 0;
  std::size_t at = 0;
  while (at <= format.size() && col < m_cols) {
    const std::size_t end = std::min(format.find(u'|', at), format.size());
    std::u16string_view section = format.substr(at, end - at);
    if (!section.empty() && section.front() == u'^') {
      section.remove_prefix(1);
      SetColAlignment(col, kAlignCenterCenter);
    }
    if (GetRows() > 0) SetTextMatrix(0, col, section);
    // The section's text and a margin of one character cell on either side.
    SetColWidth(col, (MeasureText(section) + 2 * MeasureText(u" ")) * kTwipsPerPixel);
    at = end + 1;
    ++col;
  }
}

int CMSHFlexGrid::MeasureText(std::u16string_view text) const {
  if (m_measure) return m_measure(text);
  // An average cell of the grid's default font, twice as wide for wide characters. Every cell of
  // a loaded file is measured: four characters at a time are passed over at once while none of
  // them reaches past the first 256, as in most data files.
  int wide = 0;
  std::size_t i = 0;
  const char16_t* const chars = text.data();
  for (; i + 4 <= text.size(); i += 4) {
    std::uint64_t four;
    // Copied rather than read through a cast pointer, because the text need not be aligned for a
    // 64-bit read. The mask picks the upper byte of each of the four characters; all zero means
    // none can be wide.
    std::memcpy(&four, chars + i, sizeof four);
    if ((four & 0xFF00FF00FF00FF00u) == 0) continue;
    for (std::size_t k = i; k < i + 4; ++k) wide += IsWide(chars[k]) ? 1 : 0;
  }
  for (; i < text.size(); ++i) wide += IsWide(chars[i]) ? 1 : 0;
  // Two Latin letters and one Hangul syllable make 3 + 1 = 4 average cells. A surrogate pair
  // counts as two narrow characters, so it also takes two cells.
  return kAverageCharWidth * (int(text.size()) + wide);
}

void CMSHFlexGrid::SetRedraw(bool redraw) {
  m_redraw = redraw;
  Changed();
}

// With the top row at 5 and 10 visible rows, rows 5 to 14 are visible. A visible count of 0 or
// less sets no lower edge, so every row from the top row down counts.
bool CMSHFlexGrid::RowIsVisible(int row) const {
  if (row < kFixedRows) return true;
  return row >= m_topRow && (m_visibleRows <= 0 || row < m_topRow + m_visibleRows);
}

void CMSHFlexGrid::ScrollToCurrent() {
  if (RowIsVisible(m_row)) return;
  // Scrolls no further than needed: a row above the view becomes the top row, one below it becomes
  // the last visible. With 10 visible rows, going to row 20 sets the top to 11. The caption rows
  // never become the top row.
  m_topRow = m_row < m_topRow || m_visibleRows <= 0 ? std::max(m_row, kFixedRows)
                                                    : std::max(kFixedRows, m_row - m_visibleRows + 1);
  Changed();
}

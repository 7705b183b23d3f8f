#pragma once
// The record grid's cell store: a grid of string cells with one fixed row and two fixed columns,
// the current cell, one rectangular selection, column widths in twips and the operations the
// record grid window relies on (rows and columns grown or cut at the end, cell texts, the
// selection as tab and carriage-return text, row moves and removals, a format string that sizes
// the columns). The grid is the only store of the records; the window shows it.
//
// The cells' texts live in one arena of characters and a cell is a view into it: a file of a
// hundred thousand records then costs a few large blocks, not a heap string per cell. A replaced
// text leaves its characters behind until they outweigh the live ones; the arena is then
// compacted, which moves every text: a cell's text read from the grid stays valid only until the
// grid is changed.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/grid_control.h"

class CMSHFlexGrid : public plat::GridSource {
 public:
  CMSHFlexGrid() = default;
  // Cells point into the grid's own arena: a copy would share it.
  CMSHFlexGrid(const CMSHFlexGrid&) = delete;
  CMSHFlexGrid& operator=(const CMSHFlexGrid&) = delete;
  static constexpr int kFixedRows = 1, kFixedCols = 2;
  // Alignment codes of ColAlignment: 1 left and vertically centred, 4 centred.
  static constexpr int kAlignLeftCenter = 1, kAlignCenterCenter = 4;
  static constexpr int kTwipsPerPixel = 15;

  // --- size ---
  int GetRows() const { return int(m_cells.size()); }
  // Adds empty rows at the end or drops rows from the end. False (nothing changed) when the
  // grid would pass `kMaxCells` cells.
  bool SetRows(int rows);
  int GetCols() const { return m_cols; }
  bool SetCols(int cols);
  // Empties every cell, the fixed ones included.
  void Clear();
  // Exchanges the records with `other`: the cells and their store, the columns' widths and
  // alignments, the current cell, the selection and the first shown row. The window's hooks,
  // colours, measure and redraw state stay with each grid.
  void SwapRecords(CMSHFlexGrid& other);

  // --- cells ---
  std::u16string_view GetTextMatrix(int row, int col) const {
    if (row < 0 || row >= GetRows() || col < 0) return {};
    const auto& cells = m_cells[std::size_t(row)];
    return std::size_t(col) < cells.size() ? cells[std::size_t(col)] : std::u16string_view();
  }
  void SetTextMatrix(int row, int col, std::u16string_view text);
  // Keeps `text`, which `owner` holds, with the cells: a cell then set to a part of it refers to
  // that part, without a copy (a loader hands over the whole text of a file, whose fields become
  // the cells).
  void AdoptText(std::shared_ptr<const void> owner, std::u16string_view text);
  // The cell's text with `text` appended.
  void AppendTextMatrix(int row, int col, std::u16string_view text);
  std::u16string GetText() const { return std::u16string(GetTextMatrix(m_row, m_col)); }
  void SetText(std::u16string_view text) { SetTextMatrix(m_row, m_col, text); }

  // --- current cell and selection ---
  int GetRow() const { return m_row; }
  int GetCol() const { return m_col; }
  // Moving the current cell collapses the selection onto it and tells the window (RowColChange)
  // when the cell changed.
  void SetRow(int row);
  void SetCol(int col);
  int GetRowSel() const { return m_rowSel; }
  int GetColSel() const { return m_colSel; }
  void SetRowSel(int row) { m_rowSel = Clamp(row, GetRows()); }
  void SetColSel(int col) { m_colSel = Clamp(col, m_cols); }
  // The selected range as text: cells separated by tab, rows by carriage return.
  std::u16string GetClip() const;
  // Fills the selected range from such text, as far as both reach.
  void SetClip(std::u16string_view text);
  // Moves `row` to position `to`; the rows between shift by one.
  void SetRowPosition(int row, int to);
  // Deletes a row; false for a row the grid does not have.
  bool RemoveItem(int row);

  // --- columns ---
  int GetColWidth(int col) const;
  void SetColWidth(int col, int twips);
  int GetColAlignment(int col) const;
  void SetColAlignment(int col, int alignment);
  int GetFixedAlignment(int col) const;
  void SetFixedAlignment(int col, int alignment);
  // Sections separated by '|' become the fixed row's texts from column 0 on, and each column
  // gets the width of its section's text; a leading '^' centres the column and is not text.
  void SetFormatString(std::u16string_view format);
  // The width in pixels of a text in the grid's font. The window sets it to its font's metrics;
  // without a window an average character cell is assumed.
  int MeasureText(std::u16string_view text) const;
  // False when `text` cannot measure more than `width`, known without measuring it (a cell
  // needs no measure then when only a wider one counts).
  bool CanBeWiderThan(std::u16string_view text, int width) const {
    return m_measure || 2 * kAverageCharWidth * std::int64_t(text.size()) > width;
  }
  void SetTextMeasure(std::function<int(std::u16string_view)> measure) { m_measure = std::move(measure); }

  // --- look ---
  void SetRedraw(bool redraw);
  bool GetRedraw() const { return m_redraw; }
  std::uint32_t GetBackColorSel() const { return m_backColorSel; }
  void SetBackColorSel(std::uint32_t color) { m_backColorSel = color; Changed(); }
  std::uint32_t GetForeColorSel() const { return m_foreColorSel; }
  void SetForeColorSel(std::uint32_t color) { m_foreColorSel = color; Changed(); }
  // The window keeps the first shown row and column and how many fit; the grid asks it.
  void SetTopRow(int row) { m_topRow = Clamp(row, GetRows()); Changed(); }
  int GetTopRow() const { return m_topRow; }
  void SetVisibleRowCount(int rows) { m_visibleRows = rows; }
  bool RowIsVisible(int row) const;
  // Brings the current cell into view (what reading the cell's size does in the window).
  void ScrollToCurrent();

  // The window's hooks: repaint after a change (while redraw is on) and the current cell's
  // change.
  std::function<void()> onChanged;
  std::function<void()> onRowColChange;
  // The pointer's events on the cells; the cell they concern is the mouse row and column.
  std::function<void(int button, int shift)> onMouseDown, onMouseUp;
  std::function<void()> onDblClick;
  int GetMouseRow() const { return m_mouseRow; }
  int GetMouseCol() const { return m_mouseCol; }

  // --- what the window's grid control shows ---
  int GridRows() const override { return GetRows(); }
  int GridCols() const override { return m_cols; }
  std::u16string_view GridText(int row, int col) const override { return GetTextMatrix(row, col); }
  int GridColWidth(int col) const override { return GetColWidth(col); }
  bool GridColCentred(int col) const override { return GetColAlignment(col) == kAlignCenterCenter; }
  void GridCurrent(int* row, int* col, int* rowSel, int* colSel) const override {
    *row = m_row, *col = m_col, *rowSel = m_rowSel, *colSel = m_colSel;
  }
  void GridSelect(int row, int col, int rowSel, int colSel) override;
  std::uint32_t GridSelBackColor() const override { return m_backColorSel; }
  std::uint32_t GridSelForeColor() const override { return m_foreColorSel; }
  void GridMouseDown(int button, int shift, int row, int col) override {
    m_mouseRow = row, m_mouseCol = col;
    if (onMouseDown) onMouseDown(button, shift);
  }
  void GridMouseUp(int button, int shift, int row, int col) override {
    m_mouseRow = row, m_mouseCol = col;
    if (onMouseUp) onMouseUp(button, shift);
  }
  void GridDblClick(int row, int col) override {
    m_mouseRow = row, m_mouseCol = col;
    if (onDblClick) onDblClick();
  }

  // The grid refuses sizes past this many cells (the control's own limit): a hostile file must not
  // exhaust memory.
  static constexpr std::int64_t kMaxCells = 50'000'000;

 private:
  static int Clamp(int v, int n) { return v < 0 ? 0 : (v >= n ? (n > 0 ? n - 1 : 0) : v); }
  void Changed() const {
    if (m_redraw && onChanged) onChanged();
  }
  // `text` as the grid keeps it: a part of the last adopted text as it is (every field of a
  // loaded file: inline), anything else copied into the arena.
  std::u16string_view Store(std::u16string_view text) {
    const std::less_equal<const char16_t*> atOrBefore;
    if (!atOrBefore(m_adoptedBegin, text.data()) || !atOrBefore(text.data() + text.size(), m_adoptedEnd)) {
      return Copy(text);
    }
    m_storedChars += text.size();
    m_liveChars += text.size();
    return text;
  }
  std::u16string_view Copy(std::u16string_view text);
  // The cell's text is gone: its characters count as garbage.
  void Drop(std::u16string_view text) { m_liveChars -= text.size(); }
  void DropRow(const std::vector<std::u16string_view>& row) {
    for (const std::u16string_view text : row) Drop(text);
  }
  // Copies the live texts into fresh blocks once the garbage outweighs them (checked after every
  // change of a cell: inline).
  void CompactIfWasteful() {
    if (m_storedChars - m_liveChars > m_liveChars + kBlockChars) Compact();
  }
  void Compact();

  std::vector<std::vector<std::u16string_view>> m_cells = std::vector<std::vector<std::u16string_view>>(2);
  std::vector<std::unique_ptr<char16_t[]>> m_blocks;
  std::vector<std::shared_ptr<const void>> m_adopted;
  const char16_t* m_adoptedBegin = nullptr;  // the last adopted text
  const char16_t* m_adoptedEnd = nullptr;
  char16_t* m_free = nullptr;  // the unused end of the last block
  std::size_t m_freeLeft = 0;
  std::size_t m_storedChars = 0, m_liveChars = 0;
  int m_cols = 3;
  std::vector<int> m_colWidths = std::vector<int>(3, kDefaultColWidth);
  std::vector<int> m_colAlign = std::vector<int>(3, kAlignLeftCenter);
  std::vector<int> m_fixedAlign = std::vector<int>(3, kAlignLeftCenter);
  int m_row = 1, m_col = 2, m_rowSel = 1, m_colSel = 2;
  int m_mouseRow = 0, m_mouseCol = 0;
  int m_topRow = 1, m_visibleRows = 0;
  bool m_redraw = true;
  std::uint32_t m_backColorSel = 0xFFFF00, m_foreColorSel = 0;
  std::function<int(std::u16string_view)> m_measure;
  static constexpr int kDefaultColWidth = 960;
  // Characters in one block of the arena; a longer text gets a block of its own size.
  static constexpr std::size_t kBlockChars = std::size_t{1} << 16;
  static constexpr int kAverageCharWidth = 7;  // pixels; twice that for a wide character
};

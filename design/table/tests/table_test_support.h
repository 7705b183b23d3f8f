#pragma once
// A table built as the table tool builds one, and short ways to reach its cells.

#include <memory>
#include <string>

#include "design/document/tests/app_environment.h"
#include "design/table/draw_table.h"

inline std::unique_ptr<CDrawTable> MakeTable(int rows, int columns, const plat::Rect& rect, int lineWidth = 10) {
  auto t = std::make_unique<CDrawTable>(rect);
  t->m_nRows = rows;
  t->m_nColumns = columns;
  t->m_nLineWidth = lineWidth;
  t->m_nOutputMode = 1;
  t->CreateGrid(rows, rows, columns, columns, lineWidth, lineWidth, rect, rect);
  t->UpdateCells();
  return t;
}

// The single cell at (row, column), or the merged cell holding it.
inline CTableCellBase* CellAt(const CDrawTable& t, int row, int column) { return t.FindCellOwner(row, column); }

inline void SelectBlock(CDrawTable& t, int firstRow, int firstColumn, int lastRow, int lastColumn) {
  t.SelectCell(nullptr, false, false, nullptr);
  for (int r = firstRow; r <= lastRow; ++r)
    for (int c = firstColumn; c <= lastColumn; ++c) t.SelectCell(CellAt(t, r, c), true, false, nullptr);
}

inline void SetText(CTableCellBase* cell, const std::u16string& s) {
  CDrawText& t = *cell->m_pText;
  t.m_strText = s;
  t.m_nCharCount = std::uint16_t(s.size());
  t.m_aLines = {s};
  t.m_nLineCount = s.empty() ? 0 : 1;
}

#pragma once
// A grid of text cells shown from a source the caller keeps: one fixed row (the column titles) and
// a fixed first column (the row titles), column widths in twips, the current cell and the
// selection, the selection's colours. The source is the store; the control only shows it and
// hands the user's clicks back to it.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ui/controls.h"

namespace plat {

class GridSource {
 public:
  virtual ~GridSource() = default;
  virtual int GridRows() const = 0;
  virtual int GridCols() const = 0;
  virtual std::u16string_view GridText(int row, int col) const = 0;
  virtual int GridColWidth(int col) const = 0;  // twips
  virtual bool GridColCentred(int col) const = 0;
  virtual void GridCurrent(int* row, int* col, int* rowSel, int* colSel) const = 0;
  // The user's click or drag: the current cell and the selection's other corner.
  virtual void GridSelect(int row, int col, int rowSel, int colSel) = 0;
  virtual std::uint32_t GridSelBackColor() const = 0;  // COLORREF
  virtual std::uint32_t GridSelForeColor() const = 0;
  // The pointer over cell (row, col), row 0 the column titles and column 0 the row titles: a
  // button pressed or released (1 left, 2 right, 4 middle; shift 1 Shift, 2 Ctrl, 4 Alt), or a
  // double click. A press arrives before the control moves its selection.
  virtual void GridMouseDown(int /*button*/, int /*shift*/, int /*row*/, int /*col*/) {}
  virtual void GridMouseUp(int /*button*/, int /*shift*/, int /*row*/, int /*col*/) {}
  virtual void GridDblClick(int /*row*/, int /*col*/) {}
};

class GridControl : public Control {
 public:
  using Control::Control;
  ~GridControl() override;
  void Build(QWidget* parent, const Rect& pixels) override;
  void SetSource(GridSource* source);
  // Shows the source's present rows, columns, cells, widths and selection.
  void Refresh();
  // The width in pixels of a text in the control's font.
  int TextWidth(std::u16string_view text) const;
  // How many record rows fit below the fixed row; the first one shown.
  int VisibleRowCount() const;
  void ScrollToRow(int row);
  // A record cell's rectangle in the control's pixels; empty for a fixed cell.
  Rect CellRect(int row, int col) const;
  // As the user's click on a cell.
  void ClickCell(int row, int col);
  // As the user's press, release and double click on a cell (row 0 a column title).
  void PressCell(int row, int col, int button, int shift);
  void ReleaseCell(int row, int col, int button, int shift);
  void DoubleClickCell(int row, int col);

 private:
  GridSource* source_ = nullptr;
  class Model;
  Model* model_ = nullptr;
};

}  // namespace plat

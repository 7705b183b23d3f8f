#pragma once
// "Row Height:" / "Column Width:": the height of the selected rows or the width of the selected
// columns of a table, in inches, checked against the table before it is taken.

#include "platform/base/geometry.h"
#include "platform/ui/dialog.h"

// What the dialog needs of the table object whose cells it sizes.
class CCellSizeTable {
 public:
  virtual ~CCellSizeTable() = default;
  virtual int GetLineWidth() const = 0;  // document units
  virtual plat::Rect GetBaseRect() const = 0;
  // Lays the grid out in `rect` with the table's own grid settings and line width; false when
  // the table cannot take it.
  virtual bool ResizeGrid(const plat::Rect& rect) = 0;
};

class CCellSizeDlg : public plat::Dialog {
 public:
  static constexpr unsigned IDD = 193;
  static constexpr unsigned IDC_LABEL = 1231;
  static constexpr unsigned IDC_SIZE = 1229;
  static constexpr unsigned IDS_COLUMN_WIDTH = 34158, IDS_CELL_WIDTH = 34159;
  static constexpr unsigned IDS_BELOW_LINE_WIDTH = 34160, IDS_CANNOT_DISPLAY = 34161;

  explicit CCellSizeDlg(plat::Window* parent = nullptr);

  float m_fCellSize = 0;  // inches
  CCellSizeTable* m_pTable = nullptr;
  bool m_bColumnMode = false;
  plat::Rect m_rcSelExtent;  // the selected cells in document units
  plat::Rect m_rcSelCells;   // first and last selected column (left, right) and row (top, bottom)
  int m_nMinSize = 0;        // document units

  bool OnInitDialog() override;
  void DoDataExchange(plat::DataExchange& dx) override;
  void OnOK() override;

  // The table's rectangle once the selected rows (or columns) are `size` units high (wide), each
  // with the table's line.
  plat::Rect ResizedTableRect(int size) const;
};

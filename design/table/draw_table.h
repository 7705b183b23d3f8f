#pragma once
// The table: a grid of horizontal and vertical ruled lines whose cells each hold one text, with
// merged cells, a cell selection for the structure commands, the grid's layout and resizing,
// drawing and hit testing, and the properties and cell text dialogs.

#include <memory>
#include <vector>

#include "design/document/frame.h"
#include "design/table/table_cell.h"

class CTableTextDlg;

class CDrawTable : public CFrame {
  PLAT_SERIAL(CDrawTable, CFrame, 0)

 public:
  CDrawTable();
  explicit CDrawTable(const plat::Rect& rect);
  ~CDrawTable() override;

  // --- the overridden operations ---
  void Serialize(plat::Archive& ar) override;
  void ResetAttributes() override;
  bool ScaleToRect(CDocumentView* view, const plat::Rect& newRect, const plat::Rect& oldRect) override;
  bool Offset(int dx, int dy) override;
  int GetHandleCursor(int handle) const override;
  bool IsInCoordinateRange(const plat::Rect& rect, int cx, int cy, int angle) const override;
  void Draw(plat::Dc& dc) override;
  void MoveHandleTo(int handle, int x, int y, CDocumentView* view, std::uint32_t flags) override;
  void TrackRect(const plat::Rect& rect, CDocumentView* view) override;
  void EndTrack(CDocumentView* view, int dragKind) override;
  int HitTest(int x, int y, CDocumentView* view, bool selected) const override;
  int GetHandleCount() const override { return m_nRows + m_nColumns + 12; }
  void GetHandleRect(plat::Rect* out, int handle, CDocumentView* view) const override;
  void GetHandle(plat::Point* out, int handle, CDocumentView* view) const override;
  void DrawTracker(plat::Dc& dc, CDocumentView* view, int state) override;
  void OnOpen(CDocumentView* view) override;
  CFrame* Clone(CTavikDoc* doc) override;
  void CopyAttributes(CFrame* dst, const CFrame* src) const override;
  bool Mirror(const plat::Rect& bounds) override;
  bool Rotate90(const plat::Rect& bounds) override;
  std::unique_ptr<CFrame> CreatePictObject() override;
  std::unique_ptr<CFrame> CreateBorderingShape() override;
  std::unique_ptr<CFrame> CreateCutShape() override;
  void SetOutputMode(int mode) override;
  bool AdjustColorIndexForModel(int replacement, ModelFlags flags) override;
  bool SetColorIndex(int index) override;
  void MarkUsedColor(UsedColorRecord* used) const override;
  int IsCmykPrint() const override { return m_nCmykState; }
  void SetCmykPrint(int flag) override;
  void DrawInColorZero(plat::Dc& dc, std::int32_t pass) override;
  void SetFontName(int kind, int value, int value2, const std::u16string& text) override;
  void DrawSilhouette(plat::Dc& dc, int dx, int dy, std::int32_t a, std::int32_t b, std::int32_t c) override;
  std::unique_ptr<CFrame> CloneForUndo() const override;
  // The rubber band of a resize with a sizing handle, and the cells following it.
  virtual void TrackResize(const plat::Rect& rect, CDocumentView* view);

  // --- cells ---
  // The first single cell at (row, column), or a merged cell's member there; FindCellOwner gives
  // the merged cell instead of its member.
  static CTableCellBase* FindCell(const std::vector<std::unique_ptr<CTableCellBase>>& list, int row, int column);
  static CTableCellBase* FindCellOwner(const std::vector<CTableCellBase*>& list, int row, int column);
  CTableCellBase* FindCellOwner(int row, int column) const;
  bool IsCellSelected(const CTableCellBase* cell) const;
  void MarkRangeRemoved(bool vertical, int first, int last);
  void ShiftIndices(bool vertical, int from, int delta);
  void DeleteAllCells();
  void FreeLineArrays();
  bool SetColorAll(int index);
  int ComputeCmykState() const;

  // --- geometry and hit testing ---
  void DrawActiveCell(plat::Dc& dc, CDocumentView* view, const plat::Rect& rect) const;
  bool IsOnCellEdge(int x, int y, int handle, CDocumentView* view) const;
  bool IsLineUsed(int index, bool vertical) const;
  CTableCellBase* CellFromPoint(plat::Point p) const;
  plat::Rect GetCellsRect(const std::vector<CTableCellBase*>* list) const;
  // First column, first row, last column, last row (left, top, right, bottom).
  plat::Rect GetCellRange(const std::vector<CTableCellBase*>* list) const;
  std::unique_ptr<CFrame> CreateOutlinePict();
  std::unique_ptr<CFrame> CreateBaseOutlinePict();

  // --- grid layout ---
  void CreateGrid(int oldRows, int newRows, int oldColumns, int newColumns, int oldLineWidth, int newLineWidth,
                  const plat::Rect& oldRect, const plat::Rect& newRect);
  void UpdateCells();
  void RelayoutAfterDelete(bool vertical, int first, int last, int removedWidth);
  void RelayoutAfterInsert(bool vertical, int index, int size);
  bool CanResizeGrid(const plat::Rect& rect, int rows, int columns, int lineWidth, int insertRow, int insertColumn,
                     int flag) const;
  plat::Rect ComputeResizeRect(int handle, int x, int y, CDocumentView* view, std::uint32_t flags) const;
  plat::Rect ConstrainLineDrag(int handle, int x, int y, CDocumentView* view, std::uint32_t flags, int* p) const;
  void TrackLine(const plat::Rect& rect, int handle, CDocumentView* view, std::uint32_t flags, int p);
  bool IsClosedCellRange(const plat::Rect& range, int c1, int r1, int c2, int r2, CDocumentView* view);

  // --- cell selection and structure ---
  void SelectCell(CTableCellBase* cell, bool add, bool redraw, CDocumentView* view);
  void SelectCellsInRect(const plat::Rect& rect, bool add, CDocumentView* view);
  // Grows the selection over whole merged cells and keeps `anchor` at its head.
  void GrowSelection(CTableCellBase* anchor);
  void TrackCellSelection(int key, int repeat, bool shift, CDocumentView* view);
  // The cell tool: the cell at `point` alone, the block from the first selected cell to it, or
  // the cells a drag from `anchor` covers, grown over whole merged cells. False when no cell ends
  // selected.
  bool SelectCellsByTool(TableCellPick pick, plat::Point anchor, plat::Point point, CDocumentView* view);
  bool RunCommand(TableCommand command, CDocumentView* view);
  void CombineCells();
  void SplitCells();
  bool InsertRowOrColumn(int kind);
  bool DeleteRowOrColumn(int kind);
  bool EqualizeRowsOrColumns(int kind);
  void SetCellSize(int kind, CDocumentView* view);
  void TurnGrid(const plat::Rect& bounds);

  // --- dialogs ---
  void EditProperties(CDocumentView* view, bool* changed);
  void EditCellText(CDocumentView* view);
  void ApplyCellText(const CTableTextDlg* dlg, CDocumentView* view, CTableCellBase* cell);

  std::int32_t m_nRows = 2;
  std::int32_t m_nColumns = 2;
  std::int32_t m_nLineWidth = 10;
  std::int32_t m_nLineColor = 1;
  std::vector<int> m_pRowLines;
  std::vector<int> m_pColLines;
  std::vector<int> m_pTrackRowLines;
  std::vector<int> m_pTrackColLines;
  std::vector<std::unique_ptr<CTableCellBase>> m_lstCells;
  std::vector<CTableCellBase*> m_lstSelCells;
  std::int32_t m_bCmykPrint = 0;
  std::int32_t m_nCmykState = 0;
  std::int32_t m_nQuarterTurns = 0;
  plat::Rect m_rcLastSelCell;

 private:
  // The re-lay procedure of one line array into [lo, hi]: scaled, then pushed apart so that no
  // row or column is smaller than its cells need.
  void Relay(std::vector<int>& lines, int lo, int hi, bool vertical, bool keepOrder) const;
  // The minimum-size passes over lines first..last of one direction with the far edge `edge`.
  void ForwardPass(std::vector<int>& lines, int first, int last, int edge, bool vertical, bool clamp) const;
  void BackwardPass(std::vector<int>& lines, int first, int last, bool vertical, bool limitMerged) const;
  // The largest margin of the single cells of a row (column) in that direction, and the merged
  // cells (at most 20) whose last or first row (column) it is.
  int LargestMargin(int index, bool vertical) const;
  struct MergedSpan {
    int first, last, margin, spannedAcross;
  };
  std::vector<MergedSpan> MergedEndingAt(int index, bool vertical) const;
  std::vector<MergedSpan> MergedStartingAt(int index, bool vertical) const;
  MergedSpan SpanOf(const CTableUnionCell& cell, bool vertical) const;
  // The grid's minimum height and width for given counts (the size test).
  bool FitsRect(const plat::Rect& rect, int rows, int columns, int w, int insertRow, int insertColumn,
                bool unturned) const;
  bool IsVertical(int kind) const { return (m_nQuarterTurns == 1 || m_nQuarterTurns == 3) ? kind == 0 : kind == 1; }
  void CommitLines();
  // The frame and cell outlines joined into one outline picture; with texts, and unturned.
  std::unique_ptr<CFrame> CreateOutlineFrom(bool texts, bool unturned);
  void ResetTracking();
  void SetGeometryFromBase(const plat::Rect& base);
  // The rows (columns) of the new counts, laid with the re-lay procedure.
  friend class TableTestAccess;
};

// Enters the table's answers into the object-trait registry.
void RegisterTableTraits();

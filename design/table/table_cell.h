#pragma once
// The cells of a table: a single cell at one row and column, and a merged cell that owns the
// single cells of a rectangular block. Both carry a fill colour, the table's line colour and one
// text box that they lay out themselves (margins, alignment, rotation, quarter turns).

#include <memory>
#include <vector>

#include "design/document/frame.h"
#include "design/text/draw_text.h"

// What single and merged cells share: the text and how it is laid into the cell. Not stored on
// its own; each cell class stores its record.
class CTableCellBase : public CFrame {
 public:
  CTableCellBase();
  explicit CTableCellBase(const plat::Rect& rect);
  ~CTableCellBase() override;

  void ResetAttributes() override;
  void Draw(plat::Dc& dc) override;
  void AddCellOutline(plat::Dc& dc) override;
  void AddCellOutlineOffset(plat::Dc& dc, int dx, int dy, std::int32_t a, std::int32_t b, std::int32_t c) override;
  bool SetColorIndex(int index) override;
  int IsCmykPrint() const override { return m_bCmykPrint; }
  void SetCmykPrint(int flag) override { m_bCmykPrint = flag; }
  void DrawSilhouette(plat::Dc& dc, int dx, int dy, std::int32_t a, std::int32_t b, std::int32_t c) override;
  std::unique_ptr<CFrame> CreatePictObject() override;

  // Lays the text into the cell: its content rectangle turned with the table, less the margins.
  void LayoutText();
  // The fitting core: character height and gaps from the lines, the pitch searched or the
  // width squeezed until the text fits, then the text box placed by the alignment codes.
  void FitText(CDrawText* text, const plat::Rect& rect, int horzAlign, int vertAlign);
  // The fill, grown by half the line width so that it reaches under the ruled lines.
  void DrawFill(plat::Dc& dc, int lineWidth);
  // One ink pass of a print in inks: what does not belong to the pass loses its colour.
  void DrawForPass(plat::Dc& dc, int cmykPass, int lineWidth);

  virtual bool SetLineColor(int color);
  // CMYK printing on: a fill and a text that have a colour print as CMYK (a merged cell passes
  // both to its members). Off: every flag cleared and process colours replaced by colour 1.
  virtual void ApplyCmykPrint(bool on);
  virtual void SetTrackRectFromGrid(const std::vector<int>& rowLines, const std::vector<int>& colLines,
                                    int lineWidth, CDocumentView* view) = 0;
  virtual void MirrorColumns(int columns) = 0;
  virtual void TurnIndices(int newColumns) = 0;
  virtual void MarkRangeRemoved(bool vertical, int first, int last) = 0;
  virtual void ShiftIndices(bool vertical, int from, int delta) = 0;

  // The margin that counts for heights (rows) and for widths (columns), by the quarter turns.
  int RowMargin() const;
  int ColumnMargin() const;
  // The layout fields (not the text, fill or line colour) of another cell.
  void CopyLayoutFrom(const CTableCellBase& src);

  std::int32_t m_nLineColor = 1;
  std::int32_t m_bCmykPrint = 0;
  std::unique_ptr<CDrawText> m_pText;
  std::int32_t m_nQuarterTurns = 0;
  plat::Point m_ptTurnCenter;
  double m_dHorzMargin = 0.0;
  double m_dVertMargin = 0.0;
  std::int32_t m_nCharHeight = 10;
  std::int32_t m_nCharWidth = 100;
  double m_dCharSpacing = 0.0;
  double m_dLineSpacing = 0.0;
  std::int32_t m_nTextRotation = 0;
  std::int32_t m_nHorzAlign = 0;
  std::int32_t m_nVertAlign = 0;

 protected:
  // The record after the CMYK byte (text and layout), present from file version 2100 on.
  void SerializeLayout(plat::Archive& ar);
  void ReadCmykByte(plat::Archive& ar, int versionCode);
  void CopyCellAttributes(CTableCellBase* d, const CTableCellBase* s) const;
  // The fill polygon in a pen and brush, the rectangle grown by `grow`.
  void FillPolygon(plat::Dc& dc, COLORREF pen, COLORREF brush, int grow, int dx, int dy);
};

class CTableCell : public CTableCellBase {
  PLAT_SERIAL(CTableCell, CFrame, 0)

 public:
  CTableCell();
  explicit CTableCell(const plat::Rect& rect);

  void Serialize(plat::Archive& ar) override;
  void ResetAttributes() override;
  bool Offset(int dx, int dy) override;
  void EndTrack(CDocumentView* view, int dragKind) override;
  CFrame* Clone(CTavikDoc* doc) override;
  void CopyAttributes(CFrame* dst, const CFrame* src) const override;
  std::unique_ptr<CFrame> CloneForUndo() const override;

  void SetTrackRectFromGrid(const std::vector<int>& rowLines, const std::vector<int>& colLines, int lineWidth,
                            CDocumentView* view) override;
  void MirrorColumns(int columns) override { m_nColumn = columns - m_nColumn - 1; }
  void TurnIndices(int newColumns) override;
  void MarkRangeRemoved(bool vertical, int first, int last) override;
  void ShiftIndices(bool vertical, int from, int delta) override;

  std::int32_t m_nRow = 1;
  std::int32_t m_nColumn = 1;
};

class CTableUnionCell : public CTableCellBase {
  PLAT_SERIAL(CTableUnionCell, CFrame, 0)

 public:
  CTableUnionCell();
  explicit CTableUnionCell(const plat::Rect& rect);

  void Serialize(plat::Archive& ar) override;
  void ResetAttributes() override;
  bool Offset(int dx, int dy) override;
  void EndTrack(CDocumentView* view, int dragKind) override;
  CFrame* Clone(CTavikDoc* doc) override;
  void CopyAttributes(CFrame* dst, const CFrame* src) const override;
  std::unique_ptr<CFrame> CloneForUndo() const override;
  bool SetColorIndex(int index) override;
  bool SetLineColor(int color) override;
  void ApplyCmykPrint(bool on) override;

  void SetTrackRectFromGrid(const std::vector<int>& rowLines, const std::vector<int>& colLines, int lineWidth,
                            CDocumentView* view) override;
  void MirrorColumns(int columns) override;
  void TurnIndices(int newColumns) override;
  void MarkRangeRemoved(bool vertical, int first, int last) override;
  void ShiftIndices(bool vertical, int from, int delta) override;

  // Takes a cell (a merged cell hands over its members) and spans the union of the members.
  void AddCell(std::unique_ptr<CTableCellBase> cell);
  // The block's first grid cell (members marked -1 skipped) and last grid cell; -1, -1 for none.
  void GetFirstRowColumn(int* row, int* column) const;
  void GetLastRowColumn(int* row, int* column) const;

  std::vector<std::unique_ptr<CTableCell>> m_lstCells;

 private:
  void SpanMembers();
};

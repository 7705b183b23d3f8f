// Single and merged table cells: defaults, records in every file version, copies, tracking from
// the grid, index bookkeeping for structure edits, and the fill drawing.
#include "design/table/table_cell.h"

#include <algorithm>

#include "design/document/document_view.h"
#include "design/document/tavik_doc.h"
#include "design/shell/tavik_app.h"
#include "platform/archive/archive_exception.h"
#include "platform/gdi/dc.h"

using plat::Point;
using plat::Rect;

namespace {

// Builds, stores, copies, moves and paints table cells; a merged cell passes grid and index work
// on to the single cells it owns and spans their union. Placement takes two steps:
// SetTrackRectFromGrid works out the track rectangles and the corners from the ruled lines, then
// EndTrack makes them current and lays the text out again. Row and column numbers count from 0 and
// sit in the single cells, with -1 for a removed one. The derived constructors run ResetAttributes
// because it creates the text box that copying, storing and drawing dereference without a check.
int VersionOf(const CFrame& f) {
  return f.m_pDocument == nullptr ? CTavikDoc::kCurrentVersionCode : f.m_pDocument->m_versionCode;
}

// Clockwise from the top left, so entries 0 and 2 are opposite corners; LayoutText picks its
// corners by these positions.
std::array<Point, 4> CornersOfRect(const Rect& r) {
  return {Point{r.left, r.top}, Point{r.right, r.top}, Point{r.right, r.bottom}, Point{r.left, r.bottom}};
}

// Widened before adding, since two coordinates near 2,000,000,000 would overflow an int sum. The
// division truncates toward zero: -3 and 0 give -1.
Point Centre(const Rect& r) { return {int((r.left + (long long)r.right) / 2), int((r.top + (long long)r.bottom) / 2)}; }

}  // namespace

// --- the shared part ---

CTableCellBase::CTableCellBase() = default;
// Leaves m_pText null; the derived constructor's ResetAttributes fills it in, by which time
// m_rcBase already holds the rectangle the text box is built on.
CTableCellBase::CTableCellBase(const Rect& rect) : CFrame(rect) {}
CTableCellBase::~CTableCellBase() = default;

void CTableCellBase::ResetAttributes() {
  m_nLineColor = 1;
  m_bCmykPrint = 0;
  // Replaces the text box, so a pointer to the earlier one dangles after a reset.
  m_pText = std::make_unique<CDrawText>(m_rcBase);
  m_nQuarterTurns = 0;
  m_ptTurnCenter = {};
  m_dHorzMargin = m_dVertMargin = 0.0;
  m_nCharHeight = 10;
  m_nCharWidth = 100;
  m_dCharSpacing = m_dLineSpacing = 0.0;
  m_nTextRotation = m_nHorzAlign = m_nVertAlign = 0;
}

// An odd number of quarter turns swaps the margins' roles, and the fraction is dropped. With one
// turn, a horizontal margin of 12.7 and a vertical one of 3.0, this gives 12 and ColumnMargin
// gives 3.
int CTableCellBase::RowMargin() const {
  return int(m_nQuarterTurns == 1 || m_nQuarterTurns == 3 ? m_dHorzMargin : m_dVertMargin);
}

int CTableCellBase::ColumnMargin() const {
  return int(m_nQuarterTurns == 1 || m_nQuarterTurns == 3 ? m_dVertMargin : m_dHorzMargin);
}

void CTableCellBase::CopyLayoutFrom(const CTableCellBase& s) {
  m_ptTurnCenter = s.m_ptTurnCenter;
  m_dHorzMargin = s.m_dHorzMargin;
  m_dVertMargin = s.m_dVertMargin;
  m_nCharHeight = s.m_nCharHeight;
  m_nCharWidth = s.m_nCharWidth;
  m_dCharSpacing = s.m_dCharSpacing;
  m_dLineSpacing = s.m_dLineSpacing;
  m_nTextRotation = s.m_nTextRotation;
  m_nHorzAlign = s.m_nHorzAlign;
  m_nVertAlign = s.m_nVertAlign;
}

void CTableCellBase::CopyCellAttributes(CTableCellBase* d, const CTableCellBase* s) const {
  d->m_nLineColor = s->m_nLineColor;
  d->m_bCmykPrint = s->m_bCmykPrint;
  // Copies between the two text boxes instead of sharing the pointer, so each cell keeps its own
  // box; both must exist.
  s->m_pText->CopyAttributes(d->m_pText.get(), s->m_pText.get());
  d->m_nQuarterTurns = s->m_nQuarterTurns;
  d->CopyLayoutFrom(*s);
}

void CTableCellBase::ReadCmykByte(plat::Archive& ar, int versionCode) {
  // The test has a gap: 1310 carries the byte but 1400 does not. Reading it for 1400 would shift
  // the rest of the record by one byte. The other branch needs m_nColorIndex to be loaded already.
  if (versionCode == 1310 || versionCode >= 1410) {
    std::uint8_t flag = 0;
    ar >> flag;
    m_bCmykPrint = flag;
  } else {
    // Before the flag was stored a process-colour fill printed as CMYK by its index alone.
    m_bCmykPrint = IsProcessColor(m_nColorIndex);
  }
}

void CTableCellBase::SerializeLayout(plat::Archive& ar) {
  if (ar.IsStoring()) {
    m_pText->Serialize(ar);
    // The load branch below must take the fields in this same order. Signed values go out as
    // 32-bit patterns, so a negative one keeps its bits.
    ar << std::uint32_t(m_nQuarterTurns) << m_ptTurnCenter << m_dHorzMargin << m_dVertMargin
       << std::uint32_t(m_nCharHeight) << std::uint32_t(m_nCharWidth) << m_dCharSpacing << m_dLineSpacing
       << std::uint32_t(m_nTextRotation) << std::uint32_t(m_nHorzAlign) << std::uint32_t(m_nVertAlign);
    return;
  }
  m_pText->Serialize(ar);
  ar >> m_nQuarterTurns >> m_ptTurnCenter >> m_dHorzMargin >> m_dVertMargin >> m_nCharHeight >> m_nCharWidth >>
      m_dCharSpacing >> m_dLineSpacing >> m_nTextRotation >> m_nHorzAlign >> m_nVertAlign;
}

bool CTableCellBase::SetColorIndex(int index) {
  const bool changed = m_nColorIndex != index;
  m_nColorIndex = index;
  // Choosing a colour overwrites the CMYK flag, so a caller that wants its own flag has to set it
  // after the colour.
  m_bCmykPrint = IsProcessColor(index);
  return changed;
}

bool CTableCellBase::SetLineColor(int color) {
  const bool changed = m_nLineColor != color;
  m_nLineColor = color;
  return changed;
}

void CTableCellBase::ApplyCmykPrint(bool on) {
  CDrawText& t = *m_pText;
  if (on) {
    // A colour index of 0 means no fill, and the flag is then left as it was, not cleared.
    if (m_nColorIndex != 0) m_bCmykPrint = 1;
    if (t.m_nColorIndex != 0) t.m_bCmykPrint = 1;
    return;
  }
  m_bCmykPrint = 0;
  // SetColorIndex is virtual: on a merged cell this call also recolours its members to 1. It comes
  // after the flag is cleared because it sets the flag again from the new colour.
  if (IsProcessColor(m_nColorIndex)) SetColorIndex(1);
  t.m_bCmykPrint = 0;
  if (IsProcessColor(t.m_nColorIndex)) t.SetColorIndex(1);
}

// --- drawing ---

void CTableCellBase::FillPolygon(plat::Dc& dc, COLORREF pen, COLORREF brush, int grow, int dx, int dy) {
  // The pen and brush are not put back here; the drawing methods hold a SavedDc around this call
  // for that.
  dc.SelectObject(plat::Pen::Create(plat::PS_SOLID, 0, pen));
  dc.SelectObject(plat::Brush::Solid(brush));
  const int oldRop = dc.SetROP2(plat::R2_COPYPEN);
  // This changes the stored rectangle, while m_rcBase is normalized just in a local copy that can
  // then be grown and shifted freely.
  m_rcPosition.Normalize();
  Rect r = m_rcBase.Normalized();
  r.Inflate(grow, grow);
  r.Offset(-dx, -dy);
  const std::array<Point, 4> corners = CornersOfRect(r);
  dc.Polygon(corners);
  dc.SetROP2(oldRop);
}

void CTableCellBase::Draw(plat::Dc& dc) {
  if (m_rcBase.IsEmpty() || m_nColorIndex == 0 || m_nOutputMode == 2) return;
  plat::SavedDc saved(dc);
  FillPolygon(dc, theApp().GetColorRgb(m_nLineColor), theApp().GetColorRgb(m_nColorIndex), 0, 0, 0);
}

void CTableCellBase::DrawFill(plat::Dc& dc, int lineWidth) {
  if (m_rcBase.IsEmpty() || m_nColorIndex == 0 || m_nOutputMode == 2) return;
  plat::SavedDc saved(dc);
  const COLORREF fill = theApp().GetColorRgb(m_nColorIndex);
  // Undoes the inset of SetTrackRectFromGrid: with lines at 0 and 100 and a width of 5, the cell
  // runs from 2 to 98 and the fill from 0 to 100, so neighbouring fills meet under the line.
  FillPolygon(dc, fill, fill, lineWidth / 2, 0, 0);
}

// Drops colours by writing 0 into the cell and its text, not into locals. The loss outlasts the
// call, so a cell that has to keep its colours needs a copy drawn in its place.
void CTableCellBase::DrawForPass(plat::Dc& dc, int cmykPass, int lineWidth) {
  // What does not belong to the pass is left out: the process inks outside the CMYK pass, the
  // spot inks inside it.
  auto outOfPass = [cmykPass](int color, int flag) {
    const bool cmyk = IsProcessColor(color) || flag != 0;
    return cmykPass != 0 ? cmyk : !cmyk;
  };
  if (outOfPass(m_nColorIndex, m_bCmykPrint)) m_nColorIndex = 0;
  if (!m_rcBase.IsEmpty() && m_nColorIndex != 0 && m_nOutputMode != 2) {
    plat::SavedDc saved(dc);
    const COLORREF fill = theApp().GetColorRgb(m_nColorIndex);
    // The fill goes out to a printing context alone, but the text below is drawn on either kind.
    if (dc.IsPrinting()) FillPolygon(dc, fill, fill, lineWidth / 2, 0, 0);
  }
  CDrawText& t = *m_pText;
  if (outOfPass(t.m_nColorIndex, t.m_bCmykPrint)) t.m_nColorIndex = 0;
  t.Draw(dc);
}

void CTableCellBase::DrawSilhouette(plat::Dc& dc, int dx, int dy, std::int32_t, std::int32_t, std::int32_t) {
  if (m_rcBase.IsEmpty() || m_nColorIndex == 0 || m_nOutputMode == 2) return;
  plat::SavedDc saved(dc);
  // The edge turns white when the table has no line colour, while the interior is black whatever
  // the fill colour is.
  FillPolygon(dc, m_nLineColor != 0 ? RGB(0, 0, 0) : RGB(255, 255, 255), RGB(0, 0, 0), 0, dx, dy);
}

void CTableCellBase::AddCellOutline(plat::Dc& dc) { AddCellOutlineOffset(dc, 0, 0, 0, 0, 0); }

void CTableCellBase::AddCellOutlineOffset(plat::Dc& dc, int dx, int dy, std::int32_t, std::int32_t, std::int32_t) {
  static constexpr std::uint8_t kTypes[4] = {6, 2, 2, 3};
  m_rcPosition.Normalize();
  Rect r = m_rcBase.Normalized();
  r.Offset(-dx, -dy);
  const std::array<Point, 4> corners = CornersOfRect(r);
  DrawPath(dc, corners.data(), kTypes, 4);
}

// The points come from the base rectangle and the extents from the position rectangle. The result
// is null if the shape has no outline fields, and the caller owns it otherwise.
std::unique_ptr<CFrame> CTableCellBase::CreatePictObject() {
  std::unique_ptr<CFrame> pict = MakeOutlineShape(ObjectKind::Pict, m_rcPosition);
  OutlineFields* fields = GetOutlineFields(pict.get());
  if (fields == nullptr) return nullptr;
  const std::array<Point, 4> corners = CornersOfRect(m_rcBase);
  fields->points.assign(corners.begin(), corners.end());
  fields->types = {6, 2, 2, 3};
  fields->extentWidth = m_rcPosition.right - m_rcPosition.left;
  fields->extentHeight = m_rcPosition.bottom - m_rcPosition.top;
  return pict;
}

// --- the single cell ---

CTableCell::CTableCell() { ResetAttributes(); }
// A virtual call inside a constructor stops at the class being built, so this runs the version
// below, which resets the base part and then the indices.
CTableCell::CTableCell(const Rect& rect) : CTableCellBase(rect) { ResetAttributes(); }

void CTableCell::ResetAttributes() {
  CTableCellBase::ResetAttributes();
  m_nRow = m_nColumn = 1;
}

void CTableCell::Serialize(plat::Archive& ar) {
  CFrame::Serialize(ar);
  if (ar.IsStoring()) {
    ar << std::uint32_t(m_nLineColor) << std::uint32_t(m_nRow) << std::uint32_t(m_nColumn)
       << std::uint8_t(m_bCmykPrint);
    SerializeLayout(ar);
    return;
  }
  // A cell without a document counts as the current version, which fits the full record that the
  // storing branch writes whatever the document's version.
  const int version = VersionOf(*this);
  ar >> m_nLineColor >> m_nRow >> m_nColumn;
  ReadCmykByte(ar, version);
  // Older records end here, so the text and layout keep the values they had before the load.
  if (version >= 2100) SerializeLayout(ar);
}

bool CTableCell::Offset(int dx, int dy) {
  CFrame::Offset(dx, dy);
  m_pText->Offset(dx, dy);
  return true;
}

void CTableCell::EndTrack(CDocumentView* view, int) {
  // An unchanged position skips the text layout as well. Code that changes just margins or
  // alignment has to call LayoutText itself.
  if (view == nullptr || m_rcPosition.Normalized() == m_rcTrackPosition) return;
  // Invalidated before and after the change, so that both the area left behind and the new one are
  // repainted.
  view->InvalidateDocRect(m_rcPosition);
  m_rcBase = m_rcTrackBase;
  m_ptCenter = m_ptTrackCenter;
  m_rcPosition = m_rcTrackPosition;
  m_nAngle = m_nTrackAngle;
  LayoutText();
  view->InvalidateDocRect(m_rcPosition);
}

CFrame* CTableCell::Clone(CTavikDoc* doc) { return doc == nullptr ? nullptr : CloneAs<CTableCell>(doc); }
std::unique_ptr<CFrame> CTableCell::CloneForUndo() const { return CopyOf<CTableCell>(); }

void CTableCell::CopyAttributes(CFrame* dst, const CFrame* src) const {
  CFrame::CopyAttributes(dst, src);
  auto* d = dynamic_cast<CTableCell*>(dst);
  const auto* s = dynamic_cast<const CTableCell*>(src);
  if (d == nullptr || s == nullptr) return;
  CopyCellAttributes(d, s);
  d->m_nRow = s->m_nRow;
  d->m_nColumn = s->m_nColumn;
}

void CTableCell::SetTrackRectFromGrid(const std::vector<int>& rows, const std::vector<int>& cols, int w,
                                      CDocumentView* view) {
  if (rows.empty() || cols.empty() || view == nullptr) return;
  // Cell i lies between lines i and i + 1, so three lines serve indices 0 and 1. A cell marked -1
  // or off the grid keeps its old track rectangle.
  if (m_nRow < 0 || m_nColumn < 0 || std::size_t(m_nRow) + 1 >= rows.size() || std::size_t(m_nColumn) + 1 >= cols.size())
    return;
  const int h = w / 2;
  m_rcTrackBase = {cols[std::size_t(m_nColumn)] + h, rows[std::size_t(m_nRow)] + h,
                   cols[std::size_t(m_nColumn) + 1] - h, rows[std::size_t(m_nRow) + 1] - h};
  const Rect n = m_rcTrackBase.Normalized();
  m_ptTrackCenter = Centre(n);
  // The corners change at once, while m_rcBase waits for EndTrack; LayoutText reads the corners,
  // so it already sees the new place.
  m_ptCorners = CornersOfRect(n);
  m_rcTrackPosition = m_rcTrackBase;
}

// One clockwise quarter turn, where newColumns is the row count before it. With 3 rows, the cell
// at row 0, column 2 goes to row 2, column 3 - 0 - 1 = 2. The old row is saved because the next
// line overwrites it.
void CTableCell::TurnIndices(int newColumns) {
  const int row = m_nRow;
  m_nRow = m_nColumn;
  m_nColumn = newColumns - row - 1;
}

// Both ends are included. The -1 stays put in a later ShiftIndices whose `from` is 0 or more, so
// removed cells can be marked first and the rest shifted after.
void CTableCell::MarkRangeRemoved(bool vertical, int first, int last) {
  int& index = vertical ? m_nColumn : m_nRow;
  if (index >= first && index <= last) index = -1;
}

void CTableCell::ShiftIndices(bool vertical, int from, int delta) {
  int& index = vertical ? m_nColumn : m_nRow;
  if (index >= from) index += delta;
}

// --- the merged cell ---

CTableUnionCell::CTableUnionCell() { ResetAttributes(); }
CTableUnionCell::CTableUnionCell(const Rect& rect) : CTableCellBase(rect) { ResetAttributes(); }

void CTableUnionCell::ResetAttributes() {
  // Emptied, not deleted: a merged cell being reset does not own what its list referred to.
  for (auto& m : m_lstCells) static_cast<void>(m.release());
  m_lstCells.clear();
  CTableCellBase::ResetAttributes();
}

void CTableUnionCell::Serialize(plat::Archive& ar) {
  CFrame::Serialize(ar);
  if (ar.IsStoring()) {
    ar << std::uint32_t(m_nLineColor);
    ar.WriteObjectList(m_lstCells);
    // Here the CMYK byte follows the member list, whereas a single cell has its row and column in
    // that place; the two records are not interchangeable.
    ar << std::uint8_t(m_bCmykPrint);
    SerializeLayout(ar);
    return;
  }
  const int version = VersionOf(*this);
  ar >> m_nLineColor;
  m_lstCells.clear();
  ar.ReadObjectList(m_lstCells);
  for (const auto& m : m_lstCells)
    if (m == nullptr) throw plat::ArchiveException(plat::ArchiveCause::badClass);
  ReadCmykByte(ar, version);
  if (version >= 2100) SerializeLayout(ar);
}

bool CTableUnionCell::Offset(int dx, int dy) {
  CFrame::Offset(dx, dy);
  for (auto& m : m_lstCells) m->Offset(dx, dy);
  m_pText->Offset(dx, dy);
  return true;
}

void CTableUnionCell::EndTrack(CDocumentView* view, int dragKind) {
  if (view == nullptr) return;
  view->InvalidateDocRect(m_rcPosition);
  // Members take over their own track rectangles first, then the merged cell takes the union that
  // SetTrackRectFromGrid left in its own.
  for (auto& m : m_lstCells) m->EndTrack(view, dragKind);
  m_rcBase = m_rcTrackBase;
  m_ptCenter = m_ptTrackCenter;
  m_rcPosition = m_rcTrackPosition;
  m_nAngle = m_nTrackAngle;
  LayoutText();
  view->InvalidateDocRect(m_rcTrackPosition);
}

CFrame* CTableUnionCell::Clone(CTavikDoc* doc) {
  if (doc == nullptr) return nullptr;
  auto copy = std::make_unique<CTableUnionCell>();
  CopyAttributes(copy.get(), this);
  RebuildCorners();
  return HandOverClone(std::move(copy), doc);
}

std::unique_ptr<CFrame> CTableUnionCell::CloneForUndo() const { return CopyOf<CTableUnionCell>(); }

void CTableUnionCell::CopyAttributes(CFrame* dst, const CFrame* src) const {
  CFrame::CopyAttributes(dst, src);
  auto* d = dynamic_cast<CTableUnionCell*>(dst);
  const auto* s = dynamic_cast<const CTableUnionCell*>(src);
  if (d == nullptr || s == nullptr) return;
  CopyCellAttributes(d, s);
  // The old members are destroyed before the source is read, so source and target must be
  // different cells.
  d->m_lstCells.clear();
  for (const auto& m : s->m_lstCells) {
    std::unique_ptr<CFrame> copy = m->CloneForUndo();
    // The cast holds because CTableCell::CloneForUndo makes a CTableCell; release hands the copy
    // to the list.
    d->m_lstCells.emplace_back(static_cast<CTableCell*>(copy.release()));
  }
}

bool CTableUnionCell::SetColorIndex(int index) {
  bool changed = CTableCellBase::SetColorIndex(index);
  // The member call stands left of ||, otherwise the first change would short-circuit the rest and
  // leave them in the old colour.
  for (auto& m : m_lstCells) changed = m->SetColorIndex(index) || changed;
  return changed;
}

bool CTableUnionCell::SetLineColor(int color) {
  bool changed = CTableCellBase::SetLineColor(color);
  for (auto& m : m_lstCells) changed = m->SetLineColor(color) || changed;
  return changed;
}

void CTableUnionCell::ApplyCmykPrint(bool on) {
  CTableCellBase::ApplyCmykPrint(on);
  for (auto& m : m_lstCells) {
    if (on) {
      // Switching on goes by the merged cell's own fill and text colours, not the member's.
      if (m_nColorIndex != 0) m->m_bCmykPrint = 1;
      if (m_pText->m_nColorIndex != 0) m->m_pText->m_bCmykPrint = 1;
    } else {
      m->ApplyCmykPrint(false);
    }
  }
}

void CTableUnionCell::SetTrackRectFromGrid(const std::vector<int>& rows, const std::vector<int>& cols, int w,
                                           CDocumentView* view) {
  if (rows.empty() || cols.empty() || view == nullptr || m_lstCells.empty()) return;
  Rect bounds;
  bool first = true;
  for (auto& m : m_lstCells) {
    m->SetTrackRectFromGrid(rows, cols, w, view);
    // A member that refused the grid still adds its old track rectangle to the union.
    const Rect r = m->m_rcTrackBase.Normalized();
    bounds = first ? r : Rect{std::min(bounds.left, r.left), std::min(bounds.top, r.top),
                              std::max(bounds.right, r.right), std::max(bounds.bottom, r.bottom)};
    first = false;
  }
  m_rcTrackBase = bounds;
  m_ptTrackCenter = Centre(bounds);
  m_ptCorners = CornersOfRect(bounds);
  m_rcTrackPosition = bounds;
}

void CTableUnionCell::MirrorColumns(int columns) {
  for (auto& m : m_lstCells) m->MirrorColumns(columns);
}

void CTableUnionCell::TurnIndices(int newColumns) {
  for (auto& m : m_lstCells) m->TurnIndices(newColumns);
}

void CTableUnionCell::MarkRangeRemoved(bool vertical, int first, int last) {
  for (auto& m : m_lstCells) m->MarkRangeRemoved(vertical, first, last);
}

void CTableUnionCell::ShiftIndices(bool vertical, int from, int delta) {
  for (auto& m : m_lstCells) m->ShiftIndices(vertical, from, delta);
}

void CTableUnionCell::AddCell(std::unique_ptr<CTableCellBase> cell) {
  if (cell == nullptr) return;
  // Members are moved out one level deep, so the list holds single cells and never a nested merged
  // cell. The emptied shell is destroyed when `cell` goes out of scope.
  if (auto* merged = dynamic_cast<CTableUnionCell*>(cell.get())) {
    for (auto& m : merged->m_lstCells) m_lstCells.push_back(std::move(m));
    merged->m_lstCells.clear();
  } else {
    m_lstCells.emplace_back(static_cast<CTableCell*>(cell.release()));
  }
  SpanMembers();
}

// Makes the union of the member positions the current and the track geometry at once, with no
// EndTrack needed. The text is not laid out here. The output mode survives if the members agree;
// modes 1, 2, 2 give 0.
void CTableUnionCell::SpanMembers() {
  if (m_lstCells.empty()) return;
  Rect bounds = m_lstCells.front()->m_rcPosition.Normalized();
  int mode = m_lstCells.front()->m_nOutputMode;
  for (const auto& m : m_lstCells) {
    const Rect r = m->m_rcPosition.Normalized();
    bounds = {std::min(bounds.left, r.left), std::min(bounds.top, r.top), std::max(bounds.right, r.right),
              std::max(bounds.bottom, r.bottom)};
    if (m->m_nOutputMode != mode) mode = 0;
  }
  m_rcPosition = m_rcTrackPosition = m_rcBase = m_rcTrackBase = bounds;
  m_ptCorners = CornersOfRect(bounds);
  m_ptCenter = m_ptTrackCenter = Centre(bounds);
  m_nAngle = m_nTrackAngle = 0;
  m_nOutputMode = mode;
}

void CTableUnionCell::GetFirstRowColumn(int* row, int* column) const {
  if (row == nullptr || column == nullptr) return;
  *row = *column = -1;
  for (const auto& m : m_lstCells) {
    if (m->m_nRow < 0 || m->m_nColumn < 0) continue;
    // Rows are compared before columns: of (1,0), (0,2) and (0,1) the answer is (0,1). A row of -1
    // means nothing has been found yet.
    if (*row < 0 || m->m_nRow < *row || (m->m_nRow == *row && m->m_nColumn < *column)) {
      *row = m->m_nRow;
      *column = m->m_nColumn;
    }
  }
}

void CTableUnionCell::GetLastRowColumn(int* row, int* column) const {
  if (row == nullptr || column == nullptr) return;
  *row = *column = -1;
  bool any = false;
  for (const auto& m : m_lstCells) {
    // `any` lets the first member in even when its row is -1. Removed members are not skipped
    // here, unlike in GetFirstRowColumn.
    if (!any || m->m_nRow > *row || (m->m_nRow == *row && m->m_nColumn > *column)) {
      *row = m->m_nRow;
      *column = m->m_nColumn;
      any = true;
    }
  }
}

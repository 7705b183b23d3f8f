// Table drawing on screen and printer (ruled lines, fills, cell texts, ink passes, the
// silhouette), its handles and cursors, hit testing of ruled lines and cells, moving,
// mirroring and turning, and the outline objects made from it.
#include <algorithm>

#include "design/document/document_view.h"
#include "design/document/cut_outline.h"
#include "design/document/tavik_doc.h"
#include "design/shell/tavik_app.h"
#include "design/table/draw_table.h"
#include "design/text/moji.h"
#include "platform/gdi/dc.h"

using plat::Point;
using plat::Rect;

namespace {

constexpr std::uint8_t kClosedFigure[4] = {6, 2, 2, 3};

// The corners run round the rectangle without repeating the first, one for each entry of
// kClosedFigure, so the two arrays can go to DrawPath together with a count of 4.
std::array<Point, 4> Corners(const Rect& r) {
  return {Point{r.left, r.top}, Point{r.right, r.top}, Point{r.right, r.bottom}, Point{r.left, r.bottom}};
}

// A cell at the edge of the coordinate range grows past it as 32-bit arithmetic wraps, as the
// text inside it is laid out.
Rect Grown(const Rect& r, int d) {
  // The sums are made in 64 bits because a signed int overflow would be undefined; WrapInt then
  // brings them back to 32 bits. A negative d shrinks the rectangle, which Draw uses to get from
  // the outer edge of the frame to the middle of its line.
  return {WrapInt((long long)r.left - d), WrapInt((long long)r.top - d), WrapInt((long long)r.right + d),
          WrapInt((long long)r.bottom + d)};
}

}  // namespace

// --- drawing ---

void CDrawTable::Draw(plat::Dc& dc) {
  if (m_rcBase.IsEmpty() || m_lstCells.empty()) return;
  const bool printing = dc.IsPrinting();
  // The clip test applies to the screen only; a printing DC goes through the whole drawing
  // whatever its clip box is.
  if (!printing) {
    Rect clip;
    dc.GetClipBox(&clip);
    clip.Inflate(2, 2);
    if (Rect::Intersection(clip, Grown(m_rcPosition.Normalized(), 1)).IsEmpty()) return;
  }
  // In output modes 1 and 4 the lines have their own width and colour and the cells their fills.
  // In the other modes only thin black outlines and the texts are drawn.
  const bool prints = m_nOutputMode == 1 || m_nOutputMode == 4;
  plat::Pen pen = prints ? plat::Pen::CreateExtended(plat::PS_GEOMETRIC | plat::PS_ENDCAP_FLAT | plat::PS_JOIN_MITER,
                                                     m_nLineWidth, theApp().GetColorRgb(m_nLineColor))
                         : plat::Pen::Create(plat::PS_SOLID, CutOutlineWidth(dc),
                                             RGB(0, 0, 0));
  // Locals are destroyed in reverse order, so `saved` goes before `pen`. Keep the pen declared
  // first, or it would be gone while the DC still has it selected.
  plat::SavedDc saved(dc);
  dc.SelectStockObject(plat::NULL_BRUSH);
  dc.SelectObject(pen);
  dc.SetROP2(plat::R2_COPYPEN);
  // This changes the member itself, so the frame corners taken from it in both branches have left
  // <= right and top <= bottom.
  m_rcPosition.Normalize();
  const int half = m_nLineWidth / 2;
  if (prints) {
    // While printing ink by ink a text that belongs to another ink is drawn blank.
    const int pass = m_pDocument != nullptr ? m_pDocument->m_drawPass : 100;
    const bool filter = printing && g_nPrintKind != 9 && pass != 100;
    for (auto& cell : m_lstCells) {
      // Fills and texts come before the ruled lines, so the lines, drawn after the last cell,
      // cover the edges of the fills.
      cell->DrawFill(dc, m_nLineWidth);
      CDrawText& t = *cell->m_pText;
      if (t.m_strText.empty()) continue;
      const bool cmyk = IsProcessColor(t.m_nColorIndex) || t.m_bCmykPrint != 0;
      // The text is the document's own object, not a copy, so its colour index is put back right
      // after the draw. Anything added between the two must not leave the loop early.
      const int kept = t.m_nColorIndex;
      // Pass 0 keeps the texts in process colours and blanks the others; every other pass does the
      // reverse. With a text whose colour is not a process colour and whose m_bCmykPrint is 0,
      // pass 0 sets index 0 and pass 1 leaves it alone.
      if (filter && (pass == 0 ? !cmyk : cmyk)) t.m_nColorIndex = 0;
      t.Draw(dc);
      t.m_nColorIndex = kept;
    }
    const Rect f = Grown(m_rcPosition, -half);
    // A polyline is not closed, and the pen has flat end caps, so stopping at the first corner
    // would leave a notch there. Running along the top side a second time turns that corner into a
    // mitred join like the others.
    const Point frame[6] = {{f.left, f.top}, {f.right, f.top}, {f.right, f.bottom},
                            {f.left, f.bottom}, {f.left, f.top}, {f.right, f.top}};
    dc.Polyline(frame);
    // Growing a cell by half the line width puts its outline on the middle of the ruled lines:
    // with width 10, a cell top at 105 gives 100. Lines are drawn only along cell edges, so none
    // crosses the inside of a merged cell.
    for (auto& cell : m_lstCells) {
      const std::array<Point, 4> c = Corners(Grown(cell->m_rcBase.Normalized(), half));
      DrawPath(dc, c.data(), kClosedFigure, 4);
    }
  } else {
    for (auto& cell : m_lstCells)
      if (cell->m_pText->m_nCharCount > 0) cell->m_pText->Draw(dc);
    const std::array<Point, 4> c = Corners(m_rcPosition);
    DrawPath(dc, c.data(), kClosedFigure, 4);
    for (auto& cell : m_lstCells) cell->AddCellOutline(dc);
  }
}

// The colours are changed on a clone, so a pass leaves this table as it was.
void CDrawTable::DrawInColorZero(plat::Dc& dc, std::int32_t pass) {
  std::unique_ptr<CFrame> owned = CloneForUndo();
  auto& copy = static_cast<CDrawTable&>(*owned);
  if (m_nOutputMode != 1 && m_nOutputMode != 4) return;
  for (auto& cell : copy.m_lstCells) cell->DrawForPass(dc, pass, m_nLineWidth);
  const bool cmykLines = IsProcessColor(m_nLineColor) || m_bCmykPrint != 0;
  // The lines follow the same split as the texts in Draw: pass 0 is for process colours, the other
  // passes for the rest. Lines that belong to the other group are drawn with index 0.
  if (pass != 0 ? cmykLines : !cmykLines) copy.SetColorIndex(0);
  copy.Draw(dc);
}

void CDrawTable::DrawSilhouette(plat::Dc& dc, int dx, int dy, std::int32_t a, std::int32_t b, std::int32_t c) {
  if (m_rcBase.IsEmpty() || m_lstCells.empty()) return;
  const bool prints = m_nOutputMode == 1 || m_nOutputMode == 4;
  // Colour index 0 stands for white in the printing modes, so its silhouette is white as well;
  // every other case is black.
  const COLORREF color = prints && m_nLineColor == 0 ? RGB(255, 255, 255) : RGB(0, 0, 0);
  {
    plat::SavedDc saved(dc);
    dc.SelectObject(plat::Pen::Create(plat::PS_SOLID, 0, color));
    dc.SelectObject(plat::Brush::Solid(color));
    m_rcPosition.Normalize();
    Rect frame = m_rcPosition;
    frame.Offset(-dx, -dy);
    // Frame and cells go into one path so that they are filled together. With the alternate fill
    // mode the cells are holes in the frame, and the fill covers just the ruled lines.
    dc.BeginPath();
    const std::array<Point, 4> corners = Corners(frame);
    DrawPath(dc, corners.data(), kClosedFigure, 4);
    for (auto& cell : m_lstCells) cell->AddCellOutlineOffset(dc, dx, dy, a, b, c);
    dc.EndPath();
    dc.StrokeAndFillPath();
  }
  // These run outside the block above, so they no longer depend on its pen, brush or path. The
  // cells' silhouettes are for the printing modes only, those of the texts for every mode.
  if (prints)
    for (auto& cell : m_lstCells) cell->DrawSilhouette(dc, dx, dy, a, b, c);
  for (auto& cell : m_lstCells) cell->m_pText->DrawSilhouette(dc, dx, dy, a, b, c);
}

void CDrawTable::DrawTracker(plat::Dc& dc, CDocumentView* view, int state) {
  if (view == nullptr) return;
  // State 0 draws nothing but drops the cell selection, so the next call with state 1 or 2 shows
  // the sizing handles again.
  if (state == 0) {
    m_lstSelCells.clear();
    return;
  }
  if (state != 1 && state != 2) return;
  if (m_lstSelCells.empty()) {
    for (int n = 1; n <= 8; ++n) {
      Rect r;
      GetHandleRect(&r, n, view);
      DrawSizingHandle(dc, view, r);
    }
  } else if (m_lstSelCells.size() == 1) {
    DrawActiveCell(dc, view, m_lstSelCells.front()->m_rcBase);
  } else {
    // The inverted area is the bounding rectangle of the selection, out to the middle of the
    // surrounding lines. Inverting twice restores the pixels, so the highlight must be drawn once
    // per repaint. The first selected cell is the active one and gets its outline on top.
    const Rect r = GetCellsRect(&m_lstSelCells);
    dc.PatBlt(r.left, r.top, r.right - r.left, r.bottom - r.top, plat::DSTINVERT);
    DrawActiveCell(dc, view, m_lstSelCells.front()->m_rcBase);
  }
}

void CDrawTable::DrawActiveCell(plat::Dc& dc, CDocumentView*, const Rect& rect) const {
  plat::SelectedObject<plat::Pen> pen(dc, plat::Pen::Create(plat::PS_SOLID, m_nLineWidth, RGB(192, 192, 192)));
  dc.SelectStockObject(plat::NULL_BRUSH);
  const int oldRop = dc.SetROP2(plat::R2_COPYPEN);
  dc.Rectangle(rect);
  dc.SetROP2(oldRop);
}

// --- handles ---

void CDrawTable::GetHandle(Point* out, int n, CDocumentView* view) const {
  *out = {};
  if (view == nullptr) return;
  // Numbers below 11 belong to CFrame. From 11 on come the m_nRows + 1 row lines, then the
  // m_nColumns + 1 column lines: with 2 rows and 2 columns, 11 to 13 are rows and 14 to 16
  // columns, which matches GetHandleCount. Any other number leaves the point at (0, 0).
  if (n < 11) {
    CFrame::GetHandle(out, n, view);
    return;
  }
  const Rect b = m_rcBase;
  if (n <= m_nRows + 11 && std::size_t(n - 11) < m_pRowLines.size()) {
    *out = {int((b.left + (long long)b.right) / 2), m_pRowLines[std::size_t(n - 11)]};
  } else if (n >= m_nRows + 12 && n <= m_nRows + m_nColumns + 12 &&
             std::size_t(n - m_nRows - 12) < m_pColLines.size()) {
    *out = {m_pColLines[std::size_t(n - m_nRows - 12)], int((b.top + (long long)b.bottom) / 2)};
  }
}

void CDrawTable::GetHandleRect(Rect* out, int n, CDocumentView* view) const {
  *out = {};
  if (view == nullptr) return;
  Point p;
  GetHandle(&p, n, view);
  const Point d = view->DocToClient(p);
  Rect r;
  if (n < 11) {
    r = {d.x - 4, d.y - 4, d.x + 4, d.y + 4};
  } else {
    // Half the line width is measured in client units by mapping two points and taking their
    // distance, so it follows the zoom. It is at least 4, which keeps a thin line easy to grab.
    const Point o = view->DocToClient({0, 0}), h = view->DocToClient({m_nLineWidth / 2, m_nLineWidth / 2});
    const int half = std::max({4, std::abs(h.x - o.x), std::abs(h.y - o.y)});
    const Point tl = view->DocToClient({m_rcPosition.left, m_rcPosition.top});
    const Point br = view->DocToClient({m_rcPosition.right, m_rcPosition.bottom});
    // A line handle is a strip along the whole frame, shortened at both ends by its half width. In
    // a very small frame the ends can cross, which the Normalize below puts right.
    if (n >= m_nRows + 12) r = {d.x - half, tl.y + half, d.x + half, br.y - half};
    else r = {tl.x + half, d.y - half, br.x - half, d.y + half};
  }
  r.Normalize();
  // The box was sized in client units but callers compare it with document points, so it is mapped
  // back and normalized again in case the mapping flips an axis.
  const Point a = view->ClientToDoc({r.left, r.top}), b = view->ClientToDoc({r.right, r.bottom});
  *out = Rect{a.x, a.y, b.x, b.y}.Normalized();
}

int CDrawTable::GetHandleCursor(int n) const {
  if (n >= 11) {
    if (n <= m_nRows + 11) return 190;
    if (n <= m_nRows + m_nColumns + 12) return 191;
    return kCursorArrow;
  }
  if (n >= 1 && n <= 8) return TurnedSizeCursor(n);
  if (n == 9) return kCursorRotation;
  return kCursorCross;
}

int CDrawTable::HitTest(int x, int y, CDocumentView* view, bool selected) const {
  if (view == nullptr) return 0;
  // An unselected table answers 1 for a point anywhere inside it; only a selected one answers with
  // handle numbers.
  if (!selected) return m_rcPosition.Normalized().Contains({x, y}) ? 1 : 0;
  for (int n = 1; n <= GetHandleCount(); ++n) {
    if (n == 9 || n == 10) continue;
    Rect r;
    GetHandleRect(&r, n, view);
    // The strip of a line handle spans the whole frame, so the edge test is needed to refuse
    // places where a merged cell covers the line. The lowest number wins: sizing handles before
    // lines, and row lines before column lines near a crossing.
    if (IsOnCellEdge(x, y, n, view) && r.Contains({x, y})) return n;
  }
  return 0;
}

bool CDrawTable::IsOnCellEdge(int x, int y, int n, CDocumentView* view) const {
  if (view == nullptr) return false;
  if (n < 11) return true;
  // Cells stop half a line width short of the line's middle. With width 10 and a row line at 100,
  // the cell above has its bottom at 95 and the cell below its top at 105. This exact comparison
  // holds only while cells and line arrays are laid out together.
  const int half = m_nLineWidth / 2;
  if (n <= m_nRows + 11) {
    const int L = m_pRowLines[std::size_t(n - 11)];
    return std::any_of(m_lstCells.begin(), m_lstCells.end(), [&](const auto& c) {
      const Rect& b = c->m_rcBase;
      // Only x is checked here, against the cell's extent along the line; the distance in y is
      // left to the rectangle test in HitTest.
      return (b.top == L + half || b.bottom == L - half) && b.left <= x && x <= b.right;
    });
  }
  if (n <= m_nRows + m_nColumns + 12) {
    const int L = m_pColLines[std::size_t(n - m_nRows - 12)];
    return std::any_of(m_lstCells.begin(), m_lstCells.end(), [&](const auto& c) {
      const Rect& b = c->m_rcBase;
      return (b.left == L + half || b.right == L - half) && b.top <= y && y <= b.bottom;
    });
  }
  return false;
}

// Unlike IsOnCellEdge this looks at the full length of the line: false means that no cell starts
// or ends on it, as when merged cells span it from side to side. An index outside 0 to the row or
// column count is also unused.
bool CDrawTable::IsLineUsed(int index, bool vertical) const {
  if (index < 0 || index > (vertical ? m_nColumns : m_nRows)) return false;
  const int half = m_nLineWidth / 2;
  const int L = vertical ? m_pColLines[std::size_t(index)] : m_pRowLines[std::size_t(index)];
  return std::any_of(m_lstCells.begin(), m_lstCells.end(), [&](const auto& c) {
    const Rect& b = c->m_rcBase;
    return vertical ? (b.left == L + half || b.right == L - half) : (b.top == L + half || b.bottom == L - half);
  });
}

CTableCellBase* CDrawTable::CellFromPoint(Point pt) const {
  // The cells are grown to the middle of the lines, so a point on a line still finds a cell. Where
  // two grown cells meet, the earlier one in the list is returned.
  for (const auto& cell : m_lstCells)
    if (Grown(cell->m_rcBase.Normalized(), m_nLineWidth / 2).Contains(pt)) return cell.get();
  return nullptr;
}

Rect CDrawTable::GetCellsRect(const std::vector<CTableCellBase*>* list) const {
  if (list == nullptr || list->empty()) return {};
  Rect u = list->front()->m_rcPosition.Normalized();
  for (const CTableCellBase* cell : *list) {
    const Rect r = cell->m_rcPosition.Normalized();
    u = {std::min(u.left, r.left), std::min(u.top, r.top), std::max(u.right, r.right), std::max(u.bottom, r.bottom)};
  }
  // An all-zero union is returned as it is, not grown into a small rectangle around the origin.
  if (u == Rect{}) return u;
  return Grown(u, m_nLineWidth / 2);
}

Rect CDrawTable::GetCellRange(const std::vector<CTableCellBase*>* list) const {
  if (list == nullptr) return {};
  if (list->empty()) return {-1, -1, -1, -1};
  const Rect R = GetCellsRect(list);
  auto indexOf = [](const std::vector<int>& lines, int v) {
    const auto it = std::find(lines.begin(), lines.end(), v);
    return it == lines.end() ? -1 : int(it - lines.begin());
  };
  return {indexOf(m_pColLines, R.left), indexOf(m_pRowLines, R.top), indexOf(m_pColLines, R.right) - 1,
          indexOf(m_pRowLines, R.bottom) - 1};
}

// --- moving, mirroring, turning ---

bool CDrawTable::Offset(int dx, int dy) {
  CFrame::Offset(dx, dy);
  // The tracking arrays are indexed with the size of the committed ones, so both must have the
  // same length here.
  for (std::size_t i = 0; i < m_pRowLines.size(); ++i) {
    m_pRowLines[i] += dy;
    m_pTrackRowLines[i] += dy;
  }
  for (std::size_t i = 0; i < m_pColLines.size(); ++i) {
    m_pColLines[i] += dx;
    m_pTrackColLines[i] += dx;
  }
  for (auto& cell : m_lstCells) cell->Offset(dx, dy);
  return true;
}

bool CDrawTable::Mirror(const Rect& bounds) {
  m_lstSelCells.clear();
  const int sum = m_rcBase.left + m_rcBase.right;
  std::vector<int> mirrored;
  // Each x becomes left + right - x, and reading backwards keeps the result ascending. In a base
  // from 0 to 300, lines at 5, 105 and 295 become 5, 195 and 295.
  for (auto it = m_pTrackColLines.rbegin(); it != m_pTrackColLines.rend(); ++it) mirrored.push_back(sum - *it);
  m_pColLines = mirrored;
  m_pTrackColLines = m_pColLines;
  // The cells change their column indices before UpdateCells, so that they are laid out on the
  // mirrored lines under their new columns.
  for (auto& cell : m_lstCells) cell->MirrorColumns(m_nColumns);
  UpdateCells();
  const int oldLeft = m_rcBase.left;
  CFrame::Mirror(bounds);
  // So far the grid was mirrored in its own place. dx is how far the frame moved within `bounds`,
  // and the lines and cells have to follow by the same amount.
  const int dx = m_rcBase.left - oldLeft;
  for (std::size_t i = 0; i < m_pColLines.size(); ++i) {
    m_pColLines[i] += dx;
    m_pTrackColLines[i] += dx;
  }
  for (auto& cell : m_lstCells) {
    CDrawText& t = *cell->m_pText;
    // Each text is mirrored within its own rectangle, so it stays in its cell; the move by dx
    // comes last, once the text is laid out.
    t.Mirror(t.m_rcPosition);
    // Mirroring reverses the direction of a turn, so 1 and 3 change places, while 0 and 2 stay as
    // they are.
    if (cell->m_nQuarterTurns == 1 || cell->m_nQuarterTurns == 3) cell->m_nQuarterTurns = 4 - cell->m_nQuarterTurns;
    cell->LayoutText();
    cell->Offset(dx, 0);
  }
  if (m_nQuarterTurns == 1 || m_nQuarterTurns == 3) m_nQuarterTurns = 4 - m_nQuarterTurns;
  return true;
}

bool CDrawTable::Rotate90(const Rect& bounds) {
  m_lstSelCells.clear();
  // The new turn count, which wraps from 3 to 0, and the turned frame are both in place before
  // TurnGrid runs.
  m_nQuarterTurns = (m_nQuarterTurns + 1) % 4;
  CFrame::Rotate90(bounds);
  TurnGrid(bounds);
  return true;
}

// --- outline objects ---

namespace {

// The joined outline of the pieces, on `rect`.
std::unique_ptr<CFrame> JoinPieces(std::vector<std::unique_ptr<CFrame>>& pieces, const Rect& rect) {
  std::unique_ptr<CFrame> joined = MakeOutlineShape(ObjectKind::Pict, rect);
  OutlineFields* out = GetOutlineFields(joined.get());
  if (out == nullptr) return nullptr;
  out->extentWidth = rect.right - rect.left;
  out->extentHeight = rect.bottom - rect.top;
  // Points and types are appended together, so they stay parallel across pieces. A piece without
  // outline fields is skipped, while a missing target gives null.
  for (auto& piece : pieces) {
    const OutlineFields* f = GetOutlineFields(piece.get());
    if (f == nullptr) continue;
    out->points.insert(out->points.end(), f->points.begin(), f->points.end());
    out->types.insert(out->types.end(), f->types.begin(), f->types.end());
  }
  return joined;
}

}  // namespace

std::unique_ptr<CFrame> CDrawTable::CreatePictObject() { return CreateOutlineFrom(true, false); }
std::unique_ptr<CFrame> CDrawTable::CreateOutlinePict() { return CreateOutlineFrom(false, false); }
std::unique_ptr<CFrame> CDrawTable::CreateBaseOutlinePict() { return CreateOutlineFrom(true, true); }

std::unique_ptr<CFrame> CDrawTable::CreateOutlineFrom(bool texts, bool unturned) {
  std::vector<std::unique_ptr<CFrame>> pieces;
  std::unique_ptr<CFrame> frame = MakeOutlineShape(ObjectKind::Pict, m_rcPosition);
  if (OutlineFields* f = GetOutlineFields(frame.get())) {
    // The unturned frame comes straight from m_rcBase, which is why it is pushed without going
    // through `add`, where the other pieces are turned back.
    const std::array<Point, 4> c = Corners(unturned ? m_rcBase : m_rcPosition);
    f->points.assign(c.begin(), c.end());
    f->types = {6, 2, 2, 3};
    f->extentWidth = m_rcPosition.right - m_rcPosition.left;
    f->extentHeight = m_rcPosition.bottom - m_rcPosition.top;
  }
  pieces.push_back(std::move(frame));
  auto add = [&](std::unique_ptr<CFrame> piece) {
    if (piece == nullptr) return;
    // The cells and texts deliver their outlines turned, so for the unturned picture they are
    // rotated about the table's centre by the opposite angle.
    if (unturned && m_nAngle != 0)
      if (OutlineFields* f = GetOutlineFields(piece.get()))
        RotatePoints(f->points.data(), int(f->points.size()), m_ptCenter.x, m_ptCenter.y, OppositeAngle(m_nAngle));
    pieces.push_back(std::move(piece));
  };
  for (auto& cell : m_lstCells) {
    add(cell->CreatePictObject());
    if (texts && !cell->m_pText->m_strText.empty()) add(cell->m_pText->CreatePictObject());
  }
  return JoinPieces(pieces, m_rcPosition);
}

namespace {

// A bordering and cut line on `at` whose outline is the picture's, moved by -origin.
std::unique_ptr<CFrame> CutLineFrom(const CFrame* pict, const Rect& at, Point origin) {
  // The const_cast is only there to call GetOutlineFields; the picture is read and must not be
  // written through p.
  const OutlineFields* p = GetOutlineFields(const_cast<CFrame*>(pict));
  if (p == nullptr) return nullptr;
  const int w = at.right - at.left, h = at.bottom - at.top;
  std::unique_ptr<CFrame> line = MakeOutlineShape(ObjectKind::CutFuchidore, {at.left, at.top, at.left + w, at.top + h});
  OutlineFields* f = GetOutlineFields(line.get());
  if (f == nullptr) return nullptr;
  f->extentWidth = w;
  f->extentHeight = h;
  f->types = p->types;
  // With origin (0, 0) the points keep their document coordinates. With the top left of the base,
  // say (200, 300), a point at (250, 340) becomes (50, 40).
  for (const Point& q : p->points) f->points.push_back({q.x - origin.x, q.y - origin.y});
  return line;
}

}  // namespace

std::unique_ptr<CFrame> CDrawTable::CreateBorderingShape() {
  std::unique_ptr<CFrame> pict = CreatePictObject();
  return pict == nullptr ? nullptr : CutLineFrom(pict.get(), m_rcPosition, {0, 0});
}

std::unique_ptr<CFrame> CDrawTable::CreateCutShape() {
  std::unique_ptr<CFrame> pict = CreateBaseOutlinePict();
  if (pict == nullptr) return nullptr;
  std::unique_ptr<CFrame> line = CutLineFrom(pict.get(), m_rcBase, {m_rcBase.left, m_rcBase.top});
  if (line == nullptr) return nullptr;
  // The outline is unturned and relative to the base, so the line needs the table's placement to
  // appear where the table is. The tracking values are copied along with the position so that they
  // agree with it.
  CarryPlacementTo(*line);
  line->m_rcPosition = m_rcPosition;
  line->m_rcTrackPosition = m_rcTrackPosition;
  line->m_rcTrackBase = m_rcTrackBase;
  line->m_nTrackAngle = m_nTrackAngle;
  line->m_ptTrackCenter = m_ptTrackCenter;
  return line;
}

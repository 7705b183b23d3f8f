// The select tool: picking, Alt cycling, rubber band, moving (with guides, grid and limits),
// resizing and rotating by handles, Ctrl-drag copies, and the view's drag auto-scroll.

#include <algorithm>
#include <cstdlib>

#include "design/document/object_traits.h"
#include "design/shell/tavik_app.h"
#include "design/view/tavik_view.h"
#include "design/view/tools/draw_tools.h"

namespace {

constexpr int kLimit = 32000;

bool IsFixed(const CFrame* obj) { return obj->m_nFixPosition != 0; }

plat::Cursor CursorOfId(int id) {
  using plat::StandardCursor;
  switch (id) {
    case kCursorCross: return plat::Cursor::Standard(StandardCursor::Cross);
    case kCursorSizeNWSE: return plat::Cursor::Standard(StandardCursor::SizeNWSE);
    case kCursorSizeNESW: return plat::Cursor::Standard(StandardCursor::SizeNESW);
    case kCursorSizeWE: return plat::Cursor::Standard(StandardCursor::SizeWE);
    case kCursorSizeNS: return plat::Cursor::Standard(StandardCursor::SizeNS);
    case 0:
    case kCursorArrow: return plat::Cursor::Standard(StandardCursor::Arrow);
    default: return plat::Cursor::FromResource(unsigned(id));
  }
}

void DrawBand(CTavikView* view, plat::Point from, plat::Point to, bool eraseOld, plat::Point oldTo) {
  std::unique_ptr<plat::Dc> dc = view->CreateClientDc();
  if (!dc) return;
  dc->SelectStockObject(plat::NULL_BRUSH);
  dc->SelectObject(plat::Pen::Create(plat::PS_DOT, 0, RGB(180, 180, 180)));
  dc->SetROP2(plat::R2_NOTXORPEN);
  if (eraseOld) dc->Rectangle(plat::Rect{from.x, from.y, oldTo.x, oldTo.y}.Normalized());
  dc->Rectangle(plat::Rect{from.x, from.y, to.x, to.y}.Normalized());
}

bool IsMoveMode(SelectMode m) { return m == SelectMode::Move || m == SelectMode::MoveSelected; }

}  // namespace

void CSelectTool::OnLButtonDown(CTavikView* view, std::uint32_t flags, plat::Point point) {
  CTavikDoc* doc = view->GetDocument();
  if (doc == nullptr) return;
  const plat::Point p = view->ClientToDoc(point);
  const bool shift = (flags & plat::MK_SHIFT) != 0;
  s_selectMode = SelectMode::None;
  s_dragHandle = 0;
  auto& selection = view->m_selection;
  if (selection.size() == 1) {
    s_dragHandle = selection.front()->HitTest(p.x, p.y, view, true);
    if (s_dragHandle != 0 && s_nCurrentShape != kCellShape) s_selectMode = SelectMode::Resize;
  } else {
    for (auto it = selection.rbegin(); it != selection.rend(); ++it) {
      const int handle = (*it)->HitTest(p.x, p.y, view, true);
      if (handle != 0) {
        CFrame* obj = *it;
        s_dragHandle = handle;
        view->Select(obj, false, true);
        s_selectMode = SelectMode::Resize;
        break;
      }
    }
  }
  if (!selection.empty() && !shift && plat::GetKeyState(plat::VK_MENU) < 0) {
    if (CFrame* at = view->SelectedObjectAt(p)) {
      if (CFrame* below = doc->ObjectAtBelow(at, p)) {
        view->Select(below, false, true);
        s_selectMode = SelectMode::Move;
        s_dragHandle = 0;
      }
    }
  }
  if (s_selectMode == SelectMode::None) {
    if (CFrame* obj = doc->ObjectAt(p)) {
      if (!view->IsSelected(obj)) {
        view->Select(obj, shift, true);
        s_selectMode = SelectMode::Move;
      } else if (shift) {
        view->DeselectAndRefresh(obj);
        s_selectMode = SelectMode::Move;
      } else {
        s_selectMode = SelectMode::MoveSelected;
      }
    }
  }
  if (IsMoveMode(s_selectMode)) {
    m_downPointDoc = p;
    m_snapOffset = {};
    if (!selection.empty()) {
      const plat::Point corner = selection.front()->m_ptCorners[0];
      plat::Point snapped = corner;
      view->SnapToGrid(snapped);
      m_snapOffset = {snapped.x - corner.x, snapped.y - corner.y};
    }
  }
  CDrawTool::OnLButtonDown(view, flags, point);
  if (s_selectMode == SelectMode::None) {
    if (!shift) view->Select(nullptr, false, true);
    s_selectMode = SelectMode::RubberBand;
    DrawBand(view, p, p, false, p);
  }
  if (IsMoveMode(s_selectMode) || s_selectMode == SelectMode::Resize) {
    view->BeginUndoStep();
    m_undoOpen = true;
  }
  if (s_selectMode == SelectMode::Move) m_movedSinceDown = false;
}

void CSelectTool::OnMouseMove(CTavikView* view, std::uint32_t flags, plat::Point point) {
  plat::Point p = view->ClientToDoc(point);
  if (s_selectMode == SelectMode::Move && !m_movedSinceDown) {
    if (p == m_downPointDoc) return;
    m_movedSinceDown = true;
  }
  if (plat::Window::GetCapture() != view) {
    if (s_nCurrentShape != 0) return;
    const auto& selection = view->m_selection;
    for (auto it = selection.rbegin(); it != selection.rend(); ++it) {
      const int handle = (*it)->HitTest(p.x, p.y, view, true);
      if (handle != 0) {
        view->SetCursor(CursorOfId((*it)->GetHandleCursor(handle)));
        return;
      }
    }
    CDrawTool::OnMouseMove(view, flags, point);
    return;
  }
  if (s_selectMode == SelectMode::RubberBand) {
    DrawBand(view, s_downPointDoc, p, !view->m_bScrolledLastMove, s_lastPointDoc);
    view->AutoScrollDrag();
    CDrawTool::OnMouseMove(view, flags, point);
    return;
  }
  if (IsMoveMode(s_selectMode)) DragMove(view, flags, p);
  else if (s_selectMode == SelectMode::Resize) DragResize(view, flags, p);
  if (s_selectMode == SelectMode::Resize && s_nCurrentShape == 0) {
    s_lastPointDoc = p;
    if (!view->m_selection.empty()) {
      view->SetCursor(CursorOfId(view->m_selection.front()->GetHandleCursor(s_dragHandle)));
      plat::Rect r = view->m_selection.back()->m_rcTrackPosition;
      view->ShowSizeText(r);
    }
  } else {
    s_lastPointDoc = p;
    if (s_nCurrentShape == 0) CDrawTool::OnMouseMove(view, flags, point);
  }
}

void CSelectTool::DragMove(CTavikView* view, std::uint32_t flags, plat::Point p) {
  auto& selection = view->m_selection;
  if (selection.empty()) return;
  plat::Point guide = view->SnapMoveToGuides(p, m_downPointDoc);
  if (guide.y == 0) guide.y = view->SnapMoveToEqualSpacing(p, m_downPointDoc).y;
  view->SnapToGrid(m_downPointDoc);
  view->SnapToGrid(p);
  int dx = p.x - m_downPointDoc.x + guide.x;
  int dy = p.y - m_downPointDoc.y + guide.y;
  bool horizontalOnly = false, verticalOnly = false;
  if ((flags & plat::MK_SHIFT) != 0) {
    if (std::abs(p.x - m_downPointDoc.x) >= std::abs(p.y - m_downPointDoc.y)) {
      dy = 0;
      horizontalOnly = true;
    } else {
      dx = 0;
      verticalOnly = true;
    }
  }
  if (!verticalOnly) dx += m_snapOffset.x;
  if (!horizontalOnly) dy += m_snapOffset.y;

  // Limits on the grid: the selection stays within -32000 ... 32000.
  const int pitch = view->GetActiveGridPitch();
  plat::Point upper{kLimit, kLimit}, lower{-kLimit, -kLimit};
  view->SnapToGrid(upper);
  view->SnapToGrid(lower);
  if (upper.x > kLimit) upper = {kLimit - pitch, kLimit - pitch};
  if (lower.x < -kLimit) lower = {pitch - kLimit, pitch - kLimit};
  view->SnapToGrid(upper);
  view->SnapToGrid(lower);
  plat::Rect bounds;
  CTavikView::GetObjectListBounds(&bounds, selection, 0);
  if (!verticalOnly) {
    if (bounds.left + dx < lower.x) dx = lower.x - bounds.left;
    if (bounds.right + dx > upper.x) dx = upper.x - bounds.right;
  }
  if (!horizontalOnly) {
    if (bounds.top + dy < lower.y) dy = lower.y - bounds.top;
    if (bounds.bottom + dy > upper.y) dy = upper.y - bounds.bottom;
  }
  plat::Rect old;
  CTavikView::GetObjectListBounds(&old, selection, 1);
  bool anchor = true;
  for (CFrame* obj : selection) {
    if (IsFixed(obj)) {
      anchor = false;
      continue;
    }
    plat::Rect r = obj->m_rcBase;
    r.Offset(verticalOnly ? 0 : dx, horizontalOnly ? 0 : dy);
    if (IsObjectKind(obj, {ObjectKind::Group})) obj->m_ptTrackCenter = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    if (anchor) {
      plat::Point q = r.TopLeft();
      if (obj->m_nAngle != 0) {
        const plat::Point c{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        obj->RotatePoints(&q, 1, c.x, c.y, obj->m_nAngle);
      }
      plat::Point snapped = q;
      view->SnapToGrid(snapped);
      r.Offset(snapped.x - q.x, snapped.y - q.y);
      dx += snapped.x - q.x;
      dy += snapped.y - q.y;
      anchor = false;
    }
    obj->TrackRect(r, view);
  }
  view->UpdateGuides(old, s_dragHandle, flags);
  view->AutoScrollDrag();
}

namespace {

// Handles snap to the grid but for the turning handle and the classes' own handles past it: every
// handle from 9 of arched text and arch shapes, handle 9 of a line text, 9 and 10 of the others.
bool SnapsToGrid(const CFrame* obj, int handle) {
  if (IsObjectKind(obj, {ObjectKind::ArcText, ObjectKind::ArcRect})) return handle < 9;
  if (IsObjectKind(obj, ObjectKind::LineText)) return handle != 9;
  return handle != 9 && handle != 10;
}

}  // namespace

void CSelectTool::DragResize(CTavikView* view, std::uint32_t flags, plat::Point p) {
  auto& selection = view->m_selection;
  plat::Rect old;
  if (!CTavikView::GetObjectListBounds(&old, selection, 1)) return;
  const std::vector<CFrame*> objects = selection;
  for (CFrame* obj : objects) {
    if (s_dragHandle == 0 || IsFixed(obj)) continue;
    plat::Point q = p;
    if (SnapsToGrid(obj, s_dragHandle)) view->SnapToGrid(q);
    if (s_dragHandle < RotationHandle) {
      plat::Point guide = view->SnapResizeToGuides(q, s_dragHandle);
      if (guide.y == 0) guide.y = view->SnapResizeToEqualSpacing(q, s_dragHandle, m_downPointDoc).y;
      q.x += guide.x;
      q.y += guide.y;
    }
    obj->MoveHandleTo(s_dragHandle, q.x, q.y, view, flags);
  }
  view->UpdateGuides(old, s_dragHandle, flags);
  view->AutoScrollDrag();
}

void CSelectTool::OnLButtonUp(CTavikView* view, std::uint32_t flags, plat::Point point) {
  auto& selection = view->m_selection;
  bool changed = false;
  // A click without movement on a selected table picks the cell under it and enters the cell
  // tool once the release is done.
  CFrame* cellTable = nullptr;
  if (plat::Window::GetCapture() == view && s_nCurrentShape == 0 && s_selectMode == SelectMode::MoveSelected &&
      (flags & (plat::MK_SHIFT | plat::MK_CONTROL)) == 0 && !selection.empty() && point == s_downPoint &&
      view->GetDocument() != nullptr) {
    CFrame* top = view->GetDocument()->ObjectAt(view->ClientToDoc(point));
    if (IsObjectKind(top, ObjectKind::Table)) cellTable = top;
  }
  if (plat::Window::GetCapture() == view) {
    if (s_selectMode == SelectMode::RubberBand) {
      view->InvalidateAll();
      view->SelectObjectsInRect(plat::Rect{s_downPointDoc.x, s_downPointDoc.y, s_lastPointDoc.x, s_lastPointDoc.y}.Normalized(),
                                true);
    } else if (IsMoveMode(s_selectMode) && (flags & plat::MK_CONTROL) != 0) {
      if (std::any_of(selection.begin(), selection.end(), [](CFrame* o) { return o->m_rcTrackBase != o->m_rcBase; })) {
        view->DuplicateSelection();
        changed = true;
      }
    } else if (IsMoveMode(s_selectMode) && !selection.empty()) {
      changed = selection.front()->m_rcTrackBase.Normalized() != selection.front()->m_rcBase;
    }
  }
  const std::vector<CFrame*> objects = selection;
  for (CFrame* obj : objects) {
    if (IsMoveMode(s_selectMode) || s_dragHandle != 0) {
      view->InvalidateAll();
      obj->EndTrack(view, int(s_selectMode));
      if (s_dragHandle >= CornerHandle) view->InvalidateDocRect(obj->m_rcPosition);
    }
  }
  if (s_nCurrentShape == 0 && (IsMoveMode(s_selectMode) || s_selectMode == SelectMode::Resize) &&
      point != s_downPoint && m_undoOpen) {
    changed = true;
  }
  if (!std::all_of(selection.begin(), selection.end(), IsFixed)) view->EndUndoStep(changed);
  m_undoOpen = false;
  m_movedSinceDown = true;
  if (cellTable != nullptr) {
    const plat::Point p = view->ClientToDoc(point);
    SelectTableCells(cellTable, TableCellPick::only, p, p, view);
    view->Select(cellTable, false, true);
  }
  CDrawTool::OnLButtonUp(view, flags, point);
  if (cellTable != nullptr) s_nCurrentShape = kCellShape;
}

void CSelectTool::OnLButtonDblClk(CTavikView* view, std::uint32_t, plat::Point point) {
  CTavikDoc* doc = view->GetDocument();
  if (doc == nullptr) return;
  const plat::Point p = view->ClientToDoc(point);
  CFrame* obj = view->m_selection.empty() ? nullptr : view->SelectedObjectAt(p);
  if (obj == nullptr) obj = doc->ObjectAt(p);
  if (obj == nullptr) return;
  obj->OnOpen(view);
  plat::Rect r = obj->m_rcTrackPosition;
  view->ShowSizeText(r);
}

// --- automatic scrolling during a drag ---

void CTavikView::AutoScrollDrag() {
  if (!m_bAutoScroll || m_bScrolledLastMove) {
    m_bScrolledLastMove = false;
    return;
  }
  const plat::Point pos = GetScrollPosition();
  const plat::Rect client = GetClientRect();
  const plat::Point cursor = m_ptMouseClient;
  const plat::Size page = GetPageStep(), line = GetLineStep();
  plat::Point next = pos;
  auto axis = [](int c, int low, int high, int at, int limit, int pageStep, int lineStep) {
    if (c < low && at > 0) return at - (low - c < pageStep ? lineStep : pageStep);
    if (c > high && at < limit) return at + (c - high < pageStep ? lineStep : pageStep);
    return at;
  };
  next.y = axis(cursor.y, client.top, client.bottom, pos.y, GetScrollLimit(plat::SB_VERT), page.cy, line.cy);
  next.x = axis(cursor.x, client.left, client.right, pos.x, GetScrollLimit(plat::SB_HORZ), page.cx, line.cx);
  if (next == pos) {
    m_bScrolledLastMove = false;
    return;
  }
  ScrollToDevicePos(next.x, next.y);
  InvalidateAll();
  m_bScrolledLastMove = true;
}

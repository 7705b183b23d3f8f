// The scan view's editing tools: choosing and dragging points, the rectangle selection, the tilt
// line, and the commands that edit the outline or the picture through the document; Copy, Cut
// and Paste of whole loops through the desktop clipboard.
#include <cmath>
#include <memory>
#include <numbers>

#include "platform/archive/archive.h"
#include "platform/archive/archive_exception.h"
#include "platform/archive/memory_file.h"
#include "platform/system/resources.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_box.h"
#include "platform/ui/wait_cursor.h"
#include "scan/app/main_frame.h"
#include "scan/app/scan_view.h"
#include "scan/editor/scan_doc.h"

namespace {

// Both numbers are string resource ids that ShowString looks up, so they must agree with the
// program's resources.
constexpr unsigned kMsgCannotCreateSymbol = 34035, kMsgProcessCanceled = 34019;
constexpr unsigned kContextMenu = 158, ID_EDIT_PASTE = 57637, ID_EDIT_CUT = 57635, ID_EDIT_COPY = 57634,
                   ID_DELETE = 32850;
// Pick distance of Add Points, in picture pixels.
constexpr int kAddPointPick = 6;

bool IsArrowKey(int key) {
  return key == plat::VK_LEFT || key == plat::VK_RIGHT || key == plat::VK_UP || key == plat::VK_DOWN;
}

// Any key other than left, right and up counts as down, so callers test IsArrowKey first. One
// coordinate is zero in each result, which KeyMove relies on.
plat::Point ArrowDirection(int key) {
  switch (key) {
    case plat::VK_LEFT: return {-1, 0};
    case plat::VK_RIGHT: return {1, 0};
    case plat::VK_UP: return {0, -1};
    default: return {0, 1};
  }
}

// Takes two opposite corners in any order, since a drag can run up or left, and gives a rectangle
// with left <= right and top <= bottom.
plat::Rect Normalized(plat::Point a, plat::Point b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

void ShowString(plat::Window* owner, unsigned id) {
  plat::MessageBox(owner, plat::ProgramResources().String(id), {}, plat::MB_OK);
}

}  // namespace

unsigned ScanClipboardFormat() {
  // The static registers the format on the first call only; copy, paste and the menu states all
  // compare against this one number.
  static const unsigned format = plat::RegisterClipboardFormat(kScanClipboardFormat);
  return format;
}

// The arc cosine gives the angle to the horizontal, 0 to 9000, and the signs of dx and dy then
// choose the quadrant, with y growing downwards. For example (3, 4) gives 5313, (-3, 4) gives
// 12687, (-3, -4) gives 23313 and (3, -4) gives 30687. The fraction is cut off, not rounded.
int TiltDirection(int dx, int dy) {
  // A zero-length line has no direction, and the division below would be by zero.
  if (dx == 0 && dy == 0) return -1;
  const double angle = std::acos(std::abs(dx) / std::sqrt(double(dx) * dx + double(dy) * dy)) * 100 * 180 / std::numbers::pi;
  const int a = int(angle);
  if (dx > 0) return dy >= 0 ? a : 36000 - a;
  if (dx == 0) return dy >= 0 ? 18000 - a : 36000 - a;
  return dy >= 0 ? 18000 - a : 18000 + a;
}

int SnapToGrid(int v, int step, int limit) {
  if (step <= 0) return v;
  // Adding half a step before cutting down to a multiple rounds to the nearer line. With step 10,
  // 13 becomes 19 and then 10, while 14 becomes 20 and stays 20. The limit can win over the grid:
  // 95 goes to 100, but with limit 97 the result is 97.
  const int ahead = v + step / 2 + 1;
  return std::min(ahead - ahead % step, limit);
}

int GridKeyTarget(int v, int step, int direction) {
  if (step <= 0) return v;
  // The remainder finds the line at or below v only for v >= 0.
  const int below = v - v % step;
  int line = -1;
  // The one-pixel tolerance absorbs rounding between 0.1 mm and pixels, which can leave a point
  // just beside its line. With step 10 and direction -1, 19 counts as lying on 20 and goes to 10;
  // without the tolerance it would only creep from 19 to 10 or, going right, stop at 20 after one
  // pixel.
  if (v - below <= 1) line = below;
  else if (below + step - v <= 1) line = below + step;
  if (line >= 0) return line + direction * step;
  // Between lines the key goes to the neighbouring one: with step 10, 14 goes to 20 or to 10. The
  // result can be negative or beyond the picture, so the caller has to check the range.
  return direction > 0 ? below + step : below;
}

plat::Point SquareCorner(plat::Point from, plat::Point to) {
  const int dx = to.x - from.x, dy = to.y - from.y;
  // From (10, 10) to (40, -10) the extents are 30 and 20, so the side is 20 and the corner
  // returned is (30, -10). A purely horizontal or vertical drag has side 0 and returns `from`.
  const int side = std::min(std::abs(dx), std::abs(dy));
  return {from.x + (dx < 0 ? -side : dx > 0 ? side : 0), from.y + (dy < 0 ? -side : dy > 0 ? side : 0)};
}

// Shift wins when both keys are held.
int ArrowKeyStep(bool shift, bool control) { return shift ? 160 : control ? 8 : 16; }

// Makes `index` the current point, -1 meaning none, and also drops any selection of loops. The
// window is repainted only if one of these really changed.
void CTavikScanView::SelectPoint(int index) {
  scan::CTavikScanDoc* doc = GetScanDocument();
  if (doc == nullptr) return;
  int cleared = 0;
  const int before = doc->Editor().GetCurrentIndex();
  doc->Editor().SetCurrentPoint(index, &cleared);
  const int selectionCleared = doc->Editor().ClearSelection();
  if (before != index || cleared || selectionCleared) Invalidate(true);
  // Paints at once instead of waiting for the message loop. Callers go on to SaveBackground, which
  // would otherwise keep a picture still showing the old selection.
  UpdateWindow();
}

// --- commands ---

void CTavikScanView::OnEditTool() {
  SelectPoint(-1);
  SetTool(kToolEdit);
}

void CTavikScanView::OnMakeOutline() {
  scan::CTavikScanDoc* doc = GetScanDocument();
  if (doc == nullptr) return;
  int made = 0;
  {
    plat::WaitCursor wait;
    made = doc->MakeOutline();
    // The editor is loaded whether or not the outline was made; the result is looked at only after
    // the block has ended the wait cursor.
    doc->LoadEditor();
  }
  if (made == 1) {
    Invalidate(true);
  } else {
    ShowString(Frame(), kMsgCannotCreateSymbol);
  }
}

void CTavikScanView::OnAdjustTilt() { SetTool(kToolTilt); }

// Drops an unfinished polygon or circle: mouse capture, collected points and selection go, and the
// three points are made equal so that no rubber band is left to draw.
void CTavikScanView::AbandonShape() {
  ReleaseCapture();
  polygonPoints.clear();
  polygonInProgress = 0;
  SelectPoint(-1);
  pressPoint = lastPoint = currentPoint;
}

void CTavikScanView::OnAddPoints() {
  scan::CTavikScanDoc* doc = GetScanDocument();
  // Add Points is refused while the tilt tool is active; an unfinished polygon or circle is given
  // up instead.
  if (doc == nullptr || tool == kToolTilt) return;
  if (tool == kToolPolygon || tool == kToolCircle) AbandonShape();
  SetTool(kToolAddPoints);
  doc->Editor().SetCurrentPoint(-1);
  Invalidate(true);
}

void CTavikScanView::OnDrawPolygon() {
  // Choosing the command again while drawing must not disturb the polygon begun. In a zoom mode
  // the command does go on, although the tool is still the polygon.
  if (tool == kToolPolygon && zoomCursor == 0) return;
  SetTool(kToolEdit);
  SelectPoint(-1);
  // The background is kept after the selection has been cleared and painted, and before the
  // polygon tool takes over, so that the shape is drawn over a picture without selection marks.
  SaveBackground();
  SetTool(kToolPolygon);
}

void CTavikScanView::OnDrawCircle() {
  SetTool(kToolEdit);
  SelectPoint(-1);
  SaveBackground();
  SetTool(kToolCircle);
}

// Returns false when the document deleted nothing, and then leaves tool, selection and window as
// they were; OnDelete uses this to fall back on deleting a point.
bool CTavikScanView::DeleteSelectedLoops(bool toEditTool) {
  scan::CTavikScanDoc* doc = GetScanDocument();
  if (doc == nullptr || doc->DeleteSelectedLoops() != 1) return false;
  Invalidate(true);
  if (toEditTool) SetTool(kToolEdit);
  SelectPoint(-1);
  SaveBackground();
  return true;
}

void CTavikScanView::OnDeletePolygon() { DeleteSelectedLoops(true); }

void CTavikScanView::OnHideLine() {
  scan::CTavikScanDoc* doc = GetScanDocument();
  if (doc == nullptr) return;
  int result = 0;
  {
    plat::WaitCursor wait;
    result = doc->DeleteHiddenLines();
  }
  // The editor's error number doubles as the id of the message text. A failure without a positive
  // number is passed over silently, and the view is reset in either case.
  if (result != 1 && doc->Editor().m_errorId > 0) ShowString(Frame(), unsigned(doc->Editor().m_errorId));
  Invalidate(true);
  SetTool(kToolEdit);
  SelectPoint(-1);
  SaveBackground();
}

void CTavikScanView::OnDeletePoints() {
  scan::CTavikScanDoc* doc = GetScanDocument();
  if (doc == nullptr || tool == kToolTilt || tool == kToolPolygon || tool == kToolCircle) return;
  // Only a node can be deleted; with another point current the command just returns to the Edit
  // tool.
  if (doc->IsCurrentNode()) doc->DeletePoints();
  SetTool(kToolEdit);
  Invalidate(true);
}

void CTavikScanView::OnStraightCurved() {
  scan::CTavikScanDoc* doc = GetScanDocument();
  if (doc == nullptr || tool == kToolTilt || tool == kToolPolygon || tool == kToolCircle) return;
  if (doc->IsCurrentNode()) doc->ToggleStraightCurve();
  SetTool(kToolEdit);
  Invalidate(true);
}

void CTavikScanView::OnDelete() {
  scan::CTavikScanDoc* doc = GetScanDocument();
  if (doc == nullptr) return;
  // Selected loops take precedence over the current point. Only when no loop was deleted is the
  // point handled, so one command never does both.
  const bool deleted = DeleteSelectedLoops(true);
  hasSelection = currentIsNode = 0;
  if (!deleted && doc->Editor().GetCurrentIndex() >= 0) OnDeletePoints();
}

void CTavikScanView::OnUndo() {
  scan::CTavikScanDoc* doc = GetScanDocument();
  if (doc == nullptr) return;
  doc->Undo();
  // An undo step can bring back another picture or threshold, so the display picture is built anew
  // and the frame's slider is set to the document's value.
  RebuildDisplay(1);
  if (CMainFrame* frame = Frame()) frame->SetThresholdSlider(doc->GetThreshold());
  FullRedraw();
}

// Only the low 8 bits of lParam are used as the new threshold.
std::intptr_t CTavikScanView::OnThresholdMessage(std::uintptr_t, std::intptr_t lParam) {
  scan::CTavikScanDoc* doc = GetScanDocument();
  if (doc == nullptr) return 0;
  plat::WaitCursor wait;
  // The undo state is pushed before the change; if that fails, the threshold is left alone.
  if (!doc->PushUndo()) return 0;
  if (doc->SetThreshold(std::uint8_t(lParam)) == 1) {
    RebuildDisplay(1);
    FullRedraw();
    return 0;
  }
  // A failed change is rolled back with the state pushed above, which also takes that step off
  // again. The slider already stands at the refused value and has to be put back.
  doc->Undo();
  if (CMainFrame* frame = Frame()) frame->SetThresholdSlider(doc->GetThreshold());
  ShowString(Frame(), kMsgProcessCanceled);
  return 0;
}

// --- menu states ---

void CTavikScanView::OnUpdateEditTool(plat::CmdUI& ui) {
  // As no tool has the value 1, `tool >= kToolTilt` means any tool but kToolNone. An unfinished
  // polygon blocks the command.
  ui.Enable(displayPicture.has_value() && tool >= kToolTilt && polygonInProgress == 0);
  // Moving a point and dragging a selection rectangle are passing states of the Edit tool, so its
  // menu item stays checked during them.
  ui.SetCheck(zoomCursor == 0 && (tool == kToolEdit || tool == kToolMovePoint || tool == kToolSelectRect) ? 1 : 0);
}

void CTavikScanView::OnUpdateShapeTool(plat::CmdUI& ui) {
  ui.Enable(displayPicture.has_value() && tool >= kToolTilt && polygonInProgress == 0);
  const int shown = ui.id() == 32832 ? kToolAddPoints : ui.id() == 32835 ? kToolPolygon : kToolCircle;
  ui.SetCheck(zoomCursor == 0 && tool == shown ? 1 : 0);
}

void CTavikScanView::OnUpdateOutlineCommands(plat::CmdUI& ui) {
  scan::CTavikScanDoc* doc = GetScanDocument();
  // These commands work on the picture and are open only until an outline exists.
  ui.Enable(doc != nullptr && doc->HasSourcePicture() && doc->HasPicture() && !doc->HasOutline() && polygonInProgress == 0);
  if (ui.id() == 32829) ui.SetCheck(tool == kToolTilt ? 1 : 0);
}

void CTavikScanView::OnUpdateSelection(plat::CmdUI& ui) {
  scan::CTavikScanDoc* doc = GetScanDocument();
  ui.Enable(doc != nullptr && doc->Editor().HasSelection() != 0);
}

void CTavikScanView::OnUpdateNode(plat::CmdUI& ui) {
  scan::CTavikScanDoc* doc = GetScanDocument();
  ui.Enable(doc != nullptr && doc->IsCurrentNode() != 0);
}

void CTavikScanView::OnUpdateDelete(plat::CmdUI& ui) {
  scan::CTavikScanDoc* doc = GetScanDocument();
  ui.Enable(doc != nullptr && (doc->Editor().HasSelection() != 0 || doc->IsCurrentNode() != 0));
}

void CTavikScanView::OnUpdateUndo(plat::CmdUI& ui) {
  scan::CTavikScanDoc* doc = GetScanDocument();
  // Undo is barred while a tilt line or a shape is being drawn, since it would change the picture
  // under the gesture.
  ui.Enable(doc != nullptr && doc->CanUndo() && tool != kToolTilt && tool != kToolPolygon && tool != kToolCircle &&
            polygonInProgress == 0);
}

void CTavikScanView::OnUpdatePaste(plat::CmdUI& ui) {
  // Tests only that the format is present; the record itself is read and checked in OnEditPaste.
  ui.Enable(displayPicture.has_value() && plat::DataObject::FromClipboard().IsDataAvailable(ScanClipboardFormat()));
}

void CTavikScanView::OnUpdateThreshold(plat::CmdUI& ui) {
  scan::CTavikScanDoc* doc = GetScanDocument();
  ui.Enable(doc != nullptr && doc->IsSourceMultiLevel() && !doc->HasOutline() && polygonInProgress == 0);
}

// --- grid snap and invalidation ---

plat::Point CTavikScanView::SnapViewPoint(plat::Point view) const {
  scan::CTavikScanDoc* doc = GetScanDocument();
  if (doc == nullptr || gridSettings.snap != 1 || ViewPixelsToTenthMm(view).x < 0) return view;
  // The spacing is in inches, so 0.5 inch at 300 dpi is 150 picture pixels, and 75 view pixels at
  // zoom 50.
  const int step = int(double(doc->GetDpi()) * gridSettings.spacing * zoom / 100);
  const plat::Size size = doc->GetPictureSize(true, zoom);
  return {SnapToGrid(view.x, step, size.cx), SnapToGrid(view.y, step, size.cy)};
}

// Converts to picture pixels at zoom 100, snaps there and converts back, so the result doesn't
// depend on the zoom. Points outside the picture come in as -1 and are passed through unchanged.
plat::Point CTavikScanView::SnapPoint(plat::Point mm) const {
  scan::CTavikScanDoc* doc = GetScanDocument();
  if (doc == nullptr || gridSettings.snap != 1 || mm.x < 0 || mm.y < 0) return mm;
  const unsigned dpi = doc->GetDpi();
  const int step = int(double(dpi) * gridSettings.spacing);
  const plat::Size pixels = doc->GetPictureSize(true, 100), extent = doc->GetPictureSize(false, 100);
  auto snap = [&](int v, int limit, int mmLimit) {
    const int on = SnapToGrid(scan::TenthMmToPixels(v, dpi, 100), step, limit);
    // The snap limit is the picture's size, one past the last coordinate, so the result is held to
    // the extent less one to stay inside.
    return std::min(scan::PixelsToTenthMm(on, dpi, 100), mmLimit - 1);
  };
  return {snap(mm.x, pixels.cx, extent.cx), snap(mm.y, pixels.cy, extent.cy)};
}

// Takes a rectangle in scrolled view pixels. `widen` makes room for line width and point marks,
// and the extra 1 is there because a window rectangle excludes its right and bottom edge. With
// scroll 40 and widen 2, 100 to 200 becomes 58 to 163.
void CTavikScanView::InvalidateView(const plat::Rect& r, int widen) {
  const plat::Point scroll = GetScrollPosition();
  InvalidateRect({r.left - scroll.x - widen, r.top - scroll.y - widen, r.right - scroll.x + widen + 1,
                  r.bottom - scroll.y + widen + 1},
                 false);
}

// Repaints the surroundings of the current point. Whoever moves the point calls this before and
// after the move, so that both the old and the new place are painted. The document must exist, as
// it isn't tested here.
void CTavikScanView::InvalidateChain() {
  scan::CTavikScanDoc* doc = GetScanDocument();
  const plat::Rect mm = doc->Editor().GetChainBounds();
  // Negative bounds on both sides mean that there is nothing to repaint.
  if (mm.left < 0 && mm.right < 0) return;
  const plat::Point a = TenthMmToViewPixels({mm.left, mm.top}), b = TenthMmToViewPixels({mm.right, mm.bottom});
  InvalidateView(Normalized(a, b), 4);
}

// Rubber-band feedback: only the places around the old and the new shape are painted again.
void CTavikScanView::TrackTo(plat::Point view) {
  scan::CTavikScanDoc* doc = GetScanDocument();
  switch (tool) {
    case kToolTilt:
    case kToolPolygon:
      // pressPoint is the fixed end. The old line must be invalidated before currentPoint changes,
      // or its remains would stay on the screen.
      InvalidateView(Normalized(pressPoint, currentPoint), 2);
      currentPoint = view;
      InvalidateView(Normalized(pressPoint, currentPoint), 2);
      return;
    case kToolCircle:
      InvalidateView(Normalized(pressPoint, currentPoint), 4);
      // currentPoint is the corner of the square, not the mouse position, so OnLButtonUp can build
      // the circle from it directly.
      currentPoint = SquareCorner(pressPoint, view);
      InvalidateView(Normalized(pressPoint, currentPoint), 4);
      return;
    case kToolMoveLoops: {
      currentPoint = view;
      // The loops' box stays inside the picture.
      const plat::Rect box = doc->GetSelectionRect(true, zoom);
      const plat::Size size = doc->GetPictureSize(true, zoom);
      const int dx = currentPoint.x - pressPoint.x, dy = currentPoint.y - pressPoint.y;
      // The correction goes into currentPoint, so the offset used on release is already limited.
      // With left 20 and dx -30 the box would be at -10; adding 11 puts it at 1. On the far side
      // it ends at the size less 2.
      if (box.left + dx <= 0) currentPoint.x += 1 - (box.left + dx);
      else if (box.right + dx >= size.cx) currentPoint.x -= box.right + dx - (size.cx - 2);
      if (box.top + dy <= 0) currentPoint.y += 1 - (box.top + dy);
      else if (box.bottom + dy >= size.cy) currentPoint.y -= box.bottom + dy - (size.cy - 2);
      Invalidate(false);
      return;
    }
    default:
      InvalidateView(Normalized(pressPoint, lastPoint), 1);
      currentPoint = view;
      InvalidateView(Normalized(pressPoint, currentPoint), 2);
  }
}

// --- mouse ---

void CTavikScanView::OnLButtonDown(unsigned, plat::Point point) {
  scan::CTavikScanDoc* doc = GetScanDocument();
  if (!displayPicture || doc == nullptr) return;
  moved = 0;
  // In a zoom mode the click zooms and never reaches a tool. Mode 3 stays on, while 1 and 2 end by
  // themselves at the last level they can reach.
  if (zoomCursor != 0) {
    if (zoomCursor == 3 && CanZoom(NextZoom(1, zoom))) ZoomAt(1, point.x, point.y);
    if (zoomCursor == 1 && zoom < 800) {
      ZoomAt(1, point.x, point.y);
      if (zoom >= 800 || !CanZoom(NextZoom(1, zoom))) zoomCursor = 0;
    }
    if (zoomCursor == 2 && zoom > 10) {
      ZoomAt(-1, point.x, point.y);
      if (zoom <= 10) zoomCursor = 0;
    }
    if (zoomCursor == 0) UpdateCursor();
    return;
  }
  const plat::Point view = ToViewPixels(point);
  const plat::Point mm = ViewPixelsToTenthMm(view);
  // Read before the press selects anything. If no point was current, the first mouse move after
  // the press only sets the flag in OnMouseMove and the drag starts with the next one, so a slight
  // jerk while clicking doesn't shift the new point.
  pressOnCurrent = doc->Editor().GetCurrentIndex() >= 0 ? 1 : 0;
  const int found = doc->FindNearestPoint(mm.x, mm.y, zoom);
  rubberDrawn = 0;
  switch (tool) {
    case kToolEdit:
      // Pressing on a point of a selected loop drags all selected loops. This has to be tested
      // before SelectPoint, which would clear the selection.
      if (found >= 0 && doc->IsPointSelected(found)) {
        pressPoint = lastPoint = currentPoint = view;
        if (doc->PrepareLoopMove()) {
          Invalidate(true);
          UpdateWindow();
          // The tool is set directly, as a state that lasts for the drag; OnLButtonUp puts
          // kToolEdit back.
          tool = kToolMoveLoops;
          SetCapture();
          SaveBackground();
        }
        return;
      }
      SelectPoint(found);
      pressPoint = lastPoint = currentPoint = view;
      // A press away from every point opens a selection rectangle, a press on one starts moving
      // it.
      if (found < 0) {
        tool = kToolSelectRect;
      } else {
        tool = kToolMovePoint;
        currentIsNode = doc->IsCurrentNode();
        hasSelection = 0;
      }
      SetCapture();
      SaveBackground();
      return;
    case kToolTilt:
      // A negative coordinate means the press was outside the picture, which ends the tilt tool.
      if (mm.x < 0) {
        SetTool(kToolEdit);
        return;
      }
      SetCapture();
      SaveBackground();
      pressPoint = lastPoint = currentPoint = view;
      return;
    case kToolPolygon:
      SetCapture();
      // The press only prepares: the first one clears the selection and keeps the background, and
      // the vertex itself is added on release.
      if (polygonPoints.empty()) {
        SelectPoint(-1);
        SaveBackground();
      }
      polygonInProgress = 1;
      return;
    case kToolCircle: {
      if (mm.x < 0) {
        SetTool(kToolEdit);
        return;
      }
      SelectPoint(-1);
      const plat::Point at = SnapViewPoint(view);
      SetCapture();
      SaveBackground();
      pressPoint = lastPoint = currentPoint = at;
      return;
    }
    case kToolAddPoints:
      if (doc->Editor().GetCurrentIndex() >= 0) InvalidateChain();
      return;
    default:
      return;
  }
}

void CTavikScanView::OnMouseMove(unsigned flags, plat::Point point) {
  scan::CTavikScanDoc* doc = GetScanDocument();
  if (!displayPicture || doc == nullptr) return;
  const plat::Point view = ToViewPixels(point);
  ReportCursor(ViewPixelsToTenthMm(view));
  const bool down = (flags & plat::MK_LBUTTON) != 0;
  if (zoomCursor != 0) {
    pressPoint = lastPoint = currentPoint = view;
    return;
  }
  if (down && (tool == kToolSelectRect || tool == kToolMoveLoops || tool == kToolTilt)) {
    if (tool == kToolMoveLoops) moved = 1;
    TrackTo(view);
    return;
  }
  // The polygon's next side follows the mouse with or without the button once there is a first
  // point; the circle follows only while the button is held.
  if ((tool == kToolPolygon && !polygonPoints.empty()) || (tool == kToolCircle && down)) {
    TrackTo(SnapViewPoint(view));
    return;
  }
  if (doc->Editor().GetCurrentIndex() < 0) return;
  if (down && pressOnCurrent && tool == kToolMovePoint) {
    plat::Point mm = ViewPixelsToTenthMm(view);
    // Only nodes snap to the grid; other points move freely.
    if (doc->IsCurrentNode()) mm = SnapPoint(mm);
    InvalidateChain();
    // The move changes the editor's copy alone. The document's outline is compared with it and
    // updated on release.
    if (mm.x >= 0 && doc->Editor().MoveCurrentPoint(mm.x, mm.y)) {
      InvalidateChain();
      moved = 1;
    }
  }
  pressOnCurrent = 1;
}

void CTavikScanView::OnLButtonUp(unsigned, plat::Point point) {
  scan::CTavikScanDoc* doc = GetScanDocument();
  if (!displayPicture || doc == nullptr) return;
  const bool wasMoved = moved != 0;
  moved = 0;
  rubberDrawn = 0;
  const plat::Point release = ToViewPixels(point);
  if (zoomCursor != 0) {
    pressPoint = lastPoint = currentPoint = release;
    return;
  }
  // Kept aside because the two members are reset to the release point just below, while the cases
  // still need the gesture's ends.
  const plat::Point press = pressPoint, current = currentPoint;
  InvalidateView(Normalized(press, current), 1);
  pressPoint = currentPoint = release;
  switch (tool) {
    case kToolTilt: {
      ReleaseCapture();
      const int d = TiltDirection(current.x - press.x, current.y - press.y);
      // Lines tilted by less than 0.1 degree are ignored, and so is the -1 of a click without a
      // drag.
      if (d >= 10) {
        plat::WaitCursor wait;
        if (doc->TiltPicture(d) != 1) ShowString(Frame(), kMsgProcessCanceled);
        else RebuildDisplay(1);
      }
      SetTool(kToolEdit);
      Invalidate(true);
      return;
    }
    case kToolAddPoints: {
      plat::WaitCursor wait;
      const plat::Point scroll = GetScrollPosition();
      // AddPoint gets picture pixels, so the scrolled point is divided by the zoom and rounded. At
      // zoom 200 with scroll 100, window x 51 gives 151 / 2 + 0.5, which is 76.
      const int x = int((point.x + scroll.x) / (zoom / 100.0) + 0.5), y = int((point.y + scroll.y) / (zoom / 100.0) + 0.5);
      if (doc->AddPoint(x, y, kAddPointPick) == 1) Invalidate(true);
      // The hit test could not draw a loop's closing line after a curve: said, and the test went on.
      if (const std::u16string& warning = doc->Editor().LastWarning(); !warning.empty())
        plat::MessageBox(this, warning, {}, plat::MB_OK);
      return;
    }
    case kToolPolygon: {
      // Vertices are kept in 0.1 mm and so don't depend on the zoom. A release outside the picture
      // adds none, and the polygon stays open.
      const plat::Point mm = SnapPoint(ViewPixelsToTenthMm(release));
      if (mm.x < 0) return;
      polygonPoints.push_back(mm);
      if (polygonPoints.size() >= 2)
        InvalidateView(Normalized(TenthMmToViewPixels(polygonPoints[polygonPoints.size() - 2]), TenthMmToViewPixels(mm)), 2);
      pressPoint = lastPoint = currentPoint = SnapViewPoint(release);
      return;
    }
    case kToolSelectRect: {
      ReleaseCapture();
      const plat::Point a = ViewPixelsToTenthMm(press), b = ViewPixelsToTenthMm(current);
      const plat::Rect rect = a.x < 0 || b.x < 0 ? plat::Rect{-1, -1, -1, -1} : Normalized(a, b);
      if (doc->Editor().SelectLoopsInRect(rect)) Invalidate(true);
      tool = kToolEdit;
      hasSelection = doc->Editor().HasSelection() ? 1 : 0;
      currentIsNode = 0;
      Invalidate(true);
      return;
    }
    case kToolCircle: {
      ReleaseCapture();
      const plat::Point a = ViewPixelsToTenthMm(press), b = ViewPixelsToTenthMm(current);
      // An end outside the picture gives an empty square, which is refused below just like the
      // zero-size square of a plain click.
      const plat::Rect square = a.x < 0 || b.x < 0 ? plat::Rect{} : Normalized(a, b);
      if (square.Width() > 0 && square.Height() > 0 && doc->AddCircle(square) == 1) Invalidate(true);
      SetTool(kToolEdit);
      Invalidate(true);
      return;
    }
    case kToolMoveLoops: {
      ReleaseCapture();
      const unsigned dpi = doc->GetDpi();
      const int dx = scan::PixelsToTenthMm(current.x - press.x, dpi, zoom);
      const int dy = scan::PixelsToTenthMm(current.y - press.y, dpi, zoom);
      // Without a mouse move the loops stay untouched, so clicking a selected loop changes
      // nothing.
      if (wasMoved) doc->MoveSelectedLoops(dx, dy);
      tool = kToolEdit;
      Invalidate(true);
      return;
    }
    default:
      if (doc->Editor().GetCurrentIndex() >= 0) {
        ReleaseCapture();
        // The comparison keeps a mere click from making an undo step. PushUndo must come before
        // CommitEdit to store the old outline, and if it fails nothing is committed.
        if (doc->Editor().IsDifferentFrom(doc->GetOutline()) && doc->PushUndo()) {
          doc->CommitEdit();
        }
        Invalidate(true);
      }
      if (tool == kToolMovePoint) tool = kToolEdit;
  }
}

void CTavikScanView::OnLButtonDblClk(unsigned, plat::Point point) {
  scan::CTavikScanDoc* doc = GetScanDocument();
  if (tool != kToolPolygon || doc == nullptr) return;
  ReleaseCapture();
  polygonInProgress = 0;
  // The first click of the double click has added its point already.
  if (polygonPoints.size() > 2) doc->AddPolygon(polygonPoints);
  polygonPoints.clear();
  pressPoint = lastPoint = currentPoint = ToViewPixels(point);
  // With the tool back to Edit and no current point, the button release that follows the double
  // click finds nothing to commit and adds no vertex.
  OnEditTool();
  Invalidate(true);
}

void CTavikScanView::OnRButtonDown(unsigned, plat::Point point) {
  scan::CTavikScanDoc* doc = GetScanDocument();
  if (zoomCursor != 0 || !displayPicture || doc == nullptr) return;
  // The loaded menu owns the popup, so it has to live until tracking has ended.
  std::unique_ptr<plat::Menu> menu = plat::Menu::Load(kContextMenu);
  plat::Menu* popup = menu != nullptr ? menu->GetSubMenu(0) : nullptr;
  if (popup == nullptr) return;
  const bool selection = doc->Editor().HasSelection() != 0;
  auto enable = [&](unsigned id, bool on) { popup->EnableMenuItem(id, on ? plat::MF_ENABLED : plat::MF_GRAYED); };
  enable(ID_EDIT_CUT, selection);
  enable(ID_EDIT_COPY, selection);
  enable(ID_DELETE, selection || doc->IsCurrentNode() != 0);
  enable(ID_EDIT_PASTE, plat::DataObject::FromClipboard().IsDataAvailable(ScanClipboardFormat()));
  const unsigned chosen = popup->TrackPopupMenu(plat::TPM_RETURNCMD, ClientToScreen(point), nullptr);
  if (chosen == 0) return;
  // Paste from the menu puts the loops where the menu was asked for.
  if (chosen == ID_EDIT_PASTE) {
    const plat::Point scroll = GetScrollPosition();
    // Stored in scrolled view pixels before the command is sent, because OnEditPaste runs inside
    // SendMessage, reads the point and resets it.
    pastePoint = {point.x + scroll.x, point.y + scroll.y};
  }
  SendMessage(plat::WM_COMMAND, chosen, 0);
}

void CTavikScanView::OnRButtonUp(unsigned, plat::Point point) {
  if (zoomCursor == 3 && zoom > 10) ZoomAt(-1, point.x, point.y);
}

// --- keys ---

void CTavikScanView::OnKeyDown(int virtualKey, int, unsigned) {
  if (!displayPicture) return;
  ReleaseCapture();
  scan::CTavikScanDoc* doc = GetScanDocument();
  if (doc == nullptr) return;
  if (IsArrowKey(virtualKey)) {
    // StartKeyMove changes the tool if there is something to move, and the next line then sees the
    // new tool, so the first key press already moves. Key repeats skip the start and only move on.
    // With nothing selected, neither step does anything.
    if (tool == kToolEdit || tool == kToolAddPoints) StartKeyMove();
    if (tool == kToolMovePoint || tool == kToolMoveLoops) KeyMove(virtualKey);
    return;
  }
  // Escape drops a shape or tilt line not yet handed to the document; with the other tools it does
  // nothing.
  if (virtualKey == plat::VK_ESCAPE) {
    if (tool == kToolPolygon || tool == kToolCircle) {
      polygonPoints.clear();
      polygonInProgress = 0;
      SelectPoint(-1);
    }
    if (tool == kToolTilt || tool == kToolPolygon || tool == kToolCircle) {
      pressPoint = lastPoint = currentPoint;
      SetTool(kToolEdit);
      Invalidate(true);
    }
    return;
  }
  if (virtualKey == plat::VK_DELETE && (tool == kToolEdit || tool == kToolAddPoints) && doc->HasOutline()) {
    moved = 0;
    if (doc->Editor().HasSelection()) DeleteSelectedLoops(false);
    else if (doc->Editor().GetCurrentIndex() >= 0) OnDeletePoints();
  }
}

void CTavikScanView::OnKeyUp(int virtualKey, int, unsigned) {
  scan::CTavikScanDoc* doc = GetScanDocument();
  if (!displayPicture || doc == nullptr) return;
  if (IsArrowKey(virtualKey)) {
    // The outline is committed when the key comes up, so a held key with all its repeats makes one
    // change to the document.
    EndKeyMove();
    return;
  }
  if (virtualKey == plat::VK_F8 && doc->IsCurrentNode() && doc->InsertMidpoint() == 1) Invalidate(true);
}

void CTavikScanView::StartKeyMove() {
  scan::CTavikScanDoc* doc = GetScanDocument();
  scan::CEditBezier& editor = doc->Editor();
  plat::Point at;
  // The current point goes before selected loops. If there is neither, the tool stays as it is and
  // KeyMove isn't called.
  if (editor.GetCurrentPoint(&at)) {
    toolBeforeKeyMove = tool;
    SaveBackground();
    tool = kToolMovePoint;
    pressPoint = lastPoint = currentPoint = TenthMmToViewPixels(at);
  } else if (editor.HasSelection() && doc->PrepareLoopMove()) {
    toolBeforeKeyMove = tool;
    const plat::Rect box = doc->GetSelectionRect(true, zoom);
    pressPoint = lastPoint = currentPoint = {box.left, box.top};
    tool = kToolMoveLoops;
    keyMoveOffset = {};
    keyMovePixels_ = {};
    SaveBackground();
  }
}

void CTavikScanView::KeyMove(int virtualKey) {
  scan::CTavikScanDoc* doc = GetScanDocument();
  scan::CEditBezier& editor = doc->Editor();
  const unsigned dpi = doc->GetDpi();
  const plat::Point direction = ArrowDirection(virtualKey);
  const bool shift = plat::GetKeyState(plat::VK_SHIFT) < 0, control = plat::GetKeyState(plat::VK_CONTROL) < 0;
  // Shift and Ctrl ask for a fixed step and so switch the grid off for this key press.
  const bool toGrid = gridSettings.snap == 1 && !shift && !control;
  const int gridStep = int(double(dpi) * gridSettings.spacing + 0.5);
  const plat::Size size = doc->GetPictureSize(true, 100);
  // How far the coordinate `v` (picture pixels) moves in the key's direction.
  auto stepFrom = [&](int v, bool onGrid) {
    // One of the two is zero, so the sum is the sign of the movement: -1 for left and up, 1 for
    // right and down.
    const int d = direction.x + direction.y;
    if (onGrid) return GridKeyTarget(v, gridStep, d) - v;
    return d * ArrowKeyStep(shift, control);
  };
  if (tool == kToolMovePoint) {
    plat::Point at;
    if (!editor.GetCurrentPoint(&at)) return;
    plat::Point px{scan::TenthMmToPixels(at.x, dpi, 100), scan::TenthMmToPixels(at.y, dpi, 100)};
    const bool onGrid = toGrid && editor.IsCurrentNode();
    // A point is stopped at the edge: from 5, a step of 16 to the left would give -11 and ends at
    // 0.
    if (direction.x != 0) px.x = std::clamp(px.x + stepFrom(px.x, onGrid), 0, size.cx - 1);
    else px.y = std::clamp(px.y + stepFrom(px.y, onGrid), 0, size.cy - 1);
    const plat::Point mm{scan::PixelsToTenthMm(px.x, dpi, 100), scan::PixelsToTenthMm(px.y, dpi, 100)};
    ReportCursor(mm);
    InvalidateChain();
    if (editor.MoveCurrentPoint(mm.x, mm.y)) {
      InvalidateChain();
      moved = 1;
    }
    return;
  }
  // The selected loops' box moves, never out of the picture.
  const plat::Rect box = doc->GetSelectionRect(true, 100);
  // The offset adds up in whole pixels from the loops' unmoved box, and the 0.1 mm value is worked
  // out from the total each time, so rounding doesn't build up over many key presses.
  plat::Point offset = keyMovePixels_;
  if (direction.x != 0) offset.x += stepFrom(box.left + offset.x, toGrid);
  else offset.y += stepFrom(box.top + offset.y, toGrid);
  // Unlike a single point, the loops don't go up to the edge: a step that would leave the picture
  // is dropped whole. With the box at 10, a step of 16 to the left leaves it at 10.
  if (box.left + offset.x < 0 || box.top + offset.y < 0 || box.right + offset.x >= size.cx ||
      box.bottom + offset.y >= size.cy)
    offset = keyMovePixels_;
  keyMovePixels_ = offset;
  keyMoveOffset = {scan::PixelsToTenthMm(offset.x, dpi, 100), scan::PixelsToTenthMm(offset.y, dpi, 100)};
  // The document's loops haven't moved yet; the difference between currentPoint and pressPoint is
  // the offset at the current zoom, as in a mouse drag.
  currentPoint = {(box.left + offset.x) * zoom / 100, (box.top + offset.y) * zoom / 100};
  pressPoint = {box.left * zoom / 100, box.top * zoom / 100};
  const plat::Rect mmBox = doc->GetSelectionRect(false, 100);
  ReportCursor({mmBox.left + keyMoveOffset.x, mmBox.top + keyMoveOffset.y});
  Invalidate(false);
}

void CTavikScanView::EndKeyMove() {
  scan::CTavikScanDoc* doc = GetScanDocument();
  if (tool == kToolMovePoint) {
    ReleaseCapture();
    // Commits as OnLButtonUp does: only a real change, and only after the undo state has been
    // pushed.
    if (doc->Editor().IsDifferentFrom(doc->GetOutline()) && doc->PushUndo()) doc->CommitEdit();
    moved = 0;
    tool = toolBeforeKeyMove;
    Invalidate(true);
  } else if (tool == kToolMoveLoops) {
    // Read before the move, because the report below adds the offset to the loops' old position.
    const plat::Rect mmBox = doc->GetSelectionRect(false, 100);
    {
      plat::WaitCursor wait;
      doc->MoveSelectedLoops(keyMoveOffset.x, keyMoveOffset.y);
    }
    ReportCursor({mmBox.left + keyMoveOffset.x, mmBox.top + keyMoveOffset.y});
    keyMoveOffset = {};
    keyMovePixels_ = {};
    tool = toolBeforeKeyMove;
    Invalidate(true);
  }
}

// --- the loop clipboard ---

void CTavikScanView::OnEditCopy() {
  scan::CTavikScanDoc* doc = GetScanDocument();
  if (doc == nullptr) return;
  scan::CEditBezier& editor = doc->Editor();
  editor.CopySelectionToClip();
  hasSelection = editor.m_clip.empty() ? 0 : 1;
  currentIsNode = 0;
  plat::MemoryFile file;
  {
    plat::Archive ar(file, plat::Archive::Mode::store);
    editor.Serialize(ar);
    // The archive is flushed, and its block closed, before the file's bytes are taken; otherwise
    // the end of the record could be missing.
    ar.Flush();
  }
  plat::SetClipboardData(ScanClipboardFormat(), file.Data());
  tool = kToolEdit;
}

void CTavikScanView::OnEditCut() {
  // The copy must come first, as the deletion removes the selection it reads.
  OnEditCopy();
  OnDelete();
}

void CTavikScanView::OnEditPaste() {
  scan::CTavikScanDoc* doc = GetScanDocument();
  if (!displayPicture || doc == nullptr) return;
  const plat::DataObject clipboard = plat::DataObject::FromClipboard();
  if (const auto bytes = clipboard.GetData(ScanClipboardFormat())) {
    // The editor's state is committed first, because Serialize then reads the record into this
    // same editor.
    doc->CommitEdit();
    plat::MemoryFile file(*bytes);
    plat::Archive ar(file, plat::Archive::Mode::load);
    try {
      doc->Editor().Serialize(ar);
    } catch (const plat::ArchiveException&) {
      // A short or damaged record leaves the copy buffer as it was read so far: nothing is pasted.
      doc->Editor().m_clip.clear();
    }
  }
  moved = rubberDrawn = 0;
  doc->Editor().SetCurrentPoint(-1);
  // A negative x means that the paste didn't come from the context menu, and (-1, -1) is passed on
  // in place of a position.
  const plat::Point at = pastePoint.x < 0 ? plat::Point{-1, -1} : ViewPixelsToTenthMm(pastePoint);
  doc->PasteClipboard(at.x, at.y);
  // Reset so that the next paste from the menu bar or keyboard doesn't reuse this place.
  pastePoint = {-1, -1};
  Invalidate(true);
  tool = kToolEdit;
  // Writes the clipboard again from the selection as it stands after the paste, and brings
  // hasSelection and currentIsNode up to date with it.
  OnEditCopy();
}

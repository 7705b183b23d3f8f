// The scan view's editing tools: choosing and dragging points, the rectangle selection, the tilt
// line, and the commands that edit the outline or the picture through the document; Copy, Cut
// and Paste of whole loops through the desktop clipboard.
#include <cmath>
#include <numbers>

#include "platform/archive/archive.h"
#include "platform/archive/archive_exception.h"
#include "platform/archive/memory_file.h"
#include "platform/system/resources.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/message_box.h"
#include "platform/ui/wait_cursor.h"
#include "scan/app/main_frame.h"
#include "scan/app/scan_view.h"
#include "scan/editor/scan_doc.h"

namespace {

constexpr unsigned kMsgCannotCreateSymbol = 34035, kMsgProcessCanceled = 34019;

void ShowString(plat::Window* owner, unsigned id) {
  plat::MessageBox(owner, plat::ProgramResources().String(id), {}, plat::MB_OK);
}

}  // namespace

unsigned ScanClipboardFormat() {
  static const unsigned format = plat::RegisterClipboardFormat(kScanClipboardFormat);
  return format;
}

int TiltDirection(int dx, int dy) {
  if (dx == 0 && dy == 0) return -1;
  const double angle = std::acos(std::abs(dx) / std::sqrt(double(dx) * dx + double(dy) * dy)) * 100 * 180 / std::numbers::pi;
  const int a = int(angle);
  if (dx > 0) return dy >= 0 ? a : 36000 - a;
  if (dx == 0) return dy >= 0 ? 18000 - a : 36000 - a;
  return dy >= 0 ? 18000 - a : 18000 + a;
}

void CTavikScanView::SelectPoint(int index) {
  scan::CTavikScanDoc* doc = GetScanDocument();
  if (doc == nullptr) return;
  int cleared = 0;
  const int before = doc->Editor().GetCurrentIndex();
  doc->Editor().SetCurrentPoint(index, &cleared);
  const int selectionCleared = doc->Editor().ClearSelection();
  if (before != index || cleared || selectionCleared) Invalidate(true);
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
    doc->LoadEditor();
  }
  if (made == 1) {
    Invalidate(true);
  } else {
    ShowString(Frame(), kMsgCannotCreateSymbol);
  }
}

void CTavikScanView::OnAdjustTilt() { SetTool(kToolTilt); }

void CTavikScanView::OnDeletePolygon() {
  scan::CTavikScanDoc* doc = GetScanDocument();
  if (doc == nullptr || doc->DeleteSelectedLoops() != 1) return;
  Invalidate(true);
  SetTool(kToolEdit);
  SelectPoint(-1);
}

void CTavikScanView::OnHideLine() {
  scan::CTavikScanDoc* doc = GetScanDocument();
  if (doc == nullptr) return;
  int result = 0;
  {
    plat::WaitCursor wait;
    result = doc->DeleteHiddenLines();
  }
  if (result != 1 && doc->Editor().m_errorId > 0) ShowString(Frame(), unsigned(doc->Editor().m_errorId));
  Invalidate(true);
  SetTool(kToolEdit);
  SelectPoint(-1);
}

void CTavikScanView::OnDeletePoints() {
  scan::CTavikScanDoc* doc = GetScanDocument();
  if (doc == nullptr || tool == kToolTilt || tool == kToolPolygon || tool == kToolCircle) return;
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
  const bool deleted = doc->DeleteSelectedLoops() == 1;
  if (deleted) {
    Invalidate(true);
    SetTool(kToolEdit);
    SelectPoint(-1);
  }
  hasSelection = currentIsNode = 0;
  if (!deleted && doc->Editor().GetCurrentIndex() >= 0) {
    doc->DeletePoints();
    SetTool(kToolEdit);
    Invalidate(true);
  }
}

void CTavikScanView::OnUndo() {
  scan::CTavikScanDoc* doc = GetScanDocument();
  if (doc == nullptr) return;
  doc->Undo();
  RebuildDisplay(1);
  if (CMainFrame* frame = Frame()) frame->SetThresholdSlider(doc->GetThreshold());
  FullRedraw();
}

std::intptr_t CTavikScanView::OnThresholdMessage(std::uintptr_t, std::intptr_t lParam) {
  scan::CTavikScanDoc* doc = GetScanDocument();
  if (doc == nullptr) return 0;
  plat::WaitCursor wait;
  if (!doc->PushUndo()) return 0;
  if (doc->SetThreshold(std::uint8_t(lParam)) == 1) {
    RebuildDisplay(1);
    FullRedraw();
    return 0;
  }
  doc->Undo();
  if (CMainFrame* frame = Frame()) frame->SetThresholdSlider(doc->GetThreshold());
  ShowString(Frame(), kMsgProcessCanceled);
  return 0;
}

// --- menu states ---

void CTavikScanView::OnUpdateEditTool(plat::CmdUI& ui) {
  ui.Enable(displayPicture.has_value() && tool >= kToolTilt && polygonInProgress == 0);
  ui.SetCheck(zoomCursor == 0 && (tool == kToolEdit || tool == kToolMovePoint || tool == kToolSelectRect) ? 1 : 0);
}

void CTavikScanView::OnUpdateOutlineCommands(plat::CmdUI& ui) {
  scan::CTavikScanDoc* doc = GetScanDocument();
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
  ui.Enable(doc != nullptr && doc->CanUndo() && tool != kToolTilt && tool != kToolPolygon && tool != kToolCircle &&
            polygonInProgress == 0);
}

void CTavikScanView::OnUpdatePaste(plat::CmdUI& ui) {
  ui.Enable(displayPicture.has_value() && plat::DataObject::FromClipboard().IsDataAvailable(ScanClipboardFormat()));
}

void CTavikScanView::OnUpdateThreshold(plat::CmdUI& ui) {
  scan::CTavikScanDoc* doc = GetScanDocument();
  ui.Enable(doc != nullptr && doc->IsSourceMultiLevel() && !doc->HasOutline() && polygonInProgress == 0);
}

// --- mouse ---

void CTavikScanView::OnLButtonDown(unsigned, plat::Point point) {
  scan::CTavikScanDoc* doc = GetScanDocument();
  if (!displayPicture || doc == nullptr) return;
  moved = 0;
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
    return;
  }
  const plat::Point view = ToViewPixels(point);
  const plat::Point mm = ViewPixelsToTenthMm(view);
  pressOnCurrent = doc->Editor().GetCurrentIndex() >= 0 ? 1 : 0;
  const int found = doc->FindNearestPoint(mm.x, mm.y, zoom);
  rubberDrawn = 0;
  if (tool == kToolEdit) {
    if (found >= 0 && doc->IsPointSelected(found)) {
      pressPoint = lastPoint = currentPoint = view;
      if (doc->PrepareLoopMove()) {
        Invalidate(true);
        tool = kToolMoveLoops;
        SetCapture();
      }
      return;
    }
    SelectPoint(found);
    pressPoint = lastPoint = currentPoint = view;
    if (found < 0) {
      tool = kToolSelectRect;
    } else {
      tool = kToolMovePoint;
      currentIsNode = doc->IsCurrentNode();
      hasSelection = 0;
    }
    SetCapture();
    return;
  }
  if (tool == kToolTilt) {
    if (mm.x < 0) {
      SetTool(kToolEdit);
      return;
    }
    SetCapture();
    pressPoint = lastPoint = currentPoint = view;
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
    lastPoint = currentPoint;
    currentPoint = view;
    Invalidate(false);
    return;
  }
  if (down && tool == kToolMovePoint && pressOnCurrent) {
    const plat::Point mm = ViewPixelsToTenthMm(view);
    if (mm.x >= 0 && doc->Editor().MoveCurrentPoint(mm.x, mm.y)) {
      moved = 1;
      Invalidate(false);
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
  const plat::Point press = pressPoint, current = currentPoint;
  pressPoint = currentPoint = release;
  switch (tool) {
    case kToolTilt: {
      ReleaseCapture();
      const int d = TiltDirection(current.x - press.x, current.y - press.y);
      if (d >= 10) {
        plat::WaitCursor wait;
        if (doc->TiltPicture(d) != 1) ShowString(Frame(), kMsgProcessCanceled);
        else RebuildDisplay(1);
      }
      SetTool(kToolEdit);
      Invalidate(true);
      return;
    }
    case kToolSelectRect: {
      ReleaseCapture();
      const plat::Point a = ViewPixelsToTenthMm(press), b = ViewPixelsToTenthMm(current);
      const plat::Rect rect = a.x < 0 || b.x < 0 ? plat::Rect{-1, -1, -1, -1}
                                                 : plat::Rect{std::min(a.x, b.x), std::min(a.y, b.y),
                                                              std::max(a.x, b.x), std::max(a.y, b.y)};
      if (doc->Editor().SelectLoopsInRect(rect)) Invalidate(true);
      tool = kToolEdit;
      hasSelection = doc->Editor().HasSelection() ? 1 : 0;
      currentIsNode = 0;
      Invalidate(true);
      return;
    }
    case kToolMoveLoops: {
      ReleaseCapture();
      const unsigned dpi = doc->GetDpi();
      const int dx = scan::PixelsToTenthMm(current.x - press.x, dpi, zoom);
      const int dy = scan::PixelsToTenthMm(current.y - press.y, dpi, zoom);
      if (wasMoved) doc->MoveSelectedLoops(dx, dy);
      tool = kToolEdit;
      Invalidate(true);
      return;
    }
    default:
      if (doc->Editor().GetCurrentIndex() >= 0) {
        ReleaseCapture();
        if (doc->Editor().IsDifferentFrom(doc->GetOutline()) && doc->PushUndo()) {
          doc->CommitEdit();
          Invalidate(true);
        }
      }
      if (tool == kToolMovePoint) tool = kToolEdit;
  }
}

void CTavikScanView::OnRButtonUp(unsigned, plat::Point point) {
  if (zoomCursor == 3 && zoom > 10) ZoomAt(-1, point.x, point.y);
}

void CTavikScanView::OnKeyDown(int virtualKey, int, unsigned) {
  if (!displayPicture) return;
  ReleaseCapture();
  scan::CTavikScanDoc* doc = GetScanDocument();
  if (virtualKey == plat::VK_ESCAPE) {
    if (tool == kToolTilt || tool == kToolPolygon || tool == kToolCircle) {
      polygonInProgress = 0;
      SetTool(kToolEdit);
      Invalidate(true);
    }
    return;
  }
  if (virtualKey == plat::VK_DELETE && doc != nullptr && (tool == kToolEdit || tool == kToolAddPoints) &&
      doc->HasOutline()) {
    moved = 0;
    if (doc->Editor().HasSelection()) {
      if (doc->DeleteSelectedLoops() == 1) Invalidate(true);
    } else if (doc->Editor().GetCurrentIndex() >= 0) {
      doc->DeletePoints();
      Invalidate(true);
    }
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
    ar.Flush();
  }
  plat::SetClipboardData(ScanClipboardFormat(), file.Data());
  tool = kToolEdit;
}

void CTavikScanView::OnEditCut() {
  OnEditCopy();
  OnDelete();
}

void CTavikScanView::OnEditPaste() {
  scan::CTavikScanDoc* doc = GetScanDocument();
  if (!displayPicture || doc == nullptr) return;
  const plat::DataObject clipboard = plat::DataObject::FromClipboard();
  if (const auto bytes = clipboard.GetData(ScanClipboardFormat())) {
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
  const plat::Point at = pastePoint.x < 0 ? plat::Point{-1, -1} : ViewPixelsToTenthMm(pastePoint);
  doc->PasteClipboard(at.x, at.y);
  pastePoint = {-1, -1};
  Invalidate(true);
  tool = kToolEdit;
  OnEditCopy();
}

// Text box handles and tracking: cursors turned with the box, the handle drag rule, rotation in
// whole degrees, the rubber band drawn so that drawing it twice erases it, and the end of a drag
// with the square cut frame following.
#include <algorithm>
#include <optional>

#include "design/document/document_view.h"
#include "design/document/tracking_dc.h"
#include "design/text/cut_frame_follow.h"
#include "design/text/draw_text.h"
#include "platform/gdi/dc.h"

using plat::Point;
using plat::Rect;

int CDrawText::GetHandleCursor(int handle) const {
  if (handle == RotationHandle) return kCursorRotation;
  if (handle >= 1 && handle <= 8) return TurnedSizeCursor(handle);
  return kCursorCross;
}

Rect CDrawText::MoveHandleRect(int handle, Point p, std::uint32_t flags) const {
  return TurnedHandleRect(handle, p, flags);
}

namespace {
// Cut-only text shows its letters in the band.
bool WithLetters(const CFrame& f) { return f.m_nOutputMode != 1 && f.m_nOutputMode != 4; }
}  // namespace

void CDrawText::MoveHandleTo(int handle, int x, int y, CDocumentView* view, std::uint32_t flags) {
  if (handle == RotationHandle) TrackRotation(view, RotationFromPoint(x, y, flags));
  else ApplyTrackRect(MoveHandleRect(handle, {x, y}, flags), view);
}

// A rectangle that is unchanged or leaves the coordinate range is ignored, so the band stays at
// the last one accepted. TrackRect, by contrast, tests only for a change.
void CDrawText::ApplyTrackRect(const Rect& rect, CDocumentView* view) {
  if (rect == m_rcTrackBase || !IsInCoordinateRange(rect, m_ptCenter.x, m_ptCenter.y, m_nAngle)) return;
  DrawTrackOutline(view, rect, m_nAngle, 1, WithLetters(*this));
}

// Tests the tracked rectangle about the tracked centre, because the box may already have moved in
// this drag.
void CDrawText::TrackRotation(CDocumentView* view, int angle) {
  if (angle == m_nTrackAngle || !IsInCoordinateRange(m_rcTrackBase, m_ptTrackCenter.x, m_ptTrackCenter.y, angle))
    return;
  DrawTrackOutline(view, m_rcTrackBase, angle, 2, WithLetters(*this));
}

void CDrawText::TrackRect(const Rect& rect, CDocumentView* view) {
  if (rect == m_rcTrackBase) return;
  DrawTrackOutline(view, rect, m_nAngle, 0, WithLetters(*this));
}

// Draws the old band again to erase it, stores the new state, then draws the new band. The order
// matters: the erasing pass needs the rectangle, angle and centre the old band was drawn with.
bool CDrawText::DrawTrackOutline(CDocumentView* view, const Rect& rect, int angle, int mode, bool letters) {
  int previousAngle;
  Point center;
  if (!PreviousBandPlace(*this, mode, previousAngle, center)) return false;
  const TrackingDc trackingDc(view, &PrepareTrackingDc);
  const std::unique_ptr<plat::Dc>& dc = trackingDc.dc;
  auto band = [&](const Rect& r, int a, Point c) {
    // A handle dragged past the opposite edge gives a reversed rectangle. Corners and frame use
    // the ordered one, while the letters are drawn from the rectangle as dragged.
    const Rect n = r.Normalized();
    std::array<Point, 4> corners = CornersOf(n);
    if (a != 0) RotatePoints(corners.data(), 4, c.x, c.y, a);
    if (dc) {
      if (letters) DrawOutline(*dc, r, m_rcText, a, c.x, c.y);
      if (a != 0) dc->Polygon(corners);
      else dc->Rectangle(n);
    }
    return corners;
  };
  if (dc && !view->GetTrackingFlag()) band(m_rcTrackBase, previousAngle, center);
  m_nTrackAngle = angle;
  // Only mode 0 moves the centre along with the rectangle; resizing and turning keep the centre
  // they were given.
  if (mode == 0) center = m_ptTrackCenter = MiddleOf(rect.Normalized());
  m_rcTrackBase = rect;
  // The band returns its corners even without a device context, so the tracking state advances
  // when nothing can be drawn.
  m_ptCorners = band(rect, angle, center);
  m_rcTrackPosition = angle != 0 ? CornersBox(m_ptCorners, rect.Normalized()) : rect.Normalized();
  SetDocumentModified();
  return true;
}

void CDrawText::EndTrack(CDocumentView* view, int dragKind) {
  EndTrackWithCutFrame(*this, view, dragKind, m_bSquareCut, m_pCutFrame, [this] { UpdateSquareCut(); });
}

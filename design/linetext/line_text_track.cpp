// Line text handles and tracking: the six guide-line handles beside the frame's nine, their
// cursors, the tracker with its yellow guide-line squares, dragging the guide lines within the
// box, and the rubber band of every drag, drawn so that drawing it twice erases it.
#include <algorithm>
#include <optional>

#include "design/document/document_view.h"
#include "design/document/geometry_helpers.h"
#include "design/document/tracking_dc.h"
#include "design/linetext/draw_line_text.h"
#include "design/shell/tavik_app.h"
#include "platform/gdi/dc.h"

using plat::Point;
using plat::Rect;

// Handles 10 and 11 are the left and right ends of the top line, 12 and 13 those of the bottom
// line, 14 the middle of the bottom line and 15 the middle of the top one. The point is found in
// the upright box, then mirrored, then turned; mirroring after the turn would flip it about the
// wrong axis.
Point CDrawLineText::GuideHandle(int n, const LinePattern& P, const Rect& B, int angle, Point center) const {
  const double H = double(HeightOf(B));
  auto at = [&](double percent) { return RoundDoubleClamped(H * percent / 100 + B.top); };
  // Added in 64 bits, as the sum of two large edges can overflow an int.
  const int middle = int(((long long)B.left + B.right) / 2);
  Point p;
  switch (n) {
    case 10: p = {B.left, at(P[0].y)}; break;
    case 11: p = {B.right, at(P[1].y)}; break;
    case 12: p = {B.left, at(P[2].y)}; break;
    case 13: p = {B.right, at(P[3].y)}; break;
    case 14: p = {middle, at((P[2].y + P[3].y) / 2)}; break;
    default: p = {middle, at((P[0].y + P[1].y) / 2)}; break;
  }
  // Reflects x within the box: with edges 100 and 300, 100 becomes 300 and the middle stays at
  // 200.
  if (m_bMirror) p.x = WrapInt((long long)B.right - p.x + B.left);
  if (angle != 0) RotatePoints(&p, 1, center.x, center.y, angle);
  return p;
}

void CDrawLineText::GetHandle(Point* out, int handle, CDocumentView* view) const {
  if (handle >= 10 && handle <= 15) *out = GuideHandle(handle, m_ptPattern, m_rcBase, m_nAngle, m_ptCenter);
  else CFrame::GetHandle(out, handle, view);
}

int CDrawLineText::GetHandleCursor(int handle) const {
  if (handle >= 1 && handle <= 8) return TurnedSizeCursor(handle);
  if (handle == RotationHandle) return kCursorRotation;
  if (handle >= 10 && handle <= 15) {
    // Brings a negative angle into 0 to 359, so -90 becomes 270. The tracked angle is used, so the
    // cursor follows a rotation in progress.
    const int a = ((m_nTrackAngle % 360) + 360) % 360;
    // Guide lines move along the box's height. At 200 degrees that is still nearly vertical on
    // screen, at 90 it is horizontal.
    const bool upright = a <= 45 || (a >= 135 && a <= 225) || a >= 315;
    return upright ? kCursorSizeNS : kCursorSizeWE;
  }
  return kCursorCross;
}

void CDrawLineText::DrawGuideLines(plat::Dc& dc, Point p1, Point p2, Point p3, Point p4) {
  plat::SelectedObject<plat::Pen> pen(dc, plat::Pen::Create(plat::PS_DOT, 0, RGB(0, 0, 0)));
  // With a black pen this mode inverts the pixels under the line, so the same call repeated
  // restores them. The caller's mode is put back at the end.
  const int rop = dc.SetROP2(plat::R2_NOTXORPEN);
  dc.MoveTo(p1);
  dc.LineTo(p2);
  dc.MoveTo(p3);
  dc.LineTo(p4);
  dc.SetROP2(rop);
}

void CDrawLineText::DrawTracker(plat::Dc& dc, CDocumentView* view, int state) {
  if (state != 1 && state != 2) return;
  const bool text = !m_strText.empty();
  if (text) {
    Point p[4];
    for (int n = 10; n <= 13; ++n) GetHandle(&p[n - 10], n, view);
    DrawGuideLines(dc, p[0], p[1], p[2], p[3]);
  }
  for (int n = 1; n <= 15; ++n) {
    Rect r;
    GetHandleRect(&r, n, view);
    if (n <= 9) DrawSizingHandle(dc, view, r);
    else if (text) DrawRectangle(dc, view, r.left, r.top, r.right, r.bottom, RGB(0, 0, 0), RGB(255, 255, 0), plat::R2_COPYPEN);
  }
}

// --- dragging ---

void CDrawLineText::MoveHandleTo(int n, int x, int y, CDocumentView* view, std::uint32_t flags) {
  // Each kind of handle ends in TrackOutline with its own mode: 2 for rotation, 3 for guide lines,
  // 1 for resizing. A drag that changes nothing is dropped before any redraw.
  if (n == RotationHandle) {
    const int d = RotationFromPoint(x, y, flags);
    if (d != m_nTrackAngle && IsInCoordinateRange(m_rcTrackBase, m_ptTrackCenter.x, m_ptTrackCenter.y, d))
      TrackOutline(view, m_rcTrackBase, d, m_ptPattern, 2);
    return;
  }
  if (n >= 10 && n <= 15) {
    // The change is made on a copy, because TrackOutline still needs the old m_ptPattern to erase
    // the lines on screen.
    LinePattern moved = m_ptPattern;
    MovePatternPoint(n, x, y, moved);
    if (!(moved == m_ptPattern)) TrackOutline(view, m_rcTrackBase, m_nAngle, moved, 3);
    return;
  }
  const Rect r = ComputeResizeRect(n, x, y, flags);
  if (!(r == m_rcTrackBase) && IsInCoordinateRange(r, m_ptCenter.x, m_ptCenter.y, m_nAngle))
    TrackOutline(view, r, m_nAngle, m_ptPattern, 1);
}

void CDrawLineText::MovePatternPoint(int n, int x, int y, LinePattern& P) const {
  Point p{x, y};
  // Turns the pointer back by the box's angle, so that its y can be compared with the upright box.
  if (m_nAngle != 0) RotatePoints(&p, 1, m_ptCenter.x, m_ptCenter.y, OppositeAngle(m_nAngle));
  const Rect B = m_rcBase.Normalized();
  // A box of no height has no percentages: the drag changes nothing.
  if (B.bottom == B.top) return;
  // The pointer is held within the box and turned into a percent of its height: y 150 in a box
  // from 100 to 300 gives 25.
  const double v = double(std::clamp(p.y, B.top, B.bottom) - (long long)B.top) / double(HeightOf(B)) * 100;
  switch (n) {
    // At either side the top line may touch the bottom line but not cross it: with the bottom-left
    // end at 60, a drag to 75 stops at 60.
    case 10: P[0].y = std::min(P[2].y, v); break;
    case 11: P[1].y = std::min(P[3].y, v); break;
    case 12: P[2].y = std::max(P[0].y, v); break;
    case 13: P[3].y = std::max(P[1].y, v); break;
    case 14: {
      // Both ends shift by the same amount, which keeps the line's slope. With ends at 70 and 90
      // and the pointer at 95, d is 15 but is cut to 10, giving 80 and 100.
      double d = v - (P[2].y + P[3].y) / 2;
      // Not above the top line, not below the box.
      d = d < 0 ? std::max({d, P[0].y - P[2].y, P[1].y - P[3].y}) : std::min({d, 100 - P[2].y, 100 - P[3].y});
      P[2].y += d;
      P[3].y += d;
      break;
    }
    case 15: {
      // The limits mirror those of handle 14: with ends at 10 and 30 and the pointer at 5, d is
      // -15 but is cut to -10, giving 0 and 20.
      double d = v - (P[0].y + P[1].y) / 2;
      // Not above the box, not below the bottom line.
      d = d < 0 ? std::max({d, -P[0].y, -P[1].y}) : std::min({d, P[2].y - P[0].y, P[3].y - P[1].y});
      P[0].y += d;
      P[1].y += d;
      break;
    }
    default: break;
  }
}

void CDrawLineText::TrackRect(const Rect& rect, CDocumentView* view) {
  if (rect == m_rcTrackBase) return;
  TrackOutline(view, rect, m_nAngle, m_ptPattern, 0);
}

// m_rcTrackBase keeps the rectangle as given, possibly with swapped edges, while the corners and
// m_rcTrackPosition come from its normalized form.
void CDrawLineText::SetTrackingGeometry(const Rect& r, int angle, Point center) {
  m_nTrackAngle = angle;
  m_rcTrackBase = r;
  const Rect n = r.Normalized();
  m_ptCorners = CornersOf(n);
  if (angle == 0) {
    m_rcTrackPosition = n;
    return;
  }
  RotatePoints(m_ptCorners.data(), 4, center.x, center.y, angle);
  // For a turned box the position is the box around its four turned corners.
  m_rcTrackPosition = CornersBox(m_ptCorners, n);
}

// Redraws in a strict order: erase the old band and outline with the old geometry, change the
// state, then draw the new ones. Mode 0 moves, 1 resizes, 2 rotates and 3 drags guide lines.
void CDrawLineText::TrackOutline(CDocumentView* view, const Rect& r, int angle, const LinePattern& P, int mode) {
  if (mode < 0 || mode > 3) return;
  const TrackingDc trackingDc(view, &PrepareTrackingDc);
  const std::unique_ptr<plat::Dc>& dc = trackingDc.dc;
  // Only a rotation changes the angle between calls, so only there does the last drawn angle come
  // from m_nTrackAngle.
  const int oldAngle = mode == 2 ? m_nTrackAngle : m_nAngle;
  const Point oldCenter = mode == 1 || mode == 3 ? m_ptCenter : m_ptTrackCenter;
  // The band: the guide lines of a guide-line drag, else the box, with the glyphs' outlines.
  auto band = [&](const Rect& box, int a, bool guides) {
    if (!dc) return;
    if (guides) {
      Point p[4];
      // Reads m_ptPattern at the moment of the call, so the same code gives the old lines before
      // the pattern is replaced and the new ones after.
      for (int n = 10; n <= 13; ++n) p[n - 10] = GuideHandle(n, m_ptPattern, m_rcBase, m_nAngle, m_ptCenter);
      DrawGuideLines(*dc, p[0], p[1], p[2], p[3]);
      return;
    }
    if (a == 0) dc->Rectangle(box.Normalized());
    else dc->Polygon(m_ptCorners);
  };
  // The band of a turned box is drawn from m_ptCorners, so they are set to the old box before it
  // is erased.
  m_ptCorners = CornersOf(m_rcTrackBase.Normalized());
  if (oldAngle != 0) RotatePoints(m_ptCorners.data(), 4, oldCenter.x, oldCenter.y, oldAngle);
  if (dc && !view->GetTrackingFlag()) {
    band(m_rcTrackBase, oldAngle, mode == 3);
    DrawCutOutline(*dc, m_rcTrackBase, m_rcLayout, oldAngle, oldCenter.x, oldCenter.y);
  }
  m_nTrackAngle = angle;
  Point center = oldCenter;
  // Only a move takes a new centre from the rectangle; the other modes go on turning about the old
  // one.
  if (mode == 0) center = m_ptTrackCenter = MiddleOf(r.Normalized());
  if (mode == 3) m_ptPattern = P;
  if (dc) DrawCutOutline(*dc, r.Normalized(), m_rcLayout, angle, center.x, center.y);
  // Must come before the last band call, which reads the new corners.
  SetTrackingGeometry(r, angle, center);
  band(r, angle, mode == 3);
  SetDocumentModified();
}

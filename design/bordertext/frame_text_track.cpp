// Text box with border handles and tracking: cursors turned with the box, the resize rule with
// its minimum size, the frame following the text, the rubber band (with the letters of a cut-only
// box) drawn so that drawing it twice erases it, the end of a drag and the square cut frame.
#include <cmath>
#include <optional>

#include "design/bordertext/draw_frame_text.h"
#include "design/document/document_view.h"
#include "design/document/geometry_helpers.h"
#include "design/document/tracking_dc.h"
#include "design/text/cut_frame_follow.h"
#include "design/text/draw_text.h"
#include "platform/gdi/dc.h"

using plat::Point;
using plat::Rect;

namespace {

constexpr double kPi = 3.141592653589793;

Rect Inflated(const Rect& r, long long dx, long long dy) {
  return {WrapInt(r.left - dx), WrapInt(r.top - dy), WrapInt(r.right + dx), WrapInt(r.bottom + dy)};
}

}  // namespace

int CDrawFrameText::GetHandleCursor(int handle) const {
  if (handle == RotationHandle) return kCursorRotation;
  if (handle >= 1 && handle <= 8) return TurnedSizeCursor(handle);
  return kCursorCross;
}

plat::Size CDrawFrameText::MinimumSize() const {
  const double b = m_nFrameStyle == 1 ? m_dBorderWidth : 0.0;
  return {TruncToInt(2 * (m_dMarginH + b)), TruncToInt(2 * (m_dMarginV + b))};
}

Rect CDrawFrameText::ComputeResizeRect(int handle, int x, int y, std::uint32_t flags) const {
  Point p{x, y};
  if (m_nAngle != 0) RotatePoints(&p, 1, m_ptCenter.x, m_ptCenter.y, OppositeAngle(m_nAngle));
  const long long L = m_rcBase.left, T = m_rcBase.top, R = m_rcBase.right, B = m_rcBase.bottom;
  const long long w = R - L, h = B - T;
  const bool upright = w == 0 && h != 0, flat = w != 0 && h == 0;
  const double ratio = w == 0 || h == 0 ? 1.0 : double(h) / double(w);
  Point anchor;
  switch (handle) {
    case 1: anchor = {int(R), int(B)}; break;
    case 2:
    case 3: anchor = {int(L), int(B)}; break;
    case 7:
    case 8: anchor = {int(R), int(T)}; break;
    default: anchor = {int(L), int(T)}; break;
  }
  const bool symmetric = (flags & 8) != 0;
  const long long dx = symmetric ? 2 * ((L + R) / 2 - p.x) : (long long)anchor.x - p.x;
  const long long dy = symmetric ? 2 * ((T + B) / 2 - p.y) : (long long)anchor.y - p.y;
  long long W = dx < 0 ? -dx : dx, H = dy < 0 ? -dy : dy;
  if (handle == 2 || handle == 6) {
    W = w;
  } else if (handle == 4 || handle == 8) {
    H = h;
  } else if ((flags & 4) && !upright && !flat) {
    const long long W1 = W == 0 ? 1 : W;
    if (double(H) / double(W1) > ratio) W = (long long)(double(H) / ratio);
    else H = (long long)(ratio * double(W1));
  }
  const long long mh = TruncToInt(m_dMarginH), mv = TruncToInt(m_dMarginV);
  W = std::max(W, 2 * mh);
  H = std::max(H, 2 * mv);
  if (m_nFrameStyle == 1) {
    const long long b = TruncToInt(m_dBorderWidth);
    W = std::max(W, 2 * (mh + b));
    H = std::max(H, 2 * (mv + b));
  }
  long long x0, y0;
  if (symmetric) {
    x0 = (L + R) / 2 - W / 2;
    y0 = (T + B) / 2 - H / 2;
  } else {
    x0 = anchor.x - (p.x < anchor.x && handle != 2 && handle != 6 ? W : 0);
    y0 = anchor.y - (p.y < anchor.y && handle != 4 && handle != 8 ? H : 0);
  }
  return {WrapInt(x0), WrapInt(y0), WrapInt(x0 + W), WrapInt(y0 + H)};
}

void CDrawFrameText::FitFrameToText() {
  ComputeTextRects();
  Rect r = m_textRect;
  MeasureTextBox(&r);
  m_textBox = r;
  if (r == m_textRect) return;
  const long long mh = TruncToInt(m_dMarginH), mv = TruncToInt(m_dMarginV);
  const long long b = m_nFrameStyle == 1 ? TruncToInt(m_dBorderWidth) : 0;
  const Rect N = Inflated(r, mh + b, mv + b);
  // A frame the text would take past the coordinate range is not committed: the box keeps its own.
  if (!IsInCoordinateRange(N, m_ptCenter.x, m_ptCenter.y, m_nAngle)) return;
  std::array<Point, 4> corners = m_ptCorners;
  Point right[2] = {{N.right, N.top}, {N.right, N.bottom}};
  if (m_nAngle != 0) RotatePoints(right, 2, m_ptCenter.x, m_ptCenter.y, m_nAngle);
  corners[1] = right[0];
  corners[2] = right[1];
  const Point c0 = corners[0];
  const Point center{int(((long long)c0.x + corners[2].x) / 2), int(((long long)c0.y + corners[2].y) / 2)};
  // The turned top-left corner stays where it is on paper: turn it back about the new centre.
  const double a = m_nAngle * kPi / 180.0;
  const double dx = double(c0.x) - center.x, dy = double(c0.y) - center.y;
  const Point topLeft{WrapInt((long long)center.x + RoundDoubleClamped(dx * std::cos(a) - dy * std::sin(a))),
                      WrapInt((long long)center.y + RoundDoubleClamped(dy * std::cos(a) + dx * std::sin(a)))};
  Rect base = Rect{topLeft.x, topLeft.y, WrapInt(topLeft.x + WidthOf(N)), WrapInt(topLeft.y + HeightOf(N))}.Normalized();
  if (WidthOf(base) == 0 && HeightOf(base) == 0) {
    base = {c0.x, c0.y, WrapInt(c0.x + 1LL), WrapInt(c0.y + 1LL)};
    corners = CornersOf(base);
  } else {
    // The bottom-left corner follows the new height too, so that the position holds the box.
    Point bottomLeft{base.left, base.bottom};
    if (m_nAngle != 0) RotatePoints(&bottomLeft, 1, center.x, center.y, m_nAngle);
    corners[3] = bottomLeft;
  }
  // Corners a damaged record gave the box (far from its base) are not committed either.
  if (!IsInCoordinateRange(PointsBox(corners.data(), 4), 0, 0, 0)) return;
  m_textRect = r;
  m_frameInner = Inflated(r, mh, mv);
  m_ptCorners = corners;
  m_rcBase = m_rcTrackBase = base;
  m_ptCenter = m_ptTrackCenter = MiddleOf(base);
  m_rcPosition = m_nAngle == 0 ? base : CornersBox(m_ptCorners, base);
  m_rcTrackPosition = m_rcPosition;
  if (m_bSquareCut) UpdateCutFrame();
}

void CDrawFrameText::UpdateCutFrame() {
  if (!m_pCutFrame) return;
  UpdateSquareCutFrame(*m_pCutFrame, *this, m_dCutSpacingX, m_dCutSpacingY);
  // The copy took the box's output mode; the frame stays a cut, or a printed box's square cut
  // would never be cut.
  m_pCutFrame->SetOutputMode(2);
}

// --- tracking ---

namespace {
// A box that is only cut shows its letters in the rubber band.
bool CutPreview(const CFrame& f) { return f.m_nOutputMode != 1 && f.m_nOutputMode != 4; }
}  // namespace

void CDrawFrameText::MoveHandleTo(int handle, int x, int y, CDocumentView* view, std::uint32_t flags) {
  if (handle == RotationHandle) TrackRotation(handle, x, y, view, flags, RotationFromPoint(x, y, flags));
  else TrackHandleRect(handle, ComputeResizeRect(handle, x, y, flags), view);
}

void CDrawFrameText::TrackHandleRect(int, const Rect& r, CDocumentView* view) {
  if (r == m_rcTrackBase || !IsInCoordinateRange(r, m_ptCenter.x, m_ptCenter.y, m_nAngle)) return;
  TrackFrame(view, r, m_nAngle, 1, CutPreview(*this));
}

void CDrawFrameText::TrackRotation(int, int, int, CDocumentView* view, std::uint32_t, int angle) {
  if (angle == m_nTrackAngle || !IsInCoordinateRange(m_rcTrackBase, m_ptTrackCenter.x, m_ptTrackCenter.y, angle))
    return;
  TrackFrame(view, m_rcTrackBase, angle, 2, CutPreview(*this));
}

void CDrawFrameText::TrackRect(const Rect& r, CDocumentView* view) {
  if (r == m_rcTrackBase) return;
  TrackFrame(view, r, m_nAngle, 0, CutPreview(*this));
}

bool CDrawFrameText::TrackFrame(CDocumentView* view, Rect r, int a, int mode, bool cutPreview) {
  const plat::Size minimum = MinimumSize();
  if (HeightOf(r) < minimum.cy) {
    if (r.top == m_rcTrackBase.top) r.bottom = WrapInt((long long)r.top + minimum.cy);
    else r.top = WrapInt((long long)r.bottom - minimum.cy);
  }
  if (WidthOf(r) < minimum.cx) {
    if (r.right == m_rcTrackBase.right) r.left = WrapInt((long long)r.right - minimum.cx);
    else r.right = WrapInt((long long)r.left + minimum.cx);
  }
  int referenceAngle;
  Point center;
  if (!PreviousBandPlace(*this, mode, referenceAngle, center)) return false;
  TrackingDc trackingDc(view, &PrepareTrackingDc);
  const std::unique_ptr<plat::Dc>& dc = trackingDc.dc;
  // The band of a rectangle: its corners turned, the frame and, for a cut-only box, its letters.
  auto band = [&](const Rect& n, int angle, Point c, bool draw) {
    const Rect keepBase = m_rcBase;
    m_rcBase = n;
    ComputeTextRects();
    m_rcBase = keepBase;
    if (m_bFixedSize == 1) MeasureTextBoxStep();
    std::array<Point, 4> corners = CornersOf(n);
    if (angle != 0) RotatePoints(corners.data(), 4, c.x, c.y, angle);
    if (draw && dc) {
      if (angle != 0) dc->Polygon(corners);
      else dc->Rectangle(n);
      if (cutPreview)
        DrawTextCut(dc.get(), m_textRect.left, m_textRect.top, m_textRect.right, m_textRect.bottom, m_textBox.left,
                    m_textBox.top, m_textBox.right, m_textBox.bottom, angle, c.x, c.y);
    }
    return corners;
  };
  band(m_rcTrackBase.Normalized(), referenceAngle, center, view != nullptr && !view->GetTrackingFlag());
  const Rect n = r.Normalized();
  m_nTrackAngle = a;
  if (mode == 0) center = m_ptTrackCenter = MiddleOf(n);
  m_ptCorners = band(n, a, center, true);
  m_rcTrackPosition = a != 0 ? CornersBox(m_ptCorners, n) : n;
  trackingDc.saved.reset();
  SetDocumentModified();
  m_rcTrackBase = r;
  return true;
}

void CDrawFrameText::EndTrack(CDocumentView* view, int dragKind) {
  EndTrackWithCutFrame(*this, view, dragKind, m_bSquareCut, m_pCutFrame, [this] { UpdateCutFrame(); });
}

// The rectangle's properties: the values the dialog shows and how they are applied.

#include <algorithm>

#include "design/document/dialogs/rect_dlg.h"
#include "design/document/draw_rect.h"
#include "design/document/geometry_helpers.h"
#include "design/document/long_sides.h"
#include "design/document/tavik_doc.h"
#include "design/shell/tavik_app.h"

using plat::Point;
using plat::Rect;

// Pulls the object's own geometry in before reading the values from it. When this returns true the
// object has already changed, so the caller must finish the change through ApplyDialogValues even
// if the user cancels.
bool CDrawRect::PrepareDialogValues(DialogValues* v) {
  Rect& b = m_rcBase;
  // The dialog cannot show more than 32000 units; the object is pulled in before it opens.
  bool clamped = CutBackLongSides(b);
  if (m_nCornerWidth > 64000) m_nCornerWidth = m_nCornerHeight = 32000, clamped = true;
  const int w = b.right - b.left, h = b.bottom - b.top;
  v->height = h == 0 ? 0.01f : CTavikApp::TenthMmToInch(h);
  v->width = w == 0 ? 0.01f : CTavikApp::TenthMmToInch(w);
  v->lineWidth = CTavikApp::TenthMmToInch(m_nLineWidth);
  v->radius = CTavikApp::TenthMmToInch(m_nCornerWidth / 2);
  // The dialog counts degrees the other way round from the stored angle: a stored 90 shows as 270,
  // and ApplyDialogValues turns 270 back into 90. Zero is kept apart so that it does not become
  // 360.
  v->rotation = m_nAngle == 0 ? 0 : 360 - m_nAngle;
  v->noInternalLine = m_nLineStyle != 0;
  v->perfectCircle = m_bCircle != 0;
  v->length = m_nShapeKind == kLine ? CTavikApp::TenthMmToInch(int(GetVectorLength(w, h))) : 0.0f;
  v->fixPosition = m_nFixPosition != 0;
  v->cmykPrint = m_bCmykPrint != 0;
  v->extra = m_nExtra;
  return clamped;
}

void CDrawRect::ApplyDialogValues(const DialogValues& v) {
  // A negative line width marks a dialog cancelled after a clamp; line width and corner sizes then
  // keep their stored units.
  if (v.lineWidth >= 0) {
    m_nLineWidth = std::uint16_t(CTavikApp::InchToTenthMm(v.lineWidth));
    // The dialog's radius is half a corner's width, so it is doubled here, and both corner sizes
    // come out equal.
    m_nCornerWidth = m_nCornerHeight = CTavikApp::InchToTenthMm(v.radius * 2);
  }
  m_nLineStyle = v.noInternalLine ? 1 : 0;
  m_bCircle = v.perfectCircle ? 1 : 0;
  m_nFixPosition = v.fixPosition ? 1 : 0;
  m_bCmykPrint = v.cmykPrint ? 1 : 0;
  if (!m_bCmykPrint && m_nColorIndex >= 11 && m_nColorIndex <= 26) SetColorIndex(1);
  m_nExtra = v.extra;

  int w = v.exactWidth >= 0 ? v.exactWidth : CTavikApp::InchToTenthMm(v.width);
  int h = v.exactHeight >= 0 ? v.exactHeight : CTavikApp::InchToTenthMm(v.height);
  // The smaller side wins: 300 x 200 becomes 200 x 200.
  if (m_bCircle) w = h = std::min(w, h);
  m_rcBase = {m_rcBase.left, m_rcBase.top, m_rcBase.left + w, m_rcBase.top + h};
  m_rcTrackBase = m_rcBase;
  m_ptCorners = CornersOf(m_rcBase);
  const Point oldCenter = m_ptCenter;
  m_nAngle = v.rotation == 0 ? 0 : 360 - v.rotation;
  // Turned about the centre from before the resize. SetRotatedPosition derives the new centre from
  // these corners, the tracked base and the tracked angle, so all three must be set before it
  // runs.
  RotatePoints(m_ptCorners.data(), 4, oldCenter.x, oldCenter.y, m_nAngle);
  m_nTrackAngle = m_nAngle;
  // Copied because the base call replaces the corners when the base has shrunk to a point.
  const std::array<Point, 4> turned = m_ptCorners;
  CFrame::SetRotatedPosition(m_rcBase);
  // The base call took the position from the tracked one, which still holds the old size, so it is
  // worked out again here.
  m_rcPosition = m_nAngle == 0 ? m_rcBase : CornersBox(turned, m_rcBase);
  m_rcTrackPosition = m_rcPosition;
  FreeCache();
}

void CDrawRect::OnOpen(CDocumentView* view) {
  if (view != nullptr) view->Select(this, false, true);
  CRectDlg dlg;
  dlg.m_strTitle = m_strName + CTavikApp::LoadStringRes(34001);
  DialogValues v;
  const bool clamped = PrepareDialogValues(&v);
  dlg.m_fHeight = v.height;
  dlg.m_fWidth = v.width;
  dlg.m_fLineWidth = v.lineWidth;
  dlg.m_fCircleRadius = v.radius;
  dlg.m_nRotation = v.rotation;
  dlg.m_bNoInternalLine = v.noInternalLine;
  dlg.m_bPerfectCircle = v.perfectCircle;
  dlg.m_fLength = v.length;
  dlg.m_bFixPosition = v.fixPosition;
  dlg.m_bCmykPrint = v.cmykPrint;
  dlg.m_nShapeKind = m_nShapeKind;
  dlg.m_rcBase = m_rcBase;
  dlg.m_isInCoordinateRange = [this](const Rect& r, int angle) {
    return IsInCoordinateRange(r, m_ptCenter.x, m_ptCenter.y, angle);
  };
  dlg.m_modelFlags = theApp().m_modelFlags;
  // The document's model word is the one its page record carries: the application's, which
  // opening the document set and saving it writes.
  dlg.m_documentModelFlags = theApp().m_modelFlags;
  const bool ok = dlg.DoModal() == plat::IDOK;
  if (!ok && !clamped) return;
  if (!ok) {
    // Cancelled after a clamp: the clamp is applied, nothing is rounded through inches.
    v.exactWidth = m_rcBase.right - m_rcBase.left;
    v.exactHeight = m_rcBase.bottom - m_rcBase.top;
    v.lineWidth = -1;
  } else {
    // The length is not read back; a line's size comes from its width and height.
    v.height = dlg.m_fHeight;
    v.width = dlg.m_fWidth;
    v.lineWidth = dlg.m_fLineWidth;
    v.radius = dlg.m_fCircleRadius;
    v.rotation = dlg.m_nRotation;
    v.noInternalLine = dlg.m_bNoInternalLine;
    v.perfectCircle = dlg.m_bPerfectCircle;
    v.fixPosition = dlg.m_bFixPosition;
    v.cmykPrint = dlg.m_bCmykPrint;
  }
  if (view != nullptr) view->BeginUndoStep();
  ApplyDialogValues(v);
  SetDocumentModified();
  if (view != nullptr) {
    view->InvalidateAll();
    view->EndUndoStep(true);
  }
  theApp().SetRegSetting(m_nOutputMode == 2 ? 15 : 16, m_nLineWidth);
}

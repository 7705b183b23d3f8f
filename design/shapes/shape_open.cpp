// What the sign-making shapes do with their properties dialogs: the values from the shape (a
// side beyond 32000 units cut back first, and applied even on Cancel) and applied in one undo
// step; the line width becomes the next new shape's.
#include "design/document/document_view.h"
#include "design/document/long_sides.h"
#include "design/document/tavik_doc.h"
#include "design/shapes/draw_arrow.h"
#include "design/shapes/draw_bomb.h"
#include "design/shapes/draw_cloud.h"
#include "design/shapes/draw_poly.h"
#include "design/shapes/draw_tora.h"
#include "design/shapes/shape_dlg.h"
#include "design/shapes/tora_dlg.h"
#include "design/shell/tavik_app.h"

// Carries values between a shape and its modal properties dialog. Each OnOpen fills a dialog with
// the shape's own values, RunPropertiesDialog adds the shared ones and shows it, and a true result
// sends the dialog on to ApplyPropertiesDialog, which writes the values back and calls the shape's
// own callback on the way. The stripe goes through the same steps inside its OnOpen, with its own
// dialog type. Shapes hold tenths of a millimetre and dialogs inches, so 254 units show as 1.00.
bool CFigureShape::RunPropertiesDialog(CDocumentView* view, CShapeDlg& dlg) {
  if (view != nullptr) view->Select(this, false, true);
  // Must come before the sizes are read below, so that the dialog shows the shortened rectangle.
  const bool clamped = CutBackLongSides(m_rcBase);
  dlg.m_fHeight = CTavikApp::TenthMmToInch(m_rcBase.bottom - m_rcBase.top);
  dlg.m_fWidth = CTavikApp::TenthMmToInch(m_rcBase.right - m_rcBase.left);
  dlg.m_fLineWidth = CTavikApp::TenthMmToInch(m_nLineWidth);
  // The two angles run in opposite directions: 30 is shown as 330. Zero is kept apart because 360
  // - 0 would show 360.
  dlg.m_nRotation = m_nAngle == 0 ? 0 : 360 - m_nAngle;
  dlg.m_bNoInnerLine = m_nLineStyle != 0 ? 1 : 0;
  dlg.m_bFixPosition = m_nFixPosition;
  dlg.m_bCmykPrint = m_bCmykPrint != 0 ? 1 : 0;
  dlg.m_modelFlags = theApp().m_modelFlags;
  CTavikDoc* doc = view != nullptr && view->GetDocument() != nullptr ? view->GetDocument() : m_pDocument;
  dlg.m_nOutputMode = doc != nullptr ? doc->m_outputMode : m_nOutputMode;
  dlg.m_ptBaseTopLeft = {m_rcBase.left, m_rcBase.top};
  // The centre is the shape's present one, read at each call, so a typed size is tested before the
  // shape itself changes.
  dlg.m_isInCoordinateRange = [this](const plat::Rect& r, int angle) {
    return IsInCoordinateRange(r, m_ptCenter.x, m_ptCenter.y, angle);
  };
  // DoModal stands first so that the dialog is shown even when a side was cut back.
  return dlg.DoModal() == plat::IDOK || clamped;
}

// Writes the dialog's values back. With lineWidth false, for a dialog without that control, both
// the shape's line width and the default for new shapes stay as they are. A null view leaves out
// the undo step and the repaint.
void CFigureShape::ApplyPropertiesDialog(CDocumentView* view, const CShapeDlg& dlg, bool lineWidth,
                                         const std::function<void()>& own) {
  if (view != nullptr) view->BeginUndoStep();
  if (lineWidth) m_nLineWidth = std::uint16_t(CTavikApp::InchToTenthMm(dlg.m_fLineWidth));
  m_nLineStyle = dlg.m_bNoInnerLine;
  own();
  m_nFixPosition = dlg.m_bFixPosition;
  m_bCmykPrint = dlg.m_bCmykPrint;
  // Process colours go with CMYK print, so with the box cleared such a shape falls back to colour
  // 1.
  if (m_bCmykPrint == 0 && IsProcessColor(m_nColorIndex)) SetColorIndex(1);
  ApplySizeAndRotation(CTavikApp::InchToTenthMm(dlg.m_fWidth), CTavikApp::InchToTenthMm(dlg.m_fHeight),
                       dlg.m_nRotation == 0 ? 0 : 360 - dlg.m_nRotation);
  FreeOutlineCache();
  SetDocumentModified();
  if (view != nullptr) {
    view->InvalidateAll();
    view->EndUndoStep(true);
  }
  if (lineWidth) StoreDefaultLineWidth();
}

void CDrawArrow::OnOpen(CDocumentView* view) {
  int result = 0;
  EditArrowProperties(view, &result);
}

// The result pointer may be null. It receives 1 whenever values are applied, so also on Cancel
// after a side was cut back.
void CDrawArrow::EditArrowProperties(CDocumentView* view, int* result) {
  CArrowDlg dlg;
  dlg.m_nKind = m_nKind == kLeft ? 0 : 1;
  const int shaft = int(m_dShaftInset), head = int(m_dHeadPosition);
  dlg.m_nShaft = shaft;
  dlg.m_nHead = head;
  const bool ok = RunPropertiesDialog(view, dlg);
  if (result != nullptr) *result = ok ? 1 : 0;
  if (!ok) return;
  // An untouched slider keeps a fraction the tenth handle left.
  ApplyPropertiesDialog(view, dlg, true, [&] {
    if (dlg.m_nShaft != shaft) m_dShaftInset = dlg.m_nShaft;
    if (dlg.m_nHead != head) m_dHeadPosition = dlg.m_nHead;
  });
}

void CDrawBomb::OnOpen(CDocumentView* view) {
  CBombDlg dlg;
  dlg.m_nPoints = int(m_nPoints);
  const int depth = int(m_dDepthX);
  dlg.m_nDepth = depth;
  if (!RunPropertiesDialog(view, dlg)) return;
  ApplyPropertiesDialog(view, dlg, true, [&] {
    m_nPoints = std::uint32_t(dlg.m_nPoints);
    // The slider shows the x depth alone. Depths of 30 and 45 survive an OK with the slider
    // untouched, while moving it to 90 sets both to 90.
    if (dlg.m_nDepth != depth) m_dDepthX = m_dDepthY = dlg.m_nDepth;
  });
}

void CDrawPoly::OnOpen(CDocumentView* view) {
  CPolyDlg dlg;
  dlg.m_nPoints = int(m_nCorners);
  if (!RunPropertiesDialog(view, dlg)) return;
  ApplyPropertiesDialog(view, dlg, true, [&] { m_nCorners = std::uint32_t(dlg.m_nPoints); });
}

void CDrawCloud::OnOpen(CDocumentView* view) {
  CCloudDlg dlg;
  if (!RunPropertiesDialog(view, dlg)) return;
  ApplyPropertiesDialog(view, dlg, false, [] {});
}

void CDrawTora::OnOpen(CDocumentView* view) {
  if (view != nullptr) view->Select(this, false, true);
  bool clamped = CutBackLongSides(m_rcBase);
  if (m_nCornerWidth > 64000) {
    m_nCornerWidth = m_nCornerHeight = 32000;
    clamped = true;
  }
  CToraDlg dlg;
  dlg.m_fWidth = CTavikApp::TenthMmToInch(m_rcBase.right - m_rcBase.left);
  dlg.m_fHeight = CTavikApp::TenthMmToInch(m_rcBase.bottom - m_rcBase.top);
  dlg.m_fStripeWidth = CTavikApp::TenthMmToInch(m_nStripeWidth);
  dlg.m_nRotation = m_nAngle == 0 ? 0 : 360 - m_nAngle;
  dlg.m_bFixPosition = m_nFixPosition;
  dlg.m_nColor1 = m_nColor1;
  dlg.m_nColor2 = m_nColor2;
  dlg.m_bAutoBorderCut = m_bAutoBorder;
  dlg.m_bCmykPrint = m_bCmykPrint;
  dlg.m_bRoundedCorners = m_bRoundCorners;
  dlg.m_nPattern = m_nPattern;
  dlg.m_fSpacingWidth = CTavikApp::TenthMmToInch(int(m_dSpacingWidth));
  dlg.m_fSpacingHeight = CTavikApp::TenthMmToInch(int(m_dSpacingHeight));
  // The shape keeps the corner's full width and the dialog its radius: 100 units show as 50, or
  // 0.20 inch, and are doubled again on the way back.
  dlg.m_fCircleRadius = CTavikApp::TenthMmToInch(m_nCornerWidth / 2);
  dlg.m_pTora = this;
  dlg.m_modelFlags = theApp().m_modelFlags;
  CTavikDoc* doc = view != nullptr && view->GetDocument() != nullptr ? view->GetDocument() : m_pDocument;
  dlg.m_nOutputMode = doc != nullptr ? doc->m_outputMode : m_nOutputMode;
  dlg.m_nLayout = doc != nullptr ? doc->m_layoutMode : 0;
  if (dlg.DoModal() != plat::IDOK && !clamped) return;

  if (view != nullptr) view->BeginUndoStep();
  m_nStripeWidth = CTavikApp::InchToTenthMm(dlg.m_fStripeWidth);
  m_dSpacingWidth = CTavikApp::InchToTenthMm(dlg.m_fSpacingWidth);
  m_dSpacingHeight = CTavikApp::InchToTenthMm(dlg.m_fSpacingHeight);
  m_nCornerWidth = m_nCornerHeight = CTavikApp::InchToTenthMm(dlg.m_fCircleRadius * 2);
  m_nFixPosition = dlg.m_bFixPosition;
  m_bAutoBorder = dlg.m_bAutoBorderCut;
  m_bCmykPrint = dlg.m_bCmykPrint;
  m_nColor1 = dlg.m_nColor1;
  m_nColor2 = dlg.m_nColor2;
  m_nPattern = dlg.m_nPattern;
  m_bRoundCorners = dlg.m_bRoundedCorners;
  m_nCutFrameKind = m_bRoundCorners != 0 ? 1 : 0;
  ApplySizeAndRotation(CTavikApp::InchToTenthMm(dlg.m_fWidth), CTavikApp::InchToTenthMm(dlg.m_fHeight),
                       dlg.m_nRotation == 0 ? 0 : 360 - dlg.m_nRotation);
  // Comes after ApplySizeAndRotation, so that the cut frame takes the stripe's new angle.
  UpdateCutFrame();
  SetDocumentModified();
  if (view != nullptr) {
    view->InvalidateAll();
    view->EndUndoStep(true);
  }
  // The next new stripe repeats this one.
  theApp().SetRegSetting(42, std::uint32_t(m_nStripeWidth));
  theApp().SetRegSetting(43, std::uint32_t(m_nPattern));
  theApp().SetRegSetting(44, std::uint32_t(m_nColor1));
  theApp().SetRegSetting(45, std::uint32_t(m_nColor2));
}

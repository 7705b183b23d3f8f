// The OLE object's properties dialog as the properties command opens it: a side beyond 32000
// units cut back first (and applied even on Cancel), then the values applied in one undo step.
#include "design/document/document_view.h"
#include "design/document/long_sides.h"
#include "design/document/tavik_doc.h"
#include "design/ole/draw_ole_obj.h"
#include "design/ole/ole_dlg.h"
#include "design/shell/tavik_app.h"

void CDrawOleObj::EditProperties(CDocumentView* view) {
  if (view != nullptr) view->Select(this, false, true);
  // Taken before the cut, so the dialog works with the proportions the object had, not those of a
  // shortened side.
  const double ratio = double(m_rcBase.bottom - m_rcBase.top) / double(m_rcBase.right - m_rcBase.left);
  const bool forced = CutBackLongSides(m_rcBase);
  COleDlg dlg;
  dlg.m_fHeight = CTavikApp::TenthMmToInch(m_rcBase.bottom - m_rcBase.top);
  dlg.m_fWidth = CTavikApp::TenthMmToInch(m_rcBase.right - m_rcBase.left);
  dlg.m_bFixPosition = m_nFixPosition;
  dlg.m_bCmykPrint = m_bCmykPrint;
  dlg.m_nColorIndex = m_nColorIndex;
  dlg.m_dAspectRatio = ratio;
  dlg.m_modelFlags = theApp().m_modelFlags;
  dlg.m_ptBaseTopLeft = {m_rcBase.left, m_rcBase.top};
  dlg.m_isInCoordinateRange = [this](const plat::Rect& r) {
    return IsInCoordinateRange(r, m_ptCenter.x, m_ptCenter.y, 0);
  };
  // Cancel leaves here only when nothing was cut; otherwise the dialog's values are applied all
  // the same.
  if (dlg.DoModal() != plat::IDOK && !forced) return;
  if (view != nullptr) view->BeginUndoStep();
  m_nColorIndex = dlg.m_nColorIndex;
  plat::Rect r = m_rcBase;
  // The top-left corner stays; the inches are turned back into tenths of a millimetre.
  r.bottom = r.top + CTavikApp::InchToTenthMm(dlg.m_fHeight);
  r.right = r.left + CTavikApp::InchToTenthMm(dlg.m_fWidth);
  // The geometry is set directly because SetRectangle does nothing while the position is fixed,
  // and a fixed object can still be resized here.
  m_rcBase = m_rcPosition = m_rcTrackPosition = m_rcTrackBase = r;
  m_ptCorners = CornersOf(r);
  m_ptCenter = m_ptTrackCenter = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  m_nFixPosition = dlg.m_bFixPosition;
  m_bCmykPrint = dlg.m_bCmykPrint;
  // Colours 11 to 26 need the CMYK flag: without it, index 15 becomes 1.
  if (!m_bCmykPrint && m_nColorIndex >= 11 && m_nColorIndex <= 26) m_nColorIndex = 1;
  SetDocumentModified();
  if (view != nullptr) {
    view->InvalidateAll();
    view->EndUndoStep(true);
  }
}

// What the DXF group does with the Symbol Properties dialog: the values from the group (a side
// beyond 32000 units cut back first, and applied even on Cancel) and the values applied.
#include "design/document/document_view.h"
#include "design/document/long_sides.h"
#include "design/document/tavik_doc.h"
#include "design/dxf/draw_dxf.h"
#include "design/picture/pict_dlg.h"
#include "design/shell/tavik_app.h"

void CDrawDxfGroup::OnOpen(CDocumentView* view) {
  if (view != nullptr) view->Select(this, false, true);
  const bool clamped = CutBackLongSides(m_rcBase);
  CPictDlg dlg;
  dlg.m_fHeight = CTavikApp::TenthMmToInch(m_rcBase.bottom - m_rcBase.top);
  dlg.m_fWidth = CTavikApp::TenthMmToInch(m_rcBase.right - m_rcBase.left);
  dlg.m_nRotation = m_nAngle == 0 ? 0 : 360 - m_nAngle;
  dlg.m_bFixPosition = m_nFixPosition;
  dlg.m_bCmykPrint = m_bCmykPrint != 0 ? 1 : 0;
  dlg.m_modelFlags = theApp().m_modelFlags;
  CTavikDoc* doc = view != nullptr && view->GetDocument() != nullptr ? view->GetDocument() : m_pDocument;
  dlg.m_nOutputMode = doc != nullptr ? doc->m_outputMode : m_nOutputMode;
  dlg.m_ptBaseTopLeft = {m_rcBase.left, m_rcBase.top};
  dlg.m_isInCoordinateRange = [this](const plat::Rect& r, int angle) {
    return IsInCoordinateRange(r, m_ptCenter.x, m_ptCenter.y, angle);
  };
  if (dlg.DoModal() == plat::IDOK || clamped)
    ApplyProperties(view, dlg.m_fHeight, dlg.m_fWidth, dlg.m_nRotation, dlg.m_bFixPosition, dlg.m_bCmykPrint);
}

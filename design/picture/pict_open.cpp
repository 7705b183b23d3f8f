// What the outline shapes do with their properties dialog: the values from the object (a side
// beyond 32000 units cut back first, and applied even on Cancel) and the values applied.
#include "design/picture/pict_open.h"

#include "design/document/document_view.h"
#include "design/document/long_sides.h"
#include "design/document/tavik_doc.h"
#include "design/picture/draw_pict.h"
#include "design/shell/tavik_app.h"

bool RunSymbolProperties(COutlineShape& shape, CDocumentView* view, int cmyk, CPictDlg& dlg) {
  if (view != nullptr) view->Select(&shape, false, true);
  plat::Rect& base = shape.m_rcBase;
  const bool clamped = CutBackLongSides(base);
  dlg.m_fHeight = CTavikApp::TenthMmToInch(base.bottom - base.top);
  dlg.m_fWidth = CTavikApp::TenthMmToInch(base.right - base.left);
  dlg.m_nRotation = shape.m_nAngle == 0 ? 0 : 360 - shape.m_nAngle;
  dlg.m_bFixPosition = shape.m_nFixPosition;
  dlg.m_bCmykPrint = cmyk;
  dlg.m_modelFlags = theApp().m_modelFlags;
  CTavikDoc* doc = view != nullptr && view->GetDocument() != nullptr ? view->GetDocument() : shape.m_pDocument;
  dlg.m_nOutputMode = doc != nullptr ? doc->m_outputMode : shape.m_nOutputMode;
  dlg.m_ptBaseTopLeft = {base.left, base.top};
  dlg.m_isInCoordinateRange = [&shape](const plat::Rect& r, int angle) {
    return shape.IsInCoordinateRange(r, shape.m_ptCenter.x, shape.m_ptCenter.y, angle);
  };
  return dlg.DoModal() == plat::IDOK || clamped;
}

void CDrawPict::OnOpen(CDocumentView* view) {
  CPictDlg dlg;
  if (RunSymbolProperties(*this, view, m_bCmykPrint != 0 ? 1 : 0, dlg)) {
    ApplyProperties(view, dlg.m_fHeight, dlg.m_fWidth, dlg.m_nRotation, dlg.m_bFixPosition, dlg.m_bCmykPrint, false);
  }
}

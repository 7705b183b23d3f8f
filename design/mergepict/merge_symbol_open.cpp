// What opening a linked symbol does: "Symbol Properties" with its field and the print-"Invalid"
// choice; the values go to its clipart, whose geometry the symbol then takes, or to its own frame
// when it has no clipart; a side beyond 32000 units is cut back first (and applied even on
// Cancel). One undo step.
#include "design/document/document_view.h"
#include "design/document/long_sides.h"
#include "design/document/tavik_doc.h"
#include "design/mergepict/merge_pict_dlg.h"
#include "design/mergepict/merge_symbol_obj.h"
#include "design/picture/color_symbol.h"
#include "design/picture/draw_pict.h"
#include "design/shell/tavik_app.h"

void CMergeSymbolObj::OnOpen(CDocumentView* view) {
  if (view != nullptr) {
    view->Select(this, false, true);
    view->BeginUndoStep();
  }
  CMergePictDlg dlg;
  dlg.m_strFieldName = m_strFieldName;
  dlg.m_bPrintInvalid = m_bPrintInvalid;
  dlg.m_bFixPosition = m_nFixPosition;
  dlg.m_bCmykPrint = m_pPict ? (m_pPict->m_bCmykPrint != 0) : m_pColorSymbol ? m_pColorSymbol->m_nCmykState : m_bCmykPrint;
  const bool clamped = CutBackLongSides(m_rcBase);
  dlg.m_fHeight = CTavikApp::TenthMmToInch(m_rcBase.bottom - m_rcBase.top);
  dlg.m_fWidth = CTavikApp::TenthMmToInch(m_rcBase.right - m_rcBase.left);
  dlg.m_nRotation = m_nAngle == 0 ? 0 : 360 - m_nAngle;
  dlg.m_modelFlags = theApp().m_modelFlags;
  CTavikDoc* doc = view != nullptr && view->GetDocument() != nullptr ? view->GetDocument() : m_pDocument;
  dlg.m_nOutputMode = doc != nullptr ? doc->m_outputMode : m_nOutputMode;
  dlg.m_ptBaseTopLeft = {m_rcBase.left, m_rcBase.top};
  dlg.m_isInCoordinateRange = [this](const plat::Rect& r, int angle) {
    return IsInCoordinateRange(r, m_ptCenter.x, m_ptCenter.y, angle);
  };
  if (dlg.DoModal() != plat::IDOK && !clamped) {
    // Nothing changed: the step begun for the dialog is not kept.
    if (view != nullptr) view->DiscardUndoStep();
    return;
  }
  if (m_pPict) {
    m_pPict->ApplyProperties(view, dlg.m_fHeight, dlg.m_fWidth, dlg.m_nRotation, dlg.m_bFixPosition, dlg.m_bCmykPrint,
                             true);
    TakeChildGeometry(*m_pPict);
    m_bMirror = m_pPict->m_outline.mirror;
    m_nColorIndex = m_pPict->m_nColorIndex;
    m_nFixPosition = m_pPict->m_nFixPosition;
    m_bCmykPrint = m_pPict->m_bCmykPrint != 0;
  } else if (m_pColorSymbol) {
    m_pColorSymbol->ApplyProperties(view, dlg.m_fHeight, dlg.m_fWidth, dlg.m_nRotation, dlg.m_bFixPosition,
                                    dlg.m_bCmykPrint, true);
    TakeChildGeometry(*m_pColorSymbol);
    m_bMirror = m_pColorSymbol->m_outline.mirror;
    m_nFixPosition = m_pColorSymbol->m_nFixPosition;
    if (m_pColorSymbol->m_nCmykState != 2) m_bCmykPrint = m_pColorSymbol->m_nCmykState;
  } else {
    m_nFixPosition = dlg.m_bFixPosition;
    m_bCmykPrint = dlg.m_bCmykPrint;
    ApplySizeAndRotation(CTavikApp::InchToTenthMm(dlg.m_fWidth), CTavikApp::InchToTenthMm(dlg.m_fHeight),
                         dlg.m_nRotation == 0 ? 0 : 360 - dlg.m_nRotation);
  }
  m_bPrintInvalid = dlg.m_bPrintInvalid;
  if (m_bCmykPrint == 0 && IsProcessColor(m_nColorIndex)) m_nColorIndex = 1;
  SetDocumentModified();
  if (view != nullptr) {
    view->InvalidateAll();
    view->EndUndoStep(true);
  }
}

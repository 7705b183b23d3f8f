// What opening a linked image does: the properties dialog with a side beyond 32000 units cut back
// first (and applied even on Cancel), then the values applied in one undo step.
#include "design/document/document_view.h"
#include "design/document/long_sides.h"
#include "design/document/tavik_doc.h"
#include "design/mergepict/merge_image_dlg.h"
#include "design/mergepict/merge_image_obj.h"
#include "design/shell/tavik_app.h"

// Copies the object's values into the dialog, runs it, and writes the results back once the undo
// step has begun. The sides are cut before they are read, so the dialog starts from the size that
// fits. A null view skips selection, undo and repainting, while the values are still stored.
void CMergeImageObj::OnOpen(CDocumentView* view) {
  if (view != nullptr) view->Select(this, false, true);
  CMergeImageDlg dlg;
  dlg.m_modelFlags = theApp().m_modelFlags;
  dlg.m_nColorIndex = m_nColorIndex;
  dlg.m_strFieldName = m_strFieldName;
  dlg.m_nQuarterTurns = m_nQuarterTurns;
  dlg.m_nAlign = m_nAlign;
  dlg.m_bFixPosition = m_nFixPosition;
  dlg.m_bCmykPrint = m_bCmykPrint;
  const bool clamped = CutBackLongSides(m_rcBase);
  dlg.m_fHeight = CTavikApp::TenthMmToInch(m_rcBase.bottom - m_rcBase.top);
  dlg.m_fWidth = CTavikApp::TenthMmToInch(m_rcBase.right - m_rcBase.left);
  dlg.m_ptBaseTopLeft = {m_rcBase.left, m_rcBase.top};
  dlg.m_isInCoordinateRange = [this](const plat::Rect& r) { return IsInCoordinateRange(r, m_ptCenter.x, m_ptCenter.y, 0); };
  if (dlg.DoModal() != plat::IDOK && !clamped) return;

  if (view != nullptr) view->BeginUndoStep();
  m_nColorIndex = dlg.m_nColorIndex;
  m_nQuarterTurns = dlg.m_nQuarterTurns;
  m_nAlign = dlg.m_nAlign;
  PlacePicture(CTavikApp::InchToTenthMm(dlg.m_fWidth), CTavikApp::InchToTenthMm(dlg.m_fHeight));
  m_nFixPosition = dlg.m_bFixPosition;
  m_bCmykPrint = dlg.m_bCmykPrint;
  // A process colour is not left behind without CMYK print: with the box cleared such an index
  // falls back to 1, while another ink index stays as chosen.
  if (!m_bCmykPrint && IsProcessColor(m_nColorIndex)) m_nColorIndex = 1;
  SetDocumentModified();
  if (view != nullptr) {
    view->InvalidateAll();
    view->EndUndoStep(true);
  }
}

// The arch shape's properties: the dialog's values from the arch, and after OK the arch takes
// them (one undo step), its line width becoming the frame width of new shapes.
#include <cmath>

#include "design/archtext/arc_rect_dlg.h"
#include "design/archtext/draw_arc_rect.h"
#include "design/document/document_view.h"
#include "design/document/tavik_doc.h"
#include "design/shell/tavik_app.h"
#include "design/text/moji.h"
#include "platform/base/text.h"

namespace {

// A stored angle (hundredths, counter-clockwise) as the dialog shows it, and back: the shown
// value to two decimals, read as whole hundredths.
float Shown(int stored) { return float(((36000 - stored) % 36000 + 36000) % 36000) / 100.0f; }
int Stored(float shown) {
  const int v = int(plat::ParseInt(plat::Format(u"%.2f", double(shown) * 100.0)));
  const int a = 36000 * (v / 36000 + 1) - v;
  return a == 36000 ? 0 : a;
}

}  // namespace

void CDrawArcRect::OnOpen(CDocumentView* view) {
  if (view != nullptr) view->Select(this, false, true);
  CArcRectDlg dlg;
  dlg.m_pArch = this;
  // A box beyond the drawing area is cut to it first; that change stays even when cancelled.
  bool forced = false;
  if (HeightOf(m_rcBase) > 32000) m_rcBase.bottom = m_rcBase.top + 32000, forced = true;
  if (WidthOf(m_rcBase) > 32000) m_rcBase.right = m_rcBase.left + 32000, forced = true;
  dlg.m_bCreateCircle = m_bCircle;
  dlg.m_bNoInternalLine = m_nLineStyle != 0 ? 1 : 0;
  dlg.m_fVertical = CTavikApp::TenthMmToInch(int(HeightOf(m_rcBase)));
  dlg.m_fHorizontal = CTavikApp::TenthMmToInch(int(WidthOf(m_rcBase)));
  dlg.m_nRotation = m_nAngle == 0 ? 0 : 360 - m_nAngle;
  dlg.m_fLineWidth = CTavikApp::TenthMmToInch(m_nLineWidth);
  dlg.m_fArchHeight = CTavikApp::TenthMmToInch(m_nBandWidth);
  dlg.m_fStartAngle = Shown(m_nStartAngle);
  dlg.m_fEndAngle = Shown(m_nEndAngle);
  dlg.m_bFixPosition = m_nFixPosition;
  dlg.m_bCmykPrint = m_bCmykPrint;
  CTavikApp& app = theApp();
  dlg.m_modelFlags = app.m_modelFlags;
  dlg.m_bJapaneseUi = !app.IsNonJapaneseUi();
  if (CTavikDoc* doc = view != nullptr ? view->GetDocument() : m_pDocument) dlg.m_nOutputMode = doc->m_outputMode;
  if (dlg.DoModal() != plat::IDOK && !forced) return;
  if (view != nullptr) view->BeginUndoStep();
  m_nBandWidth = m_nTrackBandWidth = CTavikApp::InchToTenthMm(dlg.m_fArchHeight);
  m_nLineWidth = std::uint16_t(CTavikApp::InchToTenthMm(dlg.m_fLineWidth));
  m_nLineStyle = dlg.m_bNoInternalLine;
  m_bCircle = dlg.m_bCreateCircle;
  m_nStartAngle = Stored(dlg.m_fStartAngle);
  m_nEndAngle = Stored(dlg.m_fEndAngle);
  int h = CTavikApp::InchToTenthMm(dlg.m_fVertical), w = CTavikApp::InchToTenthMm(dlg.m_fHorizontal);
  if (m_bCircle) h = w = std::min(h, w);
  ApplySizeAndRotation(w, h, dlg.m_nRotation != 0 ? 360 - dlg.m_nRotation : 0);
  m_nFixPosition = dlg.m_bFixPosition;
  m_bCmykPrint = dlg.m_bCmykPrint;
  if (!m_bCmykPrint && m_nColorIndex >= 11 && m_nColorIndex <= 26) SetColorIndex(1);
  SetDocumentModified();
  if (view != nullptr) {
    view->InvalidateAll();
    view->EndUndoStep(true);
  }
  // New framed shapes take this line width in documents of the arch's kind.
  app.SetRegSetting(m_nOutputMode == 2 ? 15 : 16, m_nLineWidth);
}

// What the multi-colour symbol does with "Symbol Properties": the CMYK box shows the parts'
// state, mixed while some parts print in process colours and some do not; left mixed, OK keeps
// every part's flag as it is.
#include "design/picture/color_symbol.h"
#include "design/picture/pict_open.h"

void CColorSymbol::OnOpen(CDocumentView* view) {
  CPictDlg dlg;
  const int state = m_nCmykState == 1 || m_nCmykState == 2 ? m_nCmykState : 0;
  if (RunSymbolProperties(*this, view, state, dlg)) {
    ApplyProperties(view, dlg.m_fHeight, dlg.m_fWidth, dlg.m_nRotation, dlg.m_bFixPosition, dlg.m_bCmykPrint, false);
  }
}

// The view after the page setup or the zoom to the label (the page shown at the zoom asked for,
// or at the first lower step it fits at, from the origin), and after a new or opened page.

#include "design/document/tavik_doc.h"
#include "design/view/tavik_view.h"
#include "platform/ui/ui_types.h"

int CTavikView::FitStepDown(int zoom) {
  switch (zoom) {
    case 800: return 400;
    case 400: return 200;
    case 200: return 150;
    case 150: return 100;
    case 100: return 75;
    case 75: return 50;
    case 50: return 25;
    default: return 10;
  }
}

void CTavikView::ShowPageAtZoom(int zoom) {
  if (m_pDoc == nullptr) return;
  int shown = zoom;
  if (!CheckZoomFits(m_pDoc->m_pageLength, m_pDoc->m_pageWidth, shown)) {
    CTavikDoc::ShowMessage(CTavikDoc::kMsgZoomChanged, plat::MB_OK | plat::MB_ICONEXCLAMATION);
    do {
      shown = FitStepDown(shown);
    } while (shown != 10 && !CheckZoomFits(m_pDoc->m_pageLength, m_pDoc->m_pageWidth, shown));
  }
  // The document keeps the zoom asked for; the view shows the one the page fits at.
  ShowPage(shown);
}

void CTavikView::ResetToPage(int zoom) {
  if (m_pDoc == nullptr) return;
  ClearSelectionList();
  SetObjectSizeText({});
  ResetEditingState();
  ShowPage(zoom);
}

void CTavikView::ShowPage(int shown) {
  ScrollToDevicePos(0, 0);
  SetZoom(shown, true);
  ScrollToDevicePos(0, 0);
  const plat::Size extent = GetPageExtent();
  SetLogicalSize(extent.cx, extent.cy);
  UpdateZoomControls(shown);
  // The rulers follow the new scale.
  MarkRulersDirty();
  PostMessage(plat::WM_COMMAND, ID_REFRESH_SCREEN);
  m_pDoc->UpdateAllViews(nullptr, 0);
}

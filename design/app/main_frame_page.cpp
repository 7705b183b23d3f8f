// The main frame's part in the page of the label: Tape Setup, the zoom that fits the label sheet's
// label into the window, the colour bar the page setup shows, and Product Label Mode's state.

#include <algorithm>

#include "design/app/design_app.h"
#include "design/app/main_frame.h"
#include "design/document/tavik_doc.h"

plat::Size CMainFrame::PageRoom() const {
  const plat::Rect window = GetWindowRect();
  // Side bars docked one above the other share their width; side by side they add up.
  int panes = 0;
  const bool first = m_wndSideBar1.IsShownFlag(), second = m_wndSideBar2.IsShownFlag();
  const plat::Rect a = m_wndSideBar1.GetWindowRect(), b = m_wndSideBar2.GetWindowRect();
  if (first && second) panes = a.left == b.left ? std::max(a.Width(), b.Width()) : a.Width() + b.Width();
  else if (first) panes = a.Width();
  else if (second) panes = b.Width();
  const int width = window.Width() - 105 - panes;
  const int height = window.Height() - m_wndRibbonBar.GetWindowRect().Height() -
                     m_wndStatusBar.GetWindowRect().Height() - 250;
  return {width, height};
}

int CMainFrame::CalcFitZoom(double lengthMm, double widthMm) const {
  if (lengthMm == 0 || widthMm == 0 || !m_pPane || !m_pDoc) return 100;
  const plat::Size room = PageRoom();
  // The room in millimetres at 100 %: its height along the label, its width across.
  const plat::Point logical = m_pPane->ZoomMapping(100).ToLogical({room.cy, room.cx});
  const int factor = m_pDoc->m_unitFactor;
  return CTavikDoc::PickFitZoom(lengthMm, widthMm, logical.x * factor / 10, logical.y * factor / 10);
}

void CMainFrame::ShowColorBar() {
  if (!m_wndColorBar.IsShownFlag()) m_wndColorBar.ShowBar(true);
}

void CMainFrame::ShowColorSwatch(ColorSwatch id, bool show) { m_wndColorBar.ShowControl(unsigned(id), show); }

void CMainFrame::PostCommand(unsigned id) { PostMessage(plat::WM_COMMAND, id); }

bool CMainFrame::RenewDocument() {
  auto* app = dynamic_cast<CTavikDesignApp*>(plat::Application::Current());
  if (app == nullptr || m_pDoc == nullptr) return false;
  if (m_pDoc->IsModified() && !m_pDoc->SaveModified()) return false;
  m_pDoc->SetModifiedFlag(false);
  app->fileMapping().ClearOwnPath();
  app->SetZoomForPageSize();
  return true;
}

void CMainFrame::OnFileSheetSetup() {
  if (!m_pDoc) return;
  m_pDoc->ApplyPageSetup(true);
  SetZoomText();
}

void CMainFrame::OnZoomToLabel() {
  if (!m_pDoc) return;
  m_pDoc->OnZoomToLabel();
  SetZoomText();
}

void CMainFrame::OnUpdateProductLabelMode(plat::CmdUI& ui) {
  // Only the state: choosing the command does nothing.
  if (m_pDoc) ui.Enable(IsProductLabelModel(theApp().m_modelFlags) && m_pDoc->m_outputMode == 4);
}

// The safety-sign wizard's save page.
#include "design/wizards/signs/safety/safety_save_page.h"

#include "design/document/tavik_doc.h"
#include "design/wizards/signs/safety/safety_wizard_dlg.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"

// Shows the finished label from the wizard's result document and lets the user save it as a
// template or place it in the layout. OnInitDialog connects the pane to DrawSavePreview, which
// fetches the document, geometry and sheet colour anew on each paint, so an invalidated pane shows
// the current state. Saving and placing share m_saved, which decides whether placing has to ask
// first.
bool CSafetySignSavePage::OnInitDialog() {
  CSafetySignPageBase::OnInitDialog();
  for (unsigned id : {IDC_VSCROLL, IDC_HSCROLL})
    if (auto* bar = Item<plat::ScrollBar>(id)) {
      bar->SetScrollRange(0, 0);
      bar->SetScrollPos(0);
      bar->ShowWindow(plat::SW_HIDE);
    }
  if (auto* pane = Item<plat::StaticControl>(IDC_PANE))
    pane->SetPainter([this](plat::PaintSurface& s) { DrawSavePreview(s); });
  return true;
}

void CSafetySignSavePage::InitPage() { SetPageToolTips({{IDC_TIP_ANCHOR, kTipText}}); }

std::vector<PageButtonLooks> CSafetySignSavePage::ButtonLooks() const {
  // Starts from the base page's list, so the buttons it covers keep their looks.
  std::vector<PageButtonLooks> looks = CSafetySignPageBase::ButtonLooks();
  // No hot look on these two.
  for (const auto& [id, picture] : {std::pair{IDC_SAVE, 435u}, {IDC_PLACE, 436u}}) {
    const PageButtonLooks::Look normal{0x707070, 0x00C8C8, picture};
    looks.push_back({id, normal, normal, {0x707070, 0x00C800, picture}, {0x969696, 0x646464, picture}, 0x15, false});
  }
  return looks;
}

const plat::CommandMap& CSafetySignSavePage::GetCommandMap() const {
  using P = CSafetySignSavePage;
  // Built once and shared by all instances, with the base page's map as its parent. Both scroll
  // bars lead to OnScroll, which tells them apart by note.id.
  static const plat::CommandMap map(&CSafetySignPageBase::GetCommandMap(),
                                    {
                                        plat::on::Control(IDC_SAVE, plat::BN_CLICKED, &P::OnSaveTemplate),
                                        plat::on::Control(IDC_PLACE, plat::BN_CLICKED, &P::OnPlaceInLayout),
                                        plat::on::Notify(IDC_HSCROLL, plat::SBN_NOTIFY_SCROLL, &P::OnScroll),
                                        plat::on::Notify(IDC_VSCROLL, plat::SBN_NOTIFY_SCROLL, &P::OnScroll),
                                    });
  return map;
}

void CSafetySignSavePage::OnSaveTemplate() {
  // Only a result of 1 counts as saved, and a later attempt that does not succeed leaves an
  // earlier success standing.
  if (m_pWizard != nullptr && m_pWizard->SaveUserTemplate() == 1) m_saved = 1;
}

// Finishes at once when the sign has been saved. Otherwise No finishes without saving, Cancel does
// nothing, and Yes saves but stays on the page; after a successful save the next click finishes
// without the question.
void CSafetySignSavePage::OnPlaceInLayout() {
  if (m_pWizard == nullptr) return;
  if (m_saved == 1) {
    m_pWizard->FinishWizard();
    return;
  }
  const int answer = plat::MessageBoxById(kMsgPlaceQuestion, plat::MB_YESNOCANCEL | plat::MB_ICONQUESTION, this);
  if (answer == plat::IDCANCEL) return;
  if (answer == plat::IDYES) {
    if (m_pWizard->SaveUserTemplate() == 1) m_saved = 1;
    return;
  }
  m_pWizard->FinishWizard();
}

void CSafetySignSavePage::OnScroll(plat::Notification& note) {
  auto* bar = Item<plat::ScrollBar>(note.id);
  // The pane is redrawn only when Scroll reports true, which spares a paint for requests that it
  // turns down.
  if (bar == nullptr || !template_preview::Scroll(*bar, note.scrollCode, note.pos)) return;
  if (plat::Control* pane = GetDlgItem(IDC_PANE)) pane->Invalidate();
}

template_preview::Page CSafetySignSavePage::PageGeometry() const {
  const CTavikDoc* doc = m_pWizard != nullptr ? m_pWizard->GetResultDocument() : nullptr;
  if (doc == nullptr) return {};
  // Millimetres become tenths, so a length of 120 is passed as 1200. Any strip count other than 3
  // is treated as 2.
  return {doc->m_pageLengthMm * 10, doc->m_pageWidthMm * 10, doc->m_layoutMode, doc->m_stripCount == 3 ? 3 : 2,
          doc->m_orientation};
}

COLORREF CSafetySignSavePage::SheetColour() const {
  // White is set beforehand so that the colour is defined even without a wizard.
  COLORREF colour = 0xFFFFFF;
  if (m_pWizard != nullptr) m_pWizard->State().m_stripe.GetBaseColor(&colour);
  return colour;
}

void CSafetySignSavePage::DrawSavePreview(plat::PaintSurface& surface) {
  const CTavikDoc* doc = m_pWizard != nullptr ? m_pWizard->GetResultDocument() : nullptr;
  // Without a document the pane still has to be filled, and the return keeps the drawing below
  // from dereferencing null.
  if (doc == nullptr) {
    surface.FillSolidRect(surface.GetClientRect(), kPaneColour);
    return;
  }
  template_preview::DrawPageObjects(surface, PageGeometry(), kPaneColour, SheetColour(), doc->GetObjects(),
                                    doc->m_outputMode, Item<plat::ScrollBar>(IDC_HSCROLL), Item<plat::ScrollBar>(IDC_VSCROLL));
}

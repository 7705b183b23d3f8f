// The GHS wizard's preview, save and insert page.
#include "design/wizards/ghs/ghs_wizard_save_page.h"

#include "design/document/dialogs/template_preview.h"
#include "design/shell/tavik_app.h"
#include "design/wizards/ghs/ghs_wizard_dlg.h"
#include "design/wizards/ghs/ghs_wizard_start_page.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"

// Shows the finished label and offers its two ways out, saving and inserting. `InitPage` gives the
// preview control a painter that calls `PaintPreview`, which reads the builder's result document
// anew at each paint, so no copy of the label is kept here. Scrolling moves a bar and invalidates
// the preview; the position lives in the bars alone. A successful save sets `m_saved`, which
// `OnInsert` reads to decide whether it must ask first.
CGhsWizardSavePage::CGhsWizardSavePage() : CGhsWizardPageBase(IDD) {
  m_toolTips[IDC_HELP_MARK] = CTavikApp::LoadStringRes(kStrHelp);
}

const plat::CommandMap& CGhsWizardSavePage::GetCommandMap() const {
  using P = CGhsWizardSavePage;
  static const plat::CommandMap map(
      &CGhsWizardPageBase::GetCommandMap(),
      {
          plat::on::Control(IDC_SAVE, plat::BN_CLICKED, &P::OnSaveTemplate),
          plat::on::Control(IDC_INSERT, plat::BN_CLICKED, &P::OnInsert),
          plat::on::Notify(IDC_VSCROLL, plat::SBN_NOTIFY_SCROLL, &P::OnScroll),
          plat::on::Notify(IDC_HSCROLL, plat::SBN_NOTIFY_SCROLL, &P::OnScroll),
      });
  return map;
}

void CGhsWizardSavePage::InitPage() {
  SetDlgItemText(IDC_EXPLANATION, CTavikApp::LoadStringRes(kStrExplanation));
  // Both bars start hidden with an empty range. This page never shows them itself; `PaintPreview`
  // hands them to the drawing code.
  for (unsigned id : {IDC_VSCROLL, IDC_HSCROLL})
    if (auto* bar = Item<plat::ScrollBar>(id)) {
      bar->SetScrollRange(0, 0);
      bar->SetScrollPos(0);
      bar->ShowWindow(plat::SW_HIDE);
    }
  // The painter holds a plain `this`, so it must not be called once the page is gone.
  if (auto* preview = Item<plat::StaticControl>(IDC_PREVIEW))
    preview->SetPainter([this](plat::PaintSurface& s) { PaintPreview(s); });
}

void CGhsWizardSavePage::SetupFonts() {
  CGhsWizardPageBase::SetupFonts();
  ApplyFont(IDC_EXPLANATION, PageFont::Explanation);
}

std::vector<PageButtonLooks> CGhsWizardSavePage::ButtonLooks() const {
  std::vector<PageButtonLooks> looks = CGhsWizardPageBase::ButtonLooks();
  // Hot and released share one look, and pressing changes only the fill, from 0x00C8C8 to
  // 0x00C800. Each button keeps its one bitmap in all four states.
  for (const auto& [id, bitmap] : {std::pair{IDC_SAVE, 669u}, std::pair{IDC_INSERT, 668u}}) {
    const PageButtonLooks::Look normal{0x707070, 0x00C8C8, bitmap};
    looks.push_back({id, normal, normal, {0x707070, 0x00C800, bitmap}, {0x969696, 0x646464, bitmap}, 0x15});
  }
  return looks;
}

void CGhsWizardSavePage::OnSaveTemplate() {
  // Only the result 1 counts as saved. Any other result leaves `m_saved` as it was, so a failed
  // second save does not undo an earlier success.
  if (m_pWizard != nullptr && m_pWizard->SaveUserTemplate() == 1) m_saved = 1;
}

void CGhsWizardSavePage::OnInsert() {
  if (m_pWizard == nullptr) return;
  if (m_saved == 1) {
    m_pWizard->DeleteHiddenObjects();
    return;
  }
  // After Yes and a successful save, the next click on Insert goes straight through. If that save
  // fails, `m_saved` stays 0 and the question comes again. Cancel changes nothing.
  switch (plat::MessageBoxById(kMsgSaveFirst, plat::MB_YESNOCANCEL | plat::MB_ICONQUESTION, this)) {
    case plat::IDYES:
      OnSaveTemplate();
      break;
    case plat::IDNO:
      m_pWizard->DeleteHiddenObjects();
      break;
    default:
      break;
  }
}

void CGhsWizardSavePage::OnScroll(plat::Notification& note) {
  // Serves both bars, told apart by the notification's id. The preview is redrawn only when
  // `Scroll` returns true.
  if (auto* bar = Item<plat::ScrollBar>(note.id); bar != nullptr && template_preview::Scroll(*bar, note.scrollCode, note.pos))
    if (plat::Control* preview = GetDlgItem(IDC_PREVIEW)) preview->Invalidate();
}

void CGhsWizardSavePage::PaintPreview(plat::PaintSurface& surface) {
  const CTavikDoc* doc = m_pWizard != nullptr ? m_pWizard->m_builder.m_pResultDocument : nullptr;
  if (doc == nullptr) {
    surface.FillSolidRect(surface.GetClientRect(), kPreviewBack);
    return;
  }
  // The result of the colour lookup is not checked, so the label colour starts as white and has a
  // value in any case.
  COLORREF label = 0xFFFFFF;
  GhsColorFromCode(m_pWizard->m_builder.m_state.m_sheetColorIndex, &label);
  // Lengths go from millimetres to tenths: a 100 mm label is passed as 1000. A strip count other
  // than 3 is drawn as 2, also when it is 0 or 1.
  const template_preview::Page page{10 * doc->m_pageLengthMm, 10 * doc->m_pageWidthMm, doc->m_layoutMode,
                                    doc->m_stripCount == 3 ? 3 : 2, doc->m_orientation};
  try {
    template_preview::DrawPageObjects(surface, page, kPreviewBack, label, doc->GetObjects(), doc->m_outputMode,
                                      Item<plat::ScrollBar>(IDC_HSCROLL), Item<plat::ScrollBar>(IDC_VSCROLL));
  } catch (const std::exception&) {
    // An object that cannot be drawn ends the preview there, silently.
  }
}

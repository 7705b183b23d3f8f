// The wizard commands: the document each wizard starts on, the printer of the model, what a
// cancelled wizard leaves, and when each command is offered.

#include <stdexcept>

#include "design/app/design_app.h"
#include "design/app/main_frame.h"
#include "design/app/splash_wnd.h"
#include "design/document/tavik_doc.h"
#include "design/shell/setting_table.h"
#include "design/shell/tavik_app.h"
#include "design/wizards/common/user_templates.h"
#include "design/wizards/ghs/ghs_wizard_dlg.h"
#include "design/wizards/signs/board/board_wizard_dlg.h"
#include "design/wizards/signs/safety/safety_wizard_dlg.h"
#include "design/wiremarking/shape_pages.h"
#include "design/wiremarking/wire_cable_wizard.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/ui/dialog.h"
#include "platform/ui/message_box.h"

namespace {

constexpr unsigned kMsgNoPrinterDriver = 34054;
constexpr int kPrintAndCut = 4;

// The page a cancelled wizard puts back on the fresh label.
struct PageSize {
  int length, width, lengthMm, widthMm;
};

// The wizard commands' shared steps around one wizard. `renew`: the wizard starts on an empty
// label of the current tape (its path no longer claimed in the window table).
class WizardRun {
 public:
  WizardRun(CTavikDesignApp& app, bool renew) : app_(app), renew_(renew) {}

  // The label document ready for the wizard; null when the command ends here.
  CTavikDoc* Prepare() {
    CMainFrame* frame = app_.GetMainFrame();
    CTavikDoc* doc = frame ? frame->GetDocument() : nullptr;
    if (doc == nullptr) return nullptr;
    if (doc->IsModified() && !doc->SaveModified()) return nullptr;
    if (renew_) {
      doc->SetModifiedFlag(false);
      app_.fileMapping().ClearOwnPath();
      app_.SetZoomForPageSize();
      doc = frame->GetDocument();
    }
    CTavikApp& shell = theApp();
    if (shell.SelectModelPrinter(shell.m_modelFlags) == 0) {
      CTavikDoc::ShowMessage(kMsgNoPrinterDriver, plat::MB_OK | plat::MB_ICONEXCLAMATION);
      return nullptr;
    }
    page_ = {doc->m_pageLength, doc->m_pageWidth, doc->m_pageLengthMm, doc->m_pageWidthMm};
    return doc;
  }

  // A fresh empty label, as File New makes it; `keepPage`: of the page size the wizard started
  // from (the board wizard's pieces were measured on it).
  void Cancelled(bool keepPage) {
    CMainFrame* frame = app_.GetMainFrame();
    frame->GetDocument()->SetModifiedFlag(false);
    CTavikDoc* doc = app_.NewDocument();
    if (keepPage) {
      doc->m_pageLength = page_.length;
      doc->m_pageWidth = page_.width;
      doc->m_pageLengthMm = page_.lengthMm;
      doc->m_pageWidthMm = page_.widthMm;
    }
    doc->UpdatePageUnits();
  }

 private:
  CTavikDesignApp& app_;
  bool renew_;
  PageSize page_{};
};

// The wizard's label stays the window's for the wizard's whole run: a command that would put
// another label there (a File New posted before the wizard opened) leaves it alone.
class DocumentHold {
 public:
  DocumentHold(CTavikDesignApp& app, CTavikDoc* doc) : app_(app), before_(app.m_heldDocument) { app.m_heldDocument = doc; }
  ~DocumentHold() { app_.m_heldDocument = before_; }
  DocumentHold(const DocumentHold&) = delete;
  DocumentHold& operator=(const DocumentHold&) = delete;

 private:
  CTavikDesignApp& app_;
  CTavikDoc* before_;
};

// The GHS and safety-sign wizards: handed the document, they build the label in it.
void RunDocumentWizard(CTavikDesignApp& app, const LabelWizards::Maker& maker, bool renew, const char16_t* refused) {
  WizardRun run(app, renew);
  CTavikDoc* doc = run.Prepare();
  if (doc == nullptr) return;
  std::unique_ptr<CLabelWizard> wizard = maker ? maker() : nullptr;
  if (wizard && !wizard->SetResultDocument(doc)) {
    CTavikDoc::ShowMessage(0, plat::MB_OK, refused);
    return;
  }
  int result = plat::IDCANCEL;
  if (wizard) {
    DocumentHold hold(app, doc);
    result = wizard->DoModal();
  }
  if (result != plat::IDOK) {
    run.Cancelled(false);
    return;
  }
  doc->ClearUndoHistory();
  // The wizard built and trimmed the label behind the layout's back: the layout shows it as the
  // document now holds it, not the picture it kept of the template's placeholders.
  doc->UpdateAllViews(nullptr);
}

// A rule on the layout view's document; another active view leaves the command as it is.
void LayoutDocumentRule(CTavikDesignApp& app, plat::CmdUI& ui, bool (*rule)(const CTavikDoc&)) {
  CMainFrame* frame = app.GetMainFrame();
  CTavikDoc* doc = frame ? frame->GetDocument() : nullptr;
  if (doc != nullptr && frame->GetActiveView() == frame->GetLayoutView()) ui.Enable(rule(*doc));
}

// The board wizard over the main window, on the label the command prepared; its lists beside the program.
class BoardWizardRun : public CLabelWizard {
 public:
  BoardWizardRun(plat::Window* main, CTavikDoc* doc)
      : dlg_(main, doc, plat::ToFileSystemPath(CTavikApp::GetModuleFolder()), theApp().m_modelFlags) {}
  int DoModal() override { return int(dlg_.DoModal()); }

 private:
  CBoardWizardDlg dlg_;
};

// The GHS wizard, built in the label the command prepared. It has no parent window.
class GhsWizardRun : public CLabelWizard {
 public:
  bool SetResultDocument(CTavikDoc* doc) override { return dlg_.SetResultDocument(doc); }
  int DoModal() override { return int(dlg_.DoModal()); }

 private:
  CGhsWizardDlg dlg_;
};

// The safety-sign wizard, built in the label the command prepared. It has no parent window.
class SafetySignWizardRun : public CLabelWizard {
 public:
  bool SetResultDocument(CTavikDoc* doc) override { return dlg_.SetResultDocument(doc) != 0; }
  int DoModal() override { return int(dlg_.DoModal()); }

 private:
  CSafetyWizardDlg dlg_;
};

// The wire and cable marking menu over the main window: its click places the label in the
// layout view, whose wizard runs from there.
class WireCableMenuRun : public CLabelWizard {
 public:
  explicit WireCableMenuRun(plat::Window* main) : menu_(main) {}
  int DoModal() override { return int(menu_.DoModal()); }

 private:
  CWireCableWizard menu_;
};

}  // namespace

void CTavikDesignApp::RegisterWizards() {
  m_wizards.ghs = []() -> std::unique_ptr<CLabelWizard> { return std::make_unique<GhsWizardRun>(); };
  m_wizards.safetySign = []() -> std::unique_ptr<CLabelWizard> { return std::make_unique<SafetySignWizardRun>(); };
  m_wizards.board = [this]() -> std::unique_ptr<CLabelWizard> {
    CMainFrame* frame = GetMainFrame();
    return std::make_unique<BoardWizardRun>(frame, frame ? frame->GetDocument() : nullptr);
  };
  RegisterWireMarkingTools();
  // The wire wizards make their shape pages through hooks, so the labels link no windows.
  RegisterWireShapePages();
  m_wizards.wireCable = [this]() -> std::unique_ptr<CLabelWizard> {
    return std::make_unique<WireCableMenuRun>(GetMainFrame());
  };
}

void CTavikDesignApp::OnGhsWizard() {
  // The wizard's user template dialogs refuse a store without a group: a fresh installation gets
  // its first one here.
  if (m_wizards.ghs) PrepareUserTemplateStore(plat::ToFileSystemPath(theApp().m_ghsTemplateFolder), kGhsUserTemplates.firstGroup);
  RunDocumentWizard(*this, m_wizards.ghs, true, u"Failed to init ghs wizard.");
}

void CTavikDesignApp::OnSafetySignWizard() {
  if (m_wizards.safetySign)
    PrepareUserTemplateStore(plat::ToFileSystemPath(theApp().m_safetySignTemplateFolder), kSafetySignUserTemplates.firstGroup);
  RunDocumentWizard(*this, m_wizards.safetySign, false, u"Failed to init safety wizard.");
}

void CTavikDesignApp::OfferStartupWizard() {
  if (m_startupWizardPending != 1 || m_shellPrint != 0 || m_startupWizardBlocked != 0) return;
  // The start-up dialogs come first: the start-up picture, then the new label's page setup it
  // leads to (or any other box still open). The offer waits for them and stays.
  if (CSplashWnd::c_pSplashWnd != nullptr || plat::IsModalWindowOpen()) return;
  CTavikApp& app = theApp();
  const bool wireMarking = app.IsWireMarkingModel(app.m_modelFlags);
  const bool safetySign = app.IsSafetySignWizardModel(app.m_modelFlags);
  if (!wireMarking && !safetySign) {
    m_startupWizardPending = 0;
    return;
  }
  CMainFrame* frame = GetMainFrame();
  const CTavikDoc* doc = frame ? frame->GetDocument() : nullptr;
  std::uint32_t choice = 0;
  // 2 offers the wire and cable marking wizard, 1 the safety-sign wizard; a choice the model has
  // no wizard for keeps the offer.
  if (wireMarking) {
    app.GetRegSetting(kSetWizardStartup, &choice);
    if (choice == 0) m_startupWizardPending = 0;
    if (choice == 2) {
      m_startupWizardPending = 0;
      if (doc != nullptr && doc->m_outputMode == kPrintAndCut && doc->m_layoutMode != 1) OnWireCableWizard();
    }
  }
  if (!safetySign || m_startupWizardPending != 1) return;
  app.GetRegSetting(kSetWizardStartup, &choice);
  if (choice == 2) return;
  m_startupWizardPending = 0;
  if (choice == 1 && doc != nullptr && doc->m_outputMode == kPrintAndCut) OnSafetySignWizard();
}

void CTavikDesignApp::OnBoardWizard() {
  theApp().m_commandLog.Write(ID_BOARD_WIZARD, u"");
  WizardRun run(*this, true);
  CTavikDoc* doc = run.Prepare();
  if (doc == nullptr) return;
  std::unique_ptr<CLabelWizard> wizard = m_wizards.board ? m_wizards.board() : nullptr;
  int result = plat::IDCANCEL;
  try {
    DocumentHold hold(*this, doc);
    if (wizard) result = wizard->DoModal();
  } catch (const std::runtime_error& e) {
    CTavikDoc::ShowMessage(0, plat::MB_OK, plat::FromUtf8(e.what()));
    return;
  }
  if (result != plat::IDOK) {
    run.Cancelled(true);
    return;
  }
  doc->ClearUndoHistory();
  // The page ends 0.9 mm beyond the farthest object.
  const plat::Point extent = CTavikDoc::GetObjectsExtent(doc->GetObjectPointers());
  doc->FitPageToExtent({0, 0, extent.x + 9, extent.y + 9});
}

void CTavikDesignApp::OnWireCableWizard() {
  if (std::unique_ptr<CLabelWizard> wizard = m_wizards.wireCable ? m_wizards.wireCable() : nullptr) wizard->DoModal();
}

void CTavikDesignApp::OnUpdateGhsWizard(plat::CmdUI& ui) {
  LayoutDocumentRule(*this, ui, [](const CTavikDoc& doc) {
    return theApp().IsGhsWizardModel(theApp().m_modelFlags) && doc.m_outputMode == kPrintAndCut;
  });
}

void CTavikDesignApp::OnUpdateSafetySign(plat::CmdUI& ui) {
  LayoutDocumentRule(*this, ui, [](const CTavikDoc& doc) {
    return theApp().IsSafetySignWizardModel(theApp().m_modelFlags) && doc.m_outputMode == kPrintAndCut;
  });
}

// The board wizard is offered where the safety-sign wizard is.
void CTavikDesignApp::OnUpdateBoardWizard(plat::CmdUI& ui) { OnUpdateSafetySign(ui); }

void CTavikDesignApp::OnUpdateWireCableWizard(plat::CmdUI& ui) {
  // Greyed while no wire marking wizard is built in: the command would do nothing.
  if (!m_wizards.wireCable) {
    ui.Enable(false);
    return;
  }
  LayoutDocumentRule(*this, ui, [](const CTavikDoc& doc) {
    return theApp().IsWireMarkingModel(theApp().m_modelFlags) && doc.m_outputMode == kPrintAndCut &&
           doc.m_layoutMode != 1;
  });
}

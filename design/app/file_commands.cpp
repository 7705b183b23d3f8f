// The document commands of the design application: a new label, opening and saving label
// files, each asking first when changes would be lost; the manual and the maker's web page.

#include "design/app/design_app.h"
#include "design/app/document_filter.h"
#include "design/app/main_frame.h"
#include "design/app/splash_wnd.h"
#include "design/document/tavik_doc.h"
#include "design/shell/dialogs/about_dlg.h"
#include "design/shell/setting_table.h"
#include "platform/base/path.h"
#include "platform/system/resources.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/message_box.h"

namespace {

constexpr unsigned kMsgNowEditing = 34008;

}  // namespace

CTavikDoc* CTavikDesignApp::NewDocument() {
  if (!m_pMainFrame || m_heldDocument != nullptr) return nullptr;
  if (CTavikDoc* current = m_pMainFrame->GetDocument(); current && !current->SaveModified()) return current;
  auto doc = std::make_unique<CTavikDoc>();
  CTavikDoc* fresh = doc.get();
  m_pMainFrame->SetDocument(std::move(doc));
  fresh->OnNewDocument();
  m_fileMapping->ClearOwnPath();
  return fresh;
}

void CTavikDesignApp::OnFileNew() {
  CTavikDoc* doc = NewDocument();
  CTavikView* view = m_pMainFrame ? m_pMainFrame->GetLayoutView() : nullptr;
  if (doc && view) {
    // Without a printer there is no page to set up, and nothing is logged.
    if (!theApp().m_hDevMode) return;
    // A new label's page is set up unless the start-up picture still shows, the label was kept
    // (its changes not discarded) or its data grid is open.
    if (!CSplashWnd::c_pSplashWnd && !doc->IsModified() && !view->IsRecordGridOpen() && doc->ApplyPageSetup(false)) {
      doc->SetModifiedFlag(false);
      m_fileMapping->ClearOwnPath();
      m_pMainFrame->SetZoomText();
    }
  }
  theApp().m_commandLog.Write(ID_FILE_NEW, u"");
}

void CTavikDesignApp::OnFileOpen() {
  CTavikDoc* doc = m_pMainFrame ? m_pMainFrame->GetDocument() : nullptr;
  if (!doc) return;
  CTavikApp& app = theApp();
  // The dialog starts in the folder of the last open; a folder that has gone is forgotten.
  std::error_code ec;
  if (!app.m_fileFolder.empty()) std::filesystem::current_path(plat::ToFileSystemPath(app.m_fileFolder), ec);
  if (ec) app.m_fileFolder.clear();
  const std::filesystem::path current = doc->GetPathName();
  plat::FileDialogRequest request;
  request.owner = m_pMainFrame.get();
  request.initialFolder = app.m_fileFolder;
  int customFilters = 0;
  std::u16string defaultExtension;
  AppendDocumentFilter(request.filter, request, customFilters, CTavikDoc::kDefaultExtension,
                       plat::ProgramResources().String(ID_LABEL_FILE_FILTER), &defaultExtension);
  const plat::FileDialogResult chosen = plat::RunFileDialog(request);
  if (!chosen.ok || chosen.files.empty()) return;
  const bool wasModified = doc->IsModified();
  if (!doc->SaveModified()) return;
  const std::filesystem::path path = plat::ToFileSystemPath(chosen.files.front());
  if (!OpenLabel(path, wasModified)) return;
  if (path == current) plat::MessageBoxById(kMsgNowEditing);
  // The next open starts where this one found its file.
  app.m_fileFolder = plat::FromFileSystemPath(path.parent_path());
  std::filesystem::current_path(path.parent_path(), ec);
  app.SetRegString(kSetFilePath, app.m_fileFolder);
  app.m_commandLog.Write(ID_FILE_OPEN, plat::FromFileSystemPath(path.filename()));
}

bool CTavikDesignApp::OpenLabel(const std::filesystem::path& path, bool wasModified) {
  CTavikDoc* doc = m_pMainFrame ? m_pMainFrame->GetDocument() : nullptr;
  if (!doc) return false;
  // A refused file leaves the label as it was, its changes still to be saved.
  if (!doc->OnOpenDocument(path)) {
    doc->SetModifiedFlag(wasModified);
    return false;
  }
  // The replacement of a missing model may have changed the zoom the page was shown at.
  m_pMainFrame->GetLayoutView()->ResetToPage(doc->m_zoom);
  m_pMainFrame->SetZoomText();
  m_pMainFrame->ShowZoom(doc->m_zoom);
  return true;
}

void CTavikDesignApp::OnFileSave() {
  if (CTavikDoc* doc = m_pMainFrame ? m_pMainFrame->GetDocument() : nullptr) doc->OnFileSave();
}

void CTavikDesignApp::OnFileSaveAs() {
  if (CTavikDoc* doc = m_pMainFrame ? m_pMainFrame->GetDocument() : nullptr) doc->OnFileSaveAs();
}

// Exit closes the main window as its close box does.
void CTavikDesignApp::OnAppExit() {
  if (m_pMainFrame) m_pMainFrame->OnClose();
  else Quit(0);
}

void CTavikDesignApp::OnHelpManual() { theApp().OnHelpManual(); }
void CTavikDesignApp::OnKelWeb() { theApp().OnKelWeb(); }

void CTavikDesignApp::OnAppAbout() {
  theApp().m_commandLog.Write(ID_APP_ABOUT, u"");
  CAboutDlg about;
  about.m_strWebAddress = theApp().m_modelInfo.GetMD10Text();
  about.m_onWebLink = [] { theApp().OnKelWeb(); };
  about.DoModal();
}

void CTavikDesignApp::OnEditUndo() {
  if (CTavikDoc* doc = m_pMainFrame ? m_pMainFrame->GetDocument() : nullptr) doc->OnEditUndo();
}

void CTavikDesignApp::OnEditRedo() {
  if (CTavikDoc* doc = m_pMainFrame ? m_pMainFrame->GetDocument() : nullptr) doc->OnEditRedo();
}

void CTavikDesignApp::OnUpdateFileSave(plat::CmdUI& ui) {
  const CTavikDoc* doc = m_pMainFrame ? m_pMainFrame->GetDocument() : nullptr;
  ui.Enable(doc != nullptr && doc->OnUpdateFileSave());
}

void CTavikDesignApp::OnUpdateEditUndo(plat::CmdUI& ui) {
  const CTavikDoc* doc = m_pMainFrame ? m_pMainFrame->GetDocument() : nullptr;
  ui.Enable(doc != nullptr && doc->OnUpdateEditUndo());
}

void CTavikDesignApp::OnUpdateEditRedo(plat::CmdUI& ui) {
  const CTavikDoc* doc = m_pMainFrame ? m_pMainFrame->GetDocument() : nullptr;
  ui.Enable(doc != nullptr && doc->OnUpdateEditRedo());
}

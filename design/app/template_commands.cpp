// The user template commands: a template of the user's folder opened as a new untitled label on
// the current tape and model, and the open label written into a group of that folder.

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "design/app/design_app.h"
#include "design/app/main_frame.h"
#include "design/document/dialogs/save_template_dlg.h"
#include "design/document/dialogs/user_template_dlg.h"
#include "design/document/frame.h"
#include "design/document/tavik_doc.h"
#include "design/shell/setting_table.h"
#include "design/shell/tavik_app.h"
#include "design/view/tavik_view.h"
#include "platform/archive/archive.h"
#include "platform/base/le_bytes.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/ui/message_box.h"

namespace fs = std::filesystem;

namespace {

constexpr unsigned kMsgNowEditing = 34008;
constexpr unsigned kMsgNoPrinterDriver = 34054;
constexpr unsigned kMsgTemplateUnreadable = 34026;
constexpr unsigned kMsgOpenFailed = 61697;
constexpr unsigned kMsgDataFileError = 34146;
constexpr unsigned kMsgLinkedTemplate = 34149;
constexpr unsigned kUserTemplateTitle = 43136;
constexpr ModelFlags BitOf(int n) { return ModelFlags{1} << n; }
constexpr ModelFlags kStripModels = 0x617;  // models whose labels keep their strip count
constexpr ModelFlags kTubeModels = BitOf(14) | BitOf(15);

// The user template folder as the dialogs take it: its real path when it exists.
fs::path UserTemplateFolder() {
  const fs::path stored = plat::ToFileSystemPath(theApp().m_userTemplateFolder);
  std::error_code ec;
  const fs::path real = fs::canonical(stored, ec);
  return ec ? stored : real;
}

// The file name of a stored link path, which may be written with either separator.
fs::path StoredFileName(const std::u16string& stored) {
  const auto cut = stored.find_last_of(u"\\/");
  return plat::ToFileSystemPath(cut == std::u16string::npos ? stored : stored.substr(cut + 1));
}

int ShowText(unsigned id, const std::u16string& text, unsigned flags) {
  return CTavikDoc::ShowMessage(id, flags, text);
}

std::u16string FileErrorText(unsigned id, const fs::path& path, const std::error_code& ec) {
  return CTavikApp::LoadStringRes(id) + u"\n" + plat::FromUtf8(path.string()) +
         (ec ? u"\n" + plat::FromUtf8(ec.message()) : std::u16string());
}

}  // namespace

fs::path TemplateDataPath(const fs::path& templatePath, int fileType) {
  static constexpr const char* kExtensions[] = {".csv", ".txt", ".xls", ".xlsx"};
  const char* extension = fileType >= 0 && fileType < 4 ? kExtensions[fileType] : ".txt";
  return templatePath.parent_path() / (templatePath.stem().string() + extension);
}

void CTavikDesignApp::OnUpdateTemplateCommands(plat::CmdUI& ui) {
  ui.Enable((theApp().m_modelFlags & kTubeModels) == 0);
}

void CTavikDesignApp::OnFileUserTemplate() {
  CTavikApp& app = theApp();
  CTavikDoc* doc = m_pMainFrame ? m_pMainFrame->GetDocument() : nullptr;
  if (doc == nullptr) return;
  if (doc->IsModified() && !doc->SaveModified()) return;
  if (app.SelectModelPrinter(app.m_modelFlags) == 0) {
    CTavikDoc::ShowMessage(kMsgNoPrinterDriver, plat::MB_OK | plat::MB_ICONEXCLAMATION);
    return;
  }
  const int pageWidth = doc->m_pageWidth;
  const ModelFlags model = app.m_modelFlags;

  // The dialog and the file are given full paths: the process's current folder stays as it is.
  CUserTemplateDlg dialog(m_pMainFrame.get());
  dialog.m_folder = UserTemplateFolder();
  dialog.m_pDocument = doc;
  if (dialog.DoModal() != plat::IDOK) return;
  app.m_commandLog.Write(ID_FILE_USERTEMPLATE, dialog.m_fileName);
  if (app.SelectModelPrinter(app.m_modelFlags) == 0) {
    CTavikDoc::ShowMessage(kMsgNoPrinterDriver, plat::MB_OK | plat::MB_ICONEXCLAMATION);
    return;
  }
  doc->SetModifiedFlag(false);
  m_fileMapping->ClearOwnPath();
  const fs::path templatePath = dialog.m_groupPath / plat::ToFileSystemPath(dialog.m_fileName);
  doc = NewDocument();
  try {
    doc->LoadFromFile(templatePath);
  } catch (const plat::FileException& e) {
    ShowText(kMsgTemplateUnreadable, CTavikApp::LoadStringRes(kMsgTemplateUnreadable), plat::MB_OK | plat::MB_ICONEXCLAMATION);
    return;
  } catch (const plat::ArchiveException&) {
    ShowText(kMsgOpenFailed, FileErrorText(kMsgOpenFailed, templatePath, {}), plat::MB_OK | plat::MB_ICONEXCLAMATION);
    return;
  }
  AdaptUserTemplate(*doc, model, pageWidth);
  doc->SetModifiedFlag(false);
  doc->SetTitle(doc->GetTitle() + CTavikApp::LoadStringRes(kUserTemplateTitle));
  m_pMainFrame->OnUpdateFrameTitle(doc->GetTitle());

  // The view takes the page: colours, size, zoom; the back colour is the user's setting.
  CTavikView* view = m_pMainFrame->GetLayoutView();
  view->OnInitialUpdate();
  std::uint32_t back = view->m_crBack;
  app.GetRegSetting(kSetBackColor, &back);
  view->m_crBack = back;
  app.m_colorTable[0] = app.m_colorTable[36] = view->m_crSheet;
  view->UpdateSizeIndicator(view->GetSelection(), false);
  m_pMainFrame->SetZoomText();
  m_pMainFrame->ShowZoom(doc->m_zoom);

  // The data of a linked template is looked for beside it.
  if (!doc->m_linkFile.empty()) {
    const fs::path data = templatePath.parent_path() / StoredFileName(doc->m_linkFile);
    std::ifstream probe(data, std::ios::binary);
    if (!probe || fs::is_directory(data)) {
      const int cause = errno;
      ShowText(kMsgDataFileError, FileErrorText(kMsgDataFileError, data, std::error_code(cause, std::generic_category())),
               plat::MB_OK | plat::MB_ICONEXCLAMATION);
      doc->ClearLinkInfo();
    } else {
      CTavikDoc::ShowMessage(kMsgLinkedTemplate, plat::MB_OK | plat::MB_ICONINFORMATION);
      doc->m_linkFile = plat::FromFileSystemPath(data);
      view->LinkDatabaseFile(data);
    }
  }
  doc->ClearUndoHistory();
  doc->SetModifiedFlag(true);
  if (app.m_foundModels != 0) app.BindModelPrinter(app.m_modelFlags, app.m_modelFlags);
  view->Invalidate();
}

void CTavikDesignApp::AdaptUserTemplate(CTavikDoc& doc, ModelFlags model, int pageWidth) {
  CTavikApp& app = theApp();
  // The template keeps its length on the current tape and model.
  app.m_modelFlags = model;
  doc.m_pageWidth = pageWidth;
  const int longest = IsMaxLength2000Model(model) ? 20000 : (model & BitOf(6)) ? 10000 : 30000;
  doc.m_pageLength = std::max(std::min(doc.m_pageLength, longest), IsWideFormatModel(model) ? 300 : 100);
  if ((model & kStripModels) == 0) doc.m_stripCount = 2;
  int mode = doc.m_outputMode;
  if (model & kStripModels) mode = 2;
  else if (model & (BitOf(19) | BitOf(26))) mode = 4;
  else if ((model & BitOf(11)) && !app.m_modelInfo.GetMD16()) mode = 4;
  doc.RemoveObjectsForOutputMode(mode, false);
  if (doc.m_outputMode == 2 && doc.m_layoutMode == 2) doc.m_layoutMode = 0;
  for (const auto& obj : doc.m_objects) {
    obj->AdjustColorIndexForModel(1, model);
    if (!IsCmykModel(model)) obj->SetCmykPrint(false);
  }
  doc.UpdatePageUnits();
}

void CTavikDesignApp::OnSaveUserTemplate() {
  CTavikApp& app = theApp();
  CTavikDoc* doc = m_pMainFrame ? m_pMainFrame->GetDocument() : nullptr;
  if (doc == nullptr) return;
  app.m_commandLog.Write(ID_SAVE_USERTEMPLATE, u"");
  CTavikView* view = m_pMainFrame->GetLayoutView();
  CSaveTemplateDlg dialog(m_pMainFrame.get());
  dialog.m_folder = UserTemplateFolder();
  dialog.m_pDocument = doc;
  dialog.m_hasRecordGrid = view->IsRecordGridOpen();
  if (dialog.DoModal() != plat::IDOK) return;
  const fs::path path = dialog.m_resultPath;
  PageRecord record;
  doc->FillPageRecord(&record);
  if (m_fileMapping->FindPath(plat::FromFileSystemPath(path))) {
    CTavikDoc::ShowMessage(kMsgNowEditing, plat::MB_OK | plat::MB_ICONEXCLAMATION);
    return;
  }
  // The record grid writes the linked data beside the template; the record names that copy.
  namespace pr = page_record;
  if (!plat::GetWideText(record.bytes, pr::kLinkFile, pr::kLinkFileChars - 1).empty()) {
    const fs::path data = TemplateDataPath(path, dialog.m_fileTypeIndex);
    if (!view->SaveLinkedData(data, dialog.m_encodingIndex)) {
      ShowText(kMsgDataFileError, FileErrorText(kMsgDataFileError, data, {}), plat::MB_OK | plat::MB_ICONEXCLAMATION);
      return;
    }
    plat::PutWideText(record.bytes, pr::kLinkFile, pr::kLinkFileChars, plat::FromFileSystemPath(data));
  }
  try {
    doc->SaveTemplateFile(path, record);
  } catch (const plat::FileException& e) {
    ShowText(kMsgDataFileError, FileErrorText(kMsgDataFileError, path, std::error_code(e.error(), std::generic_category())),
             plat::MB_OK | plat::MB_ICONEXCLAMATION);
  }
}

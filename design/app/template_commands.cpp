// The template commands: a product-label template or one of the user's opened as a new untitled
// label on the current tape and model, and the open label written into a user template group.

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "design/app/design_app.h"
#include "design/app/main_frame.h"
#include "design/document/dialogs/product_templates_dlg.h"
#include "design/document/dialogs/save_template_dlg.h"
#include "design/document/dialogs/user_template_dlg.h"
#include "design/document/draw_rect.h"
#include "design/document/frame.h"
#include "design/document/group_frame.h"
#include "design/document/object_traits.h"
#include "design/document/tavik_doc.h"
#include "design/shell/setting_table.h"
#include "design/shell/tavik_app.h"
#include "design/view/tavik_view.h"
#include "platform/archive/archive.h"
#include "platform/base/le_bytes.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/system/regular_file.h"
#include "platform/ui/message_box.h"
#include "platform/ui/wait_cursor.h"

namespace fs = std::filesystem;

namespace {

constexpr unsigned kMsgNowEditing = 34008;
constexpr unsigned kMsgNoPrinterDriver = 34054;
constexpr unsigned kMsgTemplateUnreadable = 34026;
constexpr unsigned kMsgOpenFailed = 61697;
constexpr unsigned kMsgDataFileError = 34146;
constexpr unsigned kMsgLinkedTemplate = 34149;
constexpr unsigned kUserTemplateTitle = 43136;
constexpr unsigned kTemplateTitle = 34027;
constexpr std::uint32_t kTemplateBackColor = 0xC57D00;  // RGB(0, 125, 197)
constexpr const char* kProductLabels = "Product Labels";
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
         (ec ? u"\n" + plat::FromUtf8(plat::ReadRefusalReason(ec)) : std::u16string());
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

namespace {

// The save question and the model's printer, asked before a template dialog opens.
bool PrepareTemplateCommand(CTavikDoc* doc) {
  if (doc == nullptr) return false;
  if (doc->IsModified() && !doc->SaveModified()) return false;
  if (theApp().SelectModelPrinter(theApp().m_modelFlags) == 0) {
    CTavikDoc::ShowMessage(kMsgNoPrinterDriver, plat::MB_OK | plat::MB_ICONEXCLAMATION);
    return false;
  }
  return true;
}

// The template keeps its length within what the model prints, on the current tape and model.
void FitTemplatePage(CTavikDoc& doc, ModelFlags model, int pageWidth) {
  theApp().m_modelFlags = model;
  doc.m_pageWidth = pageWidth;
  const int longest = IsMaxLength2000Model(model) ? 20000 : (model & BitOf(6)) ? 10000 : 30000;
  doc.m_pageLength = std::max(std::min(doc.m_pageLength, longest), IsWideFormatModel(model) ? 300 : 100);
  if ((model & kStripModels) == 0) doc.m_stripCount = 2;
}

void AdaptColors(CFrame* obj, ModelFlags model) {
  obj->AdjustColorIndexForModel(1, model);
  if (!IsCmykModel(model)) obj->SetCmykPrint(false);
}

}  // namespace

void CTavikDesignApp::OnFileTemplates() {
  CTavikApp& app = theApp();
  CTavikDoc* doc = m_pMainFrame ? m_pMainFrame->GetDocument() : nullptr;
  if (!PrepareTemplateCommand(doc)) return;
  const int outputMode = doc->m_outputMode;
  const int pageWidth = doc->m_pageWidth;
  const ModelFlags model = app.m_modelFlags;
  CTavikView* view = m_pMainFrame->GetLayoutView();
  view->m_savedLabelOutline = {doc->m_labelCutFrameRemoved, doc->m_labelOutlineColorTaken, doc->m_labelOutlineColor};

  // The dialog and the file are given full paths: the process's current folder stays as it is.
  CHayawazaDlg dialog(m_pMainFrame.get());
  dialog.m_rootFolder = plat::ToFileSystemPath(app.m_templateFolder) / kProductLabels;
  dialog.m_folderCaption = u"/TavikStudio/Template/" + plat::FromUtf8(kProductLabels);
  dialog.m_pDocument = doc;
  if (dialog.DoModal() != plat::IDOK) return;
  app.m_commandLog.Write(ID_FILE_HAYAWAZA, dialog.m_selectedFile);
  OpenTemplateAsLabel(
      dialog.m_groupPath / plat::ToFileSystemPath(dialog.m_selectedFile),
      [&](CTavikDoc& opened) { AdaptProductTemplate(opened, model, pageWidth, outputMode); }, kTemplateTitle,
      kTemplateBackColor);
}

void CTavikDesignApp::OnFileUserTemplate() {
  CTavikApp& app = theApp();
  CTavikDoc* doc = m_pMainFrame ? m_pMainFrame->GetDocument() : nullptr;
  if (!PrepareTemplateCommand(doc)) return;
  const int pageWidth = doc->m_pageWidth;
  const ModelFlags model = app.m_modelFlags;

  // The dialog and the file are given full paths: the process's current folder stays as it is.
  CUserTemplateDlg dialog(m_pMainFrame.get());
  dialog.m_folder = UserTemplateFolder();
  dialog.m_pDocument = doc;
  if (dialog.DoModal() != plat::IDOK) return;
  app.m_commandLog.Write(ID_FILE_USERTEMPLATE, dialog.m_fileName);
  std::uint32_t back = m_pMainFrame->GetLayoutView()->m_crBack;
  app.GetRegSetting(kSetBackColor, &back);
  OpenTemplateAsLabel(
      dialog.m_groupPath / plat::ToFileSystemPath(dialog.m_fileName),
      [&](CTavikDoc& opened) { AdaptUserTemplate(opened, model, pageWidth); }, kUserTemplateTitle, back);
}

void CTavikDesignApp::OpenTemplateAsLabel(const fs::path& templatePath, const std::function<void(CTavikDoc&)>& adapt,
                                          unsigned titleId, std::uint32_t backColor) {
  CTavikApp& app = theApp();
  if (app.SelectModelPrinter(app.m_modelFlags) == 0) {
    CTavikDoc::ShowMessage(kMsgNoPrinterDriver, plat::MB_OK | plat::MB_ICONEXCLAMATION);
    return;
  }
  CTavikDoc* doc = m_pMainFrame->GetDocument();
  doc->SetModifiedFlag(false);
  m_fileMapping->ClearOwnPath();
  doc = NewDocument();
  if (doc == nullptr) return;
  try {
    // Over the reading only: a failure's message comes with the usual cursor.
    plat::WaitCursor wait;
    doc->LoadFromFile(templatePath);
  } catch (const plat::FileException& e) {
    ShowText(kMsgTemplateUnreadable, CTavikApp::LoadStringRes(kMsgTemplateUnreadable), plat::MB_OK | plat::MB_ICONEXCLAMATION);
    return;
  } catch (const plat::ArchiveException&) {
    ShowText(kMsgOpenFailed, FileErrorText(kMsgOpenFailed, templatePath, {}), plat::MB_OK | plat::MB_ICONEXCLAMATION);
    return;
  }
  adapt(*doc);
  doc->SetModifiedFlag(false);
  doc->SetTitle(doc->GetTitle() + CTavikApp::LoadStringRes(titleId));
  m_pMainFrame->OnUpdateFrameTitle(doc->GetTitle());

  // The view takes the page: colours, size, zoom.
  CTavikView* view = m_pMainFrame->GetLayoutView();
  view->OnInitialUpdate();
  view->m_crBack = backColor;
  app.m_colorTable[0] = app.m_colorTable[36] = view->m_crSheet;
  view->UpdateSizeIndicator(view->GetSelection(), false);
  m_pMainFrame->SetZoomText();
  m_pMainFrame->ShowZoom(doc->m_zoom);

  // The data of a linked template is looked for beside it.
  if (!doc->m_linkFile.empty()) {
    const fs::path data = templatePath.parent_path() / StoredFileName(doc->m_linkFile);
    // Only a regular file is linked (its reader bounds its size): a folder, a pipe or a device at
    // the name is refused at once.
    const plat::RegularFile probe(data, plat::kNoSizeLimit);
    if (!probe.IsOpen()) {
      ShowText(kMsgDataFileError, FileErrorText(kMsgDataFileError, data, probe.error()),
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
  FitTemplatePage(doc, model, pageWidth);
  int mode = doc.m_outputMode;
  if (model & kStripModels) mode = 2;
  else if (model & (BitOf(19) | BitOf(26))) mode = 4;
  else if ((model & BitOf(11)) && !app.m_modelInfo.GetMD16()) mode = 4;
  doc.RemoveObjectsForOutputMode(mode, false);
  if (doc.m_outputMode == 2 && doc.m_layoutMode == 2) doc.m_layoutMode = 0;
  for (const auto& obj : doc.m_objects) AdaptColors(obj.get(), model);
  doc.UpdatePageUnits();
}

void CTavikDesignApp::AdaptProductTemplate(CTavikDoc& doc, ModelFlags model, int pageWidth, int outputMode) {
  FitTemplatePage(doc, model, pageWidth);
  doc.RemoveObjectsForOutputMode(outputMode, false);
  if (doc.m_outputMode == 2 && doc.m_layoutMode == 2) doc.m_layoutMode = 0;
  // The label sheet draws and cuts the label's outline: its cut frame and outline rectangle go,
  // the outline's colour stays with the document.
  const int width = doc.m_sheetLabelWidth, length = doc.m_sheetLabelLength, corner = doc.m_sheetCorner;
  std::vector<CFrame*> objects;
  for (const auto& obj : doc.m_objects) objects.push_back(obj.get());
  for (CFrame* obj : objects) {
    AdaptColors(obj, model);
    if (IsObjectKind(obj, ObjectKind::FrameText)) ClearCutOutlineFlag(obj);
    if (IsShapeKindObject(obj)) continue;
    if (IsObjectKind(obj, ObjectKind::CutFrame)) {
      doc.Remove(obj);
    } else if (auto* group = dynamic_cast<CGroupFrame*>(obj)) {
      const int left = group->RemoveLabelOutlineMembers(true, width, length, corner, false);
      if (left == 2) doc.CollapseGroupInList(group);
      else if (left != 0) doc.Remove(group);
    } else if (IsLabelOutlineRect(obj, width, length, corner)) {
      if (IsSingleColorObject(obj)) {
        obj->AdjustColorIndexForModel(1, model);
        doc.m_labelOutlineColor = obj->m_nColorIndex;
      }
      doc.Remove(obj);
    }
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
    plat::WaitCursor wait;
    doc->SaveTemplateFile(path, record);
  } catch (const plat::FileException& e) {
    ShowText(kMsgDataFileError, FileErrorText(kMsgDataFileError, path, std::error_code(e.error(), std::generic_category())),
             plat::MB_OK | plat::MB_ICONEXCLAMATION);
  }
}

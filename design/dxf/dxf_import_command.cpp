// The DXF import command: the file chosen, read into an import context with the stored settings,
// the settings dialog, the conversion as one undo step, the command log and the settings written
// back, whatever the outcome.
#include "design/dxf/dxf_import_command.h"

#include "design/document/tavik_doc.h"
#include "design/dxf/dxf_import_context.h"
#include "design/dxf/dxf_inport_dlg.h"
#include "design/shell/setting_table.h"
#include "design/shell/tavik_app.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/message_box.h"
#include "platform/ui/wait_cursor.h"

namespace {

constexpr unsigned IDS_DXF_FILTER = 43061, IDS_DXF_TITLE = 43062;

// The folder the layout view's file commands keep, when it still exists.
std::u16string LastFileFolder() {
  std::u16string folder;
  theApp().GetRegString(kSetFilePath, &folder);
  std::error_code ec;
  if (!folder.empty() && !std::filesystem::is_directory(plat::ToFileSystemPath(folder), ec)) folder.clear();
  return folder;
}

}  // namespace

void OnDxfInport(CTavikDoc& doc, CDocumentView* view, plat::Window* owner) {
  plat::FileDialogRequest request;
  request.title = CTavikApp::LoadStringRes(IDS_DXF_TITLE);
  request.filter = CTavikApp::LoadStringRes(IDS_DXF_FILTER);
  request.defaultExtension = u"dxf";
  request.initialFolder = LastFileFolder();
  request.fileMustExist = true;
  request.overwritePrompt = false;
  request.owner = owner;
  const plat::FileDialogResult chosen = plat::RunFileDialog(request);
  const std::u16string path = chosen.ok && !chosen.files.empty() ? chosen.files.front() : std::u16string();

  // The settings are read for every run and written back at its end, cancelled or not.
  CDxfImportContext context(theApp().m_ansiCodePage);
  context.LoadDxfImportSettings();
  bool read = false;
  {
    plat::WaitCursor wait;
    read = !path.empty() && context.ReadFile(path);
  }
  for (const DxfReadMessage& m : context.Messages())
    plat::MessageBox(owner, m.text, {}, plat::MB_OK | (read ? plat::MB_ICONINFORMATION : plat::MB_ICONEXCLAMATION));
  if (!read) {
    context.SaveDxfImportSettings();
    return;
  }
  CDxfInportDlg dialog(owner);
  dialog.m_pContext = &context;
  context.m_pDocument = &doc;
  if (dialog.DoModal() == plat::IDOK) {
    context.m_currentColor = view != nullptr ? view->GetCurrentColor() : 1;
    context.m_showMessage = [owner](const std::u16string& text) {
      plat::MessageBox(owner, text, {}, plat::MB_OK | plat::MB_ICONEXCLAMATION);
    };
    plat::WaitCursor wait;
    context.ConvertDrawing();
  }
  theApp().m_commandLog.Write(ID_DXF_INPORT, path);
  context.SaveDxfImportSettings();
  doc.SetModifiedFlag(true);
  doc.UpdateAllViews(nullptr);
}

// The layout view's insert commands: Insert Illustration (a picture from the program's Illust
// folder) and Insert Graphic (a picture from anywhere) place a picture at the page origin in one
// undo step; Insert Document would embed an office file, which no program here can serve. The
// drop-down parents of the ribbon have no work of their own, only their enable rules.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "design/document/draw_tool.h"
#include "design/picture/draw_image_obj.h"
#include "design/shell/setting_table.h"
#include "design/shell/tavik_app.h"
#include "design/view/tavik_view.h"
#include "platform/base/path.h"
#include "platform/gdi/picture.h"
#include "platform/system/regular_file.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/message_box.h"
#include "platform/ui/wait_cursor.h"

namespace fs = std::filesystem;

namespace {

constexpr unsigned kMsgCreateFailed = 34147;
constexpr unsigned IDS_SELECT_DOCUMENT = 130, IDS_SELECT_IMAGE = 131, IDS_ILLUSTRATION_TITLE = 43171;
constexpr unsigned IDS_PICTURE_FILTER_FIRST = 43066, IDS_PICTURE_FILTER_LAST = 43072;
constexpr unsigned IDS_DOCUMENT_FILTER_FIRST = 43073, IDS_DOCUMENT_FILTER_LAST = 43076;
constexpr std::size_t kMaxFolder = 260;

std::u16string JoinedStrings(unsigned first, unsigned last) {
  std::u16string text;
  for (unsigned id = first; id <= last; ++id) text += CTavikApp::LoadStringRes(id);
  return text;
}

bool MakeCurrent(const std::u16string& folder) {
  if (folder.empty()) return false;
  std::error_code ec;
  fs::current_path(plat::ToFileSystemPath(folder), ec);
  return !ec;
}

// The process's current folder, put back when the command ends however it ends.
class CurrentFolderKeeper {
 public:
  CurrentFolderKeeper() {
    std::error_code ec;
    m_folder = fs::current_path(ec);
  }
  ~CurrentFolderKeeper() { Restore(); }
  void Restore() const {
    std::error_code ec;
    if (!m_folder.empty()) fs::current_path(m_folder, ec);
  }

 private:
  fs::path m_folder;
};

// The insertion folder made current; one that cannot be is forgotten.
void EnterInsertionFolder(CTavikApp& app) {
  if (!MakeCurrent(app.m_oleFolder)) app.m_oleFolder.clear();
}

plat::FileDialogResult AskForFile(plat::Window* owner, unsigned title, std::u16string filter, std::u16string folder) {
  plat::FileDialogRequest request;
  request.title = CTavikApp::LoadStringRes(title);
  request.filter = std::move(filter);
  request.initialFolder = std::move(folder);
  request.fileMustExist = true;
  request.overwritePrompt = false;
  request.owner = owner;
  return plat::RunFileDialog(request);
}

// What every insert does once a file is chosen: the log entry, the folder put back, and the
// chosen file's folder kept as the next insertion folder.
void TakeChosenFile(unsigned command, const fs::path& file, const CurrentFolderKeeper& folder) {
  CTavikApp& app = theApp();
  app.m_commandLog.Write(command, plat::FromFileSystemPath(file.filename()));
  folder.Restore();
  std::u16string chosenFolder = plat::FromFileSystemPath(file.parent_path());
  if (!chosenFolder.empty() && chosenFolder.back() != u'/') chosenFolder += u'/';
  app.m_oleFolder = chosenFolder.substr(0, kMaxFolder);
  app.SetRegString(kSetOlePath, app.m_oleFolder);
  if (CDrawTool::s_nCurrentShape == 19) CDrawTool::s_nCurrentShape = 0;
}

}  // namespace

void CTavikView::InsertPictureFile(const fs::path& file) {
  plat::WaitCursor wait;
  auto picture = std::make_unique<CDrawImageObj>(plat::Rect{0, 0, 100, 100});
  // A file that is no picture file (a folder, a pipe, a device, one past the bound) is refused
  // with its name and why; one no image reader can decode would leave an empty object behind.
  std::error_code unreadable;
  if (picture->LoadImageFile(file, &unreadable) == 0 && plat::IsReadRefusal(unreadable)) {
    plat::MessageBox(this, CDrawImageObj::PictureRefusalText(file, unreadable), {},
                     plat::MB_OK | plat::MB_ICONEXCLAMATION);
    return;
  }
  if (picture->m_pictureBytes.empty() || !plat::DecodePicture(picture->m_pictureBytes)) {
    plat::MessageBoxById(kMsgCreateFailed, plat::MB_OK | plat::MB_ICONEXCLAMATION, this);
    return;
  }
  BeginUndoStep();
  EndUndoStep(true);
  CFrame* added = m_pDoc->AddObject(std::move(picture));
  m_pDoc->SetModifiedFlag(true);
  ScrollToDevicePos(0, 0);
  Select(added, false, false);
  InvalidateAll();
}

void CTavikView::OnInsertClipArt() {
  if (m_pDoc == nullptr) return;
  CTavikApp& app = theApp();
  const CurrentFolderKeeper kept;
  EnterInsertionFolder(app);
  // The program's own illustrations first, else where the last insert found its file.
  std::u16string start = CTavikApp::GetModuleFolder() + u"Illust";
  if (!MakeCurrent(start)) start = MakeCurrent(app.m_oleFolder) ? app.m_oleFolder : std::u16string();
  kept.Restore();
  const plat::FileDialogResult chosen =
      AskForFile(this, IDS_ILLUSTRATION_TITLE, JoinedStrings(IDS_PICTURE_FILTER_FIRST, IDS_PICTURE_FILTER_LAST), start);
  if (!chosen.ok || chosen.files.empty()) return;
  const fs::path file = plat::ToFileSystemPath(chosen.files.front());
  TakeChosenFile(ID_INSERT_CLIP_ART, file, kept);
  InsertPictureFile(file);
}

void CTavikView::OnInsertImage() {
  if (m_pDoc == nullptr) return;
  CTavikApp& app = theApp();
  const CurrentFolderKeeper kept;
  EnterInsertionFolder(app);
  const plat::FileDialogResult chosen =
      AskForFile(this, IDS_SELECT_IMAGE, JoinedStrings(IDS_PICTURE_FILTER_FIRST, IDS_PICTURE_FILTER_LAST), app.m_oleFolder);
  if (!chosen.ok || chosen.files.empty()) return;
  const fs::path file = plat::ToFileSystemPath(chosen.files.front());
  TakeChosenFile(ID_INSERT_IMAGE, file, kept);
  InsertPictureFile(file);
}

// No program on this system can embed an office document, so the embedding fails as it does for a
// file whose type has no server: the label stays as it was.
void CTavikView::OnInsertDocument() {
  if (m_pDoc == nullptr) return;
  CTavikApp& app = theApp();
  const CurrentFolderKeeper kept;
  EnterInsertionFolder(app);
  const plat::FileDialogResult chosen = AskForFile(
      this, IDS_SELECT_DOCUMENT, JoinedStrings(IDS_DOCUMENT_FILTER_FIRST, IDS_DOCUMENT_FILTER_LAST), app.m_oleFolder);
  if (!chosen.ok || chosen.files.empty()) return;
  TakeChosenFile(ID_INSERT_DOCUMENT, plat::ToFileSystemPath(chosen.files.front()), kept);
  plat::MessageBoxById(kMsgCreateFailed, plat::MB_OK | plat::MB_ICONEXCLAMATION, this);
}

bool CTavikView::LabelPrints() const { return m_pDoc != nullptr && (m_pDoc->m_outputMode & 5) != 0; }

void CTavikView::OnUpdateInsertClipArt(plat::CmdUI& ui) { ui.Enable(LabelPrints()); }
void CTavikView::OnUpdateInsertImage(plat::CmdUI& ui) { ui.Enable(LabelPrints()); }
// Greyed: nothing here can serve an embedded document.
void CTavikView::OnUpdateInsertDocument(plat::CmdUI& ui) { ui.Enable(false); }

// The drop-down parents open their lists; they do nothing themselves.
void CTavikView::OnImportMenu() {}
void CTavikView::OnUpdateImportMenu(plat::CmdUI& ui) { ui.Enable(LabelPrints()); }
void CTavikView::OnInsertNewObjectMenu() {}
void CTavikView::OnUpdateInsertNewObjectMenu(plat::CmdUI& ui) { ui.Enable(LabelPrints()); }
void CTavikView::OnEditAutoPlace() {}
void CTavikView::OnUpdateEditAutoPlace(plat::CmdUI& ui) { ui.Enable(m_selection.size() == 1); }

// Escape closes an embedded object active in place; no embedded object is ever activated here,
// so there is nothing to close.
void CTavikView::OnCancelEditInPlace() {}

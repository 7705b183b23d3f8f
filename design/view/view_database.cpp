// The layout view's database link: Connect, Change and Disconnect of the data file, the data file
// of a template taken and saved beside it, the record grid window's messages, the reopening of a
// linked label, and the drop menu's commands that paste dropped fields as linked objects.

#include <fstream>

#include "design/database/csv_dlg.h"
#include "design/database/excel_facade.h"
#include "design/document/object_traits.h"
#include "design/shell/setting_table.h"
#include "design/shell/tavik_app.h"
#include "design/view/tavik_view.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/system/atomic_file.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/message_box.h"
#include "platform/ui/wait_cursor.h"

namespace {

constexpr unsigned kSelectTitle = 34154;
constexpr unsigned kFilterWithWorkbooks = 34155;
constexpr unsigned kMsgOpenError = 34146;
constexpr unsigned kMsgDisconnects = 34156;
constexpr std::size_t kLinkFileChars = 255;

std::u16string FolderOf(const std::filesystem::path& path) {
  std::u16string folder = plat::FromUtf8(path.parent_path().string());
  if (!folder.empty() && folder.back() != u'/') folder += u'/';
  return folder;
}

std::u16string FileFolder() {
  std::u16string folder;
  theApp().GetRegString(kSetFilePath, &folder);
  std::error_code ec;
  if (!folder.empty() && !std::filesystem::is_directory(plat::ToFileSystemPath(folder), ec)) folder.clear();
  return folder;
}

// The label stores at most 255 characters of its data file's path: a longer one could not be
// reopened, so it is refused with the open error naming it.
bool FitsLinkFile(plat::Window* owner, const std::u16string& path) {
  if (path.size() <= kLinkFileChars) return true;
  plat::MessageBox(owner, CTavikApp::LoadStringRes(kMsgOpenError) + u"\n" + path, {}, plat::MB_OK | plat::MB_ICONEXCLAMATION);
  return false;
}

bool IsWorkbook(const std::filesystem::path& path) {
  const std::u16string ext = plat::FromUtf8(path.extension().string());
  return plat::EqualsNoCase(ext, u".xls") || plat::EqualsNoCase(ext, u".xlsx");
}

}  // namespace

CCsvDlg* CTavikView::GetRecordGrid() const { return m_pCsvDlg.get(); }

void CTavikView::OpenRecordGrid(const std::filesystem::path& path, const std::u16string& sheet) {
  ReleaseRecordGrid();
  m_pCsvDlg = std::make_unique<CCsvDlg>();
  m_pCsvDlg->m_strFilePath = path;
  m_pCsvDlg->m_strSheetName = sheet;
  m_pCsvDlg->m_pView = this;
  // The window loads its file once it is shown (or at once, hidden, when printing from the shell).
  m_pCsvDlg->Create(nullptr);
}

void CTavikView::ReleaseRecordGrid() {
  if (!m_pCsvDlg) return;
  // The grid may be inside one of its own handlers (a failed load tells the view from there): it is
  // hidden now and destroyed once the message loop comes back here.
  m_pCsvDlg->ShowWindow(plat::SW_HIDE);
  m_retiredCsvDlgs.push_back(std::move(m_pCsvDlg));
  PostMessage(WM_RELEASE_RECORD_GRID);
}

std::intptr_t CTavikView::OnReleaseRecordGrid(std::uintptr_t, std::intptr_t) {
  m_retiredCsvDlgs.clear();
  return 0;
}

bool CTavikView::IsRecordGridOpen() const { return m_pCsvDlg != nullptr; }

std::optional<std::u16string> CTavikView::GetRecordFieldValue(int row, std::u16string_view field, int* found) const {
  if (!m_pCsvDlg) return std::nullopt;
  return m_pCsvDlg->GetFieldValue(row, field, found);
}

std::u16string CTavikView::GetRecordFieldNameList() const { return m_pCsvDlg ? m_pCsvDlg->GetFieldNameList() : u""; }

void CTavikView::CloseRecordGrid() {
  ReleaseRecordGrid();
  if (m_pDoc != nullptr) {
    m_pDoc->ClearLinkInfo();
    m_pDoc->SetModifiedFlag(true);
  }
}

std::intptr_t CTavikView::OnCloseDatabase(std::uintptr_t, std::intptr_t) {
  if (m_pCsvDlg) CloseRecordGrid();
  return 0;
}

// New record values: the objects that show them take them and are laid out again. No undo step:
// a linked object shows the current record again whenever it is laid out, an undo included, so
// the step would give nothing back.
std::intptr_t CTavikView::OnRecordChanged(std::uintptr_t, std::intptr_t) {
  if (m_pDoc == nullptr) return 0;
  bool changed = false;
  for (const auto& obj : m_pDoc->GetObjects()) changed = obj->ApplyLinkData() != 0 || changed;
  if (changed) {
    for (const auto& obj : m_pDoc->GetObjects()) obj->RecalcLayout();
    UpdateSizeIndicator(m_selection, false);
    MarkDirty();
  }
  m_pDoc->SetModifiedFlag(true);
  return 0;
}

bool CTavikView::IsRecordGridModified() const { return m_pCsvDlg != nullptr && m_pCsvDlg->m_bModified; }

bool CTavikView::SaveRecordGridAs() { return m_pCsvDlg != nullptr && m_pCsvDlg->SaveDatabaseAs(); }

void CTavikView::RefreshRecordGridUi() {
  if (m_pCsvDlg && m_pCsvDlg->IsWindowVisible() && !m_pCsvDlg->IsIconic()) m_pCsvDlg->SendMessage(WM_REFRESH_GRID_UI);
}

// The linked data file of an opened label: the grid shows it, with the stored sheet, without asking.
void CTavikView::SyncRecordGridWithDocument() {
  if (m_pDoc == nullptr) return;
  if (m_pDoc->m_linkFile.empty()) {
    ReleaseRecordGrid();
    return;
  }
  const std::filesystem::path path = plat::ToFileSystemPath(m_pDoc->m_linkFile);
  if (m_pCsvDlg) {
    m_pCsvDlg->m_strSheetName = m_pDoc->m_linkKey;
    if (m_pCsvDlg->LoadDatabaseFile(path) && m_pCsvDlg) {
      m_pCsvDlg->m_strFilePath = path;
      m_pCsvDlg->ShowWindow(plat::SW_RESTORE);
    } else if (m_pCsvDlg && m_pCsvDlg->m_bLoadCancelled) {
      // The records shown belong to another label: a stopped load ends as a failed one.
      m_pCsvDlg->FailLoad(true);
    }
    return;
  }
  OpenRecordGrid(path, m_pDoc->m_linkKey);
}

// --- Connect, Change, Disconnect ---

void CTavikView::OnDbConnect() {
  CTavikApp& app = theApp();
  CExcelFacade excel;
  plat::FileDialogRequest request;
  request.title = CTavikApp::LoadStringRes(kSelectTitle);
  request.filter = CTavikApp::LoadStringRes(kFilterWithWorkbooks);
  request.initialFolder = FileFolder();
  request.fileMustExist = true;
  request.owner = this;
  const plat::FileDialogResult chosen = plat::RunFileDialog(request);
  if (!chosen.ok || chosen.files.empty()) return;
  if (!FitsLinkFile(this, chosen.files.front())) return;
  const std::filesystem::path path = plat::ToFileSystemPath(chosen.files.front());
  app.m_commandLog.Write(ID_DB_CONNECT, plat::FromUtf8(path.filename().string()));
  if (m_pDoc != nullptr) {
    // The record row stays: the load keeps it when the file has that row.
    m_pDoc->m_linkKey.clear();
    m_pDoc->m_linkFile = chosen.files.front();
    m_pDoc->ClearUndoHistory();
    m_pDoc->SetModifiedFlag(true);
  }
  OpenRecordGrid(path, {});
  app.SetRegString(kSetFilePath, FolderOf(path));
}

void CTavikView::OnUpdateDbConnect(plat::CmdUI& ui) { ui.Enable(m_pCsvDlg == nullptr); }

void CTavikView::OnDbChange() {
  if (!m_pCsvDlg || m_pDoc == nullptr || !m_pDoc->SaveModifiedDatabase()) return;
  const std::filesystem::path current = plat::ToFileSystemPath(m_pDoc->m_linkFile);
  const bool wasWorkbook = IsWorkbook(current);
  CExcelFacade excel;
  plat::FileDialogRequest request;
  request.title = CTavikApp::LoadStringRes(kSelectTitle);
  request.filter = CTavikApp::LoadStringRes(kFilterWithWorkbooks);
  request.defaultExtension = u"csv";
  request.fileName = plat::FromUtf8(current.stem().string()) + u".csv";
  request.initialFolder = FolderOf(current);
  request.fileMustExist = true;
  request.owner = this;
  const plat::FileDialogResult chosen = plat::RunFileDialog(request);
  if (!chosen.ok || chosen.files.empty() || !m_pCsvDlg || !FitsLinkFile(this, chosen.files.front())) return;
  const std::filesystem::path path = plat::ToFileSystemPath(chosen.files.front());
  m_pCsvDlg->ShowWindow(plat::SW_RESTORE);
  theApp().m_commandLog.Write(ID_DB_CHANGE, plat::FromUtf8(path.filename().string()));
  if (path == m_pCsvDlg->m_strFilePath && !wasWorkbook) return;
  const std::u16string previousSheet = m_pCsvDlg->m_strSheetName;
  m_pCsvDlg->m_strSheetName.clear();
  // A file that does not load closes the grid and drops the link (the grid's failure path).
  if (m_pCsvDlg->LoadDatabaseFile(path) && m_pCsvDlg) {
    m_pCsvDlg->m_strFilePath = path;
    m_pDoc->m_linkFile = chosen.files.front();
    m_pDoc->m_linkKey = m_pCsvDlg->m_strSheetName.substr(0, 31);
  } else if (m_pCsvDlg && m_pCsvDlg->m_bLoadCancelled) {
    // Stopped by the user: the label keeps its link and the grid the records it showed.
    m_pCsvDlg->m_strSheetName = previousSheet;
    return;
  }
  m_pDoc->ClearUndoHistory();
  m_pDoc->SetModifiedFlag(true);
}

void CTavikView::OnUpdateDbChange(plat::CmdUI& ui) { ui.Enable(m_pCsvDlg != nullptr); }

void CTavikView::OnDbOffline() {
  theApp().m_commandLog.Write(ID_DB_OFFLINE, u"");
  if (!m_pCsvDlg || m_pDoc == nullptr || !m_pDoc->SaveModifiedDatabase()) return;
  ReleaseRecordGrid();
  m_pDoc->ClearLinkInfo();
  m_pDoc->ClearUndoHistory();
  m_pDoc->SetModifiedFlag(true);
}

void CTavikView::OnUpdateDbOffline(plat::CmdUI& ui) { ui.Enable(m_pCsvDlg != nullptr); }

void CTavikView::OnDbMenu() {}

// --- the data file of a template ---

void CTavikView::LinkDatabaseFile(const std::filesystem::path& dataFile) {
  if (m_pDoc == nullptr) return;
  CExcelFacade excel;
  plat::FileDialogRequest request;
  request.save = true;
  request.filter = CTavikApp::LoadStringRes(kFilterWithWorkbooks);
  request.defaultExtension = u"csv";
  request.fileName = plat::FromUtf8(dataFile.filename().string());
  request.initialFolder = FileFolder();
  request.overwritePrompt = true;
  request.fileMustExist = false;
  request.owner = this;
  const plat::FileDialogResult chosen = plat::RunFileDialog(request);
  if (!chosen.ok || chosen.files.empty()) {
    plat::MessageBox(this, CTavikApp::LoadStringRes(kMsgDisconnects), {}, plat::MB_OK | plat::MB_ICONWARNING);
    m_pDoc->ClearLinkInfo();
    return;
  }
  if (!FitsLinkFile(this, chosen.files.front())) {
    m_pDoc->ClearLinkInfo();
    return;
  }
  const std::filesystem::path target = plat::ToFileSystemPath(chosen.files.front());
  // The copy is read whole and written through a temporary file: choosing the source itself, or a
  // failed write, loses nothing.
  std::string bytes;
  std::error_code ec = plat::ReadRegularFile(dataFile, bytes);
  if (!ec) {
    plat::WaitCursor wait;
    std::error_code same;
    if (!std::filesystem::equivalent(dataFile, target, same)) ec = plat::ReplaceFileAtomically(target, bytes);
  }
  if (ec) {
    plat::MessageBox(this, CTavikApp::LoadStringRes(kMsgOpenError) + u"\n" + chosen.files.front() + u"\n" +
                               plat::FromUtf8(ec.message()),
                     {}, plat::MB_OK | plat::MB_ICONEXCLAMATION);
    m_pDoc->ClearLinkInfo();
    return;
  }
  const std::u16string sheet = m_pDoc->m_linkKey;
  m_pDoc->m_linkFile = chosen.files.front();
  OpenRecordGrid(target, sheet);
  theApp().SetRegString(kSetFilePath, FolderOf(target));
}

bool CTavikView::SaveLinkedData(const std::filesystem::path& dataFile, int encoding) {
  if (!m_pCsvDlg) return false;
  const int keptEncoding = m_pCsvDlg->m_nEncoding;
  const bool keptTabs = m_pCsvDlg->m_bTabSeparated;
  m_pCsvDlg->m_nEncoding = encoding;
  m_pCsvDlg->m_bTabSeparated = plat::EqualsNoCase(plat::FromUtf8(dataFile.extension().string()), u".txt");
  const bool saved = m_pCsvDlg->SaveTextFile(dataFile);
  m_pCsvDlg->m_nEncoding = keptEncoding;
  m_pCsvDlg->m_bTabSeparated = keptTabs;
  return saved;
}

// --- the drop menu's linked objects ---

void CTavikView::PasteDroppedKind(ObjectKind kind) {
  if (m_droppedObjects.empty() || m_pDoc == nullptr) return;
  ClearSelectionList();
  BeginUndoStep();
  std::vector<std::unique_ptr<CFrame>> copies;
  for (const auto& obj : m_droppedObjects) {
    if (IsObjectKind(obj.get(), kind)) copies.push_back(obj->CloneForUndo());
  }
  for (auto& copy : copies) AppendToSelection(m_pDoc->AddObject(std::move(copy)));
  EndUndoStep(true);
  UpdateSizeIndicator(m_selection, true);
  for (CFrame* obj : m_selection) InvalObj(obj);
  m_droppedObjects.clear();
}

void CTavikView::OnDropLinkedText() { PasteDroppedKind(ObjectKind::MergeText); }
void CTavikView::OnDropLinkedBarcode() { PasteDroppedKind(ObjectKind::BarCode); }
void CTavikView::OnDropLinkedSymbol() { PasteDroppedKind(ObjectKind::MergeSymbol); }
void CTavikView::OnDropLinkedImage() { PasteDroppedKind(ObjectKind::MergeImage); }

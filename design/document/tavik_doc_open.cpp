// Opening, creating and saving label documents: the printer model an opened file needs, the
// question before a label is discarded, and the names and errors of saving.

#include <array>
#include <cerrno>
#include <cstring>
#include <string>

#include "design/document/tavik_doc.h"
#include "design/shell/file_mapping.h"
#include "design/shell/setting_table.h"
#include "design/shell/tavik_app.h"
#include "platform/archive/archive_exception.h"
#include "platform/base/text.h"
#include "platform/system/process.h"
#include "platform/ui/ui_types.h"
#include "platform/ui/wait_cursor.h"

namespace {

// Carries a label through its life as a document, with the application's m_modelFlags and
// m_foundModels deciding whether it can be printed. Opening reads the file first, then looks for
// printers, replaces a missing model, binds the printer, and only at the end records the path.
// Both save commands go through DoSave, which settles the name and calls OnSaveDocument for the
// writing. A table shared with other instances is asked before a different file is opened or
// written, and told the new path once that has worked. The modified flag has to be settled before
// SetPathName, which builds the title from it.
constexpr std::uint32_t ID_FILE_SAVE = 57603;
constexpr std::uint32_t ID_FILE_SAVE_AS = 57604;

// Set through SetWindowTable and not deleted here, so the caller keeps it alive. Null means there
// is no table: no file then counts as open elsewhere and no path is entered.
CFileMapping* g_windowTable = nullptr;

// The order in which a new document picks an installed model when its own has no printer.
constexpr std::array<int, 34> kNewDocumentModelOrder = {25, 24, 32, 16, 29, 23, 22, 35, 34, 33, 31, 30,
                                                        28, 27, 26, 21, 20, 17, 18, 19, 13, 12, 11, 8,
                                                        7,  6,  5,  10, 4,  9,  1,  3,  2,  0};

constexpr unsigned kTaskWarning = plat::MB_OK | plat::MB_ICONEXCLAMATION | plat::MB_TASKMODAL;

std::u16string FileErrorText(std::uint32_t id, const std::filesystem::path& path, const std::string& reason) {
  return CTavikApp::LoadStringRes(id) + u"\n" + plat::FromUtf8(path.string()) + u"\n" + plat::FromUtf8(reason);
}

// Only a file that ends too early gets a reason of its own; every other cause shares the second
// sentence.
std::string ReasonOf(const plat::ArchiveException& e) {
  return e.cause() == plat::ArchiveCause::endOfFile ? "The file ends before the label does."
                                                    : "The file is no label file of a known version, or it is damaged.";
}

bool ListedByAnotherInstance(const std::filesystem::path& path) {
  return g_windowTable != nullptr && g_windowTable->FindPath(plat::FromUtf8(path.string()));
}

}  // namespace

void CTavikDoc::SetWindowTable(CFileMapping* table) { g_windowTable = table; }

bool CTavikDoc::IsOpenInAnotherInstance(const std::filesystem::path& path) { return ListedByAnotherInstance(path); }

// The dynamic type picks the text: an archive error gives a sentence from ReasonOf, a file error
// the system's text for its error number, and anything else its own what().
void CTavikDoc::ShowOpenFailed(const std::filesystem::path& path, const std::exception& e) {
  std::string reason = e.what();
  if (const auto* archive = dynamic_cast<const plat::ArchiveException*>(&e)) reason = ReasonOf(*archive);
  else if (const auto* file = dynamic_cast<const plat::FileException*>(&e)) reason = std::strerror(file->error());
  ShowMessage(kMsgOpenFailed, plat::MB_OK | plat::MB_ICONEXCLAMATION, FileErrorText(kMsgOpenFailed, path, reason));
}

// The title is the file name, with " *" added if the document is modified at this moment; a later
// change of the flag does not pass through here.
void CTavikDoc::SetPathName(const std::filesystem::path& path, bool addToRecent) {
  m_strPathName = path;
  m_strTitle = plat::FromUtf8(path.filename().string()) + (m_bModified ? u" *" : u"");
  if (CDocumentFrame* frame = GetMainFrame()) {
    frame->OnUpdateFrameTitle(m_strTitle);
    if (addToRecent) frame->AddToRecentFileList(path);
  }
}

void CTavikDoc::ResetForNewDocument() {
  // The views hold selected objects by pointer, so they let go of them before the object lists are
  // emptied.
  for (CDocumentView* view : m_views) {
    for (CFrame* obj : view->GetSelection()) view->Deselect(obj);
  }
  m_objects.clear();
  m_printObjects.clear();
  m_oleItems.clear();
  m_unitFactor = 1;
  m_scalePercent = 100;
  UpdatePageUnits();
  m_zoom = 100;
  m_gridPitch = 50;
  m_gridVisible = 1;
  m_gridSnap = 0;
  ClearUndoHistory();
  ClearLinkInfo();
  m_stripCount = 2;
  m_colorAdjust.fill(0);
}

// Keeps the current model if its printer is installed, and otherwise takes the first installed one
// in the order above. The result is true even if none is found; the exit is then posted and the
// rest of the setup still runs.
bool CTavikDoc::OnNewDocument() {
  CTavikApp& app = theApp();
  ResetForNewDocument();
  m_strPathName.clear();
  m_bModified = false;
  m_strTitle = u"Untitled";
  app.m_foundModels = app.DiscoverPrinters();
  if ((app.m_modelFlags & app.m_foundModels) == 0) {
    // Kept because the flag word is overwritten before the printer is bound, and the binding takes
    // both the old and the new model.
    const ModelFlags previous = app.m_modelFlags;
    bool found = false;
    for (int bit : kNewDocumentModelOrder) {
      if (app.m_foundModels & (ModelFlags{1} << bit)) {
        app.m_modelFlags = ModelFlags{1} << bit;
        app.BindModelPrinter(previous, app.m_modelFlags);
        found = true;
        break;
      }
    }
    if (!found) {
      ShowMessage(kMsgNoDriver, kTaskWarning);
      if (CDocumentFrame* frame = GetMainFrame()) frame->PostAppExit();
    }
  }
  m_drawPass = 0;
  SetModifiedFlag(false);
  for (CDocumentView* view : m_views) view->ResetToPage(m_zoom);
  for (CDocumentView* view : m_views) view->SyncRecordGridWithDocument();
  // Cleared once more after the views were reset and synchronised, so the new label starts with an
  // empty history whatever those calls did.
  ClearUndoHistory();
  if (CDocumentFrame* frame = GetMainFrame()) frame->OnUpdateFrameTitle(m_strTitle);
  return true;
}

bool CTavikDoc::OnOpenDocument(const std::filesystem::path& path) {
  CTavikApp& app = theApp();
  // The document's own path is let through, so the file already open here can be read again.
  if (path != m_strPathName && ListedByAnotherInstance(path)) {
    ShowMessage(kMsgNowEditing, kTaskWarning);
    return false;
  }
  // Taken before the reading, which brings in the file's model; BindModelPrinter further down
  // needs both.
  const ModelFlags previousModel = app.m_modelFlags;
  // Reading is all or nothing, so the open record grid is closed only once the file has been
  // taken; its closing clears the link, which then comes from the file.
  try {
    // Over the reading only (writing too, below): a failure's message comes with the usual cursor.
    plat::WaitCursor wait;
    LoadFromFile(path);
  } catch (const plat::ArchiveException& e) {
    ShowOpenFailed(path, e);
    return false;
  } catch (const plat::FileException& e) {
    ShowOpenFailed(path, e);
    return false;
  }
  // The values the file has just set, held while the grids close and put back straight afterwards.
  const auto row = m_recordRow;
  const auto linkFile = m_linkFile;
  const auto linkKey = m_linkKey;
  for (CDocumentView* view : m_views) {
    if (view->IsLayoutView() && view->IsRecordGridOpen()) view->CloseRecordGrid();
  }
  m_recordRow = row;
  m_linkFile = linkFile;
  m_linkKey = linkKey;
  // Has to come before ReplaceModelForFile, which sets the flag again: a label moved to another
  // model then opens as modified, and its title gets the " *".
  SetModifiedFlag(false);

  UpdatePageUnits();
  for (CDocumentView* view : m_views) view->ResetToPage(m_zoom);

  app.m_foundModels = app.DiscoverPrinters();
  // Shared end for both ways of having no usable printer. The label has already been read by then;
  // the open still counts as failed and the program is asked to exit.
  const auto exitForNoDriver = [this] {
    UpdateAllViews(nullptr);
    ShowMessage(kMsgNoDriver, kTaskWarning);
    if (CDocumentFrame* frame = GetMainFrame()) frame->PostAppExit();
    return false;
  };
  if (app.m_foundModels == 0) return exitForNoDriver();
  // No bit in common means the file's model has no printer. The user is told first, and a second
  // message follows if no candidate is installed either.
  if ((app.m_modelFlags & app.m_foundModels) == 0) {
    UpdateAllViews(nullptr);
    ShowMessage(kMsgDriverMissing, kTaskWarning);
    if (!ReplaceModelForFile()) return exitForNoDriver();
  }
  // Waits until the model is final, so a replaced model is bound and not the one from the file.
  if (app.m_hDevMode) app.BindModelPrinter(previousModel, app.m_modelFlags);
  app.PrintersDiscovered = 1;
  ClearUndoHistory();
  // No return with false follows, so a file that was refused is never entered as this instance's
  // own.
  if (g_windowTable != nullptr) g_windowTable->SetOwnPath(plat::FromUtf8(path.string()));
  AlignColorsWithModel();
  // Matters for files whose model was found, since a replacement has already set the layout mode
  // to 0.
  if ((app.m_modelFlags & (Flag(ModelBit::ZK2A2) | Flag(ModelBit::ZK3A2))) && m_layoutMode == 2) m_layoutMode = 0;
  SetPathName(path);
  for (CDocumentView* view : m_views) view->SyncRecordGridWithDocument();
  return true;
}

bool CTavikDoc::OnUpdateFileSave() const {
  const CDocumentFrame* frame = GetMainFrame();
  const CDocumentView* view = frame != nullptr ? frame->GetActiveView() : nullptr;
  return view != nullptr && view->IsLayoutView();
}

// Yes discards the changes without saving; clearing the flag keeps a later call from asking about
// them again. Any other answer gives false, which tells the caller to stop.
bool CTavikDoc::SaveModified() {
  if (!m_bModified) return SaveModifiedDatabase();
  if (ShowMessage(kMsgDiscardLabel, plat::MB_YESNO | plat::MB_ICONEXCLAMATION) != plat::IDYES) return false;
  SetModifiedFlag(false);
  return true;
}

// "/d.lcb/tag.lcb" keeps its folder, loses the ending of the name and gets the default extension.
// With no slash, npos + 1 wraps to 0 and the whole text is the name.
std::u16string CTavikDoc::MakeSaveName(std::u16string name) {
  // Only the file's own name: a folder may carry any name.
  const std::size_t nameAt = name.find_last_of(u'/') + 1;
  // Searching again from the start of the name also catches an ending that an erasure has just
  // joined together: "t.l.lcbcb" becomes "t.lcb" and then "t".
  for (std::size_t at; (at = name.find(u".lcb", nameAt)) != std::u16string::npos;) name.erase(at, 4);
  // The length test keeps the subtraction below from wrapping on short names and the comparison
  // from reaching into the folder.
  const bool hasExtension = name.size() - nameAt >= kDefaultExtension.size() &&
                            plat::EqualsNoCase(std::u16string_view(name).substr(name.size() - kDefaultExtension.size()),
                                               kDefaultExtension);
  if (!hasExtension) name += kDefaultExtension;
  return name;
}

// An empty name asks the user for one. With `replace` the document takes over the new path;
// without it the label is written there and the document keeps its old path.
bool CTavikDoc::DoSave(std::u16string name, bool replace) {
  if (name.empty()) {
    std::u16string proposed = plat::FromUtf8(m_strPathName.string());
    if (replace && proposed.empty()) {
      // Cutting at the first of these characters removes the " *" of a modified label, but also
      // shortens "My tag" to "My".
      proposed = m_strTitle.substr(0, m_strTitle.find_first_of(u" *:/\\"));
      proposed += kDefaultExtension;
      // The prompt starts in the folder of the last save; before the first, in the user's
      // documents, never wherever the program happened to be started.
      std::u16string folder;
      theApp().GetRegString(kSetFilePath, &folder);
      const std::filesystem::path start = folder.empty() ? plat::DocumentsFolder() : std::filesystem::path(plat::ToUtf8(folder));
      if (!start.empty()) proposed = plat::FromUtf8((start / plat::ToUtf8(proposed)).string());
    }
    CDocumentFrame* frame = GetMainFrame();
    const std::filesystem::path chosen =
        frame != nullptr ? frame->PromptSaveFileName(plat::ToUtf8(proposed), !replace) : std::filesystem::path();
    // Also taken when there is no frame to show the prompt.
    if (chosen.empty()) return false;
    name = plat::FromUtf8(chosen.string());
  }
  // The name may change here even after the prompt, so the checks and the writing below use the
  // target and not what was typed.
  const std::filesystem::path target = plat::ToUtf8(MakeSaveName(std::move(name)));
  if (target != m_strPathName && ListedByAnotherInstance(target)) {
    ShowMessage(kMsgNowEditing, kTaskWarning);
    return false;
  }
  // On failure the path, title and table entry stay as they were. On success the modified flag is
  // already cleared, so SetPathName writes the title without " *".
  if (!OnSaveDocument(target)) return false;
  if (replace) {
    SetPathName(target);
    if (g_windowTable != nullptr) g_windowTable->SetOwnPath(plat::FromUtf8(target.string()));
  }
  return true;
}

bool CTavikDoc::OnSaveDocument(const std::filesystem::path& path) {
  // The rename of an atomic save would pass over a file the user made read-only.
  if (std::filesystem::exists(path) && !plat::MayWrite(path)) {
    ShowMessage(kMsgSaveFailed, plat::MB_OK | plat::MB_ICONEXCLAMATION,
                FileErrorText(kMsgSaveFailed, path, std::strerror(errno)));
    return false;
  }
  try {
    plat::WaitCursor wait;
    SaveToFile(path);
  } catch (const plat::FileException& e) {
    ShowMessage(kMsgSaveFailed, plat::MB_OK | plat::MB_ICONEXCLAMATION,
                FileErrorText(kMsgSaveFailed, path, std::strerror(e.error())));
    return false;
  } catch (const plat::ArchiveException& e) {
    ShowMessage(kMsgSaveFailed, plat::MB_OK | plat::MB_ICONEXCLAMATION, FileErrorText(kMsgSaveFailed, path, e.what()));
    return false;
  }
  // Reached only when the writing has finished; after an error the label still counts as modified.
  SetModifiedFlag(false);
  return true;
}

// Runs before the save, so a label opened from one of these files is written beside it under the
// default extension. Case is ignored, and a document without a path has no extension to match. The
// recent list is left alone, as nothing has been written under the new name yet.
void CTavikDoc::ReplaceTemplateExtension() {
  const std::u16string extension = plat::FromUtf8(m_strPathName.extension().string());
  for (std::u16string_view old : {u".lcb", u".lsb", u".lgb"}) {
    if (plat::EqualsNoCase(extension, old)) {
      std::filesystem::path renamed = m_strPathName;
      renamed.replace_extension(plat::ToUtf8(kDefaultExtension));
      SetPathName(renamed, false);
      return;
    }
  }
}

bool CTavikDoc::OnFileSave() {
  ReplaceTemplateExtension();
  theApp().m_commandLog.Write(ID_FILE_SAVE, u"");
  // A document that has no file yet is saved under a name the user gives.
  if (!DoSave(plat::FromUtf8(m_strPathName.string()), true)) return false;
  // The label is saved whatever the answer about the grid's data.
  SaveModifiedDatabase();
  return true;
}

bool CTavikDoc::OnFileSaveAs() {
  CTavikApp& app = theApp();
  app.m_commandLog.Write(ID_FILE_SAVE_AS, u"");
  ReplaceTemplateExtension();
  // The empty name makes DoSave prompt even if the document has a path, which then serves as the
  // proposal.
  if (!DoSave({}, true)) return false;
  SaveModifiedDatabase();
  // After a successful save m_strPathName is the new target, so this is the folder where DoSave
  // starts the prompt for a label without a file.
  app.SetRegString(kSetFilePath, plat::FromUtf8(m_strPathName.parent_path().string()));
  return true;
}

// The library's dialogs and the group and symbol lists they share.

#include "symbolfile/symbol_dialogs.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/system/mount_table.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"
#include "platform/ui/paint_surface.h"
#include "symbolfile/save_names.h"
#include "symbolfile/symbol_file.h"
#include "symbolfile/symbol_preview.h"
#include "symbolfile/tvsymbolrw_app.h"

namespace tvsymbolrw {
namespace fs = std::filesystem;
namespace {

// Runs the modal dialogs that pick a source, make a group, save a symbol and browse for one. The
// save and browse dialogs share SymbolLists: the caller sets the card flag and base folder before
// DoModal, OnInitDialog fills the lists, and the handlers keep the group folder and selected file
// in step with the controls. Groups are filled before symbols, since the symbol list takes its
// folder from the current group. OnOK leaves the result in members that the caller reads after
// IDOK. The browse dialog also owns a preview symbol, which is loaded during painting.
constexpr unsigned IDS_TRASH_SYMBOL = 151;
constexpr unsigned IDS_TRASH_GROUP = 152;

// The name part of a file name (without folder and extension).
std::u16string NamePart(std::u16string_view fileName) { return plat::SplitPath(fileName).name; }

// Moves a file or folder to the trash once the user agrees, as the desktop's file manager would.
bool TrashWithConsent(unsigned questionId, std::u16string_view shownName, std::u16string_view pathText) {
  const std::u16string question = plat::Format(CTvSymbolRWApp::Instance().String(questionId), shownName);
  if (plat::MessageBox(nullptr, question, u"TavikScan", plat::MB_YESNO | plat::MB_ICONQUESTION) != plat::IDYES) return false;
  std::error_code error;
  // False stands for a declined question as well as a failed move, so callers refresh their lists
  // only on true. The failed move alone shows a message.
  if (plat::MoveToTrash(SymbolPath(pathText), error)) return true;
  plat::MessageBox(nullptr, plat::FromUtf8(error.message()), u"TavikScan", plat::MB_OK | plat::MB_ICONSTOP);
  return false;
}

}  // namespace

// --- hard disk or memory card ---

bool SourceChoiceDialog::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  // m_source is added to the first button's id: 0 checks the hard disk and 1 the card, which needs
  // IDC_CARD to follow IDC_HARD_DISK directly.
  CheckRadioButton(IDC_HARD_DISK, IDC_CARD, IDC_HARD_DISK + unsigned(m_source));
  return true;
}

void SourceChoiceDialog::OnOK() {
  m_source = IsDlgButtonChecked(IDC_CARD) ? 1 : 0;
  EndDialog(plat::IDOK);
}

// --- group and symbol lists ---

plat::ComboBox* SymbolLists::Groups() const { return dialog_.Item<plat::ComboBox>(groupId_); }
plat::ListView* SymbolLists::Symbols() const { return dialog_.Item<plat::ListView>(listId_); }

// Gives empty text when the combo box is missing or has no selection; callers take that as "no
// group".
std::u16string SymbolLists::GroupText() const {
  plat::ComboBox* groups = Groups();
  const int chosen = groups ? groups->GetCurSel() : -1;
  return chosen >= 0 ? groups->GetLBText(chosen) : std::u16string();
}

// Base /sym with group A gives /sym/A/. With no group chosen the result is /sym/, the base itself,
// so FillSymbolList tests the group text before using it.
std::u16string SymbolLists::GroupFolder() const { return WithSeparator(WithSeparator(m_base) + GroupText()); }

void SymbolLists::AddNameColumn() {
  // One column of names, inside the list's frame so that no sideways scroll bar shows.
  if (plat::ListView* list = Symbols()) list->InsertColumn(0, u"", std::max(list->GetClientRect().Width() - 4, 10));
}

// Lists the subfolders of m_base, or on a card just its root, and selects one: the group named by
// select if it was found, otherwise the one remembered in the settings, otherwise the first.
// m_groupFolder follows the selection and is empty when there are no groups.
void SymbolLists::FillGroupList(const std::u16string* select) {
  plat::ComboBox* groups = Groups();
  if (groups == nullptr) return;
  groups->ResetContent();
  if (m_card) {
    groups->SetCurSel(groups->AddString(m_base));
    m_groupFolder = m_base;
    return;
  }
  std::error_code ec;
  int found = -1;
  // Errors land in ec instead of being thrown: a missing base folder gives an empty list, and a
  // failed step ends the loop with the groups found so far.
  for (fs::directory_iterator it(SymbolPath(WithSeparator(m_base)), ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (!it->is_directory(typeError)) continue;
    const std::u16string name = plat::FromFileSystemPath(it->path().filename());
    const int index = groups->AddString(name);
    if (select != nullptr && found < 0 && plat::EqualsNoCase(name, *select)) found = index;
  }
  int chosen = 0;
  const std::u16string last = CTvSymbolRWApp::Instance().GetRegString(kSettingSymbolDir);
  for (int i = 0; i < groups->GetCount(); ++i)
    if (plat::EqualsNoCase(groups->GetLBText(i), last)) {
      chosen = i;
      break;
    }
  if (found >= 0) chosen = found;
  m_groupFolder.clear();
  if (groups->GetCount() > 0) {
    groups->SetCurSel(chosen);
    m_groupFolder = GroupFolder();
  }
}

void SymbolLists::FillSymbolList() {
  m_fileNames.clear();
  plat::ListView* list = Symbols();
  if (list == nullptr) return;
  list->DeleteAllItems();
  // Without a group the list stays empty; otherwise the files lying directly in the base folder
  // would show up as symbols.
  if (!m_card && GroupText().empty()) return;
  const std::u16string folder = m_card ? WithSeparator(m_base) : GroupFolder();
  std::error_code ec;
  for (fs::directory_iterator it(SymbolPath(folder), ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (it->is_directory(typeError)) continue;
    const std::u16string name = plat::FromFileSystemPath(it->path().filename());
    // The test ignores letter case, so A.PCF is listed too. m_fileNames keeps the whole file name,
    // while the list shows the name part.
    if (plat::EqualsNoCase(plat::SplitPath(name).extension, u".pcf")) m_fileNames.push_back(name);
  }
  // The list shows the names sorted, as the list control sorts them.
  std::sort(m_fileNames.begin(), m_fileNames.end(),
            [](const std::u16string& a, const std::u16string& b) { return plat::CompareNoCase(a, b) < 0; });
  for (const std::u16string& name : m_fileNames) list->InsertItem(-1, NamePart(name));
}

// --- Create Folder ---

void CFolderMake::OnOK() {
  const std::u16string name = GetDlgItemText(IDC_NAME);
  // m_path comes in as the parent folder and becomes the new folder's path only on success. After
  // a refusal it is unchanged and the dialog stays open for another try.
  unsigned refusal = CheckNewFolderName(m_path, name);
  const std::u16string path = WithSeparator(m_path) + name;
  std::error_code ec;
  // The library's own folder may not be there yet: it is made with the group.
  if (refusal == 0 && !fs::create_directories(SymbolPath(path), ec)) refusal = IDS_FOLDER_FAILED;
  if (refusal != 0) {
    SymbolMessage(refusal);
    GotoDlgCtrl(IDC_NAME);
    return;
  }
  m_path = path;
  EndDialog(plat::IDOK);
}

// --- Save Symbol ---

CSymbolSave2::CSymbolSave2(plat::Window* parent) : plat::Dialog(IDD, parent), m_lists(*this, IDC_GROUPS, IDC_SYMBOLS) {}

// The map is built on the first call and shared by all instances. It holds member function
// pointers and no state of a single dialog.
const plat::CommandMap& CSymbolSave2::GetCommandMap() const {
  static const plat::CommandMap map(&plat::Dialog::GetCommandMap(), {
      plat::on::Control(IDC_GROUPS, plat::CBN_SELCHANGE, &CSymbolSave2::OnGroupChosen),
      plat::on::Notify(IDC_SYMBOLS, plat::NM_CLICK, &CSymbolSave2::OnListClick),
      plat::on::Notify(IDC_SYMBOLS, plat::NM_DBLCLK, &CSymbolSave2::OnListDoubleClick),
      plat::on::Notify(IDC_SYMBOLS, plat::LVN_ITEMCHANGED, &CSymbolSave2::OnListSelection),
      plat::on::Control(IDC_NAME, plat::EN_CHANGE, &CSymbolSave2::OnNameTyped),
      plat::on::Control(IDC_NEW_GROUP, plat::BN_CLICKED, &CSymbolSave2::OnNewGroup),
  });
  return map;
}

bool CSymbolSave2::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  if (auto* button = GetDlgItem(IDC_NEW_GROUP)) button->EnableWindow(!m_lists.m_card);
  if (m_lists.m_card) SetDlgItemText(IDC_GROUP_LABEL, CTvSymbolRWApp::Instance().String(IDS_CARD_LOCATION));
  m_lists.AddNameColumn();
  // Results of an earlier run are cleared first, so a dialog that is shown again and cancelled
  // does not hand back an old name.
  m_fileName.clear();
  m_lists.m_groupFolder.clear();
  m_selectedFile.clear();
  m_lists.FillGroupList();
  m_lists.FillSymbolList();
  GotoDlgCtrl(IDC_NAME);
  // By dialog convention, false says that the focus has already been set, here on the name box.
  return false;
}

void CSymbolSave2::OnGroupChosen() {
  // OnOK saves into m_groupFolder, so it has to follow each change of group. The pick is dropped
  // below because it belonged to the previous group's list.
  m_lists.m_groupFolder = m_lists.m_card ? m_lists.m_base : m_lists.GroupFolder();
  m_lists.FillSymbolList();
  m_listPick = false;
  GotoDlgCtrl(IDC_SYMBOLS);
}

void CSymbolSave2::OnListClick(plat::Notification&) {
  plat::ListView* list = m_lists.Symbols();
  if (const int item = list->GetSelectedItem(); item >= 0) m_selectedFile = list->GetItemText(item, 0) + u".pcf";
  m_listPick = !m_selectedFile.empty();
}

void CSymbolSave2::OnListDoubleClick(plat::Notification& note) {
  // The click handler runs first, so that the file and the pick flag are set before OnOK tests
  // them.
  OnListClick(note);
  OnOK();
}

void CSymbolSave2::OnListSelection(plat::Notification& note) {
  plat::ListView* list = m_lists.Symbols();
  // A notice with an item below 0 means no row: the file becomes empty and the name box is blanked
  // with it.
  m_selectedFile = note.item >= 0 ? list->GetItemText(note.item, 0) + u".pcf" : std::u16string();
  // The edit's change notice clears the pick; the pick follows the name shown.
  const std::u16string name = NamePart(m_selectedFile);
  SetDlgItemText(IDC_NAME, name);
  m_listPick = !name.empty();
}

void CSymbolSave2::OnNameTyped() { m_listPick = false; }

void CSymbolSave2::OnNewGroup() {
  CFolderMake make(this);
  make.m_path = m_lists.m_base;
  if (make.DoModal() != plat::IDOK) return;
  const plat::PathParts parts = plat::SplitPath(make.m_path);
  // SplitPath cuts at a dot, so a group called v1.2 comes apart as "v1" and ".2"; joining the
  // parts restores the folder name. Passing it on makes FillGroupList select the new group ahead
  // of the remembered one.
  const std::u16string created = parts.name + parts.extension;
  m_lists.FillGroupList(&created);
  m_lists.FillSymbolList();
  m_listPick = false;
  GotoDlgCtrl(IDC_NAME);
}

void CSymbolSave2::OnOK() {
  const std::u16string text = GetDlgItemText(IDC_NAME);
  if (text.empty() && !m_listPick) {
    GotoDlgCtrl(IDC_NAME);
    return;
  }
  const std::u16string name = SymbolFileNameFor(text);
  // The text is checked as typed, without the added extension, so the 64-byte limit does not count
  // a .pcf that the user left out.
  if (const unsigned refusal = CheckTypedSymbolName(text); refusal != 0) {
    SymbolMessage(refusal);
    GotoDlgCtrl(IDC_NAME);
    return;
  }
  const std::u16string path = WithSeparator(m_lists.m_groupFolder) + name;
  std::error_code ec;
  // Declining to overwrite keeps the dialog open with no result stored. If the existence test
  // itself fails, the file counts as absent and no question is asked.
  if (fs::exists(SymbolPath(path), ec) && SymbolMessage(IDS_FILE_EXISTS, plat::MB_OKCANCEL) != plat::IDOK) return;
  m_fileName = name;
  // FillGroupList preselects this group the next time. A card save leaves the setting alone, as
  // its group text is the card's root.
  if (!m_lists.m_card) CTvSymbolRWApp::Instance().SetRegString(kSettingSymbolDir, m_lists.GroupText());
  EndDialog(plat::IDOK);
}

// --- Select Symbol ---

CTvSymbolRead::CTvSymbolRead(plat::Window* parent) : plat::Dialog(IDD, parent), m_lists(*this, IDC_GROUPS, IDC_SYMBOLS) {
  // This nulls the array pointers, so the destructor can free a preview that was never loaded.
  SymbolDataInit(&m_preview);
}

// OnOK and OnCancel may have freed the arrays already; since freeing nulls the pointers, a second
// call does nothing.
CTvSymbolRead::~CTvSymbolRead() { SymbolDataFree(&m_preview); }

const plat::CommandMap& CTvSymbolRead::GetCommandMap() const {
  static const plat::CommandMap map(&plat::Dialog::GetCommandMap(), {
      plat::on::Control(IDC_GROUPS, plat::CBN_SELCHANGE, &CTvSymbolRead::OnGroupChosen),
      plat::on::Notify(IDC_SYMBOLS, plat::LVN_ITEMCHANGED, &CTvSymbolRead::OnListSelection),
      plat::on::Notify(IDC_SYMBOLS, plat::NM_DBLCLK, &CTvSymbolRead::OnListDoubleClick),
      plat::on::Notify(IDC_SYMBOLS, plat::LVN_KEYDOWN, &CTvSymbolRead::OnListKey),
      plat::on::Command(IDC_DELETE_SYMBOL, &CTvSymbolRead::OnDeleteSymbol),
      plat::on::Command(IDC_DELETE_GROUP, &CTvSymbolRead::OnDeleteGroup),
  });
  return map;
}

bool CTvSymbolRead::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  // The base is copied out of m_folder here, because OnOK reuses that member for the chosen group.
  m_lists.m_base = m_folder;
  m_lists.m_fileNames.clear();
  m_fileName.clear();
  m_lists.m_groupFolder.clear();
  m_selectedFile.clear();
  m_reloadPreview = false;
  // Freeing must come before the init, which zeroes the pointers and would otherwise leak the
  // arrays of an earlier run.
  SymbolDataFree(&m_preview);
  SymbolDataInit(&m_preview);
  m_lists.AddNameColumn();
  if (auto* preview = Item<plat::StaticControl>(IDC_PREVIEW))
    preview->SetPainter([this](plat::PaintSurface& surface) { PaintPreview(surface); });
  m_lists.FillGroupList();
  // This is the dialog's own version, not the one in m_lists: it also selects the first row, sets
  // the buttons and marks the preview for loading.
  FillSymbolList();
  SetDlgItemText(IDC_FILE, NamePart(m_selectedFile));
  if (m_lists.m_card) {
    SetDlgItemText(IDC_GROUP_LABEL, CTvSymbolRWApp::Instance().String(IDS_CARD_LOCATION));
    if (auto* button = GetDlgItem(IDC_DELETE_GROUP)) button->EnableWindow(false);
  }
  GotoDlgCtrl(IDC_SYMBOLS);
  return false;
}

void CTvSymbolRead::ShowSelection() {
  SetDlgItemText(IDC_FILE, NamePart(m_selectedFile));
  // An empty group leaves no selected file, which disables both OK and the delete button.
  const bool any = !m_selectedFile.empty();
  if (auto* button = GetDlgItem(plat::IDOK)) button->EnableWindow(any);
  if (auto* button = GetDlgItem(IDC_DELETE_SYMBOL)) button->EnableWindow(any);
}

void CTvSymbolRead::FillSymbolList() {
  m_lists.FillSymbolList();
  // This only marks the preview as stale. PaintPreview reads the file at the next paint, so
  // several changes before that cost a single read.
  m_reloadPreview = true;
  m_selectedFile.clear();
  plat::ListView* list = m_lists.Symbols();
  if (list != nullptr && list->GetItemCount() > 0) {
    list->SelectItem(0);
    // The file is set here directly, so it does not depend on whether SelectItem sends a selection
    // notice.
    m_selectedFile = list->GetItemText(0, 0) + u".pcf";
  }
  ShowSelection();
  Invalidate();
  if (auto* preview = GetDlgItem(IDC_PREVIEW)) preview->Invalidate();
}

void CTvSymbolRead::OnGroupChosen() {
  // PaintPreview reads from m_groupFolder, so it must point to the new group before a repaint
  // loads the preview.
  m_lists.m_groupFolder = m_lists.m_card ? m_lists.m_base : m_lists.GroupFolder();
  FillSymbolList();
  GotoDlgCtrl(IDC_SYMBOLS);
}

void CTvSymbolRead::OnListSelection(plat::Notification& note) {
  plat::ListView* list = m_lists.Symbols();
  m_selectedFile = note.item >= 0 ? list->GetItemText(note.item, 0) + u".pcf" : std::u16string();
  SetDlgItemText(IDC_FILE, NamePart(m_selectedFile));
  m_reloadPreview = true;
  if (auto* preview = GetDlgItem(IDC_PREVIEW)) preview->Invalidate();
}

void CTvSymbolRead::OnListDoubleClick(plat::Notification&) { OnOK(); }

void CTvSymbolRead::OnListKey(plat::Notification& note) {
  if (note.pos == plat::VK_DELETE) OnDeleteSymbol();
}

void CTvSymbolRead::OnDeleteSymbol() {
  if (m_selectedFile.empty()) return;
  // On a card the group part is empty and WithSeparator adds no second separator: base /card and
  // file A.pcf give /card/A.pcf.
  const std::u16string path = WithSeparator(WithSeparator(m_lists.m_base) + (m_lists.m_card ? u"" : m_lists.GroupText())) + m_selectedFile;
  if (TrashWithConsent(IDS_TRASH_SYMBOL, NamePart(m_selectedFile), path)) FillSymbolList();
  GotoDlgCtrl(IDC_SYMBOLS);
}

void CTvSymbolRead::OnDeleteGroup() {
  // On a card the combo box's one entry is the card's root, which is not a group to delete.
  if (m_lists.m_card) return;
  const std::u16string group = m_lists.GroupText();
  if (group.empty()) return;
  const std::u16string path = WithSeparator(m_lists.m_base) + group;
  std::error_code ec;
  // The lists are rebuilt only once the folder is really gone, groups first, so that the symbols
  // shown belong to the newly selected group.
  if (TrashWithConsent(IDS_TRASH_GROUP, group, path) && !fs::exists(SymbolPath(path), ec)) {
    m_lists.FillGroupList();
    FillSymbolList();
  }
  GotoDlgCtrl(IDC_SYMBOLS);
}

void CTvSymbolRead::OnOK() {
  plat::ListView* list = m_lists.Symbols();
  // A double click can arrive here with no row selected; the dialog then just stays open.
  if (list == nullptr || list->GetSelectedItem() < 0) return;
  m_folder = m_lists.GroupText();
  // The setting is stored before the separator is added, because FillGroupList compares it with
  // bare folder names. The caller then gets "A/" for group A.
  if (!m_lists.m_card) CTvSymbolRWApp::Instance().SetRegString(kSettingSymbolDir, m_folder);
  m_folder = WithSeparator(m_folder);
  m_fileName = m_selectedFile;
  SymbolDataFree(&m_preview);
  EndDialog(plat::IDOK);
}

void CTvSymbolRead::OnCancel() {
  SymbolDataFree(&m_preview);
  EndDialog(plat::IDCANCEL);
}

void CTvSymbolRead::PaintPreview(plat::PaintSurface& surface) {
  if (m_reloadPreview) {
    // Cleared before the read, so a file that cannot be read is tried once and not again on every
    // repaint.
    m_reloadPreview = false;
    SymbolDataFree(&m_preview);
    // A symbol that cannot be read leaves the area white, without a message.
    if (SymbolRead(m_lists.m_groupFolder.c_str(), m_selectedFile.c_str(), &m_preview) != 1) return;
    const plat::Size size = surface.GetSize();
    // Fitting is done once per load, with the surface size of that moment; later paints draw
    // m_preview as it is.
    FitSymbolToPreview(m_preview, size.cx, size.cy);
  }
  // Freeing nulls the points but leaves count as it was, so count alone does not show whether
  // there is something to draw.
  if (m_preview.count <= 0 || m_preview.points == nullptr) return;
  surface.FillSolidRect(surface.GetClientRect(), plat::Rgb(255, 255, 255));
  DrawSymbolPreview(surface.dc(), m_preview);
}

}  // namespace tvsymbolrw

// The memory-card output dialog and its folder name entry.

#include "design/memorycard/drive_dlg.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "design/memorycard/card_folders.h"
#include "design/shell/setting_table.h"
#include "design/shell/tavik_app.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/system/settings_store.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"

namespace {

namespace fs = std::filesystem;
using plat::TreeItem;

// Runs the dialog that chooses a card folder and file name for a job, and the small dialog that
// asks for a folder name. The tree is read one level at a time: OnItemExpandingFolders loads a
// branch as it opens, and an empty marker child stands for a level not yet read. A selection leads
// to OnFolderChanged, which sets m_strFolder, the buttons and the file list. OnOK checks place and
// names again, then hands the path to the application. While m_bBusy is set, the expanding and
// selection-changed handlers and OnFolderChanged do nothing, so the code can change the tree
// itself.
constexpr int kMaxNameTries = 50;
constexpr int kMinPane = 100;
constexpr int kSettingCardFolder = 36;

std::u16string Text(unsigned id) { return CTavikApp::LoadStringRes(id); }

// The message's %1, %2 ... replaced by `args` in order.
std::u16string Format(unsigned id, std::initializer_list<std::u16string_view> args) {
  std::u16string text = Text(id);
  int n = 1;
  for (std::u16string_view a : args) {
    const std::u16string mark = u"%" + plat::FromUtf8(std::to_string(n++));
    // The search goes on behind the inserted text, so an argument that contains its own mark is
    // not replaced again without end.
    for (std::size_t at = text.find(mark); at != std::u16string::npos; at = text.find(mark, at + a.size()))
      text.replace(at, mark.size(), a);
  }
  return text;
}

fs::path Disk(const std::u16string& path) { return plat::ToFileSystemPath(path); }

bool IsFolder(const std::u16string& path) {
  std::error_code ec;
  // Any error counts as no folder, so a card that has been pulled out and a deleted folder give
  // the same answer.
  return !path.empty() && fs::is_directory(Disk(path), ec);
}

bool HasSubfolders(const std::u16string& path) {
  std::error_code ec;
  // Stops at the first real subfolder. Links are left out as in FillFolderItems, so an expand
  // marker is not set for entries that would never be listed.
  for (fs::directory_iterator it(Disk(path), ec), end; !ec && it != end; it.increment(ec))
    if (it->is_directory(ec) && !it->is_symlink(ec)) return true;
  return false;
}

// Depth first; links are removed as links, never followed.
bool DeleteFolderTree(const fs::path& folder) {
  std::error_code ec;
  bool all = true;
  std::vector<fs::path> entries;
  // The entries are collected before anything is removed, because it is unspecified whether a
  // directory iterator notices changes made while it runs.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) entries.push_back(it->path());
  if (ec) return false;
  for (const fs::path& entry : entries) {
    // The removal stands to the left of &&, so it is carried out even after an earlier entry has
    // failed; with the operands the other way round the first failure would skip the rest.
    if (fs::is_directory(fs::symlink_status(entry, ec))) all = DeleteFolderTree(entry) && all;
    else all = fs::remove(entry, ec) && all;
  }
  return fs::remove(folder, ec) && all;
}

std::u16string WithoutSlash(std::u16string path) {
  // The size test keeps "/" itself from becoming an empty path.
  if (path.size() > 1 && path.back() == u'/') path.pop_back();
  return path;
}

bool EqualIgnoringCase(std::u16string_view a, std::u16string_view b) { return plat::ToLower(a) == plat::ToLower(b); }

bool EndsWithIgnoringCase(std::u16string_view text, std::u16string_view end) {
  // The length is compared first because the subtraction is unsigned and would wrap for a text
  // shorter than the ending.
  return text.size() >= end.size() && EqualIgnoringCase(text.substr(text.size() - end.size()), end);
}

plat::RegKey ProfileKey(bool write) {
  plat::RegKey key;
  const std::u16string path = CTavikApp::SettingsRoot() + u"\\Settings";
  // Writing creates the key if need be, reading does not. The status is not passed on, so callers
  // must test IsOpen on the result.
  if (write) plat::RegKey::Create(plat::Hive::CurrentUser, path, key);
  else plat::RegKey::Open(plat::Hive::CurrentUser, path, plat::KeyAccess::Read, key);
  return key;
}

// The two tables run in parallel by index, and SaveLayout and LoadLayout share them. Index 0 is
// the dialog window itself, so its control id of 0 is never looked up.
constexpr const char16_t* kLayoutKeys[4] = {u"CFDlg_Main", u"CFDlg_Folder", u"CFDlg_Split", u"CFDlg_File"};
constexpr unsigned kLayoutControls[4] = {0, CDriveDlg::IDC_FOLDERS, CDriveDlg::IDC_SPLITTER, CDriveDlg::IDC_FILES};

// Resize rules: the controls that follow a change of width, then of height; true grows the
// control, false moves it.
struct Rule {
  unsigned id;
  bool grow;
};
// Controls that grow come before those that move, and OnSize depends on this order. A control
// missing from a table keeps its place in that direction: the folder tree and the splitter do not
// react to a change of width.
constexpr Rule kWidthRules[] = {{CDriveDlg::IDC_FILES, true},   {CDriveDlg::IDC_FILE_NAME, true},
                                {CDriveDlg::IDC_CREATE, false}, {CDriveDlg::IDC_DELETE, false},
                                {CDriveDlg::IDC_RENAME, false}, {CDriveDlg::IDC_REFRESH, false},
                                {plat::IDOK, false},            {plat::IDCANCEL, false}};
constexpr Rule kHeightRules[] = {{CDriveDlg::IDC_FOLDERS, true},    {CDriveDlg::IDC_SPLITTER, true},
                                 {CDriveDlg::IDC_FILES, true},      {CDriveDlg::IDC_FILE_NAME, false},
                                 {CDriveDlg::IDC_FILE_LABEL, false}, {CDriveDlg::IDC_HINT, false},
                                 {plat::IDOK, false},               {plat::IDCANCEL, false}};

}  // namespace

// --- the name entry ---

CFolderDlg::CFolderDlg(plat::Window* parent) : plat::Dialog(IDD, parent) {}

bool CFolderDlg::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  // An empty caption leaves the title as it is. The caller sets the caption and the first name
  // before DoModal and reads m_strFolderName after IDOK.
  if (!m_strCaption.empty()) SetWindowText(m_strCaption);
  return true;
}

void CFolderDlg::DoDataExchange(plat::DataExchange& dx) { dx.Text(IDC_FOLDER_NAME, m_strFolderName); }

// --- layout texts ---

std::optional<plat::Rect> ReadLayoutRect(std::u16string_view text) {
  int v[4];
  char tail = 0;
  const std::string narrow = plat::ToUtf8(text);
  // Four numbers are enough, and text behind them is ignored: "1,2,3,4x" is read as 1, 2, 3, 4,
  // while "1,2,3" gives nullopt.
  if (std::sscanf(narrow.c_str(), "%d,%d,%d,%d%c", &v[0], &v[1], &v[2], &v[3], &tail) < 4) return std::nullopt;
  return plat::Rect{v[0], v[1], v[2], v[3]};
}

std::u16string WriteLayoutRect(const plat::Rect& r) {
  return plat::FromUtf8(std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
                        std::to_string(r.bottom));
}

// The last column takes what the roundings leave, so the three add up to w: a width of 100 gives
// 33, 24 and 43.
std::array<int, 3> FileColumnWidths(int w) { return {w / 3, (w / 3) * 3 / 4, w - w / 3 - (w / 3) * 3 / 4}; }

// --- the dialog ---

CDriveDlg::CDriveDlg(int, int, std::u16string_view fileName, std::u16string_view folder, plat::Window* parent)
    : plat::Dialog(IDD, parent) {
  const std::size_t slash = fileName.find_last_of(u"/\\");
  m_strFileName = std::u16string(slash == std::u16string_view::npos ? fileName : fileName.substr(slash + 1));
  m_volumes = card::RemovableVolumes();
  // A folder whose volume is not mounted is dropped, and the dialog then opens without a current
  // folder. The volumes must be read before this test.
  if (!folder.empty() && !card::VolumeOf(folder, m_volumes).empty()) m_strFolder = card::WithSlash(std::u16string(folder));
}

// The tree lets go of the icons before they go.
CDriveDlg::~CDriveDlg() {
  if (m_treeFolders) m_treeFolders->SetImageList(nullptr);
}

const plat::CommandMap& CDriveDlg::GetCommandMap() const {
  static const plat::CommandMap map(&plat::Dialog::GetCommandMap(), {
      plat::on::Control(IDC_CREATE, plat::BN_CLICKED, &CDriveDlg::OnCreateFolder),
      plat::on::Control(IDC_DELETE, plat::BN_CLICKED, &CDriveDlg::OnDeleteFolder),
      plat::on::Control(IDC_RENAME, plat::BN_CLICKED, &CDriveDlg::OnRenameFolder),
      plat::on::Control(IDC_REFRESH, plat::BN_CLICKED, &CDriveDlg::OnRefresh),
      plat::on::Notify(IDC_FOLDERS, plat::TVN_ITEMEXPANDING, &CDriveDlg::OnItemExpandingFolders),
      plat::on::Notify(IDC_FOLDERS, plat::TVN_SELCHANGING, &CDriveDlg::OnSelChangingFolders),
      plat::on::Notify(IDC_FOLDERS, plat::TVN_SELCHANGED, &CDriveDlg::OnSelChangedFolders),
      plat::on::Notify(IDC_FILES, plat::LVN_ITEMCHANGED, &CDriveDlg::OnItemChangedFiles),
  });
  return map;
}

void CDriveDlg::DoDataExchange(plat::DataExchange& dx) { dx.Text(IDC_FILE_NAME, m_strFileName); }

bool CDriveDlg::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  m_treeFolders = Item<plat::TreeView>(IDC_FOLDERS);
  m_wndSplitter = GetDlgItem(IDC_SPLITTER);
  m_listFiles = Item<plat::ListView>(IDC_FILES);
  SetResizable(true);
  // The opening size is taken before LoadLayout runs, so a larger stored layout does not raise the
  // minimum.
  const plat::Rect window = GetWindowRect();
  m_sizeMinWindow = {window.Width(), window.Height()};
  // Whichever edge is dragged, the window stays at least as large as it opened.
  SetMinimumSize(m_sizeMinWindow);
  const plat::Rect client = GetClientRect();
  m_sizeMinClient = {client.Width(), client.Height()};
  // OnSize measures changes from this size, so it has to be set before LoadLayout moves the
  // window.
  m_sizeLastClient = m_sizeMinClient;
  LoadLayout();
  // The columns share out the list's width, so they come after the stored layout is in place, and
  // before RefreshDrives puts rows into them.
  InitFileColumns();
  RefreshDrives(true);
  return true;
}

void CDriveDlg::InitFileColumns() {
  if (!m_listFiles) return;
  const auto widths = FileColumnWidths(m_listFiles->GetWindowRect().Width());
  m_listFiles->InsertColumn(0, Text(cardmsg::kColumnName), widths[0]);
  m_listFiles->InsertColumn(1, Text(cardmsg::kColumnSize), widths[1], plat::ListView::ColumnAlign::Right);
  m_listFiles->InsertColumn(2, Text(cardmsg::kColumnTime), widths[2]);
}

std::u16string CDriveDlg::VolumeOf(const std::u16string& path) const { return card::VolumeOf(path, m_volumes); }

TreeItem CDriveDlg::InsertPathItem(TreeItem parent, const std::u16string& path) {
  if (!m_treeFolders) return 0;
  // A volume shows its whole path and icon, a folder its last name and a closed or open folder.
  const bool volume = parent == 0;
  // For "/media/card/TAVIK/" the text is "TAVIK". GetItemPath joins these texts back into a path,
  // so a volume must keep its whole path and a folder its bare name.
  const std::u16string text = volume ? path : WithoutSlash(path).substr(WithoutSlash(path).find_last_of(u'/') + 1);
  const TreeItem item = m_treeFolders->InsertItem(parent, text, true);
  m_treeFolders->SetItemImage(item, volume ? plat::ImageList::kVolumeIcon : plat::ImageList::kFolderIcon,
                              volume ? plat::ImageList::kVolumeIcon : plat::ImageList::kOpenFolderIcon);
  return item;
}

void CDriveDlg::AddExpandMarker(TreeItem item) {
  // The empty child makes a branch expandable before its folders are read. It has to be cleared
  // away before real items go in, which is why DeleteChildItems runs before FillFolderItems.
  if (m_treeFolders) m_treeFolders->InsertItem(item, u"", false);
}

std::u16string CDriveDlg::GetItemPath(TreeItem item) const {
  if (!m_treeFolders || item == 0) return {};
  std::vector<std::u16string> names;
  for (TreeItem i = item; i != 0; i = m_treeFolders->GetParentItem(i)) names.push_back(m_treeFolders->GetItemText(i));
  std::u16string path;
  // The names were gathered from the item upwards and are joined from the volume down. The
  // volume's text already ends with a slash, so "/media/card/" and "TAVIK" give
  // "/media/card/TAVIK/".
  for (auto it = names.rbegin(); it != names.rend(); ++it) path = card::WithSlash(path + *it);
  return path;
}

TreeItem CDriveDlg::FindChildItem(TreeItem first, std::u16string_view name) const {
  for (TreeItem i = first; m_treeFolders && i != 0; i = m_treeFolders->GetNextSibling(i))
    if (EqualIgnoringCase(m_treeFolders->GetItemText(i), name)) return i;
  return 0;
}

int CDriveDlg::DeleteChildItems(TreeItem item) {
  if (!m_treeFolders) return 0;
  // Keeps the handlers quiet while items go. The flag ends as false, not as it was before, so a
  // caller that holds it must lower it first or raise it again afterwards.
  m_bBusy = true;
  int n = 0;
  while (TreeItem child = m_treeFolders->GetChild(item)) {
    m_treeFolders->DeleteItem(child);
    ++n;
  }
  m_bBusy = false;
  return n;
}

TreeItem CDriveDlg::DriveItemOf(TreeItem item) const {
  // Climbs until an item has no parent. The limit of 100 steps ends the walk in any case; the
  // result is then 0, as it is for item 0.
  for (int steps = 0; m_treeFolders && item != 0 && steps < 100; ++steps) {
    const TreeItem parent = m_treeFolders->GetParentItem(item);
    if (parent == 0) return item;
    item = parent;
  }
  return 0;
}

void CDriveDlg::RefreshDrives(bool first) {
  if (!m_treeFolders) return;
  if (first) {
    m_imlSystem = plat::ImageList::SmallPlaceIcons();
    m_treeFolders->SetImageList(&m_imlSystem);
  }
  // Clearing the tree can move the selection. Without the flag those notifications would overwrite
  // m_strFolder, which is needed below to find the folder again.
  m_bBusy = true;
  m_treeFolders->DeleteAllItems();
  m_bBusy = false;
  m_bJustRefreshed = true;
  m_volumes = card::RemovableVolumes();
  // Volumes get a marker without being read, so one that has no folders or cannot be read can
  // still be opened by the user.
  for (const std::u16string& volume : m_volumes) AddExpandMarker(InsertPathItem(0, volume));
  // If the stored folder is gone this empties m_strFolder, and the test below then leaves the tree
  // without a selection.
  OnFolderChanged(m_strFolder);
  if (!m_strFolder.empty()) {
    // The focus given to the tree is where the tree would choose an item by itself: the stored
    // folder is chosen instead.
    m_treeFolders->SetFocus();
    // OnSelChangingFolders refuses a selection made by code while this flag is up, so it must come
    // down before SelectPath.
    m_bJustRefreshed = false;
    SelectPath(m_strFolder, true);
  }
}

void CDriveDlg::SelectPath(const std::u16string& target, bool select) {
  // The copy is needed: RefreshDrives passes m_strFolder itself, and expanding a branch below can
  // make OnFolderChanged rewrite that string.
  const std::u16string path = card::WithSlash(target);
  const std::u16string volume = VolumeOf(path);
  if (!m_treeFolders || volume.empty()) return;
  TreeItem item = FindChildItem(m_treeFolders->GetChild(0), volume);
  if (item == 0) return;
  std::u16string rest = path.substr(volume.size());
  while (!rest.empty()) {
    // The path ends with a slash, so one is found while anything is left: "TAVIK/AB/" yields
    // "TAVIK", then "AB", then nothing.
    const std::size_t slash = rest.find(u'/');
    const std::u16string name = rest.substr(0, slash);
    rest = rest.substr(slash + 1);
    // The children are read by the expanding handler, so the branch must be opened before the next
    // name can be found in it. If a name is missing the walk ends with the selection unchanged.
    m_treeFolders->Expand(item, plat::TVE_EXPAND);
    const TreeItem child = FindChildItem(m_treeFolders->GetChild(item), name);
    if (child == 0) return;
    item = child;
  }
  m_treeFolders->Expand(item, plat::TVE_EXPAND);
  if (select) m_treeFolders->SelectItem(item);
}

int CDriveDlg::FillFolderItems(TreeItem item, const std::u16string& path) {
  std::error_code ec;
  fs::directory_iterator it(Disk(path), ec);
  if (ec) {
    // An unreadable volume gets a marker back so that it can be opened again later; an unreadable
    // folder gets none.
    if (m_treeFolders && m_treeFolders->GetParentItem(item) == 0) AddExpandMarker(item);
    return 0;
  }
  int n = 0;
  for (fs::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) break;
    if (!it->is_directory(ec) || it->is_symlink(ec)) continue;
    const std::u16string child = card::WithSlash(plat::FromFileSystemPath(it->path()));
    const TreeItem inserted = InsertPathItem(item, child);
    // Looks one level ahead without listing it, so an expand sign shows for a folder that has
    // subfolders while its own items wait until it is opened.
    if (inserted != 0 && HasSubfolders(child)) AddExpandMarker(inserted);
    ++n;
  }
  return n;
}

void CDriveDlg::SyncExpandMarker(TreeItem item, const std::u16string& path) {
  if (!m_treeFolders) return;
  // Compares only whether there are subfolders, not which ones. If card and tree agree on that,
  // the items stay as they are until the branch is next opened or closed.
  const bool onCard = HasSubfolders(path);
  const bool inTree = m_treeFolders->GetChild(item) != 0;
  if (!onCard && inTree) DeleteChildItems(item);
  else if (onCard && !inTree) AddExpandMarker(item);
}

void CDriveDlg::OnItemExpandingFolders(plat::Notification& note) {
  if (!m_treeFolders || m_bBusy) return;
  const TreeItem item = note.item;
  const std::u16string path = GetItemPath(item);
  note.result = 0;
  const TreeItem drive = DriveItemOf(item);
  // The volume is tested before the folder, because with the card out both are missing and the
  // whole volume must close, not just this one item go. A result of 1 refuses the change the tree
  // was about to make.
  if (!IsFolder(VolumeOf(path))) {
    // No medium: the volume closes with one marker.
    m_bBusy = true;
    m_treeFolders->Expand(drive, plat::TVE_COLLAPSE);
    m_bBusy = false;
    DeleteChildItems(drive);
    AddExpandMarker(drive);
    note.result = 1;
  } else if (!IsFolder(path)) {
    m_bBusy = true;
    m_treeFolders->DeleteItem(item);
    m_bBusy = false;
    note.result = 1;
  } else if (note.delta == plat::TVE_COLLAPSE) {
    // Closing throws the children away and leaves a marker, so the next opening reads the card
    // afresh. A volume keeps its marker even without subfolders.
    DeleteChildItems(item);
    if (item == drive || HasSubfolders(path)) AddExpandMarker(item);
  } else {
    DeleteChildItems(item);
    // With no subfolder to show, the opening is refused.
    if (FillFolderItems(item, path) == 0) note.result = 1;
  }
  // If the current folder is this branch or lies below it, the branch becomes current: with
  // "/media/card/TAVIK/AB/" chosen, closing "TAVIK" moves to "/media/card/TAVIK/". A branch that
  // has vanished clears the current folder in the same way.
  if (!m_strFolder.empty() && m_strFolder.starts_with(path)) OnFolderChanged(path);
}

void CDriveDlg::OnSelChangingFolders(plat::Notification& note) {
  note.result = 0;
  if (!m_bJustRefreshed) return;
  // The flag serves for one selection change after a refresh, whether that change is refused or
  // let through.
  m_bJustRefreshed = false;
  // The tree selecting its first volume by itself is not the user's choice.
  if (note.scrollCode != plat::TVC_BYMOUSE && note.scrollCode != plat::TVC_BYKEYBOARD) note.result = 1;
}

bool CDriveDlg::WaitForMedia(const std::u16string& path) {
  const std::u16string volume = VolumeOf(path);
  while (volume.empty() || !IsFolder(volume)) {
    // A path on none of the known volumes has nothing to wait for and fails without a question.
    // Otherwise the user can retry until the volume is readable or cancel.
    if (volume.empty()) return false;
    if (plat::MessageBox(this, Format(cardmsg::kCannotAccess, {volume}), {}, plat::MB_RETRYCANCEL | plat::MB_ICONSTOP) !=
        plat::IDRETRY)
      return false;
  }
  return true;
}

void CDriveDlg::OnSelChangedFolders(plat::Notification& note) {
  if (m_bBusy || !m_treeFolders) return;
  // Takes over a file name typed so far, because OnFolderChanged writes m_strFileName back into
  // the field and would lose it.
  UpdateData(true);
  const TreeItem item = note.item;
  const std::u16string path = GetItemPath(item);
  if (!WaitForMedia(path) || !IsFolder(path)) {
    // Goes back to the item selected before. The flag stops this handler from running again for
    // that, so the folder state is then set by hand.
    m_bBusy = true;
    m_treeFolders->SelectItem(note.pos);
    m_bBusy = false;
    OnFolderChanged(GetItemPath(note.pos));
    return;
  }
  // An open branch that has children is left alone; a closed or childless one gets its expand sign
  // brought up to date.
  if (!m_treeFolders->IsExpanded(item) || m_treeFolders->GetChild(item) == 0) SyncExpandMarker(item, path);
  const std::u16string volume = VolumeOf(path);
  const std::u16string root = card::RootFolderName(theApp().m_modelFlags);
  const std::u16string rootPath = volume + root + u"/";
  if (IsFolder(rootPath)) {
    OnFolderChanged(path);
    return;
  }
  if (plat::MessageBox(this, Format(cardmsg::kNoRootFolder, {root, volume, root, root}), {},
                       plat::MB_YESNO | plat::MB_ICONEXCLAMATION) != plat::IDYES) {
    OnFolderChanged(path);
    return;
  }
  // The question may have stood open for a long time, so the medium and the root folder are
  // checked again before anything is created.
  if (!WaitForMedia(path)) return;
  if (IsFolder(rootPath)) {
    plat::MessageBox(this, Format(cardmsg::kRootExists, {root}), {}, plat::MB_OK);
    return;
  }
  std::error_code ec;
  if (!fs::create_directory(Disk(rootPath), ec)) {
    plat::MessageBox(this, Text(cardmsg::kCreateFailed), {}, plat::MB_OK | plat::MB_ICONSTOP);
    return;
  }
  const TreeItem drive = DriveItemOf(item);
  if (drive == 0) return;
  // The volume is read anew so that the new folder gets an item. This can delete the item the
  // notification named, so the volume's item is looked up beforehand and SelectPath chooses
  // afterwards.
  DeleteChildItems(drive);
  FillFolderItems(drive, volume);
  plat::MessageBox(this, Format(cardmsg::kRootCreated, {root, volume}), {}, plat::MB_OK | plat::MB_ICONINFORMATION);
  OnFolderChanged(rootPath);
  m_treeFolders->SetFocus();
  SelectPath(rootPath, true);
}

void CDriveDlg::OnFolderChanged(const std::u16string& path) {
  if (m_bBusy) return;
  // The new value is complete before it is assigned, since path may refer to m_strFolder itself,
  // as it does from RefreshDrives. For the same reason path must not be used below this line.
  m_strFolder = path.empty() ? std::u16string() : card::WithSlash(path);
  const auto enable = [this](unsigned id, bool on) {
    if (plat::Control* c = GetDlgItem(id)) c->EnableWindow(on);
  };
  if (!IsFolder(m_strFolder)) {
    m_strFolder.clear();
    for (unsigned id : {unsigned(plat::IDOK), IDC_CREATE, IDC_DELETE, IDC_RENAME}) enable(id, false);
    FillFileList();
    UpdateData(false);
    return;
  }
  std::u16string first;
  const int depth = card::CountFolderDepth(m_strFolder, VolumeOf(m_strFolder), &first);
  const bool firstIsRoot = first == card::RootFolderName(theApp().m_modelFlags);
  const TreeItem selected = m_treeFolders ? m_treeFolders->GetSelectedItem() : 0;
  // The name rule is applied to the selected tree item, not to the path. When a caller sets a new
  // folder before selecting it, the Save state follows from the old item until the selection
  // changes.
  const card::FolderButtons b = card::ButtonsForDepth(depth, firstIsRoot, selected != 0 && card::IsCardName(m_treeFolders->GetItemText(selected)));
  enable(IDC_CREATE, b.create);
  enable(IDC_DELETE, b.remove);
  enable(IDC_RENAME, b.rename);
  // At depth 2 without a selected item Save keeps its state.
  if (!(depth == 2 && selected == 0)) enable(plat::IDOK, b.save);
  FillFileList();
  UpdateData(false);
}

void CDriveDlg::FillFileList() {
  if (!m_listFiles) return;
  // The rows go before the test for an empty folder, so losing the folder also clears the list.
  m_listFiles->DeleteAllItems();
  if (m_strFolder.empty()) return;
  std::error_code ec;
  std::vector<fs::directory_entry> files;
  for (fs::directory_iterator it(Disk(m_strFolder), ec), end; !ec && it != end; it.increment(ec))
    if (EndsWithIgnoringCase(plat::FromFileSystemPath(it->path().filename()), m_strExtension)) files.push_back(*it);
  // A directory is read in no specified order, so the names are sorted for display.
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.path() < b.path(); });
  for (const fs::directory_entry& file : files) {
    std::error_code status;
    const auto size = file.file_size(status);
    const auto time = file.last_write_time(status);
    if (status) continue;
    // The file clock may count from another epoch than the system clock, so the time is converted
    // before it becomes a time_t.
    const auto seconds = std::chrono::file_clock::to_sys(time);
    const int row = m_listFiles->InsertItem(m_listFiles->GetItemCount(), plat::FromFileSystemPath(file.path().filename()));
    m_listFiles->SetItemText(row, 1, card::FormatThousands(std::uint32_t(size)));
    m_listFiles->SetItemText(row, 2, card::FormatFileTime(std::chrono::system_clock::to_time_t(seconds)));
  }
}

void CDriveDlg::OnItemChangedFiles(plat::Notification& note) {
  if (m_listFiles && note.item >= 0) {
    // Member and field are set together, so a later UpdateData in either direction keeps the
    // chosen name.
    m_strFileName = m_listFiles->GetItemText(note.item, 0);
    SetDlgItemText(IDC_FILE_NAME, m_strFileName);
  }
  note.result = 0;
}

std::u16string CDriveDlg::AskFolderName(std::u16string_view caption, std::u16string name, const std::u16string& parent,
                                        bool renaming, const std::u16string& old) {
  for (int tries = 0; tries < kMaxNameTries; ++tries) {
    CFolderDlg entry(this);
    entry.m_strCaption = std::u16string(caption);
    entry.m_strFolderName = name;
    if (entry.DoModal() != plat::IDOK) return {};
    // The entry is kept over the tries, so a refused name comes up again to be corrected. An empty
    // result means cancelled, unchanged or out of tries, and the callers then do nothing.
    name = entry.m_strFolderName;
    if (name.empty()) {
      plat::MessageBox(this, Text(cardmsg::kInputFolderName), {}, plat::MB_OK | plat::MB_ICONEXCLAMATION);
      continue;
    }
    if (!card::IsCardName(name)) {
      plat::MessageBox(this, Text(cardmsg::kFolderNameRule), {}, plat::MB_OK | plat::MB_ICONEXCLAMATION);
      continue;
    }
    // Must come before the test for an existing folder, which would find the folder being renamed.
    // A change of case alone counts as no change.
    if (renaming && EqualIgnoringCase(name, old)) return {};
    if (IsFolder(parent + name + u"/")) {
      plat::MessageBox(this, Text(cardmsg::kFolderExists), {}, plat::MB_OK | plat::MB_ICONSTOP);
      continue;
    }
    return name;
  }
  return {};
}

void CDriveDlg::OnCreateFolder() {
  const TreeItem selected = m_treeFolders ? m_treeFolders->GetSelectedItem() : 0;
  if (selected == 0 || m_strFolder.empty()) return;
  if (!WaitForMedia(m_strFolder)) return;
  const std::u16string name =
      AskFolderName(Text(cardmsg::kAddFolderCaption), Text(cardmsg::kNewFolder), m_strFolder, false, {});
  if (name.empty()) return;
  const std::u16string created = m_strFolder + name + u"/";
  std::error_code ec;
  if (!fs::create_directory(Disk(created), ec)) {
    plat::MessageBox(this, Text(cardmsg::kCreateFailed), {}, plat::MB_OK | plat::MB_ICONSTOP);
    return;
  }
  // The selected item's children are read again so that the new folder has an item for SelectPath
  // to find.
  DeleteChildItems(selected);
  FillFolderItems(selected, m_strFolder);
  OnFolderChanged(created);
  m_treeFolders->SetFocus();
  SelectPath(created, true);
}

void CDriveDlg::OnRenameFolder() {
  const TreeItem selected = m_treeFolders ? m_treeFolders->GetSelectedItem() : 0;
  if (selected == 0 || m_strFolder.empty()) return;
  const std::u16string old = m_treeFolders->GetItemText(selected);
  const std::u16string parent = GetItemPath(m_treeFolders->GetParentItem(selected));
  const std::u16string name = AskFolderName(Text(cardmsg::kRenameCaption), old, parent, true, old);
  if (name.empty()) return;
  // Checked after the name entry has closed, since the card may have been taken out while it was
  // open.
  if (!IsFolder(m_strFolder)) {
    plat::MessageBox(this, Text(cardmsg::kFolderNotFound), {}, plat::MB_OK | plat::MB_ICONSTOP);
    m_treeFolders->DeleteItem(selected);
    return;
  }
  const std::u16string renamed = parent + name + u"/";
  std::error_code ec;
  fs::rename(Disk(WithoutSlash(m_strFolder)), Disk(WithoutSlash(renamed)), ec);
  if (ec) {
    plat::MessageBox(this, Text(cardmsg::kRenameFailed), {}, plat::MB_OK | plat::MB_ICONSTOP);
    return;
  }
  // Only the text changes and the children stay: GetItemPath builds paths from the texts, so
  // theirs follow the new name.
  m_treeFolders->SetItemText(selected, name);
  OnFolderChanged(renamed);
  m_treeFolders->SetFocus();
  SelectPath(renamed, true);
}

void CDriveDlg::OnDeleteFolder() {
  const TreeItem selected = m_treeFolders ? m_treeFolders->GetSelectedItem() : 0;
  if (selected == 0 || m_strFolder.empty()) return;
  if (!IsFolder(m_strFolder)) {
    plat::MessageBox(this, Text(cardmsg::kFolderNotFound), {}, plat::MB_OK | plat::MB_ICONSTOP);
    m_treeFolders->DeleteItem(selected);
    return;
  }
  const std::u16string folder = WithoutSlash(m_strFolder);
  if (plat::MessageBox(this, Format(cardmsg::kDeleteQuestion, {folder}), {}, plat::MB_YESNO | plat::MB_ICONEXCLAMATION) !=
      plat::IDYES)
    return;
  // The item goes only when the whole tree is deleted. After a failure it stays, though part of
  // the contents may already be gone.
  if (DeleteFolderTree(Disk(folder))) m_treeFolders->DeleteItem(selected);
  else plat::MessageBox(this, Text(cardmsg::kDeleteFailed), {}, plat::MB_OK | plat::MB_ICONSTOP);
}

void CDriveDlg::OnRefresh() {
  // Reads the typed file name first, because the refresh writes the member back into the field.
  UpdateData(true);
  if (IsWindowVisible()) RefreshDrives(false);
}

void CDriveDlg::OnOK() {
  if (!UpdateData(true) || !m_treeFolders || m_treeFolders->GetSelectedItem() == 0) return;
  if (m_strFolder.empty()) {
    m_treeFolders->SetFocus();
    return;
  }
  while (!IsFolder(m_strFolder)) {
    if (plat::MessageBox(this, Format(cardmsg::kCannotAccess, {VolumeOf(m_strFolder)}), {},
                         plat::MB_RETRYCANCEL | plat::MB_ICONSTOP) != plat::IDRETRY)
      return;
  }
  const std::u16string root = card::RootFolderName(theApp().m_modelFlags);
  std::u16string first;
  // The place is checked here whatever state the Save button is in. "/media/card/TAVIK/AB/" passes
  // for the root "TAVIK"; the root folder itself, with depth 1, does not.
  if (card::CountFolderDepth(m_strFolder, VolumeOf(m_strFolder), &first) != 2 || first != root) {
    plat::MessageBox(this, Format(cardmsg::kWrongPlace, {root, root}), {}, plat::MB_OK | plat::MB_ICONEXCLAMATION);
    return;
  }
  if (!card::IsCardName(m_treeFolders->GetItemText(m_treeFolders->GetSelectedItem()))) {
    plat::MessageBox(this, Text(cardmsg::kFolderNameRule), {}, plat::MB_OK | plat::MB_ICONEXCLAMATION);
    return;
  }
  if (!EndsWithIgnoringCase(m_strFileName, m_strExtension)) m_strFileName += card::kExtension;
  // Cuts off as many characters as m_strExtension has, so it and card::kExtension, appended above,
  // must keep the same length. An empty name has become just the extension here and leaves an
  // empty base.
  const std::u16string base = m_strFileName.substr(0, m_strFileName.size() - m_strExtension.size());
  // Tested before the name rule, which would refuse an empty base too but with a message that does
  // not ask for a name.
  if (base.empty()) {
    plat::MessageBox(this, Text(cardmsg::kInputFileName), {}, plat::MB_OK | plat::MB_ICONEXCLAMATION);
    return;
  }
  if (!card::IsCardName(base)) {
    plat::MessageBox(this, Text(cardmsg::kFileNameRule), {}, plat::MB_OK | plat::MB_ICONEXCLAMATION);
    return;
  }
  const std::u16string path = m_strFolder + m_strFileName;
  std::error_code ec;
  // The status of the entry itself is read, so a link whose target is missing still counts as
  // existing and is not written over unasked.
  if (fs::exists(fs::symlink_status(Disk(path), ec))) {
    if (plat::MessageBox(this, Format(cardmsg::kOverwrite, {path}), {}, plat::MB_YESNO | plat::MB_ICONEXCLAMATION) !=
        plat::IDYES)
      return;
    // The file stays until a whole job replaces it; something that is no plain file cannot be
    // replaced by one.
    if (!fs::is_regular_file(fs::symlink_status(Disk(path), ec))) {
      plat::MessageBox(this, Text(cardmsg::kOverwriteFailed), {}, plat::MB_OK | plat::MB_ICONSTOP);
      return;
    }
  }
  m_strOutputPath = path;
  CTavikApp& app = theApp();
  app.m_strCardOutputPath = path;
  // The folder is remembered only when a job is accepted; OnCancel stores the layout alone.
  app.SetRegString(kSettingCardFolder, m_strFolder);
  SaveLayout();
  EndDialog(plat::IDOK);
}

void CDriveDlg::OnCancel() {
  SaveLayout();
  plat::Dialog::OnCancel();
}

// --- layout ---

void CDriveDlg::LoadLayout() {
  plat::RegKey key = ProfileKey(false);
  if (!key.IsOpen()) return;
  // The window comes first because its new size can make OnSize shift the controls; their stored
  // rectangles are then applied on top. A missing or unreadable value leaves that control where it
  // is.
  for (int i = 0; i < 4; ++i) {
    std::u16string text;
    if (key.QueryString(kLayoutKeys[i], text) != plat::RegStatus::Success) continue;
    const std::optional<plat::Rect> r = ReadLayoutRect(text);
    if (!r) continue;
    if (i == 0) {
      // Only the size survives: the window is centred on its owner again.
      MoveWindow(*r);
      CenterWindow();
    } else if (plat::Control* c = GetDlgItem(kLayoutControls[i])) {
      c->MoveWindow(*r);
    }
  }
}

void CDriveDlg::SaveLayout() {
  plat::RegKey key = ProfileKey(true);
  if (!key.IsOpen()) return;
  for (int i = 0; i < 4; ++i) {
    const plat::Window* w = i == 0 ? static_cast<const plat::Window*>(this) : GetDlgItem(kLayoutControls[i]);
    if (w) key.SetString(kLayoutKeys[i], WriteLayoutRect(w->GetWindowRect()));
  }
}

void CDriveDlg::OnSize(int cx, int cy) {
  plat::Dialog::OnSize(cx, cy);
  // With no earlier size there is no difference to apply, so the first one is just recorded.
  if (m_sizeLastClient.cx == 0 && m_sizeLastClient.cy == 0) {
    m_sizeLastClient = {cx, cy};
    return;
  }
  // Below the opening size the controls stop following. The limited size is also what gets stored,
  // so growing back up to the minimum moves nothing.
  cx = std::max(cx, m_sizeMinClient.cx);
  cy = std::max(cy, m_sizeMinClient.cy);
  const int dx = cx - m_sizeLastClient.cx, dy = cy - m_sizeLastClient.cy;
  const auto apply = [this](const Rule* rules, std::size_t n, int delta, bool width) {
    if (delta == 0) return;
    for (std::size_t k = 0; k < n; ++k) {
      // Shrinking runs the table forwards and growing runs it backwards. Thus the buttons make
      // room before the lists grow, and the lists give way before the buttons move in.
      const Rule& rule = rules[delta < 0 ? k : n - 1 - k];
      plat::Control* c = GetDlgItem(rule.id);
      if (!c) continue;
      plat::Rect r = c->GetWindowRect();
      if (width) {
        // Moving both edges keeps the size, moving only the far edge changes it: 50 more in width
        // widens the file list by 50 and shifts OK by 50.
        if (!rule.grow) r.left += delta;
        r.right += delta;
      } else {
        if (!rule.grow) r.top += delta;
        r.bottom += delta;
      }
      c->MoveWindow(r);
    }
  };
  apply(kWidthRules, std::size(kWidthRules), dx, true);
  apply(kHeightRules, std::size(kHeightRules), dy, false);
  m_sizeLastClient = {cx, cy};
}

void CDriveDlg::DrawDragFrame(const plat::Rect& rect) {
  // The stored frame is more than a picture: OnLButtonUp takes the splitter's final position from
  // it.
  m_rcDrag = rect;
  Invalidate();
}

void CDriveDlg::OnLButtonDown(unsigned flags, plat::Point point) {
  if (m_wndSplitter && m_treeFolders && m_listFiles && m_wndSplitter->GetWindowRect().Contains(point)) {
    m_ptDragStart = point;
    m_rcSplitterStart = m_wndSplitter->GetWindowRect();
    m_bDragging = true;
    const plat::Rect t = m_treeFolders->GetWindowRect(), l = m_listFiles->GetWindowRect();
    // Leaves each pane at least kMinPane wide: with a tree of 250 and a list of 400 the offset may
    // run from -150 to 300.
    m_nDragMin = t.left - t.right + kMinPane;
    m_nDragMax = l.Width() - kMinPane;
    DrawDragFrame(m_rcSplitterStart);
    // With the mouse captured, moves and the release still arrive when the pointer leaves the
    // window, so the drag can end properly.
    SetCapture();
  }
  plat::Dialog::OnLButtonDown(flags, point);
}

void CDriveDlg::OnMouseMove(unsigned flags, plat::Point point) {
  if (m_bDragging) {
    // The offset is counted from where the drag began, not from the last move, so motion beyond
    // the limits does not add up. The panes stay put until the button is released.
    const int offset = std::clamp(point.x - m_ptDragStart.x, m_nDragMin, m_nDragMax);
    plat::Rect frame = m_rcSplitterStart;
    frame.left += offset;
    frame.right += offset;
    DrawDragFrame(frame);
  }
  plat::Dialog::OnMouseMove(flags, point);
}

void CDriveDlg::OnLButtonUp(unsigned flags, plat::Point point) {
  if (m_bDragging) {
    m_bDragging = false;
    ReleaseCapture();
    // Taken from the limited frame, not from the pointer, so the panes get exactly the splitter's
    // shift. A click without a move gives 0.
    const int delta = m_rcDrag.left - m_rcSplitterStart.left;
    if (m_wndSplitter && m_treeFolders && m_listFiles) {
      m_wndSplitter->MoveWindow(m_rcDrag);
      plat::Rect t = m_treeFolders->GetWindowRect(), l = m_listFiles->GetWindowRect();
      t.right += delta;
      l.left += delta;
      m_treeFolders->MoveWindow(t);
      m_listFiles->MoveWindow(l);
    }
    Invalidate();
  }
  plat::Dialog::OnLButtonUp(flags, point);
}

std::optional<plat::Cursor> CDriveDlg::OnSetCursor(plat::Point point) {
  // Tests the same rectangle as OnLButtonDown, so the sizing cursor shows where a drag can begin.
  if (IsWindowVisible() && m_wndSplitter && m_wndSplitter->GetWindowRect().Contains(point))
    return plat::Cursor::Standard(plat::StandardCursor::SizeWE);
  return std::nullopt;
}

// The multi-colour clipart dialog: groups and files of the colour clipart folder, the grid of
// previews that follows the file list and scrolls by rows, and the chosen file's path.

#include "design/clipart/vn_symbol_insert_dlg.h"

#include <algorithm>
#include <system_error>

#include "design/clipart/clipart_files.h"
#include "design/document/dialogs/template_folders.h"
#include "design/document/group_frame.h"
#include "design/document/tavik_doc.h"
#include "design/shell/setting_table.h"
#include "design/shell/tavik_app.h"
#include "platform/base/geometry.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"
#include "platform/ui/paint_surface.h"

namespace fs = std::filesystem;

namespace {

constexpr unsigned kMsgFolderFailed = 34030;
constexpr unsigned kMsgNoGroup = 34265;
constexpr COLORREF kWhite = RGB(255, 255, 255);
// Indexed by a file's kind: 0 for ".lcb", 1 for ".lpb". The list keeps the kind as item data
// because the names shown have no extension. The order is also the order in which a preview looks
// for its file.
constexpr const char16_t* kExtensions[] = {u".lcb", u".lpb"};

// Looks at the direct members alone, which is enough to tell that groups are nested.
bool HoldsGroup(const CGroupFrame& group) {
  return std::any_of(group.Members().begin(), group.Members().end(),
                     [](const auto& m) { return dynamic_cast<const CGroupFrame*>(m.get()) != nullptr; });
}

}  // namespace

CVnSymbolInsertDlg::CVnSymbolInsertDlg(plat::Window* parent) : CVnSymbolInsertDlg(IDD, parent) {}
// Takes another template id; such a template needs the same control ids, since the methods look
// their controls up by id and mostly use them without a check.
CVnSymbolInsertDlg::CVnSymbolInsertDlg(unsigned templateId, plat::Window* parent) : plat::Dialog(templateId, parent) {}

// Sets the root folder that holds the groups. It has to be set before each run of the dialog,
// because a successful OK replaces the same field with the path of the chosen file.
void CVnSymbolInsertDlg::SetFolder(std::u16string_view folder) { m_strFolder = folder; }

const plat::CommandMap& CVnSymbolInsertDlg::GetCommandMap() const {
  // Built once and shared by all instances; it extends the map of the base dialog, which is passed
  // as its parent.
  static const plat::CommandMap map(&plat::Dialog::GetCommandMap(), {
      plat::on::Control(IDC_GROUPS, plat::CBN_SELCHANGE, &CVnSymbolInsertDlg::OnGroupSelected),
      plat::on::Control(IDC_GROUPS, plat::CBN_DROPDOWN, &CVnSymbolInsertDlg::OnGroupDropDown),
      plat::on::Notify(IDC_FILES, plat::LVN_ITEMCHANGED, &CVnSymbolInsertDlg::OnFileChanged),
      plat::on::Notify(IDC_FILES, plat::NM_DBLCLK, &CVnSymbolInsertDlg::OnFileDblClick),
      plat::on::Notify(IDC_SCROLL, plat::SBN_NOTIFY_SCROLL, &CVnSymbolInsertDlg::OnScroll),
  });
  return map;
}

bool CVnSymbolInsertDlg::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  const fs::path folder = plat::ToFileSystemPath(m_strFolder);
  if (!template_folders::IsReadableFolder(folder)) {
    clipart::ShowFolderError(folder, this);
    EndDialog(plat::IDCANCEL);
    return true;
  }
  // The lists need their images and columns, and the cells their painters, before they are filled.
  PrepareLists();
  auto* list = Item<plat::ListView>(IDC_FILES);
  const int groups = FillFolderList();
  if (groups <= 0) {
    // FillFolderList has already shown a message when it returns -1, so only an empty folder is
    // reported here.
    if (groups == 0) plat::MessageBoxById(kMsgNoGroup, plat::MB_OK | plat::MB_ICONEXCLAMATION, this);
    EndDialog(plat::IDCANCEL);
    return false;
  }
  auto* box = Item<plat::ComboBox>(IDC_GROUPS);
  std::u16string last;
  theApp().GetRegString(kSetColorSymbolDir, &last);
  // The group of the last insert may have been removed or renamed since; the first group is then
  // taken.
  const int found = last.empty() ? -1 : box->FindStringExact(-1, last);
  box->SetCurSel(found >= 0 ? found : 0);
  const int files = FillFileList(box->GetCurSel());
  if (files < 0) {
    plat::MessageBoxById(kMsgFolderFailed, plat::MB_OK | plat::MB_ICONEXCLAMATION, this);
    EndDialog(plat::IDCANCEL);
    return true;
  }
  if (files > 0) {
    // Filling the list focuses its first item but does not select it, so no change notification
    // can be relied on here and the current file, its kind and its cell are set by hand.
    m_strCurrentFile = list->GetItemText(0, 0);
    m_nCurrentKind = int(list->GetItemData(0));
    m_nSelectedCell = 1;
  }
  ShowCurrentFile();
  return true;
}

void CVnSymbolInsertDlg::PrepareLists() {
  m_groupImages = plat::ImageList::FromResource(IDB_GROUP_IMAGES, 16, kWhite);
  m_fileImages = plat::ImageList::FromResource(IDB_FILE_IMAGES, 16, kWhite);
  auto* list = Item<plat::ListView>(IDC_FILES);
  list->InsertColumn(0, u"", std::max(list->GetClientRect().Width() - 4, 10));
  // Cells are numbered from 1, and their control ids follow each other from IDC_FIRST_CELL.
  for (int cell = 1; cell <= kCells; ++cell)
    if (auto* s = Item<plat::StaticControl>(IDC_FIRST_CELL + unsigned(cell) - 1))
      s->SetPainter([this, cell](plat::PaintSurface& surface) {
        auto* files = Item<plat::ListView>(IDC_FILES);
        // Worked out at paint time from the current top row, so scrolling needs no more than
        // invalidating the cells. With top row 2, cell 1 shows item (2 - 1) * 5 + 1 - 1 = 5. An
        // empty list has top row 0, which would give a negative index and is excluded below.
        const int index = (m_nTopRow - 1) * kColumns + cell - 1;
        surface.FillSolidRect(surface.GetClientRect(), kWhite);
        if (m_nTopRow > 0 && index < files->GetItemCount()) LoadPreview(cell, files->GetItemText(index, 0), surface);
      });
}

fs::path CVnSymbolInsertDlg::GroupFolder(int group) const {
  return plat::ToFileSystemPath(m_strFolder) / plat::ToFileSystemPath(Item<plat::ComboBox>(IDC_GROUPS)->GetLBText(group));
}

// Returns the number of groups, or -1 after a message if the folder cannot be read. In that case
// the box keeps its former content, because it is cleared only after the check.
int CVnSymbolInsertDlg::FillFolderList() {
  auto* box = Item<plat::ComboBox>(IDC_GROUPS);
  box->SetImageList(&m_groupImages);
  const fs::path folder = plat::ToFileSystemPath(m_strFolder);
  if (!template_folders::IsReadableFolder(folder)) {
    plat::MessageBoxById(kMsgFolderFailed, plat::MB_OK | plat::MB_ICONEXCLAMATION, this);
    return -1;
  }
  box->ResetContent();
  const std::vector<std::u16string> groups = template_folders::ListGroups(folder);
  for (const auto& group : groups) box->SetItemImage(box->AddString(group), 0, 1);
  return int(groups.size());
}

// Fills the list and resets the scroll bar and top row to the start of the group. Returns the
// number of files, or -1 with an empty list if the group has no name or its folder cannot be read.
// It leaves the current file and the selected cell to the caller.
int CVnSymbolInsertDlg::FillFileList(int group) {
  auto* list = Item<plat::ListView>(IDC_FILES);
  list->DeleteAllItems();
  if (group < 0 || Item<plat::ComboBox>(IDC_GROUPS)->GetLBText(group).empty()) return -1;
  const fs::path folder = GroupFolder(group);
  if (!template_folders::IsReadableFolder(folder)) {
    plat::MessageBoxById(kMsgFolderFailed, plat::MB_OK | plat::MB_ICONEXCLAMATION, this);
    return -1;
  }
  list->SetImageList(&m_fileImages);
  // One list in name order, the ".lcb" of a name before its ".lpb".
  struct Entry {
    std::u16string name;
    int kind;
  };
  std::vector<Entry> entries;
  for (int kind = 0; kind < 2; ++kind)
    for (const auto& file : template_folders::ListFilesWithExtension(folder, plat::ToUtf8(kExtensions[kind])))
      entries.push_back({file.substr(0, file.find(u'.')), kind});
  // The sort must be stable: all ".lcb" entries were added first, and equal names keep that order.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
  for (const Entry& e : entries) {
    const int item = list->InsertItem(list->GetItemCount(), e.name);
    list->SetItemImage(item, 2);
    // The kind is the one thing that tells two entries of the same name apart when the file is
    // chosen.
    list->SetItemData(item, std::uintptr_t(e.kind));
  }
  if (!entries.empty()) list->FocusItem(0);
  list->ScrollToTop();
  const int count = int(entries.size());
  // Rounded up, so a partly filled row counts: 23 files in 5 columns make 5 rows. With 4 rows
  // visible the scroll maximum is (5 - 4) * 100 = 100.
  const int rows = (count + kColumns - 1) / kColumns;
  m_nScrollMax = std::max((rows - kRows) * 100, 0);
  auto* bar = Item<plat::ScrollBar>(IDC_SCROLL);
  // A scrollable bar starts at 1, not 0, so the first row has position 1 and row n above it has (n
  // - 1) * 100. UpdateScrollPos and OnScroll use the same scale.
  bar->SetScrollRange(m_nScrollMax > 0 ? 1 : 0, m_nScrollMax);
  bar->SetScrollPos(m_nScrollMax > 0 ? 1 : 0);
  bar->EnableWindow(m_nScrollMax > 0);
  m_nTopRow = count > 0 ? 1 : 0;
  GetDlgItem(plat::IDOK)->EnableWindow(count > 0);
  return count;
}

// Runs from the painter of a cell, so the file is read again at each repaint. A file that is
// missing, unreadable or not a single plain picture leaves the cell without a picture.
void CVnSymbolInsertDlg::LoadPreview(int cell, const std::u16string& name, plat::PaintSurface& surface) {
  auto* box = Item<plat::ComboBox>(IDC_GROUPS);
  if (cell < 1 || cell > kCells || name.empty() || box->GetCurSel() < 0) return;
  m_strGroup = box->GetLBText(box->GetCurSel());
  if (m_strGroup.empty()) return;
  const plat::Rect r = surface.GetClientRect();
  plat::Dc& dc = surface.dc();
  // The frame is drawn before the file is opened, so the selected cell is marked even when one of
  // the returns below skips the picture. The inner scope keeps the blue pen from reaching the
  // picture.
  if (cell == m_nSelectedCell) {
    plat::SavedDc saved(dc);
    const int pen = std::min(r.Width() / 32, r.Height() / 32);
    dc.SelectObject(plat::Pen::Create(plat::PS_SOLID, pen, RGB(0, 0, 255)));
    dc.Rectangle(r.left + r.Width() / 32, r.top + r.Height() / 32, r.right - r.Width() / 32, r.bottom - r.Height() / 32);
  }
  // The ".lcb" file of the name first.
  CTavikDoc::Preview preview;
  for (const char16_t* extension : kExtensions) {
    const fs::path path = GroupFolder(box->GetCurSel()) / plat::ToFileSystemPath(name + extension);
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) continue;
    try {
      preview = CTavikDoc::ReadPreview(path);
    } catch (const std::exception&) {
      return;
    }
    break;
  }
  // A clipart holds exactly one object, which has to start at the origin, as the mapping below
  // scales from (0, 0).
  if (!preview.doc || preview.doc->m_objects.size() != 1 || (preview.doc->m_outputMode & 5) == 0) return;
  CFrame* obj = preview.doc->m_objects.front().get();
  const plat::Rect pos = obj->m_rcPosition;
  if (pos.left != 0 || pos.top != 0) return;
  if (const auto* group = dynamic_cast<const CGroupFrame*>(obj); group != nullptr && HoldsGroup(*group)) return;
  const int W = std::max(std::abs(pos.left), std::abs(pos.right)), H = std::max(std::abs(pos.top), std::abs(pos.bottom));
  if (W <= 0 || H <= 0) return;
  plat::Rect target = r;
  target.Inflate(-r.Width() / 8, -r.Height() / 8);
  // The longer side fills the target and the other follows in proportion. A 400 x 200 picture in
  // an 80 x 80 cell has a 60 x 60 target, is drawn 60 x 30, and starts at (10, 25), centred in
  // height.
  const int vw = W > H ? target.Width() : int(double(W) / H * target.Height());
  const int vh = W > H ? int(double(H) / W * target.Width()) : target.Height();
  plat::SavedDc saved(dc);
  dc.SetMapMode(plat::MM_ANISOTROPIC);
  dc.SetWindowExt(W, H);
  dc.SetViewportExt(vw, vh);
  dc.SetViewportOrg(target.left + (target.Width() - vw) / 2, target.top + (target.Height() - vh) / 2);
  obj->SetOutputMode(preview.doc->m_outputMode);
  obj->Draw(dc);
  GetDlgItem(plat::IDOK)->EnableWindow(true);
}

// Repaints the cells for the current top row. With m_bRefreshing set, after scrolling or a change
// of group, it also moves the list selection to the file now shown in the selected cell.
void CVnSymbolInsertDlg::ShowThumbnailPage() {
  auto* list = Item<plat::ListView>(IDC_FILES);
  const int first = (m_nTopRow - 1) * kColumns;
  const int count = list->GetItemCount();
  // A selection behind the last file of a partly filled last row moves up a row.
  const int k = count - (m_nTopRow + 2) * kColumns;
  if (m_bRefreshing && k >= 1 && k <= 4 && m_nSelectedCell > 15 + k) m_nSelectedCell -= kColumns;
  // The selection comes back through OnFileChanged, which updates the file name but leaves the
  // grid alone while m_bRefreshing is set; otherwise the two would call each other.
  if (m_bRefreshing && m_nSelectedCell > 0 && first + m_nSelectedCell - 1 < count) list->SelectItem(first + m_nSelectedCell - 1);
  for (unsigned id = IDC_FIRST_CELL; id < IDC_FIRST_CELL + kCells; ++id)
    if (auto* cell = GetDlgItem(id)) cell->Invalidate();
}

// Gives the cell number, from 1, under a point in the coordinates of the window rectangle. Returns
// false outside the grid and for an empty list.
bool CVnSymbolInsertDlg::HitTestCell(plat::Point point, int* cell) const {
  const plat::Rect area = GetDlgItem(IDC_PREVIEW_AREA)->GetWindowRect();
  if (Item<plat::ListView>(IDC_FILES)->GetItemCount() == 0) return false;
  *cell = plat::GridCellAt(area, kColumns, kRows, point);
  return *cell != 0;
}

void CVnSymbolInsertDlg::UpdateScrollPos() {
  auto* bar = Item<plat::ScrollBar>(IDC_SCROLL);
  // While m_bRefreshing is set, OnScroll has placed the bar itself, and moving it here would pull
  // the thumb away during a drag.
  if (!bar->IsWindowEnabled() || m_bRefreshing) return;
  bar->SetScrollPos(m_nTopRow == 1 ? 1 : (m_nTopRow - 1) * 100);
}

void CVnSymbolInsertDlg::ShowCurrentFile() { SetDlgItemText(IDC_CURRENT_FILE, m_strCurrentFile); }

// Selects through the list, so a click on the grid and a choice in the list both reach
// OnFileChanged, which keeps name, kind and cell in step. A cell behind the last file is ignored.
void CVnSymbolInsertDlg::SelectCell(int cell) {
  auto* list = Item<plat::ListView>(IDC_FILES);
  const int index = (m_nTopRow - 1) * kColumns + cell - 1;
  if (index < 0 || index >= list->GetItemCount()) return;
  list->SelectItem(index);
  list->SetFocus();
}

void CVnSymbolInsertDlg::OnLButtonDown(unsigned flags, plat::Point point) {
  if (int cell = 0; HitTestCell(point, &cell)) SelectCell(cell);
  plat::Dialog::OnLButtonDown(flags, point);
}

void CVnSymbolInsertDlg::OnLButtonDblClk(unsigned flags, plat::Point point) {
  if (int cell = 0; HitTestCell(point, &cell)) {
    SelectCell(cell);
    OnOK();
  }
  plat::Dialog::OnLButtonDblClk(flags, point);
}

void CVnSymbolInsertDlg::OnFileDblClick(plat::Notification& n) {
  if (Item<plat::ListView>(IDC_FILES)->GetSelectedItem() >= 0) OnOK();
  n.result = 0;
}

void CVnSymbolInsertDlg::OnFileChanged(plat::Notification& n) {
  auto* list = Item<plat::ListView>(IDC_FILES);
  const int s = list->GetSelectedItem();
  // A change that leaves nothing selected keeps the previous file as the current one.
  if (s < 0) return;
  m_strCurrentFile = list->GetItemText(s, 0);
  m_nCurrentKind = int(list->GetItemData(s));
  // The file lies above the grid: its row becomes the top row. Item 3 with top row 2 gives cell 4
  // and top row 1.
  if (s < (m_nTopRow - 1) * kColumns) {
    m_nSelectedCell = s % kColumns + 1;
    m_nTopRow = s / kColumns + 1;
    ShowThumbnailPage();
    UpdateScrollPos();
  } else if (s < (m_nTopRow + 3) * kColumns) {
    if (!m_bRefreshing) {
      m_nSelectedCell = (s - (m_nTopRow - 1) * kColumns) % kCells + 1;
      ShowThumbnailPage();
    }
  } else {
    // The file lies below the grid: its row becomes the fourth and last one. Item 22 gives cell 22
    // % 5 + 16 = 18 and top row 22 / 5 - 2 = 2.
    m_nSelectedCell = s % kColumns + 16;
    m_nTopRow = s / kColumns - 2;
    ShowThumbnailPage();
    UpdateScrollPos();
  }
  ShowCurrentFile();
  n.result = 0;
}

void CVnSymbolInsertDlg::OnScroll(plat::Notification& n) {
  auto* bar = Item<plat::ScrollBar>(IDC_SCROLL);
  int p = bar->GetScrollPos();
  bool snap = false;
  switch (n.scrollCode) {
    case plat::SB_LINEUP: case plat::SB_PAGEUP: p = std::max(p - 100, 0), snap = true; break;
    case plat::SB_LINEDOWN: case plat::SB_PAGEDOWN: p = std::min(p + 100, m_nScrollMax), snap = true; break;
    case plat::SB_THUMBPOSITION: case plat::SB_THUMBTRACK: p = n.pos; break;
    case plat::SB_TOP: p = 0; break;
    case plat::SB_BOTTOM: p = m_nScrollMax; break;
    case plat::SB_ENDSCROLL: snap = true; break;
    default: return;
  }
  const int q = p - 50;
  // Rounds to the nearest row: positions up to 50 are row 1, 51 to 150 row 2, 151 to 250 row 3. A
  // step down from position 1 gives 101, which is still row 2 and snaps to 100.
  const int row = q <= 0 ? 1 : q / 100 + 1 + (q % 100 != 0 ? 1 : 0);
  // While the thumb is dragged the bar keeps the exact position; the steps and the end of
  // scrolling snap to a row.
  bar->SetScrollPos(snap ? (row == 1 ? 1 : (row - 1) * 100) : p);
  if (row != m_nTopRow) {
    m_nTopRow = row;
    // The top row is set first, so the file selected by ShowThumbnailPage lies within the visible
    // rows when OnFileChanged checks it.
    m_bRefreshing = true;
    ShowThumbnailPage();
    m_bRefreshing = false;
  }
}

void CVnSymbolInsertDlg::OnGroupSelected() {
  auto* box = Item<plat::ComboBox>(IDC_GROUPS);
  auto* list = Item<plat::ListView>(IDC_FILES);
  m_strCurrentFile.clear();
  m_nCurrentKind = 0;
  const int group = box->GetCurSel();
  const int n = group >= 0 ? FillFileList(group) : 0;
  if (n >= 1) {
    m_strCurrentFile = list->GetItemText(0, 0);
    m_nCurrentKind = int(list->GetItemData(0));
  }
  // Set before the page is shown, since ShowThumbnailPage selects the file of this cell; 0 means
  // no cell and selects nothing.
  m_nSelectedCell = n > 0 ? 1 : 0;
  ShowCurrentFile();
  m_bRefreshing = true;
  ShowThumbnailPage();
  m_bRefreshing = false;
  // Must follow the reset of m_bRefreshing, because it does nothing while that is set.
  UpdateScrollPos();
}

// The group folders may have changed while the dialog was open.
void CVnSymbolInsertDlg::OnGroupDropDown() {
  auto* box = Item<plat::ComboBox>(IDC_GROUPS);
  const int selected = box->GetCurSel();
  // Refilling clears the selection, so the former index is set again, or none if the list has
  // become too short for it.
  if (FillFolderList() >= 0) box->SetCurSel(selected < box->GetCount() ? selected : -1);
}

// Turns the current file into the result: "c05" of kind 0 in "Pictos" becomes "c05.lcb", and
// m_strFolder becomes the full path. It must succeed only once per run, as another call would
// append the extension again to a path already replaced.
bool CVnSymbolInsertDlg::TakeChosenFile() {
  auto* box = Item<plat::ComboBox>(IDC_GROUPS);
  if (m_strCurrentFile.empty() || box->GetCurSel() < 0) return false;
  m_strGroup = box->GetLBText(box->GetCurSel());
  if (m_strGroup.empty()) return false;
  m_strCurrentFile += kExtensions[m_nCurrentKind == 1 ? 1 : 0];
  m_strFolder = plat::FromFileSystemPath(plat::ToFileSystemPath(m_strFolder) / plat::ToFileSystemPath(m_strGroup) /
                                         plat::ToFileSystemPath(m_strCurrentFile));
  return true;
}

void CVnSymbolInsertDlg::OnOK() {
  // Without a current file and a group the dialog stays open and the remembered group is
  // unchanged.
  if (!TakeChosenFile()) return;
  theApp().SetRegString(kSetColorSymbolDir, m_strGroup);
  EndDialog(plat::IDOK);
}

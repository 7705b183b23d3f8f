// The clipart insert and delete dialog: the groups and files of the clipart folder, the grid of
// outline thumbnails that scrolls by rows and follows the file list, and deletion to the trash.

#include "design/clipart/symbol_insert_dlg.h"

#include <algorithm>
#include <climits>
#include <system_error>

#include "design/clipart/clipart_files.h"
#include "design/document/dialogs/template_folders.h"
#include "design/shell/setting_table.h"
#include "design/shell/tavik_app.h"
#include "platform/base/geometry.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/system/mount_table.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"
#include "platform/ui/paint_surface.h"
#include "symbolfile/symbol_preview.h"

namespace fs = std::filesystem;

namespace {

// Keeps three views of one clipart group in step: the file list, the grid of outlines and the
// scroll bar. Choosing a group sets m_groupFolder, FillFileList then lists its files, and
// BuildThumbnails reads them in list order; the sequence matters, since each step uses what the
// one before left. The list's selection leads: a click in the grid or a scroll selects a list
// item, and OnFileChanged derives the file name, the marked cell and the buttons from it. Insert
// leaves the outcome in the public members and closes the dialog, while a deletion runs the same
// refill again.
constexpr unsigned kMsgNoGroup = 34141;
constexpr unsigned kAskTrashClipart = 34302, kAskTrashGroup = 34303;
constexpr int VK_DELETE = 0x2E;
constexpr COLORREF kWhite = RGB(255, 255, 255);

}  // namespace

CSymbolInsertDlg::CSymbolInsertDlg(plat::Window* parent) : plat::Dialog(IDD, parent) {}

const plat::CommandMap& CSymbolInsertDlg::GetCommandMap() const {
  // Built on the first call and shared by all instances; the base dialog's map is passed in so
  // that its own entries stay reachable.
  static const plat::CommandMap map(&plat::Dialog::GetCommandMap(), {
      plat::on::Control(IDC_GROUPS, plat::CBN_SELCHANGE, &CSymbolInsertDlg::OnGroupChanged),
      plat::on::Notify(IDC_FILES, plat::LVN_ITEMCHANGED, &CSymbolInsertDlg::OnFileChanged),
      plat::on::Notify(IDC_FILES, plat::LVN_KEYDOWN, &CSymbolInsertDlg::OnFileKeyDown),
      plat::on::Notify(IDC_FILES, plat::NM_DBLCLK, &CSymbolInsertDlg::OnFileDblClick),
      plat::on::Notify(IDC_SCROLL, plat::SBN_NOTIFY_SCROLL, &CSymbolInsertDlg::OnScroll),
      plat::on::Control(IDC_INSERT_AS_CUT, plat::BN_CLICKED, &CSymbolInsertDlg::OnInsertAsCutShape),
      plat::on::Control(IDC_DELETE_CLIPART, plat::BN_CLICKED, &CSymbolInsertDlg::OnDeleteClipart),
      plat::on::Control(IDC_DELETE_GROUP, plat::BN_CLICKED, &CSymbolInsertDlg::OnDeleteGroup),
  });
  return map;
}

bool CSymbolInsertDlg::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  // m_clipartFolder has to be set before the dialog runs. An unreadable folder is reported and
  // ends the dialog before any control is filled.
  if (!template_folders::IsReadableFolder(m_clipartFolder)) {
    clipart::ShowFolderError(m_clipartFolder, this);
    EndDialog(plat::IDCANCEL);
    return false;
  }
  m_groupImages = plat::ImageList::FromResource(IDB_GROUP_IMAGES, 16, kWhite);
  m_fileImages = plat::ImageList::FromResource(IDB_FILE_IMAGES, 16, kWhite);
  Item<plat::ComboBox>(IDC_GROUPS)->SetImageList(&m_groupImages);
  auto* list = Item<plat::ListView>(IDC_FILES);
  list->SetImageList(&m_fileImages);
  list->InsertColumn(0, u"", std::max(list->GetClientRect().Width() - 4, 10));
  FillGroupList();
  // FillGroupList ends the dialog itself when there is no group; going on would list files for a
  // folder that was never chosen.
  if (!IsRunning()) return false;
  FillFileList();
  list->SetFocus();
  BuildThumbnails();
  // Installed last, when the list and the thumbnails it draws from are ready. The lambda holds
  // this, so it must not be called after the dialog is gone.
  Item<plat::StaticControl>(IDC_IMAGE)->SetPainter([this](plat::PaintSurface& surface) { DrawThumbnails(surface); });
  return false;
}

// Gives an empty string when no group is selected, which FillFileList and OnDeleteGroup take as
// nothing to work on.
std::u16string CSymbolInsertDlg::SelectedGroup() const {
  const auto* box = Item<plat::ComboBox>(IDC_GROUPS);
  const int group = box->GetCurSel();
  return group >= 0 ? box->GetLBText(group) : std::u16string();
}

// May end the dialog: without any group it shows a message and cancels, so callers test
// IsRunning() before they go on to the file list.
void CSymbolInsertDlg::FillGroupList() {
  auto* box = Item<plat::ComboBox>(IDC_GROUPS);
  box->ResetContent();
  m_groups = template_folders::ListGroups(m_clipartFolder);
  for (const auto& group : m_groups) box->SetItemImage(box->AddString(group), 0, 1);
  if (m_groups.empty()) {
    plat::MessageBoxById(kMsgNoGroup, plat::MB_OK | plat::MB_ICONEXCLAMATION, this);
    EndDialog(plat::IDCANCEL);
    return;
  }
  std::u16string last;
  theApp().GetRegString(kSetSymbolDir, &last);
  // Insert stored the group of the last insertion. If nothing is stored or that group no longer
  // exists, found is -1 and the first group is taken.
  const int found = last.empty() ? -1 : box->FindStringExact(-1, last);
  box->SetCurSel(found >= 0 ? found : 0);
  m_groupFolder = m_clipartFolder / plat::ToFileSystemPath(SelectedGroup());
}

// Afterwards the list, the file name and the marked cell describe m_groupFolder, but the
// thumbnails and the scroll range are still the old ones until BuildThumbnails runs.
void CSymbolInsertDlg::FillFileList() {
  auto* list = Item<plat::ListView>(IDC_FILES);
  list->DeleteAllItems();
  m_strCurrentFile.clear();
  m_nSelectedColumn = m_nSelectedRow = -1;
  if (!SelectedGroup().empty()) {
    for (const auto& name : clipart::ListSymbolNames(m_groupFolder))
      list->SetItemImage(list->InsertItem(list->GetItemCount(), name), 2);
    if (list->GetItemCount() > 0) list->SelectItem(0);
  }
  list->ScrollToTop();
  if (auto* bar = Item<plat::ScrollBar>(IDC_SCROLL)) bar->SetScrollPos(0);
  if (list->GetSelectedItem() >= 0) {
    // The list shows names without their extension, so it is added back here. Item 0 with the bar
    // at 0 is the top left cell, hence column and row 0.
    m_strCurrentFile = list->GetItemText(list->GetSelectedItem(), 0) + u".pcf";
    m_nSelectedColumn = m_nSelectedRow = 0;
  }
  UpdateButtons();
}

void CSymbolInsertDlg::UpdateButtons() {
  SetDlgItemText(IDC_FILE_NAME, plat::SplitPath(m_strCurrentFile).name);
  const bool chosen = !m_strCurrentFile.empty();
  GetDlgItem(IDC_DELETE_CLIPART)->EnableWindow(chosen);
  GetDlgItem(plat::IDOK)->EnableWindow(chosen);
  GetDlgItem(IDC_INSERT_AS_CUT)->EnableWindow(chosen && m_bCutPermission);
}

// Needs the list already filled for m_groupFolder, because it takes the file names from the list
// and not from the disk.
void CSymbolInsertDlg::BuildThumbnails() {
  const auto* list = Item<plat::ListView>(IDC_FILES);
  m_thumbnails.clear();
  for (int k = 0; k < list->GetItemCount(); ++k) {
    TAG_SymbolData symbol{};
    if (ReadSymbolFile(plat::FromFileSystemPath(m_groupFolder), list->GetItemText(k, 0) + u".pcf", &symbol) != 1) {
      // An unreadable file still gets an empty entry, so that index k means the same file in
      // m_thumbnails and in the list. Its cell stays blank but can be selected.
      m_thumbnails.emplace_back();
      continue;
    }
    Thumbnail t;
    int minX = INT_MAX, minY = INT_MAX;
    // The smallest coordinates become the origin: points (10,70), (60,20), (110,70) turn into
    // (0,50), (50,0), (100,50), with extents 100 and 50.
    for (int i = 0; i < symbol.count; ++i) minX = std::min(minX, symbol.points[i].x), minY = std::min(minY, symbol.points[i].y);
    for (int i = 0; i < symbol.count; ++i) {
      t.outline.points.push_back({symbol.points[i].x - minX, symbol.points[i].y - minY});
      t.outline.extentWidth = std::max(t.outline.extentWidth, t.outline.points.back().x);
      t.outline.extentHeight = std::max(t.outline.extentHeight, t.outline.points.back().y);
    }
    t.outline.types.assign(symbol.codes, symbol.codes + symbol.count);
    // The outline holds its own copies by now, so the arrays from the reader can go. After a
    // failed read there is nothing to free.
    tvsymbolrw::SymbolDataFree(&symbol);
    m_thumbnails.emplace_back(std::move(t));
  }
  // Rounds up to whole rows. With 5 columns, 21 files give 25 / 5 = 5 rows and, with 4 rows
  // visible, a scroll maximum of 1; no files give 4 / 5 = 0 rows and a maximum of 0.
  const int itemRows = (int(m_thumbnails.size()) - 1 + m_nColumns) / m_nColumns;
  m_nScrollMax = std::max(itemRows - m_nRows, 0);
  auto* bar = Item<plat::ScrollBar>(IDC_SCROLL);
  bar->SetScrollRange(0, m_nScrollMax);
  bar->SetScrollPos(0);
  bar->EnableWindow(m_nScrollMax > 0);
}

int CSymbolInsertDlg::ScrollPos() const { return Item<plat::ScrollBar>(IDC_SCROLL)->GetScrollPos(); }

void CSymbolInsertDlg::Redraw() {
  if (auto* image = GetDlgItem(IDC_IMAGE)) image->Invalidate();
}

void CSymbolInsertDlg::DrawThumbnails(plat::PaintSurface& surface) const {
  const plat::Rect area = surface.GetClientRect();
  const int w = area.Width(), h = area.Height();
  surface.FillSolidRect(area, kWhite);
  plat::Dc& dc = surface.dc();
  plat::SavedDc saved(dc);
  // One margin lies before, between and after the cells, so 5 columns take 6 margins: a width of
  // 530 leaves (530 - 30) / 5 = 100 for each cell.
  const int cellW = (w - (m_nColumns + 1) * kMarginX) / m_nColumns;
  const int cellH = (h - (m_nRows + 1) * kMarginY) / m_nRows;
  dc.SelectObject(plat::Pen::Create(plat::PS_SOLID, 0, RGB(0, 0, 0)));
  const int first = ScrollPos() * m_nColumns;
  for (int cell = 0; cell < m_nRows * m_nColumns; ++cell) {
    const std::size_t k = std::size_t(first + cell);
    // Cells past the last file and files that could not be read are left white.
    if (k >= m_thumbnails.size() || !m_thumbnails[k]) continue;
    const OutlineFields& outline = m_thumbnails[k]->outline;
    const int column = cell % m_nColumns, row = cell / m_nColumns;
    // A side without extent takes its scale from the other side.
    const double sx = outline.extentWidth > 0 ? double(cellW - 20) / outline.extentWidth : 1e9;
    const double sy = outline.extentHeight > 0 ? double(cellH - 20) / outline.extentHeight : 1e9;
    // The smaller scale keeps the proportions and fits both sides. If neither side has an extent,
    // as with a single point, both values are 1e9 and the scale falls back to 1.
    const double scale = std::min(sx, sy) < 1e9 ? std::min(sx, sy) : 1.0;
    // Centres the outline in its cell. With cells 100 wide, an extent of 100 and a scale of 0.8,
    // column 1 starts at (100 - 80) / 2 + 5 + 105 = 120.
    const int x0 = (cellW - int(outline.extentWidth * scale)) / 2 + kMarginX + (cellW + kMarginX) * column;
    const int y0 = (cellH - int(outline.extentHeight * scale)) / 2 + kMarginY + (cellH + kMarginY) * row;
    std::vector<TAG_SymbolPoint> points;
    for (const plat::Point& p : outline.points) points.push_back({int(p.x * scale) + x0, int(p.y * scale) + y0});
    // The preview takes plain pointers, so the local vectors own the data and must live until the
    // call returns; SymbolDataFree must not be used on this symbol.
    std::vector<std::uint8_t> codes(outline.types);
    TAG_SymbolData symbol{};
    symbol.count = std::int32_t(points.size());
    symbol.points = points.data();
    symbol.codes = codes.data();
    tvsymbolrw::DrawSymbolPreview(dc, symbol);
  }
  dc.SelectObject(plat::Pen::Create(plat::PS_SOLID, 2, RGB(192, 192, 192)));
  for (int i = 1; i < m_nColumns; ++i) {
    // Multiplying before dividing keeps the rounding from adding up: at a width of 503 the fourth
    // line lies at 402, not at 4 * 100 = 400.
    dc.MoveTo({w * i / m_nColumns, 0});
    dc.LineTo({w * i / m_nColumns, h});
  }
  for (int j = 1; j < m_nRows; ++j) {
    dc.MoveTo({0, h * j / m_nRows});
    dc.LineTo({w, h * j / m_nRows});
  }
  if (m_nSelectedColumn != -1 && m_nSelectedRow != -1) {
    dc.SelectObject(plat::Pen::Create(plat::PS_SOLID, 2, RGB(0, 0, 255)));
    // The null brush leaves the thumbnail visible inside the selection frame.
    dc.SelectObject(plat::Brush::Null());
    // Uses the same division as the grid lines, so the frame sits 4 pixels inside them.
    const int left = m_nSelectedColumn * w / m_nColumns, top = m_nSelectedRow * h / m_nRows;
    dc.Rectangle(left + 4, top + 4, left + w / m_nColumns + 1 - 4, top + h / m_nRows + 1 - 4);
  }
}

bool CSymbolInsertDlg::HitTestCell(plat::Point point, int* column, int* row) const {
  const plat::Rect area = GetDlgItem(IDC_IMAGE)->GetWindowRect();
  if (Item<plat::ListView>(IDC_FILES)->GetItemCount() == 0) return false;
  const int cell = plat::GridCellAt(area, m_nColumns, m_nRows, point);
  // Cells are numbered from 1 along the rows and 0 means none was hit: cell 8 is column 2, row 1.
  // On false the outputs stay untouched.
  if (cell == 0) return false;
  *column = (cell - 1) % m_nColumns;
  *row = (cell - 1) / m_nColumns;
  return true;
}

void CSymbolInsertDlg::OnGroupChanged() {
  // Must come before FillFileList, which reads the files of m_groupFolder.
  m_groupFolder = m_clipartFolder / plat::ToFileSystemPath(SelectedGroup());
  FillFileList();
  Item<plat::ListView>(IDC_FILES)->SetFocus();
  BuildThumbnails();
  Redraw();
}

// The grid scrolls just far enough to show the selected file.
void CSymbolInsertDlg::OnFileChanged(plat::Notification&) {
  const auto* list = Item<plat::ListView>(IDC_FILES);
  const int s = list->GetSelectedItem();
  if (s >= 0) {
    m_strCurrentFile = list->GetItemText(s, 0) + u".pcf";
    const int visible = m_nRows * m_nColumns;
    int p = ScrollPos();
    // Position in the visible grid, moved by whole rows until it fits. Item 23 at scroll 0 gives
    // 23, past the last cell 19, so one row down makes it 18: column 3, row 3. Item 4 at scroll 2
    // gives -6 and comes to 4 after two rows up.
    int rel = s - m_nColumns * p;
    while (rel > visible - 1 && p < m_nScrollMax) rel -= m_nColumns, ++p;
    while (rel < 0 && p > 0) --p, rel += m_nColumns;
    if (m_nScrollMax > 0) Item<plat::ScrollBar>(IDC_SCROLL)->SetScrollPos(p);
    m_nSelectedColumn = rel % m_nColumns;
    m_nSelectedRow = rel / m_nColumns;
  } else {
    m_strCurrentFile.clear();
    m_nSelectedColumn = m_nSelectedRow = -1;
  }
  UpdateButtons();
  Redraw();
}

void CSymbolInsertDlg::SelectCellItem(int column, int row) {
  auto* list = Item<plat::ListView>(IDC_FILES);
  // Turns a visible cell into a list index: scroll 1, row 2, column 3 is item 18. An empty cell
  // after the last file gives an index past the end and changes nothing.
  const int index = (ScrollPos() + row) * m_nColumns + column;
  if (index >= list->GetItemCount()) return;
  m_nSelectedColumn = column;
  m_nSelectedRow = row;
  // The file name is not set here; it follows from the list's change notification in
  // OnFileChanged.
  list->SelectItem(index);
  list->SetFocus();
  Redraw();
}

void CSymbolInsertDlg::OnLButtonDown(unsigned flags, plat::Point point) {
  int column = 0, row = 0;
  if (HitTestCell(point, &column, &row)) SelectCellItem(column, row);
  plat::Dialog::OnLButtonDown(flags, point);
}

void CSymbolInsertDlg::OnLButtonDblClk(unsigned flags, plat::Point point) {
  int column = 0, row = 0;
  if (HitTestCell(point, &column, &row)) {
    SelectCellItem(column, row);
    Insert(1);
  }
  plat::Dialog::OnLButtonDblClk(flags, point);
}

void CSymbolInsertDlg::OnFileDblClick(plat::Notification&) {
  if (Item<plat::ListView>(IDC_FILES)->GetSelectedItem() >= 0) Insert(1);
}

void CSymbolInsertDlg::OnFileKeyDown(plat::Notification& n) {
  if (n.pos == VK_DELETE) OnDeleteClipart();
  n.result = 0;
}

// Scrolls by rows; the selection keeps its cell and so moves with the grid.
void CSymbolInsertDlg::OnScroll(plat::Notification& n) {
  auto* bar = Item<plat::ScrollBar>(IDC_SCROLL);
  int p = bar->GetScrollPos();
  switch (n.scrollCode) {
    // A page moves by a single row, just as a line does.
    case plat::SB_LINEUP: case plat::SB_PAGEUP: p = std::max(p - 1, 0); break;
    case plat::SB_LINEDOWN: case plat::SB_PAGEDOWN: p = std::min(p + 1, m_nScrollMax); break;
    case plat::SB_THUMBPOSITION: case plat::SB_THUMBTRACK: p = n.pos; break;
    case plat::SB_TOP: p = 0; break;
    case plat::SB_BOTTOM: p = m_nScrollMax; break;
    default: return;
  }
  // The bar moves before the selection, because OnFileChanged works out the cell from the bar's
  // position.
  bar->SetScrollPos(p);
  auto* list = Item<plat::ListView>(IDC_FILES);
  if (m_nSelectedRow < 0) {
    Redraw();
    return;
  }
  int index = (p + m_nSelectedRow) * m_nColumns + m_nSelectedColumn;
  // Only the last row can be partly filled, so one row up is enough. With 22 files, cell (3, 3) at
  // scroll 1 would be item 23; item 18 in row 2 is taken instead.
  if (index >= list->GetItemCount()) {
    index -= m_nColumns;
    --m_nSelectedRow;
  }
  if (index >= 0) list->SelectItem(index);
  list->SetFocus();
  Redraw();
}

void CSymbolInsertDlg::Insert(int result) {
  if (m_strCurrentFile.empty()) {
    Item<plat::ListView>(IDC_FILES)->SetFocus();
    return;
  }
  // Remembered for FillGroupList the next time the dialog opens.
  theApp().SetRegString(kSetSymbolDir, SelectedGroup());
  m_nResult = result;
  EndDialog(plat::IDOK);
}

void CSymbolInsertDlg::OnOK() { Insert(1); }
void CSymbolInsertDlg::OnInsertAsCutShape() { Insert(2); }

// Deleted clipart goes to the user's trash, from where it can be restored.
void CSymbolInsertDlg::OnDeleteClipart() {
  if (m_strCurrentFile.empty()) return;
  const fs::path file = m_groupFolder / plat::ToFileSystemPath(m_strCurrentFile);
  if (plat::MessageBox(this, CTavikApp::LoadStringNaming(kAskTrashClipart, m_strCurrentFile), u"Delete...",
                       plat::MB_YESNO | plat::MB_ICONQUESTION) != plat::IDYES)
    return;
  std::error_code ec;
  // The deletion counts only if the file is really gone; otherwise the list and the grid stay as
  // they are.
  if (!plat::MoveToTrash(file, ec) || fs::exists(file, ec)) {
    plat::MessageBox(this, plat::FromUtf8(ec.message()), u"Delete...", plat::MB_OK | plat::MB_ICONEXCLAMATION);
    return;
  }
  FillFileList();
  Item<plat::ListView>(IDC_FILES)->SetFocus();
  BuildThumbnails();
  Redraw();
}

void CSymbolInsertDlg::OnDeleteGroup() {
  const std::u16string group = SelectedGroup();
  // An empty name would leave the path at the clipart folder itself, and all groups would go to
  // the trash together.
  if (group.empty()) return;
  const fs::path folder = m_clipartFolder / plat::ToFileSystemPath(group);
  if (plat::MessageBox(this, CTavikApp::LoadStringNaming(kAskTrashGroup, group), u"Delete...",
                       plat::MB_YESNO | plat::MB_ICONQUESTION) != plat::IDYES) {
    Item<plat::ListView>(IDC_FILES)->SetFocus();
    return;
  }
  std::error_code ec;
  if (!plat::MoveToTrash(folder, ec) || fs::exists(folder, ec)) {
    plat::MessageBox(this, plat::FromUtf8(ec.message()), u"Delete...", plat::MB_OK | plat::MB_ICONEXCLAMATION);
    return;
  }
  FillGroupList();
  // Deleting the last group makes FillGroupList end the dialog, and there is no group left to
  // list.
  if (!IsRunning()) return;
  FillFileList();
  BuildThumbnails();
  Redraw();
  Item<plat::ListView>(IDC_FILES)->SetFocus();
}

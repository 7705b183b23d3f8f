// The clipart registration dialogs: groups picked or made, the file name checked and an existing
// file overwritten only when the user says so, and the outline's preview.

#include "design/clipart/pict_entry_dlg.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#include "design/clipart/clipart_files.h"
#include "design/document/dialogs/template_folders.h"
#include "design/picture/draw_pict.h"
#include "design/shell/dialogs/template_names.h"
#include "design/shell/setting_table.h"
#include "design/shell/tavik_app.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/system/resources.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"
#include "platform/ui/paint_surface.h"
#include "symbolfile/symbol_preview.h"

namespace fs = std::filesystem;

namespace {

// Runs two modal dialogs that settle where an outline symbol will be saved; the symbol itself is
// not written here. OnInitDialog lists the group folders, selects the group remembered in the
// settings and fills the file list, whose selection is copied into the name field. Folder paths
// are rebuilt from the combo box text through GroupFolder, and readability is tested again before
// use because folders can change while the dialog is open. OnOK leaves its result in
// m_chosenFolder and m_chosenFile. The smaller dialog only approves a group name; MakeGroup then
// creates the folder.
constexpr unsigned kMsgFolderFailed = 34030;
constexpr unsigned kMsgNoGroups = 34063;
constexpr unsigned kMsgRegisterFailed = 34064;
constexpr unsigned kMsgGroupUnusable = 34143;
constexpr unsigned kMsgCannotMakeGroup = 34023;
constexpr unsigned kMsgCannotRegister = 34032;
constexpr unsigned kMsgOverwrite = 34025;
constexpr unsigned kStrNewGroup = 34142;
constexpr COLORREF kWhite = RGB(255, 255, 255);

int Say(unsigned id, plat::Window* owner, unsigned style = plat::MB_OK | plat::MB_ICONEXCLAMATION) {
  return plat::MessageBoxById(id, style, owner);
}

}  // namespace

// UserClipartFolder can create the folder and show a message box, so both may happen on
// construction, before the dialog is on screen.
CPictEntryDlg::CPictEntryDlg(plat::Window* parent)
    : plat::Dialog(IDD, parent), m_clipartFolder(clipart::UserClipartFolder()) {}

// The map is built on the first call and shared by all instances; it is given the base class's map
// to extend.
const plat::CommandMap& CPictEntryDlg::GetCommandMap() const {
  static const plat::CommandMap map(&plat::Dialog::GetCommandMap(), {
      plat::on::Control(IDC_ADD_GROUP, plat::BN_CLICKED, &CPictEntryDlg::OnAddGroups),
      plat::on::Control(IDC_GROUPS, plat::CBN_SELCHANGE, &CPictEntryDlg::OnSelectGroup),
      plat::on::Control(IDC_GROUPS, plat::CBN_DROPDOWN, &CPictEntryDlg::OnDropDownGroups),
      plat::on::Notify(IDC_FILES, plat::LVN_ITEMCHANGED, &CPictEntryDlg::OnListItemChanged),
      plat::on::Notify(IDC_FILES, plat::NM_DBLCLK, &CPictEntryDlg::OnListDblClk),
  });
  return map;
}

bool CPictEntryDlg::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  if (!template_folders::IsReadableFolder(m_clipartFolder)) {
    clipart::ShowFolderError(m_clipartFolder, this);
    EndDialog(plat::IDCANCEL);
    return false;
  }
  m_groupImages = plat::ImageList::FromResource(IDB_GROUP_IMAGES, 16, kWhite);
  m_fileImages = plat::ImageList::FromResource(IDB_FILE_IMAGES, 16, kWhite);
  // One unnamed column fills the list: a client width of 204 gives 200, and a very narrow list
  // still gets 10.
  if (auto* list = Item<plat::ListView>(IDC_FILES)) list->InsertColumn(0, u"", std::max(list->GetClientRect().Width() - 4, 10));
  const int groups = FillGroupList();
  if (groups < 0) {
    Say(kMsgFolderFailed, this);
    EndDialog(plat::IDCANCEL);
    return false;
  }
  // With no group there is nowhere to register, so the user must make one now or the dialog
  // closes.
  if (groups == 0) {
    Say(kMsgNoGroups, this, plat::MB_OK | plat::MB_ICONINFORMATION);
    if (!AddGroup()) {
      Say(kMsgRegisterFailed, this);
      EndDialog(plat::IDCANCEL);
      return false;
    }
  }
  auto* box = Item<plat::ComboBox>(IDC_GROUPS);
  std::u16string last;
  theApp().GetRegString(kSetSymbolDir, &last);
  // The group is remembered by name, not index; a name that is no longer listed falls back to the
  // first entry.
  int group = last.empty() ? -1 : box->FindStringExact(-1, last);
  if (group < 0) group = 0;
  box->SetCurSel(group);
  if (box->GetLBText(group).empty()) return true;
  if (!template_folders::IsReadableFolder(GroupFolder(group))) group = SelectFirstUsableGroup();
  // The index is tested separately because FillFileList answers 0, not an error, for a negative
  // one.
  if (group < 0 || FillFileList(group) < 0) {
    Say(kMsgFolderFailed, this);
    EndDialog(plat::IDCANCEL);
    return false;
  }
  if (auto* image = Item<plat::StaticControl>(IDC_IMAGE))
    image->SetPainter([this](plat::PaintSurface& surface) { BuildPreview(surface); });
  return true;
}

// Needs a valid combo box index; callers rule out -1 first.
fs::path CPictEntryDlg::GroupFolder(int group) const {
  return m_clipartFolder / plat::ToFileSystemPath(Item<plat::ComboBox>(IDC_GROUPS)->GetLBText(group));
}

int CPictEntryDlg::FillGroupList() {
  auto* box = Item<plat::ComboBox>(IDC_GROUPS);
  box->SetImageList(&m_groupImages);
  // Tested before the box is reset, so a failure leaves the earlier entries and m_groups as they
  // were.
  if (!template_folders::IsReadableFolder(m_clipartFolder)) return -1;
  box->ResetContent();
  m_groups = template_folders::ListGroups(m_clipartFolder);
  for (const auto& group : m_groups) box->SetItemImage(box->AddString(group), 0, 1);
  return int(m_groups.size());
}

int CPictEntryDlg::FillFileList(int group) {
  auto* list = Item<plat::ListView>(IDC_FILES);
  // Emptied before any test, so an unnamed or unreadable group shows no files of the group before
  // it.
  list->DeleteAllItems();
  if (group < 0 || Item<plat::ComboBox>(IDC_GROUPS)->GetLBText(group).empty()) return 0;
  const fs::path folder = GroupFolder(group);
  if (!template_folders::IsReadableFolder(folder)) return -1;
  list->SetImageList(&m_fileImages);
  const std::vector<std::u16string> names = clipart::ListSymbolNames(folder);
  for (const auto& name : names) list->SetItemImage(list->InsertItem(list->GetItemCount(), name), 2);
  if (!names.empty()) list->FocusItem(0);
  list->ScrollToTop();
  return int(names.size());
}

// Also fills the file list of the group it finds. When it finds none, the selection and the list
// stay untouched.
int CPictEntryDlg::SelectFirstUsableGroup() {
  auto* box = Item<plat::ComboBox>(IDC_GROUPS);
  for (int i = 0; i < box->GetCount(); ++i)
    if (template_folders::IsReadableFolder(GroupFolder(i))) {
      box->SetCurSel(i);
      FillFileList(i);
      return i;
    }
  return -1;
}

void CPictEntryDlg::ClearFileName() {
  m_strFileName.clear();
  SetDlgItemText(IDC_FILE_NAME, m_strFileName);
}

void CPictEntryDlg::BuildPreview(plat::PaintSurface& surface) const {
  const plat::Rect area = surface.GetClientRect();
  surface.FillSolidRect(area, kWhite);
  // Without an outline the area simply stays white.
  if (m_pPict == nullptr) return;
  const OutlineFields* outline = GetOutlineFields(const_cast<CDrawPict*>(m_pPict));
  if (outline == nullptr) return;
  const int w = area.Width(), h = area.Height();
  // Extents are raised to at least 1 so that an empty outline cannot divide by zero below.
  const double sx = std::max<std::uint32_t>(std::uint32_t(outline->extentWidth), 1);
  const double sy = std::max<std::uint32_t>(std::uint32_t(outline->extentHeight), 1);
  // The smaller ratio fits both directions with 4 pixels spare on each side. An extent of 200 x
  // 100 in an area of 108 x 88 gives min(80 / 100, 100 / 200) = 0.5, so the frame is 100 x 50 and
  // runs from (4, 19) to (104, 69).
  const double scale = std::min((h - 8) / sy, (w - 8) / sx);
  const int fw = int(sx * scale), fh = int(sy * scale);
  const plat::Rect frame{(w - fw) / 2, (h - fh) / 2, (w - fw) / 2 + fw, (h - fh) / 2 + fh};
  plat::Dc& dc = surface.dc();
  plat::SavedDc saved(dc);
  dc.SelectObject(plat::Pen::Create(plat::PS_DOT, 0, RGB(0, 0, 255)));
  dc.SelectObject(plat::Brush::Null());
  // The first corner is repeated because a polyline does not close itself.
  const plat::Point corners[5] = {{frame.left, frame.top}, {frame.right, frame.top}, {frame.right, frame.bottom},
                                  {frame.left, frame.bottom}, {frame.left, frame.top}};
  dc.Polyline(corners);
  dc.SelectStockObject(plat::BLACK_PEN);
  std::vector<TAG_SymbolPoint> points;
  for (const plat::Point& p : outline->points)
    points.push_back({std::int32_t(p.x * scale + frame.left), std::int32_t(p.y * scale + frame.top)});
  std::vector<std::uint8_t> codes(outline->types);
  // The record has one count for both arrays, so the codes are brought to the number of points.
  codes.resize(points.size());
  // The record only borrows the two vectors' storage: it must not outlive them or be passed to
  // SymbolDataFree.
  TAG_SymbolData symbol{};
  symbol.count = std::int32_t(points.size());
  symbol.points = points.data();
  symbol.codes = codes.data();
  tvsymbolrw::DrawSymbolPreview(dc, symbol);
}

bool CPictEntryDlg::MakeGroup(const std::u16string& proposal) {
  CPictEntAddGrp add(this);
  add.m_clipartFolder = m_clipartFolder;
  add.m_strGroupName = proposal;
  if (add.DoModal() != plat::IDOK) return false;
  std::error_code ec;
  // create_directory returns false without an error when the folder already exists, so both
  // results are tested; this also catches a name that differs only in case where the file system
  // ignores case.
  if (!fs::create_directory(m_clipartFolder / plat::ToFileSystemPath(add.m_strGroupName), ec) || ec) {
    Say(kMsgCannotMakeGroup, this);
    return false;
  }
  FillGroupList();
  auto* box = Item<plat::ComboBox>(IDC_GROUPS);
  // The position in m_groups serves as the combo box index, which relies on FillGroupList adding
  // the names in that order.
  const auto found = std::find(m_groups.begin(), m_groups.end(), add.m_strGroupName);
  int group = found != m_groups.end() ? int(found - m_groups.begin()) : 0;
  box->SetCurSel(group);
  if (!template_folders::IsReadableFolder(GroupFolder(group))) {
    Say(kMsgGroupUnusable, this);
    group = SelectFirstUsableGroup();
  }
  ClearFileName();
  if (group < 0 || FillFileList(group) < 0) {
    Say(kMsgFolderFailed, this);
    return false;
  }
  return true;
}

bool CPictEntryDlg::AddGroup() { return MakeGroup(u""); }

void CPictEntryDlg::OnAddGroups() {
  // The stock name is proposed only while no listed group bears it; otherwise the field starts
  // empty.
  std::u16string proposal = plat::ProgramResources().String(kStrNewGroup);
  if (std::find(m_groups.begin(), m_groups.end(), proposal) != m_groups.end()) proposal.clear();
  MakeGroup(proposal);
  // Filling the list focuses its first file, which may put that file's name in the field, so the
  // name is cleared last.
  ClearFileName();
}

void CPictEntryDlg::OnSelectGroup() {
  const int group = Item<plat::ComboBox>(IDC_GROUPS)->GetCurSel();
  if (group >= 0 && FillFileList(group) < 0) {
    Say(kMsgGroupUnusable, this);
    SelectFirstUsableGroup();
  }
  ClearFileName();
}

// The group folders may have changed while the dialog was open.
void CPictEntryDlg::OnDropDownGroups() {
  auto* box = Item<plat::ComboBox>(IDC_GROUPS);
  // Read first, because refilling the box discards the selection.
  const int selected = box->GetCurSel();
  if (FillGroupList() < 0) {
    Say(kMsgFolderFailed, this);
    return;
  }
  // If the list has shrunk past the old index, nothing is selected: index 3 with two groups left
  // becomes -1.
  box->SetCurSel(selected < box->GetCount() ? selected : -1);
}

void CPictEntryDlg::OnListItemChanged(plat::Notification&) {
  auto* list = Item<plat::ListView>(IDC_FILES);
  const int item = list->GetSelectedItem();
  // The notification also comes when an item loses its selection; the name in the field is then
  // kept.
  if (item < 0) return;
  m_strFileName = list->GetItemText(item, 0);
  SetDlgItemText(IDC_FILE_NAME, m_strFileName);
}

void CPictEntryDlg::OnListDblClk(plat::Notification&) {
  // A double click on the empty part of the list does nothing.
  if (Item<plat::ListView>(IDC_FILES)->GetSelectedItem() >= 0) OnOK();
}

void CPictEntryDlg::OnOK() {
  m_strFileName = GetDlgItemText(IDC_FILE_NAME);
  if (const std::uint32_t message = template_names::CheckFileName(m_strFileName); message != 0) {
    if (message != 34083) GotoDlgCtrl(IDC_FILE_NAME);
    Say(message, this);
    return;
  }
  std::u16string name = m_strFileName;
  // "leaf" becomes "leaf.pcf", while "leaf.pcf" stays as it is, so removing four characters below
  // gives the listed form of the name.
  if (!(name.size() >= 4 && name.ends_with(u".pcf"))) name += u".pcf";
  auto* box = Item<plat::ComboBox>(IDC_GROUPS);
  const int group = box->GetCurSel();
  if (group < 0 || !template_folders::IsReadableFolder(GroupFolder(group))) {
    Say(kMsgCannotRegister, this);
    EndDialog(plat::IDCANCEL);
    return;
  }
  const std::u16string stem = name.substr(0, name.size() - 4);
  auto* list = Item<plat::ListView>(IDC_FILES);
  for (int i = 0; i < list->GetItemCount(); ++i) {
    // Case is ignored, so typing "Leaf" asks about a listed "leaf". Answering anything but Yes
    // returns to the name field with the dialog still open.
    if (plat::CompareNoCase(list->GetItemText(i, 0), stem) != 0) continue;
    const std::u16string question = CTavikApp::LoadStringNaming(kMsgOverwrite, name);
    if (plat::MessageBox(this, question, u"", plat::MB_YESNO | plat::MB_ICONQUESTION) != plat::IDYES) {
      GotoDlgCtrl(IDC_FILE_NAME);
      return;
    }
    break;
  }
  // The results are set only after every check has passed, so a cancelled dialog leaves them
  // unchanged. OnInitDialog reads the stored group name next time.
  m_chosenFolder = plat::FromFileSystemPath(GroupFolder(group)) + u"/";
  m_chosenFile = name;
  theApp().SetRegString(kSetSymbolDir, box->GetLBText(group));
  EndDialog(plat::IDOK);
}

CPictEntAddGrp::CPictEntAddGrp(plat::Window* parent) : plat::Dialog(IDD, parent) {}

bool CPictEntAddGrp::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  // Shows the proposal the opener put in m_strGroupName before DoModal.
  SetDlgItemText(IDC_NAME, m_strGroupName);
  return true;
}

void CPictEntAddGrp::OnOK() {
  m_strGroupName = GetDlgItemText(IDC_NAME);
  // Each later check runs only while no message is set, so the first failure is the one reported,
  // and the dialog stays open for another try.
  std::uint32_t message = m_strGroupName.empty() ? 34075 : template_names::CheckFileName(m_strGroupName);
  // A group name holds no full stop at all.
  if (message == 0 && m_strGroupName.find(u'.') != std::u16string::npos) message = 34031;
  if (message == 0) {
    // Exact: on a file system that ignores case the creation itself refuses a twin.
    for (const auto& group : template_folders::ListGroups(m_clipartFolder))
      if (group == m_strGroupName) message = 34076;
  }
  if (message != 0) {
    Say(message, this);
    GotoDlgCtrl(IDC_NAME);
    return;
  }
  EndDialog(plat::IDOK);
}

// The user template dialog: groups and files on disk, the fallback folder, and the preview of a
// template file on the current tape.

#include "design/document/dialogs/user_template_dlg.h"

#include <algorithm>
#include <system_error>

#include "design/document/dialogs/template_folders.h"
#include "design/document/dialogs/template_preview.h"
#include "design/shell/tavik_app.h"
#include "platform/base/text.h"
#include "platform/gdi/dc.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"

namespace fs = std::filesystem;

namespace {

// Shows the subfolders of m_folder as groups and the files of the chosen one, and leaves the
// choice in m_groupPath and m_fileName. OnInitDialog settles on a usable folder, fills the lists
// and then installs the preview's painter. After that the handlers only change the names or scroll
// positions and invalidate the preview. The file is read during painting, where LoadPreview also
// updates m_previewValid, on which the double click depends.
constexpr unsigned kMsgFolderUnusable = 43137;
constexpr unsigned kMsgNoGroup = 43142;
constexpr unsigned kMsgGroupUnusable = 34143;

using template_folders::IsReadableFolder;

}  // namespace

CUserTemplateDlg::CUserTemplateDlg(plat::Window* parent) : plat::Dialog(IDD, parent) {}

const plat::CommandMap& CUserTemplateDlg::GetCommandMap() const {
  // Built once and chained to the base map. Both scroll bars share one handler, which tells them
  // apart by the notification's id.
  static const plat::CommandMap map(&plat::Dialog::GetCommandMap(), {
      plat::on::Control(IDC_GROUPS, plat::CBN_SELCHANGE, &CUserTemplateDlg::OnGroupSelected),
      plat::on::Notify(IDC_FILES, plat::LVN_ITEMCHANGED, &CUserTemplateDlg::OnFileSelected),
      plat::on::Notify(IDC_FILES, plat::NM_DBLCLK, &CUserTemplateDlg::OnFileDoubleClicked),
      plat::on::Notify(IDC_HSCROLL, plat::SBN_NOTIFY_SCROLL, &CUserTemplateDlg::OnPreviewScroll),
      plat::on::Notify(IDC_VSCROLL, plat::SBN_NOTIFY_SCROLL, &CUserTemplateDlg::OnPreviewScroll),
  });
  return map;
}

bool CUserTemplateDlg::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  const fs::path fallback = template_folders::FallbackFolder();
  if (!IsReadableFolder(m_folder)) {
    // Noted before m_folder is replaced: if the fallback itself was the unreadable folder, there
    // is nothing else to try.
    const bool wasFallback = m_folder == fallback;
    plat::MessageBoxById(kMsgFolderUnusable, plat::MB_OK | plat::MB_ICONEXCLAMATION, this);
    if (wasFallback || !IsReadableFolder(fallback)) {
      EndDialog(plat::IDCANCEL);
      return false;
    }
    m_folder = fallback;
  }
  // Negative means the folder could not be read, 0 that it has no groups; both cancel the dialog,
  // with different messages.
  const int groups = FillFolderCombo();
  if (groups <= 0) {
    plat::MessageBoxById(groups < 0 ? kMsgFolderUnusable : kMsgNoGroup, plat::MB_OK | plat::MB_ICONEXCLAMATION, this);
    EndDialog(plat::IDCANCEL);
    return false;
  }
  if (auto* list = Item<plat::ListView>(IDC_FILES))
    list->InsertColumn(0, u"", std::max(list->GetClientRect().Width() - 4, 10));
  // Index 0 exists because groups is above 0 here. The file list is filled by a direct call rather
  // than through the selection handler, which would clear m_fileName.
  Item<plat::ComboBox>(IDC_GROUPS)->SetCurSel(0);
  FillFileList(0);
  SetDlgItemText(IDC_FILE_NAME, m_fileName);
  SetDlgItemText(IDC_FOLDER, plat::FromUtf8(m_folder.string()));
  ResetScrollBars();
  // Installed once the lists and bars are ready. When nothing can be drawn, the bars go back to an
  // empty range.
  if (auto* preview = Item<plat::StaticControl>(IDC_PREVIEW))
    preview->SetPainter([this](plat::PaintSurface& surface) {
      if (!LoadPreview(surface)) ResetScrollBars();
    });
  return true;
}

int CUserTemplateDlg::FillFolderCombo() {
  auto* combo = Item<plat::ComboBox>(IDC_GROUPS);
  if (combo == nullptr || !IsReadableFolder(m_folder)) return -1;
  combo->ResetContent();
  m_groups = template_folders::ListGroups(m_folder);
  // Added in the order of m_groups, because FillFileList uses the combo's index to look up that
  // vector.
  for (const auto& group : m_groups) combo->AddString(group);
  return static_cast<int>(m_groups.size());
}

void CUserTemplateDlg::FillFileList(int group) {
  auto* list = Item<plat::ListView>(IDC_FILES);
  if (list == nullptr) return;
  // Catches a group removed from disk since the list was made, as well as -1 for no selection.
  // After the message the first readable group takes its place in the combo.
  if (group < 0 || group >= static_cast<int>(m_groups.size()) ||
      !IsReadableFolder(m_folder / plat::ToUtf8(m_groups[static_cast<std::size_t>(group)]))) {
    plat::MessageBoxById(kMsgGroupUnusable, plat::MB_OK | plat::MB_ICONEXCLAMATION, this);
    for (std::size_t i = 0; i < m_groups.size(); ++i) {
      if (!m_groups[i].empty() && IsReadableFolder(m_folder / plat::ToUtf8(m_groups[i]))) {
        group = static_cast<int>(i);
        Item<plat::ComboBox>(IDC_GROUPS)->SetCurSel(group);
        break;
      }
    }
  }
  list->DeleteAllItems();
  // Reached with a bad index when no group was readable: the list stays empty and m_groupPath
  // keeps its value.
  if (group < 0 || group >= static_cast<int>(m_groups.size())) return;
  m_groupPath = m_folder / plat::ToUtf8(m_groups[static_cast<std::size_t>(group)]);
  for (const auto& name : template_folders::ListFiles(m_groupPath)) list->InsertItem(list->GetItemCount(), name);
}

void CUserTemplateDlg::OnGroupSelected() {
  FillFileList(Item<plat::ComboBox>(IDC_GROUPS)->GetCurSel());
  // The old name belongs to the previous group and must not be joined to the new m_groupPath.
  m_fileName.clear();
  SetDlgItemText(IDC_FILE_NAME, m_fileName);
  RedrawPreview();
}

void CUserTemplateDlg::OnFileSelected(plat::Notification&) {
  auto* list = Item<plat::ListView>(IDC_FILES);
  const int item = list->GetSelectedItem();
  const std::u16string previous = m_fileName;
  m_fileName = item >= 0 ? list->GetItemText(item, 0) : std::u16string();
  SetDlgItemText(IDC_FILE_NAME, m_fileName);
  // A notification that leaves the same file selected keeps the scroll position; another file
  // starts at 0.
  if (m_fileName != previous) {
    for (unsigned id : {IDC_HSCROLL, IDC_VSCROLL}) Item<plat::ScrollBar>(id)->SetScrollPos(0);
  }
  RedrawPreview();
}

void CUserTemplateDlg::OnFileDoubleClicked(plat::Notification&) {
  // m_previewValid dates from the last paint, so a file that could not be drawn is not accepted by
  // double click.
  if (m_previewValid && Item<plat::ListView>(IDC_FILES)->GetSelectedItem() >= 0) OnOK();
}

void CUserTemplateDlg::OnOK() {
  // Without a file the dialog stays open.
  if (m_fileName.empty()) return;
  EndDialog(plat::IDOK);
}

void CUserTemplateDlg::RedrawPreview() {
  if (auto* preview = GetDlgItem(IDC_PREVIEW)) preview->Invalidate();
}

void CUserTemplateDlg::ResetScrollBars() { SetScrollRanges(0, false); }

void CUserTemplateDlg::SetScrollRanges(int range, bool upright) {
  template_preview::ShowScrollRange(Item<plat::ScrollBar>(IDC_HSCROLL), Item<plat::ScrollBar>(IDC_VSCROLL), range, upright);
}

void CUserTemplateDlg::OnPreviewScroll(plat::Notification& n) {
  // Repaints only when Scroll returns true.
  if (template_preview::Scroll(*Item<plat::ScrollBar>(n.id), n.scrollCode, n.pos)) RedrawPreview();
}

bool CUserTemplateDlg::LoadPreview(plat::PaintSurface& surface) {
  // Without a document the template is drawn on a 100 mm tape. An empty path stands for no
  // selection.
  const int widthMm = m_pDocument != nullptr ? m_pDocument->m_pageWidthMm : 100;
  return template_preview::DrawSelectedFile(surface, m_fileName.empty() ? fs::path() : m_groupPath / plat::ToUtf8(m_fileName),
                                            widthMm, *this, IDC_HSCROLL, IDC_VSCROLL, m_previewValid);
}

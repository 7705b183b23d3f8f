// The user template open dialog: the store's groups and templates, the fallback folder, the
// store's location, and the preview of the selected template.

#include "design/wizards/common/user_template_open_dlg.h"

#include "design/document/dialogs/template_folders.h"
#include "design/document/dialogs/template_preview.h"
#include "design/shell/tavik_app.h"
#include "design/wizards/common/user_template_store_dlg.h"
#include "platform/base/path.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"

namespace fs = std::filesystem;
using template_folders::IsReadableFolder;

// The ids of the lists and buttons come from `kind`, so one class serves both wizards' dialogs.
// The map is chained to the base dialog's, which handles what is not listed here.
CWizardTemplateOpenDlg::CWizardTemplateOpenDlg(const UserTemplateStoreKind& kind, plat::Window* parent)
    : plat::Dialog(kind.openDialog, parent),
      m_kind(kind),
      m_commands(&plat::Dialog::GetCommandMap(),
                 {
                     plat::on::Control(kind.openGroups, plat::CBN_SELCHANGE, &CWizardTemplateOpenDlg::OnFolderSelected),
                     plat::on::Control(kind.openLocation, plat::BN_CLICKED, &CWizardTemplateOpenDlg::OnSpecifyLocation),
                     plat::on::Notify(kind.openFiles, plat::NM_DBLCLK, &CWizardTemplateOpenDlg::OnListDblClk),
                     plat::on::Notify(kind.openFiles, plat::LVN_ITEMCHANGED, &CWizardTemplateOpenDlg::OnListItemChanged),
                     plat::on::Notify(IDC_HSCROLL, plat::SBN_NOTIFY_SCROLL, &CWizardTemplateOpenDlg::OnPreviewScroll),
                     plat::on::Notify(IDC_VSCROLL, plat::SBN_NOTIFY_SCROLL, &CWizardTemplateOpenDlg::OnPreviewScroll),
                 }) {}

bool CWizardTemplateOpenDlg::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  // May replace m_rootFolder by the fallback folder, so the groups and the root text have to be
  // filled in after it.
  if (!user_template_store::EnterRoot(*this, m_kind, m_rootFolder)) return false;
  if (auto* list = Item<plat::ListView>(m_kind.openFiles)) {
    list->InsertColumn(0, u"UserName", 100);
    // Holds the stored name with its tags. OnListItemChanged reads the selection from this column,
    // so the column order matters.
    list->InsertColumn(1, u"FileName", 100);
  }
  const int groups = FillFolderList();
  // Below zero the folder cannot be used, zero means it has no group. Both end the dialog before
  // it is shown.
  if (groups <= 0) {
    user_template_store::Notice(*this, groups < 0 ? user_template_store::kMsgFolderUnusable : user_template_store::kMsgNoGroup);
    EndDialog(plat::IDCANCEL);
    return false;
  }
  // Selected before the files are filled, because GroupPath goes by the combo box's current
  // selection.
  Item<plat::ComboBox>(m_kind.openGroups)->SetCurSel(0);
  FillFileList(0);
  ShowSelection();
  SetDlgItemText(IDC_ROOT, plat::FromFileSystemPath(m_rootFolder));
  ResetScrollBars();
  if (auto* preview = Item<plat::StaticControl>(m_kind.openPreview))
    preview->SetPainter([this](plat::PaintSurface& surface) {
      if (!LoadTemplatePreview(surface)) ResetScrollBars();
    });
  return true;
}

// Returns the number of groups, or a negative value for an unusable folder. The combo box and
// m_groups are filled together, so an index in one is valid in the other.
int CWizardTemplateOpenDlg::FillFolderList() {
  return user_template_store::FillGroups(Item<plat::ComboBox>(m_kind.openGroups), m_rootFolder, m_groups);
}

void CWizardTemplateOpenDlg::FillFileList(int group) {
  auto* list = Item<plat::ListView>(m_kind.openFiles);
  const int entered = user_template_store::EnterGroup(*this, Item<plat::ComboBox>(m_kind.openGroups), m_rootFolder, m_groups, group);
  // The dialog is ending here, so the list keeps its old rows.
  if (entered < 0) {
    user_template_store::Notice(*this, user_template_store::kMsgFolderUnusable);
    EndDialog(plat::IDCANCEL);
    return;
  }
  user_template_store::FillTemplates(list, GroupPath(), m_kind.extension);
}

fs::path CWizardTemplateOpenDlg::GroupPath() const {
  const int group = Item<plat::ComboBox>(m_kind.openGroups)->GetCurSel();
  // Without a valid selection the path is empty, not the root, so files lying in the root are
  // never taken for a group's.
  if (group < 0 || group >= static_cast<int>(m_groups.size())) return {};
  return m_rootFolder / plat::ToFileSystemPath(m_groups[static_cast<std::size_t>(group)]);
}

void CWizardTemplateOpenDlg::ShowSelection() { SetDlgItemText(IDC_FILE_NAME, m_selectedFileName); }

void CWizardTemplateOpenDlg::OnFolderSelected() {
  if (const int group = Item<plat::ComboBox>(m_kind.openGroups)->GetCurSel(); group >= 0) FillFileList(group);
  // Cleared after the list is filled again, so that a name from the old group cannot be confirmed
  // in the new one.
  m_selectedFileName.clear();
  ShowSelection();
  if (auto* preview = GetDlgItem(m_kind.openPreview)) preview->Invalidate();
}

void CWizardTemplateOpenDlg::OnListItemChanged(plat::Notification&) {
  auto* list = Item<plat::ListView>(m_kind.openFiles);
  const int item = list->GetSelectedItem();
  const std::u16string previous = m_selectedFileName;
  m_selectedFileName = item >= 0 ? list->GetItemText(item, 1) : std::u16string();
  ShowSelection();
  // Only another file starts at the top left; a notification that leaves the same file selected
  // keeps the scroll position.
  if (m_selectedFileName != previous)
    for (unsigned id : {IDC_HSCROLL, IDC_VSCROLL}) Item<plat::ScrollBar>(id)->SetScrollPos(0);
  if (auto* preview = GetDlgItem(m_kind.openPreview)) preview->Invalidate();
}

void CWizardTemplateOpenDlg::OnListDblClk(plat::Notification&) {
  // OnOK checks just for a name, so a file that could not be drawn has to be stopped here.
  if (m_previewValid && Item<plat::ListView>(m_kind.openFiles)->GetSelectedItem() >= 0) OnOK();
}

void CWizardTemplateOpenDlg::OnSpecifyLocation() {
  const fs::path old = m_rootFolder;
  const std::optional<std::u16string> chosen = plat::BrowseForFolder(
      CTavikApp::LoadStringRes(user_template_store::kMsgSpecifyLocation), plat::FromFileSystemPath(m_rootFolder), this);
  // Cancelled or unchanged: nothing is filled again, and the selection stays.
  if (!chosen || plat::ToFileSystemPath(*chosen) == m_rootFolder) return;
  m_rootFolder = plat::ToFileSystemPath(*chosen);
  if (const int groups = FillFolderList(); groups <= 0) {
    user_template_store::Notice(*this, groups < 0 ? user_template_store::kMsgFolderUnusable : user_template_store::kMsgNoGroup);
    // The failed try has already refilled the combo box and m_groups for the new folder, so both
    // are filled again from the old one.
    m_rootFolder = old;
    FillFolderList();
  }
  // Reached after a refusal too, and then stores the old folder again.
  user_template_store::StoreLocation(m_kind, m_rootFolder);
  SetDlgItemText(IDC_ROOT, plat::FromFileSystemPath(m_rootFolder));
  Item<plat::ComboBox>(m_kind.openGroups)->SetCurSel(0);
  FillFileList(0);
  m_selectedFileName.clear();
  ShowSelection();
  if (auto* preview = GetDlgItem(m_kind.openPreview)) preview->Invalidate();
}

// The group is copied by name here, while the combo box still exists; the caller reads it after
// the dialog has closed.
void CWizardTemplateOpenDlg::OnOK() {
  if (m_selectedFileName.empty()) return;
  const int group = Item<plat::ComboBox>(m_kind.openGroups)->GetCurSel();
  m_selectedGroup = group >= 0 && group < static_cast<int>(m_groups.size()) ? m_groups[static_cast<std::size_t>(group)] : u"";
  EndDialog(plat::IDOK);
}

void CWizardTemplateOpenDlg::ResetScrollBars() {
  template_preview::ShowScrollRange(Item<plat::ScrollBar>(IDC_HSCROLL), Item<plat::ScrollBar>(IDC_VSCROLL), 0, false);
}

void CWizardTemplateOpenDlg::OnPreviewScroll(plat::Notification& n) {
  // One handler serves both bars, with n.id telling which. The preview is repainted only if Scroll
  // reports a change.
  if (template_preview::Scroll(*Item<plat::ScrollBar>(n.id), n.scrollCode, n.pos))
    if (auto* preview = GetDlgItem(m_kind.openPreview)) preview->Invalidate();
}

bool CWizardTemplateOpenDlg::LoadTemplatePreview(plat::PaintSurface& surface) {
  // Without a work document the preview takes a page 100 mm wide.
  const int widthMm = m_pWorkDocument != nullptr ? m_pWorkDocument->m_pageWidthMm : 100;
  // An empty path stands for no selection. The drawing call also gets m_previewValid, which
  // OnListDblClk relies on.
  const fs::path file = m_selectedFileName.empty() ? fs::path() : GroupPath() / plat::ToFileSystemPath(m_selectedFileName);
  return template_preview::DrawSelectedFile(surface, file, widthMm, *this, IDC_HSCROLL, IDC_VSCROLL, m_previewValid);
}

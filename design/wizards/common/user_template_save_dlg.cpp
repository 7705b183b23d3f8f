// The user template save dialog: groups and their templates, a new group, a new location, and
// the name's checks and overwrite question.

#include "design/wizards/common/user_template_save_dlg.h"

#include <algorithm>

#include "design/document/dialogs/template_folders.h"
#include "design/shell/dialogs/new_folder_dlg.h"
#include "design/shell/tavik_app.h"
#include "design/wizards/common/user_template_name.h"
#include "design/wizards/common/user_template_store_dlg.h"
#include "platform/base/path.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"

namespace fs = std::filesystem;
namespace store = user_template_store;

// Lets the user pick the group and name a template will be saved under. m_groups is filled
// together with the combo box, so a combo index is also an index into m_groups, and OnOK turns it
// back into a name. The caller sets m_rootFolder and m_tagPrefix before the dialog runs. Opening,
// adding a group and moving the store all come down to FillFolderList, a selection, then
// FillFileList. UpdateData(true) takes the typed name into m_name before a handler works, and
// UpdateData(false) puts it back.
CWizardTemplateSaveDlg::CWizardTemplateSaveDlg(const UserTemplateStoreKind& kind, plat::Window* parent)
    : plat::Dialog(kind.saveDialog, parent),
      m_kind(kind),
      m_commands(&plat::Dialog::GetCommandMap(),
                 {
                     plat::on::Control(IDC_CREATE_FOLDER, plat::BN_CLICKED, &CWizardTemplateSaveDlg::OnCreateFolder),
                     plat::on::Control(kind.saveLocation, plat::BN_CLICKED, &CWizardTemplateSaveDlg::OnChangeLocation),
                     plat::on::Control(IDC_GROUPS, plat::CBN_SELCHANGE, &CWizardTemplateSaveDlg::OnFolderSelected),
                     plat::on::Notify(IDC_FILES, plat::LVN_ITEMCHANGED, &CWizardTemplateSaveDlg::OnListItemChanged),
                 }) {}

void CWizardTemplateSaveDlg::DoDataExchange(plat::DataExchange& dx) { dx.Text(IDC_NAME, m_name); }

bool CWizardTemplateSaveDlg::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  // Comes first because it may replace m_rootFolder with the fallback, and all that follows reads
  // that member. On false the dialog has already been ended.
  if (!store::EnterRoot(*this, m_kind, m_rootFolder)) return false;
  // Column 0 is what OnListItemChanged copies into the name; column 1 is what OnOK compares for
  // the overwrite question.
  if (auto* list = Item<plat::ListView>(IDC_FILES)) {
    list->InsertColumn(0, u"UserName", 100);
    list->InsertColumn(1, u"FileName", 100);
  }
  if (FillFolderList() == 0) {
    if (plat::MessageBoxById(store::kMsgNoGroupCreate, plat::MB_OKCANCEL | plat::MB_ICONQUESTION, this) != plat::IDOK) {
      EndDialog(plat::IDCANCEL);
      return false;
    }
    if (!CreateFolder(CTavikApp::LoadStringRes(store::kNewGroupName))) {
      store::Notice(*this, store::kMsgRegistrationFailed);
      EndDialog(plat::IDCANCEL);
      return false;
    }
  } else {
    Item<plat::ComboBox>(IDC_GROUPS)->SetCurSel(0);
    FillFileList(0);
  }
  SetDlgItemText(IDC_ROOT, plat::FromFileSystemPath(m_rootFolder));
  UpdateData(false);
  return true;
}

int CWizardTemplateSaveDlg::FillFolderList() {
  // An unreadable root gives -1, raised to 0 here so that callers treat it like a root without
  // groups.
  return std::max(store::FillGroups(Item<plat::ComboBox>(IDC_GROUPS), m_rootFolder, m_groups), 0);
}

void CWizardTemplateSaveDlg::FillFileList(int group) {
  auto* combo = Item<plat::ComboBox>(IDC_GROUPS);
  // The index that comes back may differ from `group`, with the combo box selection already moved
  // to it, so the listing below uses `entered`.
  const int entered = store::EnterGroup(*this, combo, m_rootFolder, m_groups, group);
  auto* list = Item<plat::ListView>(IDC_FILES);
  if (entered < 0) {
    list->DeleteAllItems();
    store::Notice(*this, store::kMsgRegistrationFailed);
    EndDialog(plat::IDCANCEL);
    return;
  }
  store::FillTemplates(list, m_rootFolder / plat::ToFileSystemPath(m_groups[static_cast<std::size_t>(entered)]), m_kind.extension);
}

bool CWizardTemplateSaveDlg::CreateFolder(const std::u16string& proposal) {
  const std::optional<std::u16string> made = CreateGroupFolder(this, m_rootFolder, proposal);
  if (!made) return false;
  FillFolderList();
  // Looked up by name after the refill, since the list is in name order and the new folder can
  // land anywhere in it.
  const int group = template_folders::GroupIndexOr0(m_groups, *made);
  Item<plat::ComboBox>(IDC_GROUPS)->SetCurSel(group);
  FillFileList(group);
  UpdateData(false);
  return true;
}

void CWizardTemplateSaveDlg::OnCreateFolder() {
  UpdateData(true);
  const std::u16string proposed = CTavikApp::LoadStringRes(store::kNewGroupName);
  const bool taken = std::find(m_groups.begin(), m_groups.end(), proposed) != m_groups.end();
  // When the standard name is already among the groups, the user starts from an empty proposal
  // instead.
  CreateFolder(taken ? std::u16string() : proposed);
}

void CWizardTemplateSaveDlg::OnChangeLocation() {
  UpdateData(true);
  const std::optional<std::u16string> chosen = plat::BrowseForFolder(
      CTavikApp::LoadStringRes(store::kMsgSpecifyLocation), plat::FromFileSystemPath(m_rootFolder), this);
  // Cancelling or choosing the present folder again leaves the lists and the setting as they are.
  if (!chosen || plat::ToFileSystemPath(*chosen) == m_rootFolder) return;
  const fs::path old = m_rootFolder;
  // Set before the lists are refilled, because FillFolderList and CreateFolder both work on the
  // member; `old` is kept for the way back.
  m_rootFolder = plat::ToFileSystemPath(*chosen);
  if (FillFolderList() == 0) {
    const bool ask = plat::MessageBoxById(store::kMsgNoGroupCreate, plat::MB_OKCANCEL | plat::MB_ICONQUESTION, this) == plat::IDOK;
    bool created = false;
    if (ask) {
      created = CreateFolder(CTavikApp::LoadStringRes(store::kNewGroupName));
      if (!created) store::Notice(*this, store::kMsgRegistrationFailed);
    }
    if (!created) {
      EndDialog(plat::IDCANCEL);
      // The caller finds the previous root here after the cancel. The new location has not been
      // stored at this point.
      m_rootFolder = old;
      FillFolderList();
      Item<plat::ComboBox>(IDC_GROUPS)->SetCurSel(0);
      return;
    }
  }
  // Reached only when the new root has a group, found or just made, so index 0 below exists.
  store::StoreLocation(m_kind, m_rootFolder);
  SetDlgItemText(IDC_ROOT, plat::FromFileSystemPath(m_rootFolder));
  Item<plat::ComboBox>(IDC_GROUPS)->SetCurSel(0);
  FillFileList(0);
  UpdateData(false);
}

void CWizardTemplateSaveDlg::OnFolderSelected() {
  UpdateData(true);
  if (const int group = Item<plat::ComboBox>(IDC_GROUPS)->GetCurSel(); group >= 0) FillFileList(group);
  UpdateData(false);
}

void CWizardTemplateSaveDlg::OnListItemChanged(plat::Notification&) {
  auto* list = Item<plat::ListView>(IDC_FILES);
  // The notification also comes when an item loses its selection; without a selected item the
  // typed name stays.
  if (const int item = list->GetSelectedItem(); item >= 0) {
    m_name = list->GetItemText(item, 0);
    UpdateData(false);
  }
}

void CWizardTemplateSaveDlg::OnOK() {
  UpdateData(true);
  // Zero means the name is accepted; another value is the id of the message to show.
  if (const std::uint32_t message = CheckUserTemplateName(m_name)) {
    store::Notice(*this, message);
    GotoDlgCtrl(IDC_NAME);
    return;
  }
  // Completed before the results and the comparison below, which both need the extension.
  m_name = CompleteUserTemplateName(m_name, m_kind.extension);
  const int group = Item<plat::ComboBox>(IDC_GROUPS)->GetCurSel();
  m_resultGroup = group >= 0 && group < static_cast<int>(m_groups.size()) ? m_groups[static_cast<std::size_t>(group)] : u"";
  m_resultName = m_name;
  m_resultPath = m_rootFolder / plat::ToFileSystemPath(m_resultGroup) / plat::ToFileSystemPath(m_name);
  auto* list = Item<plat::ListView>(IDC_FILES);
  for (int i = 0; i < list->GetItemCount(); ++i) {
    // The whole file name decides, not the user's part: with the prefix "A[END]" and the name
    // "x.lgb", only "A[END]x.lgb" matches, while "B[END]x.lgb" appears under the same user name
    // and raises no question.
    if (list->GetItemText(i, 1) != m_tagPrefix + m_name) continue;
    std::u16string question = CTavikApp::LoadStringRes(store::kMsgOverwrite);
    if (const auto at = question.find(u"%1"); at != std::u16string::npos) question.replace(at, 2, m_name);
    if (plat::MessageBox(this, question, {}, plat::MB_YESNO | plat::MB_ICONQUESTION) != plat::IDYES) {
      GotoDlgCtrl(IDC_NAME);
      // The dialog stays open for another name. The result members are already filled by now, so
      // they count only after IDOK.
      return;
    }
  }
  EndDialog(plat::IDOK);
}

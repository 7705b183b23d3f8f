// The save-template dialog: groups and their files, a new group, the template's name rules and
// the data file choices of a linked label.

#include "design/document/dialogs/save_template_dlg.h"

#include <system_error>

#include "design/document/dialogs/template_folders.h"
#include "design/shell/dialogs/new_folder_dlg.h"
#include "design/shell/dialogs/template_names.h"
#include "design/shell/tavik_app.h"
#include "platform/base/text.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"

namespace fs = std::filesystem;

namespace {

constexpr unsigned kMsgFolderUnusable = 43137;
constexpr unsigned kMsgNoGroupCreate = 43141;
constexpr unsigned kMsgRegistrationFailed = 43140;
constexpr unsigned kMsgOverwrite = 43153;
constexpr unsigned kNewGroupName = 34142;

}  // namespace

CSaveTemplateDlg::CSaveTemplateDlg(plat::Window* parent) : plat::Dialog(IDD, parent) {}

const plat::CommandMap& CSaveTemplateDlg::GetCommandMap() const {
  static const plat::CommandMap map(&plat::Dialog::GetCommandMap(), {
      plat::on::Control(IDC_CREATE_FOLDER, plat::BN_CLICKED, &CSaveTemplateDlg::OnCreateFolder),
      plat::on::Control(IDC_GROUPS, plat::CBN_SELCHANGE, &CSaveTemplateDlg::OnFolderSelect),
      plat::on::Notify(IDC_FILES, plat::LVN_ITEMCHANGED, &CSaveTemplateDlg::OnFileSelect),
      plat::on::Control(IDC_FILE_TYPE, plat::CBN_SELCHANGE, &CSaveTemplateDlg::OnFileTypeChange),
  });
  return map;
}

void CSaveTemplateDlg::DoDataExchange(plat::DataExchange& dx) {
  dx.Text(IDC_FILE_NAME, m_fileName);
  for (auto [id, index] : {std::pair{IDC_ENCODING, &m_encodingIndex}, std::pair{IDC_FILE_TYPE, &m_fileTypeIndex}}) {
    if (auto* list = Item<plat::ComboBox>(id)) {
      if (dx.saving()) *index = list->GetCurSel();
      else list->SetCurSel(*index);
    }
  }
}

bool CSaveTemplateDlg::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  if (!template_folders::IsReadableFolder(m_folder)) {
    const fs::path fallback = template_folders::FallbackFolder();
    plat::MessageBoxById(kMsgFolderUnusable, plat::MB_OK | plat::MB_ICONEXCLAMATION, this);
    if (m_folder == fallback || !template_folders::IsReadableFolder(fallback)) {
      EndDialog(plat::IDCANCEL);
      return false;
    }
    m_folder = fallback;
  }
  if (auto* list = Item<plat::ListView>(IDC_FILES))
    list->InsertColumn(0, u"", std::max(list->GetClientRect().Width() - 4, 10));
  if (FillFolderCombo() == 0) {
    const bool create = plat::MessageBoxById(kMsgNoGroupCreate, plat::MB_OKCANCEL | plat::MB_ICONQUESTION, this) == plat::IDOK;
    bool created = false;
    if (create) {
      created = CreateFolder(false);
      if (!created) plat::MessageBoxById(kMsgRegistrationFailed, plat::MB_OK | plat::MB_ICONEXCLAMATION, this);
    }
    if (!created) {
      EndDialog(plat::IDCANCEL);
      return false;
    }
  } else {
    Item<plat::ComboBox>(IDC_GROUPS)->SetCurSel(0);
    FillFileList(0);
  }
  SetDlgItemText(IDC_FOLDER, plat::FromUtf8(m_folder.string()));
  if (m_pDocument != nullptr) {
    m_fileName = m_pDocument->GetTitle();
    if (m_fileName.ends_with(u" *")) m_fileName.resize(m_fileName.size() - 2);  // the modified mark
  }

  auto* encodings = Item<plat::ComboBox>(IDC_ENCODING);
  auto* types = Item<plat::ComboBox>(IDC_FILE_TYPE);
  for (unsigned id = 43144; id <= 43147; ++id) encodings->AddString(CTavikApp::LoadStringRes(id));
  for (unsigned id : {43148u, 43149u}) types->AddString(CTavikApp::LoadStringRes(id));
  if (m_excelAvailable)
    for (unsigned id : {43332u, 43333u}) types->AddString(CTavikApp::LoadStringRes(id));
  if (m_pDocument == nullptr || m_pDocument->m_linkFile.empty()) {
    m_encodingIndex = m_fileTypeIndex = -1;
    encodings->EnableWindow(false);
    types->EnableWindow(false);
  } else if (m_hasRecordGrid) {
    m_encodingIndex = m_gridEncoding >= 0 && m_gridEncoding <= 2 ? m_gridEncoding : 3;
    const std::u16string extension = plat::ToLower(plat::FromUtf8(fs::path(plat::ToUtf8(m_gridDataFile)).extension().string()));
    if (extension == u".csv") {
      m_fileTypeIndex = 0;
    } else if (m_excelAvailable && (extension == u".xls" || extension == u".xlsx")) {
      m_fileTypeIndex = extension == u".xls" ? 2 : 3;
      m_encodingIndex = 0;
    } else {
      m_fileTypeIndex = 1;
    }
  } else {
    m_encodingIndex = 0;
    m_fileTypeIndex = -1;
  }
  UpdateData(false);
  OnFileTypeChange();
  return true;
}

int CSaveTemplateDlg::FillFolderCombo() {
  auto* combo = Item<plat::ComboBox>(IDC_GROUPS);
  combo->ResetContent();
  m_groups = template_folders::IsReadableFolder(m_folder) ? template_folders::ListGroups(m_folder)
                                                          : std::vector<std::u16string>{};
  for (const auto& group : m_groups) combo->AddString(group);
  return static_cast<int>(m_groups.size());
}

void CSaveTemplateDlg::FillFileList(int group) {
  auto* list = Item<plat::ListView>(IDC_FILES);
  list->DeleteAllItems();
  if (group < 0 || group >= static_cast<int>(m_groups.size())) return;
  for (const auto& name : template_folders::ListFiles(m_folder / plat::ToUtf8(m_groups[static_cast<std::size_t>(group)])))
    list->InsertItem(list->GetItemCount(), name);
}

bool CSaveTemplateDlg::CreateFolder(bool offerNewGroupName) {
  UpdateData(true);
  const std::u16string proposed = CTavikApp::LoadStringRes(kNewGroupName);
  const bool taken = std::find(m_groups.begin(), m_groups.end(), proposed) != m_groups.end();
  const std::optional<std::u16string> made = CreateGroupFolder(this, m_folder, offerNewGroupName && taken ? std::u16string() : proposed);
  if (!made) return false;
  FillFolderCombo();
  const int group = template_folders::GroupIndexOr0(m_groups, *made);
  Item<plat::ComboBox>(IDC_GROUPS)->SetCurSel(group);
  FillFileList(group);
  UpdateData(false);
  return true;
}

void CSaveTemplateDlg::OnFolderSelect() {
  UpdateData(true);
  FillFileList(Item<plat::ComboBox>(IDC_GROUPS)->GetCurSel());
  UpdateData(false);
}

void CSaveTemplateDlg::OnFileSelect(plat::Notification&) {
  auto* list = Item<plat::ListView>(IDC_FILES);
  if (const int item = list->GetSelectedItem(); item >= 0) {
    m_fileName = list->GetItemText(item, 0);
    SetDlgItemText(IDC_FILE_NAME, m_fileName);
  }
}

void CSaveTemplateDlg::OnFileTypeChange() {
  const int type = Item<plat::ComboBox>(IDC_FILE_TYPE)->GetCurSel();
  if (type < 0) return;
  // Spreadsheets carry their own encoding.
  Item<plat::ComboBox>(IDC_ENCODING)->EnableWindow(type != 2 && type != 3);
}

void CSaveTemplateDlg::OnOK() {
  if (!UpdateData(true)) return;
  if (const std::uint32_t message = template_names::CheckFileName(m_fileName)) {
    GotoDlgCtrl(IDC_FILE_NAME);
    plat::MessageBoxById(message, plat::MB_OK | plat::MB_ICONEXCLAMATION, this);
    return;
  }
  m_fileName = template_names::WithTemplateExtension(m_fileName);
  const int group = Item<plat::ComboBox>(IDC_GROUPS)->GetCurSel();
  if (group < 0) return;
  m_resultPath = m_folder / plat::ToUtf8(m_groups[static_cast<std::size_t>(group)]) / plat::ToUtf8(m_fileName);
  auto* list = Item<plat::ListView>(IDC_FILES);
  for (int i = 0; i < list->GetItemCount(); ++i) {
    if (plat::EqualsNoCase(list->GetItemText(i, 0), m_fileName)) {
      std::u16string question = CTavikApp::LoadStringRes(kMsgOverwrite);
      if (const auto at = question.find(u"%1"); at != std::u16string::npos) question.replace(at, 2, m_fileName);
      if (plat::MessageBox(this, question, {}, plat::MB_YESNO | plat::MB_ICONQUESTION) != plat::IDYES) {
        GotoDlgCtrl(IDC_FILE_NAME);
        return;
      }
      break;
    }
  }
  EndDialog(plat::IDOK);
}

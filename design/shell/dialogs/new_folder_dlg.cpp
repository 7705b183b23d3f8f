// The new group dialog: the name rules and the check against existing groups.

#include "design/shell/dialogs/new_folder_dlg.h"

#include <system_error>

#include "design/shell/dialogs/template_names.h"
#include "platform/base/text.h"
#include "platform/ui/message_box.h"

namespace {
constexpr unsigned kMsgGroupNotMade = 34023;
}  // namespace

CNewFolderDlg::CNewFolderDlg(plat::Window* parent) : plat::Dialog(IDD, parent) {}

bool CNewFolderDlg::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  if (!m_caption.empty()) SetWindowText(m_caption);
  SetDlgItemText(IDC_NAME, m_name);
  return true;
}

void CNewFolderDlg::OnOK() {
  m_name = GetDlgItemText(IDC_NAME);
  std::uint32_t message = template_names::CheckGroupName(m_name);
  if (message == 0) {
    // The comparison is exact: on a file system that ignores case the creation itself fails.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(m_parentFolder, ec)) {
      if (entry.is_directory(ec) && plat::FromUtf8(entry.path().filename().string()) == m_name) {
        message = 34076;
        break;
      }
    }
  }
  if (message != 0) {
    GotoDlgCtrl(IDC_NAME);
    plat::MessageBoxById(message, plat::MB_OK | plat::MB_ICONEXCLAMATION, this);
    return;
  }
  EndDialog(plat::IDOK);
}

std::optional<std::u16string> CreateGroupFolder(plat::Window* owner, const std::filesystem::path& parent,
                                                const std::u16string& proposal) {
  CNewFolderDlg ask(owner);
  ask.m_parentFolder = parent;
  ask.m_name = proposal;
  if (ask.DoModal() != plat::IDOK) return std::nullopt;
  std::error_code ec;
  if (!std::filesystem::create_directory(parent / plat::ToUtf8(ask.m_name), ec)) {
    plat::MessageBoxById(kMsgGroupNotMade, plat::MB_OK | plat::MB_ICONEXCLAMATION, owner);
    return std::nullopt;
  }
  return ask.m_name;
}

// The pictogram chooser over the colour clipart dialog.
#include "design/wizards/ghs/ghs_wizard_symbol_insert_dlg.h"

#include "design/clipart/clipart_files.h"
#include "design/document/dialogs/template_folders.h"
#include "design/wizards/ghs/ghs_text_table.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"

CGhsWizardSymbolInsertDlg::CGhsWizardSymbolInsertDlg(plat::Window* parent) : CVnSymbolInsertDlg(IDD, parent) {}

bool CGhsWizardSymbolInsertDlg::OnInitDialog() {
  // Not the clipart dialog's own start: it would open the group of the user's last clipart.
  plat::Dialog::OnInitDialog();
  const auto cancel = [this](unsigned message) {
    if (message != 0) plat::MessageBoxById(message, plat::MB_OK | plat::MB_ICONEXCLAMATION, this);
    EndDialog(plat::IDCANCEL);
    return false;
  };
  const std::filesystem::path root = plat::ToFileSystemPath(m_strFolder);
  if (!template_folders::IsReadableFolder(root)) {
    clipart::ShowFolderError(root, nullptr);
    EndDialog(plat::IDCANCEL);
    return true;
  }
  PrepareLists();
  const int groups = FillFolderList();  // says itself why it cannot list the root
  if (groups < 0) return cancel(0);
  if (groups == 0) return cancel(kMsgNoGroup);
  auto* box = Item<plat::ComboBox>(IDC_GROUPS);
  const int group = box->FindStringExact(-1, kGhsPictogramWord);
  if (group < 0) return cancel(kMsgNoGroup);
  box->SetCurSel(group);
  const int files = FillFileList(group);  // an unreadable folder is said there
  if (files < 0) return cancel(0);
  m_strCurrentFile.clear();
  m_nSelectedCell = 0;
  auto* list = Item<plat::ListView>(IDC_FILES);
  for (int i = 0; i < files && !m_strCurrentName.empty(); ++i) {
    if (!plat::EqualsNoCase(list->GetItemText(i, 0), m_strCurrentName)) continue;
    list->SelectItem(i);  // the grid and the current file follow the list
    list->SetFocus();
    m_nCurrentKind = int(list->GetItemData(i));
    m_strCurrentFile = list->GetItemText(i, 0);
    m_nSelectedIndex = i + 1;
    break;
  }
  SetDlgItemText(IDC_CURRENT_FILE, m_strCurrentFile);
  GetDlgItem(plat::IDOK)->EnableWindow(!m_strCurrentFile.empty());
  return true;
}

void CGhsWizardSymbolInsertDlg::LoadPreview(int cell, const std::u16string& name, plat::PaintSurface& surface) {
  CVnSymbolInsertDlg::LoadPreview(cell, name, surface);
  GetDlgItem(plat::IDOK)->EnableWindow(!m_strCurrentFile.empty());
}

void CGhsWizardSymbolInsertDlg::OnOK() {
  // The user's last clipart group is the clipart dialog's, not this one's.
  if (TakeChosenFile()) EndDialog(plat::IDOK);
}

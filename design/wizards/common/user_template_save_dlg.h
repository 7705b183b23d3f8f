#pragma once
// "Save as a New User Template": the group of a wizard's user template store (a new one may be
// made, the store may move), the user's name for the template, checked and completed with the
// store's extension, and the question before an existing template is overwritten. The dialog
// only chooses; the wizard writes. One class over the store's parameter set.

#include <filesystem>
#include <string>
#include <vector>

#include "design/wizards/common/user_templates.h"
#include "platform/ui/dialog.h"

class CWizardTemplateSaveDlg : public plat::Dialog {
 public:
  static constexpr unsigned IDC_ROOT = 1119;
  static constexpr unsigned IDC_NAME = 1203;
  static constexpr unsigned IDC_CREATE_FOLDER = 1868;
  static constexpr unsigned IDC_FILES = 1871;
  static constexpr unsigned IDC_GROUPS = 1872;

  CWizardTemplateSaveDlg(const UserTemplateStoreKind& kind, plat::Window* parent);

  const UserTemplateStoreKind& m_kind;
  std::filesystem::path m_rootFolder;  // set by the caller; may change (fallback, location button)
  std::u16string m_tagPrefix;          // set by the caller: the file name's part up to "[END]"
  std::u16string m_name;               // the edit's text
  // After OK: the name with its extension, the group, and root, group and name together.
  std::u16string m_resultName, m_resultGroup;
  std::filesystem::path m_resultPath;

  bool OnInitDialog() override;
  void DoDataExchange(plat::DataExchange& dx) override;
  void OnOK() override;
  const plat::CommandMap& GetCommandMap() const override { return m_commands; }

  int FillFolderList();
  // Lists the group, or the next that can be entered; ends the dialog after 43140 when none can.
  void FillFileList(int group);
  // Asks for a new group's name (`proposal` first) and makes it; true when it was made and chosen.
  bool CreateFolder(const std::u16string& proposal);
  void OnCreateFolder();
  void OnChangeLocation();
  void OnFolderSelected();
  void OnListItemChanged(plat::Notification& n);

 private:
  plat::CommandMap m_commands;
  std::vector<std::u16string> m_groups;
};

class CGhsWizardTemplateSaveDlg : public CWizardTemplateSaveDlg {
 public:
  explicit CGhsWizardTemplateSaveDlg(plat::Window* parent = nullptr) : CWizardTemplateSaveDlg(kGhsUserTemplates, parent) {}
};
